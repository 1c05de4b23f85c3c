#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <new>

#include <lv2/midi/midi.h>

#include "tests/support/AllocatorSpy.h"
#include "tests/support/AtomSequence.h"
#include "tests/support/HostedInstance.h"
#include "tests/support/UridMap.h"
#include "tests/plugin/RealTimeWorkload.h"

// The spy must see what it claims to see, or a count of zero proves nothing.
TEST(AllocatorSpy, SeesAllocationsAndLocks) {
    void* (*volatile allocate)(size_t) = std::malloc;
    void* (*volatile allocateZeroed)(size_t, size_t) = std::calloc;
    void (*volatile release)(void*) = std::free;
    std::mutex mutex;
    AllocatorSpy spy;
    void* block = allocate(16);
    void* kept = allocateZeroed(4, 4);
    void* line = ::operator new(64, std::align_val_t{64});  // an over-aligned new, as a cache-line member takes
    release(block);
    release(nullptr);
    ::operator delete(line, std::align_val_t{64});
    mutex.lock();
    mutex.unlock();
    const AllocatorCalls calls = spy.stop();
    std::free(kept);
    EXPECT_EQ(calls.malloc, 1);
    EXPECT_EQ(calls.calloc, 1);
    EXPECT_EQ(calls.aligned, 1);
    EXPECT_EQ(calls.free, 3);
    EXPECT_EQ(calls.liveBlocks, 1);
    EXPECT_EQ(calls.mutexLock, 1);
}

// The plug-in's own calls are seen too, from a dlopen'd module as well, and
// cleanup releases every block instantiate took, however its tables are laid
// out.
TEST(AllocatorSpy, SeesThePlugInsTables) {
    const LV2_Descriptor* d = realTimeDescriptor();
    UridMap map;
    map.map(LV2_MIDI__MidiEvent);  // so that the host's map allocates nothing under the spy
    AllocatorSpy spy;
    LV2_Handle instance = d->instantiate(d, 48000, "", map.features());
    const AllocatorCalls instantiated = spy.stop();
    ASSERT_NE(instance, nullptr);
    AllocatorSpy cleanupSpy;
    d->cleanup(instance);
    const AllocatorCalls cleanedUp = cleanupSpy.stop();
    EXPECT_GE(instantiated.allocations(), 1);
    EXPECT_GE(instantiated.liveBlocks, 1);
    EXPECT_EQ(instantiated.liveBlocks + cleanedUp.liveBlocks, 0);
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
    EXPECT_EQ(calls.aligned, 0);
    EXPECT_EQ(calls.free, 0);
    EXPECT_EQ(calls.mutexLock, 0);
}
