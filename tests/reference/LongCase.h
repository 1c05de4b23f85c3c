#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/Stereo.h"

// The long case that the reverb is checked with against its independent
// model, and whose output digest every architecture must reproduce: about
// 200 000 frames of noise on both channels in blocks of varying length, under
// a schedule that holds each control beyond both ends of its clamp and at both
// edges of its declared range, every hold long enough for the smoothing to
// settle, with silent stretches after loud ones so that the tails decay
// through the subnormal range to zero.
namespace long_case {

// One stretch of the schedule: the controls held, the input loud or silent.
struct Segment {
    const char* name;
    int frames;
    float decay, roomSize, tailLevel;
    bool silent;
};

// The controls a host leaves in the ports for one run call.
struct Block {
    int length;
    float decay, roomSize, tailLevel;
};

const std::vector<Segment>& segments();
const std::vector<Block>& blocks();  // consecutive; their lengths add up to the input's
const Stereo& input();
int longestBlock();

// Runs every block in order: `runBlock` sets the block's controls, reads
// `length` samples from the two inputs and writes as many to the outputs.
using BlockRunner = std::function<void(const Block& block, const float* inLeft, const float* inRight,
                                       float* outLeft, float* outRight)>;
Stereo render(const BlockRunner& runBlock);

// The name of the segment that `frame` lies in.
std::string segmentAt(size_t frame);

}  // namespace long_case
