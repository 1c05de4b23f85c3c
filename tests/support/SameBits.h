#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

#include "tests/support/Stereo.h"

// Equal to the bit on both channels, so that -0.0 and +0.0 or two NaNs are
// told apart; otherwise names the first sample that differs and, where
// `placeOf` is given, what its frame is part of.
testing::AssertionResult sameBits(const Stereo& expected, const Stereo& actual,
                                  const std::function<std::string(size_t frame)>& placeOf = {});
