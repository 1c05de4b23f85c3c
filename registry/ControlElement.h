#pragma once

#include <cstdint>

enum ElementKind : int32_t {
    KIND_TOGGLE_A = 0,
    KIND_TOGGLE_B = 1,
    KIND_RANGE_A = 2,
    KIND_RANGE_B = 3,
    KIND_RANGE_C = 4,
    KIND_METER_A = 5,
    KIND_METER_B = 6,
    KIND_GROUP_END = 7,
    KIND_GROUP_A = 8,
    KIND_GROUP_B = 9,
    KIND_GROUP_C = 10,
};

// One recorded builder call. Strings and zones belong to the engine, which
// outlives the registry; they are stored as pointers, never copied.
struct ControlElement {
    int32_t kind;
    const char* label;
    int32_t port;  // -1 for groupings
    float* zone;   // null for groupings
    float init;
    float min;
    float max;
    float step;
};

// Kinds 0..6 become control ports, 0..4 of them inputs, 0..1 of those toggles.
inline bool isPortKind(int32_t kind) { return kind >= KIND_TOGGLE_A && kind <= KIND_METER_B; }
inline bool isInputKind(int32_t kind) { return kind >= KIND_TOGGLE_A && kind <= KIND_RANGE_C; }
inline bool isToggleKind(int32_t kind) { return kind == KIND_TOGGLE_A || kind == KIND_TOGGLE_B; }
