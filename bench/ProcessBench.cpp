// Time per stereo frame of Duskhaven::process against the plain per-sample
// form and against the floor loop, the DC-blocker recurrence alone: its
// multiply, subtract and add depend on each other from sample to sample, so no
// implementation that keeps the operation order can run faster than it.
//
// After the usual Google Benchmark output a summary gives the ratios; the
// Mix's rows come from bench/MixBench.cpp, the Hall's from bench/HallBench.cpp,
// the idle path's from bench/IdleBench.cpp.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/FlushToZero.h"
#include "bench/HallBench.h"
#include "bench/IdleBench.h"
#include "bench/MixBench.h"
#include "bench/StereoBuffers.h"
#include "engine/ControlsSettled.h"
#include "engine/Duskhaven.h"

namespace {

using ProcessForm = void (*)(Duskhaven&, int, const float* const*, float* const*);

void fast(Duskhaven& e, int count, const float* const* in, float* const* out) { e.process(count, in, out); }
void plain(Duskhaven& e, int count, const float* const* in, float* const* out) { e.processPlain(count, in, out); }
#if defined(__x86_64__)
// The baseline kernel, which process takes where AVX2 is missing.
void baseline(Duskhaven& e, int count, const float* const* in, float* const* out) {
    e.processWith(Duskhaven::Kernel::Sse2, count, in, out);
}
#endif

struct Form {
    const char* name;
    ProcessForm run;
};
// The forms timed, in the summary's column order; every one but plain is also
// given as a ratio to plain.
const Form kForms[] = {{"process", fast},
#if defined(__x86_64__)
                       {"sse2", baseline},
#endif
                       {"plain", plain}};

enum class Controls { Settled, Glide, Changing };
const char* const kControlsNames[] = {"settled", "glide", "changing"};
const int kBlockSizes[] = {32, 256, 4096};

// The glide measured: the first frames after prepare, while both smoothed
// controls move and the comb delays change from sample to sample.
constexpr int kGlideFrames = 8192;
// Far longer than the smoothing needs to reach its fixed point.
constexpr int kSettleFrames = 1 << 18;

void runFrames(Duskhaven& engine, ProcessForm form, StereoBuffers& io, int frames, int block) {
    for (int done = 0; done < frames; done += block) form(engine, block, io.inputs, io.outputs);
}

void measureEngine(benchmark::State& state, ProcessForm form, Controls controls, int block) {
    setFlushToZero(true);  // as run sets it for every block
    auto engine = std::make_unique<Duskhaven>();
    engine->prepare(48000);
    StereoBuffers io(block);
    if (controls != Controls::Glide) runFrames(*engine, plain, io, kSettleFrames, block);
    if (controls == Controls::Settled && !controlsSettled(*engine)) state.SkipWithError("smoothing did not settle");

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
    setFlushToZero(true);  // as run sets it for every block
    StereoBuffers io(block);
    float dcLeft = 0, dcRight = 0, previousLeft = 0, previousRight = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < block; ++i) {
            dcLeft = (dcLeft * Duskhaven::kDcPole - previousLeft) + io.inLeft[i];
            previousLeft = io.inLeft[i];
            io.outLeft[i] = dcLeft;
            dcRight = (dcRight * Duskhaven::kDcPole - previousRight) + io.inRight[i];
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
            const auto ratio = run.counters.find("ratio");
            if (ratio != run.counters.end()) ratios[run.run_name.function_name].push_back(ratio->second.value);
            for (const auto& [counter, value] : run.counters) {
                rounds[run.run_name.function_name][counter].push_back(value.value);
            }
            const auto counter = run.counters.find("frame");
            if (counter == run.counters.end()) continue;
            const double nanoseconds = counter->second.value * 1e9;
            auto [entry, inserted] = best.emplace(run.run_name.function_name, nanoseconds);
            if (!inserted && nanoseconds < entry->second) entry->second = nanoseconds;
        }
    }
    std::map<std::string, double> best;
    std::map<std::string, std::vector<double>> ratios;
    // Every counter of every round, by benchmark and counter.
    std::map<std::string, std::map<std::string, std::vector<double>>> rounds;
};

std::string name(const char* form, int controls, int block) {
    return std::string(form) + "/" + kControlsNames[controls] + "/" + std::to_string(block);
}

void printSummary(const std::map<std::string, double>& best) {
    std::printf("\nTime per stereo frame (ns), best of the repetitions, and ratios\n");
    std::printf("%-9s %6s", "controls", "block");
    for (const Form& form : kForms) std::printf(" %9s", form.name);
    std::printf(" %9s", "floor");
    for (const Form& form : kForms) {
        if (form.run != plain) std::printf(" %14s", (std::string(form.name) + "/plain").c_str());
    }
    std::printf(" %14s\n", "process/floor");
    for (int controls = 0; controls < 3; ++controls) {
        for (int block : kBlockSizes) {
            std::map<std::string, double> row;
            for (const Form& form : kForms) {
                const auto found = best.find(name(form.name, controls, block));
                if (found != best.end()) row[form.name] = found->second;
            }
            const auto floor = best.find("floor/" + std::to_string(block));
            if (row.size() != std::size(kForms) || floor == best.end()) continue;
            std::printf("%-9s %6d", kControlsNames[controls], block);
            for (const Form& form : kForms) std::printf(" %9.2f", row[form.name]);
            std::printf(" %9.2f", floor->second);
            for (const Form& form : kForms) {
                if (form.run != plain) std::printf(" %14.3f", row[form.name] / row["plain"]);
            }
            std::printf(" %14.3f\n", row["process"] / floor->second);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (int controls = 0; controls < 3; ++controls) {
        for (int block : kBlockSizes) {
            const auto mode = static_cast<Controls>(controls);
            for (const Form& form : kForms) {
                benchmark::RegisterBenchmark(name(form.name, controls, block).c_str(), measureEngine, form.run, mode,
                                             block);
            }
        }
    }
    for (int block : kBlockSizes) {
        benchmark::RegisterBenchmark(("floor/" + std::to_string(block)).c_str(), measureFloor, block);
    }
    registerMixBenchmarks();
    registerHallBenchmarks();
    registerIdleBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printSummary(reporter.best);
    printMixSummary(reporter.best, reporter.ratios);
    printHallSummary(reporter.best, reporter.ratios);
    printIdleSummary(reporter.rounds);
    return 0;
}
