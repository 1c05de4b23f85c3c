// LV2 lets a host put any output on any input's buffer. Whatever the layout,
// each plug-in must give the bits it gives into separate buffers; where both
// outputs share a buffer, it holds the right output, written last.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/HostModule.h"
#include "tests/support/HostedInstance.h"

namespace {

struct Module {
    const char* name;
    const char* path;
    PortLayout (*ports)();
};

const Module kModules[] = {{"Duskhaven", DUSKHAVEN_MODULE_PATH, reverbPorts},
                           {"DuskhavenMix", DUSKHAVEN_MIX_MODULE_PATH, mixPorts},
                           {"DuskhavenHall", DUSKHAVEN_HALL_MODULE_PATH, hallPorts}};

// Which of four buffers each audio port is connected to: in0, in1, out0, out1.
struct Layout {
    const char* name;
    int in0, in1, out0, out1;
};

const Layout kSeparate = {"Separate", 0, 1, 2, 3};
const Layout kLayouts[] = {
    {"InPlace", 0, 1, 0, 1},
    {"Crossed", 0, 1, 1, 0},
    {"LeftOutputOnRightInput", 0, 1, 1, 3},
    {"RightOutputOnLeftInput", 0, 1, 2, 0},
    {"AllOnOne", 0, 0, 0, 0},
};

void PrintTo(const Module& module, std::ostream* out) { *out << module.name; }
void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

using Buffers = std::vector<std::vector<float>>;

// Blocks beyond the plug-in's copy room (4096 frames) among host-sized ones.
const uint32_t kBlocks[] = {256, 1, 4097, 3000, 9000, 64, 12289, 512};

uint32_t totalFrames() {
    uint32_t frames = 0;
    for (uint32_t n : kBlocks) frames += n;
    return frames;
}

// Noise on each side that stops halfway, so the tail follows.
Buffers signal(const Layout& layout) {
    const uint32_t frames = totalFrames();
    Buffers buffers(4, std::vector<float>(frames, 0.0f));
    std::mt19937 random(17);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    for (uint32_t i = 0; i < frames / 2; ++i) {
        buffers[static_cast<size_t>(layout.in0)][i] = noise(random);
        const float right = noise(random);
        if (layout.in1 != layout.in0) buffers[static_cast<size_t>(layout.in1)][i] = right;
    }
    return buffers;
}

// The buffers after the whole signal has gone through `layout`.
Buffers render(const Module& module, const Layout& layout, const Buffers& start) {
    HostModule library(module.path);
    HostedInstance host(library.descriptor(), module.ports(), 48000, 16);
    host.activate();
    Buffers buffers = start;
    const int ports[4] = {layout.in0, layout.in1, layout.out0, layout.out1};
    uint32_t done = 0;
    for (uint32_t n : kBlocks) {
        for (int p = 0; p < 4; ++p) {
            host.connect(host.inputPort(0) + static_cast<uint32_t>(p), buffers[static_cast<size_t>(ports[p])].data() + done);
        }
        host.run(n);
        done += n;
    }
    return buffers;
}

testing::AssertionResult sameBits(const std::vector<float>& expected, const std::vector<float>& actual) {
    size_t differing = 0, first = 0;
    for (size_t i = expected.size(); i-- > 0;) {
        if (std::memcmp(&expected[i], &actual[i], sizeof(float)) != 0) {
            ++differing;
            first = i;
        }
    }
    if (differing == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << differing << " of " << expected.size() << " samples differ, the first at "
                                       << first << ": " << actual[first] << " for " << expected[first];
}

class BufferLayout : public testing::TestWithParam<std::tuple<Module, Layout>> {};

TEST_P(BufferLayout, GivesTheBitsOfSeparateBuffers) {
    const auto [module, layout] = GetParam();
    const Buffers start = signal(layout);
    // The same input into separate buffers: where the layout's inputs share
    // a buffer, both channels get its signal.
    Buffers separateStart(4, std::vector<float>(start[0].size(), 0.0f));
    separateStart[0] = start[static_cast<size_t>(layout.in0)];
    separateStart[1] = start[static_cast<size_t>(layout.in1)];
    const Buffers separate = render(module, kSeparate, separateStart);
    const Buffers laid = render(module, layout, start);
    if (layout.out0 != layout.out1) {
        EXPECT_TRUE(sameBits(separate[2], laid[static_cast<size_t>(layout.out0)])) << "left";
    }
    EXPECT_TRUE(sameBits(separate[3], laid[static_cast<size_t>(layout.out1)])) << "right";
}

INSTANTIATE_TEST_SUITE_P(Layouts, BufferLayout, testing::Combine(testing::ValuesIn(kModules), testing::ValuesIn(kLayouts)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
