/*
 * Makes test signals and drives a DuskhavenMix over them: preparedMix builds an instance and
 * writes its starting controls, then runMix feeds it block by block, writing due control changes
 * between process calls.
 */
#include "tests/mix/MixHarness.h"

#include <algorithm>
#include <cmath>

Stereo impulse(size_t frames, float level) {
    Stereo signal = silentStereo(frames);
    // Needs at least one frame, as frame 0 is written unconditionally.
    signal.left[0] = signal.right[0] = level;
    return signal;
}

Stereo sine(size_t frames, double hz, int rate, float level) {
    Stereo signal = silentStereo(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double phase = 2 * M_PI * hz * static_cast<double>(i) / rate;
        signal.left[i] = static_cast<float>(level * std::sin(phase));
        signal.right[i] = static_cast<float>(level * std::cos(phase));
    }
    return signal;
}

std::vector<Setting> bareWet() {
    return {{&DuskhavenMix::dryDb, -60}, {&DuskhavenMix::wetDb, 0}, {&DuskhavenMix::preDelayMs, 0},
            {&DuskhavenMix::crossFeedPercent, 0}, {&DuskhavenMix::diffusionPercent, 0}};
}

std::unique_ptr<DuskhavenMix> preparedMix(int rate, const std::vector<Setting>& settings) {
    auto mix = std::make_unique<DuskhavenMix>();
    mix->prepare(rate);
    // Written in order, so the last setting of a repeated control wins.
    for (const Setting& s : settings) (*mix).*s.control = s.value;
    return mix;
}

Stereo runMix(DuskhavenMix& mix, const Stereo& input, size_t blockLength, const std::vector<ControlChange>& changes) {
    Stereo output = silentStereo(input.size());
    size_t next = 0;
    for (size_t done = 0; done < input.size();) {
        // Changes must be sorted by frame, since only the next one is looked at.
        while (next < changes.size() && changes[next].frame <= done) {
            for (const Setting& s : changes[next].settings) mix.*s.control = s.value;
            ++next;
        }
        size_t end = std::min(input.size(), done + blockLength);
        // Changes up to `done` are already taken, so this cut never leaves an empty block. With
        // blocks of 256 and a change at 700, they end at 256, 512, 700 and 956. A blockLength of 0
        // would never advance.
        if (next < changes.size()) end = std::min(end, changes[next].frame);
        const int count = static_cast<int>(end - done);
        const float* in[2] = {input.left.data() + done, input.right.data() + done};
        float* out[2] = {output.left.data() + done, output.right.data() + done};
        mix.process(count, in, out);
        done = end;
    }
    return output;
}
