/*
 * Plays the engine that a script describes. Each engine owns its script, and zones_ holds one
 * float per script entry, group entries included, so that one index serves both. describeControls
 * hands out the addresses of these floats, resetState loads their initial values, and process
 * writes the meters among them. A file-level pointer follows construction and destruction so that
 * tests can find the newest engine.
 */
#include "tests/support/ScriptedEngine.h"

#include <cmath>

#include "registry/UI.h"

EngineScript& engineScript() {
    static EngineScript script;
    return script;
}

namespace {
ScriptedEngine* lastBuilt = nullptr;
}

ScriptedEngine* lastBuiltEngine() { return lastBuilt; }

// script_ is initialised before zones_, so the count is read from it and not from the parameter,
// which has been moved from.
ScriptedEngine::ScriptedEngine(EngineScript script) : script_(std::move(script)), zones_(script_.controls.size()) {
    lastBuilt = this;
}

ScriptedEngine::~ScriptedEngine() {
    // Destroying an older engine must not clear the pointer to a newer one.
    if (lastBuilt == this) lastBuilt = nullptr;
}

void ScriptedEngine::describeControls(UI* builder) {
    for (size_t i = 0; i < script_.controls.size(); ++i) {
        const ScriptedControl& c = script_.controls[i];
        for (const auto& [key, value] : c.meta) builder->attachMeta(nullptr, key, value);
        // The builder may keep this address, so zones_ must not change size after construction.
        float* zone = &zones_[i];
        switch (c.kind) {
            case KIND_TOGGLE_A: builder->addToggleA(c.label, zone); break;
            case KIND_TOGGLE_B: builder->addToggleB(c.label, zone); break;
            case KIND_RANGE_A: builder->addRangeA(c.label, zone, c.init, c.min, c.max, c.step); break;
            case KIND_RANGE_B: builder->addRangeB(c.label, zone, c.init, c.min, c.max, c.step); break;
            case KIND_RANGE_C: builder->addRangeC(c.label, zone, c.init, c.min, c.max, c.step); break;
            case KIND_METER_A: builder->addMeterA(c.label, zone, c.min, c.max); break;
            case KIND_METER_B: builder->addMeterB(c.label, zone, c.min, c.max); break;
            case KIND_GROUP_END: builder->closeGroup(); break;
            case KIND_GROUP_A: builder->openGroupA(c.label); break;
            case KIND_GROUP_B: builder->openGroupB(c.label); break;
            case KIND_GROUP_C: builder->openGroupC(c.label); break;
        }
    }
}

void ScriptedEngine::resetState(int rate) {
    preparedRate = rate;
    // Until the first reset the zones hold the zeros they were constructed with.
    for (size_t i = 0; i < zones_.size(); ++i) zones_[i] = script_.controls[i].init;
}

void ScriptedEngine::process(int count, const float* const* inputs, float* const* outputs) {
    ++processCalls;
    lastCount = count;
    if (script_.recordOnly) {
        // Only the channel pointers are copied, not the samples behind them.
        calls.push_back({count, {inputs, inputs + script_.inputs}, {outputs, outputs + script_.outputs}});
        return;
    }
    float peak = 0;
    // Samples 0.2, -0.7 and 0.5 give a peak of 0.7; without inputs it stays 0.
    for (int j = 0; j < count && script_.inputs > 0; ++j) peak = std::fmax(peak, std::fabs(inputs[0][j]));
    for (size_t i = 0; i < zones_.size(); ++i) {
        const ElementKind kind = script_.controls[i].kind;
        if (kind == KIND_METER_A || kind == KIND_METER_B) zones_[i] = peak;
    }
    for (int k = 0; k < script_.outputs; ++k) {
        // With one input and two outputs, output 0 copies input 0 and output 1 is silent.
        for (int j = 0; j < count; ++j) outputs[k][j] = k < script_.inputs ? inputs[k][j] : 0.0f;
    }
}
