#include <cstddef>

#include "tests/support/FailingAllocation.h"

extern "C" void* __real_realloc(void* pointer, size_t size);

// A failed realloc leaves the old block as it was.
extern "C" void* __wrap_realloc(void* pointer, size_t size) {
    if (countAllocationCall(reallocFaults(), size)) return nullptr;
    return __real_realloc(pointer, size);
}
