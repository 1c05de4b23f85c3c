// Time per stereo frame of Duskhaven Mix's engine beside Duskhaven's, both
// settled, on noise, at the diffusion amounts that bound its cost: 0 % (the
// chain left out), the default 70 % and 100 %. The summary gives each as a
// ratio to Duskhaven at the same block length.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/FlushToZero.h"
#include "engine/Duskhaven.h"
#include "engine/DuskhavenMix.h"

namespace {

const int kBlockSizes[] = {64, 256, 4096};
const float kDiffusions[] = {0, 70, 100};
constexpr int kSettleFrames = 1 << 16;  // past every glide and the engine's smoothing

struct StereoNoise {
    explicit StereoNoise(int frames) : inLeft(frames), inRight(frames), outLeft(frames), outRight(frames) {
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

// A prepared engine: Duskhaven at its defaults, or Duskhaven Mix at its
// defaults but for the diffusion.
std::unique_ptr<dsp> engine(bool mix, float diffusion) {
    if (!mix) {
        auto reverb = std::make_unique<Duskhaven>();
        reverb->prepare(48000);
        return reverb;
    }
    auto insert = std::make_unique<DuskhavenMix>();
    insert->prepare(48000);
    insert->diffusionPercent = diffusion;
    return insert;
}

void measure(benchmark::State& state, bool mix, float diffusion, int block) {
    setFlushToZero(true);  // as run sets it for every block
    const std::unique_ptr<dsp> e = engine(mix, diffusion);
    StereoNoise io(block);
    for (int done = 0; done < kSettleFrames; done += block) e->process(block, io.inputs, io.outputs);
    int64_t frames = 0;
    for (auto _ : state) {
        e->process(block, io.inputs, io.outputs);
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

std::string duskhavenName(int block) { return "duskhaven/" + std::to_string(block); }
std::string mixName(float diffusion, int block) {
    return "mix/diffusion:" + std::to_string(static_cast<int>(diffusion)) + "/" + std::to_string(block);
}

void printSummary(const std::map<std::string, double>& best) {
    std::printf("\nTime per stereo frame (ns), best of the repetitions; Duskhaven Mix as a ratio to Duskhaven\n");
    std::printf("%6s %10s", "block", "Duskhaven");
    for (float diffusion : kDiffusions) std::printf("   Mix %3d %%   ratio", static_cast<int>(diffusion));
    std::printf("\n");
    for (int block : kBlockSizes) {
        const auto reference = best.find(duskhavenName(block));
        if (reference == best.end()) continue;
        std::printf("%6d %10.2f", block, reference->second);
        for (float diffusion : kDiffusions) {
            const auto found = best.find(mixName(diffusion, block));
            if (found == best.end()) {
                std::printf(" %11s %7s", "-", "-");
            } else {
                std::printf(" %11.2f %6.2fx", found->second, found->second / reference->second);
            }
        }
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (int block : kBlockSizes) {
        benchmark::RegisterBenchmark(duskhavenName(block).c_str(), measure, false, 0.0f, block);
        for (float diffusion : kDiffusions) {
            benchmark::RegisterBenchmark(mixName(diffusion, block).c_str(), measure, true, diffusion, block);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printSummary(reporter.best);
    return 0;
}
