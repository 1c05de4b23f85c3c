// Time per stereo frame of DuskhavenHall::process at its defaults beside
// Duskhaven::process (also at its defaults), blocks of 256 at 48 kHz, every
// glide at rest: the Hall alone, by its kernels and by its plain code, and
// the Hall and Duskhaven interleaved block for block, which gives their
// ratio on a machine whose speed drifts; and a Hall whose Size and Decay
// time move against one whose controls rest, interleaved alike.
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

// Two instances block for block, each on its own clock, one at rest and
// one whose Size and Decay time move between two settings every
// `blocksPerMove` blocks: every block the first of a glide at 1, mostly
// blocks within the 100 ms glide at 18 (18 blocks of 256 are 96 ms).
void measureMoving(benchmark::State& state, int blocksPerMove) {
    setFlushToZero(true);
    const auto resting = preparedHall();
    const auto moving = preparedHall();
    StereoBuffers io(kBlock);
    for (int done = 0; done < kSettleFrames; done += kBlock) {
        resting->process(kBlock, io.inputs, io.outputs);
        moving->process(kBlock, io.inputs, io.outputs);
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration restingTime{}, movingTime{};
    int64_t frames = 0, blocks = 0;
    for (auto _ : state) {
        if (blocks++ % blocksPerMove == 0) {
            const bool far = (blocks / blocksPerMove) % 2 == 0;
            moving->size = far ? 30.0f : 25.0f;
            moving->decayTime = far ? 3.0f : 2.5f;
        }
        const Clock::time_point start = Clock::now();
        resting->process(kBlock, io.inputs, io.outputs);
        benchmark::ClobberMemory();
        const Clock::time_point between = Clock::now();
        moving->process(kBlock, io.inputs, io.outputs);
        benchmark::ClobberMemory();
        movingTime += Clock::now() - between;
        restingTime += between - start;
        frames += kBlock;
    }
    const double restingNs = std::chrono::duration<double, std::nano>(restingTime).count();
    const double movingNs = std::chrono::duration<double, std::nano>(movingTime).count();
    state.counters["resting_ns"] = restingNs / static_cast<double>(frames);
    state.counters["moving_ns"] = movingNs / static_cast<double>(frames);
    state.counters["ratio"] = movingNs / restingNs;
}

double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

const std::string kHallName = "hall/defaults/" + std::to_string(kBlock);
const std::string kPlainName = "hall/plain/" + std::to_string(kBlock);
const std::string kInterleavedName = "hall/interleaved/" + std::to_string(kBlock);
const std::string kMovingName = "hall/moving/" + std::to_string(kBlock);
const std::string kGlidingName = "hall/gliding/" + std::to_string(kBlock);

}  // namespace

void registerHallBenchmarks() {
    benchmark::RegisterBenchmark(kHallName.c_str(), measureHall, false);
    benchmark::RegisterBenchmark(kPlainName.c_str(), measureHall, true);
    benchmark::RegisterBenchmark(kInterleavedName.c_str(), measureInterleaved);
    benchmark::RegisterBenchmark(kMovingName.c_str(), measureMoving, 1);
    benchmark::RegisterBenchmark(kGlidingName.c_str(), measureMoving, 18);
}

void printHallSummary(const std::map<std::string, double>& best,
                      const std::map<std::string, std::vector<double>>& ratios) {
    const auto found = ratios.find(kInterleavedName);
    if (found != ratios.end() && !found->second.empty()) {
        const double median = medianOf(found->second);
        const size_t n = found->second.size();
        std::printf("\nDuskhaven Hall against Duskhaven, both at their defaults, interleaved block for block, "
                    "blocks of %d\n",
                    kBlock);
        std::printf("%14s %7s\n", "median ratio", "rounds");
        std::printf("%14.3f %7zu\n", median, n);
    }
    const auto moving = ratios.find(kMovingName), gliding = ratios.find(kGlidingName);
    if (moving != ratios.end() || gliding != ratios.end()) {
        std::printf("\nDuskhaven Hall with Size and Decay time moving against at rest, interleaved block for block, "
                    "blocks of %d\n",
                    kBlock);
        std::printf("%-22s %14s %7s\n", "moved", "median ratio", "rounds");
        if (moving != ratios.end() && !moving->second.empty()) {
            std::printf("%-22s %14.3f %7zu\n", "every block", medianOf(moving->second), moving->second.size());
        }
        if (gliding != ratios.end() && !gliding->second.empty()) {
            std::printf("%-22s %14.3f %7zu\n", "every 18 blocks", medianOf(gliding->second), gliding->second.size());
        }
    }
    const auto hall = best.find(kHallName), plain = best.find(kPlainName);
    if (hall == best.end()) return;
    std::printf("\nDuskhaven Hall at its defaults, blocks of %d (ns per stereo frame)\n", kBlock);
    std::printf("%9s %9s %12s\n", "process", "plain", "process/plain");
    std::printf("%9.2f", hall->second);
    if (plain != best.end()) std::printf(" %9.2f %12.3f", plain->second, hall->second / plain->second);
    std::printf("\n");
}
