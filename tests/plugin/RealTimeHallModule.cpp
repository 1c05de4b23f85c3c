#include "tests/plugin/RealTimeWorkload.h"
#include "tests/support/HostModule.h"

// Duskhaven Hall's library: a life of glides, fades, freezes and bypasses.
const LV2_Descriptor* realTimeDescriptor() {
    static const HostModule module{DUSKHAVEN_HALL_MODULE_PATH};
    return module.descriptor();
}

PortLayout realTimePorts() { return hallPorts(); }
