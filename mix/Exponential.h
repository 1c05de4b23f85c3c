#pragma once

#include <cmath>

// e^x from additions, multiplications and exact scalings by powers of two
// only, so that every platform computes the same bits: the controls that
// Duskhaven Mix derives with it (gains from decibels, comb feedback from a
// decay time) must not depend on the C library. Accurate to a few units in
// the last place of a double; 0 below -745, +infinity above 709.
double exponential(double x);

// x = n ln 2 + r with |r| <= ln 2 / 2, the reduction every exponential here
// starts from; ln 2 in two parts, so that n ln 2 is subtracted without
// rounding for every n that the range above can give.
struct Ln2Reduction {
    double n, r;
};
inline Ln2Reduction reducedByLn2(double x) {
    constexpr double kLn2High = 6.93147180369123816490e-01;
    constexpr double kLn2Low = 1.90821492927058770002e-10;
    constexpr double kInverseLn2 = 1.44269504088896338700e+00;
    const double n = std::floor(x * kInverseLn2 + 0.5);
    return {n, (x - n * kLn2High) - n * kLn2Low};
}
