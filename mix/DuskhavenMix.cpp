#include "mix/DuskhavenMix.h"

#include <algorithm>
#include <cstdint>

#include "engine/Clamp.h"
#include "engine/ControlsSettled.h"
#include "engine/Disjoint.h"
#include "mix/MixControlLabels.h"
#include "mix/MixMapping.h"
#include "registry/UI.h"
#include "simd/Kernel.h"

namespace {

// The nine controls in port order. Metadata keys: "lv2unit" names a standard
// LV2 unit (units:s, units:ms, units:pc, units:db), "comment" is the port's
// description, "designation" an LV2 designation, "default" the default of a
// toggle, whose builder call carries none: its init, which the registry and
// the description take from there; and "lv2" a port property: the
// logarithmic sliders are those whose useful settings crowd the range's low
// end (2.5 s lies at 4 % of a linear 0.2 to 60 s).
struct Control {
    const char* label;
    float DuskhavenMix::*variable;
    bool toggle, logarithmic;
    float init, min, max, step;
    const char* unit;
    const char* comment;
};

const Control kControls[] = {
    {kMixDecayTimeLabel, &DuskhavenMix::decayTime, false, true, 2.5f, 0.2f, 60.0f, 0.01f, "s",
     "Reverberation time: how long the tail takes to fall by 60 dB"},
    {kMixSizeLabel, &DuskhavenMix::size, false, true, 80.0f, 15.0f, 320.0f, 1.0f, "ms",
     "Delay of the longest comb: the size of the room"},
    {kMixPreDelayLabel, &DuskhavenMix::preDelayMs, false, false, 10.0f, 0.0f, 200.0f, 0.1f, "ms",
     "Time between the dry sound and the start of the reverb"},
    {kMixDiffusionLabel, &DuskhavenMix::diffusionPercent, false, false, 70.0f, 0.0f, 100.0f, 1.0f, "pc",
     "All-pass diffusion of the tail: 0 keeps the separate echoes, 100 makes it dense"},
    {kMixCrossFeedLabel, &DuskhavenMix::crossFeedPercent, false, false, 30.0f, 0.0f, 100.0f, 1.0f, "pc",
     "How much of each input feeds the other side's reverb; 100 feeds both the same"},
    {kMixDryLabel, &DuskhavenMix::dryDb, false, false, 0.0f, -60.0f, 0.0f, 0.1f, "db",
     "Level of the input in the output; -60 is off"},
    {kMixWetLabel, &DuskhavenMix::wetDb, false, false, -12.0f, -60.0f, 6.0f, 0.1f, "db",
     "Level of the reverb in the output; -60 is off"},
    {kMixFreezeLabel, &DuskhavenMix::freeze, true, false, 0.0f, 0.0f, 1.0f, 1.0f, nullptr,
     "Holds the tail and mutes the reverb's input"},
    {kMixEnabledLabel, &DuskhavenMix::enabled, true, false, 1.0f, 0.0f, 1.0f, 1.0f, nullptr,
     "Off fades to the input unchanged while the reverb keeps running"},
};
enum ControlIndex { kDecayTime, kSize, kPreDelay, kDiffusion, kCrossFeed, kDry, kWet, kFreeze, kEnabled };

// In range; a non-number, which would otherwise reach the smoothing and stay,
// gives the default.
float sane(const DuskhavenMix& mix, ControlIndex index) {
    const Control& control = kControls[index];
    const float value = mix.*control.variable;
    if (value != value) return control.init;
    return std::clamp(value, control.min, control.max);
}

bool isOn(const DuskhavenMix& mix, ControlIndex index) { return sane(mix, index) > 0; }

constexpr float kGlideMs = 20;  // every glide and fade, the bypass included
constexpr float kCrossFeedAtFull = 0.5f;  // 100 %: both sides hear (left + right) / 2
constexpr int kSettleLimitFrames = 1 << 17;

}  // namespace

int DuskhavenMix::inputChannels() { return 2; }
int DuskhavenMix::outputChannels() { return 2; }
int DuskhavenMix::inputChannelRate(int channel) { return static_cast<unsigned>(channel) < 2 ? 1 : -1; }
int DuskhavenMix::outputChannelRate(int channel) { return static_cast<unsigned>(channel) < 2 ? 1 : -1; }

void DuskhavenMix::describeControls(UI* builder) {
    builder->openGroupA("0x00");
    for (const Control& control : kControls) {
        if (control.unit) builder->attachMeta(nullptr, "lv2unit", control.unit);
        builder->attachMeta(nullptr, "comment", control.comment);
        if (control.logarithmic) builder->attachMeta(nullptr, "lv2", "logarithmic");
        float* zone = &(this->*control.variable);
        if (control.toggle) {
            if (control.variable == &DuskhavenMix::enabled) builder->attachMeta(nullptr, "designation", "lv2:enabled");
            if (control.init != 0) builder->attachMeta(nullptr, "default", "1");
            builder->addToggleA(control.label, zone);
        } else {
            builder->addRangeB(control.label, zone, control.init, control.min, control.max, control.step);
        }
    }
    builder->closeGroup();
}

void DuskhavenMix::prepare(int rate) { resetState(rate); }

void DuskhavenMix::resetState(int rate) {
    sampleRate = std::max(rate, 1);
    for (const Control& control : kControls) this->*control.variable = control.init;
    glideFrames = std::max<int>(static_cast<int>(samplesForMilliseconds(kGlideMs, sampleRate)), 1);
    const Settings settings = currentSettings();
    preDelay.reset(0, glideFrames);
    diffusion.reset(sampleRate, 0, glideFrames);
    apply(settings, true);
    frame = 0;
    idleFrames = 0;
    firstBlock = true;
}

bool DuskhavenMix::Settings::operator==(const Settings& o) const {
    return decayTime == o.decayTime && size == o.size && preDelayMs == o.preDelayMs && diffusion == o.diffusion &&
           crossFeed == o.crossFeed && dryDb == o.dryDb && wetDb == o.wetDb && freeze == o.freeze &&
           enabled == o.enabled;
}

DuskhavenMix::Settings DuskhavenMix::currentSettings() const {
    return {sane(*this, kDecayTime),        sane(*this, kSize),          sane(*this, kPreDelay),
            sane(*this, kDiffusion) / 100,  sane(*this, kCrossFeed) / 100, sane(*this, kDry),
            sane(*this, kWet),              isOn(*this, kFreeze),        isOn(*this, kEnabled)};
}

// With atOnce, before anything has been heard, everything takes its new value
// now and the engine's smoothing is run to rest; otherwise each glides on
// from where it is.
void DuskhavenMix::apply(const Settings& s, bool atOnce) {
    const uint32_t longest = longestCombDelay(s.size, sampleRate);
    engineRoomSize = roomSizeForLongestComb(longest);
    tailFeedback = feedbackForDecayTime(s.decayTime, longest, sampleRate);
    engineDecay = s.freeze ? 1.0f : tailFeedback;
    const uint32_t preDelaySamples = samplesForMilliseconds(s.preDelayMs, sampleRate);

    const float targets[] = {kCrossFeedAtFull * s.crossFeed, s.freeze ? 0.0f : 1.0f, gainForDecibels(s.dryDb),
                             gainForDecibels(s.wetDb), s.enabled ? 1.0f : 0.0f};
    LinearGlide* glides[] = {&crossFeed, &inputOpen, &dryGain, &wetGain, &wetShare};
    for (int i = 0; i < 5; ++i) {
        if (atOnce) glides[i]->jumpTo(targets[i]);
        else glides[i]->glideTo(targets[i], glideFrames);
    }
    if (atOnce) {
        preDelay.jumpTo(preDelaySamples);
        diffusion.jumpTo(s.diffusion);
        settleEngine();
        // As after steady noise at these settings, frozen or not: a tail
        // frozen from the start holds the level it would have had.
        const double across = crossFeed.value();
        makeUp.reset(engine, tailFeedback, (1 - across) * (1 - across) + across * across, kInputGain);
    } else {
        preDelay.request(preDelaySamples);
        diffusion.setAmount(s.diffusion);
    }
    applied = s;
}

// Prepares the engine and runs it on silence until its smoothed Decay and
// Roomsize stop moving (they settle in finite steps: each approaches its
// target monotonically through a finite set of floats). Where they come to
// rest depends on where they started, so they always start from a fresh
// engine. Its rings stay silent.
void DuskhavenMix::settleEngine() {
    engine.prepare(sampleRate);
    direct.reset();
    engine.tailLevel = kInputGain;
    engine.decay = engineDecay;
    engine.roomSize = engineRoomSize;
    float* const silent[2] = {wetLeft, wetRight};
    for (int done = 0; done < kSettleLimitFrames && !controlsSettled(engine); done += kChunk) {
        std::fill(wetLeft, wetLeft + kChunk, 0.0f);
        std::fill(wetRight, wetRight + kChunk, 0.0f);
        engine.process(kChunk, silent, silent);
    }
}

void DuskhavenMix::process(int count, const float* const* inputs, float* const* outputs) {
    processWith(simd::widestKernel(), count, inputs, outputs);
}

void DuskhavenMix::processWith(Duskhaven::Kernel kernel, int count, const float* const* inputs,
                               float* const* outputs) {
    if (count <= 0) return;
    const Settings settings = currentSettings();
    if (firstBlock) {
        // Nothing has been heard yet: the host's values take effect at once.
        if (!(settings == applied)) apply(settings, true);
        firstBlock = false;
    } else if (!(settings == applied)) {
        apply(settings, false);
    }
    for (int done = 0; done < count;) {
        if (frame % kChunk == 0) {
            engine.decay = engineDecay;
            engine.roomSize = engineRoomSize;
            if (!tailSteady()) makeUp.follow(engine, tailInputPower());
        }
        int n = std::min(count - done, kSegment);
        if (engine.decay != engineDecay || engine.roomSize != engineRoomSize || !tailSteady()) {
            n = std::min(n, kChunk - static_cast<int>(frame % kChunk));
        }
        processSegment(kernel, n, inputs[0] + done, inputs[1] + done, outputs[0] + done, outputs[1] + done);
        done += n;
    }
}

// Each stage runs over the whole segment, through arrays of per-sample
// values: a value that holds still takes a plain loop, one that glides goes
// sample by sample. Either way every sample gets the same operations.
void DuskhavenMix::processSegment(Duskhaven::Kernel kernel, int count, const float* left, const float* right,
                                  float* outLeft, float* outRight) {
    // The input is read again when the output is written, so where an output
    // lies on an input, the mix reads a copy.
    rawLeft = left;
    rawRight = right;
    if (!disjoint(outLeft, left, count) || !disjoint(outLeft, right, count) || !disjoint(outRight, left, count) ||
        !disjoint(outRight, right, count)) {
        std::copy(left, left + count, inputCopyLeft);
        std::copy(right, right + count, inputCopyRight);
        rawLeft = inputCopyLeft;
        rawRight = inputCopyRight;
    }

    if (idle() && silentInput(count)) {
        passSilence(count, outLeft, outRight);
        return;
    }
    const bool silent = feedAcross(count);
    const float* in[2];
    preDelay.process(count, reverbInLeft, reverbInRight, &in[0], &in[1]);
    preDelay.countQuiet(count, silent);
    muteWhileFrozen(count, in);
    float* const wet[2] = {wetLeft, wetRight};
    engine.processWith(kernel, count, in, wet);
    makeUp.fill(makeUps, count);
    diffusion.processEchoes(kernel, count, wetLeft, wetRight, direct, in, engine.tailLevel, makeUps);
    mixOut(count, outLeft, outRight);
    frame += static_cast<uint64_t>(count);
}

// Every sample of both inputs is +0 or -0, by the bits: under
// denormals-are-zero a subnormal compares equal to 0, yet it is not silence.
bool DuskhavenMix::silentInput(int count) const {
    uint32_t magnitudes = 0;
    for (const float* in : {rawLeft, rawRight}) {
        for (int i = 0; i < count; ++i) magnitudes |= __builtin_bit_cast(uint32_t, in[i]) << 1;
    }
    return magnitudes == 0;
}

// Whether every stage would give +0 for silent input and stay as it is.
bool DuskhavenMix::idle() const {
#if defined(DUSKHAVEN_WITHOUT_IDLE_PATH)
    return false;
#else
    return !crossFeed.moving() && !inputOpen.moving() && !dryGain.moving() && !wetGain.moving() &&
           !wetShare.moving() && engine.idleOnSilence() && direct.atRest() && preDelay.givesSilence() &&
           diffusion.holdsSilence();
#endif
}

// The stages' positions move on and the wet is +0, as every stage would
// give; the output is mixed from it as ever. The make-up still follows the
// tail model, which moves on its own for as long as a change of the
// settings takes to settle in it.
void DuskhavenMix::passSilence(int count, float* outLeft, float* outRight) {
    engine.passSilence(count);
    preDelay.passSilence(count);
    diffusion.skip(count);
    if (makeUp.moving()) makeUp.fill(makeUps, count);
    mixSilence(count, outLeft, outRight);
    frame += static_cast<uint64_t>(count);
    idleFrames += static_cast<uint64_t>(count);
}

// What mixOut gives for a wet of +0 with every gain holding still: +0 × the
// wet gain + raw × dry gain, which is the dry alone with -0 made +0.
void DuskhavenMix::mixSilence(int count, float* outLeft, float* outRight) {
    const float d = dryGain.value(), share = wetShare.value();
    if (share == 0) {
        std::copy(rawLeft, rawLeft + count, outLeft);
        std::copy(rawRight, rawRight + count, outRight);
    } else if (share == 1 && d == 0) {
        std::fill(outLeft, outLeft + count, 0.0f);
        std::fill(outRight, outRight + count, 0.0f);
    } else if (share == 1) {
        for (int i = 0; i < count; ++i) {
            outLeft[i] = rawLeft[i] * d + 0.0f;
            outRight[i] = rawRight[i] * d + 0.0f;
        }
    } else {
        std::fill(wetLeft, wetLeft + count, 0.0f);
        std::fill(wetRight, wetRight + count, 0.0f);
        mixOut(count, outLeft, outRight);
    }
}

// The reverb's input, written into the pre-delay: each side with its share
// k of the other; at k = 0 exactly as it came. A sample the engine would not
// admit is silence before the two are summed, so that it cannot reach the
// combs diluted by the cross-feed. Tells whether the input was silent, as
// silentInput does, from the same pass over it.
bool DuskhavenMix::feedAcross(int count) {
    float* const inLeft = preDelay.input(0);
    float* const inRight = preDelay.input(1);
    const float* __restrict left = rawLeft;
    const float* __restrict right = rawRight;
    uint32_t bits = 0;
    if (!crossFeed.moving()) {
        const float k = crossFeed.value(), keep = 1 - k;
        if (k == 0) {
            for (int i = 0; i < count; ++i) {
                bits |= __builtin_bit_cast(uint32_t, left[i]) | __builtin_bit_cast(uint32_t, right[i]);
                inLeft[i] = Duskhaven::admittedInput(left[i]);
                inRight[i] = Duskhaven::admittedInput(right[i]);
            }
            return (bits << 1) == 0;
        }
        for (int i = 0; i < count; ++i) {
            bits |= __builtin_bit_cast(uint32_t, left[i]) | __builtin_bit_cast(uint32_t, right[i]);
            const float l = Duskhaven::admittedInput(left[i]), r = Duskhaven::admittedInput(right[i]);
            inLeft[i] = l * keep + r * k;
            inRight[i] = r * keep + l * k;
        }
        return (bits << 1) == 0;
    }
    float* const shares = scratch;
    crossFeed.fill(shares, count);
    for (int i = 0; i < count; ++i) {
        bits |= __builtin_bit_cast(uint32_t, left[i]) | __builtin_bit_cast(uint32_t, right[i]);
        const float k = shares[i], keep = 1 - k;
        const float l = Duskhaven::admittedInput(left[i]), r = Duskhaven::admittedInput(right[i]);
        inLeft[i] = k != 0 ? l * keep + r * k : l;
        inRight[i] = k != 0 ? r * keep + l * k : r;
    }
    return (bits << 1) == 0;
}

// Frozen, the reverb's input glides to silence; the delayed input may lie in
// the pre-delay's ring, which is then left alone and the result goes to
// reverbIn.
void DuskhavenMix::muteWhileFrozen(int count, const float** in) {
    if (inputOpen.holding(1)) return;
    const float* const left = in[0];
    const float* const right = in[1];
    in[0] = reverbInLeft;
    in[1] = reverbInRight;
    if (!inputOpen.moving()) {
        const float open = inputOpen.value();
        for (int i = 0; i < count; ++i) {
            reverbInLeft[i] = left[i] * open;
            reverbInRight[i] = right[i] * open;
        }
        return;
    }
    float* const open = scratch;
    inputOpen.fill(open, count);
    for (int i = 0; i < count; ++i) {
        reverbInLeft[i] = open[i] == 1 ? left[i] : left[i] * open[i];
        reverbInRight[i] = open[i] == 1 ? right[i] : right[i] * open[i];
    }
}

// The power at each side's combs for two independent inputs of unit power:
// the shares of the two sides add in power, and freezing closes the input.
double DuskhavenMix::tailInputPower() const {
    const double across = crossFeed.value(), open = inputOpen.value();
    return ((1 - across) * (1 - across) + across * across) * open * open;
}

// Whether a step of the make-up would change nothing: it rests, and nothing
// it follows moves.
bool DuskhavenMix::tailSteady() const {
    return makeUp.steady(engine) && !crossFeed.moving() && !inputOpen.moving();
}

// out = wet × wet gain + raw × dry gain, faded against raw by the bypass;
// bypassed, exactly raw; dry at 0, exactly the scaled wet.
void DuskhavenMix::mixOut(int count, float* outLeft, float* outRight) {
    if (!wetGain.moving() && !dryGain.moving() && !wetShare.moving()) {
        mixOutSteady(count, outLeft, outRight);
        return;
    }
    float* const w = wetGains;
    float* const d = dryGains;
    float* const share = wetShares;
    wetGain.fill(w, count);
    dryGain.fill(d, count);
    wetShare.fill(share, count);
    for (int i = 0; i < count; ++i) {
        float mixLeft = wetLeft[i] * w[i], mixRight = wetRight[i] * w[i];
        if (d[i] != 0) {
            mixLeft = mixLeft + rawLeft[i] * d[i];
            mixRight = mixRight + rawRight[i] * d[i];
        }
        if (share[i] == 1) {
            outLeft[i] = mixLeft;
            outRight[i] = mixRight;
        } else if (share[i] == 0) {
            outLeft[i] = rawLeft[i];
            outRight[i] = rawRight[i];
        } else {
            const float keep = 1 - share[i];
            outLeft[i] = rawLeft[i] * keep + mixLeft * share[i];
            outRight[i] = rawRight[i] * keep + mixRight * share[i];
        }
    }
}

// mixOut with every gain holding still: the same operations, the choices
// made once for the segment.
void DuskhavenMix::mixOutSteady(int count, float* outLeft, float* outRight) {
    const float w = wetGain.value(), d = dryGain.value(), share = wetShare.value();
    if (share == 0) {
        std::copy(rawLeft, rawLeft + count, outLeft);
        std::copy(rawRight, rawRight + count, outRight);
        return;
    }
    if (share == 1 && d == 0) {
        for (int i = 0; i < count; ++i) {
            outLeft[i] = wetLeft[i] * w;
            outRight[i] = wetRight[i] * w;
        }
    } else if (share == 1) {
        for (int i = 0; i < count; ++i) {
            outLeft[i] = wetLeft[i] * w + rawLeft[i] * d;
            outRight[i] = wetRight[i] * w + rawRight[i] * d;
        }
    } else {
        const float keep = 1 - share;
        for (int i = 0; i < count; ++i) {
            float mixLeft = wetLeft[i] * w, mixRight = wetRight[i] * w;
            if (d != 0) {
                mixLeft = mixLeft + rawLeft[i] * d;
                mixRight = mixRight + rawRight[i] * d;
            }
            outLeft[i] = rawLeft[i] * keep + mixLeft * share;
            outRight[i] = rawRight[i] * keep + mixRight * share;
        }
    }
}
