/*
 * Checks how "midi" metadata on an engine's controls becomes the map from controller number to
 * input control. Each case lists scripted controls; the test puts them in the shared engine
 * script, builds the tables and compares the resulting map with the expected one. No block is run,
 * so a failure here lies in the binding and not in the handling of messages.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/plugin/BuiltTables.h"
#include "tests/support/ScriptedEngine.h"

namespace {

using Meta = std::vector<std::pair<const char*, const char*>>;

ScriptedControl range(Meta meta) { return {KIND_RANGE_A, "range", 0, 0, 1, 0, std::move(meta)}; }
ScriptedControl toggle(Meta meta) { return {KIND_TOGGLE_A, "toggle", 0, 0, 0, 0, std::move(meta)}; }
ScriptedControl meter(ElementKind kind, Meta meta) { return {kind, "meter", 0, 0, 1, 0, std::move(meta)}; }

struct BindingCase {
    const char* name;
    std::vector<ScriptedControl> controls;
    std::map<uint8_t, int32_t> expected;  // controller -> position among the input controls
};

void PrintTo(const BindingCase& c, std::ostream* out) { *out << c.name; }

// Groups and meters take no position: in PositionCountsInputsOnly the last range is the fourth
// entry but the second input, so controller 4 maps to 1. Keys are one byte wide, hence 300 - 256 =
// 44.
const BindingCase kBindingCases[] = {
    {"TwoPairsBindBoth", {range({{"midi", "ctrl 7"}, {"midi", "ctrl 10"}})}, {{7, 0}, {10, 0}}},
    {"EarlierControlWins", {range({{"midi", "ctrl 7"}}), range({{"midi", "ctrl 7"}, {"midi", "ctrl 8"}})},
     {{7, 0}, {8, 1}}},
    {"LowEightBitsOf300", {range({{"midi", "ctrl 300"}})}, {{44, 0}}},
    {"KeyInCapitals", {range({{"MIDI", "ctrl 7"}, {"Midi", "ctrl 8"}, {"midi ", "ctrl 9"}})}, {}},
    {"ValueNotStartingWithCtrl",
     {range({{"midi", "cc 7"}, {"midi", " ctrl 7"}, {"midi", "control 7"}, {"midi", "ctrl"}, {"midi", "ctrl x"},
             {"midi", "CTRL 7"}, {"midi", ""}})},
     {}},
    {"SpaceAfterCtrlIsOptional", {range({{"midi", "ctrl7"}, {"midi", "ctrl   12 and more"}})}, {{7, 0}, {12, 0}}},
    {"OtherKeysSkipped", {range({{"unit", "ctrl 5"}, {"midi", "ctrl 6"}})}, {{6, 0}}},
    {"OutputsNeverBound", {meter(KIND_METER_A, {{"midi", "ctrl 7"}}), meter(KIND_METER_B, {{"midi", "ctrl 8"}})}, {}},
    {"PositionCountsInputsOnly",
     {ScriptedControl{KIND_GROUP_A, "group", 0, 0, 0, 0, {{"midi", "ctrl 1"}}}, toggle({{"midi", "ctrl 3"}}),
      meter(KIND_METER_B, {}), range({{"midi", "ctrl 4"}}), ScriptedControl{KIND_GROUP_END, nullptr}},
     {{3, 0}, {4, 1}}},
    {"EveryInputKindBinds",
     {ScriptedControl{KIND_TOGGLE_B, "b", 0, 0, 0, 0, {{"midi", "ctrl 1"}}},
      ScriptedControl{KIND_RANGE_B, "rb", 0, 0, 1, 0, {{"midi", "ctrl 2"}}},
      ScriptedControl{KIND_RANGE_C, "rc", 0, 0, 1, 0, {{"midi", "ctrl 3"}}}},
     {{1, 0}, {2, 1}, {3, 2}}},
};

}  // namespace

class MidiBinding : public testing::TestWithParam<BindingCase> {};

TEST_P(MidiBinding, FillsTheControllerMap) {
    // The script outlives a case, so it is reset first. It must be filled before BuiltTables is
    // constructed, which is handed no controls itself.
    engineScript() = EngineScript{};
    engineScript().controls = GetParam().controls;
    const BuiltTables instance;
    ASSERT_TRUE(instance.built());
    // Whole maps are compared, so an extra binding fails just as a missing one does.
    EXPECT_EQ(instance->ccMap, GetParam().expected);
}

// The case names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Metadata, MidiBinding, testing::ValuesIn(kBindingCases),
                         [](const testing::TestParamInfo<BindingCase>& info) { return info.param.name; });
