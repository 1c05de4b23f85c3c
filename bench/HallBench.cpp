// Time per stereo frame of DuskhavenHall::process at its defaults beside
// Duskhaven::process (also at its defaults), blocks of 256 at 48 kHz, every
// glide at rest: the Hall alone, by its kernels and by its plain code, and
// the Hall and Duskhaven interleaved block for block, which gives their
// ratio on a machine whose speed drifts.
#include "bench/HallBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/FlushToZero.h"
#include "bench/StereoBuffers.h"
#include "engine/Duskhaven.h"
#include "hall/DuskhavenHall.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 256;
// Two seconds: every glide of both engines at rest.
constexpr int kSettleFrames = 2 * kRate;

std::unique_ptr<Duskhaven> preparedDuskhaven() {
    auto engine = std::make_unique<Duskhaven>();
    engine->prepare(kRate);
    return engine;
}

std::unique_ptr<DuskhavenHall> preparedHall() {
    auto hall = std::make_unique<DuskhavenHall>();
    hall->prepare(kRate);
    return hall;
}

void measureHall(benchmark::State& state, bool plain) {
    setFlushToZero(true);  // as run sets it for every block
    const auto hall = preparedHall();
    StereoBuffers io(kBlock);
    const auto run = [&] {
        if (plain) hall->processPlain(kBlock, io.inputs, io.outputs);
        else hall->process(kBlock, io.inputs, io.outputs);
    };
    for (int done = 0; done < kSettleFrames; done += kBlock) run();
    int64_t frames = 0;
    for (auto _ : state) {
        run();
        frames += kBlock;
        benchmark::DoNotOptimize(io.outLeft.data());
        benchmark::DoNotOptimize(io.outRight.data());
        benchmark::ClobberMemory();
    }
    state.counters["frame"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate |
                                                                                  benchmark::Counter::kInvert);
}

// Both in one loop, block for block, each timed on its own: the drift of a
// shared machine then slows both alike.
void measureInterleaved(benchmark::State& state) {
    setFlushToZero(true);
    const auto engine = preparedDuskhaven();
    const auto hall = preparedHall();
    StereoBuffers io(kBlock);
    for (int done = 0; done < kSettleFrames; done += kBlock) {
        engine->process(kBlock, io.inputs, io.outputs);
        hall->process(kBlock, io.inputs, io.outputs);
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{}, hallTime{};
    int64_t frames = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        engine->process(kBlock, io.inputs, io.outputs);
        benchmark::ClobberMemory();
        const Clock::time_point between = Clock::now();
        hall->process(kBlock, io.inputs, io.outputs);
        benchmark::ClobberMemory();
        hallTime += Clock::now() - between;
        engineTime += between - start;
        frames += kBlock;
    }
    const double engineNs = std::chrono::duration<double, std::nano>(engineTime).count();
    const double hallNs = std::chrono::duration<double, std::nano>(hallTime).count();
    state.counters["duskhaven_ns"] = engineNs / static_cast<double>(frames);
    state.counters["hall_ns"] = hallNs / static_cast<double>(frames);
    state.counters["ratio"] = hallNs / engineNs;
}

const std::string kHallName = "hall/defaults/" + std::to_string(kBlock);
const std::string kPlainName = "hall/plain/" + std::to_string(kBlock);
const std::string kInterleavedName = "hall/interleaved/" + std::to_string(kBlock);

}  // namespace

void registerHallBenchmarks() {
    benchmark::RegisterBenchmark(kHallName.c_str(), measureHall, false);
    benchmark::RegisterBenchmark(kPlainName.c_str(), measureHall, true);
    benchmark::RegisterBenchmark(kInterleavedName.c_str(), measureInterleaved);
}

void printHallSummary(const std::map<std::string, double>& best,
                      const std::map<std::string, std::vector<double>>& ratios) {
    const auto found = ratios.find(kInterleavedName);
    if (found != ratios.end() && !found->second.empty()) {
        std::vector<double> sorted = found->second;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
        std::printf("\nDuskhaven Hall against Duskhaven, both at their defaults, interleaved block for block, "
                    "blocks of %d\n",
                    kBlock);
        std::printf("%14s %7s\n", "median ratio", "rounds");
        std::printf("%14.3f %7zu\n", median, n);
    }
    const auto hall = best.find(kHallName), plain = best.find(kPlainName);
    if (hall == best.end()) return;
    std::printf("\nDuskhaven Hall at its defaults, blocks of %d (ns per stereo frame)\n", kBlock);
    std::printf("%9s %9s %12s\n", "process", "plain", "process/plain");
    std::printf("%9.2f", hall->second);
    if (plain != best.end()) std::printf(" %9.2f %12.3f", plain->second, hall->second / plain->second);
    std::printf("\n");
}
