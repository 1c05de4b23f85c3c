#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include "tests/support/HostModule.h"
#include "tests/support/HostedInstance.h"
#include "tests/support/ReverbMirror.h"
#include "tests/support/Stereo.h"

// Two active instances of the built module fed the same blocks, one processing
// in place and one into separate buffers, and a mirror of the engine fed them
// too. Every block must give all three the same bits, and every output sample
// must be zero or a normal float inside [-1, 1]: no NaN, no infinity, no
// subnormal.
class ReverbPair {
public:
    ReverbPair();
    ~ReverbPair();
    ReverbPair(const ReverbPair&) = delete;
    ReverbPair& operator=(const ReverbPair&) = delete;

    // Writes control port p of both instances; the mirror takes the value as
    // the plug-in does.
    void setPort(int p, float value);
    // Splits the signal into blocks of changing lengths (1, 333, 64, 4096, ...).
    ::testing::AssertionResult run(const Stereo& input, Stereo* output = nullptr);
    // Feeds silence until every ring and history of the engine is exactly zero
    // (the tail is over for good), then one more block that must come out as
    // exact zeros; at most `budget` samples before the tail ends.
    ::testing::AssertionResult silenceUntilZero(uint64_t budget);

    ReverbMirror& mirror() { return mirror_; }

private:
    void runBlock(HostedInstance& host, bool inPlace, const float* left, const float* right, uint32_t length,
                  float* outLeft, float* outRight);

    HostModule module_;
    HostedInstance inPlace_;
    HostedInstance separate_;
    ReverbMirror mirror_;
    size_t nextLength_ = 0;
};

// Zero or a normal float inside [-1, 1], judged by its bits: the plug-in leaves
// denormals-are-zero set on this thread, where a subnormal compares equal to 0.
bool isCleanSample(float sample);
