// Idle or not, run allocates nothing and locks nothing.
#include <gtest/gtest.h>

#include "tests/idle/IdleProgramme.h"
#include "tests/idle/ObservedPlugin.h"
#include "tests/support/AllocatorSpy.h"

TEST(IdleRealTime, RunNeitherAllocatesNorLocksThroughTheIdleProgramme) {
    const IdleSubject subject = observedSubject();
    const std::vector<Step> programme = idleProgramme(subject);
    HostedInstance host(observedDescriptor(), subject.ports, kIdleRate, kIdleCapacity);
    host.activate();
    const std::vector<HostedInstance*> hosts = {&host};
    const AfterBlock nothing = [](const Step&, uint64_t, uint32_t) {};
    AllocatorSpy spy;
    runProgramme(programme, hosts, nothing);
    const AllocatorCalls calls = spy.stop();
    EXPECT_EQ(calls.total(), 0) << "malloc " << calls.malloc << ", calloc " << calls.calloc << ", realloc "
                                << calls.realloc << ", free " << calls.free << ", mutex " << calls.mutexLock;
    EXPECT_GT(idleFramesOf(host.handle()), 0u) << "the spy watched no idle block";
}
