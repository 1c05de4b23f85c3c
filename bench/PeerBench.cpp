// Times Duskhaven and peer reverbs in one host, so that every figure comes
// from the same frame count, block length and input: stereo white noise at
// -12 dBFS peak, controls at their defaults. Each round instantiates every
// plug-in afresh, runs all the blocks and keeps the time of the run calls;
// the rounds interleave the plug-ins, so slow drift of the machine spreads
// over all of them, and the best round of each counts.
//
//   duskhaven_peer_bench [--frames N] [--block N] [--rounds N] NAME=URI...
//
// Plug-ins are looked up on LV2_PATH. The output is one line per plug-in, in
// the order given: its name, a tab, and nanoseconds per frame.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <lilv/lilv.h>

#include "bench/HostFeatures.h"
#include "bench/PeerInstance.h"

namespace {

constexpr float kSampleRate = 48000;
constexpr float kNoisePeak = 0.25f;  // -12 dBFS
// The input repeats after this many frames (rounded up to whole blocks):
// long enough to sound like noise to a reverb, short enough to stay in cache.
constexpr uint32_t kNoiseFrames = 1 << 16;

struct Options {
    uint64_t frames = 4800000;
    uint32_t block = 512;
    int rounds = 5;
    std::vector<std::pair<std::string, std::string>> plugins;  // name, URI
};

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage: duskhaven_peer_bench [--frames N] [--block N] [--rounds N] NAME=URI...\n");
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--frames" && hasValue) {
            options.frames = std::strtoull(argv[++i], nullptr, 10);
        } else if (argument == "--block" && hasValue) {
            options.block = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (argument == "--rounds" && hasValue) {
            options.rounds = std::atoi(argv[++i]);
        } else if (const size_t equals = argument.find('='); equals != std::string::npos && argument[0] != '-') {
            options.plugins.emplace_back(argument.substr(0, equals), argument.substr(equals + 1));
        } else {
            usage();
        }
    }
    if (options.block == 0 || options.frames < options.block || options.rounds < 1 || options.plugins.empty()) usage();
    return options;
}

std::vector<float> noise(uint32_t frames, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-kNoisePeak, kNoisePeak);
    std::vector<float> samples(frames);
    for (float& sample : samples) sample = uniform(random);
    return samples;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    const uint64_t blocks = options.frames / options.block;
    const uint32_t loop = (kNoiseFrames + options.block - 1) / options.block * options.block;
    const std::vector<float> left = noise(loop, 1), right = noise(loop, 2);

    LilvWorld* world = lilv_world_new();
    lilv_world_load_all(world);
    const LilvPlugins* all = lilv_world_get_all_plugins(world);
    std::vector<const LilvPlugin*> plugins;
    for (const auto& [name, uri] : options.plugins) {
        LilvNode* node = lilv_new_uri(world, uri.c_str());
        const LilvPlugin* plugin = lilv_plugins_get_by_uri(all, node);
        lilv_node_free(node);
        if (plugin == nullptr) {
            std::fprintf(stderr, "duskhaven_peer_bench: %s: %s is not on LV2_PATH\n", name.c_str(), uri.c_str());
            return 1;
        }
        plugins.push_back(plugin);
    }

    HostFeatures host(kSampleRate, options.block);
    std::vector<double> best(plugins.size(), std::numeric_limits<double>::infinity());
    for (int round = 0; round < options.rounds; ++round) {
        std::fprintf(stderr, "round %d of %d\n", round + 1, options.rounds);
        for (size_t p = 0; p < plugins.size(); ++p) {
            try {
                PeerInstance instance(world, plugins[p], host);
                instance.activate();
                const auto start = std::chrono::steady_clock::now();
                for (uint64_t b = 0; b < blocks; ++b) {
                    const size_t at = b * options.block % loop;
                    instance.run(&left[at], &right[at]);
                }
                const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
                instance.deactivate();
                if (seconds.count() < best[p]) best[p] = seconds.count();
            } catch (const std::runtime_error& error) {
                std::fprintf(stderr, "duskhaven_peer_bench: %s: %s\n", options.plugins[p].first.c_str(), error.what());
                return 1;
            }
        }
    }
    for (size_t p = 0; p < plugins.size(); ++p) {
        const double frames = static_cast<double>(blocks * options.block);
        std::printf("%s\t%.3f\n", options.plugins[p].first.c_str(), best[p] * 1e9 / frames);
    }
    lilv_world_free(world);
    return 0;
}
