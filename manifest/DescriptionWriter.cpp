/*
 * Streams a plug-in's Turtle description to a file: the header, then one port block after another,
 * then the closing dot. writeDescription fixes the numeric locale and numbers the ports: controls
 * first, then audio inputs, audio outputs and, if a control's metadata asked for it, one MIDI
 * input. Each control goes through writeControlPort, which fills a template by the element's kind
 * and lets writeMetadata add properties before the bracket closes. Bad metadata is reported on
 * stderr and left out, while a failed allocation ends the writing at once.
 */
#include "manifest/DescriptionWriter.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/midi/midi.h>
#include <lv2/port-props/port-props.h>
#include <lv2/units/units.h>
#include <lv2/urid/urid.h>

#include "engine/dsp.h"
#include "manifest/ClassicNumbers.h"
#include "manifest/PortSymbol.h"
#include "manifest/TurtleString.h"
#include "plugin/EngineFactory.h"
#include "plugin/PluginInstance.h"
#include "registry/LV2UI.h"
#include "registry/MidiBinding.h"
#include "registry/ToggleDefault.h"

namespace {

// The templates are written as they stand, one formatted write each; the
// document is never held in memory.
const char kHeader[] =
    "@prefix doap:  <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf:  <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2:   <" LV2_CORE_PREFIX "> .\n"
    "@prefix epp:   <" LV2_PORT_PROPS_PREFIX "> .\n"
    "@prefix atom:  <" LV2_ATOM_PREFIX "> .\n"
    "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix units: <" LV2_UNITS_PREFIX "> .\n"
    "<%s>\n"
    "       a lv2:Plugin ;\n"
    "       doap:name \"%s\" ;\n"
    "       lv2:binary <%s> ;\n"
    "       lv2:optionalFeature epp:supportsStrictBounds ;\n"
    "       lv2:optionalFeature lv2:hardRTCapable ;\n"
    "       lv2:requiredFeature <" LV2_URID__map "> ;\n";

// Takes the index, symbol and name, in that order. Every line ends in a semicolon, so further
// properties can follow; Turtle also accepts one right before the closing bracket.
#define CONTROL_PORT_HEAD(direction)  \
    "\ta lv2:ControlPort ;\n"         \
    "\ta lv2:" direction " ;\n"       \
    "\tlv2:index %d ;\n"              \
    "\tlv2:symbol \"%s\" ;\n"         \
    "\tlv2:name \"%s\" ;\n"

// The default is one of kToggleOff and kToggleOn.
const char kToggleInput[] = CONTROL_PORT_HEAD("InputPort")
    "        lv2:portProperty epp:hasStrictBounds ;\n"
    "        lv2:portProperty lv2:toggled ;\n"
    "\tlv2:default %s ;\n"
    "\tlv2:minimum 0.00000 ;\n"
    "\tlv2:maximum 1.00000 ;\n";

const char kToggleOff[] = "0.00000";
const char kToggleOn[] = "1.00000";

// %g keeps six significant digits, which hides the error of a float widened to double: 0.1f prints
// as 0.1, not 0.100000001.
#define CONTROL_PORT_RANGE \
    "\tlv2:default %g ;\n" \
    "\tlv2:minimum %g ;\n" \
    "\tlv2:maximum %g ;\n"

const char kRangedInput[] = CONTROL_PORT_HEAD("InputPort") CONTROL_PORT_RANGE;
const char kMeterOutput[] = CONTROL_PORT_HEAD("OutputPort") CONTROL_PORT_RANGE;

// The value is needed three times. The doubled percent sign leaves a literal %f for the host to
// fill in, so "dB" gives the render text "%f dB".
const char kUnit[] =
    "\tunits:unit [\n"
    "            a            units:Unit ;\n"
    "            units:name   \"%s\" ;\n"
    "            units:symbol \"%s\" ;\n"
    "            units:render \"%%f %s\"\n"
    "\t] ;\n";

// The units of the LV2 units vocabulary that the key "lv2unit" may name.
const char* const kStandardUnits[] = {"s", "ms", "pc", "db", "m", "hz", "coef"};
const char kStandardUnit[] = "\tunits:unit units:%s ;\n";

const char kEnabledDesignation[] = "lv2:enabled";

// Takes the separator, the port index and then the channel number twice, for the symbol and the
// name. The channel counts from 0 within its direction, so it differs from the index.
#define AUDIO_PORT(direction, name)  \
    "%s [\n"                         \
    "\ta lv2:AudioPort ;\n"          \
    "\ta lv2:" direction " ;\n"      \
    "\tlv2:index %d ;\n"             \
    "\tlv2:symbol \"" name "%d\" ;\n" \
    "\tlv2:name \"" name "%d\" ;\n"  \
    "    ]"

const char kAudioInput[] = AUDIO_PORT("InputPort", "in");
const char kAudioOutput[] = AUDIO_PORT("OutputPort", "out");

const char kMidiInput[] =
    "%s [\n"
    "\ta lv2:InputPort ;\n"
    "\ta atom:AtomPort ;\n"
    "\tatom:bufferType atom:Sequence ;\n"
    "\tatom:supports <" LV2_MIDI__MidiEvent "> ;\n"
    "\tlv2:index %d ;\n"
    "\tlv2:symbol \"midiin\" ;\n"
    "\tlv2:name \"midiin\"\n"
    "    ]";

const char kFirstPort[] = "    lv2:port";
const char kNextPort[] = " ,";

// The predicate may stand only before the first port, and the later ones continue its object list
// with commas. The index must therefore be 0 for the first port written and for no other.
const char* separator(int index) { return index == 0 ? kFirstPort : kNextPort; }

// Pairs of a word and a number follow the prefix; the first pair that does not
// parse ends the list. False when the label buffer could not be had.
bool writeScalePoints(FILE* out, const char* text) {
    // No word in the text can be longer than the text itself, so the unbounded %s below always
    // fits.
    char* label = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    if (label == nullptr) return false;
    float value = 0;
    int consumed = 0;
    // %n does not count towards the result, so 2 means that both the word and the number were
    // read. From " Off 0 On 1" the first pass reads Off and 0 and consumes 6 characters, which
    // leaves " On 1" for the next.
    while (std::sscanf(text, "%s %g%n", label, &value, &consumed) == 2) {
        std::fprintf(out, "\tlv2:scalePoint [ rdfs:label \"%s\"; rdf:value %g ] ;\n", label,
                     static_cast<double>(value));
        text += consumed;
    }
    std::free(label);
    return true;
}

void reportBadProperty(const char* key, const char* value) {
    std::fprintf(stderr, "%s: bad port property '%s:%s'\n", pluginIdentity().uri, key, value);
}

// The comparison is case-sensitive: "db" is accepted and "dB" is not.
bool isStandardUnit(const char* value) {
    for (const char* unit : kStandardUnits) {
        if (std::strcmp(value, unit) == 0) return true;
    }
    return false;
}

// False comes only from the scale points' allocation; an unknown value is reported and the
// document goes on.
bool writePortProperty(FILE* out, const char* key, const char* value) {
    if (std::strcmp(value, "integer") == 0) {
        std::fputs("\tlv2:portProperty lv2:integer ;\n", out);
    } else if (std::strcmp(value, "hidden") == 0 || std::strcmp(value, "notOnGUI") == 0) {
        std::fputs("\tlv2:portProperty epp:notOnGUI ;\n", out);
    } else if (std::strcmp(value, "logarithmic") == 0) {
        std::fputs("\tlv2:portProperty epp:logarithmic ;\n", out);
    } else if (std::strncmp(value, "scalepoint", 10) == 0 || std::strncmp(value, "scalePoint", 10) == 0) {
        // Ten characters have matched, so value[10] is at worst the terminator, which is not a
        // space. The cast keeps bytes above 0x7F within the range isspace accepts.
        if (std::isspace(static_cast<unsigned char>(value[10]))) return writeScalePoints(out, value + 10);
    } else {
        reportBadProperty(key, value);
    }
    return true;
}

// A ranged control's default is its init, so "default", like the enabled
// designation, which LV2 gives only to a toggled input, belongs to toggles.
bool writeMetadata(FILE* out, const MetaList& meta, bool toggle, bool& needsMidiPort) {
    for (const MetaPair& pair : meta) {
        if (std::strcmp(pair.key, "midi") == 0) {
            unsigned controller = 0;
            // The flag is set here and never cleared, so one valid binding on any control is
            // enough for the single MIDI port.
            if (midiController(pair.value, controller)) needsMidiPort = true;
        } else if (std::strcmp(pair.key, "unit") == 0) {
            std::fprintf(out, kUnit, pair.value, pair.value, pair.value);
        } else if (std::strcmp(pair.key, "lv2unit") == 0) {
            if (isStandardUnit(pair.value)) {
                std::fprintf(out, kStandardUnit, pair.value);
            } else {
                reportBadProperty(pair.key, pair.value);
            }
        } else if (std::strcmp(pair.key, "comment") == 0) {
            std::fputs("\trdfs:comment \"", out);
            writeTurtleString(out, pair.value);
            std::fputs("\" ;\n", out);
        } else if (std::strcmp(pair.key, "designation") == 0) {
            if (toggle && std::strcmp(pair.value, kEnabledDesignation) == 0) {
                std::fprintf(out, "\tlv2:designation %s ;\n", kEnabledDesignation);
            } else {
                reportBadProperty(pair.key, pair.value);
            }
        } else if (std::strcmp(pair.key, "default") == 0) {
            // A valid one is already in the toggle's template.
            float value = 0;
            if (!toggle || !toggleDefaultValue(pair.value, value)) reportBadProperty(pair.key, pair.value);
        } else if (std::strcmp(pair.key, "lv2") == 0) {
            if (!writePortProperty(out, pair.key, pair.value)) return false;
        }
    }
    return true;
}

bool writeControlPort(FILE* out, const LV2UI& registry, int32_t elementIndex, int port, bool& needsMidiPort) {
    const ControlElement& element = registry.elements[elementIndex];
    // portSymbol replaces bytes but neither adds nor drops any, so the label's length is enough.
    char* symbol = static_cast<char*>(std::malloc(std::strlen(element.label) + 1));
    if (symbol == nullptr) return false;
    portSymbol(element.label, symbol);
    std::fprintf(out, "%s [\n", separator(port));
    const MetaList* meta = registry.metaOf(elementIndex);
    const bool toggle = isToggleKind(element.kind);
    if (toggle) {
        // Any init other than 0 counts as on, so 0.5 is written as 1.00000.
        std::fprintf(out, kToggleInput, port, symbol, element.label, element.init != 0 ? kToggleOn : kToggleOff);
    } else {
        // A meter's default is its minimum.
        const bool input = isInputKind(element.kind);
        std::fprintf(out, input ? kRangedInput : kMeterOutput, port, symbol, element.label,
                     static_cast<double>(input ? element.init : element.min), static_cast<double>(element.min),
                     static_cast<double>(element.max));
    }
    // Freed before the metadata is written, so that the early return below cannot leak it.
    std::free(symbol);
    if (meta != nullptr && !writeMetadata(out, *meta, toggle, needsMidiPort)) return false;
    std::fputs("    ]", out);
    return true;
}

}  // namespace

bool writeDescription(const PluginInstance& handle, FILE* out) {
    // Must outlive every formatted write and the sscanf of the scale points, which all follow the
    // thread's numeric locale.
    ClassicNumbers numbers;
    if (!numbers.active()) return false;
    const LV2UI& registry = *handle.registry;
    const int inputs = handle.engine->inputChannels();
    const int outputs = handle.engine->outputChannels();
    const int controls = registry.portCount;
    bool needsMidiPort = false;

    const PluginIdentity& identity = pluginIdentity();
    std::fprintf(out, kHeader, identity.uri, identity.name, identity.binary);
    // The index written must be the one the live instance gives the port. With 3 controls, 2
    // inputs and 2 outputs, the controls take 0 to 2, the inputs 3 and 4, the outputs 5 and 6, and
    // a MIDI port 7.
    for (int port = 0; port < controls; ++port) {
        if (!writeControlPort(out, registry, handle.portElements[port], port, needsMidiPort)) return false;
    }
    for (int k = 0; k < inputs; ++k) {
        std::fprintf(out, kAudioInput, separator(controls + k), controls + k, k, k);
    }
    for (int k = 0; k < outputs; ++k) {
        std::fprintf(out, kAudioOutput, separator(controls + inputs + k), controls + inputs + k, k, k);
    }
    // Only a control's metadata sets the flag, so at least one port has been written by now and
    // the comma is always right.
    if (needsMidiPort) std::fprintf(out, kMidiInput, kNextPort, controls + inputs + outputs);
    // Ends the statement that the header opened with the plug-in's URI.
    std::fputs("\n.\n", out);
    return true;
}
