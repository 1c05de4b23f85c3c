/*
 * Builds the MIDI events and drives the long run of blocks for the allocation test. Activity,
 * control values, wiring and block length all follow from the block number, so each run repeats
 * exactly.
 */
#include "tests/plugin/RealTimeWorkload.h"

#include <cmath>

AtomSequence realTimeEvents(LV2_URID midi) {
    AtomSequence events;
    for (uint8_t value : {0, 64, 127, 200}) {
        events.event(midi, {0xB0, 7, value});
        events.event(midi, {0xB5, 20, value});
        events.event(midi, {0xBF, 21, value});
    }
    events.event(midi, {0x90, 7, 100});
    events.event(midi, {0xB0});
    events.event(midi, {0xB0, 21, 1, 0, 0, 0, 0, 0, 0});
    return events;
}

void runRealTimeWorkload(HostedInstance& host) {
    const float values[] = {0.1f, 0.5f, NAN, 0.9f, 2.0f, 0.01f, 0.81f};
    for (uint32_t block = 0; block < 6000; ++block) {
        // Inactive for blocks 350 to 399 of each 700.
        if (block % 700 == 350) host.deactivate();
        if (block % 700 == 400) host.activate();
        for (uint32_t port = 0; port < host.controlPorts(); ++port) {
            if ((block + port) % 5 == 0) host.control(port) = values[(block / 5 + port) % 7];
        }
        host.input(0)[block % kRealTimeCapacity] = static_cast<float>(block % 17) * 0.05f - 0.4f;
        // Every third block the outputs lie crossed on the inputs, which run
        // reads from copies.
        const bool crossed = block % 3 == 1;
        host.connect(host.outputPort(0), crossed ? host.input(1).data() : host.output(0).data());
        host.connect(host.outputPort(1), crossed ? host.input(0).data() : host.output(1).data());
        // 37 and 257 share no factor, so 257 blocks in a row take every length from 0 to 256 once.
        host.run((block * 37u) % (kRealTimeCapacity + 1));
    }
}
