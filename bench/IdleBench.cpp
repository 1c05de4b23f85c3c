// Each plug-in module as a host runs it, four instances at 48 kHz timed in
// turn in one loop, so that the drift of a shared machine slows them alike:
// the shipped module and its copy built without the idle path (no tracking
// of ring writes, no skip), each on stereo noise with its controls settled,
// and each on silence after a tail at its defaults has had two minutes to
// die out. Each instance runs 4096 frames at a time (in blocks of the
// benchmark's length), so that the clock's own cost stays out of the figures.
#include "bench/IdleBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/ModuleInstance.h"
#include "bench/StereoBuffers.h"

namespace {

struct IdleBenchSubject {
    const char* name;
    const char* module;
    const char* withoutIdle;  // the same built with DUSKHAVEN_WITHOUT_IDLE_PATH
    std::vector<float> controls;  // its control inputs' defaults, in port order
};

const IdleBenchSubject kSubjects[] = {
    {"Duskhaven", DUSKHAVEN_MODULE_PATH, DUSKHAVEN_WITHOUT_IDLE_MODULE_PATH, {0.81f, 0.8f, 0.81f}},
    {"DuskhavenMix", DUSKHAVEN_MIX_MODULE_PATH, DUSKHAVEN_MIX_WITHOUT_IDLE_MODULE_PATH,
     {2.5f, 80.0f, 10.0f, 70.0f, 30.0f, 0.0f, -12.0f, 0.0f, 1.0f}},
    {"DuskhavenHall", DUSKHAVEN_HALL_MODULE_PATH, DUSKHAVEN_HALL_WITHOUT_IDLE_MODULE_PATH,
     {0.0f, -12.0f, -6.0f, 12.0f, 25.0f, 2.5f, 1.2f, 250.0f, 0.5f, 4000.0f, 80.0f, 30.0f, 100.0f, 20.0f, 16000.0f, 0.0f,
      1.0f}},
};

constexpr int kRate = 48000;
constexpr uint32_t kCapacity = 4096;
const uint32_t kBlocks[] = {32, 256, 4096};
constexpr uint64_t kNoiseFrames = kRate;
constexpr uint64_t kTailFrames = 120 * kRate;

enum Instance { Active, ActiveWithout, Silent, SilentWithout, kInstances };
const char* const kCounters[kInstances] = {"active_ns", "active_without_ns", "silent_ns", "silent_without_ns"};

void play(ModuleInstance& instance, const StereoBuffers& noise, bool silent, uint64_t frames, uint32_t block) {
    for (int channel = 0; channel < 2; ++channel) {
        const std::vector<float>& source = channel == 0 ? noise.inLeft : noise.inRight;
        float* in = instance.input(channel);
        if (silent) {
            std::fill_n(in, kCapacity, 0.0f);
        } else {
            std::copy(source.begin(), source.end(), in);
        }
    }
    for (uint64_t done = 0; done < frames; done += block) instance.run(block);
}

void measure(benchmark::State& state, const IdleBenchSubject& subject, uint32_t block) {
    const StereoBuffers noise(kCapacity);
    std::unique_ptr<ModuleInstance> instances[kInstances];
    for (int k = 0; k < kInstances; ++k) {
        const char* path = k == Active || k == Silent ? subject.module : subject.withoutIdle;
        instances[k] = std::make_unique<ModuleInstance>(path, subject.controls, kCapacity, kRate);
        play(*instances[k], noise, false, kNoiseFrames, kCapacity);
        const bool silent = k == Silent || k == SilentWithout;
        play(*instances[k], noise, silent, silent ? kTailFrames : kNoiseFrames, kCapacity);
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration time[kInstances] = {};
    const uint32_t runs = kCapacity / block;
    // Each pair in either order, every other round, so that neither always
    // finds the caches as the other left them.
    const int orders[2][kInstances] = {{Active, ActiveWithout, Silent, SilentWithout},
                                       {ActiveWithout, Active, SilentWithout, Silent}};
    int64_t frames = 0;
    for (auto _ : state) {
        for (int k : orders[(frames / (runs * block)) % 2]) {
            const Clock::time_point start = Clock::now();
            for (uint32_t r = 0; r < runs; ++r) instances[k]->run(block);
            benchmark::ClobberMemory();
            time[k] += Clock::now() - start;
        }
        frames += runs * block;
    }
    double ns[kInstances];
    for (int k = 0; k < kInstances; ++k) {
        ns[k] = std::chrono::duration<double, std::nano>(time[k]).count() / static_cast<double>(frames);
        state.counters[kCounters[k]] = ns[k];
    }
    state.counters["silent_of_active"] = ns[Silent] / ns[Active];
    state.counters["tracking"] = ns[Active] / ns[ActiveWithout];
    state.counters["silent_without_of_active"] = ns[SilentWithout] / ns[ActiveWithout];
}

std::string benchmarkName(const IdleBenchSubject& subject, uint32_t block) {
    return std::string("idle/") + subject.name + "/" + std::to_string(block);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

void registerIdleBenchmarks() {
    for (const IdleBenchSubject& subject : kSubjects) {
        for (uint32_t block : kBlocks) {
            benchmark::RegisterBenchmark(benchmarkName(subject, block).c_str(), measure, subject, block);
        }
    }
}

void printIdleSummary(const std::map<std::string, std::map<std::string, std::vector<double>>>& rounds) {
    bool header = false;
    for (const IdleBenchSubject& subject : kSubjects) {
        for (uint32_t block : kBlocks) {
            const auto found = rounds.find(benchmarkName(subject, block));
            if (found == rounds.end()) continue;
            const auto& counters = found->second;
            if (!header) {
                std::printf("\nSilence after a decayed tail, and the idle path's cost on an active block (medians of "
                            "the rounds)\n");
                std::printf("%-13s %6s %10s %10s %12s %10s %16s %7s\n", "plug-in", "block", "active ns", "silent ns",
                            "silent/active", "tracking", "without: silent", "rounds");
                header = true;
            }
            const auto value = [&](const char* name) { return median(counters.at(name)); };
            std::printf("%-13s %6u %10.2f %10.3f %12.2f%% %+9.2f%% %15.2f%% %7zu\n", subject.name, block,
                        value("active_ns"), value("silent_ns"), 100 * value("silent_of_active"),
                        100 * (value("tracking") - 1), 100 * value("silent_without_of_active"),
                        counters.at("tracking").size());
        }
    }
}
