#include "hall/Trigonometry.h"

#include <cmath>
#include <limits>

#include "hall/SineSeries.h"

namespace hall {
namespace {

struct SineCosine {
    double sine, cosine;
};

SineCosine nearZero(double x) {
    const double x2 = x * x;
    double s = 1.0, c = 1.0;
    for (int k = 0; k < kSeriesTerms; ++k) {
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

}  // namespace

double sineOfTurns(double turns) { return ofTurns(turns).sine; }

double cosineOfTurns(double turns) { return ofTurns(turns).cosine; }

double tangentOfTurns(double turns) {
    const SineCosine r = ofTurns(turns);
    if (r.cosine == 0) return std::numeric_limits<double>::infinity();
    return r.sine / r.cosine;
}

void sinesOfTurns(const double* turns, double* sines, int count) { sinesInBatches(turns, sines, count); }

}  // namespace hall
