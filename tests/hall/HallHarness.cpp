/*
 * Prepares halls, drives them block by block and lists the forms in which their processing can
 * run. Settings travel as pairs of member pointer and value, written straight into the hall
 * between blocks. wetImpulseResponse chains the pieces: wet-only settings, a prepared hall, an
 * impulse, then runHall.
 */
#include "tests/hall/HallHarness.h"

#include <algorithm>

#include "tests/support/Kernels.h"

std::vector<HallSetting> wetOnly() { return {{&DuskhavenHall::dryDb, -60}, {&DuskhavenHall::wetDb, 0}}; }

void PrintTo(const HallPreset& preset, std::ostream* os) { *os << preset.label; }

// Dry, Wet, Freeze and Enabled are left out, so whatever the caller set for them survives a
// preset.
std::vector<HallSetting> presetSettings(const HallPreset& p) {
    return {{&DuskhavenHall::earlyDb, p.early},
            {&DuskhavenHall::preDelayMs, p.preDelay},
            {&DuskhavenHall::size, p.size},
            {&DuskhavenHall::decayTime, p.decayTime},
            {&DuskhavenHall::lowDecay, p.lowDecay},
            {&DuskhavenHall::lowCrossover, p.lowCrossover},
            {&DuskhavenHall::highDecay, p.highDecay},
            {&DuskhavenHall::highCrossover, p.highCrossover},
            {&DuskhavenHall::diffusionPercent, p.diffusion},
            {&DuskhavenHall::modulationPercent, p.modulation},
            {&DuskhavenHall::widthPercent, p.width},
            {&DuskhavenHall::lowCut, p.lowCut},
            {&DuskhavenHall::highCut, p.highCut}};
}

// Settings are written in list order after prepare, so a later entry for the same control wins.
std::unique_ptr<DuskhavenHall> preparedHall(int rate, const std::vector<HallSetting>& settings) {
    auto hall = std::make_unique<DuskhavenHall>();
    hall->prepare(rate);
    for (const HallSetting& s : settings) (*hall).*s.control = s.value;
    return hall;
}

// Changes must be sorted by frame and blockLength must be above zero, or the loop would not
// advance. A change at or past the input's end is not applied.
Stereo runHall(DuskhavenHall& hall, const Stereo& input, size_t blockLength, const std::vector<HallChange>& changes) {
    Stereo output = silentStereo(input.size());
    size_t next = 0;
    for (size_t done = 0; done < input.size();) {
        // Takes all changes due by now, so several on one frame apply in order. It also leaves the
        // next change beyond done, so the cut below yields at least one frame.
        while (next < changes.size() && changes[next].frame <= done) {
            for (const HallSetting& s : changes[next].settings) hall.*s.control = s.value;
            ++next;
        }
        size_t end = std::min(input.size(), done + blockLength);
        // With blocks of 512 and a change at 10007, the block from 9728 ends at 10007 instead of
        // 10240, and the next runs to 10519.
        if (next < changes.size()) end = std::min(end, changes[next].frame);
        const float* in[2] = {input.left.data() + done, input.right.data() + done};
        float* out[2] = {output.left.data() + done, output.right.data() + done};
        hall.process(static_cast<int>(end - done), in, out);
        done = end;
    }
    return output;
}

Stereo wetImpulseResponse(int rate, const std::vector<HallSetting>& settings, double seconds, bool leftOnly) {
    std::vector<HallSetting> all = wetOnly();
    // Appended after the wet-only pair, so the caller's own Dry or Wet would override it.
    all.insert(all.end(), settings.begin(), settings.end());
    auto hall = preparedHall(rate, all);
    Stereo in = impulse(static_cast<size_t>(seconds * rate), 1.0f);
    if (leftOnly) in.right[0] = 0;
    return runHall(*hall, in, 256);
}

std::vector<float> interleaved(const Stereo& signal) {
    std::vector<float> frames(2 * signal.size());
    for (size_t i = 0; i < signal.size(); ++i) {
        frames[2 * i] = signal.left[i];
        frames[2 * i + 1] = signal.right[i];
    }
    return frames;
}

std::vector<HallForm> everyHallForm() {
    // The kernel here is a filler: hallFormName and processAs test plain first and then ignore it.
    std::vector<HallForm> forms = {{true, simd::Kernel::Plain}};
    for (simd::Kernel kernel : supportedKernels()) forms.push_back({false, kernel});
    return forms;
}

std::string hallFormName(const HallForm& form) { return form.plain ? "Plain" : kernelName(form.kernel); }

void PrintTo(const HallForm& form, std::ostream* os) { *os << hallFormName(form); }

void processAs(const HallForm& form, DuskhavenHall& hall, int count, const float* const* inputs,
               float* const* outputs) {
    if (form.plain) hall.processPlain(count, inputs, outputs);
    else hall.processWith(form.kernel, count, inputs, outputs);
}
