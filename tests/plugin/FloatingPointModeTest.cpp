#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "tests/support/FloatBits.h"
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
        if (!floatcontrol::kAvailable) GTEST_SKIP() << "no flush-to-zero mode on this architecture";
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

// Products in the mode run leaves on the thread. Subnormal results and
// subnormal inputs become zero everywhere. The one difference between the
// architectures: x86 decides that a result is too small after rounding, ARM
// before, so a product just below 2^-126 that rounds up to exactly 2^-126
// survives on x86-64 and is flushed on ARM.
TEST_F(FloatingPointMode, ProductsNearTheSmallestNormalFloatAfterRun) {
#if defined(__x86_64__)
    constexpr uint32_t kRoundedUpToSmallestNormal = 0x00800000;
#else
    constexpr uint32_t kRoundedUpToSmallestNormal = 0;
#endif
    const struct {
        const char* what;
        float a, b;
        uint32_t expected;
    } cases[] = {
        {"subnormal result", 0x1p-126f, 0.5f, 0},
        {"subnormal input", 0x1p-149f, 0x1p100f, 0},
        {"rounds up to 2^-126", 0x1.01494ep-126f, 0x1.fd70aep-1f, kRoundedUpToSmallestNormal},
        {"normal result", 0x1p-125f, 0.5f, 0x00800000},
    };
    host.run(0);
    for (const auto& c : cases) {
        volatile float a = c.a;
        volatile float b = c.b;
        EXPECT_EQ(bitsOf(a * b), c.expected) << c.what;
    }
}
