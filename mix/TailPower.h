#pragma once

#include <cstdint>

#include "engine/CombTable.h"

// The power of the comb bank's echoes for steady noise, in units of the
// noise's power, followed through every change of the feedback, the delays
// and the level at the bank's input. Each comb's power runs the comb's own
// recursion, on a grid of kStep samples whose past is held in a ring:
//
//   P(t) = g² P(t - d) + u,    its echoes' power g² P(t - d)
//
// (noise is uncorrelated with its own past, so powers add). Steady, a comb's
// echoes hold g² u / (1 - g²); after a change the model empties and fills as
// the rings themselves do, so a make-up gain taken from it rises after a
// shorter decay only as fast as the louder old tail leaves the combs.
class TailPower {
public:
    static constexpr int kStep = 64;

    // As after steady noise of power `input` heard for ever with `feedback`
    // (below 1) and the combs' `delays`.
    void reset(float feedback, const uint32_t (&delays)[kCombs], double input);
    // kStep samples on, with the bank's feedback and delays as they are now.
    void advance(float feedback, const uint32_t (&delays)[kCombs], double input);
    // The echoes' power in the step now ending, for a feedback g, is g² times
    // this: what the combs read, mean over the two channels.
    double readPower() const { return read; }
    // Every slot of every ring has been rewritten unchanged (to a relative
    // 2^-40), so advance with the same feedback, delays and input would
    // change nothing that can be heard.
    bool atRest() const { return unchangedSteps >= kSlots; }

private:
    static constexpr uint32_t kSlots = 512;
    static_assert(combDelay(kLongestCombBase, 10.0f) / kStep + 2 <= kSlots, "a ring holds the longest delay");

    double power[kCombs][kSlots] = {};
    uint32_t position = 0;
    uint32_t unchangedSteps = 0;
    double read = 0;
};
