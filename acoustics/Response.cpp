/*
 * Locates the first sound in an interleaved response and cuts channels and time windows relative
 * to it. Windows are measured from that onset, so leading silence does not shift them.
 */
#include "acoustics/Response.h"

#include <cmath>

size_t firstSoundFrame(const std::vector<float>& interleaved, int channels) {
    const size_t width = static_cast<size_t>(channels);
    size_t frame = 0;
    while (frame < interleaved.size() / width) {
        for (size_t c = 0; c < width; ++c) {
            if (interleaved[frame * width + c] != 0) return frame;
        }
        ++frame;
    }
    // Reached only without sound, when frame equals the number of whole frames.
    return frame;
}

std::vector<double> channelSamples(const std::vector<float>& interleaved, int channels, int channel,
                                   size_t from) {
    const size_t width = static_cast<size_t>(channels);
    std::vector<double> samples;
    for (size_t frame = from; frame < interleaved.size() / width; ++frame) {
        samples.push_back(interleaved[frame * width + static_cast<size_t>(channel)]);
    }
    return samples;
}

std::optional<FrameWindow> windowAfterFirstSound(const std::vector<float>& interleaved, int channels,
                                                 double sampleRate, double startSeconds, double endSeconds) {
    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    const size_t onset = firstSoundFrame(interleaved, channels);
    // Written as a negated test so that NaN times are refused too.
    if (!(startSeconds >= 0 && endSeconds > startSeconds) || onset == frames) return std::nullopt;
    const double from = static_cast<double>(onset) + std::round(startSeconds * sampleRate);
    const double to = static_cast<double>(onset) + std::round(endSeconds * sampleRate);
    // The bounds stay in double until checked, so a far-off time is rejected before the cast. With
    // onset 100 at 48 kHz, 0.1 to 1 s gives [4900, 48100).
    if (!(to > from && to <= static_cast<double>(frames))) return std::nullopt;
    return FrameWindow{static_cast<size_t>(from), static_cast<size_t>(to)};
}
