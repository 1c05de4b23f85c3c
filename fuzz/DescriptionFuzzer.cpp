// The description writer over an engine whose labels, ranges and metadata come
// from the fuzzer, through the dynamic-manifest entry points a host calls.
// Every string lives in a heap block of exactly its length plus the NUL, so a
// read past any of them is reported.
//
// Input layout (ByteReader; missing bytes read as zero):
//   byte   audio inputs % 4      byte   audio outputs % 4
//   then up to kMaxControls records:
//     byte kind % 11, float patterns init, min, max, label text,
//     byte pair count % 5, then per pair a key text and a value text
//   (texts end at a NUL byte or at the end of the input).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <lv2/core/lv2.h>
#include <lv2/dynmanifest/dynmanifest.h>

#include "fuzz/ByteReader.h"
#include "registry/ControlElement.h"
#include "tests/support/ScriptedEngine.h"

namespace {

constexpr int kMaxControls = 12;

class Strings {
public:
    const char* take(ByteReader& reader) {
        size_t length = 0;
        const uint8_t* bytes = reader.text(length);
        owned_.emplace_back(new char[length + 1]);
        std::memcpy(owned_.back().get(), bytes, length);
        owned_.back()[length] = '\0';
        return owned_.back().get();
    }

private:
    std::vector<std::unique_ptr<char[]>> owned_;
};

EngineScript scriptFrom(ByteReader& reader, Strings& strings) {
    EngineScript script;
    script.inputs = reader.byte() % 4;
    script.outputs = reader.byte() % 4;
    while (!reader.atEnd() && script.controls.size() < kMaxControls) {
        ScriptedControl control{static_cast<ElementKind>(reader.byte() % 11), nullptr};
        control.init = reader.floatBits();
        control.min = reader.floatBits();
        control.max = reader.floatBits();
        control.label = strings.take(reader);
        for (int pairs = reader.byte() % 5; pairs > 0; --pairs) {
            const char* key = strings.take(reader);
            control.meta.emplace_back(key, strings.take(reader));
        }
        script.controls.push_back(std::move(control));
    }
    return script;
}

std::string describe(LV2_Dyn_Manifest_Handle handle) {
    char* text = nullptr;
    size_t length = 0;
    FILE* stream = open_memstream(&text, &length);
    if (stream == nullptr) std::abort();
    if (lv2_dyn_manifest_get_data(handle, stream, "urn:any") != 0) std::abort();
    std::fclose(stream);
    std::string document(text, length);
    std::free(text);
    return document;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteReader reader(data, size);
    Strings strings;
    engineScript() = scriptFrom(reader, strings);

    const LV2_Feature* const features[] = {nullptr};
    LV2_Dyn_Manifest_Handle handle = nullptr;
    if (lv2_dyn_manifest_open(&handle, features) != 0) std::abort();
    // Repeated calls on one handle write one document, always complete: the
    // last port block closed, or the header alone when there is no port.
    const std::string document = describe(handle);
    int ports = engineScript().inputs + engineScript().outputs;
    for (const ScriptedControl& control : engineScript().controls) ports += isPortKind(control.kind) ? 1 : 0;
    const std::string end = ports > 0 ? "    ]\n.\n" : " ;\n\n.\n";
    const bool complete = document.size() >= end.size() && document.compare(document.size() - end.size(), end.size(), end) == 0;
    if (!complete || describe(handle) != document) std::abort();
    lv2_dyn_manifest_close(handle);
    return 0;
}
