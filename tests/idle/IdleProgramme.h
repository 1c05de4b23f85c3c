#pragma once
// A host's life with a plug-in around silence, for the tests of the idle
// path: bursts, silences long enough for every tail to die out, control moves
// during silence, -0.0 for silence, a click, re-activation during a tail and
// while idle, all in blocks of odd lengths at 48 kHz. It is written once for
// any plug-in of the bundle; what it needs to know of one is an IdleSubject.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/HostedInstance.h"

constexpr double kIdleRate = 48000;
// The longest block of the programme, the capacity of every audio buffer.
constexpr uint32_t kIdleCapacity = 4096;

struct ControlMove {
    const char* name;
    uint32_t port;
    float value;
    // Whether the plug-in goes idle again after it in silence.
    bool goesIdle = true;
};

struct IdleSubject {
    const char* name;
    // The ports, each control at its default.
    PortLayout ports;
    // Silence after which a tail at the defaults has died out and the plug-in
    // has gone idle, in seconds.
    int defaultTailSeconds;
    // Settings whose tail dies out within a few seconds.
    std::vector<ControlMove> shortTail;
    // Moves made in silence once idle, each followed by seconds of silence.
    std::vector<ControlMove> silentMoves;
    // Whether the plug-in skips whole blocks only, or may start skipping
    // within a block, at a piece of its own.
    bool skipsWholeBlocks = true;
};

enum class Signal { Noise, PlusZero, MinusZero, Click };
// Where the click falls in the first block of its step, of `length` frames:
// in the middle, on the right.
inline uint32_t clickFrame(uint32_t length) { return length / 2; }

struct Step {
    std::string name;
    enum class Kind { Play, Set, Reactivate } kind;
    Signal signal = Signal::PlusZero;  // Play
    uint64_t frames = 0;               // Play
    ControlMove move{};                // Set
    // Play: whether the plug-in is idle in the step's last block; whether it
    // may be idle in any block of the step at all.
    bool endsIdle = false;
    bool mayIdle = true;
};

std::vector<Step> idleProgramme(const IdleSubject& subject);

// Runs the programme through every host at once, each given the same input
// and control values; after each block of `length` frames that began at
// `frame` of the step, `afterBlock`.
using AfterBlock = std::function<void(const Step& step, uint64_t frame, uint32_t length)>;
void runProgramme(const std::vector<Step>& programme, const std::vector<HostedInstance*>& hosts,
                  const AfterBlock& afterBlock);

// The Duskhaven plug-in.
IdleSubject duskhavenIdleSubject();
// The Duskhaven Mix plug-in.
IdleSubject mixIdleSubject();
// The Duskhaven Hall plug-in.
IdleSubject hallIdleSubject();
