// Control values far outside the declared ranges, and non-finite ones, written
// through the control ports (as a careless host would) and straight into the
// engine's control variables (past the port filter, which drops what is not
// finite). Every delay must stay inside its ring and every output sample
// inside [-1, 1], also across the 32-bit wrap of the write position.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "tests/torture/ReverbPair.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kValues[] = {std::numeric_limits<float>::quiet_NaN(),
                         kInf,
                         -kInf,
                         FLT_MAX,
                         -FLT_MAX,
                         1e30f,
                         -1e30f,
                         0.0f,
                         -0.0f,
                         std::numeric_limits<float>::denorm_min(),
                         -1.0f,
                         2.0f,
                         5.5f};

struct Comb {
    float baseLength;
    int32_t ringSize;
};
const Comb kCombs[] = {{301, 4096},  {1025, 16384}, {1723, 32768}, {2913, 32768}, {2600, 32768},
                       {461, 8192},  {1317, 16384}, {2317, 32768}, {506, 8192},   {3137, 32768}};

// The delays that the last sample used, from the smoothed room size it left:
// each at least 31 samples and short of its ring, so no read meets the write.
::testing::AssertionResult delaysInsideRings(const Duskhaven& engine) {
    for (const float room : engine.clampedRoom) {
        if (!(room >= 0.1f && room <= 5.0f)) return ::testing::AssertionFailure() << "clamped room size " << room;
    }
    const float scale = engine.clampedRoom[0] + engine.clampedRoom[1];
    for (const Comb& comb : kCombs) {
        const int32_t delay = static_cast<int32_t>(comb.baseLength * scale) + 1;
        if (delay < 31 || delay >= comb.ringSize) {
            return ::testing::AssertionFailure() << "comb " << comb.baseLength << " delay " << delay;
        }
    }
    return ::testing::AssertionSuccess();
}

enum class Route { Port, Zone };

void PrintTo(Route route, std::ostream* os) { *os << (route == Route::Port ? "Port" : "Zone"); }

class ExtremeControls : public ::testing::TestWithParam<Route> {
protected:
    void set(int control, float value) {
        reverb.forEach([&](HostedReverb& r) { (GetParam() == Route::Port ? r.port(control) : r.zone(control)) = value; });
    }

    Stereo noise(size_t length) {
        Stereo signal{std::vector<float>(length), std::vector<float>(length)};
        std::uniform_real_distribution<float> fullScale(-1.0f, 1.0f);
        for (size_t i = 0; i < length; ++i) signal.left[i] = fullScale(random), signal.right[i] = fullScale(random);
        return signal;
    }

    ReverbPair reverb;
    std::mt19937 random{11};
};

TEST_P(ExtremeControls, KeepDelaysInsideRingsAndOutputInRange) {
    reverb.forEach([](HostedReverb& r) { r.engine().writeIndex = 0xFFFFF000u; });
    const std::vector<std::vector<int>> targets = {{HostedReverb::kDecay}, {HostedReverb::kRoomSize},
                                                   {HostedReverb::kTailLevel},
                                                   {HostedReverb::kDecay, HostedReverb::kRoomSize, HostedReverb::kTailLevel}};
    for (const float value : kValues) {
        for (const std::vector<int>& controls : targets) {
            SCOPED_TRACE(::testing::Message() << "value " << value << ", " << controls.size() << " control(s) from "
                                              << controls[0]);
            for (int control : controls) set(control, value);
            // Sample by sample while the smoothing reacts, then a longer stretch.
            for (int i = 0; i < 48; ++i) {
                ASSERT_TRUE(reverb.run(noise(1)));
                reverb.forEach([](HostedReverb& r) { ASSERT_TRUE(delaysInsideRings(r.engine())); });
            }
            ASSERT_TRUE(reverb.run(noise(6000)));
            reverb.forEach([](HostedReverb& r) { ASSERT_TRUE(delaysInsideRings(r.engine())); });
        }
    }
    reverb.forEach([](HostedReverb& r) { EXPECT_LT(r.engine().writeIndex, 0xFFFFF000u) << "the write position wrapped"; });
}

INSTANTIATE_TEST_SUITE_P(Routes, ExtremeControls, ::testing::Values(Route::Port, Route::Zone),
                         [](const auto& info) { return std::string(info.param == Route::Port ? "Port" : "Zone"); });

}  // namespace
