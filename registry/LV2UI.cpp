#include "registry/LV2UI.h"

#include <cstdlib>
#include <new>

#include "registry/ToggleDefault.h"

LV2UI::~LV2UI() { std::free(elements); }

void LV2UI::addElement(ElementKind kind, const char* label, float* zone, float init, float min, float max,
                       float step) {
    // Exactly one more record: tables are a handful of elements, built once.
    void* grown = std::realloc(elements, sizeof(ControlElement) * (static_cast<size_t>(elementCount) + 1));
    if (grown == nullptr) {  // the control is dropped; no port number is used up
        droppedElement = true;
        return;
    }
    elements = static_cast<ControlElement*>(grown);
    const int32_t port = isPortKind(kind) ? portCount++ : -1;
    elements[elementCount++] = ControlElement{kind, label, port, zone, init, min, max, step};
}

// The element's metadata is already recorded under the index it is about to
// take, so a "default" pair there gives the toggle its initial value, which
// the port cache starts from as the description's default does.
void LV2UI::addToggleA(const char* label, float* zone) {
    addElement(KIND_TOGGLE_A, label, zone, toggleInit(metaOf(elementCount)), 0, 0, 0);
}
void LV2UI::addToggleB(const char* label, float* zone) {
    addElement(KIND_TOGGLE_B, label, zone, toggleInit(metaOf(elementCount)), 0, 0, 0);
}

void LV2UI::addRangeA(const char* label, float* zone, float init, float min, float max, float step) {
    addElement(KIND_RANGE_A, label, zone, init, min, max, step);
}
void LV2UI::addRangeB(const char* label, float* zone, float init, float min, float max, float step) {
    addElement(KIND_RANGE_B, label, zone, init, min, max, step);
}
void LV2UI::addRangeC(const char* label, float* zone, float init, float min, float max, float step) {
    addElement(KIND_RANGE_C, label, zone, init, min, max, step);
}

void LV2UI::addMeterB(const char* label, float* zone, float min, float max) {
    addElement(KIND_METER_B, label, zone, 0, min, max, 0);
}
void LV2UI::addMeterA(const char* label, float* zone, float min, float max) {
    addElement(KIND_METER_A, label, zone, 0, min, max, 0);
}

void LV2UI::openGroupC(const char* label) { addElement(KIND_GROUP_C, label, nullptr, 0, 0, 0, 0); }
void LV2UI::openGroupB(const char* label) { addElement(KIND_GROUP_B, label, nullptr, 0, 0, 0, 0); }
void LV2UI::openGroupA(const char* label) { addElement(KIND_GROUP_A, label, nullptr, 0, 0, 0, 0); }
void LV2UI::closeGroup() { addElement(KIND_GROUP_END, nullptr, nullptr, 0, 0, 0, 0); }

void LV2UI::idleHook() {}

void LV2UI::attachMeta(float*, const char* key, const char* value) {
    // The pair describes the element that the next add call records. Both
    // branches leave the map unchanged if memory runs out.
    try {
        auto entry = elementMeta.find(elementCount);
        if (entry != elementMeta.end()) {
            entry->second.push_back(MetaPair{key, value});
        } else {
            elementMeta.emplace(elementCount, MetaList{MetaPair{key, value}});
        }
    } catch (const std::bad_alloc&) {
    }
}

const MetaList* LV2UI::metaOf(int32_t index) const {
    auto entry = elementMeta.find(index);
    return entry == elementMeta.end() ? nullptr : &entry->second;
}
