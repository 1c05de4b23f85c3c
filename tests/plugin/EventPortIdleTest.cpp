#include <gtest/gtest.h>

#include "tests/support/AtomSequence.h"
#include "tests/support/GuardedBytes.h"
#include "tests/support/HostModule.h"
#include "tests/support/HostedInstance.h"
#include "tests/support/StderrCapture.h"

// The reverb binds no MIDI controller (its description declares no MIDI
// input), so the event port is never read: a sequence of foreign events prints
// nothing, and even a pointer into an inaccessible page is safe.
TEST(EventPortWithoutBindings, IsNeverRead) {
    HostModule module;
    HostedInstance host{module.descriptor()};
    host.activate();

    AtomSequence foreign;
    foreign.event(0xFFFFu, {0xB0, 7, 127});
    foreign.event(0x7FFFu, {});
    StderrCapture err;
    host.connectEvents(foreign.get());
    host.run(32);
    EXPECT_EQ(err.text(), "");

    const GuardedBytes nothing(nullptr, 0);
    host.connectEvents(nothing.guard());
    host.run(32);
    EXPECT_EQ(err.text(), "");
}
