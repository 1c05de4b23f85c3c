/*
 * Turns builder calls into text lines and structured entries side by side. Metadata gathers in
 * pendingMeta_ until the next widget, group or group end takes it.
 */
#include "tests/support/RecordingUI.h"

#include <sstream>
#include <utility>

void RecordingUI::closeGroup() {
    lines.push_back("closeGroup");
    calls.push_back({"close", "", nullptr, 0, 0, 0, std::move(pendingMeta_)});
    // A moved-from map has unspecified contents, so it is emptied explicitly.
    pendingMeta_.clear();
}

void RecordingUI::attachMeta(float*, const char* key, const char* value) {
    lines.push_back(std::string("attachMeta ") + key + " " + value);
    // A repeated key overwrites the earlier value here, while lines keeps both.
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
    // Toggles and groups pass no numbers and keep the zeros; a step appears only in the text line.
    if (numbers.size() == 4) init = numbers[0], min = numbers[1], max = numbers[2];
    if (numbers.size() == 2) min = numbers[0], max = numbers[1];
    calls.push_back({kind, label, zone, init, min, max, std::move(pendingMeta_)});
    pendingMeta_.clear();
}
