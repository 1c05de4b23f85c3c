#pragma once

#include <string>

// The whole content of a file, byte for byte; empty when it cannot be read.
std::string fileText(const std::string& path);
