// The nine controls as a host will see them, in port order, with the
// metadata the description needs: standard units, comments, and the enabled
// designation with its default for the bypass toggle.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/DuskhavenMix.h"
#include "registry/UI.h"

namespace {

struct Recorded {
    std::string call, label;
    float* zone;
    float init, min, max;
    std::map<std::string, std::string> meta;
};

class RecordingUI final : public UI {
public:
    std::vector<Recorded> calls;
    std::map<std::string, std::string> pending;

    void addToggleA(const char* l, float* z) override { add("toggle", l, z, 0, 0, 0); }
    void addToggleB(const char* l, float* z) override { add("toggle", l, z, 0, 0, 0); }
    void addRangeA(const char* l, float* z, float i, float lo, float hi, float) override { add("range", l, z, i, lo, hi); }
    void addRangeB(const char* l, float* z, float i, float lo, float hi, float) override { add("range", l, z, i, lo, hi); }
    void addRangeC(const char* l, float* z, float i, float lo, float hi, float) override { add("range", l, z, i, lo, hi); }
    void addMeterB(const char* l, float* z, float lo, float hi) override { add("meter", l, z, 0, lo, hi); }
    void addMeterA(const char* l, float* z, float lo, float hi) override { add("meter", l, z, 0, lo, hi); }
    void openGroupC(const char* l) override { add("group", l, nullptr, 0, 0, 0); }
    void openGroupB(const char* l) override { add("group", l, nullptr, 0, 0, 0); }
    void openGroupA(const char* l) override { add("group", l, nullptr, 0, 0, 0); }
    void closeGroup() override { add("close", "", nullptr, 0, 0, 0); }
    void idleHook() override {}
    void attachMeta(float*, const char* key, const char* value) override { pending[key] = value; }

private:
    void add(const char* call, const char* label, float* zone, float init, float min, float max) {
        calls.push_back({call, label, zone, init, min, max, pending});
        pending.clear();
    }
};

TEST(MixControls, NineControlsInPortOrderWithUnitsAndTheEnabledDesignation) {
    DuskhavenMix mix;
    mix.prepare(48000);
    RecordingUI ui;
    mix.describeControls(&ui);

    struct Expected {
        const char* call;
        const char* label;
        float* zone;
        float init, min, max;
        const char* unit;
    } expected[] = {
        {"range", "Decay time", &mix.decayTime, 2.5f, 0.2f, 60, "s"},
        {"range", "Size", &mix.size, 80, 15, 320, "ms"},
        {"range", "Pre-delay", &mix.preDelayMs, 10, 0, 200, "ms"},
        {"range", "Diffusion", &mix.diffusionPercent, 70, 0, 100, "pc"},
        {"range", "Cross-feed", &mix.crossFeedPercent, 30, 0, 100, "pc"},
        {"range", "Dry", &mix.dryDb, 0, -60, 0, "db"},
        {"range", "Wet", &mix.wetDb, -12, -60, 6, "db"},
        {"toggle", "Freeze", &mix.freeze, 0, 0, 0, nullptr},
        {"toggle", "Enabled", &mix.enabled, 0, 0, 0, nullptr},
    };
    ASSERT_EQ(ui.calls.size(), 11u);
    EXPECT_EQ(ui.calls.front().call, "group");
    EXPECT_EQ(ui.calls.back().call, "close");
    for (size_t i = 0; i < 9; ++i) {
        const Recorded& r = ui.calls[i + 1];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.label);
        EXPECT_EQ(r.call, e.call);
        EXPECT_EQ(r.label, e.label);
        EXPECT_EQ(r.zone, e.zone);
        EXPECT_EQ(r.init, e.init);
        EXPECT_EQ(r.min, e.min);
        EXPECT_EQ(r.max, e.max);
        EXPECT_EQ(r.meta.count("lv2unit") ? r.meta.at("lv2unit") : "", e.unit ? e.unit : "");
        EXPECT_FALSE(r.meta.count("comment") == 0 || r.meta.at("comment").empty());
        // After prepare each control holds its default.
        if (r.call == std::string("range")) {
            EXPECT_EQ(*e.zone, e.init);
        }
    }
    EXPECT_EQ(mix.freeze, 0);
    EXPECT_EQ(mix.enabled, 1);
    const Recorded& enabled = ui.calls[9];
    EXPECT_EQ(enabled.meta.at("designation"), "lv2:enabled");
    EXPECT_EQ(enabled.meta.at("default"), "1");
    EXPECT_EQ(ui.calls[8].meta.count("designation"), 0u);
}

TEST(MixControls, ChannelsAsDuskhaven) {
    DuskhavenMix mix;
    EXPECT_EQ(mix.inputChannels(), 2);
    EXPECT_EQ(mix.outputChannels(), 2);
    for (int channel : {0, 1}) EXPECT_EQ(mix.inputChannelRate(channel), 1);
    for (int channel : {2, -1, -2147483647 - 1}) {
        EXPECT_EQ(mix.inputChannelRate(channel), -1);
        EXPECT_EQ(mix.outputChannelRate(channel), -1);
    }
}

}  // namespace
