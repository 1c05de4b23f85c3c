#pragma once
// The feedback network's frames in vectors of L lanes, each lane one line
// and each operation the plain loop's own on that line, rounded alike: the
// all-pass reads, the taps' tree over halves, the Hadamard transform's
// butterflies (those within a vector by shuffles), the input, the
// absorbing sections. A stretch never reads what it writes (every line is
// longer than a grid interval plus the modulation and the two taps), so
// its writes wait in rows of the frame and go to the rings at its end.
//
// Internal linkage, as for every kernel header: no copy built with wider
// instructions can stand in for the baseline one at link time.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/IdlePath.h"
#include "hall/FeedbackNetwork.h"
#include "hall/HallKernels.h"
#include "hall/LaneBits.h"
#include "hall/NetworkSigns.h"

namespace {

// One stage of the Hadamard transform over the lines in vectors: lines j and
// j + half (j's bit `half` clear) become their sum and difference.
template <class L, int half, class F>
void butterflies(F (&z)[hall::kLines / L::kLanes]) {
    constexpr int kVectors = hall::kLines / L::kLanes;
    if constexpr (half < L::kLanes) {
        for (int k = 0; k < kVectors; k += 2) L::template butterfly<half>(z[k], z[k + 1]);
    } else {
        constexpr int apart = half / L::kLanes;
        for (int first = 0; first < kVectors; first += 2 * apart) {
            for (int k = first; k < first + apart; ++k) {
                const F a = z[k], b = z[k + apart];
                z[k] = L::add(a, b);
                z[k + apart] = L::sub(a, b);
            }
        }
    }
}

// One stretch of the network, its state in members so that the compiler
// keeps them in registers or at fixed places on the stack.
template <class L>
class NetworkStretch {
    using F = typename L::F;
    using I = typename L::I;
    static constexpr int kLines = hall::kLines;
    static constexpr int kVectors = kLines / L::kLanes;
    static constexpr int kSections = hall::kShelfSections;
    static_assert(kVectors % 2 == 0, "the butterflies within a vector take two at a time");

public:
    explicit NetworkStretch(const hall::NetworkRun& run) : run_(run) {
        for (int k = 0; k < kVectors; ++k) {
            const int line = k * L::kLanes;
            previous[k] = L::load(run.interpolated + line);
            start[k] = L::load(run.offset + line);
            slope[k] = L::load(run.step + line);
            leftTaps[k] = L::load(hall::kLeftTaps + line);
            rightTaps[k] = L::load(hall::kRightTaps + line);
            mixGain[k] = L::load(run.mixGain + line);
            inputGain[k] = L::load(run.inputGain + line);
            uint32_t firsts[L::kLanes];
            for (int j = 0; j < L::kLanes; ++j) firsts[j] = static_cast<uint32_t>(line + j) * run.stride;
            ringStart[k] = L::loadIndex(firsts);
            whole[k] = L::loadIndex(run.base + line);
            for (int section = 0; section < kSections; ++section) {
                s1[section][k] = L::load(run.sections[section].s1 + line);
                s2[section][k] = L::load(run.sections[section].s2 + line);
            }
        }
    }

    // Each frame passes through six steps, two frames at a time: its reads,
    // its taps and mixing, and the four sections. Round r reads frames 2r
    // and 2r + 1, mixes the two before them, and has section k take the
    // two before the pair that section k - 1 takes, so that no step of a
    // round waits on another of the same round, and each section's
    // coefficients serve two frames. Only the first and the last rounds
    // have steps without frames.
    // The bits of every value stored into the rings, ORed.
    uint32_t run() {
        const int count = run_.count;
        for (int n = 0; n < count; ++n) place(n);
        if (count % 2 == 0 && count >= 2 * (kSteps - 1)) {
            // Whole pairs: the first and last rounds' steps known here.
            filling(std::make_integer_sequence<int, kSteps - 1>());
            for (int r = kSteps - 1; 2 * r < count; ++r) {
                fullRound(r);
            }
            draining(count, std::make_integer_sequence<int, kSteps - 1>());
        } else {
            int r = 0;
            for (; r < kSteps - 1; ++r) edgeRound(r);
            for (; 2 * r + 1 < count; ++r) fullRound(r);
            for (; 2 * (r - kSteps + 1) < count; ++r) edgeRound(r);
        }
        const uint32_t bits = writeRings();
        for (int k = 0; k < kVectors; ++k) {
            const int line = k * L::kLanes;
            L::store(run_.interpolated + line, previous[k]);
            for (int section = 0; section < kSections; ++section) {
                L::store(run_.sections[section].s1 + line, s1[section][k]);
                L::store(run_.sections[section].s2 + line, s2[section][k]);
            }
        }
        return bits;
    }

private:
    static constexpr int kSteps = 2 + kSections;

    __attribute__((always_inline)) void fullRound(int r) {
        read(2 * r);
        absorbTwo(0, 2 * r - 4);
        read(2 * r + 1);
        absorbTwo(1, 2 * r - 6);
        mix(2 * r - 2);
        absorbTwo(2, 2 * r - 8);
        mix(2 * r - 1);
        absorbTwo(3, 2 * r - 10);
    }

    // Round r of the first ones: the steps that have frames yet.
    template <int r>
    __attribute__((always_inline)) void fillingRound() {
        read(2 * r);
        read(2 * r + 1);
        if constexpr (r >= 1) {
            mix(2 * r - 2);
            mix(2 * r - 1);
        }
        sectionsFrom<0, r - 2>(2 * r - 4);
    }
    template <int... r>
    void filling(std::integer_sequence<int, r...>) {
        (fillingRound<r>(), ...);
    }

    // Round count / 2 + j, after the last read: the steps that still have
    // frames.
    template <int j>
    __attribute__((always_inline)) void drainingRound(int count) {
        if constexpr (j == 0) {
            mix(count - 2);
            mix(count - 1);
        }
        sectionsFrom<(j > 1 ? j - 1 : 0), kSections - 1>(count + 2 * j - 4);
    }
    template <int... j>
    void draining(int count, std::integer_sequence<int, j...>) {
        (drainingRound<j>(count), ...);
    }

    // Sections first to last, section k on the pair that starts at
    // `frame` - 2k.
    template <int first, int last>
    __attribute__((always_inline)) void sectionsFrom(int frame) {
        if constexpr (first <= last && first < kSections) {
            absorbTwo(first, frame - 2 * first);
            sectionsFrom<first + 1, last>(frame);
        }
    }

    void edgeRound(int r) {
        const auto has = [this](int frame) { return frame >= 0 && frame < run_.count; };
        for (int frame : {2 * r, 2 * r + 1}) {
            if (has(frame)) read(frame);
        }
        for (int frame : {2 * r - 2, 2 * r - 1}) {
            if (has(frame)) mix(frame);
        }
        for (int section = 0; section < kSections; ++section) {
            for (int frame : {2 * r - 4 - 2 * section, 2 * r - 3 - 2 * section}) {
                if (has(frame)) absorb(section, frame);
            }
        }
    }

    // Frame n's all-pass reads, into rows[n].
    // Frame n's all-pass coefficients and where its taps lie, into
    // weights[n] and taps[n].
    __attribute__((always_inline)) void place(int n) {
        const F half = L::broadcast(0.5f), one = L::broadcast(1.0f);
        const I mask = L::broadcastIndex(run_.mask), oneIndex = L::broadcastIndex(1);
        const I now = L::broadcastIndex(run_.written + static_cast<uint32_t>(n));
        const F frames = L::broadcast(static_cast<float>(run_.phase + n));
        for (int k = 0; k < kVectors; ++k) {
            const F at = L::add(start[k], L::mul(slope[k], frames));
            I below;
            F belowFloat;
            L::floorOf(L::sub(at, half), below, belowFloat);
            const F h = L::mul(L::sub(L::sub(at, belowFloat), one), half);
            const F h2 = L::mul(h, h);
            L::store(weights[n] + k * L::kLanes, L::sub(L::sub(h2, h), L::mul(h2, h)));
            // back - 1 and back: a pair, also across the ring's end (see FeedbackNetwork.h).
            const I back = L::subIndex(L::subIndex(now, whole[k]), below);
            L::storeIndex(taps[n] + k * L::kLanes, L::addIndex(ringStart[k], L::andIndex(L::subIndex(back, oneIndex), mask)));
        }
    }

    // Frame n's all-pass reads, into rows[n].
    __attribute__((always_inline)) void read(int n) {
        for (int k = 0; k < kVectors; ++k) {
            F older, newer;
            L::gatherPairs(run_.rings, taps[n] + k * L::kLanes, older, newer);
            const F a = L::load(weights[n] + k * L::kLanes);
            previous[k] = L::add(older, L::mul(a, L::sub(newer, previous[k])));
            L::store(rows[n] + k * L::kLanes, previous[k]);
        }
    }

    // Frame n's taps, mixing and input, in place.
    __attribute__((always_inline)) void mix(int n) {
        F z[kVectors];
        for (int k = 0; k < kVectors; ++k) z[k] = L::load(rows[n] + k * L::kLanes);
        F left[kVectors / 2], right[kVectors / 2];
        for (int k = 0; k < kVectors / 2; ++k) {
            left[k] = L::add(L::mul(leftTaps[k], z[k]), L::mul(leftTaps[k + kVectors / 2], z[k + kVectors / 2]));
            right[k] = L::add(L::mul(rightTaps[k], z[k]), L::mul(rightTaps[k + kVectors / 2], z[k + kVectors / 2]));
        }
        for (int m = kVectors / 2; m > 1; m /= 2) {
            for (int k = 0; k < m / 2; ++k) {
                left[k] = L::add(left[k], left[k + m / 2]);
                right[k] = L::add(right[k], right[k + m / 2]);
            }
        }
        float leftSum, rightSum;
        L::sumHalves(left[0], right[0], leftSum, rightSum);
        run_.out[0][n] = leftSum * hall::FeedbackNetwork::kTapWeight;
        run_.out[1][n] = rightSum * hall::FeedbackNetwork::kTapWeight;

        butterflies<L, 1>(z);
        butterflies<L, 2>(z);
        butterflies<L, 4>(z);
        butterflies<L, 8>(z);
        const float* const in = run_.in + static_cast<size_t>(n) * kLines;
        for (int k = 0; k < kVectors; ++k) {
            L::store(rows[n] + k * L::kLanes,
                     L::add(L::mul(z[k], mixGain[k]), L::mul(inputGain[k], L::load(in + k * L::kLanes))));
        }
    }

    // Absorbing section `section` on frame `frame`'s row, in place, and with
    // the same coefficients on the next frame's.
    __attribute__((always_inline)) void absorbTwo(int section, int frame) { absorb(section, frame, 2); }

    __attribute__((always_inline)) void absorb(int section, int frame, int frames = 1) {
        const hall::SectionRows& r = run_.sections[section];
        F state1[kVectors], state2[kVectors];
        for (int k = 0; k < kVectors; ++k) {
            state1[k] = s1[section][k];
            state2[k] = s2[section][k];
        }
        for (int f = frame; f < frame + frames; ++f) {
            for (int k = 0; k < kVectors; ++k) {
                const int line = k * L::kLanes;
                const F a2 = L::load(r.a2 + line);
                const F x = L::load(rows[f] + line);
                const F v3 = L::sub(x, state2[k]);
                const F v1 = L::add(L::mul(L::load(r.a1 + line), state1[k]), L::mul(a2, v3));
                const F v2 = L::add(state2[k], L::mul(L::load(r.g + line), v1));
                state1[k] = L::sub(L::add(v1, v1), state1[k]);
                state2[k] = L::sub(L::add(v2, v2), state2[k]);
                const F mixed = L::add(L::add(x, L::mul(L::load(r.n1 + line), v1)), L::mul(L::load(r.n2 + line), v2));
                L::store(rows[f] + line, mixed);
            }
        }
        for (int k = 0; k < kVectors; ++k) {
            s1[section][k] = state1[k];
            s2[section][k] = state2[k];
        }
    }

    // Each line's frames from the rows, a square of lanes at a time, the
    // ring's end and the last frames one by one; the bits of what they
    // stored, ORed.
    uint32_t writeRings() {
        constexpr int kSquare = L::kLanes;
        const hall::NetworkRun& run = run_;
        I laneBits = L::broadcastIndex(0);
        uint32_t bits = 0;
        int squared = 0;
        for (; squared + kSquare <= run.count; squared += kSquare) {
            const uint32_t at = (run.written + static_cast<uint32_t>(squared)) & run.mask;
            const bool straight = at + kSquare <= run.mask + 1;
            for (int k = 0; k < kVectors; ++k) {
                F square[kSquare];
                for (int j = 0; j < kSquare; ++j) {
                    square[j] = L::load(rows[squared + j] + k * L::kLanes);
                    if constexpr (kIdlePath) laneBits = L::orIndex(laneBits, L::bitsOf(square[j]));
                }
                L::transpose(square);
                for (int j = 0; j < kSquare; ++j) {
                    float* const ring = run.rings + static_cast<size_t>(k * L::kLanes + j) * run.stride;
                    if (straight) {
                        L::store(ring + at, square[j]);
                    } else {
                        alignas(64) float frames[kSquare];
                        L::store(frames, square[j]);
                        for (int f = 0; f < kSquare; ++f) ring[(at + static_cast<uint32_t>(f)) & run.mask] = frames[f];
                    }
                }
            }
        }
        for (int line = 0; line < kLines; ++line) {
            float* const ring = run.rings + static_cast<size_t>(line) * run.stride;
            for (int s = squared; s < run.count; ++s) {
                ring[(run.written + static_cast<uint32_t>(s)) & run.mask] = rows[s][line];
                if constexpr (kIdlePath) bits |= __builtin_bit_cast(uint32_t, rows[s][line]);
            }
        }
        const uint32_t toStart = (0u - run.written) & run.mask;
        if (toStart < static_cast<uint32_t>(run.count)) {
            for (int line = 0; line < kLines; ++line) run.rings[line * run.stride + run.mask + 1] = rows[toStart][line];
        }
        return kIdlePath ? bits | bitsOfLanes<L>(laneBits) : 0;
    }

    const hall::NetworkRun run_;
    F previous[kVectors], start[kVectors], slope[kVectors];
    F leftTaps[kVectors], rightTaps[kVectors], mixGain[kVectors], inputGain[kVectors];
    I whole[kVectors], ringStart[kVectors];
    F s1[kSections][kVectors], s2[kSections][kVectors];
    alignas(64) float rows[hall::FeedbackNetwork::kMaxChunk][kLines];
    alignas(64) float weights[hall::FeedbackNetwork::kMaxChunk][kLines];
    alignas(64) uint32_t taps[hall::FeedbackNetwork::kMaxChunk][kLines];
};

template <class L>
uint32_t runNetwork(const hall::NetworkRun& run) {
    return NetworkStretch<L>(run).run();
}

}  // namespace
