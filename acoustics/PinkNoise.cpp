#include "acoustics/PinkNoise.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLowEdgeHz = 20;
constexpr double kHighEdgeHz = 20000;
constexpr double kHighestShareOfRate = 0.45;
constexpr double kLowestRate = 1000;
// The pairs: a pole every half octave from here up to the highest share of
// the rate (above the high edge too, so that the slope below it does not
// lack their skirts), its zero a quarter octave above it.
constexpr double kFirstPoleHz = 10;

// tan x for 0 ≤ x < π/2, the quotient of the sine and cosine series (their
// terms are below 10^-30 of the sum by the 40th).
double tangent(double x) {
    double sine = 0, cosine = 0, term = 1;
    for (int n = 0; n < 40; ++n) {
        if (n % 2 == 0) {
            cosine += n % 4 == 0 ? term : -term;
        } else {
            sine += n % 4 == 1 ? term : -term;
        }
        term *= x / (n + 1);
    }
    return sine / cosine;
}

// The bilinear transform's prewarped frequency: tan(π f / rate).
double warped(double hz, double sampleRate) { return tangent(kPi * hz / sampleRate); }

// 2^(k/4) for whole k ≥ 0, from square roots.
double quarterOctaves(int k) {
    const double quarter = std::sqrt(std::sqrt(2.0));
    double value = 1;
    for (int i = 0; i < k; ++i) value *= quarter;
    return value;
}

}  // namespace

PinkNoise::PinkNoise(double sampleRate, std::uint64_t seed, double rms) : state_(seed) {
    if (!(sampleRate >= kLowestRate)) throw std::invalid_argument("pink noise needs a rate of 1 kHz or more");
    // (1 + s/ωz)/(1 + s/ωp) by the bilinear transform, 1 at DC. Only the pole
    // is prewarped; the zero keeps the analog ratio 2^(1/4), so that every
    // pair takes off 1.505 dB, near half the rate too.
    const double highest = kHighestShareOfRate * sampleRate;
    for (int k = 0; kFirstPoleHz * quarterOctaves(k) <= highest; k += 2) {
        const double p = 1 / warped(kFirstPoleHz * quarterOctaves(k), sampleRate), z = p / quarterOctaves(1);
        sections_.push_back({(1 + z) / (1 + p), (1 - z) / (1 + p), 0, (1 - p) / (1 + p), 0});
    }
    // Fourth-order Butterworth edges: two sections each, Q = 1/(2 cos(π/8))
    // and 1/(2 cos(3π/8)).
    const double qs[2] = {1 / std::sqrt(2 + std::sqrt(2.0)), 1 / std::sqrt(2 - std::sqrt(2.0))};
    for (double q : qs) {
        const double k = warped(kLowEdgeHz, sampleRate), norm = 1 / (k * k + k / q + 1);
        sections_.push_back({norm, -2 * norm, norm, 2 * (k * k - 1) * norm, (k * k - k / q + 1) * norm});
    }
    const double top = std::fmin(kHighEdgeHz, highest);
    for (double q : qs) {
        const double k = warped(top, sampleRate), norm = 1 / (k * k + k / q + 1);
        sections_.push_back(
            {k * k * norm, 2 * k * k * norm, k * k * norm, 2 * (k * k - 1) * norm, (k * k - k / q + 1) * norm});
    }

    // The gain from the cascade's power gain, the energy of its impulse
    // response over a second (every section has settled far below the
    // double's precision by then), and white noise's variance of 1/3.
    const size_t second = static_cast<size_t>(sampleRate);
    double energy = 0;
    for (size_t n = 0; n < second; ++n) {
        const double h = filtered(n == 0 ? 1.0 : 0.0);
        energy += h * h;
    }
    for (Section& s : sections_) s.state1 = s.state2 = 0;
    gain_ = rms / std::sqrt(energy / 3);
    for (size_t n = 0; n < second; ++n) filtered(white());
}

// SplitMix64, then the top 53 bits as a uniform value in [-1, 1).
double PinkNoise::white() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1.0p-52 - 1;
}

double PinkNoise::filtered(double x) {
    for (Section& s : sections_) {
        // Transposed direct form II.
        const double y = s.b0 * x + s.state1;
        s.state1 = s.b1 * x - s.a1 * y + s.state2;
        s.state2 = s.b2 * x - s.a2 * y;
        x = y;
    }
    return x;
}

float PinkNoise::next() { return static_cast<float>(gain_ * filtered(white())); }

std::vector<float> pinkNoise(size_t frames, double sampleRate, std::uint64_t seed, double rms) {
    PinkNoise noise(sampleRate, seed, rms);
    std::vector<float> samples(frames);
    for (float& x : samples) x = noise.next();
    return samples;
}

std::vector<float> stereoPinkNoise(size_t frames, double sampleRate, std::uint64_t seed, double rms) {
    PinkNoise left(sampleRate, seed, rms), right(sampleRate, seed + 1, rms);
    std::vector<float> samples(2 * frames);
    for (size_t n = 0; n < frames; ++n) {
        samples[2 * n] = left.next();
        samples[2 * n + 1] = right.next();
    }
    return samples;
}
