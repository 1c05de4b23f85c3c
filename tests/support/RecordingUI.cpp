#include "tests/support/RecordingUI.h"

#include <sstream>
#include <utility>

void RecordingUI::addToggleA(const char* label, float* zone) { record("addToggleA", "toggle", label, zone, {}); }
void RecordingUI::addToggleB(const char* label, float* zone) { record("addToggleB", "toggle", label, zone, {}); }
void RecordingUI::addRangeA(const char* label, float* zone, float init, float min, float max, float step) {
    record("addRangeA", "range", label, zone, {init, min, max, step});
}
void RecordingUI::addRangeB(const char* label, float* zone, float init, float min, float max, float step) {
    record("addRangeB", "range", label, zone, {init, min, max, step});
}
void RecordingUI::addRangeC(const char* label, float* zone, float init, float min, float max, float step) {
    record("addRangeC", "range", label, zone, {init, min, max, step});
}
void RecordingUI::addMeterB(const char* label, float* zone, float min, float max) {
    record("addMeterB", "meter", label, zone, {min, max});
}
void RecordingUI::addMeterA(const char* label, float* zone, float min, float max) {
    record("addMeterA", "meter", label, zone, {min, max});
}
void RecordingUI::openGroupC(const char* label) { record("openGroupC", "group", label, nullptr, {}); }
void RecordingUI::openGroupB(const char* label) { record("openGroupB", "group", label, nullptr, {}); }
void RecordingUI::openGroupA(const char* label) { record("openGroupA", "group", label, nullptr, {}); }

void RecordingUI::closeGroup() {
    lines.push_back("closeGroup");
    calls.push_back({"close", "", nullptr, 0, 0, 0, std::move(pendingMeta_)});
    pendingMeta_.clear();
}

void RecordingUI::idleHook() { lines.push_back("idleHook"); }

void RecordingUI::attachMeta(float*, const char* key, const char* value) {
    lines.push_back(std::string("attachMeta ") + key + " " + value);
    pendingMeta_[key] = value;
}

void RecordingUI::record(const char* operation, const char* kind, const char* label, float* zone,
                         const std::vector<float>& numbers) {
    std::ostringstream line;
    line << operation << " \"" << label << "\"";
    for (float number : numbers) line << " " << number;
    lines.push_back(line.str());
    if (zone != nullptr) zones.push_back(zone);
    // A range declares init, min, max and a step; a meter min and max.
    float init = 0, min = 0, max = 0;
    if (numbers.size() == 4) init = numbers[0], min = numbers[1], max = numbers[2];
    if (numbers.size() == 2) min = numbers[0], max = numbers[1];
    calls.push_back({kind, label, zone, init, min, max, std::move(pendingMeta_)});
    pendingMeta_.clear();
}
