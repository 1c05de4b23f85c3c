/*
 * Fills a stereo signal from one seeded generator, so equal seeds give equal signals.
 */
#include "tests/support/WhiteNoise.h"

Stereo noise(size_t frames, uint32_t seed) {
    Stereo signal = silentStereo(frames);
    WhiteNoise draw(seed);
    for (size_t i = 0; i < frames; ++i) {
        signal.left[i] = draw.next();
        signal.right[i] = draw.next();
    }
    return signal;
}
