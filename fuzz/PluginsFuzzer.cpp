// The bundle's real plug-ins, loaded from the fuzz build's bundle as a host
// loads them (their description read with lilv, their module opened with
// dlopen, the descriptor taken from lv2_descriptor), driven as a hostile host
// would drive them: any sample rate, activation cycles in any order, blocks
// of any length from 0 on, run while inactive, outputs on inputs in any
// pattern or everything on one buffer, control values beyond their ranges
// and not finite, and input bursts of huge and non-finite samples.
//
// After every run:
//   - inactive, each output is its input, bit for bit;
//   - active, each output sample lies within the plug-in's limits for its
//     own input sample (OutputLimits.h): finite, and for input x at most
//     inputGain × |x| + offset; where no input reaches the output undelayed,
//     finite whatever the input;
//   - an input buffer that no output shares is left as it was;
//   - nothing is read or written beyond a buffer: every buffer is a heap
//     block of exactly the block's length, which the address sanitizer
//     guards.
// Every module of the bundle is fuzzed; a new one needs its limits in
// OutputLimits.cpp, and the fuzzer refuses to start without them.
//
// Input layout (ByteReader; past the end every byte reads as zero):
//   byte   the plug-in, in the bundle's order (BundlePlugins.h)
//   bytes  the sample rate (HostileValues.h)
//   then operations until the input ends, at most kMaxOperations:
//     byte op % 8: 0 activate, 1 deactivate, 2 one input control (byte port,
//     then a value), 3 every input control (a value each), 4 to 7 run: the
//     buffer layout (decodeLayout), the block length, then a signal per
//     input buffer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <lv2/core/lv2.h>

#include "fuzz/BundlePlugins.h"
#include "fuzz/ByteReader.h"
#include "fuzz/HostileValues.h"
#include "fuzz/OutputLimits.h"
#include "tests/support/UridMap.h"

namespace {

constexpr uint32_t kMaxBlock = 4096;
constexpr uint32_t kMaxFramesPerInput = 1u << 15;
constexpr int kMaxOperations = 64;
// Each activation of a plug-in at a huge rate can cost a long settling.
constexpr int kMaxActivations = 6;
// Glides and the plug-ins' own level functions round differently from the
// exact gains of the limits.
constexpr double kRelativeTolerance = 1e-3;
// Every rate from 1 up to this one truncates into a positive 32-bit rate,
// which the plug-ins take.
constexpr double kHighestAcceptedRate = 2147483647.0;

const std::vector<BundlePlugin>& bundlePlugins() {
    static const std::vector<BundlePlugin> plugins = [] {
        std::vector<BundlePlugin> loaded = loadBundlePlugins(DUSKHAVEN_FUZZ_BUNDLE_DIR);
        for (const BundlePlugin& plugin : loaded) requireOutputLimits(plugin);
        return loaded;
    }();
    return plugins;
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Which buffer each audio port is connected to, numbered from 0.
struct BufferLayout {
    std::vector<int> input, output;
    int buffers = 0;
};

BufferLayout separateBuffers(const BundlePlugin& plugin) {
    BufferLayout layout;
    for (size_t k = 0; k < plugin.audioInputs.size(); ++k) layout.input.push_back(layout.buffers++);
    for (size_t k = 0; k < plugin.audioOutputs.size(); ++k) layout.output.push_back(layout.buffers++);
    return layout;
}

// A layout byte: separate buffers, in place, crossed (each output on the
// next channel's input), everything on one buffer, every input on one buffer;
// otherwise one byte per audio input after the first (odd: the buffer of
// input (byte / 2) % k) and one per audio output (b % (inputs + 1): 0 a
// buffer of its own, else input b - 1's buffer unless another output took it).
BufferLayout decodeLayout(ByteReader& reader, const BundlePlugin& plugin) {
    const size_t inputs = plugin.audioInputs.size(), outputs = plugin.audioOutputs.size();
    BufferLayout layout = separateBuffers(plugin);
    const uint8_t kind = reader.byte() % 8;
    switch (kind) {
        case 0: return layout;
        case 1:
        case 2:
            layout.buffers = static_cast<int>(inputs);
            for (size_t k = 0; k < outputs; ++k) {
                const size_t input = kind == 1 ? k : k + 1;
                layout.output[k] = inputs > 0 && k < inputs ? layout.input[input % inputs] : layout.buffers++;
            }
            return layout;
        case 3:
            layout.input.assign(inputs, 0);
            layout.output.assign(outputs, 0);
            layout.buffers = 1;
            return layout;
        case 4:
            layout.input.assign(inputs, 0);
            layout.buffers = 1;
            for (size_t k = 0; k < outputs; ++k) layout.output[k] = layout.buffers++;
            return layout;
        default: break;
    }
    layout = BufferLayout{};
    for (size_t k = 0; k < inputs; ++k) {
        const uint8_t b = k == 0 ? 0 : reader.byte();
        layout.input.push_back((b & 1) != 0 ? layout.input[(b >> 1) % k] : layout.buffers++);
    }
    for (size_t k = 0; k < outputs; ++k) {
        const size_t choice = reader.byte() % (inputs + 1);
        int buffer = -1;
        if (choice > 0) {
            buffer = layout.input[choice - 1];
            for (int taken : layout.output) {
                if (taken == buffer) buffer = -1;
            }
        }
        layout.output.push_back(buffer >= 0 ? buffer : layout.buffers++);
    }
    return layout;
}

// One instance under a hostile host, and what the host knows of it.
class HostileSession {
public:
    HostileSession(const BundlePlugin& plugin, double rate) : plugin_(plugin), rate_(rate) {
        const LV2_Descriptor* d = plugin.descriptor;
        handle_ = d->instantiate(d, rate, DUSKHAVEN_FUZZ_BUNDLE_DIR, map_.features());
        if (handle_ == nullptr && rate >= 1 && rate <= kHighestAcceptedRate) {
            fault("instantiate refused a rate a host may pass");
        }
        if (handle_ == nullptr) return;
        ports_.assign(plugin.portCount, 0.0f);
        for (const ControlPort& port : plugin.inputControls) ports_[port.index] = port.fallback;
        for (uint32_t index = 0; index < plugin.portCount; ++index) d->connect_port(handle_, index, &ports_[index]);
    }
    ~HostileSession() {
        if (handle_ != nullptr) plugin_.descriptor->cleanup(handle_);
    }
    HostileSession(const HostileSession&) = delete;
    HostileSession& operator=(const HostileSession&) = delete;

    bool created() const { return handle_ != nullptr; }
    bool exhausted() const { return frames_ >= kMaxFramesPerInput; }

    void activate() {
        if (activations_ >= kMaxActivations) return;
        ++activations_;
        plugin_.descriptor->activate(handle_);
        active_ = true;
        acting_.clear();
        for (const ControlPort& port : plugin_.inputControls) acting_.push_back(port.fallback);
        seen_.clear();
    }
    void deactivate() {
        plugin_.descriptor->deactivate(handle_);
        active_ = false;
    }
    void setControl(size_t control, float value) { ports_[plugin_.inputControls[control].index] = value; }

    void run(ByteReader& reader) {
        const BufferLayout layout = decodeLayout(reader, plugin_);
        const uint32_t length = std::min(hostileBlockLength(reader, kMaxBlock), kMaxFramesPerInput - frames_);
        frames_ += length;
        ++runs_;
        // Exactly the block in each buffer; outputs start as a NaN that no
        // plug-in computes, so that an output left unwritten shows.
        std::vector<std::unique_ptr<float[]>> buffers;
        for (int b = 0; b < layout.buffers; ++b) {
            buffers.emplace_back(new float[length]);
            for (uint32_t i = 0; i < length; ++i) buffers[b][i] = unwritten();
        }
        std::vector<bool> filled(static_cast<size_t>(layout.buffers), false);
        for (int buffer : layout.input) {
            if (!filled[buffer]) fillHostileSignal(reader, buffers[buffer].get(), length);
            filled[buffer] = true;
        }
        std::vector<std::vector<float>> sent;
        for (int buffer : layout.input) sent.emplace_back(buffers[buffer].get(), buffers[buffer].get() + length);

        const LV2_Descriptor* d = plugin_.descriptor;
        for (size_t k = 0; k < layout.input.size(); ++k) {
            d->connect_port(handle_, plugin_.audioInputs[k], buffers[layout.input[k]].get());
        }
        for (size_t k = 0; k < layout.output.size(); ++k) {
            d->connect_port(handle_, plugin_.audioOutputs[k], buffers[layout.output[k]].get());
        }
        if (active_) takeControls();
        d->run(handle_, length);

        for (size_t k = 0; k < layout.output.size(); ++k) {
            const float* out = buffers[layout.output[k]].get();
            if (active_) {
                expectWithinLimits(k, out, k < sent.size() ? sent[k].data() : nullptr, length);
            } else {
                expectPassThrough(k, out, sent, length);
            }
        }
        for (size_t k = 0; k < layout.input.size(); ++k) {
            bool shared = false;
            for (int buffer : layout.output) shared = shared || buffer == layout.input[k];
            if (shared) continue;
            for (uint32_t i = 0; i < length; ++i) {
                if (!sameBits(buffers[layout.input[k]][i], sent[k][i])) fault("an input buffer was written", k, i);
            }
        }
    }

private:
    static float unwritten() {
        const uint32_t bits = 0x7FC0DEADu;
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // What the plug-in takes from its ports at the start of an active run: a
    // finite value; anything else leaves the control as it was.
    void takeControls() {
        for (size_t k = 0; k < plugin_.inputControls.size(); ++k) {
            const float value = ports_[plugin_.inputControls[k].index];
            if (std::isfinite(value)) acting_[k] = value;
        }
        if (seen_.empty() || seen_.back() != acting_) seen_.push_back(acting_);
    }

    void expectWithinLimits(size_t channel, const float* out, const float* in, uint32_t length) const {
        const OutputLimits limits = outputLimits(plugin_, seen_);
        for (uint32_t i = 0; i < length; ++i) {
            const float x = in != nullptr ? in[i] : 0.0f;
            if (!std::isfinite(x) && limits.inputGain > 0) continue;  // passed through as it is
            const double level = std::isfinite(x) ? std::fabs(static_cast<double>(x)) : 0.0;
            const double bound = (limits.inputGain * level + limits.offset) * (1 + kRelativeTolerance);
            if (!std::isfinite(out[i]) || std::fabs(out[i]) > bound) {
                std::fprintf(stderr, "input %g, limits %g x |input| + %g\n", static_cast<double>(x),
                             limits.inputGain, limits.offset);
                fault("an output beyond the limits", channel, i, out[i]);
            }
        }
    }

    void expectPassThrough(size_t channel, const float* out, const std::vector<std::vector<float>>& sent,
                           uint32_t length) const {
        const bool copies = plugin_.audioInputs.size() == plugin_.audioOutputs.size();
        for (uint32_t i = 0; i < length; ++i) {
            const float expected = copies ? sent[channel][i] : 0.0f;
            if (!sameBits(out[i], expected)) fault("inactive, an output that is not its input", channel, i, out[i]);
        }
    }

    [[noreturn]] void fault(const char* what, size_t channel = 0, uint32_t sample = 0, float value = 0) const {
        std::fprintf(stderr, "fuzz_plugins: %s: %s at %.17g Hz, %s, run %d, channel %zu, sample %u: %a (%g)\n",
                     plugin_.module.c_str(), what, rate_, active_ ? "active" : "inactive", runs_, channel, sample,
                     static_cast<double>(value), static_cast<double>(value));
        std::abort();
    }

    const BundlePlugin& plugin_;
    const double rate_;
    UridMap map_;
    LV2_Handle handle_ = nullptr;
    std::vector<float> ports_;
    bool active_ = false;
    int activations_ = 0;
    int runs_ = 0;
    uint32_t frames_ = 0;
    Settings acting_;
    std::vector<Settings> seen_;
};

}  // namespace

// Loads the modules before the first input, so that their coverage counts
// from the start.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bundlePlugins();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<BundlePlugin>& plugins = bundlePlugins();
    ByteReader reader(data, size);
    const BundlePlugin& plugin = plugins[reader.byte() % plugins.size()];
    HostileSession session(plugin, hostileSampleRate(reader));
    if (!session.created()) return 0;
    for (int operation = 0; operation < kMaxOperations && !reader.atEnd() && !session.exhausted(); ++operation) {
        switch (reader.byte() % 8) {
            case 0: session.activate(); break;
            case 1: session.deactivate(); break;
            case 2: {
                if (plugin.inputControls.empty()) break;
                const size_t control = reader.byte() % plugin.inputControls.size();
                session.setControl(control, hostileControlValue(reader, plugin.inputControls[control]));
                break;
            }
            case 3:
                for (size_t k = 0; k < plugin.inputControls.size(); ++k) {
                    session.setControl(k, hostileControlValue(reader, plugin.inputControls[k]));
                }
                break;
            default: session.run(reader); break;
        }
    }
    return 0;
}
