#include "acoustics/OctaveBand.h"

#include <cmath>
#include <complex>
#include <stdexcept>

namespace {

constexpr int kPrototypeOrder = 5;

struct Section {
    double b0, b2, a1, a2;  // b1 is 0: a zero at DC and one at half the rate
};

// The analog band-pass has, for each low-pass prototype pole p, the two
// poles s solving s² - p·B·s + w0² = 0; those above the real axis, each
// with its conjugate, make one section B·s / ((s - r)(s - r*)). The bilinear
// transform s = K(1 - 1/z)/(1 + 1/z) maps it to the digital section.
std::vector<Section> design(double centreHz, double sampleRate) {
    const double pi = std::acos(-1.0);
    const double k = 2 * sampleRate;
    const double lower = k * std::tan(pi * centreHz / std::sqrt(2.0) / sampleRate);
    const double upper = k * std::tan(pi * centreHz * std::sqrt(2.0) / sampleRate);
    const double w0 = std::sqrt(lower * upper);
    const double bandwidth = upper - lower;
    std::vector<Section> sections;
    for (int i = 0; i < kPrototypeOrder; ++i) {
        const std::complex<double> p = std::polar(1.0, pi * (kPrototypeOrder + 1 + 2 * i) / (2 * kPrototypeOrder));
        const std::complex<double> root = std::sqrt(p * p * bandwidth * bandwidth - 4 * w0 * w0);
        for (const std::complex<double> r : {(p * bandwidth + root) / 2.0, (p * bandwidth - root) / 2.0}) {
            if (r.imag() <= 0) continue;
            const double sum = 2 * r.real(), product = std::norm(r);
            const double a0 = k * k - sum * k + product;
            sections.push_back({bandwidth * k / a0, -bandwidth * k / a0, (2 * product - 2 * k * k) / a0,
                                (k * k + sum * k + product) / a0});
        }
    }
    // The cascade's gain where the analog response peaks (w0, mapped back
    // to the digital frequency), made exactly 1.
    const std::complex<double> z = std::polar(1.0, 2 * std::atan(w0 / k));
    std::complex<double> gain = 1;
    for (const Section& s : sections) gain *= (s.b0 + s.b2 / (z * z)) / (1.0 + s.a1 / z + s.a2 / (z * z));
    const double scale = std::pow(1 / std::abs(gain), 1.0 / static_cast<double>(sections.size()));
    for (Section& s : sections) {
        s.b0 *= scale;
        s.b2 *= scale;
    }
    return sections;
}

}  // namespace

bool octaveBandFits(double centreHz, double sampleRate) { return centreHz * std::sqrt(2.0) < sampleRate / 2; }

std::vector<double> octaveBandFiltered(const std::vector<double>& samples, double centreHz, double sampleRate) {
    if (!octaveBandFits(centreHz, sampleRate)) throw std::invalid_argument("octave band above half the sample rate");
    std::vector<double> signal = samples;
    for (const Section& s : design(centreHz, sampleRate)) {
        // Transposed direct form II.
        double state1 = 0, state2 = 0;
        for (double& x : signal) {
            const double y = s.b0 * x + state1;
            state1 = -s.a1 * y + state2;
            state2 = s.b2 * x - s.a2 * y;
            x = y;
        }
    }
    return signal;
}
