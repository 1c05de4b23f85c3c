// Every kernel this processor runs against the plain code, to the bit, over
// a programme that moves every control (Size gliding the lines and the early
// taps, the modulation's depth, freeze, the pre-delay's crossfade, the
// cuts), with stretches of silence, at three rates and in both flush modes:
// the kernel in blocks of odd lengths on buffers that alias the inputs, the
// plain code in blocks of 256 on separate buffers; and the two by turns on
// one instance.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/hall/HallHarness.h"
#include "tests/support/FloatingPointControl.h"
#include "tests/support/Kernels.h"
#include "tests/support/WhiteNoise.h"

namespace {

struct KernelCase {
    simd::Kernel kernel;
    int rate;
    bool flush;
};

void PrintTo(const KernelCase& c, std::ostream* os) {
    *os << kernelName(c.kernel) << " at " << c.rate << " Hz" << (c.flush ? ", flush-to-zero" : "");
}

// Noise of changing level and balance, with gaps of silence long enough
// for the clock to stop until the next sound.
Stereo programme(int rate, double seconds) {
    const size_t frames = static_cast<size_t>(seconds * rate);
    Stereo signal = silentStereo(frames);
    WhiteNoise noise(3);
    for (size_t i = 0; i < frames; ++i) {
        const size_t tenth = i * 10 / static_cast<size_t>(rate);
        if (tenth % 7 == 6) continue;
        const float level = 0.05f * static_cast<float>(1 + tenth % 3);
        signal.left[i] = level * noise.next();
        signal.right[i] = tenth % 5 == 1 ? 0.0f : level * noise.next();
    }
    return signal;
}

std::vector<HallChange> automation(int rate) {
    using H = DuskhavenHall;
    const auto at = [rate](double seconds) { return static_cast<size_t>(seconds * rate) + 7; };
    return {
        {at(0.05), {{&H::modulationPercent, 100}, {&H::size, 60}, {&H::decayTime, 12}}},
        {at(0.2), {{&H::preDelayMs, 150}, {&H::earlyDb, 0}, {&H::widthPercent, 40}, {&H::dryDb, -6}}},
        {at(0.3), {{&H::lowDecay, 2}, {&H::lowCrossover, 80}, {&H::highDecay, 0.1f}, {&H::highCrossover, 1000}}},
        {at(0.45), {{&H::size, 5}, {&H::diffusionPercent, 0}, {&H::lowCut, 300}, {&H::highCut, 3000}}},
        {at(0.6), {{&H::freeze, 1}, {&H::diffusionPercent, 100}}},
        {at(0.8), {{&H::freeze, 0}, {&H::size, 33}, {&H::decayTime, 0.2f}, {&H::enabled, 0}}},
        {at(0.9), {{&H::enabled, 1}, {&H::modulationPercent, 0}, {&H::preDelayMs, 0}, {&H::highCut, 20000}}},
        {at(1.05), {{&H::modulationPercent, 60}, {&H::wetDb, 6}, {&H::dryDb, -60}, {&H::lowCut, 10}}},
    };
}

class HallKernel : public testing::TestWithParam<KernelCase> {};

// The programme in blocks of `block`, each through `form`, or with `other`
// through it and `other` by turns; aliased, each block by turns on separate
// buffers, in place, and with the outputs crossed onto the other side's
// inputs.
Stereo render(const HallForm& form, int rate, const Stereo& in, size_t block, bool aliased,
              const HallForm* other = nullptr) {
    auto hall = preparedHall(rate);
    const std::vector<HallChange> changes = automation(rate);
    Stereo out = silentStereo(in.size());
    size_t next = 0;
    for (size_t done = 0, turn = 0; done < in.size(); ++turn) {
        while (next < changes.size() && changes[next].frame <= done) {
            for (const HallSetting& s : changes[next].settings) (*hall).*s.control = s.value;
            ++next;
        }
        size_t end = std::min(in.size(), done + block);
        if (next < changes.size()) end = std::min(end, changes[next].frame);
        const size_t n = end - done;
        std::vector<float> left(in.left.begin() + done, in.left.begin() + end);
        std::vector<float> right(in.right.begin() + done, in.right.begin() + end);
        const float* inputs[2] = {left.data(), right.data()};
        float* outputs[2] = {out.left.data() + done, out.right.data() + done};
        if (aliased && turn % 3 == 1) {
            outputs[0] = left.data();
            outputs[1] = right.data();
        } else if (aliased && turn % 3 == 2) {
            outputs[0] = right.data();
            outputs[1] = left.data();
        }
        processAs(other && turn % 2 ? *other : form, *hall, static_cast<int>(n), inputs, outputs);
        if (outputs[0] != out.left.data() + done) {
            std::copy(outputs[0], outputs[0] + n, out.left.begin() + done);
            std::copy(outputs[1], outputs[1] + n, out.right.begin() + done);
        }
        done = end;
    }
    return out;
}

TEST_P(HallKernel, GivesThePlainBitsInAnyBlocksOnAnyBuffers) {
    const KernelCase c = GetParam();
    floatcontrol::FlushScope mode(c.flush);
    const Stereo in = programme(c.rate, 1.3);
    const Stereo expected = render({true, simd::Kernel::Plain}, c.rate, in, 256, false);
    for (size_t block : {1, 7, 31, 32, 33, 333, 4096}) {
        EXPECT_TRUE(sameBits(expected, render({false, c.kernel}, c.rate, in, block, true))) << "blocks of " << block;
    }
}

// The kernel keeps the state as the plain code does (the rings' copies
// beyond their ends included): one instance through both by turns gives the
// plain bits.
TEST_P(HallKernel, SharesItsStateWithThePlainCode) {
    const KernelCase c = GetParam();
    floatcontrol::FlushScope mode(c.flush);
    const Stereo in = programme(c.rate, 1.3);
    const HallForm plain{true, simd::Kernel::Plain}, kernel{false, c.kernel};
    const Stereo expected = render(plain, c.rate, in, 256, false);
    for (size_t block : {7, 32, 333}) {
        EXPECT_TRUE(sameBits(expected, render(plain, c.rate, in, block, false, &kernel))) << "blocks of " << block;
    }
}

std::vector<KernelCase> cases() {
    std::vector<KernelCase> all;
    for (simd::Kernel kernel : kernelsOrPlain()) {
        for (int rate : {44100, 48000, 96000}) {
            for (bool flush : {true, false}) all.push_back({kernel, rate, flush});
        }
    }
    return all;
}

std::string caseName(const testing::TestParamInfo<KernelCase>& info) {
    return std::string(kernelName(info.param.kernel)) + "_" + std::to_string(info.param.rate) +
           (info.param.flush ? "_flush" : "");
}

INSTANTIATE_TEST_SUITE_P(KernelsAndRates, HallKernel, testing::ValuesIn(cases()), caseName);

}  // namespace
