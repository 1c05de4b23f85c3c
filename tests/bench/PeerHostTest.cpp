#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <lilv/lilv.h>

#include "bench/HostFeatures.h"
#include "bench/PeerInstance.h"
#include "tests/support/HostModule.h"
#include "tests/support/HostedInstance.h"

namespace {

constexpr uint32_t kBlock = 256;

// A lilv world that knows only the bundle given.
class World {
public:
    explicit World(const std::string& bundleDirectory) : world_(lilv_world_new()) {
        LilvNode* bundle = lilv_new_file_uri(world_, nullptr, bundleDirectory.c_str());
        lilv_world_load_bundle(world_, bundle);
        lilv_node_free(bundle);
    }
    ~World() { lilv_world_free(world_); }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    LilvWorld* get() const { return world_; }
    const LilvPlugin* plugin(const char* uri) const {
        LilvNode* node = lilv_new_uri(world_, uri);
        const LilvPlugin* found = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), node);
        lilv_node_free(node);
        return found;
    }

private:
    LilvWorld* world_;
};

// A bundle directory of its own, removed with everything in it.
struct ScratchBundle {
    ScratchBundle() {
        std::string pattern = testing::TempDir() + "peer-host-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path = pattern + "/";
    }
    ~ScratchBundle() { std::filesystem::remove_all(path); }
    std::string path;
};

}  // namespace

// The bench host must time the plug-in as hosts use it: the right channel on
// the right port, controls at their defaults, every block's input. Its output
// over blocks of noise equals the project's test host's bit for bit.
TEST(PeerHost, RunsDuskhavenToTheBitsOfTheTestHost) {
    const World world(DUSKHAVEN_STATIC_BUNDLE);
    const LilvPlugin* plugin = world.plugin(DUSKHAVEN_PLUGIN_URI_FOR_TESTS);
    ASSERT_NE(plugin, nullptr);
    HostFeatures features(48000, kBlock);
    PeerInstance bench(world.get(), plugin, features);
    ASSERT_EQ(bench.audioInputs(), 2u);
    ASSERT_EQ(bench.audioOutputs(), 2u);

    HostModule module;
    HostedInstance reference(module.descriptor(), 48000, kBlock);
    bench.activate();
    reference.activate();
    std::mt19937 random(3);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    for (int block = 0; block < 40; ++block) {
        SCOPED_TRACE(testing::Message() << "block " << block);
        for (int channel = 0; channel < 2; ++channel) {
            for (float& sample : reference.input(channel)) sample = noise(random);
        }
        bench.run(reference.input(0).data(), reference.input(1).data());
        reference.run(kBlock);
        for (uint32_t channel = 0; channel < 2; ++channel) {
            ASSERT_EQ(std::memcmp(bench.output(channel), reference.output(static_cast<int>(channel)).data(),
                                  kBlock * sizeof(float)),
                      0)
                << "channel " << channel;
        }
    }
    bench.deactivate();
    reference.deactivate();
}

// A plug-in that needs what the host lacks is refused, naming the plug-in and
// what is missing, before it is instantiated or run.
TEST(PeerHost, RefusesWhatItCannotProvide) {
    struct Case {
        const char* description;  // what the plug-in's data declares beyond its binary
        const char* named;        // what the refusal must name
    };
    const Case cases[] = {
        {"lv2:requiredFeature <urn:duskhaven-test:unheard-of>", "feature urn:duskhaven-test:unheard-of"},
        {"opts:requiredOption <urn:duskhaven-test:unheard-of>", "option urn:duskhaven-test:unheard-of"},
        {"lv2:port [ a lv2:InputPort, <urn:duskhaven-test:PortType> ; lv2:index 0 ; lv2:symbol \"odd\" ; "
         "lv2:name \"Odd\" ]",
         "port 0 (odd)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        const ScratchBundle scratch;
        const std::string& bundle = scratch.path;
        std::ofstream(bundle + "manifest.ttl")
            << "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
               "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
               "<urn:duskhaven-test:needs-more> a lv2:Plugin ;\n"
               "    lv2:binary <file://" DUSKHAVEN_MODULE_PATH "> ;\n    "
            << c.description << " .\n";
        const World world(bundle);
        const LilvPlugin* plugin = world.plugin("urn:duskhaven-test:needs-more");
        ASSERT_NE(plugin, nullptr);
        HostFeatures features(48000, kBlock);
        try {
            PeerInstance instance(world.get(), plugin, features);
            ADD_FAILURE() << "instantiated";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("urn:duskhaven-test:needs-more"), std::string::npos) << message;
            EXPECT_NE(message.find(c.named), std::string::npos) << message;
        }
    }
}
