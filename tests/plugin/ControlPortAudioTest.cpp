// What the reverb's output shows of the port sync: a control port held at an
// infinity is as good as unchanged, and a block of length zero moves nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "tests/support/HostModule.h"
#include "tests/support/HostedInstance.h"

namespace {

struct InfiniteCase {
    const char* name;
    uint32_t port;
    float previous;  // the value the port holds before and after the infinite block
    float infinity;
};

void PrintTo(const InfiniteCase& c, std::ostream* out) { *out << c.name; }

constexpr uint32_t kBlock = 480;

// Every control held at an infinity for one block, which must act as if the
// port had kept its value. Taken, +inf Decay would keep the smoothed gain at
// inf and the output clipped for good, an infinite Roomsize would pin the room
// at a clamp, and Tail level would change that block's input gain.
const InfiniteCase kInfiniteCases[] = {
    {"DecayPlus", 0, 0.5f, INFINITY},      {"DecayMinus", 0, 0.5f, -INFINITY},
    {"RoomsizePlus", 1, 1.3f, INFINITY},   {"RoomsizeMinus", 1, 1.3f, -INFINITY},
    {"TailLevelPlus", 2, 0.6f, INFINITY},  {"TailLevelMinus", 2, 0.6f, -INFINITY},
};

}  // namespace

class InfinitePort : public testing::TestWithParam<InfiniteCase> {
protected:
    InfinitePort() {
        subject.activate();
        reference.activate();
    }
    // One block of the same input on both, noise for the first blocks and then
    // silence, so the tail shows what the smoothing holds.
    void runBoth(int block) {
        for (HostedInstance* host : {&subject, &reference}) {
            std::mt19937 random(static_cast<unsigned>(block));
            std::uniform_real_distribution<float> fullScale(-1.0f, 1.0f);
            for (int c = 0; c < 2; ++c) {
                for (float& sample : host->input(c)) sample = block < 4 ? fullScale(random) : 0.0f;
            }
            host->run(kBlock);
        }
    }
    ::testing::AssertionResult sameOutputBits() {
        for (int c = 0; c < 2; ++c) {
            if (std::memcmp(subject.output(c).data(), reference.output(c).data(), kBlock * sizeof(float)) != 0) {
                return ::testing::AssertionFailure() << "channel " << c << " differs";
            }
        }
        return ::testing::AssertionSuccess();
    }

    HostModule module;
    HostedInstance subject{module.descriptor(), 48000, kBlock};
    HostedInstance reference{module.descriptor(), 48000, kBlock};
};

TEST_P(InfinitePort, ForOneBlockActsAsIfThePortKeptItsValue) {
    const InfiniteCase& c = GetParam();
    subject.control(c.port) = reference.control(c.port) = c.previous;
    runBoth(0);
    runBoth(1);
    subject.control(c.port) = c.infinity;
    runBoth(2);
    subject.control(c.port) = c.previous;
    for (int block = 2; block < 100; ++block) {
        if (block > 2) runBoth(block);
        ASSERT_TRUE(sameOutputBits()) << "block " << block;
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, InfinitePort, testing::ValuesIn(kInfiniteCases),
                         [](const testing::TestParamInfo<InfiniteCase>& info) { return info.param.name; });

namespace {

void fillNoise(HostedInstance& host, unsigned seed, uint32_t length) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> fullScale(-1.0f, 1.0f);
    for (int c = 0; c < 2; ++c) {
        for (uint32_t j = 0; j < length; ++j) host.input(c)[j] = fullScale(random);
    }
}

}  // namespace

// A block of length zero between two blocks advances neither the smoothing nor
// the combs: the output goes on as if it had not been there.
TEST(ZeroLengthBlock, LeavesTheSoundAsItWas) {
    constexpr uint32_t kLength = 4096;
    HostModule module;
    HostedInstance subject{module.descriptor(), 48000, kLength};
    HostedInstance reference{module.descriptor(), 48000, kLength};
    for (HostedInstance* host : {&subject, &reference}) {
        host->activate();
        host->control(0) = 0.33f;
        host->control(1) = 0.3f;
    }
    for (unsigned block = 0; block < 3; ++block) {
        if (block == 1) subject.run(0);
        for (HostedInstance* host : {&subject, &reference}) {
            fillNoise(*host, block, kLength);
            host->run(kLength);
        }
        for (int c = 0; c < 2; ++c) {
            ASSERT_EQ(std::memcmp(subject.output(c).data(), reference.output(c).data(), kLength * sizeof(float)), 0)
                << "block " << block << ", channel " << c;
        }
    }
}
