#pragma once

#include <cstdint>

// How Duskhaven Mix turns its musicians' units into what the Duskhaven engine
// and its own stages take. All of it runs when a control changes, never per
// sample, and none of it depends on the C library's mathematics.

// The nearest whole number of samples to `ms` milliseconds; 0 for anything
// not above 0.
uint32_t samplesForMilliseconds(float ms, int sampleRate);

// The longest comb's delay for a Size, in samples: the nearest to `ms`,
// within 628 to 31371 samples, the delays of the engine's Roomsize clamp. The
// engine's smoothing settles just below the top of that range, so its longest
// comb reaches 31370 samples at most.
uint32_t longestCombDelay(float ms, int sampleRate);

// The Roomsize whose settled delay scale gives the longest comb `delay`
// samples, aimed half a sample short of it. The engine's smoothing comes to
// rest a little short of its target, by up to a ten-thousandth, so the
// longest comb lands on `delay` or up to three samples short of it at the
// largest sizes (0.07 ms at 44.1 kHz).
float roomSizeForLongestComb(uint32_t delay);

// The comb feedback that makes the response's RT60 `seconds` when the
// longest comb is `delay` samples long: that comb alone would fall 60 dB in
// 1.25 × `seconds`, and the shorter combs, which die sooner, bring the
// measured decay of the sum to about 0.8 of it.
float feedbackForDecayTime(float seconds, uint32_t delay, int sampleRate);

// 10^(dB / 20); -60 dB and below are silence, exactly 0.
float gainForDecibels(float db);
