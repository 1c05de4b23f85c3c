/*
 * Turns shelf, high-pass and low-pass settings into an SvfDesign, and a design into the float
 * coefficients of either filter step. The arithmetic stays in double and each coefficient is
 * rounded to float once, at the end. powerGain evaluates a design directly, without running a
 * filter.
 */
#include "hall/StateVariableFilter.h"

#include "hall/Decibels.h"

namespace hall {

SvfCoefficients SvfDesign::coefficients() const {
    const double a1 = 1 / (1 + g * (g + damping));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const auto f = [](double v) { return static_cast<float>(v); };
    return {f(2 * a1 - 1), f(2 * a2), f(2 * a3), f(m0), f(m1 * a1 + m2 * a2), f(m2), f(m1 * a2 + m2 * a3)};
}

UnitSvfCoefficients SvfDesign::unitCoefficients() const {
    const double a1 = 1 / (1 + g * (g + damping));
    const auto f = [](double v) { return static_cast<float>(v); };
    // n1 and n2 are quotients by m0, so a design such as lowPass, whose m0 is 0, gets zeros here
    // instead of a division by zero.
    if (m0 == 0) return {f(a1), f(g * a1), f(g), 0, 0};
    return {f(a1), f(g * a1), f(g), f(m1 / m0), f(m2 / m0)};
}

double SvfDesign::powerGain(double t) const {
    // At s = j t: the denominator (g² - t²) + j damping g t, the numerator
    // m0 times that plus j m1 g t + m2 g².
    const double realD = g * g - t * t, imagD = damping * g * t;
    const double realN = m0 * realD + m2 * g * g, imagN = m0 * imagD + m1 * g * t;
    return (realN * realN + imagN * imagN) / (realD * realD + imagD * imagD);
}

ShelfGain shelfGain(double gainDb) {
    // 40 dB gives rootA = 10^0.5, about 3.16, and a = 10, whose square, 100, is 40 dB in
    // amplitude.
    const double rootA = powerOfTen(gainDb / 80);
    return {rootA * rootA, rootA};
}

SvfDesign lowShelf(double tangent, double damping, const ShelfGain& gain, double scale) {
    const double a = gain.a;
    // Far below the corner the gain is m0 + m2 = scale a²; far above it only m0 = scale is left.
    return {tangent / gain.rootA, damping, scale, scale * damping * (a - 1), scale * (a * a - 1)};
}

SvfDesign highShelf(double tangent, double damping, const ShelfGain& gain, double scale) {
    const double a = gain.a;
    return {tangent * gain.rootA, damping, scale * a * a, scale * damping * (1 - a) * a, scale * (1 - a * a)};
}

SvfDesign highPass(double tangent, double damping) { return {tangent, damping, 1, -damping, -1}; }

SvfDesign lowPass(double tangent, double damping) { return {tangent, damping, 0, 0, 1}; }

}  // namespace hall
