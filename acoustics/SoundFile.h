#pragma once

#include <string>
#include <vector>

// A whole sound file in memory as interleaved 32-bit floats.
struct Sound {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;
};

// Any format libsndfile reads; throws std::runtime_error with its message.
Sound readSound(const std::string& path);
void writeSound(const std::string& path, const Sound& sound);  // WAV, 32-bit float
