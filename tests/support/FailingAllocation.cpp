/*
 * Keeps one process-wide fault record each for realloc and calloc.
 */
#include "tests/support/FailingAllocation.h"

AllocationFaults& reallocFaults() {
    static AllocationFaults faults;
    return faults;
}

AllocationFaults& callocFaults() {
    static AllocationFaults faults;
    return faults;
}

bool countAllocationCall(AllocationFaults& faults, size_t bytes) {
    ++faults.calls;
    faults.lastSize = bytes;
    // calls is at least 1 here, so a failAt of 0 matches nothing.
    return faults.calls == faults.failAt;
}
