#include "fuzz/OutputLimits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Duskhaven.h"
#include "hall/DuskhavenHall.h"
#include "mix/DuskhavenMix.h"
#include "mix/MakeUpGain.h"

namespace {

static_assert(Duskhaven::kOutputClampLow == -Duskhaven::kOutputClampHigh, "the engine's clip is symmetric");
constexpr double kEngineClip = Duskhaven::kOutputClampHigh;

// A level in dB, held within its port's range; the bottom of the range is
// off, exactly 0 (the ports say "-60 is off").
double levelGain(const ControlPort& port, float db) {
    const float held = std::clamp(db, port.minimum, port.maximum);
    return held <= port.minimum ? 0.0 : std::pow(10.0, held / 20.0);
}

bool toggledOn(float value) { return value > 0; }

// The comb bank alone: its clip bounds everything it gives.
OutputLimits duskhavenLimits(const BundlePlugin&, const std::vector<Settings>&) { return {0, kEngineClip}; }

// The gain that restores the wet signal's level after the engine follows
// the tail the combs hold, not the settings alone; its limit bounds it.
double mixMakeUp(const BundlePlugin&, const Settings&) { return MakeUpGain::kLimit; }

// The dry path, the clipped engine's output through the make-up and Wet gains,
// and the input itself while the bypass fades. Every gain glides from one
// value it had to the next, so the largest of them bounds it.
OutputLimits mixLimits(const BundlePlugin& plugin, const std::vector<Settings>& seen) {
    const size_t dry = plugin.control("Dry"), wet = plugin.control("Wet"), enabled = plugin.control("Enabled");
    double dryGain = 0, wetGain = 0, makeUp = 0;
    bool bypassed = false;
    for (const Settings& settings : seen) {
        dryGain = std::max(dryGain, levelGain(plugin.inputControls[dry], settings[dry]));
        wetGain = std::max(wetGain, levelGain(plugin.inputControls[wet], settings[wet]));
        makeUp = std::max(makeUp, mixMakeUp(plugin, settings));
        bypassed = bypassed || !toggledOn(settings[enabled]);
    }
    return {bypassed ? std::max(dryGain, 1.0) : dryGain, kEngineClip * makeUp * wetGain};
}

// The dry path, the wet held within the engine's limit through the Wet
// gain, and the input itself while the bypass fades.
OutputLimits hallLimits(const BundlePlugin& plugin, const std::vector<Settings>& seen) {
    const size_t dry = plugin.control("Dry"), wet = plugin.control("Wet"), enabled = plugin.control("Enabled");
    double dryGain = 0, wetGain = 0;
    bool bypassed = false;
    for (const Settings& settings : seen) {
        dryGain = std::max(dryGain, levelGain(plugin.inputControls[dry], settings[dry]));
        wetGain = std::max(wetGain, levelGain(plugin.inputControls[wet], settings[wet]));
        bypassed = bypassed || !toggledOn(settings[enabled]);
    }
    return {bypassed ? std::max(dryGain, 1.0) : dryGain, DuskhavenHall::kWetLimit * wetGain};
}

using LimitsFunction = OutputLimits (*)(const BundlePlugin&, const std::vector<Settings>&);

struct ModuleLimits {
    const char* module;
    LimitsFunction limits;
};

const ModuleLimits kModules[] = {
    {"Duskhaven", duskhavenLimits},
    {"DuskhavenMix", mixLimits},
    {"DuskhavenHall", hallLimits},
};

LimitsFunction limitsOf(const BundlePlugin& plugin) {
    for (const ModuleLimits& entry : kModules) {
        if (plugin.module == entry.module) return entry.limits;
    }
    return nullptr;
}

}  // namespace

void requireOutputLimits(const BundlePlugin& plugin) {
    if (limitsOf(plugin) != nullptr) return;
    std::fprintf(stderr, "fuzz_plugins: %s.so (%s) has no output limits: give it a function in fuzz/OutputLimits.cpp\n",
                 plugin.module.c_str(), plugin.uri.c_str());
    std::abort();
}

OutputLimits outputLimits(const BundlePlugin& plugin, const std::vector<Settings>& seen) {
    return limitsOf(plugin)(plugin, seen);
}
