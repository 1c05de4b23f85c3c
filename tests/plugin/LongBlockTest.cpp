// A host may pass any 32-bit block length. process takes a signed 32-bit
// count, so from 2^31 frames on the block must reach the engine in pieces.
// Buffers of that length take 8 GiB of addresses each, which a 64-bit
// process can reserve without memory behind them.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "tests/support/ScriptedInstance.h"

namespace {

constexpr bool kAddressesForLongBlocks = sizeof(void*) >= 8;

// Addresses reserved for a buffer of `frames` floats, none of them usable.
class AddressRange {
public:
    explicit AddressRange(uint64_t frames) : bytes_(static_cast<size_t>(frames * sizeof(float))) {
        void* reserved = mmap(nullptr, bytes_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (reserved != MAP_FAILED) base_ = static_cast<char*>(reserved);
    }
    ~AddressRange() {
        if (base_ != nullptr) munmap(base_, bytes_);
    }
    AddressRange(const AddressRange&) = delete;
    AddressRange& operator=(const AddressRange&) = delete;

    char* base() const { return base_; }
    size_t bytes() const { return bytes_; }

private:
    size_t bytes_;
    char* base_ = nullptr;
};

// Where the engine's calls lie: the scripted engine only records them and
// touches no sample.
class LongBlock : public testing::TestWithParam<uint32_t> {};

// How far into the host's buffer a call's channel starts, in bytes.
uintptr_t bytesInto(const float* piece, const char* buffer) {
    return reinterpret_cast<uintptr_t>(piece) - reinterpret_cast<uintptr_t>(buffer);
}

}  // namespace

TEST_P(LongBlock, ReachesTheEngineInPiecesThatFollowOnAndCoverIt) {
    if (!kAddressesForLongBlocks) GTEST_SKIP() << "32-bit addresses cannot hold a block of 2^31 frames";
    const uint32_t frames = GetParam();
    EngineScript script;
    script.recordOnly = true;
    ScriptedInstance host(script, 48000, 16);
    std::vector<std::unique_ptr<AddressRange>> buffers;
    for (uint32_t port = host.inputPort(0); port < host.eventPort(); ++port) {
        buffers.push_back(std::make_unique<AddressRange>(frames));
        ASSERT_NE(buffers.back()->base(), nullptr) << std::strerror(errno);
        host.connect(port, buffers.back()->base());
    }
    host.activate();
    host.run(frames);
    uint64_t done = 0;
    for (const ProcessCall& call : host.engine().calls) {
        ASSERT_GT(call.count, 0) << "after " << done << " frames";
        const auto expected = static_cast<uintptr_t>(done * sizeof(float));
        for (int channel = 0; channel < 2; ++channel) {
            EXPECT_EQ(bytesInto(call.inputs[channel], buffers[static_cast<size_t>(channel)]->base()), expected)
                << "input " << channel;
            EXPECT_EQ(bytesInto(call.outputs[channel], buffers[static_cast<size_t>(2 + channel)]->base()), expected)
                << "output " << channel;
        }
        done += static_cast<uint64_t>(call.count);
    }
    EXPECT_EQ(done, frames);
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongBlock,
                         testing::Values(uint32_t{INT32_MAX}, uint32_t{1} << 31, (uint32_t{1} << 31) + 5, UINT32_MAX));

namespace {

// A buffer of at least `frames` floats whose memory is one window of floats
// mapped again and again over its addresses: what is written at frame j
// lands in slot j modulo the window. Two such buffers with windows of
// different lengths show by their last writes that a whole block was
// copied, where real buffers would need 8 GiB each.
class RepeatedWindow {
public:
    RepeatedWindow(uint64_t frames, size_t windowFloats)
        : windowBytes_(windowFloats * sizeof(float)), range_((frames + windowFloats - 1) / windowFloats * windowFloats) {
        file_ = memfd_create("window", 0);
        if (range_.base() == nullptr || file_ < 0 || ftruncate(file_, static_cast<off_t>(windowBytes_)) != 0) return;
        for (size_t offset = 0; offset < range_.bytes(); offset += windowBytes_) {
            if (mmap(range_.base() + offset, windowBytes_, PROT_READ | PROT_WRITE,
                     MAP_SHARED | MAP_FIXED | MAP_POPULATE, file_, 0) == MAP_FAILED) {
                return;
            }
        }
        mapped_ = true;
    }
    ~RepeatedWindow() {
        if (file_ >= 0) close(file_);
    }
    RepeatedWindow(const RepeatedWindow&) = delete;
    RepeatedWindow& operator=(const RepeatedWindow&) = delete;

    bool mapped() const { return mapped_; }
    float* data() { return reinterpret_cast<float*>(range_.base()); }

private:
    size_t windowBytes_;
    AddressRange range_;
    int file_ = -1;
    bool mapped_ = false;
};

}  // namespace

// Inactive, the block is copied from input to output whatever its length.
TEST(LongInactiveBlock, IsCopiedWhole) {
    if (!kAddressesForLongBlocks) GTEST_SKIP() << "32-bit addresses cannot hold a block of 2^31 frames";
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
