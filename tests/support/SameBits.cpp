/*
 * Compares two signals by bit pattern and explains the first mismatch. Lengths are checked first,
 * then frames in order, left before right, so the earliest differing frame is reported.
 */
#include "tests/support/SameBits.h"

#include <cstdio>

#include "tests/support/FloatBits.h"

namespace {

std::string described(float sample) {
    // The text needs 11 bytes: the prefix 0x, eight digits and the terminator. 1.0f reads
    // 0x3f800000.
    char bits[16];
    std::snprintf(bits, sizeof bits, "0x%08x", static_cast<unsigned>(bitsOf(sample)));
    return testing::PrintToString(sample) + " (bits " + bits + ")";
}

}  // namespace

testing::AssertionResult sameBits(const Stereo& expected, const Stereo& actual,
                                  const std::function<std::string(size_t frame)>& placeOf) {
    // Both channels are checked because size() looks at the left one only, and the loop below
    // indexes both by it.
    if (expected.left.size() != actual.left.size() || expected.right.size() != actual.right.size()) {
        return testing::AssertionFailure() << "lengths " << expected.size() << " and " << actual.size();
    }
    for (size_t i = 0; i < expected.size(); ++i) {
        for (int channel = 0; channel < 2; ++channel) {
            const float e = channel == 0 ? expected.left[i] : expected.right[i];
            const float a = channel == 0 ? actual.left[i] : actual.right[i];
            if (bitsOf(e) != bitsOf(a)) {
                testing::AssertionResult failure = testing::AssertionFailure();
                failure << (channel == 0 ? "left" : "right") << " sample " << i;
                // An empty std::function tests false; calling it would throw.
                if (placeOf) failure << " (" << placeOf(i) << ")";
                return failure << ": expected " << described(e) << ", got " << described(a);
            }
        }
    }
    return testing::AssertionSuccess();
}
