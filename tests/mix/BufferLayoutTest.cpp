// Hosts may hand the Mix its outputs on its inputs: in place, crossed (each
// output on the other channel's input), or one output on the other side's
// input with the other apart. The dry path and the bypass read the input
// after the wet path has run, so every layout must give the bits of
// separate buffers.
#include <gtest/gtest.h>

#include <vector>

#include "tests/mix/MixHarness.h"
#include "tests/support/FlushToZeroFixture.h"
#include "tests/support/SameBits.h"

namespace {

class BufferLayout : public FlushToZero {};

// Which buffer each output goes to: the left or right input's, or its own.
enum class Buffer { LeftInput, RightInput, Own };

struct Layout {
    const char* name;
    Buffer left, right;
};

// The dry signal in the output, the bypass fading out and back in.
Stereo runWithLayout(const Stereo& in, const Layout* layout) {
    auto mix = preparedMix(48000, {{&DuskhavenMix::dryDb, -3}, {&DuskhavenMix::wetDb, -6}});
    Stereo out = silentStereo(in.size()), buffers = in;
    const auto place = [&](Buffer buffer, std::vector<float>& own) -> std::vector<float>& {
        return buffer == Buffer::LeftInput ? buffers.left : buffer == Buffer::RightInput ? buffers.right : own;
    };
    std::vector<float>& left = layout ? place(layout->left, out.left) : out.left;
    std::vector<float>& right = layout ? place(layout->right, out.right) : out.right;
    const size_t kBlock = 300;
    for (size_t done = 0; done < in.size(); done += kBlock) {
        const int n = static_cast<int>(std::min(kBlock, in.size() - done));
        if (done == 9000) mix->enabled = 0;
        if (done == 18000) mix->enabled = 1;
        const float* inputs[2] = {buffers.left.data() + done, buffers.right.data() + done};
        float* outputs[2] = {left.data() + done, right.data() + done};
        mix->process(n, inputs, outputs);
    }
    return {left, right};
}

const Layout kLayouts[] = {
    {"InPlace", Buffer::LeftInput, Buffer::RightInput},
    {"Crossed", Buffer::RightInput, Buffer::LeftInput},
    {"LeftOutputOnRightInput", Buffer::RightInput, Buffer::Own},
    {"RightOutputOnLeftInput", Buffer::Own, Buffer::LeftInput},
};

TEST_F(BufferLayout, OutputsOnTheInputsGiveTheBitsOfSeparateBuffers) {
    Stereo in = sine(27000, 220, 48000, 0.3f);
    const Stereo other = sine(27000, 331, 48000, 0.2f);
    in.right = other.right;
    const Stereo expected = runWithLayout(in, nullptr);
    for (const Layout& layout : kLayouts) {
        EXPECT_TRUE(sameBits(expected, runWithLayout(in, &layout))) << layout.name;
    }
}

}  // namespace
