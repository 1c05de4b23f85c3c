#include <gtest/gtest.h>

#include "tests/support/FloatingPointControl.h"
#include "tests/support/HostModule.h"
#include "tests/support/HostedInstance.h"

namespace {

using floatcontrol::kFlushBits;
using floatcontrol::kStatusBits;

// Restores the test thread's register whatever the test left in it.
class FloatingPointMode : public testing::Test {
protected:
    void SetUp() override {
        if (kFlushBits == 0) GTEST_SKIP() << "no flush-to-zero mode on this architecture";
    }
    ~FloatingPointMode() override { floatcontrol::write(saved_); }

    HostModule module;
    HostedInstance host{module.descriptor()};

private:
    uint64_t saved_ = floatcontrol::read();
};

}  // namespace

// The flush mode (x86-64: flush-to-zero and denormals-are-zero; ARM: FZ) is
// switched on at every block, active or not, and stays on; no other mode bit
// of the register changes.
TEST_F(FloatingPointMode, RunSetsFlushToZero) {
    for (bool active : {false, true}) {
        SCOPED_TRACE(active ? "active" : "inactive");
        if (active) host.activate();
        for (uint32_t length : {0u, 64u}) {
            const uint64_t before = (floatcontrol::read() & ~kFlushBits) ^ floatcontrol::kUnrelatedModeBit;
            floatcontrol::write(before);
            host.run(length);
            const uint64_t after = floatcontrol::read();
            EXPECT_EQ(after & kFlushBits, kFlushBits);
            EXPECT_EQ(after & ~(kFlushBits | kStatusBits), before & ~kStatusBits)
                << "only the flush bits change (the status flags aside)";
        }
    }
}
