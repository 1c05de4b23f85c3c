/*
 * Reads a file through a string stream, in binary mode so that no byte is translated.
 */
#include "tests/support/FileText.h"

#include <fstream>
#include <sstream>

std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
