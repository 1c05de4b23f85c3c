#include "mix/MakeUpGain.h"

#include <algorithm>
#include <cmath>

#include "engine/Clamp.h"
#include "engine/CombTable.h"
#include "engine/ControlsSettled.h"

namespace {

// The combs' delays as the engine's settled delay scale, twice its clamped
// Roomsize, gives them now.
void combDelays(const Duskhaven& engine, uint32_t (&delays)[kCombs]) {
    const float scale = engine.clampedRoom[1] + engine.clampedRoom[1];
    for (int comb = 0; comb < kCombs; ++comb) delays[comb] = combDelay(kCombTable[comb].baseLength, scale);
}

float feedbackOf(double smoothedDecay) {
    return clampTo(static_cast<float>(smoothedDecay), Duskhaven::kGainClampLow, Duskhaven::kGainClampHigh);
}

// The smoothing's pole over a whole step, the same product as ever.
constexpr double poleOverStep() {
    double pole = 1;
    for (int i = 0; i < MakeUpGain::kStep; ++i) pole *= Duskhaven::kSmoothingPole;
    return pole;
}

// The engine's smoothed Decay a step on toward its present control, in
// closed form: the smoothing's own steps, less rounded.
double smoothedDecayAfterStep(const Duskhaven& engine) {
    constexpr double decayPole = poleOverStep();
    const double settled = engine.decay * static_cast<double>(Duskhaven::kSmoothingInput) /
                           (1 - static_cast<double>(Duskhaven::kSmoothingPole));
    return settled + (engine.smoothDecay[1] - settled) * decayPole;
}

}  // namespace

void MakeUpGain::reset(const Duskhaven& engine, float feedback, double input, float gain) {
    inputGain = gain;
    uint32_t delays[kCombs];
    combDelays(engine, delays);
    tail.reset(feedback, delays, input);
    amplitude.jumpTo(amplitudeFor(feedback));
}

bool MakeUpGain::steady(const Duskhaven& engine) const { return tail.atRest() && controlsSettled(engine); }

// The step takes the larger feedback of its start and end, which keeps the
// louder tail: a rising feedback brings it within the step, and the gain
// must already be down when it comes.
void MakeUpGain::follow(const Duskhaven& engine, double input) {
    uint32_t delays[kCombs];
    combDelays(engine, delays);
    const float now = feedbackOf(engine.smoothDecay[1]);
    const float end = feedbackOf(smoothedDecayAfterStep(engine));
    tail.advance(std::max(now, end), delays, input);
    amplitude.glideTo(amplitudeFor(end), kStep);
}

void MakeUpGain::fill(float* gains, int count) {
    if (!amplitude.moving()) {
        std::fill(gains, gains + count, now());
        return;
    }
    amplitude.fill(gains, count);
    for (int i = 0; i < count; ++i) gains[i] = inverse(gains[i]);
}

float MakeUpGain::inverse(float a) { return a > 1 / kLimit ? 1 / a : kLimit; }

// The input gain and the echoes' power for the feedback.
float MakeUpGain::amplitudeFor(float feedback) const {
    return static_cast<float>(inputGain * (feedback * std::sqrt(tail.readPower())));
}
