#pragma once

#include <cstdint>
#include <map>

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

class dsp;
class LV2UI;

// One plug-in instance, and in reduced form a dynamic-manifest handle. Owns the
// engine, the registry and every table; the buffers and the event sequence
// belong to the host.
//
// Control port p is the registry element portElements[p]; the audio inputs,
// the audio outputs and the MIDI event input follow the control ports.
struct PluginInstance {
    bool active = false;
    int32_t sampleRate = 44100;
    dsp* engine = nullptr;
    LV2UI* registry = nullptr;
    int32_t inputControlCount = 0;
    int32_t outputControlCount = 0;
    int32_t* portElements = nullptr;  // per control port: its element index
    float** portBuffers = nullptr;    // per control port: the host's buffer
    float* portValues = nullptr;      // per control port: the input value last applied
    int32_t* inputControls = nullptr;   // element indices of input controls
    int32_t* outputControls = nullptr;  // element indices of output controls
    float** audioInputs = nullptr;
    float** audioOutputs = nullptr;
    // What run hands the engine for one piece of a block: where each
    // channel's samples of the piece lie.
    const float** pieceInputs = nullptr;
    float** pieceOutputs = nullptr;
    // Per audio input, kCopyFrames samples: where run copies the input of a
    // piece before an output that lies on it is written.
    static constexpr int kCopyFrames = 4096;
    float* inputCopies = nullptr;
    float* passFrame = nullptr;  // one frame of the inputs, for the inactive pass-through
    const LV2_Atom_Sequence* eventPort = nullptr;
    std::map<uint8_t, int32_t> ccMap;  // MIDI controller -> position in inputControls
    LV2_URID midiEventUrid = 0xFFFFFFFFu;
};

// Creates the engine and the registry, prepares the engine at `rate` and lets
// it describe its controls. False when memory runs out, also when the registry
// had to drop one of the controls.
bool buildEngineAndRegistry(PluginInstance& instance, int32_t rate);

// Fills portElements from the registry. False when memory runs out.
bool buildPortElements(PluginInstance& instance);

// Fills every control table from the registry: portElements, the input and
// output controls, the port buffers, the cached input values and the MIDI
// bindings. False when memory runs out.
bool buildControlTables(PluginInstance& instance);

// Releases everything the instance owns, then the instance; null is harmless.
void releasePluginInstance(PluginInstance* instance);
