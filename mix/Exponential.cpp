#include "mix/Exponential.h"

#include <cmath>
#include <limits>

double exponential(double x) {
    if (x < -745.0) return 0.0;
    if (x > 709.0) return std::numeric_limits<double>::infinity();
    if (!(x == x)) return x;
    // x = n ln 2 + r with |r| <= ln 2 / 2; ln 2 in two parts, so that n ln 2 is
    // subtracted without rounding for every n this range can give.
    constexpr double kLn2High = 6.93147180369123816490e-01;
    constexpr double kLn2Low = 1.90821492927058770002e-10;
    constexpr double kInverseLn2 = 1.44269504088896338700e+00;
    const double n = std::floor(x * kInverseLn2 + 0.5);
    const double r = (x - n * kLn2High) - n * kLn2Low;
    // Taylor series to r^14 / 14!: the first omitted term is below 2^-60.
    double sum = 1.0;
    for (int k = 14; k >= 1; --k) sum = 1.0 + sum * r / k;
    return std::ldexp(sum, static_cast<int>(n));
}
