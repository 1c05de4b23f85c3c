// While an instance is inactive its engine is neither called nor changed:
// deactivate keeps what the engine holds until the next activate.
#include <gtest/gtest.h>

#include "tests/support/ScriptedInstance.h"

namespace {

EngineScript oneControl() { return EngineScript{2, 2, {{KIND_RANGE_A, "level", 0.5f, 0, 1}}}; }

}  // namespace

TEST(InactiveEngine, IsNeverCalledBeforeTheFirstActivate) {
    ScriptedInstance host(oneControl(), 48000, 64);
    host.control(0) = 0.25f;
    host.run(64);
    host.run(0);
    EXPECT_EQ(host.engine().processCalls, 0);
    EXPECT_EQ(host.engine().zone(0), 0.5f);
}

TEST(InactiveEngine, AfterDeactivateKeepsItsStateAndRestsAgain) {
    ScriptedInstance host(oneControl(), 48000, 64);
    host.activate();
    host.control(0) = 0.4f;
    host.run(64);
    ASSERT_EQ(host.engine().processCalls, 1);
    host.deactivate();
    EXPECT_EQ(host.engine().zone(0), 0.4f) << "deactivate changes nothing in the engine";
    host.control(0) = 0.7f;
    host.run(64);
    EXPECT_EQ(host.engine().processCalls, 1);
    EXPECT_EQ(host.engine().zone(0), 0.4f);
}
