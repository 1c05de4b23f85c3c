#pragma once
#include <cstddef>

// The rings and buffers that the Mix's loops run through in whole vectors
// start on a cache line, so that a block or piece that starts on the grid of
// 16 floats stores whole lines and no vector straddles two, wherever the
// host's allocator placed the object.
constexpr std::size_t kCacheLine = 64;
