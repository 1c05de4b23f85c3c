// Hosts may hand the Mix its outputs on its inputs: in place, or crossed
// (each output on the other channel's input). The dry path and the bypass
// read the input after the wet path has run, so every layout must give the
// bits of separate buffers.
#include <gtest/gtest.h>

#include <vector>

#include "tests/mix/MixHarness.h"
#include "tests/support/FlushToZeroFixture.h"
#include "tests/support/SameBits.h"

namespace {

class BufferLayout : public FlushToZero {};

enum class Layout { InPlace, Crossed };

// The dry signal in the output, the bypass fading out and back in.
Stereo runWithLayout(const Stereo& in, const Layout* layout) {
    auto mix = preparedMix(48000, {{&DuskhavenMix::dryDb, -3}, {&DuskhavenMix::wetDb, -6}});
    Stereo out = silentStereo(in.size()), buffers = in;
    const size_t kBlock = 300;
    for (size_t done = 0; done < in.size(); done += kBlock) {
        const int n = static_cast<int>(std::min(kBlock, in.size() - done));
        if (done == 9000) mix->enabled = 0;
        if (done == 18000) mix->enabled = 1;
        const float* inputs[2] = {buffers.left.data() + done, buffers.right.data() + done};
        float* outputs[2] = {out.left.data() + done, out.right.data() + done};
        if (layout && *layout == Layout::InPlace) {
            outputs[0] = buffers.left.data() + done;
            outputs[1] = buffers.right.data() + done;
        } else if (layout) {
            outputs[0] = buffers.right.data() + done;
            outputs[1] = buffers.left.data() + done;
        }
        mix->process(n, inputs, outputs);
    }
    if (!layout) return out;
    if (*layout == Layout::Crossed) std::swap(buffers.left, buffers.right);
    return buffers;
}

TEST_F(BufferLayout, OutputsOnTheInputsGiveTheBitsOfSeparateBuffers) {
    Stereo in = sine(27000, 220, 48000, 0.3f);
    const Stereo other = sine(27000, 331, 48000, 0.2f);
    in.right = other.right;
    const Stereo expected = runWithLayout(in, nullptr);
    for (Layout layout : {Layout::InPlace, Layout::Crossed}) {
        EXPECT_TRUE(sameBits(expected, runWithLayout(in, &layout)))
            << (layout == Layout::InPlace ? "in place" : "crossed");
    }
}

}  // namespace
