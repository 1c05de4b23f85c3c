#pragma once

// Builder interface through which an engine declares its controls. The order of
// the virtual operations is part of the interface: engines built against it call
// through the virtual table.
class UI {
public:
    virtual ~UI() = default;

    virtual void addToggleA(const char* label, float* zone) = 0;
    virtual void addToggleB(const char* label, float* zone) = 0;
    virtual void addRangeA(const char* label, float* zone, float init, float min, float max, float step) = 0;
    virtual void addRangeB(const char* label, float* zone, float init, float min, float max, float step) = 0;
    virtual void addRangeC(const char* label, float* zone, float init, float min, float max, float step) = 0;
    virtual void addMeterB(const char* label, float* zone, float min, float max) = 0;
    virtual void addMeterA(const char* label, float* zone, float min, float max) = 0;
    virtual void openGroupC(const char* label) = 0;
    virtual void openGroupB(const char* label) = 0;
    virtual void openGroupA(const char* label) = 0;
    virtual void closeGroup() = 0;
    virtual void idleHook() = 0;
    // Describes the element added next; `zone` is not used by the registry.
    virtual void attachMeta(float* zone, const char* key, const char* value) = 0;
};
