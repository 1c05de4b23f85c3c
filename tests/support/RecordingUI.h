#pragma once

#include <map>
#include <string>
#include <vector>

#include "registry/UI.h"

// The control builder as a double: it records every call an engine's
// describeControls makes, both as text, where any extra or other call shows,
// and as controls, where the lettered variants read alike.
class RecordingUI final : public UI {
public:
    // A widget, group or group end: its kind ("toggle", "range", "meter",
    // "group", "close"), the numbers it declares (0 where it has none) and
    // the metadata attached since the call before.
    struct Call {
        std::string kind, label;
        float* zone;
        float init, min, max;
        std::map<std::string, std::string> meta;
    };
    std::vector<Call> calls;
    // Every call as one line: the operation, its label and every number.
    std::vector<std::string> lines;
    std::vector<const float*> zones;  // of the widgets, in call order

    void addToggleA(const char* label, float* zone) override { record("addToggleA", "toggle", label, zone, {}); }
    void addToggleB(const char* label, float* zone) override { record("addToggleB", "toggle", label, zone, {}); }
    void addRangeA(const char* label, float* zone, float init, float min, float max, float step) override {
        record("addRangeA", "range", label, zone, {init, min, max, step});
    }
    void addRangeB(const char* label, float* zone, float init, float min, float max, float step) override {
        record("addRangeB", "range", label, zone, {init, min, max, step});
    }
    void addRangeC(const char* label, float* zone, float init, float min, float max, float step) override {
        record("addRangeC", "range", label, zone, {init, min, max, step});
    }
    void addMeterB(const char* label, float* zone, float min, float max) override {
        record("addMeterB", "meter", label, zone, {min, max});
    }
    void addMeterA(const char* label, float* zone, float min, float max) override {
        record("addMeterA", "meter", label, zone, {min, max});
    }
    void openGroupC(const char* label) override { record("openGroupC", "group", label, nullptr, {}); }
    void openGroupB(const char* label) override { record("openGroupB", "group", label, nullptr, {}); }
    void openGroupA(const char* label) override { record("openGroupA", "group", label, nullptr, {}); }
    void closeGroup() override;
    void idleHook() override { lines.push_back("idleHook"); }
    void attachMeta(float* zone, const char* key, const char* value) override;

private:
    void record(const char* operation, const char* kind, const char* label, float* zone,
                const std::vector<float>& numbers);

    std::map<std::string, std::string> pendingMeta_;
};
