// Delays and coefficients are counted in samples: the host's sample rate
// changes nothing in the output bits, only how long a span lasts in seconds.
#include <gtest/gtest.h>

#include "tests/reference/LongCaseRenders.h"
#include "tests/support/SameBits.h"

namespace {
const int kRates[] = {44100, 48000, 96000};
}  // namespace

class SampleRate : public testing::TestWithParam<long_case::EngineForm> {};

TEST_P(SampleRate, NoFormScalesItsDelaysByTheRate) {
    const long_case::EngineForm& form = GetParam();
    if (!form.supported()) GTEST_SKIP() << form.name << " is not supported by this processor";
    const Stereo reference = long_case::renderWithEngine(form, 48000);
    for (int rate : kRates) {
        SCOPED_TRACE(rate);
        EXPECT_TRUE(sameBits(reference, long_case::renderWithEngine(form, rate), long_case::segmentAt));
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, SampleRate, testing::ValuesIn(long_case::engineForms()),
                         [](const testing::TestParamInfo<long_case::EngineForm>& info) { return info.param.name; });

// Through instantiate, where the host hands over its rate, and activate,
// which prepares the engine again with it.
TEST(SampleRate, TheModuleScalesNothingByTheHostRate) {
    const Stereo reference = long_case::renderThroughModule(48000);
    for (int rate : kRates) {
        SCOPED_TRACE(rate);
        EXPECT_TRUE(sameBits(reference, long_case::renderThroughModule(rate), long_case::segmentAt));
    }
}
