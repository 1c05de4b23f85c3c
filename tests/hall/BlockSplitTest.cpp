// Where the host splits its blocks changes no output bit, through every kind
// of control change: what glides by the sample glides the same way in any
// block, and everything else moves only at the grid's points, counted from
// activate.
#include <gtest/gtest.h>

#include "tests/hall/HallHarness.h"

namespace {

class HallBlockSplit : public FlushToZero {};

Stereo programme(int rate, double seconds) {
    Stereo signal = sine(static_cast<size_t>(seconds * rate), 330, rate, 0.3f);
    uint32_t state = 11;
    for (size_t i = rate / 10; i < static_cast<size_t>(rate) / 5; ++i) {
        state = state * 1664525u + 1013904223u;
        signal.left[i] += static_cast<float>(static_cast<int32_t>(state)) * 0x1p-32f;
    }
    return signal;
}

// Every control, at frames that are no multiple of the grid, some of them
// while an earlier change still glides.
std::vector<HallChange> automation() {
    using H = DuskhavenHall;
    return {
        {1000, {{&H::size, 50}, {&H::decayTime, 8}}},
        {3001, {{&H::preDelayMs, 120}, {&H::earlyDb, 0}, {&H::widthPercent, 30}}},
        {5003, {{&H::lowDecay, 0.5f}, {&H::lowCrossover, 900}, {&H::highDecay, 0.1f}, {&H::highCrossover, 1200}}},
        {7777, {{&H::diffusionPercent, 0}, {&H::modulationPercent, 100}, {&H::wetDb, -3}}},
        {9001, {{&H::lowCut, 400}, {&H::highCut, 2000}, {&H::dryDb, -20}}},
        {20011, {{&H::freeze, 1}}},
        {24007, {{&H::size, 7}}},
        {30001, {{&H::enabled, 0}}},
        {31000, {{&H::preDelayMs, 3}, {&H::modulationPercent, 0}}},
        {40007, {{&H::enabled, 1}, {&H::freeze, 0}, {&H::decayTime, 0.2f}}},
        {50005, {{&H::dryDb, -60}, {&H::wetDb, -60}}},
        {60001, {{&H::wetDb, 6}, {&H::earlyDb, -60}}},
    };
}

TEST_F(HallBlockSplit, BlocksOf1_64_333And4096GiveTheSameBits) {
    const int rate = 44100;
    const Stereo in = programme(rate, 1.6);
    auto reference = preparedHall(rate);
    const Stereo expected = runHall(*reference, in, 4096, automation());
    for (size_t length : {1, 64, 333}) {
        auto hall = preparedHall(rate);
        EXPECT_TRUE(sameBits(expected, runHall(*hall, in, length, automation()))) << "blocks of " << length;
    }
}

// The response from `at`, `length` frames long.
Stereo from(const Stereo& signal, size_t at, size_t length) {
    Stereo part = silentStereo(length);
    std::copy(signal.left.begin() + at, signal.left.begin() + at + length, part.left.begin());
    std::copy(signal.right.begin() + at, signal.right.begin() + at + length, part.right.begin());
    return part;
}

// Nothing glides after activate, the host's values before the first block
// take effect at once, and the clock starts again at the first sound: the
// response to an impulse in the first frame is the response to the same
// impulse after any stretch of silence, bit for bit, modulated, however
// unlike the defaults the values are.
TEST_F(HallBlockSplit, TheFirstSoundIsTheSameAfterAnySilence) {
    const int rate = 48000;
    using H = DuskhavenHall;
    const std::vector<HallSetting> settings = {
        {&H::size, 47},          {&H::decayTime, 0.7f}, {&H::preDelayMs, 31}, {&H::earlyDb, -2},
        {&H::highDecay, 0.2f},   {&H::lowCut, 150},     {&H::highCut, 3000}, {&H::widthPercent, 40},
        {&H::modulationPercent, 100}, {&H::dryDb, -60}, {&H::wetDb, 0}};
    const size_t length = rate / 2;
    Stereo expected;
    for (size_t silence : {size_t{0}, size_t{1000}, size_t{rate} + 5}) {
        Stereo in = silentStereo(silence + length);
        if (silence > 0) in.left[silence / 2] = -0.0f;  // silence too
        in.left[silence] = in.right[silence] = 0.5f;
        auto hall = preparedHall(rate, settings);
        const Stereo response = from(runHall(*hall, in, 4096), silence, length);
        if (silence == 0) {
            expected = response;
            double energy = 0;
            for (float sample : response.left) energy += double{sample} * sample;
            EXPECT_GT(energy, 1e-4) << "the response is sound";
        } else {
            EXPECT_TRUE(sameBits(expected, response)) << "after " << silence << " frames of silence";
        }
    }
}

// Once the clock runs, Modulation 0 makes the reverb time-invariant: an
// impulse gives the same bits whenever it comes (on the grid's phase),
// where modulated it does not. The clock is started by a sound so faint
// that its tail has flushed to zeros before the impulses.
TEST_F(HallBlockSplit, WithoutModulationTheResponseIsTheSameAtAnyTime) {
    const int rate = 48000;
    const size_t length = rate / 4, first = 3 * static_cast<size_t>(rate);
    for (float modulation : {0.0f, 30.0f}) {
        std::vector<Stereo> responses;
        for (size_t at : {first, first + 32 * 1001}) {
            Stereo in = silentStereo(at + length);
            in.left[0] = 0x1p-60f;
            in.left[at] = in.right[at] = 0.5f;
            auto hall = preparedHall(rate, {{&DuskhavenHall::decayTime, 0.2f},
                                            {&DuskhavenHall::modulationPercent, modulation},
                                            {&DuskhavenHall::dryDb, -60},
                                            {&DuskhavenHall::wetDb, 0}});
            responses.push_back(from(runHall(*hall, in, 512), at, length));
        }
        if (modulation == 0) {
            EXPECT_TRUE(sameBits(responses[0], responses[1]));
        } else {
            EXPECT_FALSE(sameBits(responses[0], responses[1]));
        }
    }
}

}  // namespace
