/*
 * Runs the module's plug-in while inactive and checks that each input reaches its own output
 * unchanged. The fixture hosts one instance; a test fills buffers, connects them to ports, runs a
 * block and compares. Separate, shared, crossed and overlapping buffers are tried, because a copy
 * that suits one wiring can destroy input still to be read in another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/support/HostModule.h"
#include "tests/support/HostedInstance.h"

namespace {

constexpr uint32_t kBlock = 64;

std::vector<float> ramp(size_t size, float start) {
    std::vector<float> values(size);
    for (size_t i = 0; i < size; ++i) values[i] = start + static_cast<float>(i);
    return values;
}

// An inactive instance copies its inputs; that its engine is not called is
// seen with the scripted engine (InactiveEngineTest.cpp).
class InactivePassThrough : public testing::Test {
protected:
    uint32_t inputPort(int channel) { return host.inputPort(channel); }
    uint32_t outputPort(int channel) { return host.outputPort(channel); }
    void connect(uint32_t port, float* data) { host.connect(port, data); }

    // Must stay ahead of host: members are built in order and destroyed in reverse, so the module
    // outlives the instance made from its descriptor.
    HostModule module;
    HostedInstance host{module.descriptor()};
};

}  // namespace

TEST_F(InactivePassThrough, CopiesEachChannelBitForBit) {
    host.input(0) = ramp(256, 1.0f);
    host.input(1) = ramp(256, -300.0f);
    host.input(1)[3] = std::nanf("7");  // a payload a float copy might not keep
    // Assigning a new ramp can move the vector's storage, so the port is connected again.
    connect(inputPort(0), host.input(0).data());
    connect(inputPort(1), host.input(1).data());
    host.run(kBlock);
    for (int channel = 0; channel < 2; ++channel) {
        // Bytes are compared because the NaN would be unequal to itself as a float.
        EXPECT_EQ(std::memcmp(host.output(channel).data(), host.input(channel).data(), kBlock * sizeof(float)), 0);
        EXPECT_EQ(host.output(channel)[kBlock], 0.0f) << "nothing past the block";
    }
}

TEST_F(InactivePassThrough, InPlaceLeavesTheAudioUnchanged) {
    std::vector<float> left = ramp(kBlock, 5.0f), right = ramp(kBlock, -5.0f);
    const std::vector<float> leftBefore = left, rightBefore = right;
    connect(inputPort(0), left.data());
    connect(outputPort(0), left.data());
    connect(inputPort(1), right.data());
    connect(outputPort(1), right.data());
    host.run(kBlock);
    EXPECT_EQ(left, leftBefore);
    EXPECT_EQ(right, rightBefore);
}

// Each output on the other channel's input, as a host swapping the channels
// in place connects them: every output still gets its own input.
TEST_F(InactivePassThrough, CrossedBuffersGiveEachOutputItsInput) {
    std::vector<float> left = ramp(kBlock, 5.0f), right = ramp(kBlock, -500.0f);
    const std::vector<float> leftBefore = left, rightBefore = right;
    connect(inputPort(0), left.data());
    // Copying channel 0 straight across would overwrite right before channel 1 has read it, and
    // output 1 would end up with left's own samples.
    connect(outputPort(0), right.data());
    connect(inputPort(1), right.data());
    connect(outputPort(1), left.data());
    host.run(kBlock);
    EXPECT_EQ(right, leftBefore) << "output 0";
    EXPECT_EQ(left, rightBefore) << "output 1";
}

// Whatever the overlap, the result is that of a forward sample-by-sample copy
// (which smears the first samples forward when the output starts later).
TEST_F(InactivePassThrough, OverlappingBuffersGiveTheForwardCopy) {
    for (int shift : {1, -1, 3, -7, 63, -63}) {
        SCOPED_TRACE(testing::Message() << "output starts " << shift << " samples after the input");
        // The input is the middle third of 192 samples, so shifts up to 63 either way stay inside.
        std::vector<float> memory = ramp(3 * kBlock, 1.0f), expected = memory;
        const size_t inStart = kBlock, outStart = static_cast<size_t>(static_cast<int>(kBlock) + shift);
        // With a shift of 1, sample 64 (value 65) is copied to 65, then from there to 66, until
        // the whole output holds 65.
        for (size_t j = 0; j < kBlock; ++j) expected[outStart + j] = expected[inStart + j];
        std::vector<float> other(kBlock), otherOut(kBlock);
        connect(inputPort(0), memory.data() + inStart);
        connect(outputPort(0), memory.data() + outStart);
        connect(inputPort(1), other.data());
        connect(outputPort(1), otherOut.data());
        host.run(kBlock);
        EXPECT_EQ(memory, expected);
    }
}

TEST_F(InactivePassThrough, BlockLengthZeroWritesNothing) {
    std::fill(host.output(0).begin(), host.output(0).end(), 9.0f);
    std::fill(host.output(1).begin(), host.output(1).end(), 9.0f);
    host.run(0);
    EXPECT_EQ(host.output(0), std::vector<float>(host.output(0).size(), 9.0f));
    EXPECT_EQ(host.output(1), std::vector<float>(host.output(1).size(), 9.0f));
}

TEST_F(InactivePassThrough, AfterDeactivateTheEngineRestsAgain) {
    // Activated first, so that the copy checked below is due to deactivate and not to an instance
    // that never ran.
    host.activate();
    host.run(kBlock);
    host.deactivate();
    host.input(0) = ramp(256, 2.0f);
    connect(inputPort(0), host.input(0).data());
    host.run(kBlock);
    EXPECT_EQ(std::memcmp(host.output(0).data(), host.input(0).data(), kBlock * sizeof(float)), 0);
}
