#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "tests/torture/HostedReverb.h"

struct Stereo {
    std::vector<float> left, right;
};

// Two instances fed the same blocks, one processing in place and one into
// separate buffers. Every block must give both the same bits, and every output
// sample must be zero or a normal float inside [-1, 1]: no NaN, no infinity,
// no subnormal.
class ReverbPair {
public:
    ReverbPair() : inPlace_(true), separate_(false) {}

    // Splits the signal into blocks of changing lengths (1, 333, 64, 4096, ...).
    ::testing::AssertionResult run(const Stereo& input, Stereo* output = nullptr);
    // Feeds silence until every ring and history of both engines is exactly
    // zero (the tail is over for good), then one more block that must come
    // out as exact zeros; at most `budget` samples before the tail ends.
    ::testing::AssertionResult silenceUntilZero(uint64_t budget);

    void forEach(const std::function<void(HostedReverb&)>& action) {
        action(inPlace_);
        action(separate_);
    }

private:
    HostedReverb inPlace_;
    HostedReverb separate_;
    size_t nextLength_ = 0;
};

// Zero or a normal float inside [-1, 1], judged by its bits: the plug-in leaves
// denormals-are-zero set on this thread, where a subnormal compares equal to 0.
bool isCleanSample(float sample);
