#include "mix/Exponential.h"

#include <cmath>
#include <limits>

double exponential(double x) {
    if (x < -745.0) return 0.0;
    if (x > 709.0) return std::numeric_limits<double>::infinity();
    if (!(x == x)) return x;
    const auto [n, r] = reducedByLn2(x);
    // Taylor series to r^14 / 14!: the first omitted term is below 2^-60.
    double sum = 1.0;
    for (int k = 14; k >= 1; --k) sum = 1.0 + sum * r / k;
    return std::ldexp(sum, static_cast<int>(n));
}
