#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// A rendered response as the meters read it: interleaved frames, its sound
// starting at its first frame with a non-zero sample on any channel (the
// silence a host renders before it, pre-delay aside, is not part of it).

// The first frame with sound; the number of frames when there is none.
size_t firstSoundFrame(const std::vector<float>& interleaved, int channels);

// One channel's samples from frame `from` to the end, in double.
std::vector<double> channelSamples(const std::vector<float>& interleaved, int channels, int channel,
                                   size_t from = 0);

// Frames [from, to) of a response.
struct FrameWindow {
    size_t from, to;
};

// From startSeconds to endSeconds after the first sound, each rounded to the
// nearest frame; none unless it holds a frame and lies wholly inside the
// response.
std::optional<FrameWindow> windowAfterFirstSound(const std::vector<float>& interleaved, int channels,
                                                 double sampleRate, double startSeconds, double endSeconds);
