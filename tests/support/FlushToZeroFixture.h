#pragma once

#include <gtest/gtest.h>

#include "tests/support/FloatingPointControl.h"

// A fixture whose tests run in the floating-point mode that run leaves the
// thread in, flush-to-zero and denormals-are-zero; the register comes back as
// it was after each test.
class FlushToZero : public testing::Test {
private:
    floatcontrol::FlushScope mode_{true};
};
