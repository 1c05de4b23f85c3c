#pragma once

#include <cstddef>
#include <cstdint>

// A copy of some bytes placed so that they end where an inaccessible page
// begins: reading one byte past them faults, in plain and sanitized builds
// alike. The copy starts on an 8-byte boundary, so when the length is not a
// multiple of 8 up to 7 readable bytes of slack remain after it.
class GuardedBytes {
public:
    GuardedBytes(const void* data, size_t size);
    ~GuardedBytes();
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    const uint8_t* data() const { return data_; }
    // The first inaccessible address, which may itself serve as a pointer that
    // must never be read through.
    const uint8_t* guard() const { return mapping_ + readable_; }

private:
    uint8_t* mapping_;
    size_t readable_;
    size_t total_;
    const uint8_t* data_;
};
