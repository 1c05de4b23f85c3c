// The nine controls as a host will see them, in port order, with the
// metadata the description needs: standard units, comments, and the enabled
// designation with its default for the bypass toggle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mix/DuskhavenMix.h"
#include "tests/support/RecordingUI.h"

namespace {

TEST(MixControls, NineControlsInPortOrderWithUnitsAndTheEnabledDesignation) {
    DuskhavenMix mix;
    mix.prepare(48000);
    RecordingUI ui;
    mix.describeControls(&ui);

    // The rows stand in port order, as the loop pairs them with the recorded calls by index. A
    // null unit means that the control must declare none.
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
    // Nine controls between the group's opening and its close make eleven calls. This has to be an
    // assertion that ends the test, because the indexing below relies on the count.
    ASSERT_EQ(ui.calls.size(), 11u);
    EXPECT_EQ(ui.calls.front().kind, "group");
    EXPECT_EQ(ui.calls.back().kind, "close");
    for (size_t i = 0; i < 9; ++i) {
        // Skips the group's opening call: row 0, Decay time, is call 1.
        const RecordingUI::Call& r = ui.calls[i + 1];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.label);
        EXPECT_EQ(r.kind, e.call);
        EXPECT_EQ(r.label, e.label);
        // Comparing addresses catches a label tied to another control's field, which equal numbers
        // might hide.
        EXPECT_EQ(r.zone, e.zone);
        EXPECT_EQ(r.init, e.init);
        EXPECT_EQ(r.min, e.min);
        EXPECT_EQ(r.max, e.max);
        // A missing unit reads as an empty string, so a toggle that declared one would fail here.
        EXPECT_EQ(r.meta.count("lv2unit") ? r.meta.at("lv2unit") : "", e.unit ? e.unit : "");
        // The count is tested first, since at() throws on a missing key.
        EXPECT_FALSE(r.meta.count("comment") == 0 || r.meta.at("comment").empty());
        // After prepare each control holds its default.
        if (r.kind == "range") {
            EXPECT_EQ(*e.zone, e.init);
        }
    }
    // The loop compares stored values for ranges only, so the toggles are checked here. Enabled
    // starts at 1 although its recorded init is 0; the "default" metadata below carries the 1.
    EXPECT_EQ(mix.freeze, 0);
    EXPECT_EQ(mix.enabled, 1);
    const RecordingUI::Call& enabled = ui.calls[9];
    EXPECT_EQ(enabled.meta.at("designation"), "lv2:enabled");
    EXPECT_EQ(enabled.meta.at("default"), "1");
    EXPECT_EQ(ui.calls[8].meta.count("designation"), 0u);
}

TEST(MixControls, ChannelsAsDuskhaven) {
    DuskhavenMix mix;
    EXPECT_EQ(mix.inputChannels(), 2);
    EXPECT_EQ(mix.outputChannels(), 2);
    for (int channel : {0, 1}) EXPECT_EQ(mix.inputChannelRate(channel), 1);
    // One past the last channel, one below the first, and the lowest int, written as a difference
    // because 2147483648 does not fit an int.
    for (int channel : {2, -1, -2147483647 - 1}) {
        EXPECT_EQ(mix.inputChannelRate(channel), -1);
        EXPECT_EQ(mix.outputChannelRate(channel), -1);
    }
}

}  // namespace
