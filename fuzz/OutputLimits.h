#pragma once

#include <vector>

#include "fuzz/BundlePlugins.h"

// The values a plug-in's input controls act on, in BundlePlugin::inputControls
// order: the last finite value the host wrote since activate, else the
// declared default (a value that is not finite is never taken).
using Settings = std::vector<float>;

// What an active plug-in may output, sample by sample: for the input sample x
// of the same channel, |out| <= inputGain × |x| + offset. Where inputGain is 0
// the input never reaches the output undelayed, so even a non-finite x must
// give a finite output; otherwise a non-finite x may pass as it is, and only
// the outputs of finite input samples are judged.
struct OutputLimits {
    double inputGain;  // the dry path, or the bypass while it fades
    double offset;     // what the reverb adds at most
};

// The limits for an instance that has acted on each of `seen` since it was
// activated, gliding between them. One function per module, in
// OutputLimits.cpp; a module without one is refused at start.
OutputLimits outputLimits(const BundlePlugin& plugin, const std::vector<Settings>& seen);
void requireOutputLimits(const BundlePlugin& plugin);
