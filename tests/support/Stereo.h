#pragma once

#include <cstddef>
#include <vector>

// Two channels of samples as the tests feed and collect them, both of the
// same length.
struct Stereo {
    std::vector<float> left, right;
    size_t size() const { return left.size(); }
};

// `frames` zeros on both channels.
Stereo silentStereo(size_t frames);
