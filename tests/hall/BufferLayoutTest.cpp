// Hosts may hand the Hall its outputs on its inputs: in place, crossed (each
// output on the other channel's input), or both outputs on one input. The
// dry path and the bypass read the input after the wet path has run, so
// every layout must give the bits of separate buffers.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/hall/HallHarness.h"

namespace {

class HallBufferLayout : public FlushToZero {};

enum class Layout { Separate, InPlace, Crossed, BothOnTheLeft };

// The output as the host reads it, the dry signal in it, the bypass fading
// out and back in.
Stereo runWithLayout(const Stereo& in, Layout layout) {
    auto hall = preparedHall(48000, {{&DuskhavenHall::dryDb, -3}, {&DuskhavenHall::wetDb, -6}});
    Stereo out = silentStereo(in.size());
    const size_t kBlock = 300;
    for (size_t done = 0; done < in.size(); done += kBlock) {
        const size_t n = std::min(kBlock, in.size() - done);
        if (done == 9000) hall->enabled = 0;
        if (done == 18000) hall->enabled = 1;
        Stereo buffers = silentStereo(n);
        std::copy(in.left.begin() + done, in.left.begin() + done + n, buffers.left.begin());
        std::copy(in.right.begin() + done, in.right.begin() + done + n, buffers.right.begin());
        std::vector<float> spare(n);
        const float* inputs[2] = {buffers.left.data(), buffers.right.data()};
        float* outputs[2] = {out.left.data() + done, out.right.data() + done};
        float* read[2] = {outputs[0], outputs[1]};
        switch (layout) {
            case Layout::Separate: break;
            case Layout::InPlace: read[0] = outputs[0] = buffers.left.data(); read[1] = outputs[1] = buffers.right.data(); break;
            case Layout::Crossed: read[0] = outputs[0] = buffers.right.data(); read[1] = outputs[1] = buffers.left.data(); break;
            case Layout::BothOnTheLeft:
                // The left output is written first, then the right over it:
                // the host reads the right output there, the left one is lost.
                outputs[0] = spare.data();
                read[0] = spare.data();
                read[1] = outputs[1] = buffers.left.data();
                break;
        }
        hall->process(static_cast<int>(n), inputs, outputs);
        if (read[0] != out.left.data() + done) std::copy(read[0], read[0] + n, out.left.begin() + done);
        if (read[1] != out.right.data() + done) std::copy(read[1], read[1] + n, out.right.begin() + done);
    }
    return out;
}

TEST_F(HallBufferLayout, OutputsOnTheInputsGiveTheBitsOfSeparateBuffers) {
    Stereo in = sine(27000, 220, 48000, 0.3f);
    const Stereo other = sine(27000, 331, 48000, 0.2f);
    in.right = other.right;
    const Stereo expected = runWithLayout(in, Layout::Separate);
    for (Layout layout : {Layout::InPlace, Layout::Crossed, Layout::BothOnTheLeft}) {
        EXPECT_TRUE(sameBits(expected, runWithLayout(in, layout))) << static_cast<int>(layout);
    }
}

}  // namespace
