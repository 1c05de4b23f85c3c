#pragma once

#include <cstdint>
#include <cstring>

// A float's bit pattern: what the tests compare, so that -0.0 and +0.0 or two
// NaNs are told apart.
inline uint32_t bitsOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
