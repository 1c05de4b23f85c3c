#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/Duskhaven.h"
#include "tests/support/HostModule.h"
#include "tests/support/HostedInstance.h"

namespace {

class Lifecycle : public testing::Test {
protected:
    const Duskhaven& engine() { return *static_cast<const Duskhaven*>(host.state().engine); }
    std::vector<float> portValues() { return std::vector<float>(host.state().portValues, host.state().portValues + 3); }
    bool outputsSilent() {
        return std::all_of(host.output(0).begin(), host.output(0).end(), [](float v) { return v == 0.0f; }) &&
               std::all_of(host.output(1).begin(), host.output(1).end(), [](float v) { return v == 0.0f; });
    }
    void feedImpulse() {
        std::fill(host.input(0).begin(), host.input(0).end(), 0.0f);
        std::fill(host.input(1).begin(), host.input(1).end(), 0.0f);
        host.input(0)[0] = host.input(1)[0] = 1.0f;
        host.run(256);
    }
    void feedSilence() {
        std::fill(host.input(0).begin(), host.input(0).end(), 0.0f);
        std::fill(host.input(1).begin(), host.input(1).end(), 0.0f);
        host.run(256);
    }

    HostModule module;
    HostedInstance host{module.descriptor()};
};

}  // namespace

// The tail left in the delay lines by one active period must not leak into the next.
TEST_F(Lifecycle, ReactivationClearsTheTail) {
    host.activate();
    feedImpulse();
    feedSilence();
    ASSERT_FALSE(outputsSilent()) << "the impulse rings on without reactivation";

    host.activate();
    feedImpulse();
    host.deactivate();
    host.activate();
    feedSilence();
    EXPECT_TRUE(outputsSilent());
    EXPECT_EQ(engine().writeIndex, 256u);
}

TEST_F(Lifecycle, ActivationResetsTheCacheAndTheEngineControls) {
    host.activate();
    host.control(0) = 0.3f;
    host.control(1) = 2.0f;
    host.control(2) = 0.5f;
    feedSilence();
    ASSERT_EQ(portValues(), (std::vector<float>{0.3f, 2.0f, 0.5f}));
    host.deactivate();
    host.activate();
    EXPECT_EQ(portValues(), (std::vector<float>{0.81f, 0.8f, 0.81f}));
    EXPECT_EQ(engine().decay, 0.81f);
    EXPECT_EQ(engine().roomSize, 0.8f);
    EXPECT_EQ(engine().tailLevel, 0.81f);
    EXPECT_EQ(host.control(0), 0.3f) << "the host's buffer is not touched";

    // The host's values differ from the cache again, so the next block takes them.
    feedSilence();
    EXPECT_EQ(engine().decay, 0.3f);
    EXPECT_EQ(engine().roomSize, 2.0f);
    EXPECT_EQ(engine().tailLevel, 0.5f);
}

TEST_F(Lifecycle, DeactivateWithoutActivateChangesNothing) {
    host.deactivate();
    EXPECT_FALSE(host.state().active);
    EXPECT_EQ(portValues(), (std::vector<float>{0.81f, 0.8f, 0.81f}));
    EXPECT_EQ(engine().writeIndex, 0u);
}

TEST_F(Lifecycle, DeactivateKeepsTheEngineStateAndTheCache) {
    host.activate();
    host.control(0) = 0.4f;
    feedImpulse();
    host.deactivate();
    EXPECT_FALSE(host.state().active);
    EXPECT_EQ(engine().writeIndex, 256u);
    EXPECT_EQ(portValues()[0], 0.4f);
}

// A whole life, released by the fixture's cleanup: the sanitizer build's leak
// checker would report anything left.
TEST_F(Lifecycle, FullLifeEndsInCleanup) {
    host.run(64);
    host.activate();
    feedImpulse();
    host.deactivate();
    host.activate();
    host.activate();
    feedSilence();
    host.deactivate();
    EXPECT_FALSE(host.state().active);
}
