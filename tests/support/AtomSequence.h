#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

// An LV2 atom sequence laid out as a host lays it out: the atom header, the
// body header, then each event (time stamp, body atom, data padded to 8 bytes).
// The atom size counts everything after the atom header unless set explicitly.
class AtomSequence {
public:
    AtomSequence();

    // Appends an event whose body atom declares `declaredSize` bytes while
    // `data` are the bytes actually written (padding follows to a multiple of
    // 8, filled with `padding`). Returns the event's offset from the start.
    size_t event(LV2_URID type, const std::vector<uint8_t>& data, uint8_t padding = 0);
    size_t eventDeclaring(LV2_URID type, uint32_t declaredSize, const std::vector<uint8_t>& data, uint8_t padding = 0);
    // Appends raw bytes, uncounted unless the atom size is left automatic.
    void append(std::initializer_list<uint8_t> bytes);
    void setAtomSize(uint32_t size);

    const LV2_Atom_Sequence* get() const { return reinterpret_cast<const LV2_Atom_Sequence*>(words_.data()); }
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(words_.data()); }
    size_t size() const { return size_; }

private:
    void appendBytes(const uint8_t* data, size_t count);
    void updateAtomSize();

    std::vector<uint64_t> words_;  // 8-aligned, as the atom layout wants
    size_t size_ = 0;
    bool explicitSize_ = false;
};
