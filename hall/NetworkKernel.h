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

#include "hall/FeedbackNetwork.h"
#include "hall/HallKernels.h"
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

template <class L>
void runNetwork(const hall::NetworkRun& run) {
    using F = typename L::F;
    using I = typename L::I;
    using hall::kLines;
    constexpr int kVectors = kLines / L::kLanes;
    constexpr int kSections = hall::kShelfSections;
    static_assert(kVectors % 2 == 0, "the butterflies within a vector take two at a time");

    F previous[kVectors], start[kVectors], slope[kVectors];
    F leftTaps[kVectors], rightTaps[kVectors], signs[kVectors];
    I whole[kVectors], ringStart[kVectors];
    F s1[kSections][kVectors], s2[kSections][kVectors];
    for (int k = 0; k < kVectors; ++k) {
        const int line = k * L::kLanes;
        previous[k] = L::load(run.interpolated + line);
        start[k] = L::load(run.offset + line);
        slope[k] = L::load(run.step + line);
        leftTaps[k] = L::load(hall::kLeftTaps + line);
        rightTaps[k] = L::load(hall::kRightTaps + line);
        signs[k] = L::load(hall::kInputSigns + line);
        uint32_t firsts[L::kLanes];
        for (int j = 0; j < L::kLanes; ++j) firsts[j] = static_cast<uint32_t>(line + j) * run.stride;
        ringStart[k] = L::loadIndex(firsts);
        whole[k] = L::loadIndex(run.base + line);
        for (int section = 0; section < kSections; ++section) {
            s1[section][k] = L::load(run.sections[section].s1 + line);
            s2[section][k] = L::load(run.sections[section].s2 + line);
        }
    }
    const F half = L::broadcast(0.5f), one = L::broadcast(1.0f), quarter = L::broadcast(0.25f);
    const I mask = L::broadcastIndex(run.mask), oneIndex = L::broadcastIndex(1);
    alignas(64) float rows[hall::FeedbackNetwork::kMaxChunk][kLines];

    // Frame n's reads, taps, mixing and input, then section k of frame
    // n - 1 - k: the sections of four frames at once, each waiting only on
    // what the one before it gave in the previous round.
    for (int n = 0; n < run.count + kSections; ++n) {
        if (n < run.count) {
            const uint32_t t = run.written + static_cast<uint32_t>(n);
            const I now = L::broadcastIndex(t);
            const F frames = L::broadcast(static_cast<float>(run.phase + n));
            F z[kVectors];
            for (int k = 0; k < kVectors; ++k) {
                const F at = L::add(start[k], L::mul(slope[k], frames));
                const F centred = L::sub(at, half);
                I below = L::truncate(centred);
                below = L::addIndex(below, L::greater(L::toFloat(below), centred));
                const F h = L::mul(L::sub(L::sub(at, L::toFloat(below)), one), half);
                const F h2 = L::mul(h, h);
                const F a = L::sub(L::sub(h2, h), L::mul(h2, h));
                const I back = L::subIndex(L::subIndex(now, whole[k]), below);
                const F older =
                    L::gather(run.rings, L::addIndex(ringStart[k], L::andIndex(L::subIndex(back, oneIndex), mask)));
                const F newer = L::gather(run.rings, L::addIndex(ringStart[k], L::andIndex(back, mask)));
                z[k] = L::add(older, L::mul(a, L::sub(newer, previous[k])));
                previous[k] = z[k];
            }

            F left[kVectors / 2], right[kVectors / 2];
            for (int k = 0; k < kVectors / 2; ++k) {
                left[k] = L::add(L::mul(leftTaps[k], z[k]), L::mul(leftTaps[k + kVectors / 2], z[k + kVectors / 2]));
                right[k] =
                    L::add(L::mul(rightTaps[k], z[k]), L::mul(rightTaps[k + kVectors / 2], z[k + kVectors / 2]));
            }
            for (int m = kVectors / 2; m > 1; m /= 2) {
                for (int k = 0; k < m / 2; ++k) {
                    left[k] = L::add(left[k], left[k + m / 2]);
                    right[k] = L::add(right[k], right[k + m / 2]);
                }
            }
            float leftSum, rightSum;
            L::sumHalves(left[0], right[0], leftSum, rightSum);
            run.out[0][n] = leftSum * hall::FeedbackNetwork::kTapWeight;
            run.out[1][n] = rightSum * hall::FeedbackNetwork::kTapWeight;

            butterflies<L, 1>(z);
            butterflies<L, 2>(z);
            butterflies<L, 4>(z);
            butterflies<L, 8>(z);
            const F in = L::alternate(run.in[0][n], run.in[1][n]);
            for (int k = 0; k < kVectors; ++k) {
                L::store(rows[n] + k * L::kLanes, L::add(L::mul(z[k], quarter), L::mul(signs[k], in)));
            }
        }
#pragma GCC unroll 4
        for (int section = 0; section < kSections; ++section) {
            const int frame = n - 1 - section;
            if (frame < 0 || frame >= run.count) continue;
            const hall::SectionRows& r = run.sections[section];
            for (int k = 0; k < kVectors; ++k) {
                const int line = k * L::kLanes;
                const F x = L::load(rows[frame] + line);
                const F v3 = L::sub(x, s2[section][k]);
                const F a2 = L::load(r.a2 + line);
                const F v1 = L::add(L::mul(L::load(r.a1 + line), s1[section][k]), L::mul(a2, v3));
                const F v2 =
                    L::add(L::add(s2[section][k], L::mul(a2, s1[section][k])), L::mul(L::load(r.a3 + line), v3));
                s1[section][k] = L::sub(L::add(v1, v1), s1[section][k]);
                s2[section][k] = L::sub(L::add(v2, v2), s2[section][k]);
                L::store(rows[frame] + line, L::add(L::add(L::mul(L::load(r.m0 + line), x), L::mul(L::load(r.m1 + line), v1)),
                                                    L::mul(L::load(r.m2 + line), v2)));
            }
        }
    }

    for (int line = 0; line < kLines; ++line) {
        float* const ring = run.rings + static_cast<size_t>(line) * run.stride;
        for (int s = 0; s < run.count; ++s) ring[(run.written + static_cast<uint32_t>(s)) & run.mask] = rows[s][line];
    }
    for (int k = 0; k < kVectors; ++k) {
        const int line = k * L::kLanes;
        L::store(run.interpolated + line, previous[k]);
        for (int section = 0; section < kSections; ++section) {
            L::store(run.sections[section].s1 + line, s1[section][k]);
            L::store(run.sections[section].s2 + line, s2[section][k]);
        }
    }
}

}  // namespace
