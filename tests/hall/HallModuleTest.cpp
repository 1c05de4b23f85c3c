// Duskhaven Hall through its built library, as a host loads it: the
// descriptor, the description against the engine's registry (units and log
// scales included), the bypass a host gets by connecting Enabled at 0, any
// rate a host can pass, the engine's own bits through run, and control
// values no host should send.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "registry/LV2UI.h"
#include "tests/hall/HallHarness.h"
#include "tests/support/FileText.h"
#include "tests/support/HostModule.h"
#include "tests/support/HostedInstance.h"

namespace {

const std::string kHallUri = std::string(DUSKHAVEN_PLUGIN_URI_FOR_TESTS) + "Hall";
constexpr uint32_t kControls = 17;
constexpr uint32_t kFreeze = 15;
constexpr uint32_t kEnabled = 16;
constexpr uint32_t kBlock = 256;

struct DescribedPort {
    std::string symbol;
    float defaultValue, minimum, maximum;
    std::string unit;
    bool logarithmic;
};

// What follows `key` in `block`, up to the next " ;".
std::string field(const std::string& block, const std::string& key) {
    const size_t start = block.find(key);
    if (start == std::string::npos) return "";
    const size_t from = start + key.size();
    return block.substr(from, block.find(" ;", from) - from);
}

// The control ports of the bundle's DuskhavenHall.ttl, in index order.
std::vector<DescribedPort> describedControls() {
    const std::string text = fileText(DUSKHAVEN_STATIC_BUNDLE "/DuskhavenHall.ttl");
    std::vector<DescribedPort> ports;
    for (size_t at = text.find("lv2:ControlPort"); at != std::string::npos; at = text.find("lv2:ControlPort", at + 1)) {
        const std::string block = text.substr(at, text.find(']', at) - at);
        std::string symbol = field(block, "lv2:symbol \"");
        if (!symbol.empty()) symbol.pop_back();  // the closing quote
        ports.push_back({symbol, std::stof(field(block, "lv2:default ")), std::stof(field(block, "lv2:minimum ")),
                         std::stof(field(block, "lv2:maximum ")), field(block, "units:unit units:"),
                         block.find("lv2:portProperty epp:logarithmic ;") != std::string::npos});
    }
    return ports;
}

// A stereo signal with something in every sample, -0.0 included.
void fillInput(HostedInstance& host, uint32_t block) {
    for (int channel = 0; channel < 2; ++channel) {
        for (uint32_t i = 0; i < kBlock; ++i) {
            const float phase = static_cast<float>(block * kBlock + i) * (channel == 0 ? 0.031f : 0.047f);
            host.input(channel)[i] = i == 17 ? -0.0f : 0.125f * std::sin(phase);
        }
    }
}

class HallModule : public testing::Test {
protected:
    HostModule module{DUSKHAVEN_HALL_MODULE_PATH};
};

TEST_F(HallModule, IndexZeroIsDuskhavenHallAloneUnderItsOwnUri) {
    auto entry = module.function<LV2_Descriptor_Function>("lv2_descriptor");
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry(0), nullptr);
    EXPECT_EQ(entry(0)->URI, kHallUri);
    for (uint32_t index : {1u, 2u, 0xFFFFFFFFu}) EXPECT_EQ(entry(index), nullptr) << index;
}

// The port cache starts from the registry's initial values, so they must be
// the defaults the description declares; the fixture's layout is the
// description's too. Symbols, units and ranges are what sessions and presets
// are stored by, and the log scales are what hosts draw the sliders with.
TEST(HallDescription, DeclaresTheRegistrysValuesUnitsAndScales) {
    const std::vector<DescribedPort> described = describedControls();
    ASSERT_EQ(described.size(), kControls);
    DuskhavenHall hall;
    LV2UI registry;
    hall.describeControls(&registry);
    const PortLayout layout = hallPorts();
    ASSERT_EQ(layout.controls.size(), kControls);
    uint32_t port = 0;
    for (int32_t j = 0; j < registry.elementCount; ++j) {
        const ControlElement& element = registry.elements[j];
        if (!isPortKind(element.kind)) continue;
        ASSERT_LT(port, kControls);
        const DescribedPort& d = described[port];
        EXPECT_EQ(element.init, d.defaultValue) << d.symbol;
        EXPECT_EQ(layout.controls[port], d.defaultValue) << d.symbol;
        if (!isToggleKind(element.kind)) {
            EXPECT_EQ(element.min, d.minimum) << d.symbol;
            EXPECT_EQ(element.max, d.maximum) << d.symbol;
        }
        ++port;
    }
    EXPECT_EQ(port, kControls);

    const std::vector<std::pair<std::string, std::string>> units = {
        {"Dry", "db"},          {"Wet", "db"},        {"Early", "db"},          {"Pre_delay", "ms"},
        {"Size", "m"},          {"Decay_time", "s"},  {"Low_decay", "coef"},    {"Low_crossover", "hz"},
        {"High_decay", "coef"}, {"High_crossover", "hz"}, {"Diffusion", "pc"}, {"Modulation", "pc"},
        {"Width", "pc"},        {"Low_cut", "hz"},    {"High_cut", "hz"},       {"Freeze", ""},
        {"Enabled", ""}};
    const std::set<std::string> logarithmic = {"Size", "Decay_time", "Low_crossover", "High_crossover", "Low_cut",
                                               "High_cut"};
    for (uint32_t p = 0; p < kControls; ++p) {
        EXPECT_EQ(described[p].symbol, units[p].first);
        EXPECT_EQ(described[p].unit, units[p].second) << described[p].symbol;
        EXPECT_EQ(described[p].logarithmic, logarithmic.count(described[p].symbol) == 1) << described[p].symbol;
    }
    EXPECT_EQ(described[kEnabled].defaultValue, 1.0f);
}

// Enabled connected at 0 before the first run: a bypassed plug-in from the
// first sample, the input copied bit for bit.
TEST_F(HallModule, EnabledAtZeroFromTheStartIsABypass) {
    HostedInstance host{module.descriptor(), hallPorts(), 48000, kBlock};
    host.control(kEnabled) = 0;
    host.activate();
    for (uint32_t block = 0; block < 8; ++block) {
        fillInput(host, block);
        host.run(kBlock);
        for (int channel = 0; channel < 2; ++channel) {
            EXPECT_EQ(std::memcmp(host.output(channel).data(), host.input(channel).data(), kBlock * sizeof(float)), 0)
                << "block " << block << " channel " << channel;
        }
    }
}

// The rings are sized for the rate in instantiate up to 768 kHz and stop
// there: whatever rate the plug-in accepts (1 Hz up to 2^31), every control
// at its end, freeze toggling, blocks from 1 to 4096 frames and an activate
// in between keep inside the rings (the sanitizer build checks each access)
// and give finite output.
TEST_F(HallModule, AnyRateAHostCanPassKeepsInsideTheRings) {
    constexpr uint32_t kLongest = 4096;
    const uint32_t blocks[] = {1, 255, kLongest, 17, kLongest, 3};
    const float ends[2][kControls] = {
        {0, 6, 0, 200, 60, 30, 2, 1000, 1, 16000, 100, 100, 100, 500, 20000, 0, 1},
        {-60, -60, -60, 0, 5, 0.2f, 0.5f, 50, 0.1f, 1000, 0, 0, 0, 10, 1000, 0, 1}};
    for (double rate : {1.0, 1.9, 3.0, 100.0, 8000.0, 22050.0, 705600.0, 768000.0, 1e7, 2147483647.0}) {
        for (const auto& values : ends) {
            SCOPED_TRACE(testing::Message() << rate << " Hz, Size " << values[4]);
            HostedInstance host{module.descriptor(), hallPorts(), rate, kLongest};
            for (uint32_t port = 0; port < kControls; ++port) host.control(port) = values[port];
            for (int life = 0; life < 2; ++life) {
                host.activate();
                uint32_t done = 0;
                for (uint32_t n : blocks) {
                    host.control(kFreeze) = host.control(kFreeze) == 0 ? 1.0f : 0.0f;
                    for (int channel = 0; channel < 2; ++channel) {
                        for (uint32_t i = 0; i < n; ++i) {
                            host.input(channel)[i] =
                                0.5f * std::sin(0.37f * static_cast<float>(done + i) + static_cast<float>(channel));
                        }
                    }
                    host.run(n);
                    for (int channel = 0; channel < 2; ++channel) {
                        for (uint32_t i = 0; i < n; ++i) {
                            ASSERT_TRUE(std::isfinite(host.output(channel)[i]))
                                << "channel " << channel << " frame " << done + i;
                        }
                    }
                    done += n;
                }
                host.deactivate();
            }
        }
    }
}

// run hands the engine what the ports hold, when they hold it: the
// library's output over a life of control moves is the engine's own, run
// in this process with the same values written before the same blocks.
class HallThroughTheLibrary : public FlushToZero {
protected:
    HostModule module{DUSKHAVEN_HALL_MODULE_PATH};
};

TEST_F(HallThroughTheLibrary, GivesTheEnginesBits) {
    HostedInstance host{module.descriptor(), hallPorts(), 44100, kBlock};
    auto engine = preparedHall(44100);
    host.activate();
    const std::map<uint32_t, std::vector<std::pair<uint32_t, float>>> moves = {
        {0, {{4, 40}, {5, 4}, {1, 0}}},   {20, {{2, 0}, {3, 60}}},   {41, {{8, 0.2f}, {9, 2000}, {11, 100}}},
        {60, {{13, 300}, {14, 3000}}},    {80, {{kFreeze, 1}}},      {120, {{kFreeze, 0}, {4, 8}}},
        {150, {{kEnabled, 0}}},           {170, {{kEnabled, 1}, {0, -60}}}};
    const HallControl byPort[kControls] = {
        &DuskhavenHall::dryDb,        &DuskhavenHall::wetDb,          &DuskhavenHall::earlyDb,
        &DuskhavenHall::preDelayMs,   &DuskhavenHall::size,           &DuskhavenHall::decayTime,
        &DuskhavenHall::lowDecay,     &DuskhavenHall::lowCrossover,   &DuskhavenHall::highDecay,
        &DuskhavenHall::highCrossover, &DuskhavenHall::diffusionPercent, &DuskhavenHall::modulationPercent,
        &DuskhavenHall::widthPercent, &DuskhavenHall::lowCut,         &DuskhavenHall::highCut,
        &DuskhavenHall::freeze,       &DuskhavenHall::enabled};
    std::vector<float> expected(kBlock), actual(kBlock);
    for (uint32_t block = 0; block < 200; ++block) {
        const auto move = moves.find(block);
        if (move != moves.end()) {
            for (const auto& [port, value] : move->second) {
                host.control(port) = value;
                (*engine).*byPort[port] = value;
            }
        }
        fillInput(host, block);
        std::vector<float> left = host.input(0), right = host.input(1), outLeft(kBlock), outRight(kBlock);
        const float* in[2] = {left.data(), right.data()};
        float* out[2] = {outLeft.data(), outRight.data()};
        engine->process(kBlock, in, out);
        host.run(kBlock);
        ASSERT_EQ(std::memcmp(host.output(0).data(), outLeft.data(), kBlock * sizeof(float)), 0) << "block " << block;
        ASSERT_EQ(std::memcmp(host.output(1).data(), outRight.data(), kBlock * sizeof(float)), 0) << "block " << block;
    }
}

// A value no host should send, and what the plug-in takes it as: a
// non-finite one is never taken (the last value, `base`, which is not the
// default, stays), one out of range acts as the nearest end of the range.
// Sent and taken back again, it leaves nothing behind.
struct BadValue {
    const char* name;
    uint32_t port;
    float base;
    float sent;
    float actsAs;  // NaN: base
};

void PrintTo(const BadValue& value, std::ostream* out) { *out << value.name; }

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
const BadValue kBadValues[] = {
    {"DecayTimeNaN", 5, 7.0f, kNaN, kNaN},           {"DecayTimeInfinite", 5, 7.0f, kInf, kNaN},
    {"DecayTimeHuge", 5, 7.0f, FLT_MAX, 30.0f},      {"DecayTimeNegative", 5, 7.0f, -1e30f, 0.2f},
    {"SizeMinusInfinite", 4, 40.0f, -kInf, kNaN},    {"SizeHuge", 4, 40.0f, 1e30f, 60.0f},
    {"PreDelayHuge", 3, 50.0f, 1e9f, 200.0f},        {"LowCrossoverBelow", 7, 400.0f, -1.0f, 50.0f},
    {"HighDecayNaN", 8, 0.3f, kNaN, kNaN},           {"HighCutAbove", 14, 5000.0f, 1e9f, 20000.0f},
    {"ModulationAbove", 11, 50.0f, 1e6f, 100.0f},    {"EarlyAbove", 2, -20.0f, 40.0f, 0.0f},
    {"WetAbove", 1, 0.0f, 1e20f, 6.0f},              {"DryBelow", 0, -6.0f, -1e20f, -60.0f},
    {"FreezeHuge", kFreeze, 0.0f, 1e30f, 1.0f},      {"EnabledNegative", kEnabled, 1.0f, -1e30f, 0.0f},
    {"EnabledNaN", kEnabled, 0.0f, kNaN, kNaN},
};

class HallBadControlValue : public testing::TestWithParam<BadValue> {
protected:
    HostModule module{DUSKHAVEN_HALL_MODULE_PATH};

    // Two seconds of the test signal with the port at its base value but
    // for `value` in the second quarter.
    std::vector<float> render(float value) {
        HostedInstance host{module.descriptor(), hallPorts(), 48000, kBlock};
        const BadValue& bad = GetParam();
        host.control(bad.port) = bad.base;
        host.activate();
        std::vector<float> out;
        for (uint32_t block = 0; block < 375; ++block) {
            if (block == 94) host.control(bad.port) = value;
            if (block == 188) host.control(bad.port) = bad.base;
            fillInput(host, block);
            host.run(kBlock);
            for (int channel = 0; channel < 2; ++channel) {
                out.insert(out.end(), host.output(channel).begin(), host.output(channel).end());
            }
        }
        return out;
    }
};

TEST_P(HallBadControlValue, ActsAsTheValueItStandsForAndLeavesNothingBehind) {
    const BadValue& bad = GetParam();
    const std::vector<float> sent = render(bad.sent);
    for (float sample : sent) ASSERT_TRUE(std::isfinite(sample));
    const std::vector<float> taken = render(std::isnan(bad.actsAs) ? bad.base : bad.actsAs);
    EXPECT_EQ(std::memcmp(sent.data(), taken.data(), sent.size() * sizeof(float)), 0);
}

INSTANTIATE_TEST_SUITE_P(Values, HallBadControlValue, testing::ValuesIn(kBadValues),
                         [](const testing::TestParamInfo<BadValue>& info) { return info.param.name; });

}  // namespace
