/*
 * Fits a parabola to a tail's short-time levels in dB and returns how far they scatter about it.
 * flutterDb finds the span, averages the frame energy in each window and places the window centres
 * on the scaled time axis that quadraticFit expects. A span, window length or level that cannot be
 * used ends the work before the fit.
 */
#include "acoustics/Flutter.h"

#include <array>
#include <cmath>

#include "acoustics/EnergyDecay.h"
#include "acoustics/Response.h"

namespace {

constexpr double kWindowSeconds = 0.01;

// The least-squares a + b·u + c·u² through (u[i], y[i]): the normal
// equations, solved by elimination (u is centred and scaled to [-1, 1], so
// they are well conditioned).
std::array<double, 3> quadraticFit(const std::vector<double>& u, const std::vector<double>& y) {
    double m[3][4] = {};
    for (size_t i = 0; i < u.size(); ++i) {
        const double powers[3] = {1, u[i], u[i] * u[i]};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) m[r][c] += powers[r] * powers[c];
            m[r][3] += powers[r] * y[i];
        }
    }
    // No row swaps are needed: with three or more different u the matrix is positive definite, so
    // the pivots stay above 0. flutterDb passes at least four.
    for (int pivot = 0; pivot < 3; ++pivot) {
        for (int r = pivot + 1; r < 3; ++r) {
            const double factor = m[r][pivot] / m[pivot][pivot];
            for (int c = pivot; c < 4; ++c) m[r][c] -= factor * m[pivot][c];
        }
    }
    std::array<double, 3> coefficients{};
    // Back substitution: the last row holds only the u² coefficient, and each row above uses those
    // already found.
    for (int r = 2; r >= 0; --r) {
        double sum = m[r][3];
        for (int c = r + 1; c < 3; ++c) sum -= m[r][c] * coefficients[static_cast<size_t>(c)];
        coefficients[static_cast<size_t>(r)] = sum / m[r][r];
    }
    return coefficients;
}

}  // namespace

std::optional<double> flutterDb(const std::vector<float>& interleaved, int channels, double sampleRate,
                                double startSeconds, double durationSeconds) {
    const auto span =
        windowAfterFirstSound(interleaved, channels, sampleRate, startSeconds, startSeconds + durationSeconds);
    const size_t window = static_cast<size_t>(std::lround(kWindowSeconds * sampleRate));
    if (!span || window == 0) return std::nullopt;
    const size_t windows = (span->to - span->from) / window;
    // A parabola passes through three points exactly and would read 0 whatever the levels.
    if (windows < 4) return std::nullopt;

    const std::vector<double> energy = frameEnergy(interleaved, channels);
    std::vector<double> time(windows), levelDb(windows);
    for (size_t w = 0; w < windows; ++w) {
        double sum = 0;
        for (size_t i = span->from + w * window; i < span->from + (w + 1) * window; ++i) sum += energy[i];
        if (!(sum > 0)) return std::nullopt;
        levelDb[w] = 10 * std::log10(sum / static_cast<double>(window));
        // Four windows give the centres -0.75, -0.25, 0.25 and 0.75.
        time[w] = 2 * (static_cast<double>(w) + 0.5) / static_cast<double>(windows) - 1;
    }
    const std::array<double, 3> fit = quadraticFit(time, levelDb);
    double squares = 0;
    for (size_t w = 0; w < windows; ++w) {
        const double deviation = levelDb[w] - (fit[0] + fit[1] * time[w] + fit[2] * time[w] * time[w]);
        squares += deviation * deviation;
    }
    // Levels of 1, -1, 1, -1 dB deviate from their fit by 0.4, -1.2, 1.2 and -0.4, which reads
    // about 0.89 dB.
    return std::sqrt(squares / static_cast<double>(windows));
}
