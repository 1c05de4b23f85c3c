// A host may pass any 32-bit block length. process takes a signed 32-bit
// count, so from 2^31 frames on the block must reach the engine in pieces.
// Buffers of that length would need 8 GiB: the scripted engine here only
// records where each call's samples lie and touches none of them.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "tests/support/ScriptedInstance.h"

namespace {

class LongBlock : public testing::TestWithParam<uint32_t> {};

// How far into the host's buffer a call's channel starts, in bytes; with
// 32-bit addresses both sides of the comparison wrap alike.
uintptr_t bytesInto(const float* piece, const float* buffer) {
    return reinterpret_cast<uintptr_t>(piece) - reinterpret_cast<uintptr_t>(buffer);
}

}  // namespace

TEST_P(LongBlock, ReachesTheEngineInPiecesThatFollowOnAndCoverIt) {
    const uint32_t frames = GetParam();
    EngineScript script;
    script.recordOnly = true;
    ScriptedInstance host(script, 48000, 16);
    host.activate();
    host.run(frames);
    uint64_t done = 0;
    for (const ProcessCall& call : host.engine().calls) {
        ASSERT_GT(call.count, 0) << "after " << done << " frames";
        const auto expected = static_cast<uintptr_t>(done * sizeof(float));
        for (int channel = 0; channel < 2; ++channel) {
            EXPECT_EQ(bytesInto(call.inputs[channel], host.input(channel).data()), expected) << "input " << channel;
            EXPECT_EQ(bytesInto(call.outputs[channel], host.output(channel).data()), expected) << "output " << channel;
        }
        done += static_cast<uint64_t>(call.count);
    }
    EXPECT_EQ(done, frames);
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongBlock,
                         testing::Values(uint32_t{INT32_MAX}, uint32_t{1} << 31, (uint32_t{1} << 31) + 5, UINT32_MAX));

namespace {

// A buffer as long as a block of 2^31 frames and more, as far as addresses
// go, whose memory is one window of floats mapped again and again: what is
// written at frame j lands in slot j modulo the window. Two such buffers
// with windows of different lengths show by their last writes that the
// whole block was copied, where real buffers would need 8 GiB each.
class RepeatedWindow {
public:
    RepeatedWindow(uint64_t frames, size_t windowFloats) : windowBytes_(windowFloats * sizeof(float)) {
        const uint64_t windows = (frames * sizeof(float) + windowBytes_ - 1) / windowBytes_;
        bytes_ = static_cast<size_t>(windows) * windowBytes_;
        file_ = memfd_create("window", 0);
        if (file_ < 0 || ftruncate(file_, static_cast<off_t>(windowBytes_)) != 0) return;
        void* reserved = mmap(nullptr, bytes_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (reserved == MAP_FAILED) return;
        base_ = static_cast<char*>(reserved);
        for (size_t offset = 0; offset < bytes_; offset += windowBytes_) {
            if (mmap(base_ + offset, windowBytes_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED | MAP_POPULATE, file_, 0) ==
                MAP_FAILED) {
                return;
            }
        }
        mapped_ = true;
    }
    ~RepeatedWindow() {
        if (base_ != nullptr) munmap(base_, bytes_);
        if (file_ >= 0) close(file_);
    }
    RepeatedWindow(const RepeatedWindow&) = delete;
    RepeatedWindow& operator=(const RepeatedWindow&) = delete;

    bool mapped() const { return mapped_; }
    float* data() { return reinterpret_cast<float*>(base_); }

private:
    size_t windowBytes_;
    size_t bytes_ = 0;
    int file_ = -1;
    char* base_ = nullptr;
    bool mapped_ = false;
};

}  // namespace

// Inactive, the block is copied from input to output whatever its length.
TEST(LongInactiveBlock, IsCopiedWhole) {
    if (sizeof(void*) < 8) GTEST_SKIP() << "no 32-bit host can hold a block of 2^31 frames";
    const uint32_t frames = (uint32_t{1} << 31) + 5;
    const size_t inWindow = size_t{1} << 19, outWindow = inWindow + (size_t{1} << 14);  // both whole pages
    RepeatedWindow in(frames, inWindow), out(frames, outWindow);
    ASSERT_TRUE(in.mapped() && out.mapped()) << std::strerror(errno);
    for (size_t i = 0; i < inWindow; ++i) in.data()[i] = static_cast<float>(i);
    std::fill(out.data(), out.data() + outWindow, -1.0f);

    EngineScript script;
    script.inputs = script.outputs = 1;
    ScriptedInstance host(script, 48000, 16);
    host.connect(host.inputPort(0), in.data());
    host.connect(host.outputPort(0), out.data());
    host.run(frames);
    // Output slot r holds what the last frame j of the block with j = r
    // modulo the output's window read from input slot j modulo the input's.
    for (size_t r = 0; r < outWindow; ++r) {
        const uint64_t last = r + (frames - 1 - r) / outWindow * outWindow;
        ASSERT_EQ(out.data()[r], static_cast<float>(last % inWindow)) << "slot " << r;
    }
}
