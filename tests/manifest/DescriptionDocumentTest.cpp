// The description document as a host reads it from lv2_dyn_manifest_get_data,
// written for engines that a test scripts: every template, the metadata lines
// and the port numbering around them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/LocaleScope.h"
#include "tests/support/ManifestHandle.h"
#include "tests/support/ScriptedEngine.h"
#include "tests/support/StderrCapture.h"

namespace {

const std::string kUri = DUSKHAVEN_PLUGIN_URI_FOR_TESTS;

const DynManifestApi kLinked{lv2_dyn_manifest_open, lv2_dyn_manifest_get_subjects, lv2_dyn_manifest_get_data,
                             lv2_dyn_manifest_close};

const std::string kHeader =
    "@prefix doap:  <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf:  <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix epp:   <http://lv2plug.in/ns/ext/port-props#> .\n"
    "@prefix atom:  <http://lv2plug.in/ns/ext/atom#> .\n"
    "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "<" + kUri + ">\n"
    "       a lv2:Plugin ;\n"
    "       doap:name \"Duskhaven\" ;\n"
    "       lv2:binary <Duskhaven.so> ;\n"
    "       lv2:optionalFeature epp:supportsStrictBounds ;\n"
    "       lv2:optionalFeature lv2:hardRTCapable ;\n"
    "       lv2:requiredFeature <http://lv2plug.in/ns/ext/urid#map> ;\n";

const std::string kEnd = "\n.\n";

struct Written {
    std::string document;
    std::string diagnostics;
};

Written describe(const EngineScript& script, const char* uri = kUri.c_str()) {
    engineScript() = script;
    StderrCapture err;
    ManifestHandle handle(kLinked);
    std::string document = handle.data(uri);
    EXPECT_EQ(handle.lastResult, 0);
    return {document, err.text()};
}

ScriptedControl ranged(const char* label, std::vector<std::pair<const char*, const char*>> meta = {}) {
    return ScriptedControl{KIND_RANGE_B, label, 0.5f, 0.0f, 1.0f, 0.01f, std::move(meta)};
}

// One ranged control "Gain" (0.5 in [0, 1]) carrying the case's metadata, two
// audio inputs and one output: the MIDI input, when declared, is port 4.
const std::string kGainPortHead =
    "    lv2:port [\n"
    "\ta lv2:ControlPort ;\n"
    "\ta lv2:InputPort ;\n"
    "\tlv2:index 0 ;\n"
    "\tlv2:symbol \"Gain\" ;\n"
    "\tlv2:name \"Gain\" ;\n"
    "\tlv2:default 0.5 ;\n"
    "\tlv2:minimum 0 ;\n"
    "\tlv2:maximum 1 ;\n";

const std::string kAudioPortsAfterGain =
    "    ] , [\n"
    "\ta lv2:AudioPort ;\n"
    "\ta lv2:InputPort ;\n"
    "\tlv2:index 1 ;\n"
    "\tlv2:symbol \"in0\" ;\n"
    "\tlv2:name \"in0\" ;\n"
    "    ] , [\n"
    "\ta lv2:AudioPort ;\n"
    "\ta lv2:InputPort ;\n"
    "\tlv2:index 2 ;\n"
    "\tlv2:symbol \"in1\" ;\n"
    "\tlv2:name \"in1\" ;\n"
    "    ] , [\n"
    "\ta lv2:AudioPort ;\n"
    "\ta lv2:OutputPort ;\n"
    "\tlv2:index 3 ;\n"
    "\tlv2:symbol \"out0\" ;\n"
    "\tlv2:name \"out0\" ;\n"
    "    ]";

std::string midiInputPort(int index) {
    return " , [\n"
           "\ta lv2:InputPort ;\n"
           "\ta atom:AtomPort ;\n"
           "\tatom:bufferType atom:Sequence ;\n"
           "\tatom:supports <http://lv2plug.in/ns/ext/midi#MidiEvent> ;\n"
           "\tlv2:index " + std::to_string(index) + " ;\n"
           "\tlv2:symbol \"midiin\" ;\n"
           "\tlv2:name \"midiin\"\n"
           "    ]";
}

std::string unitBlock(const std::string& unit) {
    return "\tunits:unit [\n"
           "            a            units:Unit ;\n"
           "            units:name   \"" + unit + "\" ;\n"
           "            units:symbol \"" + unit + "\" ;\n"
           "            units:render \"%f " + unit + "\"\n"
           "\t] ;\n";
}

std::string refused(const std::string& key, const std::string& value) {
    return kUri + ": bad port property '" + key + ":" + value + "'\n";
}

std::string badProperty(const std::string& value) { return refused("lv2", value); }

struct MetadataCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> meta;
    std::string lines;        // written inside the Gain block, after its range
    std::string diagnostics;  // on the standard error stream
    bool midiPort;
};

const std::string kInteger = "\tlv2:portProperty lv2:integer ;\n";
std::string standardUnit(const std::string& unit) { return "\tunits:unit units:" + unit + " ;\n"; }
std::string comment(const std::string& escaped) { return "\trdfs:comment \"" + escaped + "\" ;\n"; }
const std::string kNotOnGui = "\tlv2:portProperty epp:notOnGUI ;\n";
std::string scalePoint(const std::string& label, const std::string& value) {
    return "\tlv2:scalePoint [ rdfs:label \"" + label + "\"; rdf:value " + value + " ] ;\n";
}

const std::vector<MetadataCase> kMetadataCases = {
    {"UnitDb", {{"unit", "dB"}}, unitBlock("dB"), "", false},
    {"UnitEmpty", {{"unit", ""}}, unitBlock(""), "", false},
    {"Integer", {{"lv2", "integer"}}, kInteger, "", false},
    {"Hidden", {{"lv2", "hidden"}}, kNotOnGui, "", false},
    {"NotOnGui", {{"lv2", "notOnGUI"}}, kNotOnGui, "", false},
    {"Logarithmic", {{"lv2", "logarithmic"}}, "\tlv2:portProperty epp:logarithmic ;\n", "", false},
    {"TwoScalePoints", {{"lv2", "scalepoint Low 0 High 1"}}, scalePoint("Low", "0") + scalePoint("High", "1"), "", false},
    {"ScalePointCapitalAndFractions", {{"lv2", "scalePoint\tHalf 0.5  Quarter 2.5e-1"}},
     scalePoint("Half", "0.5") + scalePoint("Quarter", "0.25"), "", false},
    {"ScalePointLabelWithBlankStopsTheList", {{"lv2", "scalePoint Low 0 Very High 1"}}, scalePoint("Low", "0"), "",
     false},
    {"ScalePointPrefixAlone", {{"lv2", "scalepoint"}}, "", "", false},
    {"ScalePointPrefixFollowedByLetter", {{"lv2", "scalepointLow 0"}}, "", "", false},
    {"CapitalisedPropertyIsReported", {{"lv2", "Integer"}}, "", badProperty("Integer"), false},
    {"EveryBadPairIsReportedAndTheNextStillCounts", {{"lv2", "bogus"}, {"lv2", ""}, {"lv2", "integer"}}, kInteger,
     badProperty("bogus") + badProperty(""), false},
    {"CapitalisedKeyDoesNothing", {{"LV2", "integer"}}, "", "", false},
    {"UnknownKeyDoesNothing", {{"tooltip", "integer"}}, "", "", false},
    {"LinesFollowAttachOrder", {{"lv2", "notOnGUI"}, {"unit", "Hz"}, {"lv2", "integer"}},
     kNotOnGui + unitBlock("Hz") + kInteger, "", false},
    {"MidiBindingAddsMidiPort", {{"midi", "ctrl 7"}}, "", "", true},
    {"MidiBindingWithoutBlankOrWithTrailingText", {{"midi", "ctrl7 on channel 1"}}, "", "", true},
    {"MidiBindingWritesNothingInThePort", {{"midi", "ctrl 7"}, {"unit", "ms"}}, unitBlock("ms"), "", true},
    {"MidiWithoutNumberAddsNone", {{"midi", "ctrl"}}, "", "", false},
    {"MidiOtherWordAddsNone", {{"midi", "cc 7"}}, "", "", false},
    {"StandardUnitSeconds", {{"lv2unit", "s"}}, standardUnit("s"), "", false},
    {"StandardUnitMilliseconds", {{"lv2unit", "ms"}}, standardUnit("ms"), "", false},
    {"StandardUnitPercent", {{"lv2unit", "pc"}}, standardUnit("pc"), "", false},
    {"StandardUnitDecibels", {{"lv2unit", "db"}}, standardUnit("db"), "", false},
    {"StandardUnitMetres", {{"lv2unit", "m"}}, standardUnit("m"), "", false},
    {"StandardUnitHertz", {{"lv2unit", "hz"}}, standardUnit("hz"), "", false},
    {"StandardUnitCoefficient", {{"lv2unit", "coef"}}, standardUnit("coef"), "", false},
    {"StandardUnitIsCaseSensitive", {{"lv2unit", "dB"}}, "", refused("lv2unit", "dB"), false},
    {"UnknownStandardUnitIsReported", {{"lv2unit", "furlong"}, {"lv2unit", ""}}, "",
     refused("lv2unit", "furlong") + refused("lv2unit", ""), false},
    {"CommentAsItIs", {{"comment", "Level of the input; -60 is off, it's 'dry'"}},
     comment("Level of the input; -60 is off, it's 'dry'"), "", false},
    {"CommentEscapesQuoteBackslashAndControls", {{"comment", "a \"b\" c\\d\ne\rf\tg\x01h\x1f"}},
     comment("a \\\"b\\\" c\\\\d\\ne\\rf\\tg\\u0001h\\u001F"), "", false},
    {"CommentKeepsUtf8", {{"comment", "5 \xC2\xB5s \xE2\x80\x94 longer"}},
     comment("5 \xC2\xB5s \xE2\x80\x94 longer"), "", false},
    {"CommentEmpty", {{"comment", ""}}, comment(""), "", false},
    {"DefaultOnARangedControlIsReported", {{"default", "1"}}, "", refused("default", "1"), false},
    {"EnabledDesignationOnARangedControlIsReported", {{"designation", "lv2:enabled"}}, "",
     refused("designation", "lv2:enabled"), false},
    {"NewKeysFollowAttachOrder", {{"comment", "x"}, {"lv2unit", "ms"}, {"unit", "Hz"}, {"lv2", "integer"}},
     comment("x") + standardUnit("ms") + unitBlock("Hz") + kInteger, "", false},
};

void PrintTo(const MetadataCase& c, std::ostream* out) { *out << c.name; }

class MetadataLines : public ::testing::TestWithParam<MetadataCase> {};

TEST_P(MetadataLines, WrittenInsideThePortBlock) {
    const MetadataCase& c = GetParam();
    EngineScript script{2, 1, {ranged("Gain", c.meta)}};
    const Written written = describe(script);
    const std::string midi = c.midiPort ? midiInputPort(4) : "";
    EXPECT_EQ(written.document, kHeader + kGainPortHead + c.lines + kAudioPortsAfterGain + midi + kEnd);
    EXPECT_EQ(written.diagnostics, c.diagnostics);
}

INSTANTIATE_TEST_SUITE_P(Description, MetadataLines, ::testing::ValuesIn(kMetadataCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SymbolCase {
    const char* name;
    const char* label;
    const char* symbol;
};

const std::vector<SymbolCase> kSymbolCases = {
    {"BlankBecomesUnderscore", "Tail level", "Tail_level"},
    {"LeadingDigitBecomesUnderscore", "7th", "_th"},
    {"LaterDigitStays", "a7b", "a7b"},
    {"HyphenAndPunctuationBecomeUnderscores", "Pre-delay (ms).", "Pre_delay__ms__"},
    {"UnderscoreStaysEverywhere", "_x_", "_x_"},
    {"BytesAbove127BecomeUnderscores", "\xC3\xA9t\xC3\xA9", "__t__"},
    {"EmptyLabelGivesEmptySymbol", "", ""},
};

void PrintTo(const SymbolCase& c, std::ostream* out) { *out << c.name; }

class PortSymbols : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(PortSymbols, SymbolFromLabelAndNameIsTheLabel) {
    const SymbolCase& c = GetParam();
    const Written written = describe(EngineScript{0, 0, {ranged(c.label)}});
    const std::string lines =
        std::string("\tlv2:symbol \"") + c.symbol + "\" ;\n\tlv2:name \"" + c.label + "\" ;\n";
    EXPECT_NE(written.document.find(lines), std::string::npos) << written.document;
}

INSTANTIATE_TEST_SUITE_P(Description, PortSymbols, ::testing::ValuesIn(kSymbolCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Description, KindTemplatesNumberPortsInRegistryOrderSkippingGroups) {
    EngineScript script{1, 1, {}};
    script.controls = {
        {KIND_GROUP_A, "outer"},
        {KIND_TOGGLE_A, "Bypass"},
        {KIND_RANGE_A, "Mix", 0.25f, 0.0f, 1.0f, 0.05f},
        {KIND_GROUP_B, "inner"},
        {KIND_METER_A, "Level", 0, -60.0f, 6.0f},
        {KIND_GROUP_END, nullptr},
        {KIND_TOGGLE_B, "Freeze"},
        {KIND_GROUP_C, "third"},
        {KIND_RANGE_C, "Size", 2.0f, 1e-5f, 10.0f, 1.0f},
        {KIND_METER_B, "Peak", 0, 0.125f, 1.0f},
        {KIND_GROUP_END, nullptr},
        {KIND_GROUP_END, nullptr},
    };
    const std::string toggleRows =
        "        lv2:portProperty epp:hasStrictBounds ;\n"
        "        lv2:portProperty lv2:toggled ;\n"
        "\tlv2:default 0.00000 ;\n"
        "\tlv2:minimum 0.00000 ;\n"
        "\tlv2:maximum 1.00000 ;\n";
    const std::string expected = kHeader +
        "    lv2:port [\n"
        "\ta lv2:ControlPort ;\n\ta lv2:InputPort ;\n\tlv2:index 0 ;\n"
        "\tlv2:symbol \"Bypass\" ;\n\tlv2:name \"Bypass\" ;\n" + toggleRows +
        "    ] , [\n"
        "\ta lv2:ControlPort ;\n\ta lv2:InputPort ;\n\tlv2:index 1 ;\n"
        "\tlv2:symbol \"Mix\" ;\n\tlv2:name \"Mix\" ;\n"
        "\tlv2:default 0.25 ;\n\tlv2:minimum 0 ;\n\tlv2:maximum 1 ;\n"
        "    ] , [\n"
        "\ta lv2:ControlPort ;\n\ta lv2:OutputPort ;\n\tlv2:index 2 ;\n"
        "\tlv2:symbol \"Level\" ;\n\tlv2:name \"Level\" ;\n"
        "\tlv2:default -60 ;\n\tlv2:minimum -60 ;\n\tlv2:maximum 6 ;\n"
        "    ] , [\n"
        "\ta lv2:ControlPort ;\n\ta lv2:InputPort ;\n\tlv2:index 3 ;\n"
        "\tlv2:symbol \"Freeze\" ;\n\tlv2:name \"Freeze\" ;\n" + toggleRows +
        "    ] , [\n"
        "\ta lv2:ControlPort ;\n\ta lv2:InputPort ;\n\tlv2:index 4 ;\n"
        "\tlv2:symbol \"Size\" ;\n\tlv2:name \"Size\" ;\n"
        "\tlv2:default 2 ;\n\tlv2:minimum 1e-05 ;\n\tlv2:maximum 10 ;\n"
        "    ] , [\n"
        "\ta lv2:ControlPort ;\n\ta lv2:OutputPort ;\n\tlv2:index 5 ;\n"
        "\tlv2:symbol \"Peak\" ;\n\tlv2:name \"Peak\" ;\n"
        "\tlv2:default 0.125 ;\n\tlv2:minimum 0.125 ;\n\tlv2:maximum 1 ;\n"
        "    ] , [\n"
        "\ta lv2:AudioPort ;\n\ta lv2:InputPort ;\n\tlv2:index 6 ;\n"
        "\tlv2:symbol \"in0\" ;\n\tlv2:name \"in0\" ;\n"
        "    ] , [\n"
        "\ta lv2:AudioPort ;\n\ta lv2:OutputPort ;\n\tlv2:index 7 ;\n"
        "\tlv2:symbol \"out0\" ;\n\tlv2:name \"out0\" ;\n"
        "    ]" + kEnd;
    EXPECT_EQ(describe(script).document, expected);
}

// A toggle "Bypass" (kind A or B) carrying the case's metadata, no audio.
struct ToggleCase {
    const char* name;
    ElementKind kind;
    std::vector<std::pair<const char*, const char*>> meta;
    const char* defaultRow;   // the template's default
    std::string lines;        // written after the template
    std::string diagnostics;  // on the standard error stream
};

const std::string kDesignation = "\tlv2:designation lv2:enabled ;\n";

const std::vector<ToggleCase> kToggleCases = {
    {"DefaultsToOff", KIND_TOGGLE_A, {}, "0.00000", "", ""},
    {"DefaultOn", KIND_TOGGLE_A, {{"default", "1"}}, "1.00000", "", ""},
    {"DefaultOnKindB", KIND_TOGGLE_B, {{"default", "1"}}, "1.00000", "", ""},
    {"DefaultOff", KIND_TOGGLE_A, {{"default", "0"}}, "0.00000", "", ""},
    {"LastDefaultCounts", KIND_TOGGLE_A, {{"default", "1"}, {"default", "0"}}, "0.00000", "", ""},
    {"OtherDefaultIsReportedAndLeavesTheValidOne", KIND_TOGGLE_A, {{"default", "1"}, {"default", "1.0"}},
     "1.00000", "", refused("default", "1.0")},
    {"OnlyOtherDefaultLeavesOff", KIND_TOGGLE_A, {{"default", "on"}}, "0.00000", "", refused("default", "on")},
    {"EnabledDesignation", KIND_TOGGLE_A, {{"designation", "lv2:enabled"}}, "0.00000", kDesignation, ""},
    {"OtherDesignationIsReported", KIND_TOGGLE_A, {{"designation", "lv2:reset"}, {"designation", "enabled"}},
     "0.00000", "", refused("designation", "lv2:reset") + refused("designation", "enabled")},
    {"AnEnabledPortAsAMixEngineDeclaresIt", KIND_TOGGLE_A,
     {{"comment", "Off fades to the input"}, {"designation", "lv2:enabled"}, {"default", "1"}}, "1.00000",
     comment("Off fades to the input") + kDesignation, ""},
};

void PrintTo(const ToggleCase& c, std::ostream* out) { *out << c.name; }

class ToggleMetadata : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(ToggleMetadata, SetsTheDefaultAndWritesTheDesignation) {
    const ToggleCase& c = GetParam();
    const Written written = describe(EngineScript{0, 0, {{c.kind, "Bypass", 0, 0, 1, 0, c.meta}}});
    const std::string expected = kHeader +
        "    lv2:port [\n"
        "\ta lv2:ControlPort ;\n\ta lv2:InputPort ;\n\tlv2:index 0 ;\n"
        "\tlv2:symbol \"Bypass\" ;\n\tlv2:name \"Bypass\" ;\n"
        "        lv2:portProperty epp:hasStrictBounds ;\n"
        "        lv2:portProperty lv2:toggled ;\n"
        "\tlv2:default " + c.defaultRow + " ;\n"
        "\tlv2:minimum 0.00000 ;\n"
        "\tlv2:maximum 1.00000 ;\n" + c.lines +
        "    ]" + kEnd;
    EXPECT_EQ(written.document, expected);
    EXPECT_EQ(written.diagnostics, c.diagnostics);
}

INSTANTIATE_TEST_SUITE_P(Description, ToggleMetadata, ::testing::ValuesIn(kToggleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Description, DefaultAndDesignationOnAMeterAreReported) {
    EngineScript script{0, 0, {{KIND_METER_A, "Level", 0, 0.0f, 1.0f, 0.0f,
                                {{"default", "1"}, {"designation", "lv2:enabled"}, {"lv2unit", "db"}}}}};
    const Written written = describe(script);
    EXPECT_NE(written.document.find("\tlv2:maximum 1 ;\n" + standardUnit("db") + "    ]"), std::string::npos)
        << written.document;
    EXPECT_EQ(written.diagnostics, refused("default", "1") + refused("designation", "lv2:enabled"));
}

TEST(Description, MidiBindingOnAMeterAlsoAddsTheMidiPort) {
    EngineScript script{0, 0, {{KIND_METER_B, "Level", 0, 0.0f, 1.0f, 0.0f, {{"midi", "ctrl 1"}}}}};
    const std::string document = describe(script).document;
    const std::string tail = "\tlv2:maximum 1 ;\n    ]" + midiInputPort(1) + kEnd;
    ASSERT_GE(document.size(), tail.size());
    EXPECT_EQ(document.substr(document.size() - tail.size()), tail);
}

TEST(Description, NoControlsAndNoAudioIsTheHeaderAlone) {
    EXPECT_EQ(describe(EngineScript{0, 0, {}}).document, kHeader + kEnd);
}

TEST(Description, WithoutControlsTheFirstAudioPortOpensThePortList) {
    const std::string expected = kHeader +
        "    lv2:port [\n"
        "\ta lv2:AudioPort ;\n\ta lv2:InputPort ;\n\tlv2:index 0 ;\n"
        "\tlv2:symbol \"in0\" ;\n\tlv2:name \"in0\" ;\n"
        "    ] , [\n"
        "\ta lv2:AudioPort ;\n\ta lv2:OutputPort ;\n\tlv2:index 1 ;\n"
        "\tlv2:symbol \"out0\" ;\n\tlv2:name \"out0\" ;\n"
        "    ]" + kEnd;
    EXPECT_EQ(describe(EngineScript{1, 1, {}}).document, expected);
}

TEST(Description, EveryUriArgumentAndEveryRepeatGivesTheSameDocument) {
    engineScript() = EngineScript{2, 1, {ranged("Gain", {{"lv2", "scalepoint Low 0 High 1"}})}};
    ManifestHandle handle(kLinked);
    const std::string first = handle.data(kUri.c_str());
    EXPECT_EQ(first.rfind(kHeader, 0), 0u);
    for (const char* uri : {"", "urn:example:another-plugin", kUri.c_str(), kUri.c_str()}) {
        EXPECT_EQ(handle.data(uri), first) << uri;
        EXPECT_EQ(handle.lastResult, 0);
    }
}

TEST(Description, SubjectsTextNamesThePluginWhateverTheHandle) {
    const std::string expected =
        "@prefix lv2:  <http://lv2plug.in/ns/lv2core#> .\n"
        "<" + kUri + "> a lv2:Plugin .\n";
    engineScript() = EngineScript{2, 2, {ranged("Gain")}};
    ManifestHandle handle(kLinked);
    EXPECT_EQ(handle.subjects(), expected);
    EXPECT_EQ(handle.lastResult, 0);
    int result = -1;
    EXPECT_EQ(writtenText([&](FILE* stream) { result = lv2_dyn_manifest_get_subjects(nullptr, stream); }), expected);
    EXPECT_EQ(result, 0);
}

// Numbers are written and scale points parsed as in "C" whatever the host's
// locale, while port symbols keep the host's character classes.
TEST(DescriptionLocale, CommaDecimalLocaleChangesNoNumber) {
    EngineScript script{2, 2, {ranged("Gain", {{"lv2", "scalepoint Half 0.5 Tenth 0.1"}, {"unit", "dB"}})}};
    const std::string inC = describe(script).document;
    ASSERT_NE(inC.find(scalePoint("Tenth", "0.1")), std::string::npos) << inC;
    LocaleScope german("de_DE.UTF-8");
    if (!german.active()) GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    ASSERT_EQ(writtenText([](FILE* stream) { std::fprintf(stream, "%g", 0.5); }), "0,5");
    EXPECT_EQ(describe(script).document, inC);
    EXPECT_EQ(writtenText([](FILE* stream) { std::fprintf(stream, "%g", 0.5); }), "0,5")
        << "the calling thread's numeric locale is restored";
}

TEST(DescriptionLocale, SymbolsClassifyBytesByTheHostsCharacterLocale) {
    EngineScript script{0, 0, {ranged("\xE9" "cho 1")}};
    EXPECT_NE(describe(script).document.find("\tlv2:symbol \"_cho_1\" ;\n"), std::string::npos);
    LocaleScope latin1("de_DE.ISO-8859-1");
    if (!latin1.active()) GTEST_SKIP() << "locale de_DE.ISO-8859-1 is not installed";
    EXPECT_NE(describe(script).document.find("\tlv2:symbol \"\xE9" "cho_1\" ;\n"), std::string::npos);
}

}  // namespace
