#pragma once
// The series behind sineOfTurns (hall/Trigonometry.h), and a batch of its
// sines as plain loops that the compiler runs in vectors: the plain code,
// and compiled again in each kernel's instruction set.
//
// Internal linkage, as for every kernel header.
#include <cstdint>

namespace {

constexpr double kTwoPi = 6.28318530717958647692;

// sin and cos of x radians for |x| <= π/4 by their Taylor series to x^19
// and x^18, whose next terms are below 2^-60 there, in Horner's form with
// the factors 1 / ((k + 1) k) and 1 / (k (k - 1)) for k = 18, 16, ..., 2.
constexpr int kSeriesTerms = 9;
constexpr double kSineFactors[kSeriesTerms] = {1.0 / 342, 1.0 / 272, 1.0 / 210, 1.0 / 156, 1.0 / 110,
                                               1.0 / 72,  1.0 / 42,  1.0 / 20,  1.0 / 6};
constexpr double kCosineFactors[kSeriesTerms] = {1.0 / 306, 1.0 / 240, 1.0 / 182, 1.0 / 132, 1.0 / 90,
                                                 1.0 / 56,  1.0 / 30,  1.0 / 12,  1.0 / 2};

// sineOfTurns's steps, each over a batch at a time: the floors of
// non-negative numbers below 2^31 are their truncations.
void sinesInBatches(const double* turns, double* sines, int count) {
    constexpr int kBatch = 16;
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
        for (int k = 0; k < kSeriesTerms; ++k) {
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

}  // namespace
