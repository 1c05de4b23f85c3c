/*
 * Maps a label to a symbol byte for byte, so the length stays the same: "2nd Gain" becomes
 * "_nd_Gain".
 */
#include "manifest/PortSymbol.h"

#include <cctype>
#include <cstddef>

void portSymbol(const char* label, char* symbol) {
    size_t i = 0;
    for (; label[i] != '\0'; ++i) {
        const unsigned char byte = static_cast<unsigned char>(label[i]);
        const bool keep = byte == '_' || (i == 0 ? std::isalpha(byte) : std::isalnum(byte));
        symbol[i] = keep ? label[i] : '_';
    }
    symbol[i] = '\0';
}
