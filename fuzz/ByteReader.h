#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Reads a fuzzer input front to back. Past the end every field reads as zero
// or empty, so a short input still decodes to a complete case.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t byte() { return offset_ < size_ ? data_[offset_++] : 0; }

    uint16_t u16() {
        const uint16_t low = byte();
        return static_cast<uint16_t>(low | byte() << 8);
    }

    // Any 32-bit pattern: NaNs, infinities and subnormals included.
    float floatBits() {
        uint32_t bits = 0;
        for (int shift = 0; shift < 32; shift += 8) bits |= static_cast<uint32_t>(byte()) << shift;
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // The bytes up to the next NUL or the end; the NUL is consumed.
    const uint8_t* text(size_t& length) {
        const uint8_t* start = data_ + offset_;
        length = 0;
        while (offset_ < size_ && data_[offset_] != 0) ++offset_, ++length;
        if (offset_ < size_) ++offset_;
        return start;
    }

    const uint8_t* rest(size_t& length) {
        length = size_ - offset_;
        const uint8_t* start = data_ + offset_;
        offset_ = size_;
        return start;
    }

    bool atEnd() const { return offset_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t offset_ = 0;
};
