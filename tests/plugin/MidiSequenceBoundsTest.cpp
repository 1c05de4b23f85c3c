#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/plugin/MidiFixture.h"
#include "tests/support/GuardedBytes.h"
#include "tests/support/StderrCapture.h"

// Every sequence here ends where an inaccessible page begins, so a read past
// its atom size faults in any build. A valid Control Change comes first: it
// must still be applied, and the walk must stop at the malformed event.
class MalformedEvent : public MidiControlled {
protected:
    // Starts a sequence with the valid event that sets the level to max.
    AtomSequence startWithValidEvent() {
        AtomSequence sequence;
        sequence.event(midi, {0xB0, 7, 127});
        return sequence;
    }
    // Runs a block on a guarded copy of the sequence's first `bytes` bytes.
    void runGuarded(const AtomSequence& sequence, size_t bytes) {
        const GuardedBytes guarded(sequence.bytes(), bytes);
        runWith(guarded.data());
    }
    void runGuarded(const AtomSequence& sequence) { runGuarded(sequence, sequence.size()); }

    void expectOnlyTheValidEventApplied(const StderrCapture& err) {
        EXPECT_EQ(zone(kLevel), 6.0f) << "the event before the malformed one";
        EXPECT_EQ(zone(kUnit), kUntouched);
        EXPECT_EQ(err.text(), "");
    }
};

// Only the time stamp of the second event lies inside the sequence.
TEST_F(MalformedEvent, HeaderPastTheEndStopsTheWalk) {
    markControls();
    AtomSequence sequence = startWithValidEvent();
    sequence.append({0, 0, 0, 0, 0, 0, 0, 0});
    StderrCapture err;
    runGuarded(sequence);
    expectOnlyTheValidEventApplied(err);
}

// The body size lies inside, the type does not: the slack after the copy is
// zero, which a walk reading it would report as an unknown type 0.
TEST_F(MalformedEvent, HeaderCutAfterTheBodySizeStopsTheWalk) {
    markControls();
    AtomSequence sequence = startWithValidEvent();
    sequence.append({0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0});
    StderrCapture err;
    runGuarded(sequence);
    expectOnlyTheValidEventApplied(err);
}

struct OversizedCase {
    const char* name;
    bool midiType;
    uint32_t declaredSize;
    std::vector<uint8_t> presentBytes;  // what of the body lies inside the sequence
};

void PrintTo(const OversizedCase& c, std::ostream* out) { *out << c.name; }

class OversizedBody : public MalformedEvent, public testing::WithParamInterface<OversizedCase> {};

// A body that runs past the atom size is neither acted on nor reported, and
// nothing after it is read.
TEST_P(OversizedBody, StopsTheWalk) {
    const OversizedCase& c = GetParam();
    markControls();
    AtomSequence sequence = startWithValidEvent();
    sequence.eventDeclaring(c.midiType ? midi : 31337, c.declaredSize, c.presentBytes);
    sequence.event(midi, {0xB0, 21, 127});  // beyond the malformed event: never reached
    const size_t end = sequence.size() - 24;
    sequence.setAtomSize(static_cast<uint32_t>(end - sizeof(LV2_Atom)));
    StderrCapture err;
    runGuarded(sequence, end);
    expectOnlyTheValidEventApplied(err);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, OversizedBody,
    testing::Values(OversizedCase{"MidiBodyAbsent", true, 3, {}},
                    OversizedCase{"MidiBodyOneBytePast", true, 9, {0xB0, 21, 0, 0, 0, 0, 0, 0}},
                    OversizedCase{"ForeignBodyPast", false, 64, {0, 0, 0, 0, 0, 0, 0, 0}},
                    OversizedCase{"SizeWhosePaddingWrapsTo0", true, 0xFFFFFFF9u, {0xB0, 21, 0, 0, 0, 0, 0, 0}},
                    OversizedCase{"LargestSize", false, 0xFFFFFFFFu, {}}),
    [](const testing::TestParamInfo<OversizedCase>& info) { return info.param.name; });

// A Control Change needs three bytes; a shorter body is skipped, even when the
// missing bytes would be there in the padding.
TEST_F(MalformedEvent, MidiBodyShorterThanThreeBytesIsSkipped) {
    for (uint32_t size : {1u, 2u}) {
        SCOPED_TRACE(testing::Message() << "body size " << size);
        markControls();
        AtomSequence sequence;
        sequence.eventDeclaring(midi, size, {0xB0, 7, 127, 0, 0, 0, 0, 0});
        sequence.event(midi, {0xB0, 21, 127});
        StderrCapture err;
        runGuarded(sequence);
        EXPECT_EQ(zone(kLevel), kUntouched);
        EXPECT_EQ(zone(kUnit), 1.0f) << "the walk goes on after a short body";
        EXPECT_EQ(err.text(), "");
    }
}

TEST_F(MalformedEvent, ShortBodyAtTheVeryEndIsNotReadPast) {
    markControls();
    AtomSequence sequence;
    sequence.event(midi, {0xB0, 7, 127});
    sequence.eventDeclaring(midi, 2, {0xB0, 21});
    StderrCapture err;
    runGuarded(sequence);  // 2 bytes of body, then at most 6 of slack
    expectOnlyTheValidEventApplied(err);
}

// The last event ends exactly at the end: it is taken, and nothing beyond read.
TEST_F(MalformedEvent, EventEndingExactlyAtTheEndIsTaken) {
    markControls();
    AtomSequence sequence;
    sequence.eventDeclaring(midi, 8, {0xB0, 21, 127, 0, 0, 0, 0, 0});
    StderrCapture err;
    runGuarded(sequence);
    EXPECT_EQ(zone(kUnit), 1.0f);
    EXPECT_EQ(err.text(), "");
}
