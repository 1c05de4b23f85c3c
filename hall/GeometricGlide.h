#pragma once

#include "mix/Exponential.h"
#include "hall/Logarithm.h"

namespace hall {

// Positive values that move together, each by a constant ratio a step, so
// that they stay in step with one another however far apart their targets
// are: every value covers the same share of its way, on the log scale, at
// every step. A new target starts a new glide of all of them from where
// they are. At the end each holds its target exactly.
template <int N>
class GeometricGlide {
public:
    void jumpTo(const double (&values)[N]) {
        for (int i = 0; i < N; ++i) to[i] = current[i] = values[i];
        step = steps = 0;
    }

    void glideTo(const double (&values)[N], int stepCount) {
        step = 0;
        steps = stepCount > 1 ? stepCount : 1;
        for (int i = 0; i < N; ++i) {
            to[i] = values[i];
            ratio[i] = current[i] == to[i] ? 1.0 : exponential(naturalLog(to[i] / current[i]) / steps);
        }
    }

    // One step along; false when the values held still. A product of a
    // hundred or so steps strays from the exact power by a few units in the
    // last place of a double, far below what the float coefficients keep,
    // and costs a multiplication where each power cost a series.
    bool next() {
        if (step == steps) return false;
        ++step;
        for (int i = 0; i < N; ++i) current[i] = step == steps ? to[i] : current[i] * ratio[i];
        return true;
    }

    double value(int i) const { return current[i]; }
    bool moving() const { return step < steps; }

private:
    double to[N] = {}, current[N] = {}, ratio[N] = {};
    int step = 0, steps = 0;
};

}  // namespace hall
