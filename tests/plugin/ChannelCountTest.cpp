/*
 * Runs the plug-in around a scripted engine with chosen channel counts and checks what lands in
 * the output buffers. Where the counts differ, the outputs must be silent for just the block's
 * frames and the engine must not be called; where they match, the input must come through. The
 * script is filled in before the host is built from it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/ScriptedInstance.h"

namespace {

struct LayoutCase {
    int inputs, outputs;
};

// Has to share LayoutCase's namespace, or GoogleTest would not find it when naming a failing case.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.inputs << " in, " << c.outputs << " out"; }

}  // namespace

class DifferingChannelCounts : public testing::TestWithParam<LayoutCase> {};

// The inputs are connected to null: reading one would fault.
TEST_P(DifferingChannelCounts, SilenceEveryOutputWithoutReadingInputs) {
    EngineScript script;
    script.inputs = GetParam().inputs;
    script.outputs = GetParam().outputs;
    ScriptedInstance host(script, 48000, 64);
    for (int k = 0; k < script.inputs; ++k) host.connect(host.inputPort(k), nullptr);
    // A frame left unwritten stays at 5, and 64 frames for a block of 48 leave room to see an
    // overrun.
    for (int k = 0; k < script.outputs; ++k) host.output(k).assign(64, 5.0f);
    host.run(48);
    for (int k = 0; k < script.outputs; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(std::vector<float>(host.output(k).begin(), host.output(k).begin() + 48), std::vector<float>(48, 0.0f));
        EXPECT_EQ(host.output(k)[48], 5.0f) << "nothing past the block";
    }
    host.run(0);  // a block length of 0 writes nothing either
    EXPECT_EQ(host.engine().processCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DifferingChannelCounts,
                         testing::Values(LayoutCase{1, 2}, LayoutCase{2, 1}, LayoutCase{0, 2}, LayoutCase{3, 2}));

TEST(EqualChannelCounts, OfOneOrZeroPassThroughOrWriteNothing) {
    for (int channels : {0, 1, 3}) {
        SCOPED_TRACE(channels);
        EngineScript script;
        script.inputs = script.outputs = channels;
        ScriptedInstance host(script, 48000, 64);
        for (int k = 0; k < channels; ++k) {
            // Channel 2, frame 5 holds 205: no value occurs twice, so swapped channels or shifted
            // frames would show.
            for (size_t j = 0; j < 64; ++j) host.input(k)[j] = static_cast<float>(k * 100 + static_cast<int>(j));
            host.output(k).assign(64, -1.0f);
        }
        host.run(64);
        for (int k = 0; k < channels; ++k) EXPECT_EQ(host.output(k), host.input(k));
    }
}
