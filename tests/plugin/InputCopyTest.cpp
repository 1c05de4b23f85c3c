// run hands the engine a copy of an input only where an output would
// overwrite it before the engine has read it: never for separate buffers or
// for an output on its own channel's input, so in place costs nothing.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "tests/support/ScriptedInstance.h"

namespace {

// Which of four buffers each audio port is connected to, at what offset in
// frames, and which inputs the engine must then read from a copy.
struct Layout {
    const char* name;
    int in0, in1, out0, out1;
    int out0Offset;
    bool copied0, copied1;
};

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

const Layout kLayouts[] = {
    {"Separate", 0, 1, 2, 3, 0, false, false},
    {"InPlace", 0, 1, 0, 1, 0, false, false},
    {"SharedInput", 0, 0, 2, 3, 0, false, false},
    {"Crossed", 0, 1, 1, 0, 0, true, true},
    {"LeftOutputOnRightInput", 0, 1, 1, 3, 0, false, true},
    {"RightOutputOnLeftInput", 0, 1, 2, 0, 0, true, false},
    {"AllOnOne", 0, 0, 0, 0, 0, true, true},
    {"LeftOutputOneFrameIntoLeftInput", 0, 1, 0, 3, 1, true, false},
};

class InputCopy : public testing::TestWithParam<Layout> {};

}  // namespace

TEST_P(InputCopy, OnlyWhereAnOutputWouldOverwriteAnInputBeforeItIsRead) {
    const Layout& layout = GetParam();
    constexpr uint32_t kFrames = 10000;
    EngineScript script;
    script.recordOnly = true;
    ScriptedInstance host(script, 48000, 16);
    std::vector<std::vector<float>> buffers(4, std::vector<float>(kFrames + 1));
    host.connect(host.inputPort(0), buffers[layout.in0].data());
    host.connect(host.inputPort(1), buffers[layout.in1].data());
    host.connect(host.outputPort(0), buffers[layout.out0].data() + layout.out0Offset);
    host.connect(host.outputPort(1), buffers[layout.out1].data());
    host.activate();
    host.run(kFrames);

    const bool copying = layout.copied0 || layout.copied1;
    uint32_t done = 0;
    for (const ProcessCall& call : host.engine().calls) {
        SCOPED_TRACE(testing::Message() << "piece at " << done);
        // A copy has room for 4096 frames; without one the block goes whole.
        EXPECT_EQ(call.count, copying ? std::min<uint32_t>(4096, kFrames - done) : kFrames);
        EXPECT_EQ(call.inputs[0] != buffers[layout.in0].data() + done, layout.copied0);
        EXPECT_EQ(call.inputs[1] != buffers[layout.in1].data() + done, layout.copied1);
        EXPECT_EQ(call.outputs[0], buffers[layout.out0].data() + layout.out0Offset + done);
        EXPECT_EQ(call.outputs[1], buffers[layout.out1].data() + done);
        done += static_cast<uint32_t>(call.count);
    }
    EXPECT_EQ(done, kFrames);
}

INSTANTIATE_TEST_SUITE_P(Layouts, InputCopy, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<Layout>& info) { return info.param.name; });
