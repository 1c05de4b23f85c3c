#pragma once
// The block loop of Duskhaven::process, written once over a lane type and
// compiled once per instruction set (ChunkKernelSse2.cpp, ChunkKernelAvx2.cpp,
// ChunkKernelNeon.cpp).
// Everything here has internal linkage, so no copy built with wider
// instructions can stand in for the baseline one at link time.
//
// A block runs in chunks of kChunkFrames samples, each in three stages:
//   1. controls, serial: smoothing, feedback gain and delay scale per sample;
//      skipped for the whole block once the smoothing sits at a fixed point;
//   2. combs, in lanes: every comb reads at least 31 samples back, so the
//      samples of a lane group never read what the group writes;
//   3. DC blocker and clip, serial per sample, left and right interleaved.
// The operations and their order per sample are those of processPlain; only
// the order between independent samples changes. Stage 3 of one chunk and
// stage 2 of the next are independent, so the processor overlaps them. While
// settled, long runs let the right channel trail the left (runStaggered).
#include <cstdint>

#if defined(__x86_64__)
#include <xmmintrin.h>
#else
// Elsewhere the two comparisons compile to selects, without a branch.
#include "engine/Clamp.h"
#endif

#include "engine/Duskhaven.h"

namespace {

constexpr int kChunkFrames = 8;

inline uint32_t bitsOf(float x) {
    uint32_t bits;
    __builtin_memcpy(&bits, &x, sizeof bits);
    return bits;
}

#if defined(__x86_64__)
// As in processPlain, v = x < hi ? x : hi, then v > lo ? v : lo (a NaN yields
// hi), which is exactly minss then maxss: no branch on the signal.
inline float clampTo(float x, float lo, float hi) {
    return _mm_cvtss_f32(_mm_max_ss(_mm_min_ss(_mm_set_ss(x), _mm_set_ss(hi)), _mm_set_ss(lo)));
}
#endif

// The ten combs, left then right, each with its ring.
enum Comb { L301, L1025, L1723, L2913, L2600, R461, R1317, R2317, R506, R3137, kCombs };
const float kBaseLength[kCombs] = {301, 1025, 1723, 2913, 2600, 461, 1317, 2317, 506, 3137};

struct Ring {
    float* slots;
    uint32_t mask;  // size - 1; every size is a power of two
    uint32_t size() const { return mask + 1; }
};

template <uint32_t Size>
Ring ringOf(float (&slots)[Size]) {
    static_assert((Size & (Size - 1)) == 0, "rings are indexed with a mask");
    return {slots, Size - 1};
}

struct Rings {
    explicit Rings(Duskhaven& e)
        : of{ringOf(e.ringL301), ringOf(e.ringL1025), ringOf(e.ringL1723), ringOf(e.ringL2913), ringOf(e.ringL2600),
             ringOf(e.ringR461), ringOf(e.ringR1317), ringOf(e.ringR2317), ringOf(e.ringR506), ringOf(e.ringR3137)} {}
    Ring of[kCombs];
};

inline uint32_t combDelay(float baseLength, float delayScale) {
    return static_cast<uint32_t>(static_cast<int32_t>(baseLength * delayScale) + 1);
}

// Consecutive ring slots from `position`, wrapping at the end of the ring.
template <class V>
inline typename V::F loadRun(const Ring& ring, uint32_t position) {
    if (position + V::kLanes <= ring.size()) return V::load(ring.slots + position);
    float lanes[V::kLanes];
    for (int lane = 0; lane < V::kLanes; ++lane) lanes[lane] = ring.slots[(position + lane) & ring.mask];
    return V::load(lanes);
}

template <class V>
inline void storeRun(const Ring& ring, uint32_t position, typename V::F values) {
    if (position + V::kLanes <= ring.size()) {
        V::store(ring.slots + position, values);
        return;
    }
    float lanes[V::kLanes];
    V::store(lanes, values);
    for (int lane = 0; lane < V::kLanes; ++lane) ring.slots[(position + lane) & ring.mask] = lanes[lane];
}

template <class V>
inline typename V::F gather(const Ring& ring, typename V::I positions) {
    uint32_t index[V::kLanes];
    V::storeIndex(index, V::andIndex(positions, V::broadcastIndex(ring.mask)));
    float lanes[V::kLanes];
    for (int lane = 0; lane < V::kLanes; ++lane) lanes[lane] = ring.slots[index[lane]];
    return V::load(lanes);
}

// The five combs of each channel in the order of their sum in processPlain:
// ((y[0] + y[1]) + (y[2] + y[3])) + y[4].
constexpr Comb kLeftSum[5] = {L2913, L1723, L1025, L301, L2600};
constexpr Comb kRightSum[5] = {R2317, R506, R461, R1317, R3137};

// Stage 2 of one channel for one lane group: for each comb
// y = ring[t - d] × feedback + x, ring[t] = y, then the five-term sum.
// `Access` finds the past values and stores the new ones.
template <class V, class Access>
inline void channelGroup(const Access& access, typename V::F feedback, typename V::F x, const Comb (&combs)[5],
                         float* sum) {
    typename V::F y[5];
#pragma GCC unroll 5
    for (int j = 0; j < 5; ++j) {
        y[j] = V::add(V::mul(access.past(combs[j]), feedback), x);
        access.write(combs[j], y[j]);
    }
    V::store(sum, V::add(V::add(V::add(y[0], y[1]), V::add(y[2], y[3])), y[4]));
}

template <class V, class Access>
inline void combGroup(const Access& access, typename V::F feedback, typename V::F xLeft, typename V::F xRight,
                      float* sumLeft, float* sumRight) {
    channelGroup<V>(access, feedback, xLeft, kLeftSum, sumLeft);
    channelGroup<V>(access, feedback, xRight, kRightSum, sumRight);
}

// Ring access for the lane group at t when the delays may differ lane by
// lane; while a comb's delay is the same across the group, as it mostly is,
// the read is one run.
template <class V>
struct GlidingAccess {
    typename V::F past(int comb) const {
        const typename V::I delay = V::addIndex(
            V::truncate(V::mul(V::broadcast(kBaseLength[comb]), delayScale)), V::broadcastIndex(1));
        const Ring& ring = rings.of[comb];
        if (V::allLanesEqual(delay)) return loadRun<V>(ring, (t - V::firstIndex(delay)) & ring.mask);
        return gather<V>(ring, V::subIndex(V::addIndex(V::broadcastIndex(t), V::laneOffsets()), delay));
    }
    void write(int comb, typename V::F y) const { storeRun<V>(rings.of[comb], t & rings.of[comb].mask, y); }

    const Rings& rings;
    typename V::F delayScale;
    uint32_t t;
};

// Ring access for the lane group at t with one delay per comb.
template <class V>
struct FixedDelayAccess {
    typename V::F past(int comb) const {
        return loadRun<V>(rings.of[comb], (t - delay[comb]) & rings.of[comb].mask);
    }
    void write(int comb, typename V::F y) const { storeRun<V>(rings.of[comb], t & rings.of[comb].mask, y); }

    const Rings& rings;
    const uint32_t* delay;
    uint32_t t;
};

// Ring access with one delay per comb while no read or write run wraps:
// plain pointers, `offset` samples on from where they were set.
template <class V>
struct UnwrappedAccess {
    typename V::F past(int comb) const { return V::load(read[comb] + offset); }
    void write(int comb, typename V::F y) const { V::store(written[comb] + offset, y); }

    const float* const* read;
    float* const* written;
    int offset;
};

struct ChannelHistory {
    float sum, dc;
};

struct OutputHistory {
    ChannelHistory left, right;
};

// Stage 3: a DC blocker and the clip, the serial part of the whole loop.
// Histories go by value, so that they stay in registers and the chain never
// passes through memory.
inline float dcStep(ChannelHistory& h, float sum) {
    h.dc = (h.dc * 0.995f - h.sum) + sum;
    h.sum = sum;
    return clampTo(h.dc, -1.0f, 1.0f);
}

inline ChannelHistory dcChannel(ChannelHistory h, const float* sum, float* out) {
    for (int i = 0; i < kChunkFrames; ++i) out[i] = dcStep(h, sum[i]);
    return h;
}

// Both channels interleaved, so that their two chains overlap.
inline OutputHistory dcStage(OutputHistory h, const float* sumLeft, const float* sumRight, float* outLeft,
                             float* outRight) {
    for (int i = 0; i < kChunkFrames; ++i) {
        outLeft[i] = dcStep(h.left, sumLeft[i]);
        outRight[i] = dcStep(h.right, sumRight[i]);
    }
    return h;
}

struct BlockIo {
    const float* inLeft;
    const float* inRight;
    float* outLeft;
    float* outRight;
    float inputGain;
};

template <class V>
inline typename V::F scaledInput(const float* in, typename V::F gain) {
    return V::mul(V::inRangeOrZero(V::load(in)), gain);
}

// Stages 2 and 3 for the chunk at `start`: accessAt(first) and feedbackAt(first)
// give the ring access and the feedback gains of the lane group at `first`.
template <class V, class AccessAt, class FeedbackAt>
inline OutputHistory runChunk(const AccessAt& accessAt, const FeedbackAt& feedbackAt, const BlockIo& io,
                              typename V::F gain, int start, OutputHistory history) {
    float sumLeft[kChunkFrames];
    float sumRight[kChunkFrames];
    for (int first = 0; first < kChunkFrames; first += V::kLanes) {
        combGroup<V>(accessAt(first), feedbackAt(first), scaledInput<V>(io.inLeft + start + first, gain),
                     scaledInput<V>(io.inRight + start + first, gain), sumLeft + first, sumRight + first);
    }
    return dcStage(history, sumLeft, sumRight, io.outLeft + start, io.outRight + start);
}

// A block whose smoothing is still moving: stage 1 per chunk, then the
// delays lane by lane.
template <class V>
void runGliding(Duskhaven& e, const Rings& rings, const BlockIo& io, int frames, float decayInput, float roomInput,
                OutputHistory& h) {
    OutputHistory history = h;
    float smoothDecay = e.smoothDecay[1];
    float smoothRoom = e.smoothRoom[1];
    float clampedRoom = e.clampedRoom[1];
    const typename V::F gain = V::broadcast(io.inputGain);
    uint32_t t = e.writeIndex;
    for (int start = 0; start < frames; start += kChunkFrames, t += kChunkFrames) {
        float feedback[kChunkFrames];
        float delayScale[kChunkFrames];
        for (int i = 0; i < kChunkFrames; ++i) {
            smoothDecay = smoothDecay * 0.999f + decayInput;
            smoothRoom = smoothRoom * 0.999f + roomInput;
            feedback[i] = clampTo(smoothDecay, 0.0f, 1.0f);
            const float room = clampTo(smoothRoom, 0.1f, 5.0f);
            delayScale[i] = room + clampedRoom;
            clampedRoom = room;
        }
        history = runChunk<V>(
            [&](int first) { return GlidingAccess<V>{rings, V::load(delayScale + first), t + first}; },
            [&](int first) { return V::load(feedback + first); }, io, gain, start, history);
    }
    h = history;
    e.smoothDecay[0] = e.smoothDecay[1] = smoothDecay;
    e.smoothRoom[0] = e.smoothRoom[1] = smoothRoom;
    e.clampedRoom[0] = e.clampedRoom[1] = clampedRoom;
}

// Chunks with fixed delays and no ring wrap, the right channel kStagger
// chunks behind the left. Every ring's write position lies at the same offset
// in its 4 KiB pages, so in step the write lines of all ten rings would share
// one cache set, which has fewer ways; staggered, each channel's five lines
// take a set of their own. The order of reads and writes stays safe for every
// layout process lets through: the right input is never the left output, and
// where the outputs are one buffer the right channel still writes last.
constexpr int kStagger = 4;

template <class V>
OutputHistory runStaggered(const float* const* read, float* const* written, typename V::F feedback,
                           typename V::F gain, const BlockIo& io, int start, int chunks, OutputHistory history) {
    // The combs of one channel for the chunk `offset` samples into the run.
    const auto channel = [&](const float* in, const Comb (&combs)[5], int offset, float* sum) {
        for (int first = 0; first < kChunkFrames; first += V::kLanes) {
            channelGroup<V>(UnwrappedAccess<V>{read, written, offset + first}, feedback,
                            scaledInput<V>(in + start + offset + first, gain), combs, sum + first);
        }
    };
    // A short run keeps the channels in step: its lead and tail, one channel
    // alone, would cost more than the staggering saves.
    const int lag = chunks >= 4 * kStagger ? kStagger * kChunkFrames : 0;
    const int end = chunks * kChunkFrames;
    float sumLeft[kChunkFrames];
    float sumRight[kChunkFrames];
    for (int left = 0; left < lag; left += kChunkFrames) {
        channel(io.inLeft, kLeftSum, left, sumLeft);
        history.left = dcChannel(history.left, sumLeft, io.outLeft + start + left);
    }
    for (int left = lag; left < end; left += kChunkFrames) {
        channel(io.inLeft, kLeftSum, left, sumLeft);
        channel(io.inRight, kRightSum, left - lag, sumRight);
        history = dcStage(history, sumLeft, sumRight, io.outLeft + start + left, io.outRight + start + left - lag);
    }
    for (int right = end - lag; right < end; right += kChunkFrames) {
        channel(io.inRight, kRightSum, right, sumRight);
        history.right = dcChannel(history.right, sumRight, io.outRight + start + right);
    }
    return history;
}

// A block whose smoothing sits at its fixed point: one feedback gain and one
// delay per comb throughout. Between ring wraps the combs run on pointers.
template <class V>
void runSettled(Duskhaven& e, const Rings& rings, const BlockIo& io, int frames, OutputHistory& h) {
    OutputHistory history = h;
    const typename V::F feedback = V::broadcast(clampTo(e.smoothDecay[1], 0.0f, 1.0f));
    const typename V::F gain = V::broadcast(io.inputGain);
    const float delayScale = e.clampedRoom[1] + e.clampedRoom[1];
    uint32_t delay[kCombs];
    for (int comb = 0; comb < kCombs; ++comb) delay[comb] = combDelay(kBaseLength[comb], delayScale);

    uint32_t t = e.writeIndex;
    int start = 0;
    while (start < frames) {
        const float* read[kCombs];
        float* written[kCombs];
        uint32_t unwrapped = static_cast<uint32_t>(frames - start);
        for (int comb = 0; comb < kCombs; ++comb) {
            const Ring& ring = rings.of[comb];
            const uint32_t readAt = (t - delay[comb]) & ring.mask;
            const uint32_t writeAt = t & ring.mask;
            read[comb] = ring.slots + readAt;
            written[comb] = ring.slots + writeAt;
            const uint32_t room = ring.size() - (readAt > writeAt ? readAt : writeAt);
            if (room < unwrapped) unwrapped = room;
        }
        const int chunkedEnd = start + static_cast<int>(unwrapped) / kChunkFrames * kChunkFrames;
        const auto fixedFeedback = [&](int) { return feedback; };
        if (chunkedEnd == start) {
            history = runChunk<V>([&](int first) { return FixedDelayAccess<V>{rings, delay, t + first}; },
                                  fixedFeedback, io, gain, start, history);
            start += kChunkFrames;
            t += kChunkFrames;
            continue;
        }
        const int chunks = (chunkedEnd - start) / kChunkFrames;
        history = runStaggered<V>(read, written, feedback, gain, io, start, chunks, history);
        start = chunkedEnd;
        t += static_cast<uint32_t>(chunks * kChunkFrames);
    }
    h = history;
}

// Processes the whole chunks at the start of a block of count > 0 samples and
// leaves the engine as processPlain would after them; returns their length.
// The caller has made sure that no output overlaps an input it must not.
template <class V>
int processChunks(Duskhaven& e, int count, const float* const* inputs, float* const* outputs) {
    const int frames = count - count % kChunkFrames;
    if (frames == 0) return 0;
    const float decayInput = e.decay * 0.001f;
    const float roomInput = e.roomSize * 0.001f;
    const BlockIo io{inputs[0], inputs[1], outputs[0], outputs[1], clampTo(e.tailLevel, 0.0f, 1.0f)};
    const Rings rings(e);
    OutputHistory h{{e.sumLeft[1], e.dcLeft[1]}, {e.sumRight[1], e.dcRight[1]}};

    // Bit equality: a smoothed NaN is a fixed point as well.
    const float smoothDecay = e.smoothDecay[1];
    const float smoothRoom = e.smoothRoom[1];
    const bool settled = bitsOf(smoothDecay * 0.999f + decayInput) == bitsOf(smoothDecay) &&
                         bitsOf(smoothRoom * 0.999f + roomInput) == bitsOf(smoothRoom) &&
                         bitsOf(clampTo(smoothRoom, 0.1f, 5.0f)) == bitsOf(e.clampedRoom[1]);
    if (settled) {
        runSettled<V>(e, rings, io, frames, h);
    } else {
        runGliding<V>(e, rings, io, frames, decayInput, roomInput, h);
    }
    e.sumLeft[0] = e.sumLeft[1] = h.left.sum;
    e.dcLeft[0] = e.dcLeft[1] = h.left.dc;
    e.sumRight[0] = e.sumRight[1] = h.right.sum;
    e.dcRight[0] = e.dcRight[1] = h.right.dc;
    e.writeIndex += static_cast<uint32_t>(frames);
    return frames;
}

}  // namespace
