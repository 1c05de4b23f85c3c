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

#include "engine/AdmittedLanes.h"
#include "engine/ChunkKernels.h"
#include "engine/Clamp.h"
#include "engine/CombTable.h"
#include "engine/ControlsSettled.h"
#include "engine/Duskhaven.h"
#include "engine/IdlePath.h"

namespace {

constexpr int kChunkFrames = 8;

struct Ring {
    float* slots;
    uint32_t mask;  // size - 1; every size is a power of two
    uint32_t size() const { return mask + 1; }
};

struct Rings {
    explicit Rings(Duskhaven& e) {
#pragma GCC unroll 10
        for (int comb = 0; comb < kCombs; ++comb) {
            of[comb] = {e.ring(static_cast<Comb>(comb)), kCombTable[comb].ringSize - 1};
        }
    }
    Ring of[kCombs];
};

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

// Stage 2 of one channel for one lane group: for each comb
// y = ring[t - d] × feedback + x, ring[t] = y, then the five-term sum.
// `Access` finds the past values and stores the new ones; `summed` gathers
// the bits of the sums.
template <class V, class Access>
inline void channelGroup(const Access& access, typename V::F feedback, typename V::F x,
                         const Comb (&combs)[kCombsPerChannel], float* sum, typename V::I& summed) {
    typename V::F y[kCombsPerChannel];
#pragma GCC unroll 5
    for (int j = 0; j < kCombsPerChannel; ++j) {
        y[j] = V::add(V::mul(access.past(combs[j]), feedback), x);
        access.write(combs[j], y[j]);
    }
    const typename V::F total = combSum(y, [](typename V::F a, typename V::F b) { return V::add(a, b); });
    V::store(sum, total);
    if constexpr (kIdlePath) summed = V::orIndex(summed, V::bitsOf(total));
}

template <class V, class Access>
inline void combGroup(const Access& access, typename V::F feedback, typename V::F xLeft, typename V::F xRight,
                      float* sumLeft, float* sumRight, typename V::I& summed) {
    channelGroup<V>(access, feedback, xLeft, kLeftCombs, sumLeft, summed);
    channelGroup<V>(access, feedback, xRight, kRightCombs, sumRight, summed);
}

// Ring access for the lane group at t when the delays may differ lane by
// lane; while a comb's delay is the same across the group, as it mostly is,
// the read is one run.
template <class V>
struct GlidingAccess {
    typename V::F past(int comb) const {
        // combDelay lane by lane.
        const typename V::I delay = V::addIndex(
            V::truncate(V::mul(V::broadcast(kCombTable[comb].baseLength), delayScale)), V::broadcastIndex(1));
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
    h.dc = (h.dc * Duskhaven::kDcPole - h.sum) + sum;
    h.sum = sum;
    return clampTo(h.dc, Duskhaven::kOutputClampLow, Duskhaven::kOutputClampHigh);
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
    return V::mul(admittedLanes<V>(V::load(in)), gain);
}

// Stages 2 and 3 for the chunk at `start`: accessAt(first) and feedbackAt(first)
// give the ring access and the feedback gains of the lane group at `first`.
template <class V, class AccessAt, class FeedbackAt>
inline OutputHistory runChunk(const AccessAt& accessAt, const FeedbackAt& feedbackAt, const BlockIo& io,
                              typename V::F gain, int start, OutputHistory history, typename V::I& summed) {
    float sumLeft[kChunkFrames];
    float sumRight[kChunkFrames];
    for (int first = 0; first < kChunkFrames; first += V::kLanes) {
        combGroup<V>(accessAt(first), feedbackAt(first), scaledInput<V>(io.inLeft + start + first, gain),
                     scaledInput<V>(io.inRight + start + first, gain), sumLeft + first, sumRight + first, summed);
    }
    return dcStage(history, sumLeft, sumRight, io.outLeft + start, io.outRight + start);
}

// A block whose smoothing is still moving: stage 1 per chunk, then the
// delays lane by lane.
template <class V>
void runGliding(Duskhaven& e, const Rings& rings, const BlockIo& io, int frames, float decayInput, float roomInput,
                OutputHistory& h, typename V::I& summedBits) {
    OutputHistory history = h;
    typename V::I summed = summedBits;
    float smoothDecay = e.smoothDecay[1];
    float smoothRoom = e.smoothRoom[1];
    float clampedRoom = e.clampedRoom[1];
    const typename V::F gain = V::broadcast(io.inputGain);
    uint32_t t = e.writeIndex;
    for (int start = 0; start < frames; start += kChunkFrames, t += kChunkFrames) {
        float feedback[kChunkFrames];
        float delayScale[kChunkFrames];
        for (int i = 0; i < kChunkFrames; ++i) {
            smoothDecay = smoothDecay * Duskhaven::kSmoothingPole + decayInput;
            smoothRoom = smoothRoom * Duskhaven::kSmoothingPole + roomInput;
            feedback[i] = clampTo(smoothDecay, Duskhaven::kGainClampLow, Duskhaven::kGainClampHigh);
            const float room = clampTo(smoothRoom, Duskhaven::kRoomClampLow, Duskhaven::kRoomClampHigh);
            delayScale[i] = room + clampedRoom;
            clampedRoom = room;
        }
        history = runChunk<V>(
            [&](int first) { return GlidingAccess<V>{rings, V::load(delayScale + first), t + first}; },
            [&](int first) { return V::load(feedback + first); }, io, gain, start, history, summed);
    }
    h = history;
    summedBits = summed;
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
                           typename V::F gain, const BlockIo& io, int start, int chunks, OutputHistory history,
                           typename V::I& summedBits) {
    typename V::I summed = summedBits;
    // The combs of one channel for the chunk `offset` samples into the run.
    const auto channel = [&](const float* in, const Comb (&combs)[kCombsPerChannel], int offset, float* sum) {
        for (int first = 0; first < kChunkFrames; first += V::kLanes) {
            channelGroup<V>(UnwrappedAccess<V>{read, written, offset + first}, feedback,
                            scaledInput<V>(in + start + offset + first, gain), combs, sum + first, summed);
        }
    };
    // A short run keeps the channels in step: its lead and tail, one channel
    // alone, would cost more than the staggering saves.
    const int lag = chunks >= 4 * kStagger ? kStagger * kChunkFrames : 0;
    const int end = chunks * kChunkFrames;
    float sumLeft[kChunkFrames];
    float sumRight[kChunkFrames];
    for (int left = 0; left < lag; left += kChunkFrames) {
        channel(io.inLeft, kLeftCombs, left, sumLeft);
        history.left = dcChannel(history.left, sumLeft, io.outLeft + start + left);
    }
    for (int left = lag; left < end; left += kChunkFrames) {
        channel(io.inLeft, kLeftCombs, left, sumLeft);
        channel(io.inRight, kRightCombs, left - lag, sumRight);
        history = dcStage(history, sumLeft, sumRight, io.outLeft + start + left, io.outRight + start + left - lag);
    }
    for (int right = end - lag; right < end; right += kChunkFrames) {
        channel(io.inRight, kRightCombs, right, sumRight);
        history.right = dcChannel(history.right, sumRight, io.outRight + start + right);
    }
    summedBits = summed;
    return history;
}

// A block whose smoothing sits at its fixed point: one feedback gain and one
// delay per comb throughout. Between ring wraps the combs run on pointers.
template <class V>
void runSettled(Duskhaven& e, const Rings& rings, const BlockIo& io, int frames, OutputHistory& h,
                typename V::I& summedBits) {
    OutputHistory history = h;
    typename V::I summed = summedBits;
    const typename V::F feedback =
        V::broadcast(clampTo(e.smoothDecay[1], Duskhaven::kGainClampLow, Duskhaven::kGainClampHigh));
    const typename V::F gain = V::broadcast(io.inputGain);
    const float delayScale = e.clampedRoom[1] + e.clampedRoom[1];
    uint32_t delay[kCombs];
    for (int comb = 0; comb < kCombs; ++comb) delay[comb] = combDelay(kCombTable[comb].baseLength, delayScale);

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
                                  fixedFeedback, io, gain, start, history, summed);
            start += kChunkFrames;
            t += kChunkFrames;
            continue;
        }
        const int chunks = (chunkedEnd - start) / kChunkFrames;
        history = runStaggered<V>(read, written, feedback, gain, io, start, chunks, history, summed);
        start = chunkedEnd;
        t += static_cast<uint32_t>(chunks * kChunkFrames);
    }
    h = history;
    summedBits = summed;
}

// Processes the whole chunks at the start of a block of count > 0 samples and
// leaves the engine as processSamples would after them.
// The caller has made sure that no output overlaps an input it must not.
template <class V>
ChunkRun processChunks(Duskhaven& e, int count, const float* const* inputs, float* const* outputs) {
    const int frames = count - count % kChunkFrames;
    if (frames == 0) return {0, false};
    const float decayInput = e.decay * Duskhaven::kSmoothingInput;
    const float roomInput = e.roomSize * Duskhaven::kSmoothingInput;
    const BlockIo io{inputs[0], inputs[1], outputs[0], outputs[1],
                     clampTo(e.tailLevel, Duskhaven::kGainClampLow, Duskhaven::kGainClampHigh)};
    const Rings rings(e);
    OutputHistory h{{e.sumLeft[1], e.dcLeft[1]}, {e.sumRight[1], e.dcRight[1]}};
    typename V::I summed = V::broadcastIndex(0);

    if (controlsSettled(e)) {
        runSettled<V>(e, rings, io, frames, h, summed);
    } else {
        runGliding<V>(e, rings, io, frames, decayInput, roomInput, h, summed);
    }
    e.sumLeft[0] = e.sumLeft[1] = h.left.sum;
    e.dcLeft[0] = e.dcLeft[1] = h.left.dc;
    e.sumRight[0] = e.sumRight[1] = h.right.sum;
    e.dcRight[0] = e.dcRight[1] = h.right.dc;
    e.writeIndex += static_cast<uint32_t>(frames);
    return {frames, V::anyBitSet(summed)};
}

}  // namespace
