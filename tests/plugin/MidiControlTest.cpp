#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/plugin/MidiFixture.h"
#include "tests/support/StderrCapture.h"

namespace {

const std::string kUri = DUSKHAVEN_PLUGIN_URI_FOR_TESTS;

struct ControllerCase {
    uint8_t status, controller, value;
    size_t control;
    float expected;
};

void PrintTo(const ControllerCase& c, std::ostream* out) {
    *out << std::hex << "status 0x" << int(c.status) << std::dec << " controller " << int(c.controller) << " value "
         << int(c.value);
}

constexpr float kUntouched = MidiControlled::kUntouched;

const ControllerCase kControllerCases[] = {
    // Range -2..6: 127 exactly max, 0 exactly min, 64 the midpoint, 126 min + span * 63/64.
    {0xB0, 7, 127, 1, 6.0f},
    {0xB0, 7, 0, 1, -2.0f},
    {0xB0, 7, 64, 1, 2.0f},
    {0xB0, 7, 126, 1, 5.875f},
    {0xB0, 7, 1, 1, -1.9375f},
    // Every channel alike.
    {0xBF, 7, 127, 1, 6.0f},
    {0xB9, 7, 64, 1, 2.0f},
    // Value bytes above 127 are not masked: the formula runs on past max.
    {0xB0, 7, 128, 1, 6.0f},
    {0xB0, 7, 200, 1, 10.5f},
    {0xB0, 7, 255, 1, 13.9375f},
    // Range 0..1: 127 gives 1 where 127/128 would fall short.
    {0xB0, 21, 127, 4, 1.0f},
    {0xB0, 21, 126, 4, 0.984375f},
    {0xB0, 21, 0, 4, 0.0f},
    // Controller numbers are not masked either: 135 is not 7.
    {0xB0, 135, 64, 4, 0.5f},
    // Toggles split at 64.
    {0xB0, 20, 63, 2, 0.0f},
    {0xB0, 20, 64, 2, 1.0f},
    {0xB0, 20, 0, 2, 0.0f},
    {0xB0, 20, 127, 2, 1.0f},
    {0xB0, 22, 255, 5, 1.0f},
    {0xB0, 22, 128, 5, 1.0f},
    // Not Control Change, or not bound: nothing changes.
    {0x90, 7, 100, 1, kUntouched},
    {0x9F, 20, 100, 2, kUntouched},
    {0x80, 7, 100, 1, kUntouched},
    {0xA0, 7, 100, 1, kUntouched},
    {0xE0, 7, 100, 1, kUntouched},
    {0xC0, 7, 100, 1, kUntouched},
    {0x07, 7, 100, 1, kUntouched},
    {0xB0, 8, 100, 1, kUntouched},
    {0xB0, 23, 100, 1, kUntouched},  // the meter's controller: outputs are never bound
};

}  // namespace

class ControllerValue : public MidiControlled, public testing::WithParamInterface<ControllerCase> {};

TEST_P(ControllerValue, SetsTheBoundControl) {
    const ControllerCase& c = GetParam();
    markControls();
    const AtomSequence sequence = controlChange(c.status, c.controller, c.value);
    StderrCapture err;
    runWith(sequence.get());
    EXPECT_EQ(zone(c.control), c.expected);
    EXPECT_EQ(err.text(), "");
    for (size_t other : {kLevel, kSwitch, kUnit, kOther}) {
        if (other != c.control) {
            EXPECT_EQ(zone(other), kUntouched) << "control " << other;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Messages, ControllerValue, testing::ValuesIn(kControllerCases));

// The controller writes the engine's variable only: the cache and the host's
// port stay as they were, so the port, still equal to the cache, is not taken
// again in the next block.
TEST_F(MidiControlled, LeavesThePortAndItsCacheAlone) {
    const AtomSequence sequence = controlChange(0xB0, 7, 127);
    runWith(sequence.get());
    EXPECT_EQ(zone(kLevel), 6.0f);
    EXPECT_EQ(host.control(0), 1.0f);
    runWith(nullptr);
    EXPECT_EQ(zone(kLevel), 6.0f) << "the cache took the controller's value";
}

TEST_F(MidiControlled, AppliesEvenInABlockOfLengthZero) {
    const AtomSequence sequence = controlChange(0xB0, 21, 127);
    runWith(sequence.get(), 0);
    EXPECT_EQ(zone(kUnit), 1.0f);
}

TEST_F(MidiControlled, LaterOfTwoMessagesWins) {
    AtomSequence upThenDown;
    upThenDown.event(midi, {0xB0, 7, 127});
    upThenDown.event(midi, {0xB3, 7, 0});
    runWith(upThenDown.get());
    EXPECT_EQ(zone(kLevel), -2.0f);

    AtomSequence downThenUp;
    downThenUp.event(midi, {0xB0, 7, 0});
    downThenUp.event(midi, {0xB0, 7, 127});
    runWith(downThenUp.get());
    EXPECT_EQ(zone(kLevel), 6.0f);
}

// The port sync follows the MIDI walk: a changed port overrides the messages
// of its block; an unchanged port leaves the MIDI value in force.
TEST_F(MidiControlled, ChangedPortBeatsBothMessagesAndUnchangedPortKeepsMidi) {
    AtomSequence twoMessages;
    twoMessages.event(midi, {0xB0, 7, 0});
    twoMessages.event(midi, {0xB0, 7, 127});
    host.control(0) = 3.0f;
    runWith(twoMessages.get());
    EXPECT_EQ(zone(kLevel), 3.0f);

    const AtomSequence empty;
    runWith(empty.get());
    EXPECT_EQ(zone(kLevel), 3.0f);

    const AtomSequence toMin = controlChange(0xB0, 7, 0);
    runWith(toMin.get());
    EXPECT_EQ(zone(kLevel), -2.0f);
    runWith(empty.get());
    runWith(nullptr);
    EXPECT_EQ(zone(kLevel), -2.0f) << "the MIDI value holds until the port or a message changes it";
}

// An infinite port value is not taken, so the port never left the value in
// the cache: when it returns there, nothing changed, and the MIDI value holds.
TEST_F(MidiControlled, InfinitePortBetweenTwoEqualValuesLeavesTheMidiValue) {
    for (float infinity : {INFINITY, -INFINITY}) {
        SCOPED_TRACE(infinity);
        const AtomSequence toMax = controlChange(0xB0, 7, 127);
        runWith(toMax.get());
        ASSERT_EQ(zone(kLevel), 6.0f);
        const float old = host.control(0);
        host.control(0) = infinity;
        runWith(nullptr);
        EXPECT_EQ(zone(kLevel), 6.0f);
        host.control(0) = old;
        runWith(nullptr);
        EXPECT_EQ(zone(kLevel), 6.0f) << "the cache took the infinity";
        host.control(0) = old + 1.0f;  // a real change still wins over the MIDI value
        runWith(nullptr);
        EXPECT_EQ(zone(kLevel), old + 1.0f);
    }
}

struct AdvanceCase {
    uint32_t bodySize;
    size_t advance;
};

class EventAdvance : public MidiControlled, public testing::WithParamInterface<AdvanceCase> {};

// The next event starts 16 bytes plus the body padded to 8 later. The padding
// is 0xFF, so a walk that lands inside it reads a size it cannot fit and stops.
TEST_P(EventAdvance, FindsTheNextEventBehindThePaddedBody) {
    AtomSequence sequence;
    std::vector<uint8_t> body(GetParam().bodySize, 0x00);
    if (!body.empty()) body[0] = 0x90;  // a Note On, or a body too short to act on
    const size_t first = sequence.event(midi, body, 0xFF);
    const size_t second = sequence.event(midi, {0xB0, 7, 127});
    ASSERT_EQ(second - first, GetParam().advance);
    StderrCapture err;
    runWith(sequence.get());
    EXPECT_EQ(zone(kLevel), 6.0f);
    EXPECT_EQ(err.text(), "");
}

INSTANTIATE_TEST_SUITE_P(BodySizes, EventAdvance,
                         testing::Values(AdvanceCase{0, 16}, AdvanceCase{1, 24}, AdvanceCase{2, 24},
                                         AdvanceCase{3, 24}, AdvanceCase{4, 24}, AdvanceCase{5, 24},
                                         AdvanceCase{6, 24}, AdvanceCase{7, 24}, AdvanceCase{8, 24},
                                         AdvanceCase{9, 32}));

TEST_F(MidiControlled, EveryForeignEventWritesOneLinePerBlock) {
    AtomSequence sequence;
    sequence.event(0xFFFFFFF0u, {0xB0, 7, 0});  // printed as a signed number
    sequence.event(5000, {});
    sequence.event(midi, {0xB0, 7, 127});
    sequence.event(77, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    const std::string lines = kUri + ": unknown event type -16\n" + kUri + ": unknown event type 5000\n" + kUri +
                              ": unknown event type 77\n";
    StderrCapture err;
    runWith(sequence.get());
    EXPECT_EQ(err.text(), lines);
    EXPECT_EQ(zone(kLevel), 6.0f);
    runWith(sequence.get());
    EXPECT_EQ(err.text(), lines + lines);
}

// A sequence that would print if it were read at all.
TEST_F(MidiControlled, IsNotReadWhileInactiveOrUnconnected) {
    AtomSequence sequence;
    sequence.event(9999, {});
    sequence.event(midi, {0xB0, 7, 127});
    StderrCapture err;
    markControls();
    host.run(16);  // the event port of a new instance is unconnected
    EXPECT_EQ(zone(kLevel), kUntouched);
    host.deactivate();
    runWith(sequence.get());
    host.activate();
    markControls();
    runWith(nullptr);
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(zone(kLevel), kUntouched);
}

class EmptySequence : public MidiControlled, public testing::WithParamInterface<uint32_t> {};

// An atom size of 8 or less leaves no room for an event: the foreign event
// behind it must not be reached.
TEST_P(EmptySequence, HoldsNoEvent) {
    AtomSequence sequence;
    sequence.event(9999, {});
    sequence.event(midi, {0xB0, 7, 127});
    sequence.setAtomSize(GetParam());
    markControls();
    StderrCapture err;
    runWith(sequence.get());
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(zone(kLevel), kUntouched);
}

INSTANTIATE_TEST_SUITE_P(AtomSizes, EmptySequence, testing::Values(0u, 1u, 4u, 8u));
