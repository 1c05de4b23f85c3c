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
        for (int i = 0; i < N; ++i) from[i] = to[i] = current[i] = values[i];
        step = steps = 0;
    }

    void glideTo(const double (&values)[N], int stepCount) {
        for (int i = 0; i < N; ++i) {
            from[i] = current[i];
            to[i] = values[i];
            logRatio[i] = from[i] == to[i] ? 0.0 : naturalLog(to[i] / from[i]);
        }
        step = 0;
        steps = stepCount > 1 ? stepCount : 1;
    }

    // One step along; false when the values held still.
    bool next() {
        if (step == steps) return false;
        ++step;
        const double share = static_cast<double>(step) / steps;
        for (int i = 0; i < N; ++i) {
            if (step == steps) current[i] = to[i];
            else if (logRatio[i] != 0) current[i] = from[i] * exponential(logRatio[i] * share);
        }
        return true;
    }

    double value(int i) const { return current[i]; }
    bool moving() const { return step < steps; }

private:
    double from[N] = {}, to[N] = {}, current[N] = {}, logRatio[N] = {};
    int step = 0, steps = 0;
};

}  // namespace hall
