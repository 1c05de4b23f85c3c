// Where connect_port stores each port, seen as a host sees it: the inputs an
// inactive instance copies and where the copies land, and the control values
// that shape an active instance's output.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/HostModule.h"
#include "tests/support/HostedInstance.h"
#include "tests/support/ReverbMirror.h"
#include "tests/support/StderrCapture.h"

namespace {

constexpr uint32_t kBlock = 2048;

// An instance whose every port is connected to memory of the test's own,
// 0..2 controls, 3..4 audio in, 5..6 audio out, 7 the event input.
class PortWiring : public testing::Test {
protected:
    PortWiring() {
        for (uint32_t c = 0; c < 2; ++c) {
            for (uint32_t j = 0; j < kBlock; ++j) {
                inputs[c][j] = static_cast<float>((j * (c + 3)) % 101) * 0.01f - 0.5f;
            }
        }
        for (uint32_t p = 0; p < 3; ++p) host.connect(p, &controls[p]);
        for (uint32_t c = 0; c < 2; ++c) host.connect(3 + c, inputs[c].data());
        for (uint32_t c = 0; c < 2; ++c) host.connect(5 + c, outputs[c].data());
        host.connect(7, &events);
    }

    // Inactive: each input buffer comes out in its own output buffer.
    testing::AssertionResult copiesEachInputToItsOutput() {
        host.run(kBlock);
        for (uint32_t c = 0; c < 2; ++c) {
            if (outputs[c] != inputs[c]) return testing::AssertionFailure() << "channel " << c;
        }
        return testing::AssertionSuccess();
    }
    // Active: the output is that of the engine given the values of the
    // control buffers as Decay, Roomsize and Tail level.
    testing::AssertionResult readsEachControlFromItsBuffer() {
        ReverbMirror mirror;
        for (int p = 0; p < 3; ++p) mirror.control(p) = controls[p];
        std::vector<float> expected[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
        mirror.run(inputs[0].data(), inputs[1].data(), kBlock, expected[0].data(), expected[1].data());
        host.activate();
        host.run(kBlock);
        for (uint32_t c = 0; c < 2; ++c) {
            if (std::memcmp(outputs[c].data(), expected[c].data(), kBlock * sizeof(float)) != 0) {
                return testing::AssertionFailure() << "channel " << c << " differs";
            }
        }
        return testing::AssertionSuccess();
    }

    HostModule module;
    HostedInstance host{module.descriptor(), 48000, 0};
    float controls[3] = {0.3f, 0.2f, 0.5f};  // each unlike the defaults and the others
    std::vector<float> inputs[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
    std::vector<float> outputs[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
    uint64_t events = 0;
};

}  // namespace

TEST_F(PortWiring, StoresEachPortWhereTheLayoutSays) {
    StderrCapture err;
    EXPECT_TRUE(copiesEachInputToItsOutput());
    // A later connection replaces the pointer.
    std::vector<float> other(kBlock, 0.125f);
    host.connect(4, other.data());
    inputs[1] = other;
    EXPECT_TRUE(copiesEachInputToItsOutput());
    EXPECT_TRUE(readsEachControlFromItsBuffer());
    EXPECT_EQ(err.text(), "");
}

TEST_F(PortWiring, BeyondTheLastPortWritesOneLineAndStoresNothing) {
    float stray = 0;
    for (uint32_t port : {8u, 9u, 0x7FFFFFFFu, 4294967295u}) {
        SCOPED_TRACE(port);
        StderrCapture err;
        host.connect(port, &stray);
        EXPECT_EQ(err.text(), std::string(DUSKHAVEN_PLUGIN_URI_FOR_TESTS) + ": bad port number " +
                                  std::to_string(port) + "\n");
    }
    EXPECT_TRUE(copiesEachInputToItsOutput());
    EXPECT_TRUE(readsEachControlFromItsBuffer());
}
