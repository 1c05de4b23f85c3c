// Prints the golden vector's source file; see GoldenVectorSource.h.
#include <cstdio>

#include "tests/engine/GoldenVectorSource.h"

int main() { return std::fputs(goldenVectorSource().c_str(), stdout) >= 0 ? 0 : 1; }
