#pragma once

#include <cstdint>

#include "engine/Duskhaven.h"
#include "engine/dsp.h"
#include "mix/CacheLine.h"
#include "mix/Diffusion.h"
#include "mix/DirectResponse.h"
#include "mix/LinearGlide.h"
#include "mix/MakeUpGain.h"
#include "mix/PreDelay.h"

// Duskhaven on an insert, in musicians' units: the unchanged comb bank with a
// dry path, a pre-delay, all-pass diffusion, cross-feed, freeze and a
// click-free bypass around it.
//
//   in ─┬──────────────────────────────────────────────────────────────────────── × dry ──┐
//       │                                                                                 + ── enabled fade ── out
//       └─ cross-feed ─ pre-delay ─ freeze mute ─ Duskhaven − direct ─ clip × make-up ─ diffusion ─ clip ─ × wet ┘
//                                             └─ response ┘                                     (with in)
//
// The wet is the comb bank's echoes alone: its response to the direct term
// is taken out (mix/DirectResponse.h), so the dry sound is heard once.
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
// Silence costs nothing: once every ring and history of every stage holds
// zero and nothing glides, a segment of silent input skips every stage but
// the output mix, which gives exactly what the full computation would.
//
// The engine's input gain is fixed at kInputGain, a power of two, so that
// the loudest settings keep steady programme below the engine's clip. The
// make-up gain after it brings the echoes back to the input's power for
// steady noise, whatever the settings, following a model of the power the
// combs hold (mix/MakeUpGain.h) on the kChunk grid, so that a change of
// the settings glides the level rather than blasting. It acts ahead of the
// diffusion, whose memory of a louder past would otherwise be raised with a
// quieter present. The wet never exceeds the clip times the make-up.
class DuskhavenMix final : public dsp {
public:
    static constexpr float kInputGain = 1.0f / 128;
    // The control grid, on which the tail model steps too.
    static constexpr int kChunk = MakeUpGain::kStep;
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
    // The gain on the clipped echoes ahead of the diffusion, while it holds
    // still.
    float makeUpNow() const { return makeUp.now(); }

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

    // Samples whose stages were skipped on silence since prepare, for those
    // who watch it.
    uint64_t idleFrames = 0;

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
    double tailInputPower() const;
    bool tailSteady() const;
    void processSegment(Duskhaven::Kernel kernel, int count, const float* left, const float* right, float* outLeft,
                        float* outRight);
    bool silentInput(int count) const;
    bool idle() const;
    void passSilence(int count, float* outLeft, float* outRight);
    void mixSilence(int count, float* outLeft, float* outRight);
    bool feedAcross(int count);
    void muteWhileFrozen(int count, const float** in);
    void mixOut(int count, float* outLeft, float* outRight);
    void mixOutSteady(int count, float* outLeft, float* outRight);

    Duskhaven engine;
    DirectResponse direct;
    PreDelay preDelay;
    Diffusion diffusion;

    int32_t sampleRate = 0;
    int glideFrames = 1;
    uint64_t frame = 0;         // frames processed since prepare
    bool firstBlock = true;     // the host's values have not been applied yet
    Settings applied{};
    float engineDecay = 0;      // given to the engine at the next multiple of kChunk
    float engineRoomSize = 0;
    float tailFeedback = 0;     // the comb feedback of the Decay time, frozen or not

    LinearGlide crossFeed;      // share of the other channel, 0 to 0.5
    LinearGlide inputOpen;      // 1, or 0 while frozen
    LinearGlide dryGain;
    LinearGlide wetGain;
    MakeUpGain makeUp;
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
    float makeUps[kSegment] = {};
    float wetGains[kSegment] = {}, dryGains[kSegment] = {}, wetShares[kSegment] = {};
};
