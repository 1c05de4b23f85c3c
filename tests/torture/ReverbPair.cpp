/*
 * Runs the same signal through two hosted instances and the mirror, block by block, then compares
 * the three outputs bit for bit and checks that the samples are clean. The tail check builds on
 * that: it feeds silence through the same run and looks into the mirror's rings and histories to
 * learn when the tail has ended. The cycle of block lengths continues from one run call to the
 * next, so how a signal is split depends on earlier calls.
 */
#include "tests/support/FloatBits.h"
#include "tests/torture/ReverbPair.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <tuple>

namespace {

const uint32_t kBlockLengths[] = {1, 333, 64, 4096, 7, 1024};


// Masking the sign bit lets -0.0 count as zero; testing the bits keeps a subnormal from passing as
// zero under denormals-are-zero.
bool isZero(const float* samples, size_t count) {
    return std::all_of(samples, samples + count, [](float s) { return (bitsOf(s) & 0x7FFFFFFFu) == 0; });
}

template <size_t N>
bool isZero(const float (&samples)[N]) {
    return isZero(samples, N);
}

// Every ring and history exactly zero. The output alone cannot tell: near
// FLT_MIN the DC blocker flushes the differences of a still-circulating tail.
bool isIdle(const Duskhaven& e) {
    for (int comb = 0; comb < kCombs; ++comb) {
        if (!isZero(e.ring(static_cast<Comb>(comb)), kCombTable[comb].ringSize)) return false;
    }
    return isZero(e.sumLeft) && isZero(e.dcLeft) && isZero(e.sumRight) && isZero(e.dcRight);
}

}  // namespace

bool isCleanSample(float sample) {
    // With the sign masked off, bit patterns order like magnitudes: 1.0f is 0x3F800000, while
    // infinity is 0x7F800000 and NaNs lie above it, so the one upper bound rejects both.
    const uint32_t magnitude = bitsOf(sample) & 0x7FFFFFFFu;
    const bool subnormal = magnitude != 0 && magnitude < 0x00800000u;
    return !subnormal && magnitude <= bitsOf(1.0f);
}

// module_ is declared before the instances, so it is built before they take its descriptor and
// outlives them.
ReverbPair::ReverbPair()
    : inPlace_(module_.descriptor(), 48000, 0), separate_(module_.descriptor(), 48000, 0) {
    inPlace_.activate();
    separate_.activate();
}

ReverbPair::~ReverbPair() {
    inPlace_.deactivate();
    separate_.deactivate();
}

void ReverbPair::setPort(int p, float value) {
    inPlace_.control(static_cast<uint32_t>(p)) = value;
    separate_.control(static_cast<uint32_t>(p)) = value;
    mirror_.setPort(p, value);
}

void ReverbPair::runBlock(HostedInstance& host, bool inPlace, const float* left, const float* right, uint32_t length,
                          float* outLeft, float* outRight) {
    // The host's buffers are exactly one block long, so the sanitizer build
    // reports any sample read or written beyond the block.
    std::vector<float> in[2] = {std::vector<float>(left, left + length), std::vector<float>(right, right + length)};
    std::vector<float> out[2] = {std::vector<float>(length), std::vector<float>(length)};
    for (int c = 0; c < 2; ++c) {
        host.connect(host.inputPort(c), in[c].data());
        host.connect(host.outputPort(c), inPlace ? in[c].data() : out[c].data());
    }
    host.run(length);
    const std::vector<float>* results = inPlace ? in : out;
    std::copy(results[0].begin(), results[0].end(), outLeft);
    std::copy(results[1].begin(), results[1].end(), outRight);
}

::testing::AssertionResult ReverbPair::run(const Stereo& input, Stereo* output) {
    const size_t total = input.left.size();
    Stereo a = silentStereo(total);
    Stereo b = a, m = a;
    for (size_t start = 0; start < total;) {
        // The length index survives the call: 500 samples on a fresh pair split into 1, 333, 64
        // and a last block cut from 4096 to 102, and the next call starts at 7.
        const uint32_t length = static_cast<uint32_t>(
            std::min<size_t>(kBlockLengths[nextLength_++ % std::size(kBlockLengths)], total - start));
        const float* left = &input.left[start];
        const float* right = &input.right[start];
        runBlock(inPlace_, true, left, right, length, &a.left[start], &a.right[start]);
        runBlock(separate_, false, left, right, length, &b.left[start], &b.right[start]);
        mirror_.run(left, right, length, &m.left[start], &m.right[start]);
        start += length;
    }
    using Samples = std::tuple<float, float, float, const char*>;
    for (size_t i = 0; i < total; ++i) {
        for (const auto& [x, y, z, channel] : {Samples{a.left[i], b.left[i], m.left[i], "left"},
                                               Samples{a.right[i], b.right[i], m.right[i], "right"}}) {
            // Bits are compared because float equality would fail identical NaNs and, under
            // denormals-are-zero, take a subnormal for zero. Once all three agree, checking x
            // covers the others.
            if (bitsOf(x) != bitsOf(y) || bitsOf(x) != bitsOf(z)) {
                return ::testing::AssertionFailure() << channel << " sample " << i << ": in place " << x
                                                     << ", separate " << y << ", mirror " << z;
            }
            if (!isCleanSample(x)) {
                return ::testing::AssertionFailure() << channel << " sample " << i << " is " << x << " (bits 0x"
                                                     << std::hex << bitsOf(x) << ")";
            }
        }
    }
    if (output != nullptr) *output = std::move(a);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ReverbPair::silenceUntilZero(uint64_t budget) {
    const size_t block = 1 << 14;
    const Stereo silence = silentStereo(block);
    Stereo output;
    // The budget rounds up to whole blocks: 4,000,000 samples allow 245 blocks of 16384.
    for (uint64_t fed = 0; fed < budget; fed += block) {
        if (auto result = run(silence, &output); !result) return result;
        // Only the mirror's state is inspected; the extra block below then tests the instances'
        // output as well.
        if (!isIdle(mirror_.engine())) continue;
        // Nothing left in any ring or history: silence in, exact zeros out.
        if (auto result = run(silence, &output); !result) return result;
        if (!isZero(output.left.data(), block) || !isZero(output.right.data(), block)) {
            return ::testing::AssertionFailure() << "idle after " << fed << " silent samples, yet sounding";
        }
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "still holding a tail after " << budget << " silent samples";
}
