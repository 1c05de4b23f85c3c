#include <gtest/gtest.h>

#include <xmmintrin.h>

#include "tests/support/HostModule.h"
#include "tests/support/HostedInstance.h"

namespace {

constexpr unsigned kFlushToZero = 1u << 15;
constexpr unsigned kDenormalsAreZero = 1u << 6;

// Restores the test thread's register whatever the test left in it.
class FloatingPointMode : public testing::Test {
protected:
    ~FloatingPointMode() override { _mm_setcsr(saved_); }

    HostModule module;
    HostedInstance host{module.descriptor()};

private:
    unsigned saved_ = _mm_getcsr();
};

}  // namespace

// Both modes are switched on at every block, active or not, and stay on; no
// other bit of the register changes.
TEST_F(FloatingPointMode, RunSetsFlushToZeroAndDenormalsAreZero) {
    for (bool active : {false, true}) {
        SCOPED_TRACE(active ? "active" : "inactive");
        if (active) host.activate();
        for (uint32_t length : {0u, 64u}) {
            const unsigned before = (_mm_getcsr() & ~(kFlushToZero | kDenormalsAreZero)) ^ _MM_MASK_DIV_ZERO;
            _mm_setcsr(before);
            host.run(length);
            const unsigned after = _mm_getcsr();
            EXPECT_EQ(after & kFlushToZero, kFlushToZero);
            EXPECT_EQ(after & kDenormalsAreZero, kDenormalsAreZero);
            EXPECT_EQ(after & ~(kFlushToZero | kDenormalsAreZero | 0x3Fu), before & ~0x3Fu)
                << "only the two mode bits change (the exception flags aside)";
        }
    }
}
