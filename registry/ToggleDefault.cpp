/*
 * Derives a toggle's starting value by exact text comparison, so "1.0" is rejected.
 */
#include "registry/ToggleDefault.h"

#include <cstring>

bool toggleDefaultValue(const char* text, float& value) {
    if (std::strcmp(text, "0") == 0) {
        value = 0;
    } else if (std::strcmp(text, "1") == 0) {
        value = 1;
    } else {
        return false;
    }
    return true;
}

float toggleInit(const MetaList* meta) {
    float init = 0;
    if (meta == nullptr) return init;
    for (const MetaPair& pair : *meta) {
        // A rejected text leaves init as it was: "1" followed by "0.5" still gives 1.
        if (std::strcmp(pair.key, "default") == 0) toggleDefaultValue(pair.value, init);
    }
    return init;
}
