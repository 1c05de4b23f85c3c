#include "hall/Trigonometry.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace hall {
namespace {

constexpr double kTwoPi = 6.28318530717958647692;

struct SineCosine {
    double sine, cosine;
};

// sin and cos of x radians for |x| <= π/4 by their Taylor series to x^19
// and x^18, whose next terms are below 2^-60 there, in Horner's form with
// the factors 1 / ((k + 1) k) and 1 / (k (k - 1)) for k = 18, 16, ..., 2.
constexpr double kSineFactors[9] = {1.0 / 342, 1.0 / 272, 1.0 / 210, 1.0 / 156, 1.0 / 110,
                                    1.0 / 72,  1.0 / 42,  1.0 / 20,  1.0 / 6};
constexpr double kCosineFactors[9] = {1.0 / 306, 1.0 / 240, 1.0 / 182, 1.0 / 132, 1.0 / 90,
                                      1.0 / 56,  1.0 / 30,  1.0 / 12,  1.0 / 2};

SineCosine nearZero(double x) {
    const double x2 = x * x;
    double s = 1.0, c = 1.0;
    for (int k = 0; k < 9; ++k) {
        s = 1.0 - s * x2 * kSineFactors[k];
        c = 1.0 - c * x2 * kCosineFactors[k];
    }
    return {s * x, c};
}

// The angle reduced to its nearest quarter turn q and a remainder of at most
// an eighth of a turn, both exact: the remainder is a difference of two
// numbers within a factor of two of each other.
SineCosine ofTurns(double turns) {
    const double fraction = turns - std::floor(turns);
    const double quarter = std::floor(fraction * 4 + 0.5);
    const SineCosine r = nearZero((fraction - quarter * 0.25) * kTwoPi);
    switch (static_cast<int>(quarter) & 3) {
        case 0: return r;
        case 1: return {r.cosine, -r.sine};
        case 2: return {-r.sine, -r.cosine};
        default: return {-r.cosine, r.sine};
    }
}

// What sinesOfTurns takes at a time.
constexpr int kBatch = 16;

}  // namespace

double sineOfTurns(double turns) { return ofTurns(turns).sine; }

double cosineOfTurns(double turns) { return ofTurns(turns).cosine; }

double tangentOfTurns(double turns) {
    const SineCosine r = ofTurns(turns);
    if (r.cosine == 0) return std::numeric_limits<double>::infinity();
    return r.sine / r.cosine;
}

// ofTurns's steps, each over the whole batch: the floors of non-negative
// numbers below 2^31 are their truncations.
void sinesOfTurns(const double* turns, double* sines, int count) {
    for (int first = 0; first < count; first += kBatch) {
        const int n = count - first < kBatch ? count - first : kBatch;
        const double* const in = turns + first;
        double* const out = sines + first;
        double x[kBatch], x2[kBatch], s[kBatch], c[kBatch], quarter[kBatch];
        for (int i = 0; i < n; ++i) {
            const double fraction = in[i] - static_cast<double>(static_cast<int32_t>(in[i]));
            quarter[i] = static_cast<double>(static_cast<int32_t>(fraction * 4 + 0.5));
            x[i] = (fraction - quarter[i] * 0.25) * kTwoPi;
            x2[i] = x[i] * x[i];
            s[i] = c[i] = 1.0;
        }
        for (int k = 0; k < 9; ++k) {
            for (int i = 0; i < n; ++i) {
                s[i] = 1.0 - s[i] * x2[i] * kSineFactors[k];
                c[i] = 1.0 - c[i] * x2[i] * kCosineFactors[k];
            }
        }
        for (int i = 0; i < n; ++i) {
            const int q = static_cast<int32_t>(quarter[i]) & 3;
            const double sine = s[i] * x[i];
            const double value = q & 1 ? c[i] : sine;
            out[i] = q & 2 ? -value : value;
        }
    }
}

}  // namespace hall
