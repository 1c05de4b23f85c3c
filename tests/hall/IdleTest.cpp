// The Hall's idle path against what its rings and filters hold, slot by
// slot: it goes idle only once every one of them holds +0, and soon after;
// what it skips it leaves as computing would. Each through the plain code
// and every kernel this processor runs, as each keeps the state the idle
// path reads. That its output has the bits of the Hall built without it is
// tests/idle's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#include "hall/AllpassChain.h"
#include "hall/HallKernelChoice.h"
#include "hall/RingQuiet.h"
#include "tests/hall/HallHarness.h"
#include "tests/support/FloatBits.h"
#include "tests/support/WhiteNoise.h"

namespace {

using H = DuskhavenHall;

enum class Input { Noise, PlusZero, MinusZero };

class HallIdle : public FlushToZero {
protected:
    // `frames` of `input` (the noise peaks at -12 dBFS) through the hall as
    // `form` in blocks of `block`; after each, `watch(frames done, frames
    // skipped)`.
    template <typename Watch>
    void play(const HallForm& form, H& hall, Input input, int64_t frames, int block, Watch watch) {
        std::vector<float> in[2], out[2];
        for (int c = 0; c < 2; ++c) {
            in[c].resize(static_cast<size_t>(block));
            out[c].resize(static_cast<size_t>(block));
        }
        for (int64_t done = 0; done < frames;) {
            const int n = static_cast<int>(std::min<int64_t>(block, frames - done));
            for (int i = 0; i < n; ++i) {
                for (auto& channel : in) {
                    channel[static_cast<size_t>(i)] = input == Input::Noise       ? noise_.next()
                                                      : input == Input::PlusZero ? 0.0f
                                                                                 : -0.0f;
                }
            }
            const float* inputs[2] = {in[0].data(), in[1].data()};
            float* outputs[2] = {out[0].data(), out[1].data()};
            const uint64_t before = hall.idleFrames;
            processAs(form, hall, n, inputs, outputs);
            done += n;
            watch(done, hall.idleFrames - before);
        }
    }

private:
    WhiteNoise noise_{7, 0.25f};
};

struct Tail {
    const char* name;
    int rate;
    std::vector<HallSetting> settings;
    int block;
};

void PrintTo(const Tail& tail, std::ostream* out) { *out << tail.name; }

const Tail kTails[] = {
    {"a short tail, a frame at a time", 48000, {{&H::decayTime, 0.2f}, {&H::size, 5}}, 1},
    {"the largest room at 96 kHz, bypassed", 96000, {{&H::decayTime, 0.2f}, {&H::size, 60}, {&H::enabled, 0}}, 4096},
    {"the longest pre-delay, neither modulated nor diffused, in blocks of 7", 44100,
     {{&H::decayTime, 0.3f}, {&H::size, 12}, {&H::preDelayMs, 200}, {&H::modulationPercent, 0},
      {&H::diffusionPercent, 0}, {&H::lowCut, 10}},
     7},
    {"a dark, wide tail in blocks of 333", 48000,
     {{&H::decayTime, 0.3f}, {&H::lowDecay, 2}, {&H::highDecay, 0.1f}, {&H::lowCrossover, 50}, {&H::highCut, 1000}},
     333},
};

class HallIdleTails : public HallIdle, public testing::WithParamInterface<std::tuple<Tail, HallForm>> {};

// The slots are scanned after a block once kWatch frames have passed, so the
// moment they all came to +0 is known to within that or a block; from it,
// the engine takes at most a grid step to notice (its counts go by the
// chunk) and another to reach a chunk's start.
TEST_P(HallIdleTails, IdleOnlyOnceEverySlotAndStateHoldsPlusZeroAndSoonAfter) {
    const auto& [tail, form] = GetParam();
    auto hall = preparedHall(tail.rate, tail.settings);
    play(form, *hall, Input::Noise, tail.rate / 2, 4096, [](int64_t, uint64_t) {});
    ASSERT_NE(hall->storedBits(), 0u);
    constexpr int64_t kWatch = 256;
    int64_t busyUntil = 0, nextWatch = 0, idleFrom = -1;
    play(form, *hall, Input::PlusZero, 60 * int64_t{tail.rate}, tail.block, [&](int64_t frame, uint64_t skipped) {
        if (idleFrom >= 0 || HasFailure()) return;
        if (skipped > 0) {
            idleFrom = frame - static_cast<int64_t>(skipped);
            EXPECT_EQ(hall->storedBits(), 0u) << "idle from frame " << idleFrom << " while something is held";
            EXPECT_LE(idleFrom - busyUntil, std::max<int64_t>(kWatch, tail.block) + 2 * H::kGrid) << "idle too late";
            return;
        }
        if (frame >= nextWatch) {
            if (hall->storedBits() != 0) busyUntil = frame;
            nextWatch = frame + kWatch;
        }
    });
    EXPECT_GE(idleFrom, 0) << "never idle";
    EXPECT_GT(busyUntil, 0) << "the tail was gone before the first look";
}

INSTANTIATE_TEST_SUITE_P(Tails, HallIdleTails,
                         testing::Combine(testing::ValuesIn(kTails), testing::ValuesIn(everyHallForm())));

// Computed silence, the reference: a subnormal sample is sound to the idle
// path, which judges by the bits, yet under denormals-are-zero the reverb,
// the mix and the bypass take it as the zero of its sign. So a Hall given a
// subnormal for every silent sample never goes idle and computes what the
// other, given ±0, skips; only where the input itself reaches the output,
// bypassed, does the subnormal stand for the other's zero. Both go through
// the same programme: tails that die out, moves in silence with a sound
// while they glide or just after, -0.0 while idle, the bypass and freeze;
// the outputs must have the same bits, the rings and filters hold the same,
// and whenever the Hall given ±0 is not idle its lines read where the
// other's do (the idle path sets them again where sound comes back; at all
// but the lowest rates they would read nothing new before the grid had set
// them right anyway).
enum class Click {
    None,
    // One frame past a grid point some 1000 frames in: that grid point was the
    // last frame of the silence skipped.
    AfterAGridPoint,
    // In blocks of one frame, one frame past the first grid point after the
    // Hall given ±0 has gone idle: the one grid point it skipped.
    OnceIdle,
};

struct Stretch {
    const char* name;
    std::vector<HallSetting> settings;  // written before it
    Input input;
    double seconds;
    Click click = Click::None;  // a sample on the left
    bool endsIdle = false;      // the Hall given ±0 is idle by its last block
};

// Short tails (0.2 s in the mids, 0.1 s in the lows), so that each silence
// of 3 s goes idle.
std::vector<Stretch> computedSilenceProgramme() {
    const auto click = [](const char* name, std::vector<HallSetting> settings, double wait, bool dies = true) {
        return std::vector<Stretch>{{name, std::move(settings), Input::PlusZero, wait},
                                    {"a click", {}, Input::PlusZero, 0.5, Click::AfterAGridPoint},
                                    {"its tail", {}, Input::PlusZero, 3, Click::None, dies}};
    };
    std::vector<Stretch> programme = {
        {"noise", {{&H::decayTime, 0.2f}, {&H::lowDecay, 0.5f}, {&H::size, 5}}, Input::Noise, 0.3},
        {"its tail", {}, Input::PlusZero, 3, Click::None, true},
    };
    const std::vector<Stretch> moves[] = {
        click("idle", {}, 0.1),
        click("the loop gliding to Size 60 m", {{&H::size, 60}}, 0.05),
        click("the pre-delay crossfading to 150 ms", {{&H::preDelayMs, 150}}, 0.01),
        click("Early and Width gliding", {{&H::earlyDb, -3}, {&H::widthPercent, 30}}, 0.005),
        click("Modulation and Diffusion gliding", {{&H::modulationPercent, 100}, {&H::diffusionPercent, 0}}, 0.02),
        click("the low decay gliding", {{&H::lowDecay, 0.8f}, {&H::preDelayMs, 0}, {&H::diffusionPercent, 80}}, 0.05),
        click("the low decay just settled", {{&H::lowDecay, 0.5f}}, 0.11),
        {{"Width moved, a click as soon as idle", {{&H::widthPercent, 60}}, Input::PlusZero, 0.5, Click::OnceIdle},
         {"its tail", {}, Input::PlusZero, 3, Click::None, true}},
        {{"-0.0 while idle", {}, Input::MinusZero, 1, Click::None, true},
         {"noise", {}, Input::Noise, 0.1},
         {"its tail under -0.0", {}, Input::MinusZero, 3},
         {"+0", {}, Input::PlusZero, 3, Click::None, true}},
        {{"bypassed", {{&H::enabled, 0}}, Input::PlusZero, 0.1},
         {"-0.0 bypassed", {}, Input::MinusZero, 1, Click::None, true},
         {"a click bypassed", {}, Input::PlusZero, 3, Click::AfterAGridPoint, true},
         {"enabled", {{&H::enabled, 1}}, Input::PlusZero, 1, Click::None, true}},
        click("frozen", {{&H::freeze, 1}}, 0.2, false),
        click("thawed", {{&H::freeze, 0}}, 0.03),
    };
    for (const auto& stretches : moves) programme.insert(programme.end(), stretches.begin(), stretches.end());
    return programme;
}

// A subnormal as the zero of its sign, as denormals-are-zero reads it.
uint32_t asRead(float x) {
    const uint32_t bits = bitsOf(x);
    return (bits & 0x7f800000u) == 0 ? bits & 0x80000000u : bits;
}

class HallIdleRates : public HallIdle, public testing::WithParamInterface<std::tuple<int, HallForm>> {
protected:
    // A block of `n` frames of `input` through both, the click (if any) at
    // frame `clickAt` of it; the frames the one given ±0 skipped.
    uint64_t block(int n, Input input, int clickAt) {
        // Constants, never computed: under the flush mode a product with a
        // subnormal is 0.
        constexpr float kSilence[2][2] = {{0.0f, -0.0f}, {0x1p-130f, -0x1p-130f}};
        const int sign = input == Input::MinusZero ? 1 : 0;
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < 2; ++c) {
                const float x = input == Input::Noise ? noise_.next() : i == clickAt && c == 0 ? 0.5f : 0.0f;
                for (int e = 0; e < 2; ++e) in_[e][c][static_cast<size_t>(i)] = x != 0 ? x : kSilence[e][sign];
            }
        }
        const uint64_t before = idle_->idleFrames;
        H* const halls[2] = {idle_.get(), computed_.get()};
        for (int e = 0; e < 2; ++e) {
            const float* inputs[2] = {in_[e][0].data(), in_[e][1].data()};
            float* outputs[2] = {out_[e][0].data(), out_[e][1].data()};
            processAs(std::get<1>(GetParam()), *halls[e], n, inputs, outputs);
        }
        for (int c = 0; c < 2; ++c) {
            for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
                if (bitsOf(out_[0][c][i]) == asRead(out_[1][c][i])) continue;
                ADD_FAILURE() << "frame " << frame_ + static_cast<int64_t>(i) << ", channel " << c << ": "
                              << out_[0][c][i] << " idle, " << out_[1][c][i] << " computed";
                break;
            }
        }
        // Idle, the lines are set again only where sound comes back.
        for (int line = 0; line < hall::kLines && !idle_->idleOnSilence() && !HasFailure(); ++line) {
            EXPECT_EQ(idle_->lineDelay(line), computed_->lineDelay(line)) << "line " << line << ", frame " << frame_;
        }
        frame_ += n;
        return idle_->idleFrames - before;
    }

    void play(const Stretch& stretch) {
        for (H* hall : {idle_.get(), computed_.get()}) {
            for (const HallSetting& s : stretch.settings) hall->*s.control = s.value;
        }
        const int64_t end = frame_ + static_cast<int64_t>(stretch.seconds * rate());
        const auto pastAGridPoint = [&](int64_t from) {
            while (from % H::kGrid != 1) ++from;
            return from;
        };
        // The click alone in its block, as a host cuts a block at an event,
        // so that the state after it is looked at at once.
        int64_t clickAt = stretch.click == Click::AfterAGridPoint ? pastAGridPoint(frame_ + 1000) : -1;
        uint64_t skipped = 0;
        while (frame_ < end && !HasFailure()) {
            int64_t n = std::min<int64_t>(kLengths[nextLength_++ % std::size(kLengths)], end - frame_);
            if (stretch.click == Click::OnceIdle) n = 1;
            if (clickAt >= frame_) n = clickAt == frame_ ? 1 : std::min(n, clickAt - frame_);
            skipped = block(static_cast<int>(n), stretch.input, clickAt == frame_ ? 0 : -1);
            if (stretch.click == Click::OnceIdle && skipped > 0 && clickAt < 0) clickAt = pastAGridPoint(frame_);
        }
        EXPECT_EQ(idle_->storedBits(), computed_->storedBits()) << "what the rings and filters hold";
        if (stretch.endsIdle) {
            EXPECT_GT(skipped, 0u) << "not idle by the end";
        }
    }

    int rate() const { return std::get<0>(GetParam()); }

    std::unique_ptr<H> idle_ = preparedHall(rate());
    std::unique_ptr<H> computed_ = preparedHall(rate());

private:
    static constexpr int kLengths[] = {1, 7, 64, 255, 1000, 4096, 333, 17};
    size_t nextLength_ = 0;
    int64_t frame_ = 0;  // the grid's frame: it counts from the first sound, the noise at frame 0
    WhiteNoise noise_{11, 0.25f};
    std::vector<float> in_[2][2] = {{std::vector<float>(4096), std::vector<float>(4096)},
                                    {std::vector<float>(4096), std::vector<float>(4096)}};
    std::vector<float> out_[2][2] = {{std::vector<float>(4096), std::vector<float>(4096)},
                                     {std::vector<float>(4096), std::vector<float>(4096)}};
};

TEST_P(HallIdleRates, GivesTheBitsOfComputedSilence) {
    for (const Stretch& stretch : computedSilenceProgramme()) {
        SCOPED_TRACE(stretch.name);
        play(stretch);
    }
    EXPECT_EQ(computed_->idleFrames, 0u);
}

INSTANTIATE_TEST_SUITE_P(Rates, HallIdleRates,
                         testing::Combine(testing::Values(8000, 48000), testing::ValuesIn(everyHallForm())));

// An all-pass chain's report of what it stored, counted as the engine
// counts it, against what its rings hold. Each stage rings at gain 0.7
// after an impulse, the longest for a second or more, so that one stage holds sound
// well after the others are +0: the count must not say +0 while any slot
// holds anything else, and must say so within the rings' span and a
// stretch of the last slot coming to +0.
struct Chain {
    const char* name;
    std::vector<double> delaysMs;
};

void PrintTo(const Chain& chain, std::ostream* out) { *out << chain.name; }

const Chain kChains[] = {
    {"the last stage the longest", {0.5, 0.7, 0.9, 20}},
    {"the first stage the longest", {20, 0.5, 0.7, 0.9}},
    {"one stage", {3}},
};

class HallIdleChains : public FlushToZero, public testing::WithParamInterface<std::tuple<Chain, HallForm>> {};

TEST_P(HallIdleChains, CountOnlyWhatTheRingsHold) {
    const auto& [chain, form] = GetParam();
    hall::AllpassChain allpasses;
    allpasses.prepare(chain.delaysMs.data(), static_cast<int>(chain.delaysMs.size()), 48000, 768000);
    const hall::HallKernels* kernels = form.plain ? nullptr : hall::hallKernels(form.kernel);
    hall::RingQuiet quiet;
    quiet.reset(allpasses.ringSpan());
    constexpr int kLengths[] = {32, 7, 33, 1, 64};
    std::vector<float> samples(64);
    int64_t frame = 0, heldUntil = 0, quietFrom = -1;
    for (size_t round = 0; frame < 20 * 48000 && quietFrom < 0 && !HasFailure(); ++round) {
        const int n = kLengths[round % std::size(kLengths)];
        std::fill(samples.begin(), samples.end(), 0.0f);
        if (frame == 0) samples[0] = 1;
        allpasses.process(kernels, samples.data(), n, 0.7f);
        quiet.record(n, std::exchange(allpasses.writtenBits, 0u));
        frame += n;
        const bool held = allpasses.storedBits() != 0;
        if (held) heldUntil = frame;
        if (quiet.onlyPlusZero()) {
            EXPECT_FALSE(held) << "+0 by the count at frame " << frame << " while a slot holds sound";
            quietFrom = frame;
        }
    }
    EXPECT_GE(quietFrom, 0) << "never +0 by the count";
    EXPECT_GT(heldUntil, 24000) << "the longest stage rang less than half a second";
    EXPECT_LE(quietFrom - heldUntil, static_cast<int64_t>(allpasses.ringSpan()) + 64);
}

INSTANTIATE_TEST_SUITE_P(Chains, HallIdleChains,
                         testing::Combine(testing::ValuesIn(kChains), testing::ValuesIn(everyHallForm())));

}  // namespace
