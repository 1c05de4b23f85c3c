#include "acoustics/PinkNoise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "acoustics/Fourier.h"
#include "acoustics/StereoCorrelation.h"
#include "acoustics/SteadyLevel.h"

namespace {

constexpr size_t kFrames = size_t{1} << 20;  // 22 to 11 s

// The power in [lowHz, highHz) relative to the whole, in dB, from the
// squared magnitudes of the whole signal's transform.
class Spectrum {
public:
    Spectrum(const std::vector<float>& samples, double sampleRate) : rate_(sampleRate) {
        const std::vector<std::complex<double>> x(samples.begin(), samples.end());
        for (const auto& bin : fourierTransform(x)) power_.push_back(std::norm(bin));
        for (size_t k = 1; k < power_.size() / 2; ++k) total_ += power_[k];
    }
    double bandDb(double lowHz, double highHz) const {
        double sum = 0;
        for (size_t k = 1; k < power_.size() / 2; ++k) {
            const double hz = static_cast<double>(k) * rate_ / static_cast<double>(power_.size());
            if (hz >= lowHz && hz < highHz) sum += power_[k];
        }
        return 10 * std::log10(sum / total_);
    }
    double octaveDb(double centreHz) const { return bandDb(centreHz / std::sqrt(2.0), centreHz * std::sqrt(2.0)); }

private:
    double rate_;
    std::vector<double> power_;
    double total_ = 0;
};

class PinkNoiseAtRate : public testing::TestWithParam<double> {};

TEST_P(PinkNoiseAtRate, EqualPowerInEveryOctaveAndLittleOutsideTheEdges) {
    const double rate = GetParam();
    const Spectrum spectrum(pinkNoise(kFrames, rate, 1, 0.25), rate);
    const double reference = spectrum.octaveDb(1000);
    for (double centre = 62.5; centre <= 8000; centre *= 2) {
        EXPECT_NEAR(spectrum.octaveDb(centre), reference, 0.5) << centre << " Hz";
    }
    EXPECT_LT(spectrum.octaveDb(7.8125), reference - 25) << "5.5 to 11 Hz";
    if (rate > 90000) {
        EXPECT_LT(spectrum.bandDb(22627, 45255), reference - 12) << "the octave above 20 kHz";
    }
}

TEST_P(PinkNoiseAtRate, HasTheRmsAskedFor) {
    const double rate = GetParam();
    EXPECT_NEAR(*powerDb(stereoPinkNoise(kFrames / 2, rate, 7, 0.25), 2, rate, 0, kFrames / 2 / rate),
                20 * std::log10(0.25), 0.1);
}

INSTANTIATE_TEST_SUITE_P(Rates, PinkNoiseAtRate, testing::Values(44100, 48000, 96000));

// The two channels of the stereo noise are independent noises, the left
// being the mono noise of the same seed.
TEST(PinkNoise, StereoIsTwoIndependentNoises) {
    const std::vector<float> stereo = stereoPinkNoise(480000, 48000, 3, 0.25);
    EXPECT_NEAR(*stereoCorrelation(stereo, 2, 48000, 0, 10), 0.0, 0.03);
    const std::vector<float> left = pinkNoise(480000, 48000, 3, 0.25);
    for (size_t n = 0; n < left.size(); ++n) ASSERT_EQ(stereo[2 * n], left[n]) << n;
    EXPECT_NE(pinkNoise(16, 48000, 4, 0.25), pinkNoise(16, 48000, 3, 0.25));
    EXPECT_THROW(PinkNoise(999, 1, 0.25), std::invalid_argument);
}

// The same bits everywhere: these were printed on x86-64 and hold on every
// architecture the suite runs on, since nothing in the generator calls the
// C library's mathematics.
TEST(PinkNoise, SameBitsOnEveryPlatform) {
    const std::vector<float> samples = pinkNoise(4, 48000, 1, 0.25);
    std::uint32_t bits[4];
    std::memcpy(bits, samples.data(), sizeof bits);
    EXPECT_EQ(bits[0], 0x3d903183u);
    EXPECT_EQ(bits[1], 0x3d996120u);
    EXPECT_EQ(bits[2], 0x3d66f0dcu);
    EXPECT_EQ(bits[3], 0x3e20b09eu);
}

}  // namespace
