// Time per stereo frame of DuskhavenMix::process beside Duskhaven::process,
// blocks of 256 at 48 kHz, every control settled: the Mix at Diffusion 0 and
// 100 %, the other controls at their defaults (pre-delay, cross-feed, dry and
// wet all in the path). Each is timed alone, and the two interleaved block
// for block, which gives their ratio on a machine whose speed drifts.
#include "bench/MixBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/FlushToZero.h"
#include "bench/StereoBuffers.h"
#include "engine/Duskhaven.h"
#include "mix/DuskhavenMix.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 256;
// Two seconds: every glide of the Mix and the engine's smoothing at rest.
constexpr int kSettleFrames = 2 * kRate;
const int kDiffusions[] = {0, 100};

template <typename Engine>
void measure(benchmark::State& state, Engine& engine, StereoBuffers& io) {
    for (int done = 0; done < kSettleFrames; done += kBlock) engine.process(kBlock, io.inputs, io.outputs);
    int64_t frames = 0;
    for (auto _ : state) {
        engine.process(kBlock, io.inputs, io.outputs);
        frames += kBlock;
        benchmark::DoNotOptimize(io.outLeft.data());
        benchmark::DoNotOptimize(io.outRight.data());
        benchmark::ClobberMemory();
    }
    state.counters["frame"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate |
                                                                                  benchmark::Counter::kInvert);
}

std::unique_ptr<Duskhaven> preparedDuskhaven() {
    auto engine = std::make_unique<Duskhaven>();
    engine->prepare(kRate);
    return engine;
}

std::unique_ptr<DuskhavenMix> preparedMix(int diffusion) {
    auto mix = std::make_unique<DuskhavenMix>();
    mix->prepare(kRate);
    mix->diffusionPercent = static_cast<float>(diffusion);
    return mix;
}

void measureDuskhaven(benchmark::State& state) {
    setFlushToZero(true);  // as run sets it for every block
    StereoBuffers io(kBlock);
    measure(state, *preparedDuskhaven(), io);
}

void measureMix(benchmark::State& state, int diffusion) {
    setFlushToZero(true);
    StereoBuffers io(kBlock);
    measure(state, *preparedMix(diffusion), io);
}

// Both in one loop, block for block, each timed on its own: the drift of a
// shared machine then slows both alike, and their ratio holds still where
// separate runs minutes apart would not. Each evicts some of the other's
// data from the caches, as plug-ins in one host do.
void measureInterleaved(benchmark::State& state, int diffusion) {
    setFlushToZero(true);
    const auto engine = preparedDuskhaven();
    const auto mix = preparedMix(diffusion);
    StereoBuffers io(kBlock);
    for (int done = 0; done < kSettleFrames; done += kBlock) {
        engine->process(kBlock, io.inputs, io.outputs);
        mix->process(kBlock, io.inputs, io.outputs);
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{}, mixTime{};
    int64_t frames = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        engine->process(kBlock, io.inputs, io.outputs);
        benchmark::ClobberMemory();
        const Clock::time_point between = Clock::now();
        mix->process(kBlock, io.inputs, io.outputs);
        benchmark::ClobberMemory();
        mixTime += Clock::now() - between;
        engineTime += between - start;
        frames += kBlock;
    }
    const double engineNs = std::chrono::duration<double, std::nano>(engineTime).count();
    const double mixNs = std::chrono::duration<double, std::nano>(mixTime).count();
    state.counters["duskhaven_ns"] = engineNs / static_cast<double>(frames);
    state.counters["mix_ns"] = mixNs / static_cast<double>(frames);
    state.counters["ratio"] = mixNs / engineNs;
}

std::string interleavedName(int diffusion) {
    return "mix/interleaved/diffusion" + std::to_string(diffusion) + "/" + std::to_string(kBlock);
}

std::string mixName(int diffusion) {
    return "mix/diffusion" + std::to_string(diffusion) + "/" + std::to_string(kBlock);
}
const std::string kDuskhavenName = "mix/duskhaven/" + std::to_string(kBlock);

}  // namespace

void registerMixBenchmarks() {
    benchmark::RegisterBenchmark(kDuskhavenName.c_str(), measureDuskhaven);
    for (int diffusion : kDiffusions) benchmark::RegisterBenchmark(mixName(diffusion).c_str(), measureMix, diffusion);
    for (int diffusion : kDiffusions) {
        benchmark::RegisterBenchmark(interleavedName(diffusion).c_str(), measureInterleaved, diffusion);
    }
}

void printMixSummary(const std::map<std::string, double>& best,
                     const std::map<std::string, std::vector<double>>& ratios) {
    bool interleaved = false;
    for (int diffusion : kDiffusions) {
        const auto found = ratios.find(interleavedName(diffusion));
        if (found == ratios.end() || found->second.empty()) continue;
        if (!interleaved) {
            std::printf("\nDuskhaven Mix against Duskhaven, interleaved block for block, blocks of %d\n", kBlock);
            std::printf("%-10s %14s %7s\n", "diffusion", "median ratio", "rounds");
            interleaved = true;
        }
        std::vector<double> sorted = found->second;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
        std::printf("%9d%% %14.3f %7zu\n", diffusion, median, n);
    }
    const auto duskhaven = best.find(kDuskhavenName);
    if (duskhaven == best.end()) return;
    std::printf("\nDuskhaven Mix against Duskhaven, settled, blocks of %d (ns per stereo frame)\n", kBlock);
    std::printf("%-10s %9s %9s %9s\n", "diffusion", "duskhaven", "mix", "mix/dusk");
    for (int diffusion : kDiffusions) {
        const auto mix = best.find(mixName(diffusion));
        if (mix == best.end()) continue;
        std::printf("%9d%% %9.2f %9.2f %9.3f\n", diffusion, duskhaven->second, mix->second,
                    mix->second / duskhaven->second);
    }
}
