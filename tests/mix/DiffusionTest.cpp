// The diffusion chains against a model of their own: each channel's echoes
// through eight all-passes, one sample after another.
// The chains run in pieces, in vector lanes and on rings sized for the rate;
// at any rate, block length and kernel the bits must be the model's.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "mix/Diffusion.h"
#include "tests/support/FloatBits.h"
#include "tests/support/Kernels.h"
#include "tests/support/WhiteNoise.h"

namespace {

using Kernel = Duskhaven::Kernel;

// The chain as first written: the stage delays in milliseconds, rounded to
// samples; g = 0.7 at full diffusion.
class ChainModel {
public:
    explicit ChainModel(int rate) {
        const double ms[2][8] = {{0.37, 0.61, 0.97, 1.43, 1.97, 2.71, 3.53, 4.61},
                                 {0.43, 0.67, 1.07, 1.51, 2.11, 2.87, 3.79, 4.93}};
        for (int channel = 0; channel < 2; ++channel) {
            for (int stage = 0; stage < 8; ++stage) {
                const auto samples = static_cast<size_t>(std::floor(ms[channel][stage] * rate / 1000.0 + 0.5));
                lines[channel][stage].assign(samples, 0.0f);
            }
        }
    }

    float step(int channel, float sample) {
        float x = sample;
        for (std::deque<float>& line : lines[channel]) {
            const float delayed = line.front();
            line.pop_front();
            const float v = x + 0.7f * delayed;
            x = delayed - 0.7f * v;
            line.push_back(v);
        }
        return x;
    }

private:
    std::deque<float> lines[2][8];
};

struct Case {
    Kernel kernel;
    int rate;
};

void PrintTo(const Case& c, std::ostream* out) { *out << kernelName(c.kernel) << " at " << c.rate << " Hz"; }

class DiffusionChains : public testing::TestWithParam<Case> {};

TEST_P(DiffusionChains, GiveTheBitsOfOneSampleAfterAnother) {
    const Case c = GetParam();
    auto diffusion = std::make_unique<Diffusion>();
    diffusion->reset(c.rate, 1, 1);
    ChainModel model(c.rate);
    // Blocks that start and end on and off the pieces' grid, the longest
    // over a span.
    const int lengths[] = {1, 7, 16, 17, 255, 256, 1000, 33, 4096, 5};
    WhiteNoise noise(1, 0.5f);
    for (int round = 0; round < 3; ++round) {
        for (int length : lengths) {
            std::vector<float> left(length), right(length);
            for (int i = 0; i < length; ++i) {
                left[i] = noise.next();
                right[i] = noise.next();
            }
            std::vector<float> expectedLeft(length), expectedRight(length);
            for (int i = 0; i < length; ++i) {
                expectedLeft[i] = model.step(0, left[i]);
                expectedRight[i] = model.step(1, right[i]);
            }
            diffusion->process(c.kernel, length, left.data(), right.data());
            for (int i = 0; i < length; ++i) {
                ASSERT_EQ(bitsOf(left[i]), bitsOf(expectedLeft[i])) << "left, block of " << length << ", at " << i;
                ASSERT_EQ(bitsOf(right[i]), bitsOf(expectedRight[i])) << "right, block of " << length << ", at " << i;
            }
        }
    }
}

std::vector<Case> cases() {
    std::vector<Case> all;
    // 22.05 kHz has stages shorter than a piece; 384 kHz the longest rings.
    for (Kernel kernel : kernelsOrPlain()) {
        for (int rate : {22050, 44100, 48000, 96000, 384000}) all.push_back({kernel, rate});
    }
    return all;
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
    return std::string(kernelName(info.param.kernel)) + "_" + std::to_string(info.param.rate);
}

INSTANTIATE_TEST_SUITE_P(KernelsAndRates, DiffusionChains, testing::ValuesIn(cases()), caseName);

}  // namespace
