#pragma once

#include <cstdint>
#include <vector>

#include "hall/DecayDesign.h"
#include "hall/HallKernels.h"
#include "hall/LineLengths.h"
#include "hall/StateVariableFilter.h"

namespace hall {

// The feedback delay network: sixteen delay lines, each read through a
// first-order all-pass interpolator, mixed by the 16-point Hadamard matrix
// divided by 4 (orthogonal, so lossless; applied as a fast Walsh-Hadamard
// transform, 64 additions, and one exact scaling), and written back with
// the line's own input added through the line's absorbing filters:
//
//   z_i = read_i(t - d_i(t));   w = H z / 4;   line_i(t) = absorb_i(w_i + in_i(t))
//
// where absorb_i's gain, the product of its sections' m0, scales w_i and the
// input before its unit sections (StateVariableFilter.h).
//
// The outputs tap the z_i. A line's loss is taken where sound enters it, so
// what a line holds has already lost what its pass costs: when the decay
// grows longer, the sound already in the lines comes out as loud as it
// would have, where a loss taken at the output would let it out up to
// 15 dB louder than the steady level. The two outputs tap every line with
// orthogonal sign patterns, so that the two sides decorrelate.
//
// A line's delay moves in a straight line over each grid interval, sample
// by sample. Its read is d = D0 + Δ with Δ in [0.5, 1.5) and the all-pass
//
//   y = x(t - D0 - 1) + a × (x(t - D0) - y[-1])
//
// which passes every frequency at unit gain for any |a| < 1, so the
// modulation costs the tail none of its highs. The delay Δ asks for
// a = (1 - Δ) / (1 + Δ) = -h / (1 + h) with h = (Δ - 1) / 2 in [-1/4, 1/4);
// a = (h² - h) - h³, the series to its third term, is within h⁴ of it, so
// the read is off by under a hundredth of a sample and needs no division.
// At a whole-sample delay a = 0 and the read is exact.
//
// The lines run side by side, sample by sample: every per-line value is a
// row of kLines numbers, and each step is the same operation on every line
// of a row, so that a vector of lanes can take several lines at once. The
// taps sum in a tree over halves (lines i and i + 8, then i and i + 4, ...),
// an order that lanes keep as well.
class FeedbackNetwork {
public:
    static constexpr int kMaxChunk = 32;
    static constexpr float kTapWeight = 0.25f;

    // Lines of `ringSize` samples each (a power of two), silent.
    void prepare(uint32_t ringSize);
    void clear();

    // Over the coming `interval` frames, `line` reads from `from` samples
    // back at the first to `to` at the frame after the last.
    void moveLine(int line, double from, double to, int interval);
    // Where `line` reads `phase` frames into the interval, as process has it:
    // for inspection.
    double delay(int line, int phase) const {
        return base[line] + static_cast<double>(offset[line] + step[line] * static_cast<float>(phase));
    }
    void setFilters(int line, const LineFilters& filters);

    // `count` frames, `phase` frames into the grid interval, in `kernels`'
    // instruction set, or the plain code without them. `in` holds a row of
    // kLines values per frame, what enters each line.
    void process(const HallKernels* kernels, int count, int phase, const float* in, float* outLeft,
                 float* outRight);

    // For the idle path. The bits of every value process stores into the
    // rings, ORed, until the engine takes them and sets it to 0.
    uint32_t writtenBits = 0;
    // The bits of what the interpolators and the filters carry from sample
    // to sample, ORed.
    uint32_t stateBits() const;
    // Those of every slot of the rings and of the state: for inspection.
    uint32_t storedBits() const;
    // process for rings and state of +0, which would store +0 again: the
    // position moves on.
    void skip(int count) { written += static_cast<uint32_t>(count); }
    // The filters' state below kStallingState to +0 (StateVariableFilter.h).
    void settleState();

private:
    // The bits of every value it stored into the rings, ORed, as the
    // kernels give them.
    uint32_t processPlain(int count, int phase, const float* in, float* outLeft, float* outRight);

    // The rings lie a cache line apart beyond their power-of-two size: at a
    // power-of-two stride the sixteen writes of a frame, and many reads,
    // would fall into one set of the first-level cache, whose ways they
    // overflow. The first slot after a ring's end holds a copy of its first,
    // so that the interpolator's two taps are always side by side.
    static constexpr uint32_t kRingGap = 16;

    std::vector<float> rings;  // line i's ring from i × stride
    uint32_t ringSize = 1;
    uint32_t stride = 1;
    uint32_t written = 0;
    uint32_t base[kLines] = {};
    alignas(64) float offset[kLines] = {};  // the delay is base + offset + step × frames into the interval
    alignas(64) float step[kLines] = {};
    alignas(64) float interpolated[kLines] = {};
    alignas(64) SectionRows sections[kShelfSections] = {};
    alignas(64) float mixGain[kLines] = {};
    alignas(64) float inputGain[kLines] = {};
};

}  // namespace hall
