// Enabled and Freeze switched under a steady sine: no step beyond the sine's
// own, the bypass ends in a bit copy of the input, the tail is alive when the
// reverb comes back, and a frozen tail holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/mix/MixHarness.h"
#include "tests/support/FlushToZeroFixture.h"
#include "tests/support/SameBits.h"

namespace {

class Toggles : public FlushToZero {
protected:
    static constexpr int kRate = 48000;
    Stereo in = sine(3 * kRate, 440, kRate, 0.25f);

    static float largestStep(const Stereo& s, size_t from, size_t to) {
        float step = 0;
        for (size_t i = std::max<size_t>(from, 1); i < to; ++i) {
            step = std::max({step, std::fabs(s.left[i] - s.left[i - 1]), std::fabs(s.right[i] - s.right[i - 1])});
        }
        return step;
    }
    // A switch at `at` makes no step much larger (a quarter) than the
    // signal's own steps in
    // the half second before it or in the 300 ms after it has settled; a
    // click is many times larger.
    static testing::AssertionResult noStepAt(const Stereo& out, size_t at) {
        const float own =
            std::max(largestStep(out, at - kRate / 2, at), largestStep(out, at + kRate / 10, at + 2 * kRate / 5));
        const float during = largestStep(out, at, at + kRate / 10);
        if (during <= own * 1.25f) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "a step of " << during << " where the signal's own are up to " << own;
    }
    static Stereo slice(const Stereo& s, size_t from, size_t to) {
        return {{s.left.begin() + from, s.left.begin() + to}, {s.right.begin() + from, s.right.begin() + to}};
    }
    static double wetRms(const Stereo& out, const Stereo& dry, size_t from, size_t to) {
        double sum = 0;
        for (size_t i = from; i < to; ++i) sum += std::pow(out.left[i] - dry.left[i], 2);
        return std::sqrt(sum / static_cast<double>(to - from));
    }
};

TEST_F(Toggles, BypassFadesToTheInputBitsAndComesBackIntoALiveTail) {
    auto mix = preparedMix(kRate, {{&DuskhavenMix::wetDb, 0}});
    const size_t off = kRate, on = 2 * kRate;
    const Stereo out = runMix(*mix, in, 256, {{off, {{&DuskhavenMix::enabled, 0}}}, {on, {{&DuskhavenMix::enabled, 1}}}});

    EXPECT_TRUE(noStepAt(out, off)) << "going off";
    EXPECT_TRUE(noStepAt(out, on)) << "going on";

    const size_t fadeEnd = off + kRate / 50;  // 20 ms
    EXPECT_TRUE(sameBits(slice(in, fadeEnd, on), slice(out, fadeEnd, on)));

    // The reverb ran on through the bypass: 30 ms after coming back the tail
    // is as strong as before, where one restarted from silence would still
    // be building up.
    const double before = wetRms(out, in, off - kRate / 10, off);
    const double after = wetRms(out, in, on + kRate / 30, on + kRate / 30 + kRate / 10);
    EXPECT_GT(after, 0.7 * before);
}

// Once the fade has ended the bypass copies the input, -0.0 and non-numbers
// as they are: bypassed from the start, and also where a glide is still
// under way in the same stretch (the end of the fade itself, or Dry or Wet
// moved while bypassed). Recomputed as in × 1 + mix × 0 instead, -0.0 would
// come out as +0.0 and an infinity as NaN.
struct BypassCase {
    const char* name;
    std::vector<ControlChange> changes;
    size_t copiedFrom;  // the first frame whose output must be the input's bits
};

void PrintTo(const BypassCase& c, std::ostream* out) { *out << c.name; }

constexpr size_t kSwitch = 4096;
constexpr size_t kFadeFrames = 960;  // 20 ms at 48 kHz

const BypassCase kBypassCases[] = {
    {"FromTheStart", {{0, {{&DuskhavenMix::enabled, 0}}}}, 0},
    {"AfterTheFadeInTheBlockItEnds", {{kSwitch, {{&DuskhavenMix::enabled, 0}}}}, kSwitch + kFadeFrames},
    {"DuringADryGlide", {{0, {{&DuskhavenMix::enabled, 0}}}, {kSwitch, {{&DuskhavenMix::dryDb, -20}}}}, 0},
    {"DuringAWetGlide", {{0, {{&DuskhavenMix::enabled, 0}}}, {kSwitch, {{&DuskhavenMix::wetDb, 0}}}}, 0},
};

class Bypass : public Toggles, public testing::WithParamInterface<BypassCase> {};

TEST_P(Bypass, CopiesNegativeZeroAndNonNumbersAsTheyAre) {
    const BypassCase& c = GetParam();
    // A sine that keeps the reverb busy, then odd values among it from the
    // switch on, in blocks of 2048 so that one block holds the switch and
    // what follows the end of the fade.
    Stereo odd = sine(2 * kSwitch, 440, kRate, 0.25f);
    const float values[] = {-0.0f, INFINITY, -INFINITY, -0.0f, std::nanf(""), -1e30f, 1e-40f};
    for (size_t i = kSwitch, k = 0; i + 1 < odd.size(); i += 3, ++k) {
        odd.left[i] = values[k % 7];
        odd.right[i + 1] = values[(k + 3) % 7];
    }
    auto mix = preparedMix(kRate);
    const Stereo out = runMix(*mix, odd, 2048, c.changes);
    EXPECT_TRUE(sameBits(slice(odd, c.copiedFrom, odd.size()), slice(out, c.copiedFrom, out.size())));
}

INSTANTIATE_TEST_SUITE_P(Stretches, Bypass, testing::ValuesIn(kBypassCases),
                         [](const testing::TestParamInfo<BypassCase>& info) { return std::string(info.param.name); });

TEST_F(Toggles, FreezeGlidesInAndOutAndHoldsTheTail) {
    auto mix = preparedMix(kRate, {{&DuskhavenMix::decayTime, 1}, {&DuskhavenMix::dryDb, -60},
                                   {&DuskhavenMix::wetDb, 0}});
    const size_t freeze = kRate, thaw = 2 * kRate + kRate / 4;
    const Stereo out =
        runMix(*mix, in, 256, {{freeze, {{&DuskhavenMix::freeze, 1}}}, {thaw, {{&DuskhavenMix::freeze, 0}}}});
    const Stereo none = silentStereo(out.size());

    EXPECT_TRUE(noStepAt(out, freeze)) << "freezing";
    EXPECT_TRUE(noStepAt(out, thaw)) << "thawing";

    // Once the mute has glided in, what comes in is not heard: the same
    // input falling silent then changes nothing.
    Stereo stopped = in;
    std::fill(stopped.left.begin() + freeze + kRate / 40, stopped.left.end(), 0.0f);
    std::fill(stopped.right.begin() + freeze + kRate / 40, stopped.right.end(), 0.0f);
    auto twin = preparedMix(kRate, {{&DuskhavenMix::decayTime, 1}, {&DuskhavenMix::dryDb, -60},
                                    {&DuskhavenMix::wetDb, 0}});
    const Stereo quiet = runMix(*twin, stopped, 256, {{freeze, {{&DuskhavenMix::freeze, 1}}}});
    EXPECT_TRUE(sameBits(slice(out, 0, thaw), slice(quiet, 0, thaw)));

    // With a decay time of 1 s the tail would fall 60 dB in a second; frozen
    // it keeps its level.
    const double early = wetRms(out, none, freeze + kRate / 4, freeze + kRate / 2);
    const double late = wetRms(out, none, thaw - kRate / 4, thaw);
    EXPECT_GT(late, 0.8 * early);
    EXPECT_LT(late, 1.25 * early);
}

// Every other control glides too: moved under the sine, none makes a step.
TEST_F(Toggles, ControlChangesGlideWithoutAStep) {
    struct Change {
        MixControl control;
        float from, to;
    } changes[] = {{&DuskhavenMix::preDelayMs, 10, 150},   {&DuskhavenMix::preDelayMs, 150, 0},
                   {&DuskhavenMix::diffusionPercent, 70, 0}, {&DuskhavenMix::diffusionPercent, 0, 100},
                   {&DuskhavenMix::crossFeedPercent, 0, 100}, {&DuskhavenMix::dryDb, 0, -60},
                   {&DuskhavenMix::wetDb, -60, 6}};
    for (const Change& c : changes) {
        auto mix = preparedMix(kRate, {{&DuskhavenMix::wetDb, 0}, {c.control, c.from}});
        const Stereo out = runMix(*mix, in, 256, {{kRate, {{c.control, c.to}}}});
        EXPECT_TRUE(noStepAt(out, kRate)) << "from " << c.from << " to " << c.to;
    }
}

}  // namespace
