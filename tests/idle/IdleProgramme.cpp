#include "tests/idle/IdleProgramme.h"

#include <algorithm>
#include <iterator>

namespace {

uint64_t seconds(double s) { return static_cast<uint64_t>(s * kIdleRate); }

Step play(std::string name, Signal signal, double duration, bool endsIdle, bool mayIdle = true) {
    Step step{std::move(name), Step::Kind::Play};
    step.signal = signal;
    step.frames = seconds(duration);
    step.endsIdle = endsIdle;
    step.mayIdle = mayIdle;
    return step;
}

Step set(const ControlMove& move) {
    Step step{std::string("set ") + move.name, Step::Kind::Set};
    step.move = move;
    return step;
}

void setAll(std::vector<Step>& steps, const std::vector<ControlMove>& moves) {
    for (const ControlMove& move : moves) steps.push_back(set(move));
}

// Odd and even, below and above a kernel's chunk, up to the capacity.
const uint32_t kBlockLengths[] = {1, 7, 64, 255, 256, 1000, kIdleCapacity, 333, 2048, 17, kIdleCapacity - 1, 512};

// Stereo white noise peaking at -12 dBFS, the channels unrelated, the same
// every run.
class Noise {
public:
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<int32_t>(state_)) * 0x1p-33f;
    }

private:
    uint32_t state_ = 12345;
};

// The click's sample, at clickFrame of the step's first block.
constexpr float kClick = 0.5f;

}  // namespace

std::vector<Step> idleProgramme(const IdleSubject& subject) {
    std::vector<Step> steps;
    steps.push_back(play("noise at the defaults", Signal::Noise, 1, false, false));
    steps.push_back(play("the defaults' tail dying out", Signal::PlusZero, subject.defaultTailSeconds, true));
    setAll(steps, subject.shortTail);
    steps.push_back(play("noise with a short tail", Signal::Noise, 0.5, false, false));
    steps.push_back(play("the short tail dying out", Signal::PlusZero, 5, true));
    steps.push_back(play("-0.0 while idle", Signal::MinusZero, 1, true));
    for (const ControlMove& move : subject.silentMoves) {
        steps.push_back(set(move));
        steps.push_back(play(std::string("silence after ") + move.name, Signal::PlusZero, 3, move.goesIdle));
    }
    setAll(steps, subject.shortTail);
    steps.push_back(play("silence after the short tail's settings", Signal::PlusZero, 3, true));
    steps.push_back(play("a click while idle, and its tail", Signal::Click, 5, true));
    steps.push_back(play("noise before -0.0", Signal::Noise, 0.5, false, false));
    // The tail leaves -0.0 in the rings, which circulates under -0.0.
    steps.push_back(play("a tail dying out under -0.0", Signal::MinusZero, 5, false));
    steps.push_back(play("+0 after -0.0", Signal::PlusZero, 5, true));
    steps.push_back(play("noise before re-activation", Signal::Noise, 0.5, false, false));
    steps.push_back(Step{"re-activation during a tail", Step::Kind::Reactivate});
    steps.push_back(play("silence after re-activation", Signal::PlusZero, 5, true));
    steps.push_back(Step{"re-activation while idle", Step::Kind::Reactivate});
    steps.push_back(play("silence after re-activation while idle", Signal::PlusZero, 2, true));
    return steps;
}

void runProgramme(const std::vector<Step>& programme, const std::vector<HostedInstance*>& hosts,
                  const AfterBlock& afterBlock) {
    Noise noise;
    size_t nextLength = 0;
    const auto block = [&](const Step& step, Signal signal, uint64_t frame, uint32_t length) {
        for (HostedInstance* host : hosts) {
            for (int channel = 0; channel < 2; ++channel) {
                std::fill_n(host->input(channel).begin(), length, signal == Signal::MinusZero ? -0.0f : 0.0f);
            }
        }
        for (uint32_t i = 0; i < length; ++i) {
            for (int channel = 0; channel < 2; ++channel) {
                float x = 0;
                if (signal == Signal::Noise) x = noise.next();
                if (signal == Signal::Click && frame == 0 && channel == 1 && i == clickFrame(length)) x = kClick;
                if (x == 0) continue;
                for (HostedInstance* host : hosts) host->input(channel)[i] = x;
            }
        }
        for (HostedInstance* host : hosts) host->run(length);
        afterBlock(step, frame, length);
    };
    for (const Step& step : programme) {
        switch (step.kind) {
        case Step::Kind::Set:
            for (HostedInstance* host : hosts) host->control(step.move.port) = step.move.value;
            break;
        case Step::Kind::Reactivate:
            // Inactive, the plug-in passes its input through.
            for (HostedInstance* host : hosts) host->deactivate();
            block(step, Signal::Noise, 0, 256);
            block(step, Signal::Noise, 256, 100);
            for (HostedInstance* host : hosts) host->activate();
            break;
        case Step::Kind::Play:
            for (uint64_t frame = 0; frame < step.frames;) {
                const uint32_t length = static_cast<uint32_t>(
                    std::min<uint64_t>(kBlockLengths[nextLength++ % std::size(kBlockLengths)], step.frames - frame));
                block(step, step.signal, frame, length);
                frame += length;
            }
            break;
        }
    }
}

IdleSubject duskhavenIdleSubject() {
    return IdleSubject{
        "Duskhaven",
        reverbPorts(),
        // The defaults' tail dies out within 44 s of one second of noise.
        50,
        {{"Decay 0.3", 0, 0.3f}, {"Roomsize 0.2", 1, 0.2f}},
        {
            // Tail level leaves the smoothing at rest: the plug-in stays idle.
            {"Tail level 0.3", 2, 0.3f},
            {"Decay 0.9", 0, 0.9f},
            // The longest delays read the rings' oldest slots, which an idle
            // path that left anything behind would bring back.
            {"Roomsize 5", 1, 5.0f},
        },
    };
}

// Ports: Decay time, Size, Pre-delay, Diffusion, Cross-feed, Dry, Wet,
// Freeze, Enabled.
IdleSubject mixIdleSubject() {
    IdleSubject subject{
        "DuskhavenMix",
        mixPorts(),
        // The defaults' tail dies out within 40 s of one second of noise.
        45,
        {{"Decay time 0.2 s", 0, 0.2f}, {"Size 15 ms", 1, 15.0f}},
        {
            // Each glides or crossfades in silence, then the Mix is idle again.
            {"Wet -6 dB", 6, -6.0f},
            {"Dry -60 dB", 5, -60.0f},
            {"Pre-delay 200 ms", 2, 200.0f},
            {"Diffusion 0", 3, 0.0f},
            {"Cross-feed 100 %", 4, 100.0f},
            // The longest combs read the rings' oldest slots.
            {"Size 320 ms", 1, 320.0f},
            {"Decay time 60 s", 0, 60.0f},
            {"Freeze on", 7, 1.0f},
            {"Freeze off", 7, 0.0f},
            {"Enabled off", 8, 0.0f},
            {"Enabled on", 8, 1.0f},
        },
    };
    subject.skipsWholeBlocks = false;
    return subject;
}

// Ports: Dry, Wet, Early, Pre-delay, Size, Decay time, Low decay, Low
// crossover, High decay, High crossover, Diffusion, Modulation, Width, Low
// cut, High cut, Freeze, Enabled.
IdleSubject hallIdleSubject() {
    IdleSubject subject{
        "DuskhavenHall",
        hallPorts(),
        // The defaults' tail dies out within 36 s of one second of noise.
        45,
        {{"Decay time 0.2 s", 5, 0.2f}, {"Size 5 m", 4, 5.0f}},
        {
            // Each glides or crossfades in silence, then the Hall is idle again.
            {"Wet -6 dB", 1, -6.0f},
            {"Dry -60 dB", 0, -60.0f},
            {"Early -60 dB", 2, -60.0f},
            {"Pre-delay 200 ms", 3, 200.0f},
            {"Diffusion 0", 10, 0.0f},
            {"Modulation 100 %", 11, 100.0f},
            {"Width 0", 12, 0.0f},
            {"Low cut 500 Hz", 13, 500.0f},
            {"High cut 1 kHz", 14, 1000.0f},
            {"Low crossover 1 kHz", 7, 1000.0f},
            {"High decay 1", 8, 1.0f},
            // The longest lines and the latest reflections read the rings'
            // oldest slots.
            {"Size 60 m", 4, 60.0f},
            {"Decay time 30 s", 5, 30.0f},
            {"Freeze on", 15, 1.0f},
            {"Freeze off", 15, 0.0f},
            {"Enabled off", 16, 0.0f},
            {"Enabled on", 16, 1.0f},
        },
    };
    subject.skipsWholeBlocks = false;
    return subject;
}
