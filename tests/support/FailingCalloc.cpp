/*
 * Takes the place of calloc under --wrap, returning null on the armed call and forwarding the
 * others.
 */
#include <cstddef>

#include "tests/support/FailingAllocation.h"

extern "C" void* __real_calloc(size_t count, size_t size);

extern "C" void* __wrap_calloc(size_t count, size_t size) {
    if (countAllocationCall(callocFaults(), count * size)) return nullptr;
    return __real_calloc(count, size);
}
