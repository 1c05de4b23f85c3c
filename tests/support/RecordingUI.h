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

    void addToggleA(const char* label, float* zone) override;
    void addToggleB(const char* label, float* zone) override;
    void addRangeA(const char* label, float* zone, float init, float min, float max, float step) override;
    void addRangeB(const char* label, float* zone, float init, float min, float max, float step) override;
    void addRangeC(const char* label, float* zone, float init, float min, float max, float step) override;
    void addMeterB(const char* label, float* zone, float min, float max) override;
    void addMeterA(const char* label, float* zone, float min, float max) override;
    void openGroupC(const char* label) override;
    void openGroupB(const char* label) override;
    void openGroupA(const char* label) override;
    void closeGroup() override;
    void idleHook() override;
    void attachMeta(float* zone, const char* key, const char* value) override;

private:
    void record(const char* operation, const char* kind, const char* label, float* zone,
                const std::vector<float>& numbers);

    std::map<std::string, std::string> pendingMeta_;
};
