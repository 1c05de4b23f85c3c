/*
 * Escapes text byte by byte for a quoted Turtle string; the caller writes the quotes around it.
 */
#include "manifest/TurtleString.h"

void writeTurtleString(FILE* out, const char* text) {
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != 0; ++c) {
        switch (*c) {
            case '"': std::fputs("\\\"", out); break;
            case '\\': std::fputs("\\\\", out); break;
            case '\n': std::fputs("\\n", out); break;
            case '\r': std::fputs("\\r", out); break;
            case '\t': std::fputs("\\t", out); break;
            default:
                if (*c < 0x20) {
                    std::fprintf(out, "\\u%04X", *c);
                } else {
                    std::fputc(*c, out);
                }
        }
    }
}
