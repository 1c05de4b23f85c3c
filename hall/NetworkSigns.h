#pragma once

#include "hall/LineLengths.h"

namespace hall {

// Each line's sign where its side's input enters it (even lines take the
// left input, odd ones the right), and the two outputs' tap signs.
inline constexpr float kInputSigns[kLines] = {1, 1, -1, 1, 1, -1, -1, 1, -1, 1, 1, -1, 1, -1, -1, -1};
inline constexpr float kLeftTaps[kLines] = {1, -1, -1, 1, 1, -1, 1, -1, -1, 1, 1, -1, -1, -1, -1, -1};
inline constexpr float kRightTaps[kLines] = {1, -1, -1, -1, -1, 1, -1, -1, 1, -1, -1, -1, -1, -1, -1, 1};

// The two sides' taps are orthogonal over all lines and over each side's
// own lines, so that even a one-sided input's first pass decorrelates.
constexpr float tapProduct(int first, int stride) {
    float sum = 0;
    for (int i = first; i < kLines; i += stride) sum += kLeftTaps[i] * kRightTaps[i];
    return sum;
}
static_assert(tapProduct(0, 1) == 0 && tapProduct(0, 2) == 0 && tapProduct(1, 2) == 0);

}  // namespace hall
