/*
 * Checks the fast transform bin by bin against a quadratic-time evaluation of the forward,
 * unscaled Fourier sum, on random complex input of several lengths.
 */
#include "acoustics/Fourier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>

namespace {

using Complex = std::complex<double>;

std::vector<Complex> directTransform(const std::vector<Complex>& x) {
    const double pi = std::acos(-1.0);
    const size_t n = x.size();
    std::vector<Complex> out(n);
    for (size_t k = 0; k < n; ++k) {
        for (size_t j = 0; j < n; ++j) {
            // The factor repeats every n steps, so reducing k * j first keeps the angle within one
            // turn and its rounding small: for n = 7, k = 3, j = 5, 15 becomes 1.
            out[k] += x[j] * std::polar(1.0, -2 * pi * static_cast<double>(k * j % n) / static_cast<double>(n));
        }
    }
    return out;
}

class FourierLength : public testing::TestWithParam<size_t> {};

// Powers of two, primes and the products of small primes that sample rates are.
TEST_P(FourierLength, EqualsTheDefiningSum) {
    std::mt19937 random(static_cast<unsigned>(GetParam()));
    std::normal_distribution<double> gauss;
    std::vector<Complex> x(GetParam());
    for (Complex& v : x) v = {gauss(random), gauss(random)};
    const std::vector<Complex> fast = fourierTransform(x), slow = directTransform(x);
    ASSERT_EQ(fast.size(), slow.size());
    for (size_t k = 0; k < x.size(); ++k) {
        // A bin sums n random terms, so its typical size, and the tolerance with it, grows as √n.
        EXPECT_NEAR(std::abs(fast[k] - slow[k]), 0.0, 1e-9 * std::sqrt(static_cast<double>(x.size()))) << "bin " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, FourierLength, testing::Values(1, 2, 3, 7, 64, 97, 441, 480, 1000, 2048));

}  // namespace
