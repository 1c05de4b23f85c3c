#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/dsp.h"
#include "registry/ControlElement.h"

// An engine whose controls, metadata and channel layout a test chooses, for the
// plug-in paths that the reverb never exercises (toggles, meters, MIDI
// bindings, metadata in the description). Linked in place of the reverb
// through createEngine (ScriptedFactory.cpp), it is built from engineScript()
// as it stands when the instance or manifest handle is created.
struct ScriptedControl {
    ElementKind kind;
    const char* label;  // null for KIND_GROUP_END
    float init = 0, min = 0, max = 1, step = 0;
    std::vector<std::pair<const char*, const char*>> meta = {};  // attached before the add call
};

struct EngineScript {
    int inputs = 2;
    int outputs = 2;
    std::vector<ScriptedControl> controls;
    // process records each call in `calls` and touches no sample, so that a
    // count far beyond the buffers can be followed.
    bool recordOnly = false;
};

struct ProcessCall {
    int count;
    std::vector<const float*> inputs;
    std::vector<float*> outputs;
};

// The script that the next createEngine() call builds from.
EngineScript& engineScript();

class ScriptedEngine;
// The scripted engine constructed last, while it lives; null before the first
// and once it is destroyed. A test reaches the engine behind the instance it
// has just created here, never through the instance's handle.
ScriptedEngine* lastBuiltEngine();

// Processing: each output channel k copies input channel k (silence where no
// such input exists); each meter reads the block's peak of input channel 0.
// Recording only, neither.
class ScriptedEngine final : public dsp {
public:
    explicit ScriptedEngine(EngineScript script);
    ~ScriptedEngine() override;
    ScriptedEngine(const ScriptedEngine&) = delete;
    ScriptedEngine& operator=(const ScriptedEngine&) = delete;

    int inputChannels() override { return script_.inputs; }
    int outputChannels() override { return script_.outputs; }
    void describeControls(UI* builder) override;
    void prepare(int rate) override { resetState(rate); }
    void process(int count, const float* const* inputs, float* const* outputs) override;
    int inputChannelRate(int channel) override { return channel >= 0 && channel < script_.inputs ? 1 : -1; }
    int outputChannelRate(int channel) override { return channel >= 0 && channel < script_.outputs ? 1 : -1; }
    void resetState(int rate) override;

    // The control variable of script control i (the registry's zone for it).
    float& zone(size_t i) { return zones_[i]; }
    int preparedRate = 0;
    int processCalls = 0;
    int lastCount = 0;
    std::vector<ProcessCall> calls;  // recording only

private:
    EngineScript script_;
    std::vector<float> zones_;
};
