/*
 * Folds a signal into one order-sensitive number, so swapped channels or frames generally change
 * it.
 */
#include "tests/support/SampleDigest.h"

#include "tests/support/FloatBits.h"

uint64_t digestOf(const Stereo& signal) {
    uint64_t hash = 0xcbf29ce484222325u;
    const auto add = [&hash](float sample) {
        const uint32_t bits = bitsOf(sample);
        for (int byte = 0; byte < 4; ++byte) {
            // Shifting makes the result independent of the machine's byte order: 0x3f800000 feeds
            // 00, 00, 80, 3f.
            hash ^= (bits >> (8 * byte)) & 0xffu;
            hash *= 0x100000001b3u;
        }
    };
    for (size_t i = 0; i < signal.size(); ++i) {
        add(signal.left[i]);
        add(signal.right[i]);
    }
    return hash;
}
