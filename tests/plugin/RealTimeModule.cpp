/*
 * Supplies the real-time tests with the built module, kept loaded until exit.
 */
#include "tests/plugin/RealTimeWorkload.h"
#include "tests/support/HostModule.h"

const LV2_Descriptor* realTimeDescriptor() {
    static const HostModule module;
    return module.descriptor();
}

PortLayout realTimePorts() { return reverbPorts(); }
