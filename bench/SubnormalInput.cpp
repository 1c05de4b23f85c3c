// Time per stereo frame of the plug-in's run with subnormal and near-FLT_MIN
// input against normal input. run switches the thread to flush-to-zero and
// denormals-are-zero, so all three should cost the same. The engine called
// directly with both modes cleared shows what the modes save: there the tiny
// inputs and the products they leave in the rings take the slow path.
//
//   build/bench/duskhaven_subnormal_bench
#include <benchmark/benchmark.h>

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include "bench/FlushToZero.h"
#include "engine/Duskhaven.h"

namespace {

constexpr uint32_t kBlock = 256;
constexpr int kPrimeBlocks = 64;  // past the controls' glide after activation

enum class Input { Normal, Subnormal, NearFltMin };

std::vector<float> signal(Input input, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<float> samples(kBlock);
    for (float& sample : samples) {
        switch (input) {
        case Input::Normal:
            sample = std::uniform_real_distribution<float>(-0.5f, 0.5f)(random);
            break;
        case Input::Subnormal: {
            const uint32_t bits = (random() & 0x807FFFFFu) | 1u;  // exponent 0, mantissa non-zero
            std::memcpy(&sample, &bits, sizeof sample);
            break;
        }
        case Input::NearFltMin:
            // Normal, but scaled by the tail level and fed back it falls below FLT_MIN.
            sample = (random() & 1 ? FLT_MIN : -FLT_MIN) * std::uniform_real_distribution<float>(1.0f, 4.0f)(random);
            break;
        }
    }
    return samples;
}

struct Stereo {
    explicit Stereo(Input input) : left(signal(input, 1)), right(signal(input, 2)), outLeft(kBlock), outRight(kBlock) {}
    std::vector<float> left, right, outLeft, outRight;
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
};

LV2_URID mapUri(LV2_URID_Map_Handle, const char*) { return 1; }  // only the MIDI event type is asked for

void runThroughPlugin(benchmark::State& state, Input input) {
    LV2_URID_Map map{nullptr, mapUri};
    const LV2_Feature mapFeature{LV2_URID__map, &map};
    const LV2_Feature* const features[] = {&mapFeature, nullptr};
    const LV2_Descriptor* descriptor = lv2_descriptor(0);
    LV2_Handle instance = descriptor->instantiate(descriptor, 48000, "", features);
    float controls[3] = {Duskhaven::kDecayDefault, Duskhaven::kRoomSizeDefault, Duskhaven::kTailLevelDefault};
    Stereo io(input);
    for (uint32_t p = 0; p < 3; ++p) descriptor->connect_port(instance, p, &controls[p]);
    for (uint32_t k = 0; k < 2; ++k) {
        descriptor->connect_port(instance, 3 + k, io.inputs[k]);
        descriptor->connect_port(instance, 5 + k, io.outputs[k]);
    }
    descriptor->activate(instance);
    for (int b = 0; b < kPrimeBlocks; ++b) descriptor->run(instance, kBlock);
    for (auto _ : state) {
        descriptor->run(instance, kBlock);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
    descriptor->deactivate(instance);
    descriptor->cleanup(instance);
}

void processWithoutFlushing(benchmark::State& state, Input input) {
    setFlushToZero(false);
    auto engine = std::make_unique<Duskhaven>();
    engine->prepare(48000);
    Stereo io(input);
    for (int b = 0; b < kPrimeBlocks; ++b) engine->process(kBlock, io.inputs, io.outputs);
    for (auto _ : state) {
        engine->process(kBlock, io.inputs, io.outputs);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}

BENCHMARK_CAPTURE(runThroughPlugin, normal, Input::Normal);
BENCHMARK_CAPTURE(runThroughPlugin, subnormal, Input::Subnormal);
BENCHMARK_CAPTURE(runThroughPlugin, nearFltMin, Input::NearFltMin);
BENCHMARK_CAPTURE(processWithoutFlushing, normal, Input::Normal);
BENCHMARK_CAPTURE(processWithoutFlushing, subnormal, Input::Subnormal);
BENCHMARK_CAPTURE(processWithoutFlushing, nearFltMin, Input::NearFltMin);

}  // namespace

BENCHMARK_MAIN();
