#pragma once

#include <random>
#include <vector>

// A block of stereo white noise, the same every run, and outputs to match,
// in the pointer arrays that process takes.
struct StereoBuffers {
    explicit StereoBuffers(int frames) : inLeft(frames), inRight(frames), outLeft(frames), outRight(frames) {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
        for (int i = 0; i < frames; ++i) {
            inLeft[i] = noise(random);
            inRight[i] = noise(random);
        }
    }
    std::vector<float> inLeft, inRight, outLeft, outRight;
    const float* inputs[2] = {inLeft.data(), inRight.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
};
