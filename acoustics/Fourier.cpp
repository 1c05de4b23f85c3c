/*
 * Computes an unscaled forward Fourier transform whose length need not be a power of two. Powers
 * of two go straight through radix2; other lengths become a convolution with a chirp, done by
 * three radix2 runs of a longer length m. The twiddle table must be built for exactly the length
 * being transformed, and one table serves both directions.
 */
#include "acoustics/Fourier.h"

#include <cmath>
#include <cstdint>

namespace {

using Complex = std::complex<double>;

const double kPi = std::acos(-1.0);

// e^(-2πi·k/M) for k < M/2, each straight from its angle, not by repeated
// multiplication, so that the error does not grow along the table.
std::vector<Complex> twiddles(size_t m) {
    std::vector<Complex> table(m / 2);
    for (size_t k = 0; k < m / 2; ++k) {
        table[k] = std::polar(1.0, -2 * kPi * static_cast<double>(k) / static_cast<double>(m));
    }
    return table;
}

// In place, of a power-of-two length: forward or, with `inverse`, unscaled
// backward.
void radix2(std::vector<Complex>& a, const std::vector<Complex>& twiddle, bool inverse) {
    const size_t m = a.size();
    // Bit-reversed order, j counting with its bits mirrored: for m = 8, i = 1, 2, 3 meet j = 4, 2,
    // 6. The test i < j swaps each pair once.
    for (size_t i = 1, j = 0; i < m; ++i) {
        size_t bit = m >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t length = 2; length <= m; length <<= 1) {
        const size_t stride = m / length;
        for (size_t start = 0; start < m; start += length) {
            for (size_t k = 0; k < length / 2; ++k) {
                const Complex w = inverse ? std::conj(twiddle[k * stride]) : twiddle[k * stride];
                const Complex odd = a[start + k + length / 2] * w;
                a[start + k + length / 2] = a[start + k] - odd;
                a[start + k] += odd;
            }
        }
    }
}

}  // namespace

std::vector<Complex> fourierTransform(const std::vector<Complex>& x) {
    const size_t n = x.size();
    if ((n & (n - 1)) == 0) {
        std::vector<Complex> out = x;
        radix2(out, twiddles(n), false);
        return out;
    }
    // The chirp's index runs from -(n - 1) to n - 1, so with fewer than 2n - 1 places the circular
    // convolution would wrap into the results. n = 3 needs 5 and takes 8.
    size_t m = 1;
    while (m < 2 * n - 1) m <<= 1;
    // chirp[k] = e^(-πi·k²/N), the angle reduced modulo 2N in integers.
    std::vector<Complex> chirp(n);
    for (size_t k = 0; k < n; ++k) {
        // For n = 48000 and k = 47999 this leaves 1 in place of about 2.3e9, whose angle would
        // lose digits.
        const std::uint64_t square = static_cast<std::uint64_t>(k) * k % (2 * static_cast<std::uint64_t>(n));
        chirp[k] = std::polar(1.0, -kPi * static_cast<double>(square) / static_cast<double>(n));
    }
    std::vector<Complex> a(m), b(m);
    for (size_t k = 0; k < n; ++k) a[k] = x[k] * chirp[k];
    b[0] = std::conj(chirp[0]);
    // Negative indices wrap to the end: for n = 3 and m = 8, b[7] = b[1] and b[6] = b[2].
    for (size_t k = 1; k < n; ++k) b[k] = b[m - k] = std::conj(chirp[k]);
    const std::vector<Complex> twiddle = twiddles(m);
    radix2(a, twiddle, false);
    radix2(b, twiddle, false);
    for (size_t k = 0; k < m; ++k) a[k] *= b[k];
    radix2(a, twiddle, true);
    std::vector<Complex> out(n);
    // Dividing by m makes up for the unscaled backward run.
    for (size_t k = 0; k < n; ++k) out[k] = a[k] * chirp[k] / static_cast<double>(m);
    return out;
}
