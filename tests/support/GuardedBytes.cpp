/*
 * Maps whole readable pages plus one inaccessible page and copies the bytes up against that
 * boundary.
 */
#include "tests/support/GuardedBytes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

GuardedBytes::GuardedBytes(const void* data, size_t size) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    readable_ = (size + 7 + page - 1) / page * page;
    total_ = readable_ + page;
    void* mapping = mmap(nullptr, total_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) throw std::runtime_error("mmap failed");
    mapping_ = static_cast<uint8_t*>(mapping);
    if (mprotect(mapping_ + readable_, page, PROT_NONE) != 0) throw std::runtime_error("mprotect failed");
    // With 4096-byte pages and size 13, readable_ is 4096 and the start is 4083 rounded down to
    // 4080, leaving 3 bytes of slack.
    uint8_t* start = mapping_ + ((readable_ - size) & ~size_t{7});
    if (size > 0) std::memcpy(start, data, size);
    data_ = start;
}

GuardedBytes::~GuardedBytes() { munmap(mapping_, total_); }
