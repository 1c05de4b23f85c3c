// The port sync seen from the engine: a control port is copied into the
// engine's control variable when its value changed since it was last taken.
// The engine here is scripted with the reverb's three controls.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "tests/support/ScriptedInstance.h"

namespace {

class ControlPortSync : public testing::Test {
protected:
    static EngineScript reverbShaped() {
        EngineScript s;
        s.controls = {{KIND_RANGE_B, "Decay", 0.81f, 0.1f, 1},
                      {KIND_RANGE_B, "Roomsize", 0.8f, 0.01f, 5},
                      {KIND_RANGE_B, "Tail level", 0.81f, 0.1f, 1}};
        return s;
    }
    ControlPortSync() { host.activate(); }

    float& zone(uint32_t port) { return host.engine().zone(port); }
    // Whether `value`, written to the port, is taken in the next block: it is
    // not when the plug-in's cache of the port already holds it.
    bool takes(uint32_t port, float value) {
        zone(port) = kMark;
        host.control(port) = value;
        host.run(16);
        return zone(port) != kMark;
    }

    static constexpr float kMark = -123.0f;
    ScriptedInstance host{reverbShaped()};
};

}  // namespace

TEST_F(ControlPortSync, TakesAChangedPortIntoCacheAndEngine) {
    host.control(1) = 3.5f;
    host.run(16);
    EXPECT_EQ(zone(1), 3.5f);
    EXPECT_EQ(zone(0), 0.81f);
    EXPECT_FALSE(takes(1, 3.5f)) << "the cache holds the value taken";
}

// An unchanged port is not written again: a value the engine holds otherwise
// (a MIDI controller, for one) stays in force.
TEST_F(ControlPortSync, LeavesAnUnchangedPortAlone) {
    host.control(0) = 0.5f;
    host.run(16);
    zone(0) = 0.2f;
    host.run(16);
    EXPECT_EQ(zone(0), 0.2f);
}

TEST_F(ControlPortSync, IgnoresNaNAndTakesTheNextNumber) {
    host.control(2) = std::nanf("");
    host.run(16);
    EXPECT_EQ(zone(2), 0.81f);

    host.control(2) = -std::nanf("");
    host.run(16);
    EXPECT_EQ(zone(2), 0.81f);

    EXPECT_FALSE(takes(2, 0.81f)) << "equal to the cache: still nothing to take";

    host.control(2) = 0.25f;
    host.run(16);
    EXPECT_EQ(zone(2), 0.25f);
    EXPECT_FALSE(takes(2, 0.25f));
}

// Finite values the clamps of processing handle pass the sync unchanged.
TEST_F(ControlPortSync, TakesFiniteValuesOutsideTheDeclaredRange) {
    host.control(0) = -7.0f;
    host.control(1) = 1e30f;
    host.control(2) = -FLT_MAX;
    host.run(16);
    EXPECT_EQ(zone(0), -7.0f);
    EXPECT_EQ(zone(1), 1e30f);
    EXPECT_EQ(zone(2), -FLT_MAX);
}

TEST_F(ControlPortSync, BlockLengthZeroStillTakesAChangedPort) {
    host.control(0) = 0.33f;
    host.run(0);
    EXPECT_EQ(zone(0), 0.33f);
    EXPECT_EQ(host.engine().processCalls, 1);
    EXPECT_EQ(host.engine().lastCount, 0);
}

TEST_F(ControlPortSync, ChangesMadeWhileInactiveAreTakenOnTheFirstActiveBlock) {
    host.deactivate();
    host.control(1) = 1.25f;
    host.run(16);
    EXPECT_EQ(zone(1), 0.8f) << "an inactive block reads no control port";
    host.activate();
    host.run(16);
    EXPECT_EQ(zone(1), 1.25f);
}
