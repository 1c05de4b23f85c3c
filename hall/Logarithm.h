#pragma once

namespace hall {

// ln x from an exact split into a power of two and a mantissa, and a series
// of additions and multiplications, so that every platform computes the same
// bits. Accurate to a few units in the last place of a double; -infinity at
// 0, a NaN below it.
double naturalLog(double x);

// 10 log10 x: a power ratio in decibels.
double powerRatioDb(double x);

}  // namespace hall
