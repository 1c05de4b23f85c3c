/*
 * Replaces the allocation functions and pthread_mutex_lock with versions that count into one
 * shared record while a flag is set, then hand the work to glibc. A spy's constructor clears the
 * record and sets the flag; stop or the destructor clears the flag. All spies share both, so
 * constructing a second one restarts the count of the first.
 */
#include "tests/support/AllocatorSpy.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cerrno>
#include <cstddef>

extern "C" {
// glibc's own entry points to its allocator: calling malloc from the malloc below would recurse,
// and finding it through dlsym could itself allocate.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);
}

namespace {

bool watching = false;
AllocatorCalls calls;

using MutexLock = int (*)(pthread_mutex_t*);
MutexLock realMutexLock = nullptr;

// Resolved before main, while nothing is being watched.
__attribute__((constructor)) void resolveMutexLock() {
    // RTLD_NEXT passes over the definition in this executable and finds the next one in search
    // order.
    realMutexLock = reinterpret_cast<MutexLock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
}

}  // namespace

extern "C" void* malloc(size_t size) noexcept {
    void* block = __libc_malloc(size);
    if (watching) {
        ++calls.malloc;
        // A failed allocation counts as a call but adds no block.
        if (block != nullptr) ++calls.liveBlocks;
    }
    return block;
}

extern "C" void* calloc(size_t count, size_t size) noexcept {
    void* block = __libc_calloc(count, size);
    if (watching) {
        ++calls.calloc;
        if (block != nullptr) ++calls.liveBlocks;
    }
    return block;
}

// glibc's realloc(p, 0) frees p and returns null; realloc(null, n) is malloc.
extern "C" void* realloc(void* pointer, size_t size) noexcept {
    void* block = __libc_realloc(pointer, size);
    if (watching) {
        ++calls.realloc;
        // Only null to a block, or a block to size 0, changes the number of live blocks; a resize
        // or a failed one leaves it alone.
        if (pointer == nullptr && block != nullptr) ++calls.liveBlocks;
        if (pointer != nullptr && size == 0) --calls.liveBlocks;
    }
    return block;
}

namespace {

void* countAligned(size_t alignment, size_t size) {
    void* block = __libc_memalign(alignment, size);
    if (watching) {
        ++calls.aligned;
        if (block != nullptr) ++calls.liveBlocks;
    }
    return block;
}

}  // namespace

extern "C" void* aligned_alloc(size_t alignment, size_t size) noexcept { return countAligned(alignment, size); }

extern "C" void* memalign(size_t alignment, size_t size) noexcept { return countAligned(alignment, size); }

extern "C" int posix_memalign(void** out, size_t alignment, size_t size) noexcept {
    // With 8-byte pointers, 4 fails the first test and 24 the second, as 24 & 23 is 16. Both error
    // returns leave *out untouched.
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* block = countAligned(alignment, size);
    if (block == nullptr) return ENOMEM;
    *out = block;
    return 0;
}

extern "C" void free(void* pointer) noexcept {
    if (watching) {
        ++calls.free;
        // A block obtained before watching began is subtracted too, so liveBlocks can go below
        // zero.
        if (pointer != nullptr) --calls.liveBlocks;
    }
    __libc_free(pointer);
}

extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex) noexcept {
    if (watching) ++calls.mutexLock;
    // Another constructor may lock a mutex before resolveMutexLock has run, so the pointer is
    // filled in on demand.
    if (realMutexLock == nullptr) resolveMutexLock();
    return realMutexLock(mutex);
}

AllocatorSpy::AllocatorSpy() {
    calls = AllocatorCalls{};
    watching = true;
}

AllocatorSpy::~AllocatorSpy() { watching = false; }

AllocatorCalls AllocatorSpy::stop() {
    watching = false;
    return calls;
}
