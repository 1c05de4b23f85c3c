#pragma once
// The comb bank: five feedback combs per channel, each with its base length
// and its ring, the order in which a channel adds their outputs, and how a
// comb's delay follows the delay scale. processPlain, the chunk kernels and
// resetState all read it from here.
#include <cstdint>

enum Comb { L301, L1025, L1723, L2913, L2600, R461, R1317, R2317, R506, R3137, kCombs };

struct CombSpec {
    float baseLength;   // in samples, at a delay scale of 1
    uint32_t ringSize;  // a power of two, so that a position is one mask away
};

inline constexpr CombSpec kCombTable[kCombs] = {
    {301, 4096}, {1025, 16384}, {1723, 32768}, {2913, 32768}, {2600, 32768},  // left
    {461, 8192}, {1317, 16384}, {2317, 32768}, {506, 8192},   {3137, 32768},  // right
};

inline constexpr int kCombsPerChannel = 5;

// Each channel's combs in the order of its sum, ((y0 + y1) + (y2 + y3)) + y4;
// another grouping rounds differently.
inline constexpr Comb kLeftCombs[kCombsPerChannel] = {L2913, L1723, L1025, L301, L2600};
inline constexpr Comb kRightCombs[kCombsPerChannel] = {R2317, R506, R461, R1317, R3137};

constexpr float longestBaseLength() {
    float longest = 0;
    for (const CombSpec& comb : kCombTable) longest = comb.baseLength > longest ? comb.baseLength : longest;
    return longest;
}

inline constexpr float kLongestCombBase = longestBaseLength();

constexpr uint32_t longestRingSize() {
    uint32_t longest = 0;
    for (const CombSpec& comb : kCombTable) longest = comb.ringSize > longest ? comb.ringSize : longest;
    return longest;
}

// Each sample writes the next slot of every ring, so after this many samples
// every slot of every ring holds a value written in them.
inline constexpr uint32_t kLongestRing = longestRingSize();

// Internal linkage, so that a copy compiled with wider instructions never
// stands in for another translation unit's at link time.
namespace {

// trunc(baseLength × delayScale) + 1 samples: a 32-bit float product,
// truncated toward zero.
constexpr uint32_t combDelay(float baseLength, float delayScale) {
    return static_cast<uint32_t>(static_cast<int32_t>(baseLength * delayScale) + 1);
}

// A channel's five comb outputs, given in the order of kLeftCombs or
// kRightCombs, added up with `add` in the one grouping.
template <class T, class Add>
inline T combSum(const T (&y)[kCombsPerChannel], Add add) {
    return add(add(add(y[0], y[1]), add(y[2], y[3])), y[4]);
}

// Whether every ring is a power of two that holds the past outputs the
// largest delay scale reads, so that a comb never reads the slot it writes.
constexpr bool ringsHoldEveryDelay(float largestDelayScale) {
    for (const CombSpec& comb : kCombTable) {
        const bool powerOfTwo = (comb.ringSize & (comb.ringSize - 1)) == 0;
        if (!powerOfTwo || comb.ringSize <= combDelay(comb.baseLength, largestDelayScale)) return false;
    }
    return true;
}

}  // namespace
