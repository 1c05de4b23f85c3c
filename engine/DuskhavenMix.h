#pragma once

#include <cstdint>

#include "engine/CacheLine.h"
#include "engine/Diffusion.h"
#include "engine/Duskhaven.h"
#include "engine/LinearGlide.h"
#include "engine/PreDelay.h"
#include "engine/dsp.h"

// Duskhaven on an insert, in musicians' units: the unchanged comb bank with a
// dry path, a pre-delay, all-pass diffusion, cross-feed, freeze and a
// click-free bypass around it.
//
//   in ─┬──────────────────────────────────────────────── × dry ──┐
//       │                                                         + ── enabled fade ── out
//       └─ cross-feed ─ pre-delay ─ freeze mute ─ Duskhaven ─ diffusion ─ × wet ┘   (with in)
//
// Duskhaven reads its three controls once per process call. So that no host
// block split can be heard, it is given new Decay and Roomsize values only at
// multiples of kChunk frames counted from prepare, whatever the host's blocks;
// between them it glides on its own, sample by sample. Where those values
// stay as they are, it runs in segments of up to kSegment frames across these
// multiples, which gives the same samples. Everything else that
// moves (cross-feed, the freeze mute, the pre-delay crossfade, diffusion, the
// levels, the bypass fade) glides sample by sample here. Control values are
// read at the start of each block.
//
// Its input gain is fixed at kInputGain, so that the loudest settings keep
// the engine below its clip, and kMakeUp restores the level after it: both
// powers of two, so with Wet at 0 dB the wet signal is exactly the engine's
// output scaled.
class DuskhavenMix final : public dsp {
public:
    static constexpr float kInputGain = 1.0f / 16;
    static constexpr float kMakeUp = 16;
    static constexpr int kChunk = 64;
    static constexpr int kSegment = PreDelay::kMaxBlock;

    int inputChannels() override;
    int outputChannels() override;
    void describeControls(UI* builder) override;
    void prepare(int sampleRate) override;
    void process(int count, const float* const* inputs, float* const* outputs) override;
    int inputChannelRate(int channel) override;
    int outputChannelRate(int channel) override;
    void resetState(int sampleRate) override;
    // process with the engine and the diffusion in `kernel`'s instruction
    // set, as Duskhaven::processWith; every kernel gives the same bits.
    void processWith(Duskhaven::Kernel kernel, int count, const float* const* inputs, float* const* outputs);

    // The engine inside, for inspection; Duskhaven Mix alone drives it.
    const Duskhaven& reverb() const { return engine; }

    // Written by the plug-in through the registry's zones, read once per block.
    float decayTime = 0;  // s, RT60 of the tail
    float size = 0;       // ms, the longest comb's delay
    float preDelayMs = 0;
    float diffusionPercent = 0;
    float crossFeedPercent = 0;
    float dryDb = 0;
    float wetDb = 0;
    float freeze = 0;   // on above 0
    float enabled = 0;  // on above 0; off is the bypass

private:
    // The control values as they act: in range, a non-number replaced by the
    // default, toggles as on or off.
    struct Settings {
        float decayTime, size, preDelayMs, diffusion, crossFeed, dryDb, wetDb;
        bool freeze, enabled;
        bool operator==(const Settings& other) const;
    };
    Settings currentSettings() const;
    void apply(const Settings& settings, bool atOnce);
    void settleEngine();
    void processSegment(Duskhaven::Kernel kernel, int count, const float* left, const float* right, float* outLeft,
                        float* outRight);
    void feedAcross(int count);
    void muteWhileFrozen(int count, const float** in);
    void mixOut(int count, float* outLeft, float* outRight);
    void mixOutSteady(int count, float* outLeft, float* outRight);

    Duskhaven engine;
    PreDelay preDelay;
    Diffusion diffusion;

    int32_t sampleRate = 0;
    int glideFrames = 1;
    uint64_t frame = 0;         // frames processed since prepare
    bool firstBlock = true;     // the host's values have not been applied yet
    Settings applied{};
    float engineDecay = 0;      // given to the engine at the next multiple of kChunk
    float engineRoomSize = 0;

    LinearGlide crossFeed;      // share of the other channel, 0 to 0.5
    LinearGlide inputOpen;      // 1, or 0 while frozen
    LinearGlide dryGain;
    LinearGlide wetGain;        // make-up included
    LinearGlide wetShare;       // 1 enabled, 0 bypassed

    const float* rawLeft = nullptr;   // the segment's input, or its copy
    const float* rawRight = nullptr;
    alignas(kCacheLine) float inputCopyLeft[kSegment] = {};
    alignas(kCacheLine) float inputCopyRight[kSegment] = {};
    alignas(kCacheLine) float wetLeft[kSegment] = {};
    alignas(kCacheLine) float wetRight[kSegment] = {};
    // The engine's input while a pre-delay crossfade or the freeze mute
    // computes it; otherwise the engine reads it in the pre-delay's rings.
    alignas(kCacheLine) float reverbInLeft[kSegment] = {};
    alignas(kCacheLine) float reverbInRight[kSegment] = {};
    float scratch[kSegment] = {};
    float wetGains[kSegment] = {}, dryGains[kSegment] = {}, wetShares[kSegment] = {};
};
