#pragma once
// The block loop of Duskhaven::process, written once over a lane type and
// compiled once per instruction set (ChunkKernelSse2.cpp, ChunkKernelAvx2.cpp).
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
// stage 2 of the next are independent, so the processor overlaps them.
#include <cstdint>

#include "engine/Duskhaven.h"

namespace {

constexpr int kChunkFrames = 8;

inline uint32_t bitsOf(float x) {
    uint32_t bits;
    __builtin_memcpy(&bits, &x, sizeof bits);
    return bits;
}

// As in processPlain: a NaN fails the first comparison and yields hi.
inline float clampTo(float x, float lo, float hi) {
    const float v = x < hi ? x : hi;
    return v > lo ? v : lo;
}

// Consecutive ring slots from `position`, wrapping at the end of the ring.
template <class V, uint32_t Size>
inline typename V::F loadRun(const float (&ring)[Size], uint32_t position) {
    if (position + V::kLanes <= Size) return V::load(ring + position);
    float lanes[V::kLanes];
    for (int lane = 0; lane < V::kLanes; ++lane) lanes[lane] = ring[(position + lane) & (Size - 1)];
    return V::load(lanes);
}

template <class V, uint32_t Size>
inline void storeRun(float (&ring)[Size], uint32_t position, typename V::F values) {
    if (position + V::kLanes <= Size) {
        V::store(ring + position, values);
        return;
    }
    float lanes[V::kLanes];
    V::store(lanes, values);
    for (int lane = 0; lane < V::kLanes; ++lane) ring[(position + lane) & (Size - 1)] = lanes[lane];
}

template <class V, uint32_t Size>
inline typename V::F gather(const float (&ring)[Size], typename V::I positions) {
    uint32_t index[V::kLanes];
    V::storeIndex(index, V::andIndex(positions, V::broadcastIndex(Size - 1)));
    float lanes[V::kLanes];
    for (int lane = 0; lane < V::kLanes; ++lane) lanes[lane] = ring[index[lane]];
    return V::load(lanes);
}

// y = ring[t - d] × feedback + x; ring[t] = y, for the samples t .. t + kLanes - 1.
template <class V, uint32_t Size>
inline typename V::F combTail(float (&ring)[Size], typename V::F past, typename V::F feedback, typename V::F x,
                              uint32_t t) {
    const typename V::F y = V::add(V::mul(past, feedback), x);
    storeRun<V>(ring, t & (Size - 1), y);
    return y;
}

// The ten combs: ring, base length, and a slot for a delay fixed for a block.
enum Comb { L301, L1025, L1723, L2913, L2600, R461, R1317, R2317, R506, R3137, kCombs };
const float kBaseLength[kCombs] = {301, 1025, 1723, 2913, 2600, 461, 1317, 2317, 506, 3137};

inline uint32_t combDelay(float baseLength, float delayScale) {
    return static_cast<uint32_t>(static_cast<int32_t>(baseLength * delayScale) + 1);
}

// Controls of a block whose smoothing is at its fixed point: one feedback
// gain and one delay per comb for every sample.
template <class V>
class SettledControls {
public:
    SettledControls(float smoothDecay, float clampedRoom)
        : feedback_(V::broadcast(clampTo(smoothDecay, 0.0f, 1.0f))) {
        const float delayScale = clampedRoom + clampedRoom;
        for (int comb = 0; comb < kCombs; ++comb) delay_[comb] = combDelay(kBaseLength[comb], delayScale);
    }
    void advanceChunk() {}
    typename V::F feedback(int) const { return feedback_; }
    template <Comb C, uint32_t Size>
    typename V::F past(const float (&ring)[Size], uint32_t t, int) const {
        return loadRun<V>(ring, (t - delay_[C]) & (Size - 1));
    }

private:
    typename V::F feedback_;
    uint32_t delay_[kCombs];
};

// Controls still gliding: stage 1 fills one chunk's feedback gains and delay
// scales, and each comb derives its delays lane by lane. While the delay of a
// comb is the same across a lane group, as it mostly is, the read is one run.
template <class V>
class GlidingControls {
public:
    GlidingControls(const Duskhaven& engine, float decayInput, float roomInput)
        : smoothDecay(engine.smoothDecay[1]), smoothRoom(engine.smoothRoom[1]),
          clampedRoom(engine.clampedRoom[1]), decayInput_(decayInput), roomInput_(roomInput) {}

    void advanceChunk() {
        for (int i = 0; i < kChunkFrames; ++i) {
            smoothDecay = smoothDecay * 0.999f + decayInput_;
            smoothRoom = smoothRoom * 0.999f + roomInput_;
            feedback_[i] = clampTo(smoothDecay, 0.0f, 1.0f);
            const float room = clampTo(smoothRoom, 0.1f, 5.0f);
            delayScale_[i] = room + clampedRoom;
            clampedRoom = room;
        }
    }
    typename V::F feedback(int first) const { return V::load(feedback_ + first); }
    template <Comb C, uint32_t Size>
    typename V::F past(const float (&ring)[Size], uint32_t t, int first) const {
        const typename V::I delay =
            V::addIndex(V::truncate(V::mul(V::broadcast(kBaseLength[C]), V::load(delayScale_ + first))),
                        V::broadcastIndex(1));
        if (V::allLanesEqual(delay)) return loadRun<V>(ring, (t - V::firstIndex(delay)) & (Size - 1));
        return gather<V>(ring, V::subIndex(V::addIndex(V::broadcastIndex(t), V::laneOffsets()), delay));
    }

    float smoothDecay, smoothRoom, clampedRoom;

private:
    float decayInput_, roomInput_;
    float feedback_[kChunkFrames];
    float delayScale_[kChunkFrames];
};

template <Comb C, class V, class Controls, uint32_t Size>
inline typename V::F combLanes(const Controls& controls, float (&ring)[Size], typename V::F feedback,
                               typename V::F x, uint32_t t, int first) {
    return combTail<V>(ring, controls.template past<C>(ring, t, first), feedback, x, t);
}

struct OutputHistory {
    float sumLeft, dcLeft, sumRight, dcRight;
};

template <class V, class Controls>
inline void runChunks(Duskhaven& e, Controls& controls, int frames, float inputGain, const float* inLeft,
                      const float* inRight, float* outLeft, float* outRight, OutputHistory& h) {
    using F = typename V::F;
    const F gain = V::broadcast(inputGain);
    uint32_t t = e.writeIndex;
    for (int start = 0; start < frames; start += kChunkFrames, t += kChunkFrames) {
        controls.advanceChunk();
        float sumLeft[kChunkFrames];
        float sumRight[kChunkFrames];
        for (int first = 0; first < kChunkFrames; first += V::kLanes) {
            const uint32_t tFirst = t + static_cast<uint32_t>(first);
            const F feedback = controls.feedback(first);
            const F xL = V::mul(V::finiteOrZero(V::load(inLeft + start + first)), gain);
            const F y301 = combLanes<L301, V>(controls, e.ringL301, feedback, xL, tFirst, first);
            const F y1025 = combLanes<L1025, V>(controls, e.ringL1025, feedback, xL, tFirst, first);
            const F y1723 = combLanes<L1723, V>(controls, e.ringL1723, feedback, xL, tFirst, first);
            const F y2913 = combLanes<L2913, V>(controls, e.ringL2913, feedback, xL, tFirst, first);
            const F y2600 = combLanes<L2600, V>(controls, e.ringL2600, feedback, xL, tFirst, first);
            V::store(sumLeft + first, V::add(V::add(V::add(y2913, y1723), V::add(y1025, y301)), y2600));

            const F xR = V::mul(V::finiteOrZero(V::load(inRight + start + first)), gain);
            const F y461 = combLanes<R461, V>(controls, e.ringR461, feedback, xR, tFirst, first);
            const F y1317 = combLanes<R1317, V>(controls, e.ringR1317, feedback, xR, tFirst, first);
            const F y2317 = combLanes<R2317, V>(controls, e.ringR2317, feedback, xR, tFirst, first);
            const F y506 = combLanes<R506, V>(controls, e.ringR506, feedback, xR, tFirst, first);
            const F y3137 = combLanes<R3137, V>(controls, e.ringR3137, feedback, xR, tFirst, first);
            V::store(sumRight + first, V::add(V::add(V::add(y2317, y506), V::add(y461, y1317)), y3137));
        }
        for (int i = 0; i < kChunkFrames; ++i) {
            h.dcLeft = (h.dcLeft * 0.995f - h.sumLeft) + sumLeft[i];
            h.sumLeft = sumLeft[i];
            outLeft[start + i] = clampTo(h.dcLeft, -1.0f, 1.0f);
            h.dcRight = (h.dcRight * 0.995f - h.sumRight) + sumRight[i];
            h.sumRight = sumRight[i];
            outRight[start + i] = clampTo(h.dcRight, -1.0f, 1.0f);
        }
    }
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
    const float inputGain = clampTo(e.tailLevel, 0.0f, 1.0f);
    OutputHistory h{e.sumLeft[1], e.dcLeft[1], e.sumRight[1], e.dcRight[1]};

    // Bit equality: a smoothed NaN is a fixed point as well.
    const float smoothDecay = e.smoothDecay[1];
    const float smoothRoom = e.smoothRoom[1];
    const bool settled = bitsOf(smoothDecay * 0.999f + decayInput) == bitsOf(smoothDecay) &&
                         bitsOf(smoothRoom * 0.999f + roomInput) == bitsOf(smoothRoom) &&
                         bitsOf(clampTo(smoothRoom, 0.1f, 5.0f)) == bitsOf(e.clampedRoom[1]);
    if (settled) {
        SettledControls<V> controls(smoothDecay, e.clampedRoom[1]);
        runChunks<V>(e, controls, frames, inputGain, inputs[0], inputs[1], outputs[0], outputs[1], h);
    } else {
        GlidingControls<V> controls(e, decayInput, roomInput);
        runChunks<V>(e, controls, frames, inputGain, inputs[0], inputs[1], outputs[0], outputs[1], h);
        e.smoothDecay[0] = e.smoothDecay[1] = controls.smoothDecay;
        e.smoothRoom[0] = e.smoothRoom[1] = controls.smoothRoom;
        e.clampedRoom[0] = e.clampedRoom[1] = controls.clampedRoom;
    }
    e.sumLeft[0] = e.sumLeft[1] = h.sumLeft;
    e.dcLeft[0] = e.dcLeft[1] = h.dcLeft;
    e.sumRight[0] = e.sumRight[1] = h.sumRight;
    e.dcRight[0] = e.dcRight[1] = h.dcRight;
    e.writeIndex += static_cast<uint32_t>(frames);
    return frames;
}

}  // namespace
