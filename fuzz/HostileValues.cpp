/*
 * Decodes fuzzer bytes into sample rates, block lengths, control values and audio that mix
 * ordinary cases with extreme ones. Each function reads a selecting byte first and then the
 * further bytes its choice needs, so how much input is used depends on the values in it. As
 * ByteReader gives zeros past the end, an exhausted input settles on plain cases: 48000 Hz, a
 * length of 64 before the limit, a control's minimum and a silent block.
 */
#include "fuzz/HostileValues.h"

#include <cfloat>
#include <limits>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr double kRateNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kRateInfinity = std::numeric_limits<double>::infinity();

// The array reference supplies N, and the byte wraps round the table: with 11 entries, byte 12
// picks entry 1. One byte reaches at most 256 entries.
template <typename T, size_t N>
const T& pick(ByteReader& reader, const T (&table)[N]) {
    return table[reader.byte() % N];
}

// A pseudo-random sequence from a seed of the input, so that noise costs
// two bytes whatever its length.
class NoiseSource {
public:
    // A zero state would stay zero for ever under the shifts in next(). The 16-bit seed cannot
    // clear the constant's upper half, so the state never starts there.
    explicit NoiseSource(uint16_t seed) : state_(0x9E3779B9u ^ seed) {}
    float next() {  // uniform in [-1, 1]
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Read as signed and divided by 2^31; the largest values round up to exactly 1 as floats,
        // so both ends are included.
        return static_cast<float>(static_cast<int32_t>(state_)) / 2147483648.0f;
    }

private:
    uint32_t state_;
};

}  // namespace

double hostileSampleRate(ByteReader& reader) {
    static const double kRates[] = {
        48000,        44100,      96000,       88200,          192000,      22050,       8000,
        1,            2,          7,           100,            384000,      768000,      1e6,
        1e8,          2147483647, 2147483647.5, 2147483648.0,  1e300,       0,           -48000,
        kRateNaN,     kRateInfinity, -kRateInfinity, 0.5,      44100.5,     1e-300,      4.9e-324,
    };
    const uint8_t choice = reader.byte();
    // 255 is kept out of the table for a whole-number rate of any 32 bits. The other values wrap
    // round the 28 entries, so 30 gives 96000.
    if (choice == 0xFF) return static_cast<double>(static_cast<uint32_t>(reader.u16()) << 16 | reader.u16());
    return kRates[choice % (sizeof kRates / sizeof kRates[0])];
}

uint32_t hostileBlockLength(ByteReader& reader, uint32_t longest) {
    static const uint32_t kLengths[] = {64, 256, 1, 0, 2, 3, 7, 63, 65, 127, 255, 257, 511, 1023, 1024, 4095, 4096};
    const uint8_t kind = reader.byte();
    uint32_t length;
    // Three quarters of the selecting values use the table, which gathers lengths around powers of
    // two; an eighth give an odd length from 1 to 511, and an eighth any 16-bit length.
    if (kind < 0xC0) {
        length = kLengths[kind % (sizeof kLengths / sizeof kLengths[0])];
    } else if (kind < 0xE0) {
        length = 2u * reader.byte() + 1;  // odd
    } else {
        length = reader.u16();
    }
    // Wraps instead of clamping, so long picks spread over the range: with `longest` 1024, 4096
    // becomes 1021, while 1024 itself stays.
    return length % (longest + 1);
}

float hostileControlValue(ByteReader& reader, const ControlPort& port) {
    const float span = port.maximum - port.minimum;
    switch (reader.byte() % 12) {
        case 0: return port.minimum + span * static_cast<float>(reader.u16()) / 65535.0f;
        case 1: return port.minimum;
        case 2: return port.maximum;
        case 3: return port.fallback;
        // From 1 to 256 whole spans below the range, and case 5 the same above it. For a range of
        // -60 to 12, a zero byte gives -132 here and 84 there.
        case 4: return port.minimum - span * static_cast<float>(1 + reader.byte());
        case 5: return port.maximum + span * static_cast<float>(1 + reader.byte());
        case 6: return kNaN;
        case 7: return kInfinity;
        case 8: return -kInfinity;
        case 9: return reader.floatBits();
        case 10: return (reader.byte() & 1) != 0 ? -1e30f : 1e30f;
        default: {
            // Values around the on/off decision: -0.0 equals zero though its bits differ, and
            // 1e-45 becomes the smallest subnormal, which is not zero.
            static const float kToggleLike[] = {0.0f, 1.0f, -0.0f, 1e-45f, -1.0f, 0.5f};
            return pick(reader, kToggleLike);
        }
    }
}

void fillHostileSignal(ByteReader& reader, float* samples, uint32_t count) {
    static const float kPeaks[] = {0.5f, 1.0f, 0.25f, 0.01f, 1e-6f, 1e-40f, 2.0f, 16.0f,
                                   1000.0f, 65536.0f, 65537.0f, 1e9f, 1e30f, FLT_MAX, 0.0f};
    static const float kSpecials[] = {kNaN, -kNaN, kInfinity, -kInfinity, FLT_MAX, -FLT_MAX,
                                      1e30f, -1e30f, 1e-45f, -0.0f, 65537.0f};
    const uint8_t kind = reader.byte();
    // Read for every kind, also for those that ignore it, so the kind's own bytes start at the
    // same place.
    const float peak = pick(reader, kPeaks);
    switch (kind % 9) {
        case 0:
            for (uint32_t i = 0; i < count; ++i) samples[i] = 0.0f;
            break;
        case 1:
        case 2: {  // noise; as a burst, with non-finite and huge samples within it
            NoiseSource noise(reader.u16());
            for (uint32_t i = 0; i < count; ++i) samples[i] = peak * noise.next();
            if (kind % 9 == 2 && count > 0) {
                // One to eight samples are overwritten; two may hit the same slot, the later one
                // staying.
                for (int burst = reader.byte() % 8 + 1; burst > 0; --burst) {
                    const float special = pick(reader, kSpecials);
                    samples[reader.u16() % count] = special;
                }
            }
            break;
        }
        case 3: {  // impulse
            for (uint32_t i = 0; i < count; ++i) samples[i] = 0.0f;
            // An empty block has no slot to take, and the remainder by zero must not be reached.
            if (count > 0) samples[reader.u16() % count] = (reader.byte() & 1) != 0 ? -peak : peak;
            break;
        }
        case 4: {  // DC
            const float level = (reader.byte() & 1) != 0 ? -peak : peak;
            for (uint32_t i = 0; i < count; ++i) samples[i] = level;
            break;
        }
        case 5: {  // square wave
            // The added 1 keeps the divisor below from being zero. A byte of 2 gives three samples
            // up, then three down.
            const uint32_t half = reader.byte() + 1u;
            for (uint32_t i = 0; i < count; ++i) samples[i] = (i / half) % 2 == 0 ? peak : -peak;
            break;
        }
        case 6:  // Nyquist
            for (uint32_t i = 0; i < count; ++i) samples[i] = i % 2 == 0 ? peak : -peak;
            break;
        case 7: {  // wholly non-finite
            const float special = pick(reader, kSpecials);
            for (uint32_t i = 0; i < count; ++i) samples[i] = special;
            break;
        }
        default: {  // a cycle of raw bit patterns
            float cycle[16];
            // Only the first `length` entries are filled, and the remainder below never reaches
            // past them.
            const uint32_t length = reader.byte() % 16 + 1;
            for (uint32_t k = 0; k < length; ++k) cycle[k] = reader.floatBits();
            for (uint32_t i = 0; i < count; ++i) samples[i] = cycle[i % length];
            break;
        }
    }
}
