#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/Duskhaven.h"
#include "registry/LV2UI.h"
#include "tests/support/HostModule.h"
#include "tests/support/HostedInstance.h"

namespace {

class ControlPortSync : public testing::Test {
protected:
    ControlPortSync() { host.activate(); }
    Duskhaven& engine() { return *static_cast<Duskhaven*>(host.state().engine); }
    float cached(uint32_t port) { return host.state().portValues[port]; }

    HostModule module;
    HostedInstance host{module.descriptor()};
};

}  // namespace

TEST_F(ControlPortSync, TakesAChangedPortIntoCacheAndEngine) {
    host.control(1) = 3.5f;
    host.run(16);
    EXPECT_EQ(cached(1), 3.5f);
    EXPECT_EQ(engine().roomSize, 3.5f);
    EXPECT_EQ(engine().decay, 0.81f);
}

// An unchanged port is not written again: a value the engine holds otherwise
// (a MIDI controller, for one) stays in force.
TEST_F(ControlPortSync, LeavesAnUnchangedPortAlone) {
    host.control(0) = 0.5f;
    host.run(16);
    engine().decay = 0.2f;
    host.run(16);
    EXPECT_EQ(engine().decay, 0.2f);
    EXPECT_EQ(cached(0), 0.5f);
}

TEST_F(ControlPortSync, IgnoresNaNAndTakesTheNextNumber) {
    host.control(2) = std::nanf("");
    host.run(16);
    EXPECT_EQ(cached(2), 0.81f);
    EXPECT_EQ(engine().tailLevel, 0.81f);

    host.control(2) = -std::nanf("");
    host.run(16);
    EXPECT_EQ(engine().tailLevel, 0.81f);

    host.control(2) = 0.81f;  // equal to the cache: still nothing to take
    engine().tailLevel = 0.6f;
    host.run(16);
    EXPECT_EQ(engine().tailLevel, 0.6f);

    host.control(2) = 0.25f;
    host.run(16);
    EXPECT_EQ(cached(2), 0.25f);
    EXPECT_EQ(engine().tailLevel, 0.25f);
}

// Finite values the clamps of processing handle pass the sync unchanged.
TEST_F(ControlPortSync, TakesFiniteValuesOutsideTheDeclaredRange) {
    host.control(0) = -7.0f;
    host.control(1) = 1e30f;
    host.control(2) = -FLT_MAX;
    host.run(16);
    EXPECT_EQ(engine().decay, -7.0f);
    EXPECT_EQ(engine().roomSize, 1e30f);
    EXPECT_EQ(engine().tailLevel, -FLT_MAX);
}

TEST_F(ControlPortSync, BlockLengthZeroStillTakesAChangedPort) {
    host.control(0) = 0.33f;
    host.run(0);
    EXPECT_EQ(engine().decay, 0.33f);
    EXPECT_EQ(engine().writeIndex, 0u);
}

TEST_F(ControlPortSync, ChangesMadeWhileInactiveAreTakenOnTheFirstActiveBlock) {
    host.deactivate();
    host.control(1) = 1.25f;
    host.run(16);
    EXPECT_EQ(engine().roomSize, 0.8f) << "an inactive block reads no control port";
    host.activate();
    host.run(16);
    EXPECT_EQ(engine().roomSize, 1.25f);
}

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
    EXPECT_EQ(subject.state().portValues[c.port], c.previous) << "the cache keeps the value last taken";
    EXPECT_EQ(*subject.state().registry->elements[subject.state().portElements[c.port]].zone, c.previous);
    subject.control(c.port) = c.previous;
    for (int block = 2; block < 100; ++block) {
        if (block > 2) runBoth(block);
        ASSERT_TRUE(sameOutputBits()) << "block " << block;
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, InfinitePort, testing::ValuesIn(kInfiniteCases),
                         [](const testing::TestParamInfo<InfiniteCase>& info) { return info.param.name; });
