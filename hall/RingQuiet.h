#pragma once

#include <cstdint>

namespace hall {

// What a ring has been given lately, judged by the bits of the values stored
// into it: how many frames ago a value other than +0 went in, and one other
// than +0 or -0, each counted up to the ring's length, at which every slot
// holds such values. A group of rings written once per frame each counts as
// one ring at least as long as the longest of them. The counts are kept by
// block: a block that stored anything else restarts them at its end, so
// they may be short, never long.
class RingQuiet {
public:
    // A ring of `length` slots, every one holding +0.
    void reset(uint32_t length) { ringLength = sincePlusZero = sinceZeros = length; }

    // After a block of `count` frames whose stored values' bits, ORed, are
    // `bits`.
    void record(int count, uint32_t bits) {
        sincePlusZero = bits == 0 ? longer(sincePlusZero, count) : 0;
        sinceZeros = bits << 1 == 0 ? longer(sinceZeros, count) : 0;
    }

    bool onlyPlusZero() const { return sincePlusZero >= ringLength; }
    bool onlyZeros() const { return sinceZeros >= ringLength; }

private:
    // A count is at most the length, a ring's far below 2^31: no overflow.
    uint32_t longer(uint32_t since, int count) const {
        const uint32_t sum = since + static_cast<uint32_t>(count);
        return sum < ringLength ? sum : ringLength;
    }

    uint32_t ringLength = 0;
    uint32_t sincePlusZero = 0;
    uint32_t sinceZeros = 0;
};

}  // namespace hall
