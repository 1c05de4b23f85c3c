#include "hall/Logarithm.h"

#include <cmath>
#include <limits>

namespace hall {
namespace {

constexpr double kLn2 = 0.69314718055994530942;
constexpr double kLn10 = 2.30258509299404568402;
constexpr double kSqrtHalf = 0.70710678118654752440;

}  // namespace

double naturalLog(double x) {
    if (x == 0) return -std::numeric_limits<double>::infinity();
    if (!(x > 0)) return std::numeric_limits<double>::quiet_NaN();
    if (x == std::numeric_limits<double>::infinity()) return x;
    int exponent = 0;
    double m = std::frexp(x, &exponent);  // x = m 2^exponent, m in [0.5, 1)
    if (m < kSqrtHalf) {
        m *= 2;
        --exponent;
    }
    // ln m = 2 atanh(u) with u = (m - 1) / (m + 1), |u| <= 0.172: the series
    // to u^41 leaves less than 2^-60.
    const double u = (m - 1) / (m + 1);
    const double u2 = u * u;
    double sum = 0;
    for (int k = 41; k >= 1; k -= 2) sum = 1.0 / k + u2 * sum;
    return exponent * kLn2 + 2 * u * sum;
}

double powerRatioDb(double x) { return 10 * naturalLog(x) / kLn10; }

}  // namespace hall
