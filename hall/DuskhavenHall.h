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
#include "hall/RingQuiet.h"
#include "hall/StateVariableFilter.h"

// Duskhaven Hall: a feedback delay network reverb for an insert.
//
//   in ─┬───────────────────────────────────────────────────────────────────── × dry ──┐
//       │                                                                              + ── enabled fade ── out
//       └─ freeze mute ─ pre-delay ─┬─ early taps ─────────────────────── × early ─┐  │
//                                   │                                              + ─ width ─ cuts ─ × wet ┘
//                                   └─ tone ─ input diffusion ─┬───────────────────────────┐
//                                                              └─ early taps, one a line × feed ─+─ × make-up ─ network ─ output diffusion ┘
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
//
// Silence costs nothing. Once every ring has been given nothing but +0 for
// its whole length (the early reflections' and the pre-delay's: +0 or -0),
// every filter holds +0 and nothing glides, a stretch of input of +0 or -0
// gives the wet +0 (see idleOnSilence): process then writes what the mix
// makes of it, the dry alone, without running the reverb, and moves the
// positions on. Only the lines' delays, which the modulation moves at every
// grid point, are set again where the sound comes back.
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

    // The network's line lengths as they stand, and where each line reads at
    // the next frame, the modulation included: for inspection.
    double lineLength(int line) const { return loop.value(line); }
    double lineDelay(int line) const { return network.delay(line, static_cast<int>(frame % kGrid)); }

    // Whether the reverb's state is such that input of +0 and -0 makes the
    // wet +0 and leaves every ring and filter as it is, but for the
    // pre-delay's and the early reflections' rings, which store that input
    // and the diffused input's +0 (the reflections heard of ±0 are +0, the
    // lines' ±0). Every stage then computes +0 from +0 state: a filter's new
    // state and its output each end in a sum with a term of +0 (b2, b3, m0,
    // a1, a2, g and the lines' gains are +0 or more), so a filter of +0
    // state gives +0 for input of ±0 and keeps its state at +0; the
    // all-passes' gains are +0 or more, so x + g × (+0) is +0 for x of ±0;
    // the network reads +0 (the interpolator's +0 + a × (+0 - +0)) and adds
    // its input of ±0 to +0; its ±0 taps come out of the output all-passes
    // as +0, and Width, the cuts and the mix keep +0 at their gains of +0 or
    // more.
    bool idleOnSilence() const;
    // The bits of every slot of every ring and of every filter's state, ORed:
    // for inspection.
    uint32_t storedBits() const;
    // Frames passed on the idle path since the engine was made, for those who
    // watch it.
    uint64_t idleFrames = 0;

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
    void moveLines(const hall::HallKernels* kernels, uint64_t end);
    void catchUpLines(const hall::HallKernels* kernels);
    void recordWrites(int count);
    uint32_t filterStateBits() const;
    void passSilence(int count, bool plusZero, const float* left, const float* right, float* outLeft,
                     float* outRight);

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
    uint32_t networkRing = 1;  // each line's ring, in samples
    // What the network and the all-passes have stored lately, and whether a
    // grid point has passed on the idle path since the lines last moved.
    hall::RingQuiet networkQuiet, inputDiffusionQuiet[2], outputDiffusionQuiet[2];
    bool linesBehind = false;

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

    float raw[2][kGrid] = {}, reverbIn[2][kGrid] = {}, diffused[2][kGrid] = {}, reflections[2][kGrid] = {},
          tail[2][kGrid] = {}, wet[2][kGrid] = {};
    alignas(64) float lineInput[kGrid][hall::kLines] = {};
    float lineReflections[hall::kLines][hall::EarlyReflections::kMaxCount] = {};
    float glideValues[3][kGrid] = {};
};
