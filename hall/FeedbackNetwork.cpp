/*
 * Runs sixteen recirculating delay lines whose mixed output feeds back through per-line decay
 * filters. After prepare has sized the rings, moveLine and setFilters lay down each line's read
 * path and losses, and process advances them all by a chunk, in vector kernels or in processPlain.
 * Both routes share the same rings, interpolator values and filter state, so successive chunks
 * continue one another. The bit-gathering functions tell whether anything but +0 remains, the
 * condition under which skip may replace process.
 */
#include "hall/FeedbackNetwork.h"

#include <algorithm>
#include <cmath>

#include "engine/IdlePath.h"
#include "hall/NetworkSigns.h"
#include "hall/ValueBits.h"

namespace hall {

void FeedbackNetwork::prepare(uint32_t size) {
    ringSize = size;
    stride = ringSize + kRingGap;
    // Storage only grows, but the stride has changed, so old samples would land in other lines'
    // places; the clear that follows is required. A size of 1024 gives a stride of 1040 and 16640
    // floats.
    if (rings.size() < static_cast<size_t>(kLines) * stride) rings.resize(static_cast<size_t>(kLines) * stride);
    clear();
}

// Silences what sounds but keeps the delays and filter coefficients, so process can go on without
// setting them again.
void FeedbackNetwork::clear() {
    std::fill(rings.begin(), rings.end(), 0.0f);
    written = 0;
    writtenBits = 0;
    std::fill(std::begin(interpolated), std::end(interpolated), 0.0f);
    for (SectionRows& rows : sections) {
        std::fill(std::begin(rows.s1), std::end(rows.s1), 0.0f);
        std::fill(std::begin(rows.s2), std::end(rows.s2), 0.0f);
    }
}

// The interval must be above zero. From 100.25 to 100.75 over 32 frames gives base 100, offset
// 0.25 and step 0.015625, so frame 16 reads 100.5 back. Splitting off the whole part keeps float
// precision for the fraction.
void FeedbackNetwork::moveLine(int line, double from, double to, int interval) {
    const double whole = std::floor(from);
    base[line] = static_cast<uint32_t>(whole);
    offset[line] = static_cast<float>(from - whole);
    step[line] = static_cast<float>((to - from) / interval);
}

void FeedbackNetwork::setFilters(int line, const LineFilters& f) {
    for (int k = 0; k < kShelfSections; ++k) {
        const UnitSvfCoefficients& c = f.section[k];
        SectionRows& rows = sections[k];
        rows.a1[line] = c.a1;
        rows.a2[line] = c.a2;
        rows.g[line] = c.g;
        rows.n1[line] = c.n1;
        rows.n2[line] = c.n2;
    }
    // The quarter is the Hadamard matrix's normalisation, folded in here so that the transform
    // itself needs only additions.
    mixGain[line] = 0.25f * f.gain;
    inputGain[line] = f.gain;
}

void FeedbackNetwork::process(const HallKernels* kernels, int count, int phase, const float* in, float* outLeft,
                              float* outRight) {
    uint32_t bits;
    if (kernels) {
        // Filled by position, so the order must follow NetworkRun's members. The state arrays go
        // in as pointers and are updated in place.
        const NetworkRun run{count,  phase,  written,      ringSize - 1, stride,   rings.data(), base,
                             offset, step,   interpolated, sections,     mixGain,  inputGain,    in,
                             {outLeft, outRight}};
        bits = kernels->network(run);
    } else {
        bits = processPlain(count, phase, in, outLeft, outRight);
    }
    if constexpr (kIdlePath) writtenBits |= bits;
    // Wrapping past 2^32 is harmless, because the power-of-two ring size divides it.
    written += static_cast<uint32_t>(count);
}

uint32_t FeedbackNetwork::processPlain(int count, int phase, const float* in, float* outLeft, float* outRight) {
    const uint32_t mask = ringSize - 1;
    float* const lines = rings.data();
    // The rows in locals, so that the ring writes cannot make the compiler
    // read them again from memory; the state goes back at the end.
    alignas(64) SectionRows rows[kShelfSections];
    std::copy(std::begin(sections), std::end(sections), std::begin(rows));
    alignas(64) float previous[kLines], start[kLines], slope[kLines];
    uint32_t whole[kLines];
    std::copy(std::begin(interpolated), std::end(interpolated), previous);
    std::copy(std::begin(offset), std::end(offset), start);
    std::copy(std::begin(step), std::end(step), slope);
    std::copy(std::begin(base), std::end(base), whole);
    uint32_t bits = 0;
    for (int s = 0; s < count; ++s) {
        const uint32_t t = written + static_cast<uint32_t>(s);
        // Counted from the interval's start rather than accumulated, so no rounding error builds
        // up and splitting an interval into chunks changes nothing.
        const float frames = static_cast<float>(phase + s);
        alignas(64) float z[kLines];
        for (int i = 0; i < kLines; ++i) {
            const float at = start[i] + slope[i] * frames;
            const float centred = at - 0.5f;
            int below = static_cast<int>(centred);
            // The cast truncates toward zero, so a negative value needs one less to become its
            // floor. With at = 0.2, centred is -0.3 and below goes from 0 to -1; then Δ is 1.2,
            // half is 0.1 and a is -0.091.
            below -= static_cast<float>(below) > centred;
            const float half = (at - static_cast<float>(below) - 1) * 0.5f;
            const float a = (half * half - half) - half * half * half;
            // Unsigned arithmetic carries a below of -1 and times before the first sample
            // correctly, once masked.
            const uint32_t back = t - whole[i] - static_cast<uint32_t>(below);
            const float* const ring = lines + static_cast<size_t>(i) * stride;
            z[i] = ring[(back - 1) & mask] + a * (ring[back & mask] - previous[i]);
            previous[i] = z[i];
        }

        alignas(64) float left[kLines / 2], right[kLines / 2];
        for (int j = 0; j < kLines / 2; ++j) {
            left[j] = kLeftTaps[j] * z[j] + kLeftTaps[j + 8] * z[j + 8];
            right[j] = kRightTaps[j] * z[j] + kRightTaps[j + 8] * z[j + 8];
        }
        for (int half = kLines / 4; half >= 1; half /= 2) {
            for (int j = 0; j < half; ++j) {
                left[j] = left[j] + left[j + half];
                right[j] = right[j] + right[j + half];
            }
        }
        outLeft[s] = left[0] * kTapWeight;
        outRight[s] = right[0] * kTapWeight;

        // Four passes of butterflies, in place. They raise the level fourfold, which mixGain takes
        // back.
        for (int half = 1; half < kLines; half <<= 1) {
            for (int j0 = 0; j0 < kLines; j0 += 2 * half) {
                for (int j = j0; j < j0 + half; ++j) {
                    const float a = z[j], b = z[j + half];
                    z[j] = a + b;
                    z[j + half] = a - b;
                }
            }
        }
        const float* const row = in + static_cast<size_t>(s) * kLines;
        for (int i = 0; i < kLines; ++i) z[i] = z[i] * mixGain[i] + inputGain[i] * row[i];
        for (SectionRows& r : rows) {
            for (int i = 0; i < kLines; ++i) {
                z[i] = unitSvfStep(r.a1[i], r.a2[i], r.g[i], r.n1[i], r.n2[i], r.s1[i], r.s2[i], z[i]);
            }
        }
        // Written only after every line has been read and mixed, at the slot of the current time.
        for (int i = 0; i < kLines; ++i) lines[static_cast<size_t>(i) * stride + (t & mask)] = z[i];
        if constexpr (kIdlePath) {
            for (int i = 0; i < kLines; ++i) bits |= __builtin_bit_cast(uint32_t, z[i]);
        }
        // Slot 0 was just written, so its copy past the ring's end must follow at once to stay
        // equal.
        if ((t & mask) == 0) {
            for (int i = 0; i < kLines; ++i) lines[static_cast<size_t>(i) * stride + ringSize] = z[i];
        }
    }
    std::copy(std::begin(previous), std::end(previous), interpolated);
    for (int k = 0; k < kShelfSections; ++k) {
        std::copy(std::begin(rows[k].s1), std::end(rows[k].s1), sections[k].s1);
        std::copy(std::begin(rows[k].s2), std::end(rows[k].s2), sections[k].s2);
    }
    return bits;
}

void FeedbackNetwork::settleState() {
    for (SectionRows& rows : sections) {
        for (int i = 0; i < kLines; ++i) {
            rows.s1[i] = settled(rows.s1[i]);
            rows.s2[i] = settled(rows.s2[i]);
        }
    }
}

// A negative zero sets its sign bit and so counts as not silent; only +0 throughout gives 0.
uint32_t FeedbackNetwork::stateBits() const {
    uint32_t bits = bitsOf(interpolated, kLines);
    for (const SectionRows& rows : sections) bits |= bitsOf(rows.s1, kLines) | bitsOf(rows.s2, kLines);
    return bits;
}

uint32_t FeedbackNetwork::storedBits() const {
    // Takes in the gaps and spare storage too, which clear also zeroes.
    return stateBits() | bitsOf(rings.data(), static_cast<int>(rings.size()));
}

}  // namespace hall
