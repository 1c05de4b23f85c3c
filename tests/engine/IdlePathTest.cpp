// process on silence: once a tail has died out it skips the work, and still
// gives processPlain's bits and state, for each kernel, flush mode and buffer
// layout; it goes idle only when every ring holds +0, and soon after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Duskhaven.h"
#include "tests/engine/EngineHarness.h"
#include "tests/engine/HostBuffers.h"
#include "tests/support/FloatBits.h"
#include "tests/support/FloatingPointControl.h"
#include "tests/support/Kernels.h"

namespace {

using Kernel = Duskhaven::Kernel;

struct Mode {
    Kernel kernel;
    bool flushDenormals;
};

void PrintTo(const Mode& mode, std::ostream* out) {
    *out << kernelName(mode.kernel) << (mode.flushDenormals ? ", flush-to-zero" : "");
}

std::vector<Mode> modes() {
    std::vector<Mode> all;
    for (Kernel kernel : kernelsOrPlain()) {
        all.push_back({kernel, false});
        if (floatcontrol::kAvailable) all.push_back({kernel, true});
    }
    return all;
}

std::vector<Mode> flushingModes() {
    std::vector<Mode> flushing;
    for (const Mode& mode : modes()) {
        if (mode.flushDenormals) flushing.push_back(mode);
    }
    return flushing;
}

std::string modeName(const testing::TestParamInfo<Mode>& info) {
    return std::string(kernelName(info.param.kernel)) +
           (info.param.flushDenormals ? "FlushDenormals" : "KeepDenormals");
}

// One more sample would leave the smoothed controls and the clamped Roomsize
// as they are.
bool smoothingSettled(const Duskhaven& e) {
    const float clamped = std::min(std::max(e.smoothRoom[1], 0.1f), 5.0f);
    return bitsOf(e.smoothDecay[1] * 0.999f + e.decay * 0.001f) == bitsOf(e.smoothDecay[1]) &&
           bitsOf(e.smoothRoom[1] * 0.999f + e.roomSize * 0.001f) == bitsOf(e.smoothRoom[1]) &&
           bitsOf(clamped) == bitsOf(e.clampedRoom[1]);
}

enum class Signal { Noise, PlusZero, MinusZero };

class IdlePath : public testing::TestWithParam<Mode> {
protected:
    void SetUp() override {
        for (Duskhaven* e : engines()) {
            e->prepare(48000);
            // Past the wrap of the write position during the programme.
            e->writeIndex = 0xffffffffu - 150000u;
        }
    }

    std::vector<Duskhaven*> engines() { return {idle_.get(), plain_.get()}; }

    void setControls(float decay, float roomSize, float tailLevel) {
        for (Duskhaven* e : engines()) {
            e->decay = decay;
            e->roomSize = roomSize;
            e->tailLevel = tailLevel;
        }
    }

    void fill(Signal signal, int count) {
        for (int i = 0; i < count; ++i) {
            noiseState_ = noiseState_ * 1664525u + 1013904223u;
            const float x = static_cast<float>(static_cast<int32_t>(noiseState_)) * 0x1p-32f;
            left_[i] = signal == Signal::Noise ? x : signal == Signal::PlusZero ? 0.0f : -0.0f;
            right_[i] = signal == Signal::Noise ? -x : left_[i];
        }
    }

    // The block in left_ and right_ through both engines in `layout`; the
    // frames process skipped.
    uint64_t runBlock(int count, Layout layout, const std::string& where) {
        idleBuffers_.arrange(layout, count, left_, right_);
        plainBuffers_.arrange(layout, count, left_, right_);
        const uint64_t before = idle_->idleFrames;
        idle_->processWith(GetParam().kernel, count, idleBuffers_.inputs(), idleBuffers_.outputs());
        plain_->processPlain(count, plainBuffers_.inputs(), plainBuffers_.outputs());
        const auto& a = idleBuffers_.pool();
        const auto& b = plainBuffers_.pool();
        EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float)))
            << "buffers differ " << where << ", layout " << static_cast<int>(layout);
        EXPECT_EQ(stateDifference(*idle_, *plain_), "") << where;
        return idle_->idleFrames - before;
    }

    // `frames` of `signal` in blocks of odd lengths; the frames process skipped.
    uint64_t run(Signal signal, int frames, const std::string& where) {
        static const int kLengths[] = {4096, 1021, 7, 256, 33, 4000, 1, 2048};
        uint64_t skipped = 0;
        for (int done = 0; done < frames && !HasFailure();) {
            const int count = std::min(kLengths[length_++ % std::size(kLengths)], frames - done);
            fill(signal, count);
            skipped += runBlock(count, nextLayout(), where + " at frame " + std::to_string(done));
            done += count;
        }
        return skipped;
    }

    // Each layout in turn but ShiftedOverlap, whose left output becomes the
    // left input a sample later: a loop through the buffer, in which a tail
    // need not die out.
    Layout nextLayout() {
        Layout layout;
        do layout = kLayouts[block_++ % kLayoutCount];
        while (layout == Layout::ShiftedOverlap);
        return layout;
    }

    // A silent block of 256 with one sample set, in every layout in turn;
    // the frames process skipped.
    uint64_t poke(bool right, int at, float value, const std::string& where) {
        fill(Signal::PlusZero, 256);
        (right ? right_ : left_)[at] = value;
        return runBlock(256, kLayouts[poke_++ % kLayoutCount], where);
    }

    bool flushing() const { return GetParam().flushDenormals; }
    void expectIdle(uint64_t skipped, const char* when) {
        if (flushing()) {
            EXPECT_GT(skipped, 0u) << "never idle " << when;
        }
    }

    static constexpr int kCapacity = 4096;
    // Feedback 0.1 over delays of at most 628 samples: a tail dies out within
    // about 60 000 frames, the longest ring's term included.
    static constexpr int kDiesOut = 100000;
    std::unique_ptr<Duskhaven> idle_ = std::make_unique<Duskhaven>();
    std::unique_ptr<Duskhaven> plain_ = std::make_unique<Duskhaven>();
    HostBuffers idleBuffers_{kCapacity};
    HostBuffers plainBuffers_{kCapacity};
    std::vector<float> left_ = std::vector<float>(kCapacity);
    std::vector<float> right_ = std::vector<float>(kCapacity);
    std::vector<float> outLeft_ = std::vector<float>(kCapacity);
    std::vector<float> outRight_ = std::vector<float>(kCapacity);
    uint32_t noiseState_ = 1;
    size_t block_ = 0;
    size_t poke_ = 0;
    size_t length_ = 0;
    floatcontrol::FlushScope mode_{GetParam().flushDenormals};
};

// Without flush-to-zero the blockers stop one step above zero, never at it,
// so only a prepared engine goes idle; with it every tail does.
TEST_P(IdlePath, GivesThePlainBitsThroughTailsSilencesAndMoves) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    setControls(0.1f, 0.1f, 0.81f);
    EXPECT_GT(run(Signal::PlusZero, 30000, "silence from prepare"), 0u) << "a prepared engine holds +0 throughout";
    EXPECT_EQ(run(Signal::Noise, 8000, "noise"), 0u);
    expectIdle(run(Signal::PlusZero, kDiesOut, "the tail dying out"), "after the tail");

    // Tail level leaves the smoothing at rest: silence stays silence.
    setControls(0.1f, 0.1f, 0.3f);
    const uint64_t afterTailLevel = run(Signal::PlusZero, 5000, "Tail level moved");
    const uint64_t underMinusZero = run(Signal::MinusZero, 9000, "-0.0 on the rings' +0");
    if (flushing()) {
        EXPECT_EQ(afterTailLevel, 5000u);
        EXPECT_EQ(underMinusZero, 9000u);
    }

    // Every kind of sample that is not silence is processed, in the very block.
    struct Poke {
        const char* name;
        bool right;
        int at;
        float value;
    };
    const Poke pokes[] = {{"a click on the right, last", true, 255, 0.5f},
                          {"a subnormal on the left", false, 3, 1e-40f},
                          {"a NaN on the left, first", false, 0, kNaN},
                          {"beyond the input bound on the right", true, 100, 1e9f}};
    for (const Poke& p : pokes) {
        EXPECT_EQ(poke(p.right, p.at, p.value, p.name), 0u) << p.name;
        expectIdle(run(Signal::PlusZero, kDiesOut, std::string("silence after ") + p.name), p.name);
    }

    // Roomsize to its top reads the rings' oldest slots: an idle path that
    // left a stale value anywhere would bring it back now.
    setControls(0.9f, 5.0f, 1.0f);
    EXPECT_EQ(poke(false, 0, 0.0f, "Decay and Roomsize moved"), 0u) << "the glide is computed";
    // No tail, so the settled smoothing goes idle again.
    expectIdle(run(Signal::PlusZero, 60000, "the glide to Roomsize 5"), "after the glide");

    // A tail that dies out under -0.0 leaves -0.0 in the rings, which
    // circulates; whatever process makes of it, the bits hold.
    setControls(0.1f, 0.1f, 0.81f);
    run(Signal::Noise, 8000, "noise before -0.0");
    run(Signal::MinusZero, kDiesOut, "a tail dying out under -0.0");
    run(Signal::PlusZero, kDiesOut, "+0 silence after -0.0");

    for (Duskhaven* e : engines()) e->prepare(48000);
    EXPECT_EQ(poke(false, 0, 0.0f, "prepare"), 0u) << "the smoothing glides in from prepare";
}

// How many slots of the rings hold anything but +0, kept up to date from the
// slots each block writes.
class RingWatch {
public:
    explicit RingWatch(const Duskhaven& e) : engine_(e) {
        for (int comb = 0; comb < kCombs; ++comb) {
            held_[comb].assign(kCombTable[comb].ringSize, false);
            look(comb, 0, kCombTable[comb].ringSize);
        }
    }
    // After a block of `count` samples that began at write position `from`.
    void update(uint32_t from, int count) {
        for (int comb = 0; comb < kCombs; ++comb) {
            const uint32_t size = kCombTable[comb].ringSize;
            const uint32_t written = static_cast<uint32_t>(count) < size ? static_cast<uint32_t>(count) : size;
            look(comb, from + static_cast<uint32_t>(count) - written, written);
        }
    }
    bool allPlusZero() const { return nonZero_ == 0; }

private:
    void look(int comb, uint32_t from, uint32_t slots) {
        const float* ring = engine_.ring(Comb(comb));
        const uint32_t mask = kCombTable[comb].ringSize - 1;
        for (uint32_t k = 0; k < slots; ++k) {
            const uint32_t slot = (from + k) & mask;
            const bool held = bitsOf(ring[slot]) != 0;
            nonZero_ += static_cast<int64_t>(held) - static_cast<int64_t>(held_[comb][slot]);
            held_[comb][slot] = held;
        }
    }
    const Duskhaven& engine_;
    std::vector<bool> held_[kCombs];
    int64_t nonZero_ = 0;
};

// Against the rings themselves: never idle while a slot or a blocker holds
// anything but +0, and idle within the longest ring (and a block) of the
// moment all of them do, over tails through every kernel's loops: gliding and
// settled, staggered runs, wrapping rings and the plain rest.
// Without flush-to-zero the blockers never reach +0: flush modes only.
class IdleTracking : public IdlePath {};

TEST_P(IdleTracking, GoesIdleOnlyOnceEveryRingHoldsPlusZeroAndSoonAfter) {
    struct Tail {
        float decay, roomSize;
        int block;
    };
    const Tail tails[] = {{0.1f, 0.1f, 4096}, {0.3f, 0.4f, 1021}, {0.1f, 2.0f, 7}};
    Duskhaven& e = *idle_;
    const auto process = [&](Signal signal, int count) {
        fill(signal, count);
        const float* const in[2] = {left_.data(), right_.data()};
        float* const out[2] = {outLeft_.data(), outRight_.data()};
        e.processWith(GetParam().kernel, count, in, out);
    };
    for (const Tail& tail : tails) {
        SCOPED_TRACE(testing::Message() << "Decay " << tail.decay << " Roomsize " << tail.roomSize << " blocks of "
                                        << tail.block);
        e.decay = tail.decay;
        e.roomSize = tail.roomSize;
        for (int block = 0; block < 12; ++block) process(Signal::Noise, 4096);
        RingWatch rings(e);
        int64_t frames = 0, restingSince = -1;
        while (!e.idleOnSilence()) {
            const uint32_t from = e.writeIndex;
            process(Signal::PlusZero, tail.block);
            rings.update(from, tail.block);
            frames += tail.block;
            const bool resting =
                rings.allPlusZero() && bitsOf(e.dcLeft[1]) == 0 && bitsOf(e.dcRight[1]) == 0 && smoothingSettled(e);
            if (resting && restingSince < 0) restingSince = frames;
            ASSERT_LE(frames, 2000000) << "never idle";
            if (restingSince >= 0) {
                ASSERT_LE(frames - restingSince, int64_t{kLongestRing} + tail.block) << "idle too late";
            }
        }
        EXPECT_TRUE(rings.allPlusZero()) << "idle while the rings still hold something";
        EXPECT_GT(frames, int64_t{kLongestRing}) << "idle before the longest ring had turned over";
    }
}

// Without flush-to-zero a blocker stops a few steps above zero, where
// × 0.995 rounds back to the same subnormal, and its output stays there while
// every ring holds +0: silence must not be taken for idle then.
TEST_P(IdleTracking, NeverIdleWhileABlockerHoldsASubnormal) {
    const floatcontrol::FlushScope keep(false);
    setControls(0.1f, 0.1f, 0.81f);
    run(Signal::Noise, 8000, "noise");
    for (int block = 0; block < 40 && !HasFailure(); ++block) {
        fill(Signal::PlusZero, 4096);
        EXPECT_EQ(runBlock(4096, Layout::Separate, "silence"), 0u);
    }
    EXPECT_EQ(idle_->quietFrames, kLongestRing) << "the rings have come to +0";
    EXPECT_NE(bitsOf(idle_->dcLeft[1]) | bitsOf(idle_->dcRight[1]), 0u);
}

// Under -0.0 input a -0.0 in a ring stays there, carried on from comb pass
// to comb pass, while every sum it enters comes out +0: the sums alone cannot
// tell that a ring holds something, the slots can. In blocks as long as the
// comb's delay the -0.0 is written at the same place in every block: first,
// or last.
TEST_P(IdleTracking, NeverIdleWhileARingCarriesMinusZero) {
    // Roomsize at its floor: the shortest comb's delay is trunc(301 × 0.2) + 1.
    constexpr int kDelay = 61;
    for (uint32_t back : {uint32_t{kDelay}, 1u}) {
        SCOPED_TRACE(testing::Message() << "-0.0 written " << back << " samples before the block");
        setControls(0.5f, 0.1f, 0.81f);
        run(Signal::PlusZero, 40000, "the smoothing settling");
        // As a comb pass that wrote it would leave the engine.
        for (Duskhaven* e : engines()) {
            e->ring(L301)[(e->writeIndex - back) & (kCombTable[L301].ringSize - 1)] = -0.0f;
            e->quietFrames = 0;
        }
        // Past the longest ring's term, after which a -0.0 left unseen would
        // let the engine go idle.
        uint64_t skipped = 0;
        for (int block = 0; block < 700 && !HasFailure(); ++block) {
            fill(Signal::MinusZero, kDelay);
            skipped += runBlock(kDelay, Layout::Separate, "-0.0 circulating");
        }
        EXPECT_EQ(skipped, 0u);
        for (Duskhaven* e : engines()) e->prepare(48000);
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, IdlePath, testing::ValuesIn(modes()), modeName);
INSTANTIATE_TEST_SUITE_P(Kernels, IdleTracking, testing::ValuesIn(flushingModes()), modeName);
// Where the architecture has no flush mode, nothing flushes.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(IdleTracking);

}  // namespace
