#pragma once

// Counts calls to malloc, calloc, realloc, the aligned allocations
// (aligned_alloc, memalign, posix_memalign: what an over-aligned new takes),
// free and pthread_mutex_lock made by
// anything in the process while a spy is watching. The executable that links
// AllocatorSpy.cpp defines those functions itself, forwarding to glibc, so
// that they interpose on every shared library, a dlopen'd module included
// (export them with -Wl,--export-dynamic-symbol). Not for sanitizer builds,
// whose runtime owns the allocator.
struct AllocatorCalls {
    long malloc = 0, calloc = 0, realloc = 0, aligned = 0, free = 0, mutexLock = 0;
    // Blocks obtained while watching less blocks released while watching:
    // what a watched stretch left allocated. A moved block counts once.
    long liveBlocks = 0;
    long allocations() const { return malloc + calloc + realloc + aligned; }
    long total() const { return allocations() + free + mutexLock; }
};

class AllocatorSpy {
public:
    AllocatorSpy();   // starts counting from zero
    ~AllocatorSpy();  // stops
    AllocatorSpy(const AllocatorSpy&) = delete;
    AllocatorSpy& operator=(const AllocatorSpy&) = delete;

    // The calls since construction, counting stopped.
    AllocatorCalls stop();
};
