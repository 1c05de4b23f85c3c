#include "tests/support/AllocatorSpy.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cstddef>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void __libc_free(void* pointer);
}

namespace {

bool watching = false;
AllocatorCalls calls;

using MutexLock = int (*)(pthread_mutex_t*);
MutexLock realMutexLock = nullptr;

// Resolved before main, while nothing is being watched.
__attribute__((constructor)) void resolveMutexLock() {
    realMutexLock = reinterpret_cast<MutexLock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
}

}  // namespace

extern "C" void* malloc(size_t size) noexcept {
    if (watching) ++calls.malloc;
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) noexcept {
    if (watching) ++calls.calloc;
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* pointer, size_t size) noexcept {
    if (watching) ++calls.realloc;
    return __libc_realloc(pointer, size);
}

extern "C" void free(void* pointer) noexcept {
    if (watching) ++calls.free;
    __libc_free(pointer);
}

extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex) noexcept {
    if (watching) ++calls.mutexLock;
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
