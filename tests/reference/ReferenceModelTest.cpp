// Every form of the engine's processing against the independent model over
// the long case, bit for bit. The model shares no code and no constant with
// the engine, so a regrouped comb sum or a clamp moved in the engine's code,
// in every form at once, is caught here and not only by comparing the forms
// with each other.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/GoldenSchedule.h"
#include "tests/reference/LongCaseRenders.h"
#include "tests/support/FloatingPointControl.h"
#include "tests/support/SameBits.h"

namespace {

using long_case::EngineForm;
using Subnormals = ReferenceReverb::Subnormals;

struct Case {
    EngineForm form;
    bool flushToZero;  // the thread's mode, and the model's
};

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const EngineForm& form : long_case::engineForms()) {
        all.push_back({form, false});
        if (floatcontrol::kAvailable) all.push_back({form, true});
    }
    return all;
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
    return std::string(info.param.form.name) + (info.param.flushToZero ? "_FlushToZero" : "_IeeeSubnormals");
}

void PrintTo(const Case& c, std::ostream* out) { *out << c.form.name << (c.flushToZero ? ", flush-to-zero" : ""); }

}  // namespace

class IndependentModel : public testing::TestWithParam<Case> {};

// Off, the thread keeps its IEEE subnormals and the model keeps them too; on,
// the tails of the silent stretches are flushed, by the processor for the
// engine and by the model itself.
TEST_P(IndependentModel, NoFormRegroupsACombSumOrMovesAClamp) {
    const Case& c = GetParam();
    if (!c.form.supported()) GTEST_SKIP() << c.form.name << " is not supported by this processor";
    const floatcontrol::FlushScope mode(c.flushToZero);
    ReferenceReverb model(c.flushToZero ? Subnormals::Flush : Subnormals::Keep);
    const Stereo expected = long_case::renderWithModel(model);
    EXPECT_TRUE(sameBits(expected, long_case::renderWithEngine(c.form), long_case::segmentAt));
}

INSTANTIATE_TEST_SUITE_P(Forms, IndependentModel, testing::ValuesIn(cases()), caseName);

// The checked-in golden vector, generated from processPlain, is what the
// model gives for its input and schedule too.
TEST(IndependentModel, GoldenVectorInheritsNoFaultFromProcessPlain) {
    ReferenceReverb model(Subnormals::Keep);
    int done = 0;
    for (const GoldenBlock& block : kGoldenSchedule) {
        float in[2][kGoldenSamples];
        float out[2][kGoldenSamples];
        for (int n = 0; n < block.length; ++n) {
            for (int channel = 0; channel < 2; ++channel) {
                std::memcpy(&in[channel][n], &kGoldenInput[done + n][channel], sizeof(float));
            }
        }
        model.setControls(block.decay, block.roomSize, block.tailLevel);
        model.run(block.length, in[0], in[1], out[0], out[1]);
        for (int n = 0; n < block.length; ++n) {
            for (int channel = 0; channel < 2; ++channel) {
                uint32_t bits;
                std::memcpy(&bits, &out[channel][n], sizeof bits);
                ASSERT_EQ(bits, kGoldenOutput[done + n][channel]) << "channel " << channel << " sample " << done + n;
            }
        }
        done += block.length;
    }
    EXPECT_EQ(done, kGoldenSamples);
}

// The case is only as strong as its schedule: every control beyond each end
// of its clamp and at each edge of its declared range, for at least 10 000
// samples each.
TEST(LongCase, ScheduleLeavesNoClampOrRangeEdgeUnexercised) {
    struct Condition {
        const char* name;
        bool (*holds)(const long_case::Block&);
    };
    const Condition conditions[] = {
        {"Decay below 0", [](const long_case::Block& b) { return b.decay < 0.0f; }},
        {"Decay above 1", [](const long_case::Block& b) { return b.decay > 1.0f; }},
        {"Decay at 0.1", [](const long_case::Block& b) { return b.decay == 0.1f; }},
        {"Decay at 1", [](const long_case::Block& b) { return b.decay == 1.0f; }},
        {"Roomsize below 0.1", [](const long_case::Block& b) { return b.roomSize < 0.1f; }},
        {"Roomsize above 5", [](const long_case::Block& b) { return b.roomSize > 5.0f; }},
        {"Roomsize at 0.01", [](const long_case::Block& b) { return b.roomSize == 0.01f; }},
        {"Roomsize at 5", [](const long_case::Block& b) { return b.roomSize == 5.0f; }},
        {"Tail level below 0", [](const long_case::Block& b) { return b.tailLevel < 0.0f; }},
        {"Tail level above 1", [](const long_case::Block& b) { return b.tailLevel > 1.0f; }},
        {"Tail level at 0.1", [](const long_case::Block& b) { return b.tailLevel == 0.1f; }},
        {"Tail level at 1", [](const long_case::Block& b) { return b.tailLevel == 1.0f; }},
    };
    for (const Condition& condition : conditions) {
        int held = 0;
        for (const long_case::Block& block : long_case::blocks()) held += condition.holds(block) ? block.length : 0;
        EXPECT_GE(held, 10000) << condition.name;
    }
    EXPECT_GE(long_case::input().left.size(), 100000u);
}
