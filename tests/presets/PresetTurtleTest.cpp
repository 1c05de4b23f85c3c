#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "bundle/presets/PresetTurtle.h"

// The writer of the bundle's preset documents, on values and tables beyond
// what the factory tables hold today (tests/presets/PresetsTest.cpp reads
// those back through lilv).
namespace {

struct NumberCase {
    const char* name;
    float value;
    const char* text;
};

const NumberCase kNumbers[] = {
    {"Whole", 30.0f, "30.0"},
    {"WholeHundreds", 170.0f, "170.0"},
    {"Zero", 0.0f, "0.0"},
    {"NegativeZero", -0.0f, "-0.0"},
    {"Negative", -60.0f, "-60.0"},
    {"TwoPlaces", 0.41f, "0.41"},
    {"FarBelowOne", 0.00001f, "0.00001"},
    {"EveryDigitNeeded", 1.0f / 3, "0.33333334"},
    {"LargeWhole", 123456789.0f, "123456792.0"},
};

void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.name; }

class TurtleNumber : public testing::TestWithParam<NumberCase> {};

// A decimal (a point, no exponent) with the fewest places that read back as
// the value: an integer or a double literal would reach hosts as another
// type, and a place too few as another value.
TEST_P(TurtleNumber, IsTheFewestPlacesThatReadBackAsTheValue) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(turtleNumber(c.value), c.text);
}

INSTANTIATE_TEST_SUITE_P(Values, TurtleNumber, testing::ValuesIn(kNumbers),
                         [](const testing::TestParamInfo<NumberCase>& info) { return info.param.name; });

const PluginIdentity kPlugin{"urn:test:plugin", "Test", "test.so"};

PluginPresets presetsOf(std::vector<BundlePreset> presets) { return {kPlugin, "test-presets.ttl", presets}; }

struct FaultCase {
    const char* name;
    std::vector<BundlePreset> presets;
    const char* fault;  // a part of the message; empty for none
};

const float kInfinity = std::numeric_limits<float>::infinity();
const float kNan = std::numeric_limits<float>::quiet_NaN();

const FaultCase kFaults[] = {
    {"None", {{"Small Room", "", {{"Decay", 0.5f}}}, {"Hall", "", {{"Decay", 0.8f}}}}, ""},
    {"NoLabel", {{"", "", {{"Decay", 0.5f}}}}, "without a label"},
    {"NoComment", {{"Hall", nullptr, {{"Decay", 0.5f}}}}, "Hall\" has no comment"},
    {"SameUriFromAnotherLabel", {{"Small Room", "", {}}, {"small room", "", {}}}, "#small-room"},
    {"ControlsOfOneSymbol", {{"Hall", "", {{"Tail level", 0.5f}, {"Tail_level", 0.6f}}}}, "sets Tail_level twice"},
    {"Infinite", {{"Hall", "", {{"Decay", kInfinity}}}}, "sets Decay to a value that is not finite"},
    {"NotANumber", {{"Hall", "", {{"Decay", kNan}}}}, "sets Decay to a value that is not finite"},
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class PresetsFault : public testing::TestWithParam<FaultCase> {};

TEST_P(PresetsFault, NamesWhatCannotBeWritten) {
    const FaultCase& c = GetParam();
    const std::string fault = presetsFault(presetsOf(c.presets));
    if (std::string(c.fault).empty()) {
        EXPECT_EQ(fault, "");
    } else {
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, PresetsFault, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

}  // namespace
