// Control values far outside the declared ranges, and non-finite ones,
// written through the control ports of the built module (as a careless host
// would), and straight into the engine's control variables past the port
// filter, which drops what is not finite. Every delay must stay inside its
// ring and every output sample inside [-1, 1], also across the 32-bit wrap of
// the write position.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "tests/support/ReverbMirror.h"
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

// Full-scale noise drawn from `random`.
Stereo noise(size_t length, std::mt19937& random) {
    Stereo signal = silentStereo(length);
    std::uniform_real_distribution<float> fullScale(-1.0f, 1.0f);
    for (size_t i = 0; i < length; ++i) signal.left[i] = fullScale(random), signal.right[i] = fullScale(random);
    return signal;
}

constexpr int kDecay = 0, kRoomSize = 1, kTailLevel = 2;
const std::vector<std::vector<int>> kTargets = {{kDecay}, {kRoomSize}, {kTailLevel}, {kDecay, kRoomSize, kTailLevel}};
constexpr uint32_t kNearTheWrap = 0xFFFFF000u;

// Every value on each set of controls: sample by sample while the smoothing
// reacts, then a longer stretch. `set` writes a value, `run` feeds a signal and
// judges it, `engine` is what holds the rings.
template <typename Set, typename Run>
void driveEveryValue(Set set, Run run, Duskhaven& engine) {
    std::mt19937 random{11};
    for (const float value : kValues) {
        for (const std::vector<int>& controls : kTargets) {
            SCOPED_TRACE(::testing::Message() << "value " << value << ", " << controls.size() << " control(s) from "
                                              << controls[0]);
            for (int control : controls) set(control, value);
            for (int i = 0; i < 48; ++i) {
                ASSERT_TRUE(run(noise(1, random)));
                ASSERT_TRUE(delaysInsideRings(engine));
            }
            ASSERT_TRUE(run(noise(6000, random)));
            ASSERT_TRUE(delaysInsideRings(engine));
        }
    }
}

// Through the ports of the module, in place and into separate buffers. The
// mirror starts its write position just short of the wrap, the module's at 0:
// the same output bits show that the wrap changes nothing.
TEST(ExtremeControls, ThroughThePortsKeepDelaysInsideRingsAndOutputInRange) {
    ReverbPair reverb;
    reverb.mirror().engine().writeIndex = kNearTheWrap;
    driveEveryValue([&](int control, float value) { reverb.setPort(control, value); },
                    [&](const Stereo& signal) { return reverb.run(signal); }, reverb.mirror().engine());
    EXPECT_LT(reverb.mirror().engine().writeIndex, kNearTheWrap) << "the write position wrapped";
}

// Past the port filter, into the engine's own control variables.
TEST(ExtremeControls, InTheEngineKeepDelaysInsideRingsAndOutputInRange) {
    ReverbMirror mirror;
    mirror.engine().writeIndex = kNearTheWrap;
    const auto runClean = [&](const Stereo& signal) -> ::testing::AssertionResult {
        const uint32_t length = static_cast<uint32_t>(signal.left.size());
        Stereo out = silentStereo(length);
        mirror.run(signal.left.data(), signal.right.data(), length, out.left.data(), out.right.data());
        for (uint32_t i = 0; i < length; ++i) {
            if (!isCleanSample(out.left[i]) || !isCleanSample(out.right[i])) {
                return ::testing::AssertionFailure() << "sample " << i << ": " << out.left[i] << ", " << out.right[i];
            }
        }
        return ::testing::AssertionSuccess();
    };
    driveEveryValue([&](int control, float value) { mirror.control(control) = value; }, runClean, mirror.engine());
    EXPECT_LT(mirror.engine().writeIndex, kNearTheWrap) << "the write position wrapped";
}

}  // namespace
