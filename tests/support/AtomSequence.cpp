/*
 * Builds an atom sequence in a vector of 64-bit words. Headers, event data, padding and raw bytes
 * all pass through appendBytes, which grows the storage, copies, and refreshes the size field in
 * the atom header until setAtomSize fixes it.
 */
#include "tests/support/AtomSequence.h"

#include <cstring>

AtomSequence::AtomSequence() {
    const LV2_Atom_Sequence header{{0, 0}, {0, 0}};
    appendBytes(reinterpret_cast<const uint8_t*>(&header), sizeof header);
}

size_t AtomSequence::event(LV2_URID type, const std::vector<uint8_t>& data, uint8_t padding) {
    return eventDeclaring(type, static_cast<uint32_t>(data.size()), data, padding);
}

size_t AtomSequence::eventDeclaring(LV2_URID type, uint32_t declaredSize, const std::vector<uint8_t>& data,
                                    uint8_t padding) {
    const size_t offset = size_;
    const LV2_Atom_Event header{{0}, {declaredSize, type}};
    appendBytes(reinterpret_cast<const uint8_t*>(&header), sizeof header);
    appendBytes(data.data(), data.size());
    // The outer % 8 turns 8 into 0 for data that already fills whole words: 5 bytes get 3 of
    // padding, 8 get none.
    const std::vector<uint8_t> pad((8 - data.size() % 8) % 8, padding);
    appendBytes(pad.data(), pad.size());
    return offset;
}

void AtomSequence::append(std::initializer_list<uint8_t> bytes) { appendBytes(bytes.begin(), bytes.size()); }

void AtomSequence::setAtomSize(uint32_t size) {
    explicitSize_ = true;
    std::memcpy(words_.data(), &size, sizeof size);
}

void AtomSequence::appendBytes(const uint8_t* data, size_t count) {
    // Rounds up to whole words: 16 bytes plus 3 need (19 + 7) / 8 = 3. Growing may move the
    // storage, so pointers from get or bytes last only until the next append.
    words_.resize((size_ + count + 7) / 8);
    if (count > 0) std::memcpy(reinterpret_cast<uint8_t*>(words_.data()) + size_, data, count);
    size_ += count;
    updateAtomSize();
}

void AtomSequence::updateAtomSize() {
    if (explicitSize_) return;
    const uint32_t atomSize = static_cast<uint32_t>(size_ - sizeof(LV2_Atom));
    std::memcpy(words_.data(), &atomSize, sizeof atomSize);
}
