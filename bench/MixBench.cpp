// Time per stereo frame of DuskhavenMix::process beside Duskhaven::process,
// blocks of 256 at 48 kHz, every control settled: the Mix at Diffusion 0 and
// 100 %, the other controls at their defaults (pre-delay, cross-feed, dry and
// wet all in the path).
#include "bench/MixBench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "bench/FlushToZero.h"
#include "engine/Duskhaven.h"
#include "engine/DuskhavenMix.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 256;
// Two seconds: every glide of the Mix and the engine's smoothing at rest.
constexpr int kSettleFrames = 2 * kRate;
const int kDiffusions[] = {0, 100};

struct Noise {
    Noise() : left(kBlock), right(kBlock), outLeft(kBlock), outRight(kBlock) {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
        for (int i = 0; i < kBlock; ++i) {
            left[i] = noise(random);
            right[i] = noise(random);
        }
    }
    std::vector<float> left, right, outLeft, outRight;
    const float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
};

template <typename Engine>
void measure(benchmark::State& state, Engine& engine, Noise& io) {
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

void measureDuskhaven(benchmark::State& state) {
    setFlushToZero(true);  // as run sets it for every block
    auto engine = std::make_unique<Duskhaven>();
    engine->prepare(kRate);
    Noise io;
    measure(state, *engine, io);
}

void measureMix(benchmark::State& state, int diffusion) {
    setFlushToZero(true);
    auto mix = std::make_unique<DuskhavenMix>();
    mix->prepare(kRate);
    mix->diffusionPercent = static_cast<float>(diffusion);
    Noise io;
    measure(state, *mix, io);
}

std::string mixName(int diffusion) {
    return "mix/diffusion" + std::to_string(diffusion) + "/" + std::to_string(kBlock);
}
const std::string kDuskhavenName = "mix/duskhaven/" + std::to_string(kBlock);

}  // namespace

void registerMixBenchmarks() {
    benchmark::RegisterBenchmark(kDuskhavenName.c_str(), measureDuskhaven);
    for (int diffusion : kDiffusions) benchmark::RegisterBenchmark(mixName(diffusion).c_str(), measureMix, diffusion);
}

void printMixSummary(const std::map<std::string, double>& best) {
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
