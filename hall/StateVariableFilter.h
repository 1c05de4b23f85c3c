#pragma once

#include <cstdint>

namespace hall {

// A second-order filter in the trapezoidal state-variable form: well
// conditioned down to a few hertz at 768 kHz, where a direct-form biquad in
// 32-bit floats loses its poles, and well behaved while its coefficients
// move. The output mixes the input, the band-pass and the low-pass values:
//
//   v3 = x - s2;  v1 = a1 s1 + a2 v3;  v2 = (s2 + a2 s1) + a3 v3
//   s1 = 2 v1 - s1;  s2 = 2 v2 - s2;  y = m0 x + m1 v1 + m2 v2
//
// A cascade waits on each section's path from x to y and to the state, so
// the step takes v1 and v2 out of those paths, with the products of the
// coefficients made in double:
//
//   v3 = x - s2;  y = m0 x + (p3 v3 + (p1 s1 + p2 s2))
//   s1 = d1 s1 + b2 v3;  s2 = (s2 + b2 s1) + b3 v3  (s1 the one before)
//
// with d1 = 2 a1 - 1, b2 = 2 a2, b3 = 2 a3, p1 = m1 a1 + m2 a2, p2 = m2 and
// p3 = m1 a2 + m2 a3: three operations deep from x where the form above is
// five, and fifteen in all where it has seventeen. The state moves by small
// terms added to it, as there, so its conditioning is the same. With m0 = 1
// and m1 = m2 = 0 the output is the input itself, bit for bit.
struct SvfCoefficients {
    float d1, b2, b3, m0, p1, p2, p3;
};

struct SvfState {
    float s1 = 0, s2 = 0;
};

// One sample, from the coefficients and the state wherever they are kept.
inline float filterSample(const SvfCoefficients& c, SvfState& state, float x) {
    const float s1 = state.s1, s2 = state.s2;
    const float v3 = x - s2;
    state.s1 = c.d1 * s1 + c.b2 * v3;
    state.s2 = (s2 + c.b2 * s1) + c.b3 * v3;
    return c.m0 * x + (c.p3 * v3 + (c.p1 * s1 + c.p2 * s2));
}

// The network's absorbing section: m0 left to whoever feeds it (the outputs
// of a cascade of such sections are the cascade's, times the product of the
// m0s, which one gain per line applies where the line's input is formed),
// and v2 from v1, as a2 s1 + a3 v3 is g v1:
//
//   v3 = x - s2;  v1 = a1 s1 + a2 v3;  v2 = s2 + g v1
//   s1 = 2 v1 - s1;  s2 = 2 v2 - s2;  y = (x + n1 v1) + n2 v2
//
// with n1 = m1 / m0 and n2 = m2 / m0: fourteen operations. Its path from x
// to y is longer, which the network hides by running its sections on
// different frames side by side, but which a cascade that takes its
// sections one sample at a time would wait on.
struct UnitSvfCoefficients {
    float a1, a2, g, n1, n2;
};

inline float unitSvfStep(float a1, float a2, float g, float n1, float n2, float& s1, float& s2, float x) {
    const float v3 = x - s2;
    const float v1 = a1 * s1 + a2 * v3;
    const float v2 = s2 + g * v1;
    s1 = (v1 + v1) - s1;
    s2 = (v2 + v2) - s2;
    return (x + n1 * v1) + n2 * v2;
}

// Under flush-to-zero a silent filter's state can stop short of zero: once
// the terms that move s2 (b2 s1 and b3 v3, or g v1) fall below the smallest
// normal they are flushed while s2 is not, and s2 + 0 keeps s2 for ever (b3
// is 0.09 at 4 kHz and 48 kHz, 4e-9 at 10 Hz and 768 kHz, where b2 s1 stops
// moving s2 below about 2^-112). The engine sets a state below kStallingState, some 600 dB under
// full scale, to +0 at every grid point, so that a tail dies out to +0.
inline constexpr float kStallingState = 0x1p-100f;
// Judged by the magnitude's bits, which a vector compares at once: the same
// as |state| < kStallingState, subnormals (even where they read as 0) and
// NaN (which stays) included.
inline float settled(float state) {
    const uint32_t magnitude = __builtin_bit_cast(uint32_t, state) & 0x7fffffffu;
    return magnitude < __builtin_bit_cast(uint32_t, kStallingState) ? 0.0f : state;
}
inline void settle(SvfState& state) {
    state.s1 = settled(state.s1);
    state.s2 = settled(state.s2);
}

// A filter as designed: the prewarped corner g, the damping 1/Q and the
// output mix. It is the bilinear transform of
//
//   H(s) = m0 + (m1 g s + m2 g²) / (s² + damping g s + g²)
//
// so at a frequency f its gain follows from tan(π f / rate) alone.
struct SvfDesign {
    double g, damping, m0, m1, m2;
    SvfCoefficients coefficients() const;
    // Those of the same filter with m0 taken out, which then multiplies its
    // input (with m0 of 0 the output is 0 whatever the rest).
    UnitSvfCoefficients unitCoefficients() const;
    double powerGain(double tangent) const;  // |H|² at the frequency of that tangent
};

// A shelf's gain of `gainDb` at the far end (the low shelf's below its
// corner, the high shelf's above it) as its design takes it: A, whose square
// is that gain, and √A, by which the corner moves so that it keeps half the
// gain in dB. One power of ten gives both, and sections of the same gain
// share them.
struct ShelfGain {
    double a, rootA;
};
ShelfGain shelfGain(double gainDb);

// Designs, from the prewarped tangent tan(π f / rate) of the corner f (see
// Trigonometry.h) and the damping. `scale` multiplies the whole response, so
// a shelf also carries a broadband gain for free. A gain of exactly 0 dB
// gives exactly scale × the input.
SvfDesign lowShelf(double tangent, double damping, const ShelfGain& gain, double scale);
SvfDesign highShelf(double tangent, double damping, const ShelfGain& gain, double scale);
SvfDesign highPass(double tangent, double damping);
SvfDesign lowPass(double tangent, double damping);

// Butterworth: 1/Q = √2.
inline constexpr double kButterworthDamping = 1.41421356237309504880;

}  // namespace hall
