// Time per stereo frame of Duskhaven::process against the plain per-sample
// form and against the floor loop, the DC-blocker recurrence alone: its
// multiply, subtract and add depend on each other from sample to sample, so no
// implementation that keeps the operation order can run faster than it.
//
// After the usual Google Benchmark output a summary gives the ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Duskhaven.h"
#include "plugin/FlushToZero.h"

namespace {

using ProcessForm = void (*)(Duskhaven&, int, const float* const*, float* const*);

void fast(Duskhaven& e, int count, const float* const* in, float* const* out) { e.process(count, in, out); }
void baseline(Duskhaven& e, int count, const float* const* in, float* const* out) {
    e.processWith(Duskhaven::Kernel::Sse2, count, in, out);
}
void plain(Duskhaven& e, int count, const float* const* in, float* const* out) { e.processPlain(count, in, out); }

enum class Controls { Settled, Glide, Changing };
const char* const kControlsNames[] = {"settled", "glide", "changing"};
const int kBlockSizes[] = {32, 256, 4096};

// The glide measured: the first frames after prepare, while both smoothed
// controls move and the comb delays change from sample to sample.
constexpr int kGlideFrames = 8192;
// Far longer than the smoothing needs to reach its fixed point.
constexpr int kSettleFrames = 1 << 18;

// The plug-in runs every block with flush-to-zero and denormals-are-zero.
void flushDenormals() { duskhaven::enableFlushToZero(); }

struct StereoBuffers {
    explicit StereoBuffers(int frames) : inLeft(frames), inRight(frames), outLeft(frames), outRight(frames) {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
        for (int i = 0; i < frames; ++i) {
            inLeft[i] = noise(random);
            inRight[i] = noise(random);
        }
    }
    std::vector<float> inLeft, inRight, outLeft, outRight;
    const float* inputs[2] = {inLeft.data(), inRight.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
};

void runFrames(Duskhaven& engine, ProcessForm form, StereoBuffers& io, int frames, int block) {
    for (int done = 0; done < frames; done += block) form(engine, block, io.inputs, io.outputs);
}

bool smoothingSettled(const Duskhaven& engine) {
    return engine.smoothDecay[1] * 0.999f + engine.decay * 0.001f == engine.smoothDecay[1] &&
           engine.smoothRoom[1] * 0.999f + engine.roomSize * 0.001f == engine.smoothRoom[1];
}

void measureEngine(benchmark::State& state, ProcessForm form, Controls controls, int block) {
    flushDenormals();
    auto engine = std::make_unique<Duskhaven>();
    engine->prepare(48000);
    StereoBuffers io(block);
    if (controls != Controls::Glide) runFrames(*engine, plain, io, kSettleFrames, block);
    if (controls == Controls::Settled && !smoothingSettled(*engine)) state.SkipWithError("smoothing did not settle");

    int64_t frames = 0;
    float sweep = 0.001f;
    for (auto _ : state) {
        switch (controls) {
        case Controls::Settled:
            form(*engine, block, io.inputs, io.outputs);
            frames += block;
            break;
        case Controls::Glide:
            state.PauseTiming();
            engine->prepare(48000);
            state.ResumeTiming();
            runFrames(*engine, form, io, kGlideFrames, block);
            frames += kGlideFrames;
            break;
        case Controls::Changing:
            // An automation ramp on "Roomsize": delays and smoothing never rest.
            if (engine->roomSize > 0.9f || engine->roomSize < 0.7f) sweep = -sweep;
            engine->roomSize += sweep;
            form(*engine, block, io.inputs, io.outputs);
            frames += block;
            break;
        }
        benchmark::DoNotOptimize(io.outLeft.data());
        benchmark::DoNotOptimize(io.outRight.data());
        benchmark::ClobberMemory();
    }
    state.counters["frame"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate |
                                                                                  benchmark::Counter::kInvert);
}

// The DC blocker of both channels over the input, with nothing else around it.
void measureFloor(benchmark::State& state, int block) {
    flushDenormals();
    StereoBuffers io(block);
    float dcLeft = 0, dcRight = 0, previousLeft = 0, previousRight = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < block; ++i) {
            dcLeft = (dcLeft * 0.995f - previousLeft) + io.inLeft[i];
            previousLeft = io.inLeft[i];
            io.outLeft[i] = dcLeft;
            dcRight = (dcRight * 0.995f - previousRight) + io.inRight[i];
            previousRight = io.inRight[i];
            io.outRight[i] = dcRight;
        }
        frames += block;
        benchmark::DoNotOptimize(io.outLeft.data());
        benchmark::DoNotOptimize(io.outRight.data());
        benchmark::ClobberMemory();
    }
    state.counters["frame"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate |
                                                                                  benchmark::Counter::kInvert);
}

// Keeps the best time per frame of every benchmark for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const auto counter = run.counters.find("frame");
            if (counter == run.counters.end()) continue;
            const double nanoseconds = counter->second.value * 1e9;
            auto [entry, inserted] = best.emplace(run.run_name.function_name, nanoseconds);
            if (!inserted && nanoseconds < entry->second) entry->second = nanoseconds;
        }
    }
    std::map<std::string, double> best;
};

std::string name(const char* form, int controls, int block) {
    return std::string(form) + "/" + kControlsNames[controls] + "/" + std::to_string(block);
}

void printSummary(const std::map<std::string, double>& best) {
    std::printf("\nTime per stereo frame (ns), best of the repetitions, and ratios\n");
    std::printf("%-9s %6s %9s %9s %9s %9s %14s %14s %11s\n", "controls", "block", "process", "sse2", "plain", "floor",
                "process/plain", "process/floor", "sse2/plain");
    for (int controls = 0; controls < 3; ++controls) {
        for (int block : kBlockSizes) {
            const auto fast = best.find(name("process", controls, block));
            const auto sse2 = best.find(name("sse2", controls, block));
            const auto plain = best.find(name("plain", controls, block));
            const auto floor = best.find("floor/" + std::to_string(block));
            if (fast == best.end() || sse2 == best.end() || plain == best.end() || floor == best.end()) continue;
            std::printf("%-9s %6d %9.2f %9.2f %9.2f %9.2f %14.3f %14.3f %11.3f\n", kControlsNames[controls], block,
                        fast->second, sse2->second, plain->second, floor->second, fast->second / plain->second,
                        fast->second / floor->second, sse2->second / plain->second);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (int controls = 0; controls < 3; ++controls) {
        for (int block : kBlockSizes) {
            const auto mode = static_cast<Controls>(controls);
            benchmark::RegisterBenchmark(name("process", controls, block).c_str(), measureEngine, fast, mode, block);
            // The baseline kernel, which process takes where AVX2 is missing.
            benchmark::RegisterBenchmark(name("sse2", controls, block).c_str(), measureEngine, baseline, mode, block);
            benchmark::RegisterBenchmark(name("plain", controls, block).c_str(), measureEngine, plain, mode, block);
        }
    }
    for (int block : kBlockSizes) {
        benchmark::RegisterBenchmark(("floor/" + std::to_string(block)).c_str(), measureFloor, block);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printSummary(reporter.best);
    return 0;
}
