/*
 * Sums left-right products and squares in one pass over the chosen window, then normalises once.
 */
#include "acoustics/StereoCorrelation.h"

#include <cmath>

#include "acoustics/Response.h"

std::optional<double> stereoCorrelation(const std::vector<float>& interleaved, int channels, double sampleRate,
                                        double startSeconds, double endSeconds) {
    // Must come before the loop, whose 2 * frame indexing assumes stereo.
    if (channels != 2) return std::nullopt;
    const auto window = windowAfterFirstSound(interleaved, channels, sampleRate, startSeconds, endSeconds);
    if (!window) return std::nullopt;
    double lr = 0, ll = 0, rr = 0;
    for (size_t frame = window->from; frame < window->to; ++frame) {
        const double l = interleaved[2 * frame], r = interleaved[2 * frame + 1];
        lr += l * r;
        ll += l * l;
        rr += r * r;
    }
    // Written as a negated test so that a NaN sum is turned away along with a zero one.
    if (!(ll > 0 && rr > 0)) return std::nullopt;
    return lr / std::sqrt(ll * rr);
}
