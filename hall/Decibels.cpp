#include "hall/Decibels.h"

#include <cstdint>
#include <limits>

#include "mix/Exponential.h"

namespace hall {
namespace {

constexpr double kLn10 = 2.30258509299404568402;
constexpr float kSilenceDb = -60;

// 1 / k! for k up to the series' last term.
constexpr int kLastTerm = 14;
struct Reciprocals {
    double of[kLastTerm + 1];
};
constexpr Reciprocals reciprocalFactorials() {
    Reciprocals r{};
    r.of[0] = 1;
    for (int k = 1; k <= kLastTerm; ++k) r.of[k] = r.of[k - 1] / k;
    return r;
}
constexpr Reciprocals kFactorials = reciprocalFactorials();

// 2^n for a normal result, from its bits.
double powerOfTwo(int n) {
    return __builtin_bit_cast(double, static_cast<uint64_t>(n + 1023) << 52);
}

}  // namespace

// e^(x ln 10) as e^r 2^n with |r| <= ln 2 / 2, as mix/Exponential does, but
// the series' coefficients are constants and its even and odd halves two
// independent chains, so that the processor overlaps its steps: the grid
// step designs some sixty powers while the decay glides, and fourteen
// dependent divisions each made that cost more than the audio.
double powerOfTen(double x) {
    const double t = x * kLn10;
    if (t < -745.0) return 0.0;
    if (t > 709.0) return std::numeric_limits<double>::infinity();
    if (!(t == t)) return t;
    const auto [n, r] = reducedByLn2(t);
    // The first omitted term, r^15 / 15!, is below 2^-60.
    const double r2 = r * r;
    double even = kFactorials.of[kLastTerm], odd = kFactorials.of[kLastTerm - 1];
    for (int k = kLastTerm - 2; k >= 0; k -= 2) even = even * r2 + kFactorials.of[k];
    for (int k = kLastTerm - 3; k >= 1; k -= 2) odd = odd * r2 + kFactorials.of[k];
    const double sum = even + r * odd;
    const int exponent = static_cast<int>(n);
    // Below the normal range in two exact steps, the last of which rounds.
    if (exponent < -1022) return sum * powerOfTwo(exponent + 64) * powerOfTwo(-64);
    return sum * powerOfTwo(exponent);
}

float gainForDecibels(float db) {
    if (db <= kSilenceDb) return 0;
    return static_cast<float>(powerOfTen(db / 20.0));
}

}  // namespace hall
