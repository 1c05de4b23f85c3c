#pragma once

#include "engine/Duskhaven.h"
#include "mix/LinearGlide.h"
#include "mix/TailPower.h"

// The gain that brings the comb bank's echoes back to the power of the
// bank's input for steady noise, whatever the feedback and the delays: the
// inverse of the echoes' amplitude in the tail model (mix/TailPower.h),
// so that after a change it follows the tail the combs really hold. It is
// set on the model's grid and glides over each step; within a step the
// amplitude follows the feedback, which moves almost in a straight line
// there, so the gain keeps the echoes at their level as the feedback moves.
class MakeUpGain {
public:
    static constexpr int kStep = TailPower::kStep;
    // Where the model holds almost nothing, the gain stops here rather than
    // at infinity; steady settings never ask for more than about 2^19.
    static constexpr float kLimit = 0x1p24f;

    // As after steady noise of power `input` heard for ever with the
    // engine's delays and `feedback`, and `inputGain` ahead of the bank.
    void reset(const Duskhaven& engine, float feedback, double input, float inputGain);
    // Whether a step would change nothing: the model at rest and the
    // engine's smoothing at its fixed point.
    bool steady(const Duskhaven& engine) const;
    // On the grid: one step with the engine as it is now and the power at
    // its input; the gain glides to its new value over the step.
    void follow(const Duskhaven& engine, double input);

    // The gains for the next `count` samples.
    void fill(float* gains, int count);
    float now() const { return inverse(amplitude.value()); }
    bool moving() const { return amplitude.moving(); }

private:
    static float inverse(float amplitude);
    float amplitudeFor(float feedback) const;

    TailPower tail;
    LinearGlide amplitude;  // of the echoes for unit noise at the Mix's input
    float inputGain = 1;
};
