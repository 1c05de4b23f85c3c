#include "hall/StateVariableFilter.h"

#include "hall/Decibels.h"

namespace hall {

SvfCoefficients SvfDesign::coefficients() const {
    const double a1 = 1 / (1 + g * (g + damping));
    const double a2 = g * a1;
    const double a3 = g * a2;
    return {static_cast<float>(a1), static_cast<float>(a2), static_cast<float>(a3), static_cast<float>(m0),
            static_cast<float>(m1), static_cast<float>(m2)};
}

UnitSvfCoefficients SvfDesign::unitCoefficients() const {
    const SvfCoefficients c = coefficients();
    if (m0 == 0) return {c.a1, c.a2, static_cast<float>(g), 0, 0};
    return {c.a1, c.a2, static_cast<float>(g), static_cast<float>(m1 / m0), static_cast<float>(m2 / m0)};
}

double SvfDesign::powerGain(double t) const {
    // At s = j t: the denominator (g² - t²) + j damping g t, the numerator
    // m0 times that plus j m1 g t + m2 g².
    const double realD = g * g - t * t, imagD = damping * g * t;
    const double realN = m0 * realD + m2 * g * g, imagN = m0 * imagD + m1 * g * t;
    return (realN * realN + imagN * imagN) / (realD * realD + imagD * imagD);
}

ShelfGain shelfGain(double gainDb) {
    const double rootA = powerOfTen(gainDb / 80);
    return {rootA * rootA, rootA};
}

SvfDesign lowShelf(double tangent, double damping, const ShelfGain& gain, double scale) {
    const double a = gain.a;
    return {tangent / gain.rootA, damping, scale, scale * damping * (a - 1), scale * (a * a - 1)};
}

SvfDesign highShelf(double tangent, double damping, const ShelfGain& gain, double scale) {
    const double a = gain.a;
    return {tangent * gain.rootA, damping, scale * a * a, scale * damping * (1 - a) * a, scale * (1 - a * a)};
}

SvfDesign highPass(double tangent, double damping) { return {tangent, damping, 1, -damping, -1}; }

SvfDesign lowPass(double tangent, double damping) { return {tangent, damping, 0, 0, 1}; }

}  // namespace hall
