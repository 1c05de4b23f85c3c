#include <gtest/gtest.h>

#include "tests/support/ScriptedInstance.h"

namespace {

// The scripted engine's meter reads the block's peak of input 0.
class OutputControls : public testing::Test {
protected:
    static EngineScript script() {
        EngineScript s;
        s.controls = {{KIND_RANGE_A, "gain", 0.5f, 0, 1}, {KIND_METER_A, "peak", 0, 0, 1},
                      {KIND_METER_B, "peak too", 0, 0, 1}};
        return s;
    }
    OutputControls() { host.activate(); }

    ScriptedInstance host{script(), 48000, 64};
};

}  // namespace

TEST_F(OutputControls, AreCopiedToTheirPortsEveryBlock) {
    host.input(0)[5] = -0.75f;
    host.run(64);
    EXPECT_EQ(host.control(1), 0.75f);
    EXPECT_EQ(host.control(2), 0.75f);
    host.control(1) = 9.0f;  // the host's write does not survive the next block
    host.run(64);
    EXPECT_EQ(host.control(1), 0.75f);
}

// Block length 0 still runs every step, process included with a count of 0.
TEST_F(OutputControls, BlockLengthZeroStillProcessesAndCopies) {
    host.control(0) = 0.25f;
    host.control(1) = 9.0f;
    host.run(0);
    EXPECT_EQ(host.engine().processCalls, 1);
    EXPECT_EQ(host.engine().lastCount, 0);
    EXPECT_EQ(host.control(1), 0.0f);
    EXPECT_EQ(host.engine().zone(0), 0.25f);
}

TEST_F(OutputControls, AreNotWrittenWhileInactive) {
    host.deactivate();
    host.control(1) = 9.0f;
    host.input(0)[0] = 0.5f;
    host.run(64);
    EXPECT_EQ(host.control(1), 9.0f);
    EXPECT_EQ(host.engine().processCalls, 0);
}
