#pragma once

#include "registry/LV2UI.h"

// A toggle's builder call carries no initial value; a "default" metadata pair
// may name one, "0" or "1". Every other value names none.
bool toggleDefaultValue(const char* text, float& value);

// The toggle's initial value: 0 unless a "default" pair names one, and the
// last pair that does counts.
float toggleInit(const MetaList* meta);
