// A host running many instances on several audio threads at once while other
// threads open, query and close manifest handles. Instances share nothing but
// constant data: each produces exactly what it produces alone, and every
// manifest handle writes the same document. Built with ThreadSanitizer
// (scripts/test.sh, build-tsan/), any data race is reported as well.
#include <gtest/gtest.h>

#include <lv2/dynmanifest/dynmanifest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/HostModule.h"
#include "tests/support/HostedInstance.h"
#include "tests/support/Stereo.h"

namespace {

constexpr int kAudioThreads = 8;
constexpr int kInstancesPerThread = 4;
constexpr int kBlocks = 120;
constexpr int kManifestThreads = 2;

constexpr uint32_t kLongestBlock = 512;
constexpr uint32_t kDecay = 0, kRoomSize = 1, kTailLevel = 2;

// An active instance whose outputs are either its input buffers (in place) or
// buffers of their own.
class Reverb {
public:
    Reverb(const HostModule& module, bool inPlace) : host_(module.descriptor(), 48000, kLongestBlock), inPlace_(inPlace) {
        if (inPlace_) {
            for (int c = 0; c < 2; ++c) host_.connect(host_.outputPort(c), host_.input(c).data());
        }
        host_.activate();
    }
    HostedInstance& host() { return host_; }
    const std::vector<float>& result(int channel) { return inPlace_ ? host_.input(channel) : host_.output(channel); }

private:
    HostedInstance host_;
    bool inPlace_;
};

// Block b of instance `seed`: its own noise, its own block length, and control
// changes at its own moments, written by the audio thread as a host does.
void step(Reverb& reverb, int seed, int b, Stereo& out) {
    HostedInstance& host = reverb.host();
    std::mt19937 random(static_cast<unsigned>(seed * 1000 + b));
    const uint32_t length = 1 + random() % kLongestBlock;
    if (b == 10 + seed % 7) host.control(kDecay) = 0.3f + 0.02f * static_cast<float>(seed);
    if (b == 40 + seed % 11) host.control(kRoomSize) = 0.05f + 0.1f * static_cast<float>(seed);
    if (b == 70) host.control(kTailLevel) = 0.5f;
    std::uniform_real_distribution<float> fullScale(-1.0f, 1.0f);
    for (uint32_t i = 0; i < length; ++i) host.input(0)[i] = fullScale(random), host.input(1)[i] = fullScale(random);
    host.run(length);
    out.left.insert(out.left.end(), reverb.result(0).begin(), reverb.result(0).begin() + length);
    out.right.insert(out.right.end(), reverb.result(1).begin(), reverb.result(1).begin() + length);
}

std::string describe(const HostModule& module) {
    auto open = module.function<int (*)(LV2_Dyn_Manifest_Handle*, const LV2_Feature* const*)>("lv2_dyn_manifest_open");
    auto data = module.function<int (*)(LV2_Dyn_Manifest_Handle, FILE*, const char*)>("lv2_dyn_manifest_get_data");
    auto close = module.function<void (*)(LV2_Dyn_Manifest_Handle)>("lv2_dyn_manifest_close");
    const LV2_Feature* const features[] = {nullptr};
    LV2_Dyn_Manifest_Handle handle = nullptr;
    if (open(&handle, features) != 0) return "open failed";
    char* text = nullptr;
    size_t length = 0;
    FILE* stream = open_memstream(&text, &length);
    data(handle, stream, DUSKHAVEN_PLUGIN_URI_FOR_TESTS);
    std::fclose(stream);
    close(handle);
    std::string document(text, length);
    std::free(text);
    return document;
}

TEST(ConcurrentHost, InstancesAndManifestHandlesShareNothing) {
    HostModule module;
    const std::string expectedDocument = describe(module);

    // Instantiation functions run on this thread only, as LV2 requires.
    std::vector<std::unique_ptr<Reverb>> instances;
    for (int i = 0; i < kAudioThreads * kInstancesPerThread; ++i) {
        instances.push_back(std::make_unique<Reverb>(module, i % 2 == 0));
    }
    std::vector<Stereo> outputs(instances.size());

    std::atomic<int> audioThreadsRunning{kAudioThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kAudioThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int b = 0; b < kBlocks; ++b) {
                for (int k = 0; k < kInstancesPerThread; ++k) {
                    const int i = t * kInstancesPerThread + k;
                    step(*instances[i], i, b, outputs[i]);
                }
            }
            --audioThreadsRunning;
        });
    }
    std::vector<int> differingDocuments(kManifestThreads, 0), documents(kManifestThreads, 0);
    for (int m = 0; m < kManifestThreads; ++m) {
        threads.emplace_back([&, m] {
            while (audioThreadsRunning.load() > 0 || documents[m] < 4) {
                if (describe(module) != expectedDocument) ++differingDocuments[m];
                ++documents[m];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();

    for (int m = 0; m < kManifestThreads; ++m) {
        EXPECT_EQ(differingDocuments[m], 0) << "of " << documents[m] << " documents on manifest thread " << m;
    }
    for (size_t i = 0; i < instances.size(); ++i) {
        Reverb alone(module, i % 2 != 0);
        Stereo expected;
        for (int b = 0; b < kBlocks; ++b) step(alone, static_cast<int>(i), b, expected);
        ASSERT_EQ(outputs[i].left.size(), expected.left.size());
        EXPECT_EQ(0, std::memcmp(outputs[i].left.data(), expected.left.data(), expected.left.size() * sizeof(float)))
            << "instance " << i;
        EXPECT_EQ(0, std::memcmp(outputs[i].right.data(), expected.right.data(), expected.right.size() * sizeof(float)))
            << "instance " << i;
    }
}

}  // namespace
