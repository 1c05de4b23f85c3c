// Debian's lv2file renders a stereo 32-bit float file through each bundle and
// each plug-in; the result must equal, bit for bit, the engine's output for
// the same input computed here, the way the plug-in sees it: prepared at the
// file's rate, the controls set before the first block, then blocks of
// lv2file's size with flush-to-zero on, as run sets it.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Duskhaven.h"
#include "hall/DuskhavenHall.h"
#include "mix/DuskhavenMix.h"
#include "tests/support/FloatingPointControl.h"
#include "tests/support/SameBits.h"
#include "tests/support/Stereo.h"
#include "tests/support/WhiteNoise.h"

namespace {

constexpr int kRate = 48000;
constexpr int kFrames = 20000;  // not a multiple of the odd block size

// Bursts of noise, a full-scale impulse, a quiet sine and a long silence in
// which the tail decays into the subnormal range.
Stereo testSignal() {
    Stereo s = silentStereo(kFrames);
    WhiteNoise noise(12345);
    for (int j = 0; j < kFrames; ++j) {
        const float white = noise.next();
        s.left[j] = j < 2000 ? white * 0.9f : (j == 4000 ? 1.0f : 0.0f);
        s.right[j] = j < 6000 ? 0.3f * static_cast<float>(std::sin(0.01 * j)) : (j == 6000 ? -1.0f : 0.0f);
    }
    return s;
}

// Each plug-in's engine as the plug-in prepares it, with the controls that
// lv2file sets (its -p options). lv2file clips what it writes to [-1, 1], so
// Duskhaven Mix's levels keep the test signal's mix inside.
struct RenderedPlugin {
    const char* uriSuffix;
    const char* controls;
    std::unique_ptr<dsp> (*engine)();
};

const RenderedPlugin kDuskhaven{"", "-p Decay:0.97 -p Roomsize:2.5 -p Tail_level:0.6", [] {
                                    auto engine = std::make_unique<Duskhaven>();
                                    engine->prepare(kRate);
                                    engine->decay = 0.97f;
                                    engine->roomSize = 2.5f;
                                    engine->tailLevel = 0.6f;
                                    return std::unique_ptr<dsp>(std::move(engine));
                                }};
const RenderedPlugin kMix{"Mix",
                          "-p Decay_time:3 -p Size:120 -p Pre_delay:15 -p Diffusion:100 -p Cross_feed:40 "
                          "-p Dry:-9 -p Wet:-24",
                          [] {
                              auto engine = std::make_unique<DuskhavenMix>();
                              engine->prepare(kRate);
                              engine->decayTime = 3;
                              engine->size = 120;
                              engine->preDelayMs = 15;
                              engine->diffusionPercent = 100;
                              engine->crossFeedPercent = 40;
                              engine->dryDb = -9;
                              engine->wetDb = -24;
                              return std::unique_ptr<dsp>(std::move(engine));
                          }};
const RenderedPlugin kHall{"Hall",
                           "-p Decay_time:4 -p Size:45 -p Pre_delay:20 -p High_decay:0.3 -p Modulation:60 "
                           "-p Dry:-9 -p Wet:-18",
                           [] {
                               auto engine = std::make_unique<DuskhavenHall>();
                               engine->prepare(kRate);
                               engine->decayTime = 4;
                               engine->size = 45;
                               engine->preDelayMs = 20;
                               engine->highDecay = 0.3f;
                               engine->modulationPercent = 60;
                               engine->dryDb = -9;
                               engine->wetDb = -18;
                               return std::unique_ptr<dsp>(std::move(engine));
                           }};

Stereo reference(const RenderedPlugin& plugin, const Stereo& in, int blockSize) {
    const std::unique_ptr<dsp> engine = plugin.engine();
    Stereo out = silentStereo(kFrames);
    const floatcontrol::FlushScope flushToZero(true);
    for (int offset = 0; offset < kFrames; offset += blockSize) {
        const float* inputs[] = {in.left.data() + offset, in.right.data() + offset};
        float* outputs[] = {out.left.data() + offset, out.right.data() + offset};
        engine->process(std::min(blockSize, kFrames - offset), inputs, outputs);
    }
    return out;
}

void writeWav(const std::string& path, const Stereo& s) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<float> interleaved(2 * kFrames);
    for (int j = 0; j < kFrames; ++j) {
        interleaved[2 * j] = s.left[j];
        interleaved[2 * j + 1] = s.right[j];
    }
    EXPECT_EQ(sf_writef_float(file, interleaved.data(), kFrames), kFrames);
    sf_close(file);
}

void readWav(const std::string& path, Stereo& s) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, kRate);
    EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_FLOAT);
    ASSERT_EQ(info.frames, kFrames);
    std::vector<float> interleaved(2 * kFrames);
    EXPECT_EQ(sf_readf_float(file, interleaved.data(), kFrames), kFrames);
    sf_close(file);
    s = silentStereo(kFrames);
    for (int j = 0; j < kFrames; ++j) {
        s.left[j] = interleaved[2 * j];
        s.right[j] = interleaved[2 * j + 1];
    }
}

struct RenderCase {
    const char* name;
    const RenderedPlugin* plugin;
    const char* lv2Dir;
    int blockSize;
};

void PrintTo(const RenderCase& c, std::ostream* out) { *out << c.name; }

class Lv2fileRender : public ::testing::TestWithParam<RenderCase> {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/duskhaven-lv2file-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        scratch_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(scratch_); }

    std::string scratch_;
};

TEST_P(Lv2fileRender, EqualsTheEngineBitForBit) {
    const RenderCase& c = GetParam();
    const Stereo input = testSignal();
    const std::string inPath = scratch_ + "/in.wav";
    const std::string outPath = scratch_ + "/out.wav";
    writeWav(inPath, input);

    // In the sanitizer build the host needs the ASan runtime preloaded to load
    // the instrumented module; its own leaks are not checked.
    const std::string preload = DUSKHAVEN_HOST_PRELOAD;
    const std::string hostEnv =
        preload.empty() ? "" : "LD_PRELOAD='" + preload + "' ASAN_OPTIONS=detect_leaks=0 ";
    const std::string command = "LV2_PATH='" + std::string(c.lv2Dir) + "' " + hostEnv + "lv2file -b " +
                                std::to_string(c.blockSize) + " " + c.plugin->controls + " -i '" + inPath + "' -o '" +
                                outPath + "' '" + DUSKHAVEN_PLUGIN_URI_FOR_TESTS + c.plugin->uriSuffix + "' > '" + scratch_ +
                                "/lv2file.log' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    Stereo rendered;
    ASSERT_NO_FATAL_FAILURE(readWav(outPath, rendered));
    const Stereo expected = reference(*c.plugin, input, c.blockSize);
    EXPECT_TRUE(sameBits(expected, rendered));
    // Not a pass-through or silence: the reverb is audible in the long silence.
    EXPECT_NE(rendered.left[kFrames - 5000], 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Hosts, Lv2fileRender,
                         ::testing::Values(RenderCase{"StaticBlock1", &kDuskhaven, DUSKHAVEN_STATIC_LV2_DIR, 1},
                                           RenderCase{"StaticBlock333", &kDuskhaven, DUSKHAVEN_STATIC_LV2_DIR, 333},
                                           RenderCase{"DynamicBlock1", &kDuskhaven, DUSKHAVEN_DYNAMIC_LV2_DIR, 1},
                                           RenderCase{"DynamicBlock333", &kDuskhaven, DUSKHAVEN_DYNAMIC_LV2_DIR, 333},
                                           RenderCase{"MixStaticBlock1", &kMix, DUSKHAVEN_STATIC_LV2_DIR, 1},
                                           RenderCase{"MixStaticBlock333", &kMix, DUSKHAVEN_STATIC_LV2_DIR, 333},
                                           RenderCase{"MixDynamicBlock333", &kMix, DUSKHAVEN_DYNAMIC_LV2_DIR, 333},
                                           RenderCase{"HallStaticBlock1", &kHall, DUSKHAVEN_STATIC_LV2_DIR, 1},
                                           RenderCase{"HallStaticBlock333", &kHall, DUSKHAVEN_STATIC_LV2_DIR, 333},
                                           RenderCase{"HallDynamicBlock333", &kHall, DUSKHAVEN_DYNAMIC_LV2_DIR, 333}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
