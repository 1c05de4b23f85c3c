#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

#include <lv2/midi/midi.h>

#include "tests/support/AllocatorSpy.h"
#include "tests/support/AtomSequence.h"
#include "tests/support/HostedInstance.h"
#include "tests/support/UridMap.h"
#include "tests/plugin/RealTimeWorkload.h"

// The spy must see what it claims to see, or a count of zero proves nothing.
TEST(AllocatorSpy, SeesAllocationsAndLocks) {
    void* (*volatile allocate)(size_t) = std::malloc;
    std::mutex mutex;
    AllocatorSpy spy;
    void* block = allocate(16);
    std::free(block);
    mutex.lock();
    mutex.unlock();
    const AllocatorCalls calls = spy.stop();
    EXPECT_EQ(calls.malloc, 1);
    EXPECT_EQ(calls.free, 1);
    EXPECT_EQ(calls.mutexLock, 1);
}

// The plug-in's own calls are seen too, from a dlopen'd module as well.
TEST(AllocatorSpy, SeesThePlugInsTables) {
    const LV2_Descriptor* d = realTimeDescriptor();
    UridMap map;
    AllocatorSpy spy;
    d->cleanup(d->instantiate(d, 48000, "", map.features()));
    const AllocatorCalls calls = spy.stop();
    EXPECT_EQ(calls.calloc, 10);
    EXPECT_GE(calls.free, 10);
}

TEST(RealTime, RunNeitherAllocatesNorLocks) {
    HostedInstance host{realTimeDescriptor(), realTimePorts(), 48000, kRealTimeCapacity};
    const AtomSequence events = realTimeEvents(host.map().map(LV2_MIDI__MidiEvent));
    host.connectEvents(events.get());
    host.activate();
    AllocatorSpy spy;
    runRealTimeWorkload(host);
    const AllocatorCalls calls = spy.stop();
    EXPECT_EQ(calls.malloc, 0);
    EXPECT_EQ(calls.calloc, 0);
    EXPECT_EQ(calls.realloc, 0);
    EXPECT_EQ(calls.free, 0);
    EXPECT_EQ(calls.mutexLock, 0);
}
