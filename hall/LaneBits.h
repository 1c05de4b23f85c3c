#pragma once
// The bits of a vector's lanes, ORed: what a kernel gathered of the values
// it stored, for the idle path.
//
// Internal linkage, as for every kernel header.
#include <cstdint>

namespace {

template <class L>
uint32_t bitsOfLanes(typename L::I bits) {
    alignas(64) uint32_t lanes[L::kLanes];
    L::storeIndex(lanes, bits);
    uint32_t all = 0;
    for (uint32_t lane : lanes) all |= lane;
    return all;
}

}  // namespace
