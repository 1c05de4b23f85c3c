// The engine behind the plug-in's handle takes the idle path wherever the
// idle programme says it is idle by then, and never while it has sound to
// make: a tracking that never went idle, or went idle during a burst, fails.
#include <gtest/gtest.h>

#include "tests/idle/IdleProgramme.h"
#include "tests/idle/ObservedPlugin.h"

TEST(IdlePathTaken, WhereTheProgrammeExpectsItAndNowhereElse) {
    const IdleSubject subject = observedSubject();
    HostedInstance host(observedDescriptor(), subject.ports, kIdleRate, kIdleCapacity);
    host.activate();
    uint64_t seen = 0, idleBlocks = 0;
    runProgramme(idleProgramme(subject), {&host}, [&](const Step& step, uint64_t frame, uint32_t length) {
        const uint64_t skipped = idleFramesOf(host.handle()) - seen;
        seen += skipped;
        const std::string where = step.name + ", frame " + std::to_string(frame);
        if (subject.skipsWholeBlocks) {
            EXPECT_TRUE(skipped == 0 || skipped == length) << where << ": blocks are skipped whole";
        }
        if (skipped != 0) ++idleBlocks;
        if (step.kind == Step::Kind::Reactivate || !step.mayIdle) {
            EXPECT_EQ(skipped, 0u) << where << ": idle while inactive or in a burst";
        }
        if (step.signal == Signal::Click && frame == 0) {
            // Silence before the click may be skipped within the block, the click itself never.
            EXPECT_LE(skipped, subject.skipsWholeBlocks ? 0u : clickFrame(length)) << where << ": idle on the click";
        }
        if (step.endsIdle && frame + length == step.frames) {
            EXPECT_EQ(skipped, length) << "not idle by the end of " << step.name;
        }
    });
    EXPECT_GT(idleBlocks, 0u);
}
