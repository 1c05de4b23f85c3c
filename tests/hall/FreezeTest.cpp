// Freeze holds the tail losslessly: its level stays within 1 dB over a
// minute and never grows, and input that arrives meanwhile stays out.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/hall/HallHarness.h"

namespace {

struct FreezeCase {
    const char* name;
    int rate;
    std::vector<HallSetting> settings;
};

void PrintTo(const FreezeCase& c, std::ostream* os) { *os << c.name; }

class HallFreeze : public FlushToZero, public testing::WithParamInterface<FreezeCase> {};

Stereo noiseBurst(size_t frames, size_t burst, uint32_t seed) {
    Stereo signal = silentStereo(frames);
    for (size_t i = 0; i < burst; ++i) {
        seed = seed * 1664525u + 1013904223u;
        signal.left[i] = static_cast<float>(static_cast<int32_t>(seed)) * 0x1p-33f;
        seed = seed * 1664525u + 1013904223u;
        signal.right[i] = static_cast<float>(static_cast<int32_t>(seed)) * 0x1p-33f;
    }
    return signal;
}

double levelDb(const Stereo& s, size_t from, size_t to) {
    double energy = 0;
    for (size_t i = from; i < to; ++i) energy += double{s.left[i]} * s.left[i] + double{s.right[i]} * s.right[i];
    return 10 * std::log10(energy / static_cast<double>(to - from));
}

TEST_P(HallFreeze, HoldsTheTailForAMinute) {
    const FreezeCase& c = GetParam();
    const size_t second = static_cast<size_t>(c.rate);
    std::vector<HallSetting> settings = wetOnly();
    settings.insert(settings.end(), c.settings.begin(), c.settings.end());
    auto hall = preparedHall(c.rate, settings);
    const Stereo out = runHall(*hall, noiseBurst(62 * second, second / 2, 7), 256,
                               {{second * 2 / 5, {{&DuskhavenHall::freeze, 1}}}});
    // Once the glide into freeze is over: every second against the first,
    // and the last ten against the first ten.
    const double first = levelDb(out, second, 2 * second);
    for (size_t s = 2; s < 62; ++s) {
        const double level = levelDb(out, s * second, (s + 1) * second);
        EXPECT_NEAR(level, first, 1.0) << "second " << s;
    }
    EXPECT_LE(levelDb(out, 52 * second, 62 * second), levelDb(out, second, 11 * second) + 0.05);
}

using H = DuskhavenHall;
INSTANTIATE_TEST_SUITE_P(
    Rooms, HallFreeze,
    testing::Values(FreezeCase{"Defaults48k", 48000, {}},
                    FreezeCase{"ShortSmall44k", 44100, {{&H::decayTime, 0.3f}, {&H::size, 5}}},
                    FreezeCase{"LongLarge96k", 96000,
                               {{&H::decayTime, 30}, {&H::size, 60}, {&H::modulationPercent, 100}}}),
    [](const testing::TestParamInfo<FreezeCase>& info) { return std::string(info.param.name); });

// While frozen, the input is muted: a frozen tail with loud input arriving
// after the mute's glide is the same as one without it.
TEST_F(HallFreeze, KeepsNewInputOut) {
    const int rate = 48000;
    const size_t frames = 2 * static_cast<size_t>(rate);
    const Stereo burst = noiseBurst(frames, rate / 4, 3);
    Stereo later = burst;
    const Stereo loud = noiseBurst(frames, frames, 9);
    for (size_t i = rate; i < frames; ++i) {
        later.left[i] = 8 * loud.left[i];
        later.right[i] = 8 * loud.right[i];
    }
    const std::vector<HallChange> freezeAt = {{static_cast<size_t>(rate) / 2, {{&DuskhavenHall::freeze, 1}}}};
    auto quiet = preparedHall(rate, wetOnly());
    auto noisy = preparedHall(rate, wetOnly());
    EXPECT_TRUE(sameBits(runHall(*quiet, burst, 256, freezeAt), runHall(*noisy, later, 256, freezeAt)));
}

}  // namespace
