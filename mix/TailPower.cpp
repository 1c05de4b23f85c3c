#include "mix/TailPower.h"

namespace {

constexpr double kRestTolerance = 0x1p-40;
constexpr uint32_t kSettleSteps = 8192;

}  // namespace

// The steady state in closed form, then stepped until its last bits rest,
// so that steady settings leave the make-up still from the first sample.
void TailPower::reset(float feedback, const uint32_t (&delays)[kCombs], double input) {
    const double g2 = static_cast<double>(feedback) * feedback;
    const double steady = input / (1 - g2);
    for (auto& ring : power) {
        for (double& slot : ring) slot = steady;
    }
    position = 0;
    unchangedSteps = 0;
    for (uint32_t step = 0; step < kSettleSteps && !atRest(); ++step) advance(feedback, delays, input);
}

// A step's samples read the ones d earlier, which straddle two past steps:
// their power is the two steps' blend. A delay shorter than a step reads the
// step before, so the model fills and empties more slowly than such a comb,
// never faster.
void TailPower::advance(float feedback, const uint32_t (&delays)[kCombs], double input) {
    const double g2 = static_cast<double>(feedback) * feedback;
    const uint32_t now = position & (kSlots - 1);
    bool changed = false;
    double total = 0;
    for (int comb = 0; comb < kCombs; ++comb) {
        const uint32_t whole = delays[comb] / kStep, part = delays[comb] % kStep;
        const uint32_t steps = whole > 0 ? whole : 1;
        const double* ring = power[comb];
        const double later = ring[(position - steps) & (kSlots - 1)];
        const double earlier = ring[(position - steps - 1) & (kSlots - 1)];
        const double reads = whole > 0 ? (later * (kStep - part) + earlier * part) / kStep : later;
        const double next = g2 * reads + input;
        // Rounding can leave the last bits wandering about the fixed point.
        const double moved = next - power[comb][now];
        changed = changed || moved > next * kRestTolerance || -moved > next * kRestTolerance;
        power[comb][now] = next;
        total += reads;
    }
    read = total / 2;
    position += 1;
    unchangedSteps = changed ? 0 : unchangedSteps + 1;
}
