// Duskhaven Mix through its built library, as a host loads it: the
// descriptor, the port table against the bundle's generated description, the
// bypass a host gets by connecting Enabled at 0, and control values no host
// should send.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "mix/DuskhavenMix.h"
#include "registry/LV2UI.h"
#include "tests/support/FileText.h"
#include "tests/support/HostModule.h"
#include "tests/support/HostedInstance.h"

namespace {

const std::string kMixUri = std::string(DUSKHAVEN_PLUGIN_URI_FOR_TESTS) + "Mix";
constexpr uint32_t kControls = 9;
constexpr uint32_t kFreeze = 7;
constexpr uint32_t kEnabled = 8;
constexpr uint32_t kBlock = 256;

struct DescribedPort {
    std::string symbol;
    float defaultValue, minimum, maximum;
};

// What follows `key` in `block`, up to the next " ;".
std::string field(const std::string& block, const std::string& key) {
    const size_t start = block.find(key);
    if (start == std::string::npos) return "";
    const size_t from = start + key.size();
    return block.substr(from, block.find(" ;", from) - from);
}

// The control ports of the bundle's DuskhavenMix.ttl, in index order.
std::vector<DescribedPort> describedControls() {
    const std::string text = fileText(DUSKHAVEN_STATIC_BUNDLE "/DuskhavenMix.ttl");
    std::vector<DescribedPort> ports;
    for (size_t at = text.find("lv2:ControlPort"); at != std::string::npos; at = text.find("lv2:ControlPort", at + 1)) {
        const std::string block = text.substr(at, text.find(']', at) - at);
        std::string symbol = field(block, "lv2:symbol \"");
        if (!symbol.empty()) symbol.pop_back();  // the closing quote
        ports.push_back({symbol, std::stof(field(block, "lv2:default ")), std::stof(field(block, "lv2:minimum ")),
                         std::stof(field(block, "lv2:maximum "))});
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

class MixModule : public testing::Test {
protected:
    HostModule module{DUSKHAVEN_MIX_MODULE_PATH};
};

TEST_F(MixModule, IndexZeroIsDuskhavenMixAloneUnderItsOwnUri) {
    auto entry = module.function<LV2_Descriptor_Function>("lv2_descriptor");
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry(0), nullptr);
    EXPECT_EQ(entry(0)->URI, kMixUri);
    for (uint32_t index : {1u, 2u, 0xFFFFFFFFu}) EXPECT_EQ(entry(index), nullptr) << index;
}

// The port cache starts from the registry's initial values, so they must be
// the defaults the description declares: a toggle's default that the cache
// did not share would never reach the engine when a host sends that very
// value. The fixture's port layout is the description's too.
TEST(MixDescription, DeclaresTheRegistrysInitialValuesAndTheHostLayoutsDefaults) {
    const std::vector<DescribedPort> described = describedControls();
    ASSERT_EQ(described.size(), kControls);
    DuskhavenMix mix;
    LV2UI registry;
    mix.describeControls(&registry);
    const PortLayout layout = mixPorts();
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
    EXPECT_EQ(described[kEnabled].symbol, "Enabled");
    EXPECT_EQ(described[kEnabled].defaultValue, 1.0f);
}

// Enabled connected at 0 before the first run: a bypassed plug-in from the
// first sample, the input copied bit for bit.
TEST_F(MixModule, EnabledAtZeroFromTheStartIsABypass) {
    HostedInstance host{module.descriptor(), mixPorts(), 48000, kBlock};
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

// Every delay of the Mix is counted from the host's rate, and every ring
// has a fixed size: whatever rate a host can pass (from 1 Hz up to below
// 2^31), the longest pre-delay, size and decay with full
// diffusion, and freeze, run through blocks from 1 to 4096 frames and an
// activate in between, keep inside the rings (the sanitizer build checks
// each access) and give finite output for finite input.
TEST_F(MixModule, AnyRateAHostCanPassKeepsInsideTheRings) {
    constexpr uint32_t kLongest = 4096;
    const uint32_t blocks[] = {1, 255, kLongest, 17, kLongest, 3};
    for (double rate : {1.0, 1.9, 3.0, 100.0, 8000.0, 22050.0, 705600.0, 1e7, 2147483647.0}) {
        SCOPED_TRACE(rate);
        HostedInstance host{module.descriptor(), mixPorts(), rate, kLongest};
        const float longest[] = {60.0f, 320.0f, 200.0f, 100.0f, 100.0f, 0.0f, 6.0f, 0.0f, 1.0f};
        for (uint32_t port = 0; port < kControls; ++port) host.control(port) = longest[port];
        for (int life = 0; life < 2; ++life) {
            host.activate();
            uint32_t done = 0;
            for (uint32_t n : blocks) {
                host.control(kFreeze) = host.control(kFreeze) == 0 ? 1.0f : 0.0f;
                for (int channel = 0; channel < 2; ++channel) {
                    for (uint32_t i = 0; i < n; ++i) {
                        host.input(channel)[i] = 0.5f * std::sin(0.37f * static_cast<float>(done + i) + static_cast<float>(channel));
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

// The whole Pre-delay range holds up to 768 kHz: there 200 ms delay the
// wet impulse response by 153600 samples, and it is the response heard
// without pre-delay, to the bit.
TEST_F(MixModule, TwoHundredMillisecondsOfPreDelayAt768Kilohertz) {
    constexpr uint32_t kPreDelay = 2, kDiffusion = 3, kDry = 5, kWet = 6;
    constexpr size_t kDelay = 153600, kHeard = 8192;
    struct Response {
        std::vector<float> left, right;
    };
    const auto respond = [&](float preDelayMs) {
        HostedInstance host{module.descriptor(), mixPorts(), 768000, kBlock};
        host.control(kPreDelay) = preDelayMs;
        host.control(kDiffusion) = 0;
        host.control(kDry) = -60;
        host.control(kWet) = 0;
        host.activate();
        Response response;
        for (size_t done = 0; done < kDelay + kHeard; done += kBlock) {
            for (int channel = 0; channel < 2; ++channel) {
                std::fill(host.input(channel).begin(), host.input(channel).end(), 0.0f);
                host.input(channel)[0] = done == 0 ? 0.25f : 0.0f;
            }
            host.run(kBlock);
            response.left.insert(response.left.end(), host.output(0).begin(), host.output(0).end());
            response.right.insert(response.right.end(), host.output(1).begin(), host.output(1).end());
        }
        return response;
    };
    const Response prompt = respond(0), delayed = respond(200);
    const auto sounds = [](const std::vector<float>& s, size_t from, size_t to) {
        return std::any_of(s.begin() + static_cast<long>(from), s.begin() + static_cast<long>(to),
                           [](float x) { return x != 0; });
    };
    ASSERT_TRUE(sounds(prompt.left, 0, kHeard) && sounds(prompt.right, 0, kHeard));
    EXPECT_FALSE(sounds(delayed.left, 0, kDelay) || sounds(delayed.right, 0, kDelay));
    EXPECT_EQ(std::memcmp(delayed.left.data() + kDelay, prompt.left.data(), kHeard * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(delayed.right.data() + kDelay, prompt.right.data(), kHeard * sizeof(float)), 0);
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
    {"DecayTimeNaN", 0, 7.0f, kNaN, kNaN},          {"DecayTimeInfinite", 0, 7.0f, kInf, kNaN},
    {"DecayTimeHuge", 0, 7.0f, FLT_MAX, 60.0f},     {"DecayTimeNegative", 0, 7.0f, -1e30f, 0.2f},
    {"SizeMinusInfinite", 1, 200.0f, -kInf, kNaN},  {"SizeHuge", 1, 200.0f, 1e30f, 320.0f},
    {"PreDelayHuge", 2, 50.0f, 1e9f, 200.0f},       {"PreDelayNegative", 2, 50.0f, -5.0f, 0.0f},
    {"DiffusionAbove", 3, 20.0f, 250.0f, 100.0f},   {"CrossFeedNaN", 4, 90.0f, kNaN, kNaN},
    {"CrossFeedBelow", 4, 90.0f, -FLT_MAX, 0.0f},   {"DryAbove", 5, -20.0f, 40.0f, 0.0f},
    {"WetAbove", 6, 0.0f, 1e20f, 6.0f},             {"WetBelow", 6, 0.0f, -1e20f, -60.0f},
    {"FreezeHuge", 7, 0.0f, 1e30f, 1.0f},           {"EnabledNegative", kEnabled, 1.0f, -1e30f, 0.0f},
    {"EnabledNaN", kEnabled, 0.0f, kNaN, kNaN},     {"EnabledTiny", kEnabled, 0.0f, 1e-30f, 1.0f},
};

class MixBadControlValue : public testing::TestWithParam<BadValue> {
protected:
    HostModule module{DUSKHAVEN_MIX_MODULE_PATH};

    // Two seconds of the test signal with the port at its base value but
    // for `value` in the second quarter.
    std::vector<float> render(float value) {
        HostedInstance host{module.descriptor(), mixPorts(), 48000, kBlock};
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

TEST_P(MixBadControlValue, ActsAsTheValueItStandsForAndLeavesNothingBehind) {
    const BadValue& bad = GetParam();
    const std::vector<float> sent = render(bad.sent);
    for (float sample : sent) ASSERT_TRUE(std::isfinite(sample));
    const std::vector<float> taken = render(std::isnan(bad.actsAs) ? bad.base : bad.actsAs);
    EXPECT_EQ(std::memcmp(sent.data(), taken.data(), sent.size() * sizeof(float)), 0);
}

INSTANTIATE_TEST_SUITE_P(Values, MixBadControlValue, testing::ValuesIn(kBadValues),
                         [](const testing::TestParamInfo<BadValue>& info) { return info.param.name; });

}  // namespace
