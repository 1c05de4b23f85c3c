// The audio cycle of an instance whose controls take MIDI bindings, driven as a
// host drives it through lv2_descriptor(0): any event sequence, block lengths
// and control-port bit patterns, active and inactive, in place and not.
//
// Input layout (ByteReader; missing bytes read as zero):
//   byte   flags: bit 0 event port connected, bit 1 outputs in place,
//                 bit 2 active in block 1, bit 3 active in block 2
//   byte   channel layout: inputs = b % 3, outputs = b / 3 % 3
//   2 × (u16 block length, then one float pattern per input control port)
//   rest   the sequence body (body header and events), behind an atom header
//          whose size is exactly this length; the buffer ends where it ends.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>

#include "fuzz/ByteReader.h"
#include "registry/ControlElement.h"
#include "tests/support/ScriptedEngine.h"
#include "tests/support/UridMap.h"

namespace {

constexpr uint32_t kMaxBlock = 1024;

// Toggles, ranges (one inverted), meters and groups; controller 7 claimed twice,
// "ctrl 300" wrapping to controller 44, a binding on a meter that binds nothing.
std::vector<ScriptedControl> boundControls() {
    return {
        {KIND_GROUP_A, "Group"},
        {KIND_TOGGLE_A, "Bypass", 0, 0, 1, 0, {{"midi", "ctrl 1"}}},
        {KIND_TOGGLE_B, "Freeze", 0, 0, 1, 0, {{"midi", "ctrl 2"}, {"lv2", "hidden"}}},
        {KIND_RANGE_A, "Mix", 0.5f, 0, 1, 0.01f, {{"midi", "ctrl 7"}}},
        {KIND_RANGE_B, "Gain", 0, -60, 12, 0.1f, {{"midi", "ctrl 0"}, {"midi", "ctrl 300"}}},
        {KIND_RANGE_C, "Inverted", 0, 1, -1, 0, {{"midi", "ctrl  127"}}},
        {KIND_RANGE_A, "Shadowed", 0, 0, 1, 0, {{"midi", "ctrl 7"}}},
        {KIND_METER_A, "Peak", 0, 0, 1, 0, {{"midi", "ctrl 9"}}},
        {KIND_METER_B, "Level", 0, -70, 6},
        {KIND_GROUP_END, nullptr},
    };
}

struct Block {
    uint32_t length;
    std::vector<float> controlValues;  // one per input control port, in port order
};

// The scripted engine copies input k to output k, silence where input k is
// missing; the inactive pass-through does the same or silences everything.
void expectAudio(const std::vector<float*>& inputs, const std::vector<float*>& outputs,
                 const std::vector<std::vector<float>>& sent, uint32_t length, bool active) {
    const bool silenced = !active && inputs.size() != outputs.size();
    for (size_t k = 0; k < outputs.size(); ++k) {
        for (uint32_t j = 0; j < length; ++j) {
            const float expected = silenced || k >= inputs.size() ? 0.0f : sent[k][j];
            if (std::memcmp(&outputs[k][j], &expected, sizeof expected) != 0) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static UridMap map;
    static const LV2_URID sequenceType = map.map(LV2_ATOM__Sequence);

    ByteReader reader(data, size);
    const uint8_t flags = reader.byte();
    const uint8_t layout = reader.byte();
    EngineScript& script = engineScript();
    script.inputs = layout % 3;
    script.outputs = layout / 3 % 3;
    script.controls = boundControls();

    std::vector<uint32_t> inputPorts;
    uint32_t portCount = 0;
    for (const ScriptedControl& control : script.controls) {
        if (isInputKind(control.kind)) inputPorts.push_back(portCount);
        if (isPortKind(control.kind)) ++portCount;
    }
    Block blocks[2];
    for (Block& block : blocks) {
        block.length = reader.u16() % (kMaxBlock + 1);
        for (size_t k = 0; k < inputPorts.size(); ++k) block.controlValues.push_back(reader.floatBits());
    }
    size_t bodyLength = 0;
    const uint8_t* body = reader.rest(bodyLength);
    // Exactly the atom header and the body: a read past the sequence is a
    // heap overflow that the address sanitizer reports.
    std::unique_ptr<uint8_t[]> sequence(new uint8_t[sizeof(LV2_Atom) + bodyLength]);
    const LV2_Atom header{static_cast<uint32_t>(bodyLength), sequenceType};
    std::memcpy(sequence.get(), &header, sizeof header);
    if (bodyLength > 0) std::memcpy(sequence.get() + sizeof header, body, bodyLength);

    const LV2_Descriptor* descriptor = lv2_descriptor(0);
    LV2_Handle instance = descriptor->instantiate(descriptor, 48000, "", map.features());
    if (instance == nullptr) std::abort();
    std::vector<float> controlPorts(portCount, 0.0f);
    for (uint32_t p = 0; p < portCount; ++p) descriptor->connect_port(instance, p, &controlPorts[p]);
    const uint32_t firstAudio = portCount;
    const uint32_t eventPort = firstAudio + static_cast<uint32_t>(script.inputs + script.outputs);
    descriptor->connect_port(instance, eventPort, (flags & 1) != 0 ? sequence.get() : nullptr);

    bool active = false;
    for (int b = 0; b < 2; ++b) {
        const Block& block = blocks[b];
        const bool wantActive = (flags & (4 << b)) != 0;
        if (wantActive && !active) descriptor->activate(instance);
        if (!wantActive && active) descriptor->deactivate(instance);
        active = wantActive;
        for (size_t k = 0; k < inputPorts.size(); ++k) controlPorts[inputPorts[k]] = block.controlValues[k];

        // Every channel buffer holds exactly the block: a sample beyond it is
        // a heap overflow too.
        std::vector<std::vector<float>> sent, buffers;
        std::vector<float*> inputs, outputs;
        for (int k = 0; k < script.inputs; ++k) {
            sent.emplace_back(block.length);
            for (uint32_t j = 0; j < block.length; ++j) sent[k][j] = static_cast<float>(j % 17) * 0.125f - 1.0f + k;
            buffers.push_back(sent[k]);
            inputs.push_back(buffers.back().data());
        }
        for (int k = 0; k < script.outputs; ++k) {
            const bool inPlace = (flags & 2) != 0 && k < script.inputs;
            if (!inPlace) buffers.emplace_back(block.length, -7.0f);
            outputs.push_back(inPlace ? inputs[k] : buffers.back().data());
        }
        for (size_t k = 0; k < inputs.size(); ++k) descriptor->connect_port(instance, firstAudio + k, inputs[k]);
        for (size_t k = 0; k < outputs.size(); ++k) {
            descriptor->connect_port(instance, firstAudio + inputs.size() + k, outputs[k]);
        }
        descriptor->run(instance, block.length);
        expectAudio(inputs, outputs, sent, block.length, active);
    }
    descriptor->cleanup(instance);
    return 0;
}
