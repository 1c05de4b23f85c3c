#include "hall/DuskhavenHall.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "engine/IdlePath.h"
#include "mix/Exponential.h"
#include "hall/Decibels.h"
#include "hall/HallControlLabels.h"
#include "hall/HallKernelChoice.h"
#include "hall/Logarithm.h"
#include "hall/NetworkSigns.h"
#include "registry/UI.h"

using namespace hall;

namespace {

// The seventeen controls in port order. Metadata keys as for the Mix;
// "lv2" "logarithmic" marks a control that hosts should draw on a log scale.
struct Control {
    const char* label;
    float DuskhavenHall::*variable;
    bool toggle;
    float init, min, max, step;
    const char* unit;
    bool logarithmic;
    const char* comment;
};

const Control kControls[] = {
    {kHallDryLabel, &DuskhavenHall::dryDb, false, 0.0f, -60.0f, 0.0f, 0.1f, "db", false,
     "Level of the input in the output; -60 is off"},
    {kHallWetLabel, &DuskhavenHall::wetDb, false, -12.0f, -60.0f, 6.0f, 0.1f, "db", false,
     "Level of the reverb in the output; at 0 dB it has the input's power, -60 is off"},
    {kHallEarlyLabel, &DuskhavenHall::earlyDb, false, -6.0f, -60.0f, 0.0f, 0.1f, "db", false,
     "Power of the early reflections relative to the tail's; the sum keeps the Wet level"},
    {kHallPreDelayLabel, &DuskhavenHall::preDelayMs, false, 12.0f, 0.0f, 200.0f, 0.1f, "ms", false,
     "Time before the early reflections and the tail"},
    {kHallSizeLabel, &DuskhavenHall::size, false, 25.0f, 5.0f, 60.0f, 0.1f, "m", true,
     "The room's size: scales the early reflections and every delay of the network"},
    {kHallDecayTimeLabel, &DuskhavenHall::decayTime, false, 2.5f, 0.2f, 30.0f, 0.01f, "s", true,
     "Reverberation time (RT60) of the mid band"},
    {kHallLowDecayLabel, &DuskhavenHall::lowDecay, false, 1.2f, 0.5f, 2.0f, 0.01f, "coef", false,
     "RT60 below the low crossover, as a multiple of Decay time"},
    {kHallLowCrossoverLabel, &DuskhavenHall::lowCrossover, false, 250.0f, 50.0f, 1000.0f, 1.0f, "hz", true,
     "Where the low region of the decay ends"},
    {kHallHighDecayLabel, &DuskhavenHall::highDecay, false, 0.5f, 0.1f, 1.0f, 0.01f, "coef", false,
     "RT60 above the high crossover, as a multiple of Decay time"},
    {kHallHighCrossoverLabel, &DuskhavenHall::highCrossover, false, 4000.0f, 1000.0f, 16000.0f, 1.0f, "hz", true,
     "Where the high region of the decay begins"},
    {kHallDiffusionLabel, &DuskhavenHall::diffusionPercent, false, 80.0f, 0.0f, 100.0f, 1.0f, "pc", false,
     "How soon the echoes become dense"},
    {kHallModulationLabel, &DuskhavenHall::modulationPercent, false, 30.0f, 0.0f, 100.0f, 1.0f, "pc", false,
     "Depth of the slow modulation of the delays; 0 makes the reverb time-invariant"},
    {kHallWidthLabel, &DuskhavenHall::widthPercent, false, 100.0f, 0.0f, 100.0f, 1.0f, "pc", false,
     "Stereo width of the reverb: 0 is mono, 100 the network's full decorrelation"},
    {kHallLowCutLabel, &DuskhavenHall::lowCut, false, 20.0f, 10.0f, 500.0f, 1.0f, "hz", true,
     "High-pass on the reverb, 12 dB per octave"},
    {kHallHighCutLabel, &DuskhavenHall::highCut, false, 16000.0f, 1000.0f, 20000.0f, 1.0f, "hz", true,
     "Low-pass on the reverb, 12 dB per octave"},
    {kHallFreezeLabel, &DuskhavenHall::freeze, true, 0.0f, 0.0f, 1.0f, 1.0f, nullptr, false,
     "Holds the tail losslessly and mutes the reverb's input"},
    {kHallEnabledLabel, &DuskhavenHall::enabled, true, 1.0f, 0.0f, 1.0f, 1.0f, nullptr, false,
     "Off fades to the input unchanged while the reverb keeps running"},
};
enum ControlIndex {
    kDry, kWet, kEarly, kPreDelay, kSize, kDecayTime, kLowDecay, kLowCrossover, kHighDecay, kHighCrossover,
    kDiffusion, kModulation, kWidth, kLowCut, kHighCut, kFreeze, kEnabled
};

float sane(const DuskhavenHall& hall, ControlIndex index) {
    const Control& control = kControls[index];
    const float value = hall.*control.variable;
    if (value != value) return control.init;
    return std::clamp(value, control.min, control.max);
}

bool isOn(const DuskhavenHall& hall, ControlIndex index) { return sane(hall, index) > 0; }

constexpr double kGlideMs = 20;       // the levels, fades, Width, Early, the freeze mute, the pre-delay's crossfade
constexpr double kLoopGlideMs = 100;  // Size (the delays bend as a tape would), the decay curve, the tail's level
constexpr double kDecayGlideMs = 50;  // Diffusion, Modulation, Freeze's losses
constexpr double kCutGlideMs = 20;
constexpr double kMaxModulationMs = 1.0;  // at 100 %
constexpr double kLongestPreDelayMs = 200;
constexpr double kLargestSize = 60;

// The input's all-passes, 1 to 4 ms, and two per output outside the loop;
// the two sides differ.
constexpr double kInputDiffusionMs[2][4] = {{1.13, 1.71, 2.63, 3.79}, {1.29, 1.93, 2.89, 4.07}};
constexpr double kOutputDiffusionMs[2][2] = {{1.37, 2.21}, {1.61, 2.47}};
constexpr float kInputDiffusionGain = 0.75f;  // at 100 %
constexpr float kOutputDiffusionGain = 0.6f;
// The gain of each line's early reflection (see EarlyReflections.h) beside
// the diffused input at unit gain.
constexpr float kEarlyFeed = 0.5f;

// As for the Mix: a non-finite or absurdly large input sample enters as
// silence, so a glitch upstream cannot stay in the loops.
constexpr float kInputBound = 65536.0f;
float admitted(float x) { return std::fabs(x) <= kInputBound ? x : 0.0f; }

int stepsFor(double ms, int rate) {
    return std::max(1, static_cast<int>(std::floor(ms * rate / 1000 / DuskhavenHall::kGrid + 0.5)));
}

double squareRoot(double x) { return x > 0 ? exponential(naturalLog(x) / 2) : 0; }

// How many frames from the start are silence, every sample +0 or -0 by its
// bits (under denormals-are-zero a subnormal compares equal to 0, yet it is
// sound), and in `plusZero` whether those are all +0. In pieces whose bits
// are ORed first, as a loop that can stop at any sample cannot be vectorised.
int silentRun(int count, const float* left, const float* right, bool& plusZero) {
    constexpr int kPiece = 16;
    uint32_t seen = 0;
    int run = 0;
    while (run < count) {
        const int n = std::min(count - run, kPiece);
        uint32_t bits = 0;
        for (int i = 0; i < n; ++i) {
            bits |= __builtin_bit_cast(uint32_t, left[run + i]) | __builtin_bit_cast(uint32_t, right[run + i]);
        }
        if (bits << 1 != 0) {
            for (; run < count; ++run) {
                const uint32_t frameBits =
                    __builtin_bit_cast(uint32_t, left[run]) | __builtin_bit_cast(uint32_t, right[run]);
                if (frameBits << 1 != 0) break;
                seen |= frameBits;
            }
            break;
        }
        seen |= bits;
        run += n;
    }
    plusZero = seen == 0;
    return run;
}

// Both channels through the same sections, in place: by the kernel where
// there is one, else sample by sample.
template <int S>
void filterChannels(void (*kernel)(const CascadeRun&), int count, const SvfCoefficients (&sections)[S],
                    SvfState (&state)[2][S], float* left, float* right) {
    if (kernel) {
        kernel({count, sections, {state[0], state[1]}, {left, right}});
        return;
    }
    float* const samples[2] = {left, right};
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < count; ++i) {
            float x = samples[c][i];
            for (int k = 0; k < S; ++k) x = filterSample(sections[k], state[c][k], x);
            samples[c][i] = x;
        }
    }
}

}  // namespace

int DuskhavenHall::inputChannels() { return 2; }
int DuskhavenHall::outputChannels() { return 2; }
int DuskhavenHall::inputChannelRate(int channel) { return static_cast<unsigned>(channel) < 2 ? 1 : -1; }
int DuskhavenHall::outputChannelRate(int channel) { return static_cast<unsigned>(channel) < 2 ? 1 : -1; }

void DuskhavenHall::describeControls(UI* builder) {
    builder->openGroupA("0x00");
    for (const Control& control : kControls) {
        if (control.unit) builder->attachMeta(nullptr, "lv2unit", control.unit);
        if (control.logarithmic) builder->attachMeta(nullptr, "lv2", "logarithmic");
        builder->attachMeta(nullptr, "comment", control.comment);
        float* zone = &(this->*control.variable);
        if (control.toggle) {
            if (control.variable == &DuskhavenHall::enabled) builder->attachMeta(nullptr, "designation", "lv2:enabled");
            if (control.init != 0) builder->attachMeta(nullptr, "default", "1");
            builder->addToggleA(control.label, zone);
        } else {
            builder->addRangeB(control.label, zone, control.init, control.min, control.max, control.step);
        }
    }
    builder->closeGroup();
}

void DuskhavenHall::prepare(int rate) { resetState(rate); }

void DuskhavenHall::resetState(int rate) {
    sampleRate = std::max(rate, 1);
    ringRate = std::min(sampleRate, kRateCap);
    for (const Control& control : kControls) this->*control.variable = control.init;
    glideFrames = std::max(1, static_cast<int>(std::floor(kGlideMs * sampleRate / 1000 + 0.5)));
    decaySteps = stepsFor(kDecayGlideMs, sampleRate);
    loopSteps = stepsFor(kLoopGlideMs, sampleRate);
    cutSteps = stepsFor(kCutGlideMs, sampleRate);
    uint32_t largest[kLines];
    lineLengths(kLargestSize, ringRate, 0x7fffffffu, largest);
    longestLine = largest[kLines - 1];
    const double deepest = kMaxModulationMs * ringRate / 1000;
    uint32_t ring = 1;
    while (ring < longestLine + deepest + 4) ring <<= 1;
    try {
        preDelay.prepare(sampleRate, kRateCap, kLongestPreDelayMs, glideFrames);
        early.prepare(sampleRate, kRateCap, kLargestSize, kControls[kSize].init);
        for (int c = 0; c < 2; ++c) {
            inputDiffusion[c].prepare(kInputDiffusionMs[c], 4, sampleRate, kRateCap);
            outputDiffusion[c].prepare(kOutputDiffusionMs[c], 2, sampleRate, kRateCap);
        }
        network.prepare(ring);
        networkRing = ring;
        usable = true;
    } catch (const std::bad_alloc&) {
        usable = false;
    }
    modulation.prepare(sampleRate);
    for (auto& side : toneState) {
        for (SvfState& state : side) state = SvfState{};
    }
    for (auto& side : cutState) side[0] = side[1] = SvfState{};
    networkQuiet.reset(networkRing);
    for (int c = 0; c < 2; ++c) {
        inputDiffusionQuiet[c].reset(inputDiffusion[c].ringSpan());
        outputDiffusionQuiet[c].reset(outputDiffusion[c].ringSpan());
    }
    linesBehind = false;
    frame = 0;
    sounding = false;
    firstBlock = true;
    apply(currentSettings(), true);
}

bool DuskhavenHall::Settings::operator==(const Settings& o) const {
    return dryDb == o.dryDb && wetDb == o.wetDb && earlyDb == o.earlyDb && preDelayMs == o.preDelayMs &&
           size == o.size && decayTime == o.decayTime && lowDecay == o.lowDecay && lowCrossover == o.lowCrossover &&
           highDecay == o.highDecay && highCrossover == o.highCrossover && diffusion == o.diffusion &&
           modulation == o.modulation && width == o.width && lowCut == o.lowCut && highCut == o.highCut &&
           freeze == o.freeze && enabled == o.enabled;
}

DuskhavenHall::Settings DuskhavenHall::currentSettings() const {
    return {sane(*this, kDry),          sane(*this, kWet),
            sane(*this, kEarly),        sane(*this, kPreDelay),
            sane(*this, kSize),         sane(*this, kDecayTime),
            sane(*this, kLowDecay),     sane(*this, kLowCrossover),
            sane(*this, kHighDecay),    sane(*this, kHighCrossover),
            sane(*this, kDiffusion) / 100, sane(*this, kModulation) / 100,
            sane(*this, kWidth) / 100,  sane(*this, kLowCut),
            sane(*this, kHighCut),      isOn(*this, kFreeze),
            isOn(*this, kEnabled)};
}

// With atOnce, before anything has been heard, everything takes its new
// value now; otherwise each glides on from where it is.
void DuskhavenHall::apply(const Settings& s, bool atOnce) {
    uint32_t target[kLines];
    lineLengths(s.size, sampleRate, longestLine, target);
    double lengths[kLines], loopTarget[kLoopValues];
    for (int i = 0; i < kLines; ++i) loopTarget[i] = lengths[i] = target[i];

    // The level: the tail's power for pink noise at these settings, unfrozen,
    // and the early reflections' share of it.
    const DecayRates rates = decayRates(s.decayTime, s.lowDecay, s.highDecay, sampleRate);
    const Crossovers crossovers{prewarped(s.lowCrossover, sampleRate), prewarped(s.highCrossover, sampleRate)};
    ShelfDesign absorption[kLines];
    for (int i = 0; i < kLines; ++i) absorption[i] = lineAbsorption(rates, crossovers, target[i]);
    const ShelfDesign correction = toneShelves(toneCorrection(rates, lengths, sampleRate), crossovers);
    const double tailPower = tailPowerForPink(absorption, correction, FeedbackNetwork::kTapWeight, sampleRate);
    const double earlyRatio = s.earlyDb <= kControls[kEarly].min ? 0 : powerOfTen(s.earlyDb / 10.0);
    const double networkInputPower = 1 + static_cast<double>(kEarlyFeed) * kEarlyFeed;
    loopTarget[kLoopDecay] = s.decayTime * s.lowDecay;
    loopTarget[kLoopDecay + 1] = s.decayTime;
    loopTarget[kLoopDecay + 2] = s.decayTime * s.highDecay;
    loopTarget[kLoopCrossover] = s.lowCrossover;
    loopTarget[kLoopCrossover + 1] = s.highCrossover;
    loopTarget[kLoopMakeUp] =
        1 / ((1 + earlyRatio) * networkInputPower * tailPower * refillRatio(rates.mid, lengths));
    const float earlyTarget = static_cast<float>(squareRoot(earlyRatio / (1 + earlyRatio)));
    if (atOnce) loop.jumpTo(loopTarget);
    else loop.glideTo(loopTarget, loopSteps);
    early.moveTo(s.size, atOnce ? 0 : loopSteps);

    const double deepest = kMaxModulationMs * ringRate / 1000;
    const float depthTarget =
        s.freeze ? 0.0f : static_cast<float>(std::min(s.modulation * kMaxModulationMs * sampleRate / 1000, deepest));
    struct GridTarget {
        LinearGlide& glide;
        float value;
        int steps;
    };
    const GridTarget grid[] = {
        {depth, depthTarget, decaySteps},  {lossScale, s.freeze ? 0.0f : 1.0f, decaySteps},
        {cutLow, s.lowCut, cutSteps},      {cutHigh, s.highCut, cutSteps},
        {diffusion, s.diffusion, decaySteps},
    };
    for (const GridTarget& g : grid) {
        if (atOnce) g.glide.jumpTo(g.value);
        else g.glide.glideTo(g.value, g.steps);
    }

    const float perSample[] = {s.freeze ? 0.0f : 1.0f,  earlyTarget, s.width, gainForDecibels(s.dryDb),
                               gainForDecibels(s.wetDb), s.enabled ? 1.0f : 0.0f};
    LinearGlide* glides[] = {&inputOpen, &earlyGain, &width, &dryGain, &wetGain, &wetShare};
    for (int i = 0; i < 6; ++i) {
        if (atOnce) glides[i]->jumpTo(perSample[i]);
        else glides[i]->glideTo(perSample[i], glideFrames);
    }
    const uint32_t delay = preDelay.samplesFor(s.preDelayMs);
    if (atOnce) {
        preDelay.jumpTo(delay);
        setNextDelays(nullptr, frame);
        updateFilters();
        makeUpStart = makeUpEnd;
        makeUpStep = 0;
        updateCuts();
    } else {
        preDelay.request(delay);
    }
    applied = s;
}

// At a grid point: every grid glide takes its next step, and the delays,
// the filters, the tail's input gain and the early taps are set for the
// coming interval.
void DuskhavenHall::tick(const HallKernels* kernels) {
    const bool lossesMoving = lossScale.moving();
    const bool loopMoving = loop.next();
    const bool cutsMoving = cutLow.moving() || cutHigh.moving();
    for (LinearGlide* g : {&depth, &lossScale, &cutLow, &cutHigh, &diffusion}) g->next();
    early.advance(kGrid);
    moveLines(kernels, frame + kGrid);
    network.settleState();
    for (auto& side : toneState) {
        for (SvfState& state : side) settle(state);
    }
    for (auto& side : cutState) {
        for (SvfState& state : side) settle(state);
    }
    makeUpStart = makeUpEnd;
    if (loopMoving || lossesMoving) updateFilters();
    makeUpStep = (makeUpEnd - makeUpStart) / kGrid;
    if (cutsMoving) updateCuts();
}

// Each line's delay at `at`: its length and the modulation at its depth.
void DuskhavenHall::setNextDelays(const HallKernels* kernels, uint64_t at) {
    const double deviation = depth.value();
    double wave[kLines] = {};
    if (deviation != 0) modulation.at(kernels, at, wave);
    for (int i = 0; i < kLines; ++i) nextDelay[i] = loop.value(i) + (deviation == 0 ? 0.0 : deviation * wave[i]);
}

// Each line from where it is now to where it is at `end`, over the interval.
void DuskhavenHall::moveLines(const HallKernels* kernels, uint64_t end) {
    double from[kLines];
    std::copy(std::begin(nextDelay), std::end(nextDelay), from);
    setNextDelays(kernels, end);
    for (int i = 0; i < kLines; ++i) network.moveLine(i, from[i], nextDelay[i], kGrid);
}

// The lines as the grid points passed on the idle path would have left
// them: the tick at the last one moved each from its delay there to its
// delay at the next. At rest, that is all those ticks would have changed.
void DuskhavenHall::catchUpLines(const HallKernels* kernels) {
    const uint64_t last = frame - frame % kGrid;
    setNextDelays(kernels, last);
    if (frame != last) moveLines(kernels, last + kGrid);
    linesBehind = false;
}

void DuskhavenHall::updateFilters() {
    const double scale = lossScale.value();
    const auto loss = [&](int region) { return lossPerSample(loop.value(kLoopDecay + region), sampleRate) * scale; };
    const DecayRates rates{loss(0), loss(1), loss(2)};
    const Crossovers crossovers{prewarped(loop.value(kLoopCrossover), sampleRate),
                                prewarped(loop.value(kLoopCrossover + 1), sampleRate)};
    double lengths[kLines];
    for (int i = 0; i < kLines; ++i) {
        lengths[i] = loop.value(i);
        network.setFilters(i, lineAbsorption(rates, crossovers, lengths[i]).lineFilters());
    }
    tone = toneShelves(toneCorrection(rates, lengths, sampleRate), crossovers).coefficients();
    makeUpEnd = static_cast<float>(squareRoot(loop.value(kLoopMakeUp) * refillRatio(rates.mid, lengths)));
}

void DuskhavenHall::updateCuts() {
    cuts[0] = highPass(prewarped(cutLow.value(), sampleRate), kButterworthDamping).coefficients();
    cuts[1] = lowPass(prewarped(cutHigh.value(), sampleRate), kButterworthDamping).coefficients();
}

void DuskhavenHall::process(int count, const float* const* inputs, float* const* outputs) {
    run(hallKernels(simd::widestKernel()), count, inputs, outputs);
}

void DuskhavenHall::processWith(simd::Kernel kernel, int count, const float* const* inputs, float* const* outputs) {
    run(hallKernels(kernel), count, inputs, outputs);
}

void DuskhavenHall::processPlain(int count, const float* const* inputs, float* const* outputs) {
    run(nullptr, count, inputs, outputs);
}

void DuskhavenHall::run(const HallKernels* kernels, int count, const float* const* inputs, float* const* outputs) {
    if (count <= 0) return;
    const Settings settings = currentSettings();
    if (firstBlock) {
        if (!(settings == applied)) apply(settings, true);
        firstBlock = false;
    } else if (!(settings == applied)) {
        apply(settings, false);
    }
    for (int done = 0; done < count;) {
        if (idleOnSilence()) {
            bool plusZero = false;
            const int silent = silentRun(count - done, inputs[0] + done, inputs[1] + done, plusZero);
            if (silent > 0) {
                passSilence(silent, plusZero, inputs[0] + done, inputs[1] + done, outputs[0] + done,
                            outputs[1] + done);
                done += silent;
                continue;
            }
        }
        int n = std::min(count - done, kGrid - static_cast<int>(frame % kGrid));
        if (!sounding) {
            // Silent up to the first sound, which starts the clock again.
            int first = 0;
            while (first < n && admitted(inputs[0][done + first]) == 0 && admitted(inputs[1][done + first]) == 0) {
                ++first;
            }
            if (first == 0) {
                sounding = true;
                frame = 0;
                setNextDelays(kernels, 0);
                linesBehind = false;
                n = std::min(count - done, kGrid);
            } else {
                n = first;
            }
        }
        if (linesBehind) catchUpLines(kernels);
        const int phase = static_cast<int>(frame % kGrid);
        if (phase == 0) tick(kernels);
        runChunk(kernels, n, phase, inputs[0] + done, inputs[1] + done, outputs[0] + done, outputs[1] + done);
        recordWrites(n);
        done += n;
        frame += static_cast<uint64_t>(n);
    }
}

// What the network and the all-passes stored over the chunk just run.
void DuskhavenHall::recordWrites(int count) {
    if constexpr (!kIdlePath) return;
    networkQuiet.record(count, std::exchange(network.writtenBits, 0u));
    for (int c = 0; c < 2; ++c) {
        inputDiffusionQuiet[c].record(count, std::exchange(inputDiffusion[c].writtenBits, 0u));
        outputDiffusionQuiet[c].record(count, std::exchange(outputDiffusion[c].writtenBits, 0u));
    }
}

uint32_t DuskhavenHall::filterStateBits() const {
    uint32_t bits = 0;
    const auto add = [&bits](const SvfState& state) {
        bits |= __builtin_bit_cast(uint32_t, state.s1) | __builtin_bit_cast(uint32_t, state.s2);
    };
    for (const auto& side : toneState) {
        for (const SvfState& state : side) add(state);
    }
    for (const auto& side : cutState) {
        for (const SvfState& state : side) add(state);
    }
    return bits | network.stateBits();
}

bool DuskhavenHall::idleOnSilence() const {
    if (!kIdlePath || !usable || !networkQuiet.onlyPlusZero()) return false;
    for (int c = 0; c < 2; ++c) {
        if (!inputDiffusionQuiet[c].onlyPlusZero() || !outputDiffusionQuiet[c].onlyPlusZero()) return false;
    }
    if (!preDelay.holdsOnlyZeros() || !early.holdsOnlyZeros() || !preDelay.atRest() || !early.atRest()) return false;
    for (const LinearGlide* g : {&inputOpen, &earlyGain, &width, &dryGain, &wetGain, &wetShare, &depth, &lossScale,
                                 &cutLow, &cutHigh, &diffusion}) {
        if (g->moving()) return false;
    }
    // The tick after the loop's last step leaves the tail's input gain still.
    if (loop.moving() || makeUpStep != 0 || makeUpStart != makeUpEnd) return false;
    return filterStateBits() == 0;
}

uint32_t DuskhavenHall::storedBits() const {
    uint32_t bits = filterStateBits() | network.storedBits() | preDelay.storedBits() | early.storedBits();
    for (int c = 0; c < 2; ++c) bits |= inputDiffusion[c].storedBits() | outputDiffusion[c].storedBits();
    return bits;
}

// The output of runChunk for silence while idleOnSilence holds: the wet is
// +0, so mixOut gives the input where bypassed and +0 (+0 × wet gain plus
// ±0 × dry gain) where not. The pre-delay and the early reflections store
// the input as runChunk would (admitted ±0 × the open gain of 0 or 1 is the
// input itself), unless it and they are all +0; the rest keeps its +0.
void DuskhavenHall::passSilence(int count, bool plusZero, const float* left, const float* right, float* outLeft,
                                float* outRight) {
    const bool frontStill = plusZero && preDelay.holdsOnlyPlusZero() && early.holdsOnlyPlusZero();
    const bool bypassed = wetShare.value() == 0;
    if (frontStill) {
        preDelay.skip(count);
        early.skip(count);
    }
    if (frontStill && !bypassed) {
        std::fill(outLeft, outLeft + count, 0.0f);
        std::fill(outRight, outRight + count, 0.0f);
    } else {
        // In pieces through copies, as an output may lie on an input.
        for (int done = 0; done < count;) {
            const int n = std::min(count - done, kGrid);
            std::copy(left + done, left + done + n, raw[0]);
            std::copy(right + done, right + done + n, raw[1]);
            if (!frontStill) {
                std::copy(raw[0], raw[0] + n, reverbIn[0]);
                std::copy(raw[1], raw[1] + n, reverbIn[1]);
                preDelay.process(n, reverbIn[0], reverbIn[1]);
                early.pass(n, {reverbIn[0], reverbIn[1]});
            }
            for (int c = 0; c < 2; ++c) {
                float* const out = (c == 0 ? outLeft : outRight) + done;
                if (bypassed) std::copy(raw[c], raw[c] + n, out);
                else std::fill(out, out + n, 0.0f);
            }
            done += n;
        }
    }
    for (int c = 0; c < 2; ++c) {
        inputDiffusion[c].skip(count);
        outputDiffusion[c].skip(count);
    }
    network.skip(count);
    const uint64_t nextGridPoint = (frame + kGrid - 1) / kGrid * kGrid;
    if (nextGridPoint < frame + static_cast<uint64_t>(count)) linesBehind = true;
    frame += static_cast<uint64_t>(count);
    idleFrames += static_cast<uint64_t>(count);
}

void DuskhavenHall::runChunk(const HallKernels* kernels, int count, int phase, const float* left, const float* right, float* outLeft,
                             float* outRight) {
    // The input is read again when the output is written, and an output may
    // lie on an input: everything reads a copy.
    std::copy(left, left + count, raw[0]);
    std::copy(right, right + count, raw[1]);
    if (!usable) {
        std::copy(raw[0], raw[0] + count, outLeft);
        std::copy(raw[1], raw[1] + count, outRight);
        return;
    }

    float* const open = glideValues[0];
    inputOpen.fill(open, count);
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < count; ++i) reverbIn[c][i] = admitted(raw[c][i]) * open[i];
    }
    preDelay.process(count, reverbIn[0], reverbIn[1]);
    // The tone ahead of the input diffusion, with which it commutes, so that
    // the lines' reflections, taken from the diffused input, are toned as
    // the rest of what enters them.
    for (int c = 0; c < 2; ++c) std::copy(reverbIn[c], reverbIn[c] + count, diffused[c]);
    filterChannels(kernels ? kernels->fourSections : nullptr, count, tone.section, toneState, diffused[0],
                   diffused[1]);
    const float inputGain = kInputDiffusionGain * diffusion.value();
    for (int c = 0; c < 2; ++c) inputDiffusion[c].process(kernels, diffused[c], count, inputGain);
    early.process(kernels, count, phase, {reverbIn[0], reverbIn[1]}, {diffused[0], diffused[1]}, reflections[0],
                  reflections[1], lineReflections[0]);
    // Even lines take the left input, odd ones the right, each with its sign.
    float* const makeUp = glideValues[0];
    for (int i = 0; i < count; ++i) makeUp[i] = makeUpStart + makeUpStep * static_cast<float>(phase + i);
    for (int line = 0; line < kLines; ++line) {
        const float sign = kInputSigns[line];
        const float* const side = diffused[line & 1];
        const float* const reflected = lineReflections[line];
        for (int i = 0; i < count; ++i) lineInput[i][line] = (sign * side[i] + kEarlyFeed * reflected[i]) * makeUp[i];
    }
    network.process(kernels, count, phase, lineInput[0], tail[0], tail[1]);

    const float outputGain = kOutputDiffusionGain * diffusion.value();
    float* const earlyLevel = glideValues[0];
    earlyGain.fill(earlyLevel, count);
    for (int c = 0; c < 2; ++c) {
        outputDiffusion[c].process(kernels, tail[c], count, outputGain);
        for (int i = 0; i < count; ++i) wet[c][i] = tail[c][i] + earlyLevel[i] * reflections[c][i];
    }

    float* const spread = glideValues[0];
    width.fill(spread, count);
    for (int i = 0; i < count; ++i) {
        const float mid = (wet[0][i] + wet[1][i]) * 0.5f;
        const float side = (wet[0][i] - wet[1][i]) * 0.5f * spread[i];
        wet[0][i] = mid + side;
        wet[1][i] = mid - side;
    }
    filterChannels(kernels ? kernels->twoSections : nullptr, count, cuts, cutState, wet[0], wet[1]);
    mixOut(count, outLeft, outRight);
}

// out = wet × wet gain + raw × dry gain, faded against raw by the bypass;
// bypassed, exactly raw; dry at 0, exactly the scaled wet. The wet is held
// within kWetLimit, so that what a host may see is bounded whatever it feeds.
// Where the three hold still, the choices are made once for the whole stretch.
void DuskhavenHall::mixOut(int count, float* outLeft, float* outRight) {
    float* const out[2] = {outLeft, outRight};
    for (float* const x : wet) {
        for (int i = 0; i < count; ++i) x[i] = std::clamp(x[i], -kWetLimit, kWetLimit);
    }
    if (!wetGain.moving() && !dryGain.moving() && !wetShare.moving()) {
        const float w = wetGain.value(), d = dryGain.value(), share = wetShare.value();
        for (int c = 0; c < 2; ++c) {
            const float* const r = raw[c];
            const float* const x = wet[c];
            float* const y = out[c];
            if (share == 0) {
                std::copy(r, r + count, y);
            } else if (share == 1 && d == 0) {
                for (int i = 0; i < count; ++i) y[i] = x[i] * w;
            } else if (share == 1) {
                for (int i = 0; i < count; ++i) y[i] = x[i] * w + r[i] * d;
            } else if (d == 0) {
                for (int i = 0; i < count; ++i) y[i] = r[i] * (1 - share) + x[i] * w * share;
            } else {
                for (int i = 0; i < count; ++i) y[i] = r[i] * (1 - share) + (x[i] * w + r[i] * d) * share;
            }
        }
        return;
    }
    float* const w = glideValues[0];
    float* const d = glideValues[1];
    float* const share = glideValues[2];
    wetGain.fill(w, count);
    dryGain.fill(d, count);
    wetShare.fill(share, count);
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < count; ++i) {
            float mix = wet[c][i] * w[i];
            if (d[i] != 0) mix = mix + raw[c][i] * d[i];
            if (share[i] == 1) {
                out[c][i] = mix;
            } else if (share[i] == 0) {
                out[c][i] = raw[c][i];
            } else {
                out[c][i] = raw[c][i] * (1 - share[i]) + mix * share[i];
            }
        }
    }
}
