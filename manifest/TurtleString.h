#pragma once

#include <cstdio>

// Writes the body of a Turtle string: the quote, the backslash and the
// control characters escaped, every other byte (UTF-8 included) as it is.
void writeTurtleString(FILE* out, const char* text);
