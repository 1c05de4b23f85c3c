#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "registry/ControlElement.h"
#include "registry/UI.h"

struct MetaPair {
    const char* key;
    const char* value;
};
using MetaList = std::vector<MetaPair>;

// The control registry: a flat table of every builder call, in call order, with
// port numbers handed out to the elements that become ports. Built once by one
// describeControls call, read-only afterwards.
//
// Invariant: the port elements, in table order, carry ports 0..portCount-1
// without gaps, also when an element was dropped because the table could not grow.
class LV2UI final : public UI {
public:
    LV2UI() = default;
    LV2UI(const LV2UI&) = delete;
    LV2UI& operator=(const LV2UI&) = delete;
    ~LV2UI() override;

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

    // The metadata of element `index`, or null when it has none.
    const MetaList* metaOf(int32_t index) const;

    int32_t elementCount = 0;
    int32_t portCount = 0;
    ControlElement* elements = nullptr;  // grown with realloc, one record per element
    std::map<int32_t, MetaList> elementMeta;
    // Set once an add call could not grow the table: the registry then lacks a
    // control the engine declared, so its ports disagree with the engine's.
    bool droppedElement = false;

private:
    void addElement(ElementKind kind, const char* label, float* zone, float init, float min, float max, float step);
};
