#pragma once

#include <cstdint>

#include "mix/LinearGlide.h"
#include "engine/dsp.h"
#include "simd/Kernel.h"
#include "hall/AllpassChain.h"
#include "hall/DecayDesign.h"
#include "hall/EarlyReflections.h"
#include "hall/FeedbackNetwork.h"
#include "hall/HallKernels.h"
#include "hall/GeometricGlide.h"
#include "hall/LineLengths.h"
#include "hall/Modulation.h"
#include "hall/PreDelay.h"
#include "hall/StateVariableFilter.h"

// Duskhaven Hall: a feedback delay network reverb for an insert.
//
//   in ─┬───────────────────────────────────────────────────────────── × dry ──┐
//       │                                                                      + ── enabled fade ── out
//       └─ freeze mute ─ pre-delay ─┬─ early taps ──────────────── × early ─┐  │
//                                   │      └──────── × feed ─┐              + ─ width ─ cuts ─ × wet ┘
//                                   └─ input diffusion ──────+─ tone ─ × make-up ─ network ─ output diffusion ┘
//
// Control values are read at the start of each block. What moves by the
// sample (the levels, the bypass, the freeze mute, Width, Early and the
// make-up gain) glides over 20 ms, sample by sample; everything else (the
// delays, the decay curve and the filters) is computed on a grid of
// kGrid frames, and a delay moves in a straight line between two grid
// points. So no block split can be heard, to the bit.
//
// The grid, and with it the modulation's clock, counts from activate until
// the first sound reaches the reverb, and from that sound on: until then
// every line, ring and filter holds zeros, and the modulation's phase is all
// that the time since activate could change. So the same programme after
// any stretch of silence sounds the same, as when a host runs the plug-in
// for a while before an export starts.
//
// The tail's level is set at the network's input, and each line takes its
// loss where sound enters it; the line lengths, the decay curve, its
// crossovers and that input gain glide together, so that at every step the
// sound entering the lines has the level that the settings of that moment
// give, and the sound already in them keeps the level it had. So moving
// Decay time or Size at any speed cannot blast.
class DuskhavenHall final : public dsp {
public:
    static constexpr int kGrid = hall::FeedbackNetwork::kMaxChunk;
    // The rings are sized for the rate up to this one; above it the delays
    // (Size, Pre-delay, the diffusion) stop where this rate's rings end.
    static constexpr int kRateCap = 768000;
    // The most the wet reaches before Wet's gain: 2^24, 144 dB over full
    // scale, far beyond any input the reverb admits at unit gain.
    static constexpr float kWetLimit = 16777216.0f;

    int inputChannels() override;
    int outputChannels() override;
    void describeControls(UI* builder) override;
    void prepare(int sampleRate) override;
    // process runs the kernels built for simd::widestKernel(); processWith
    // those of simd::runnableKernel(kernel); processPlain the plain code
    // alone, which is all an architecture without a vector build runs. All
    // give the same bits.
    void process(int count, const float* const* inputs, float* const* outputs) override;
    void processWith(simd::Kernel kernel, int count, const float* const* inputs, float* const* outputs);
    void processPlain(int count, const float* const* inputs, float* const* outputs);
    int inputChannelRate(int channel) override;
    int outputChannelRate(int channel) override;
    void resetState(int sampleRate) override;

    // Written by the plug-in through the registry's zones, read once per block.
    float dryDb = 0;
    float wetDb = 0;
    float earlyDb = 0;
    float preDelayMs = 0;
    float size = 0;  // m
    float decayTime = 0;  // s, RT60 of the mid band
    float lowDecay = 0;   // × decay time
    float lowCrossover = 0;  // Hz
    float highDecay = 0;
    float highCrossover = 0;
    float diffusionPercent = 0;
    float modulationPercent = 0;
    float widthPercent = 0;
    float lowCut = 0;   // Hz
    float highCut = 0;  // Hz
    float freeze = 0;   // on above 0
    float enabled = 0;  // on above 0; off is the bypass

    // The network's line lengths as they stand, for inspection.
    double lineLength(int line) const { return loop.value(line); }

private:
    // The control values as they act: in range, a non-number replaced by the
    // default, percentages as fractions, toggles as on or off.
    struct Settings {
        float dryDb, wetDb, earlyDb, preDelayMs, size, decayTime, lowDecay, lowCrossover, highDecay, highCrossover,
            diffusion, modulation, width, lowCut, highCut;
        bool freeze, enabled;
        bool operator==(const Settings& other) const;
    };
    Settings currentSettings() const;
    void apply(const Settings& settings, bool atOnce);
    void tick(const hall::HallKernels* kernels);
    void setNextDelays(const hall::HallKernels* kernels, uint64_t at);
    void updateFilters();
    void updateCuts();
    void run(const hall::HallKernels* kernels, int count, const float* const* inputs, float* const* outputs);
    void runChunk(const hall::HallKernels* kernels, int count, int phase, const float* left, const float* right, float* outLeft, float* outRight);
    void mixOut(int count, float* outLeft, float* outRight);

    int32_t sampleRate = 1;
    int32_t ringRate = 1;  // the rate the rings are sized for
    bool usable = false;   // false when the rings could not be had
    uint64_t frame = 0;    // frames processed since activate or the first sound
    bool sounding = false;  // a sound has reached the reverb since activate
    bool firstBlock = true;
    Settings applied{};
    int glideFrames = 1;
    int loopSteps = 1, decaySteps = 1, cutSteps = 1;  // glides on the grid, in grid steps
    uint32_t longestLine = 0;

    hall::PreDelay preDelay;
    hall::EarlyReflections early;
    hall::AllpassChain inputDiffusion[2], outputDiffusion[2];
    hall::FeedbackNetwork network;
    hall::LineModulation modulation;

    // On the grid. The loop's settings: the line lengths, the three regions'
    // RT60, the two crossovers, and the tail's input power gain divided by the
    // mid band's refill ratio (see refillRatio), which the input gain
    // follows at every step.
    static constexpr int kLoopDecay = hall::kLines, kLoopCrossover = kLoopDecay + 3, kLoopMakeUp = kLoopCrossover + 2,
                         kLoopValues = kLoopMakeUp + 1;
    hall::GeometricGlide<kLoopValues> loop;
    LinearGlide lossScale;  // 1, or 0 while frozen: the loop's losses, scaled
    LinearGlide depth;      // samples
    LinearGlide cutLow, cutHigh;  // Hz
    LinearGlide diffusion;  // 0 to 1
    double nextDelay[hall::kLines] = {};  // each line's delay at the next grid point
    float makeUpStart = 0, makeUpStep = 0;  // the tail's input gain over the grid interval
    float makeUpEnd = 0;                    // and at its end
    hall::ShelfFilters tone{};
    hall::SvfCoefficients cuts[2] = {};  // the high-pass, then the low-pass
    hall::SvfState toneState[2][hall::kShelfSections] = {}, cutState[2][2] = {};

    // By the sample.
    LinearGlide inputOpen, earlyGain, width, dryGain, wetGain, wetShare;

    float raw[2][kGrid] = {}, reverbIn[2][kGrid] = {}, reflections[2][kGrid] = {}, tail[2][kGrid] = {},
          wet[2][kGrid] = {};
    float glideValues[3][kGrid] = {};
};
