#include "tests/reference/LongCase.h"

#include <algorithm>
#include <cstdint>

namespace long_case {

namespace {

// The clamps act on the smoothed Decay (0 to 1), the smoothed Roomsize (0.1
// to 5) and the Tail level as it is (0 to 1); the declared ranges are 0.1 to
// 1, 0.01 to 5 and 0.1 to 1. Each control is held beyond each end of its clamp
// and at each edge of its declared range for 12 000 samples, in which the
// smoothing (time constant about 1000 samples) comes within 0.999^12000, 6e-6,
// of the whole way to the control.
constexpr int kHold = 12000;

const std::vector<Segment> kSegments = {
    {"defaults, gliding in after prepare", kHold, 0.81f, 0.8f, 0.81f, false},
    {"Decay at its declared maximum 1", kHold, 1.0f, 0.8f, 0.81f, false},
    {"Decay above its clamp", kHold, 1.5f, 0.8f, 0.5f, false},
    {"Decay below its clamp", kHold, -0.5f, 0.8f, 0.81f, false},
    // No feedback: the blocker's tail alone decays through the subnormals.
    {"Decay below its clamp, silence", 20000, -0.5f, 0.8f, 0.81f, true},
    {"Roomsize at its declared maximum 5", kHold, 0.5f, 5.0f, 0.81f, false},
    {"Roomsize above its clamp", kHold, 0.7f, 7.5f, 0.81f, false},
    {"Roomsize at its declared minimum 0.01", kHold, 0.7f, 0.01f, 0.81f, false},
    {"Roomsize below zero", kHold, 0.7f, -2.0f, 0.81f, false},
    {"Tail level at its declared maximum 1", kHold, 0.81f, 1.3f, 1.0f, false},
    {"Tail level above its clamp", kHold, 0.81f, 1.3f, 1.75f, false},
    {"Tail level below its clamp", kHold, 0.81f, 1.3f, -0.5f, false},
    {"Tail level at its declared minimum 0.1", kHold, 0.81f, 1.3f, 0.1f, false},
    {"Decay at its declared minimum 0.1", kHold, 0.1f, 0.1f, 0.81f, false},
    // Feedback 0.1 over delays of at most 628 samples: every comb and the
    // blocker decay below the smallest normal float and flush to zero.
    {"Decay at its declared minimum 0.1, silence", 30000, 0.1f, 0.1f, 0.81f, true},
};

// Odd and even, below and above a chunk of the fast kernels, up to 4096.
const int kBlockLengths[] = {1, 2, 3, 5, 8, 13, 31, 64, 100, 256, 511, 1024, 4096, 7, 777, 2000, 9, 4095};

std::vector<Block> makeBlocks() {
    std::vector<Block> blocks;
    size_t next = 0;
    for (const Segment& segment : kSegments) {
        for (int done = 0; done < segment.frames;) {
            const int length = std::min(kBlockLengths[next++ % std::size(kBlockLengths)], segment.frames - done);
            blocks.push_back(Block{length, segment.decay, segment.roomSize, segment.tailLevel});
            done += length;
        }
    }
    return blocks;
}

// xorshift32; each sample uniform in [-0.25, 0.25), the channels drawn in turn.
Stereo makeInput() {
    Stereo input;
    uint32_t state = 0x9e3779b9u;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(static_cast<int32_t>(state)) * 0x1p-33f;
    };
    for (const Segment& segment : kSegments) {
        for (int n = 0; n < segment.frames; ++n) {
            const float left = next();
            const float right = next();
            input.left.push_back(segment.silent ? 0.0f : left);
            input.right.push_back(segment.silent ? 0.0f : right);
        }
    }
    return input;
}

}  // namespace

std::string segmentAt(size_t frame) {
    for (const Segment& segment : kSegments) {
        if (frame < static_cast<size_t>(segment.frames)) return segment.name;
        frame -= static_cast<size_t>(segment.frames);
    }
    return "beyond the schedule";
}

const std::vector<Segment>& segments() { return kSegments; }

const std::vector<Block>& blocks() {
    static const std::vector<Block> blocks = makeBlocks();
    return blocks;
}

const Stereo& input() {
    static const Stereo input = makeInput();
    return input;
}

int longestBlock() { return *std::max_element(std::begin(kBlockLengths), std::end(kBlockLengths)); }

Stereo render(const BlockRunner& runBlock) {
    const Stereo& in = input();
    Stereo out = silentStereo(in.size());
    size_t done = 0;
    for (const Block& block : blocks()) {
        runBlock(block, in.left.data() + done, in.right.data() + done, out.left.data() + done,
                 out.right.data() + done);
        done += static_cast<size_t>(block.length);
    }
    return out;
}

}  // namespace long_case
