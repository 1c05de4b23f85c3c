#include "tests/support/PinkNoise.h"

#include <cmath>

namespace {

// Pole and weight of each low-pass, and the white noise's own share last.
constexpr double kPole[6] = {0.99886, 0.99332, 0.96900, 0.86650, 0.55000, -0.7616};
constexpr double kWeight[6] = {0.0555179, 0.0750759, 0.1538520, 0.3104856, 0.5329522, -0.0168980};
constexpr double kWhite = 0.5362;
constexpr double kLastWhite = 0.115926;
// The Butterworth pair's quality factors, fourth order.
constexpr double kQ[2] = {0.54119610, 1.30656296};
// The sum's RMS for unit-RMS white noise within 20 Hz to 20 kHz at 48 kHz.
constexpr double kUnitRms = 2.627;

}  // namespace

double PinkNoise::Biquad::run(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
}

PinkNoise::PinkNoise(uint32_t seed, int sampleRate, double rms) : white(seed), scale(rms / kUnitRms) {
    for (int k = 0; k < 2; ++k) {
        for (bool high : {true, false}) {
            const double w = 2 * M_PI * (high ? 20.0 : 20000.0) / sampleRate;
            const double c = std::cos(w), alpha = std::sin(w) / (2 * kQ[k]), a0 = 1 + alpha;
            const double b = high ? (1 + c) / 2 : (1 - c) / 2;
            band[k * 2 + (high ? 0 : 1)] = {b / a0, (high ? -2 * b : 2 * b) / a0, b / a0, -2 * c / a0, (1 - alpha) / a0};
        }
    }
}

float PinkNoise::next() {
    // Uniform white noise in [-1, 1) has an RMS of 1/sqrt(3).
    const double w = white.next() * std::sqrt(3.0);
    double sum = w * kWhite + poles[6];
    for (int k = 0; k < 6; ++k) {
        poles[k] = kPole[k] * poles[k] + w * kWeight[k];
        sum += poles[k];
    }
    poles[6] = w * kLastWhite;
    for (Biquad& stage : band) sum = stage.run(sum);
    return static_cast<float>(sum * scale);
}
