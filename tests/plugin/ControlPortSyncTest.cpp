#include <gtest/gtest.h>

#include <cmath>

#include "engine/Duskhaven.h"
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

// Values the clamps of processing accept pass the sync unchanged.
TEST_F(ControlPortSync, TakesValuesOutsideTheDeclaredRange) {
    host.control(0) = -7.0f;
    host.control(1) = INFINITY;
    host.run(16);
    EXPECT_EQ(engine().decay, -7.0f);
    EXPECT_EQ(engine().roomSize, INFINITY);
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
