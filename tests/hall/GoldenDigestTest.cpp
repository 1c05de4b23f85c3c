// Duskhaven Hall's output over a long, varied programme, reduced to a digest
// of its bits that was taken once on x86-64 and is kept here: the same bits
// on every architecture (the arm64 and armhf builds run it under qemu), and
// any change to the Hall's arithmetic, however it is organised, must leave
// every output bit alone. The programme goes through every preset and moves
// every control (jumps, mid-glide changes, freeze, the bypass) in blocks of
// changing length, processed in place, at a low and a high rate, by the
// plain code and by every kernel this processor runs.
//
// Sound never stops for more than 0.3 s, so that nothing decays towards the
// flush-to-zero range, where x86 and ARM decide differently whether a
// result is too small (after rounding or before): the tails stay far above
// 2^-120. Its input is an integer generator's, not the C library's sine.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/hall/HallHarness.h"

namespace {

class HallGoldenDigest : public FlushToZero, public testing::WithParamInterface<HallForm> {};

// FNV-1a, 64 bits, over every sample's bits, left and right interleaved.
uint64_t digestOf(const Stereo& signal) {
    uint64_t value = 0xcbf29ce484222325u;
    for (size_t i = 0; i < signal.size(); ++i) {
        for (float sample : {signal.left[i], signal.right[i]}) {
            uint32_t bits;
            std::memcpy(&bits, &sample, sizeof bits);
            for (int byte = 0; byte < 4; ++byte) {
                value ^= (bits >> (8 * byte)) & 0xffu;
                value *= 0x100000001b3u;
            }
        }
    }
    return value;
}

// Bursts of noise of changing level and balance, 0.2 s in every 0.5 s.
Stereo programme(size_t frames, int rate) {
    Stereo signal = silentStereo(frames);
    uint32_t state = 5;
    const size_t period = static_cast<size_t>(rate) / 2, burst = static_cast<size_t>(rate) / 5;
    for (size_t i = 0; i < frames; ++i) {
        if (i % period >= burst) continue;
        const float level = 0x1p-3f * static_cast<float>(1 + (i / period) % 4);
        state = state * 1664525u + 1013904223u;
        signal.left[i] = level * static_cast<float>(static_cast<int32_t>(state)) * 0x1p-31f;
        state = state * 1664525u + 1013904223u;
        signal.right[i] = 0.5f * level * static_cast<float>(static_cast<int32_t>(state)) * 0x1p-31f;
    }
    return signal;
}

std::vector<HallChange> automation(int rate) {
    using H = DuskhavenHall;
    std::vector<HallChange> changes;
    const auto second = static_cast<size_t>(rate);
    size_t at = 700;
    int turn = 0;
    for (const HallPreset& preset : kHallPresets) {
        changes.push_back({at, presetSettings(preset)});
        const float level = static_cast<float>(turn % 3);
        changes.push_back({at + second / 7, {{&H::dryDb, -6 * level}, {&H::wetDb, 2 - 4 * level}}});
        changes.push_back({at + second / 7 + 311, {{&H::size, preset.size * 1.5f}, {&H::decayTime, preset.decayTime * 0.5f}}});
        changes.push_back({at + second / 4, {{&H::freeze, turn % 4 == 1 ? 1.0f : 0.0f},
                                             {&H::widthPercent, 100 - preset.width / 2}}});
        changes.push_back({at + second / 3, {{&H::enabled, turn % 5 == 2 ? 0.0f : 1.0f},
                                             {&H::preDelayMs, preset.preDelay + 40},
                                             {&H::modulationPercent, 100 - preset.modulation}}});
        changes.push_back({at + second / 3 + 257, {{&H::preDelayMs, preset.preDelay + 3}, {&H::earlyDb, -60}}});
        at += second / 2 + 129;
        ++turn;
    }
    changes.push_back({at, {{&H::enabled, 1}, {&H::freeze, 0}, {&H::dryDb, -60}, {&H::wetDb, 0}}});
    for (int step = 0; step < 40; ++step) {
        at += 397;
        changes.push_back({at, {{&H::size, 5 + 1.3f * step}, {&H::decayTime, 0.3f + 0.7f * step},
                                {&H::highCrossover, 1000 + 350.0f * step}, {&H::lowCut, 10 + 10.0f * step}}});
    }
    return changes;
}

uint64_t digestAt(const HallForm& form, int rate) {
    const std::vector<HallChange> changes = automation(rate);
    const size_t frames = changes.back().frame + static_cast<size_t>(rate) / 2;
    Stereo signal = programme(frames, rate);
    auto hall = preparedHall(rate);
    const size_t lengths[] = {1, 64, 173, 256, 1000, 31};
    size_t next = 0;
    for (size_t done = 0, turn = 0; done < frames; ++turn) {
        while (next < changes.size() && changes[next].frame <= done) {
            for (const HallSetting& s : changes[next].settings) (*hall).*s.control = s.value;
            ++next;
        }
        size_t end = std::min(frames, done + lengths[turn % std::size(lengths)]);
        if (next < changes.size()) end = std::min(end, changes[next].frame);
        float* io[2] = {signal.left.data() + done, signal.right.data() + done};
        processAs(form, *hall, static_cast<int>(end - done), io, io);
        done = end;
    }
    return digestOf(signal);
}

TEST_P(HallGoldenDigest, OutputBitsAreThoseOfTheTakenDigest) {
    const struct {
        int rate;
        uint64_t digest;
    } kCases[] = {{44100, 0x8094b80d4fd4ededu}, {96000, 0x1885191f7f9929f3u}};
    for (const auto& c : kCases) {
        const uint64_t digest = digestAt(GetParam(), c.rate);
        EXPECT_EQ(digest, c.digest) << "at " << c.rate << " Hz the digest is 0x" << std::hex << digest;
    }
}

std::string nameOf(const testing::TestParamInfo<HallForm>& info) { return hallFormName(info.param); }

INSTANTIATE_TEST_SUITE_P(Forms, HallGoldenDigest, testing::ValuesIn(everyHallForm()), nameOf);

}  // namespace
