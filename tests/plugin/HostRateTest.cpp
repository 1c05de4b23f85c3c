#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "tests/support/ScriptedInstance.h"

namespace {

struct RateCase {
    double host;
    int stored;
};

void PrintTo(const RateCase& c, std::ostream* out) { *out << c.host; }

}  // namespace

class HostRate : public testing::TestWithParam<RateCase> {};

// The engine is prepared at the host's rate truncated toward zero, when it is
// built and again on every activate; the edges that still fit are kept.
TEST_P(HostRate, IsTruncatedForTheEngine) {
    ScriptedInstance host(EngineScript{}, GetParam().host, 16);
    EXPECT_EQ(host.engine().preparedRate, GetParam().stored);
    host.engine().preparedRate = -1;
    host.activate();
    EXPECT_EQ(host.engine().preparedRate, GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Rates, HostRate,
                         testing::Values(RateCase{48000.0, 48000}, RateCase{44100.9, 44100}, RateCase{96000.5, 96000},
                                         RateCase{22050.0001, 22050},
                                         RateCase{1.0, 1}, RateCase{1.9999, 1},
                                         RateCase{2147483647.0, 2147483647},
                                         RateCase{std::nextafter(2147483648.0, 0.0), 2147483647}));
