#pragma once

#include <cstddef>

// Allocation failure on demand for test executables linked with the linker's
// --wrap: FailingRealloc.cpp needs -Wl,--wrap=realloc, FailingCalloc.cpp needs
// -Wl,--wrap=calloc. Only calls from objects linked into the executable are
// wrapped (the plug-in's static libraries, the test itself), not those made
// inside shared libraries.
struct AllocationFaults {
    int failAt = 0;          // the call that fails, counted from arming; 0: none
    int calls = 0;           // calls since arming
    size_t lastSize = 0;     // bytes asked for by the last call (count × size for calloc)
};

AllocationFaults& reallocFaults();
AllocationFaults& callocFaults();

// Arms `faults` for its lifetime: counting starts at zero and call `failAt`
// (1 being the next) returns null without allocating.
class FailingCall {
public:
    FailingCall(AllocationFaults& faults, int failAt) : faults_(faults) { faults_ = AllocationFaults{failAt}; }
    ~FailingCall() { faults_.failAt = 0; }
    FailingCall(const FailingCall&) = delete;
    FailingCall& operator=(const FailingCall&) = delete;

private:
    AllocationFaults& faults_;
};

// Counts one call of a wrapper; true when this call is the one to fail.
bool countAllocationCall(AllocationFaults& faults, size_t bytes);
