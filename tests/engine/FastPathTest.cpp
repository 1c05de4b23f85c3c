// Duskhaven::process against processPlain, the per-sample reference: the same
// output bits and the same engine state after every block, for each kernel,
// over long random schedules of block lengths, control values, inputs and
// buffer layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Duskhaven.h"
#include "simd/Kernel.h"
#include "tests/engine/HostBuffers.h"
#include "tests/support/FloatBits.h"
#include "tests/support/FloatingPointControl.h"
#include "tests/support/Kernels.h"

namespace {

using Kernel = Duskhaven::Kernel;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Field by field, so that a difference names the field that holds it.
void expectSameState(const Duskhaven& fast, const Duskhaven& plain, const std::string& where) {
#define DH_EXPECT_SAME_FIELD(field) \
    EXPECT_EQ(0, std::memcmp(&fast.field, &plain.field, sizeof fast.field)) << #field << " differs " << where
    for (int comb = 0; comb < kCombs; ++comb) {
        const size_t bytes = sizeof(float) * kCombTable[comb].ringSize;
        EXPECT_EQ(0, std::memcmp(fast.ring(Comb(comb)), plain.ring(Comb(comb)), bytes))
            << "ring " << comb << " differs " << where;
    }
    DH_EXPECT_SAME_FIELD(smoothDecay);
    DH_EXPECT_SAME_FIELD(smoothRoom);
    DH_EXPECT_SAME_FIELD(clampedRoom);
    DH_EXPECT_SAME_FIELD(sumLeft);
    DH_EXPECT_SAME_FIELD(dcLeft);
    DH_EXPECT_SAME_FIELD(sumRight);
    DH_EXPECT_SAME_FIELD(dcRight);
    DH_EXPECT_SAME_FIELD(writeIndex);
    DH_EXPECT_SAME_FIELD(quietFrames);
#undef DH_EXPECT_SAME_FIELD
}

// Inputs with the values that reach the corners: subnormals, infinities,
// NaNs, signed zeros and samples far beyond full scale.
class InputSource {
public:
    explicit InputSource(uint32_t seed) : random_(seed) {}

    void fill(std::vector<float>& samples, int count) {
        const int flavour = pick(0, 9);
        std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
        for (int i = 0; i < count; ++i) {
            float x = noise(random_);
            if (flavour == 0) x = 0.0f;
            if (flavour == 1) x *= 1e-40f;
            if (flavour == 2) x *= 1e4f;
            if (flavour == 3 && pick(0, 30) == 0) x = kSpecial[pick(0, kSpecialCount - 1)];
            samples[i] = x;
        }
    }
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    float controlValue() {
        const float values[] = {0.81f, 0.8f, 0.1f, 1.0f, 0.01f, 5.0f, 0.0f, -0.5f, 7.0f, 1e6f, kNaN, kInf, -kInf};
        if (pick(0, 2) == 0) return values[pick(0, sizeof values / sizeof values[0] - 1)];
        return std::uniform_real_distribution<float>(0.0f, 5.5f)(random_);
    }
    std::mt19937& random() { return random_; }

private:
    // 2^16 is the largest input that enters the combs; the next float up enters as silence.
    static constexpr int kSpecialCount = 9;
    static constexpr float kSpecial[kSpecialCount] = {kNaN,  -kNaN,     kInf,          -kInf,         -0.0f,
                                                      1e-45f, 65536.0f, 65536.0078125f, -65536.0078125f};
    std::mt19937 random_;
};

bool smoothingSettled(const Duskhaven& e) {
    return bitsOf(e.smoothDecay[1] * 0.999f + e.decay * 0.001f) == bitsOf(e.smoothDecay[1]) &&
           bitsOf(e.smoothRoom[1] * 0.999f + e.roomSize * 0.001f) == bitsOf(e.smoothRoom[1]);
}

struct Mode {
    Kernel kernel;
    bool flushDenormals;
};

void PrintTo(const Mode& mode, std::ostream* out) {
    *out << kernelName(mode.kernel) << (mode.flushDenormals ? ", flush-to-zero" : "");
}

// Every kernel this processor runs, with the flush mode on and off.
std::vector<Mode> supportedModes() {
    std::vector<Mode> modes;
    for (bool flush : {true, false}) {
        for (Kernel kernel : supportedKernels()) modes.push_back({kernel, flush});
    }
    return modes;
}

class FastPathMatchesPlain : public testing::TestWithParam<Mode> {
protected:
    void SetUp() override {
        fast_->prepare(48000);
        plain_->prepare(48000);
    }

    void setControl(int which, float value) {
        for (Duskhaven* e : {fast_.get(), plain_.get()}) (which == 0 ? e->decay : which == 1 ? e->roomSize : e->tailLevel) = value;
    }

    // One block through both engines, compared to the bit with its state.
    void runBlock(int count, Layout layout, const std::string& where) {
        const int used = count > 0 ? count : 0;
        fastBuffers_.arrange(layout, used, left_, right_);
        plainBuffers_.arrange(layout, used, left_, right_);
        fast_->processWith(GetParam().kernel, count, fastBuffers_.inputs(), fastBuffers_.outputs());
        plain_->processPlain(count, plainBuffers_.inputs(), plainBuffers_.outputs());
        const auto& a = fastBuffers_.pool();
        const auto& b = plainBuffers_.pool();
        ASSERT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float))) << "buffers differ " << where;
        expectSameState(*fast_, *plain_, where);
    }

    static constexpr int kCapacity = 5000;
    std::unique_ptr<Duskhaven> fast_ = std::make_unique<Duskhaven>();
    std::unique_ptr<Duskhaven> plain_ = std::make_unique<Duskhaven>();
    HostBuffers fastBuffers_{kCapacity};
    HostBuffers plainBuffers_{kCapacity};
    std::vector<float> left_ = std::vector<float>(kCapacity);
    std::vector<float> right_ = std::vector<float>(kCapacity);
    floatcontrol::FlushScope mode_{GetParam().flushDenormals};
};

// Blocks of every awkward length, controls changed between blocks (out of
// range and non-finite included), every buffer layout, occasional prepares
// and a write position near its wrap. Quiet stretches let the smoothing
// settle, so the settled loop runs as well as the gliding one.
TEST_P(FastPathMatchesPlain, OverRandomSchedules) {
    const int lengths[] = {0, -1, -300, 1, 2, 3, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 255, 256, 257, 4096};
    int settledBlocks = 0;
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        InputSource source(seed);
        for (int episode = 0; episode < 40; ++episode) {
            if (source.pick(0, 9) == 0) {
                fast_->prepare(48000);
                plain_->prepare(48000);
                const uint32_t start = source.pick(0, 1) ? 0u : 0xffffffffu - static_cast<uint32_t>(source.pick(0, 5000));
                fast_->writeIndex = plain_->writeIndex = start;
            }
            const int changes = source.pick(0, 3);
            for (int c = 0; c < changes; ++c) setControl(source.pick(0, 2), source.controlValue());
            // Mostly short episodes of glide; some long enough to settle.
            const int blocks = source.pick(0, 4) == 0 ? 60 : source.pick(1, 12);
            for (int block = 0; block < blocks; ++block) {
                const int count = source.pick(0, 3) == 0 ? source.pick(1, kCapacity - 1)
                                                         : lengths[source.pick(0, sizeof lengths / sizeof lengths[0] - 1)];
                source.fill(left_, kCapacity);
                source.fill(right_, kCapacity);
                const Layout layout = kLayouts[source.pick(0, 1) ? 0 : source.pick(0, kLayoutCount - 1)];
                if (smoothingSettled(*plain_)) ++settledBlocks;
                runBlock(count, layout,
                         "at seed " + std::to_string(seed) + " episode " + std::to_string(episode) + " block " +
                             std::to_string(block) + " count " + std::to_string(count) + " layout " +
                             std::to_string(static_cast<int>(layout)));
                if (HasFailure()) return;
            }
        }
    }
    EXPECT_GT(settledBlocks, 50) << "the schedules must reach the settled loop";
}

// Every layout from prepare on: the glide, the chunk boundaries and the ring
// wrap, with a steady signal in each layout for long enough to settle.
TEST_P(FastPathMatchesPlain, EveryLayoutThroughGlideAndSettling) {
    InputSource source(99);
    for (Layout layout : kLayouts) {
        fast_->prepare(48000);
        plain_->prepare(48000);
        for (int block = 0; block < 40; ++block) {
            source.fill(left_, kCapacity);
            source.fill(right_, kCapacity);
            runBlock(block % 2 ? 4096 : 1021, layout,
                     "layout " + std::to_string(static_cast<int>(layout)) + " block " + std::to_string(block));
            if (HasFailure()) return;
        }
        EXPECT_TRUE(smoothingSettled(*plain_));
    }
}

// Decay and Roomsize at 0 from prepare: both smoothed values already sit at
// their fixed point, but the clamped Roomsize is still 0, below its floor,
// until the first sample lifts it. The settled loop must not run before then.
TEST_P(FastPathMatchesPlain, ControlsAtZeroFromPrepare) {
    InputSource source(7);
    setControl(0, 0.0f);
    setControl(1, 0.0f);
    for (int block = 0; block < 3; ++block) {
        source.fill(left_, kCapacity);
        source.fill(right_, kCapacity);
        runBlock(64, Layout::Separate, "block " + std::to_string(block));
        if (HasFailure()) return;
    }
}

std::string modeName(const testing::TestParamInfo<Mode>& info) {
    return std::string(kernelName(info.param.kernel)) +
           (info.param.flushDenormals ? "FlushDenormals" : "KeepDenormals");
}

// Where the architecture has no kernel, process is processPlain and the
// suite has nothing to compare.
INSTANTIATE_TEST_SUITE_P(Kernels, FastPathMatchesPlain, testing::ValuesIn(supportedModes()), modeName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FastPathMatchesPlain);

// process itself takes the widest supported kernel; it must agree as well.
TEST(FastPathDispatch, ProcessMatchesPlain) {
    auto fast = std::make_unique<Duskhaven>();
    auto plain = std::make_unique<Duskhaven>();
    fast->prepare(44100);
    plain->prepare(44100);
    std::vector<float> in(3000), outFast(3000), outPlain(3000);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    for (int block = 0; block < 30; ++block) {
        for (float& x : in) x = noise(random);
        const float* inputs[2] = {in.data(), in.data()};
        float* fastOut[2] = {outFast.data(), outFast.data() + 1500};
        float* plainOut[2] = {outPlain.data(), outPlain.data() + 1500};
        fast->process(1500, inputs, fastOut);
        plain->processPlain(1500, inputs, plainOut);
        ASSERT_EQ(0, std::memcmp(outFast.data(), outPlain.data(), outFast.size() * sizeof(float))) << block;
    }
    expectSameState(*fast, *plain, "after the run");
}

// Each kernel the processor supports runs when asked for, so every kernel's
// case above runs that kernel; any other request runs a supported one, and
// process runs AVX2 wherever the processor has it.
TEST(KernelChoice, RunsTheKernelAskedForWhereSupported) {
    const std::vector<Kernel> supported = supportedKernels();
    auto isSupported = [&](Kernel kernel) {
        return std::find(supported.begin(), supported.end(), kernel) != supported.end();
    };
    for (Kernel kernel : {Kernel::Plain, Kernel::Sse2, Kernel::Avx2, Kernel::Neon}) {
        const Kernel runs = simd::runnableKernel(kernel);
        EXPECT_TRUE(isSupported(kernel) ? runs == kernel : supported.empty() || isSupported(runs))
            << kernelName(kernel);
    }
    if (isSupported(Kernel::Avx2)) {
        EXPECT_EQ(simd::widestKernel(), Kernel::Avx2);
    }
    if (!supported.empty()) {
        EXPECT_TRUE(isSupported(simd::widestKernel()));
    }
}

}  // namespace
