#pragma once

// One control that the rows of a factory preset table set: the label of the
// control, as its engine describes it, and the field of the row that holds
// the value. The bundle's preset documents are written from a table and its
// fields.
template <typename Preset>
struct PresetField {
    const char* control;
    float Preset::*value;
};
