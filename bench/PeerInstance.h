#pragma once

#include <cstdint>
#include <vector>

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>

#include "bench/HostFeatures.h"
#include "bench/InPlaceWorker.h"

// One plug-in instantiated with the host's features and every port connected:
// control inputs at their defaults, control outputs to a float each, audio and
// CV outputs to buffers of one block, CV inputs to silence, atom inputs to an
// empty sequence and atom outputs to a buffer with room. Audio input k reads
// channel k % 2 of the stereo input, so a mono plug-in takes the left.
class PeerInstance {
public:
    // Throws std::runtime_error naming the plug-in and what it needs that the
    // host lacks (a feature, an option, a port type).
    PeerInstance(LilvWorld* world, const LilvPlugin* plugin, HostFeatures& host);
    ~PeerInstance();
    PeerInstance(const PeerInstance&) = delete;
    PeerInstance& operator=(const PeerInstance&) = delete;

    uint32_t audioInputs() const { return static_cast<uint32_t>(audioInputPorts_.size()); }
    uint32_t audioOutputs() const { return static_cast<uint32_t>(audioOutputs_.size()); }
    const float* output(uint32_t k) const { return audioOutputs_[k].data(); }

    void activate() { lilv_instance_activate(instance_); }
    void deactivate() { lilv_instance_deactivate(instance_); }
    // One block of the host's block length.
    void run(const float* left, const float* right);

private:
    // Atom port buffers in 8-byte units, as atoms are aligned.
    using AtomBuffer = std::vector<uint64_t>;

    void classifyPorts(LilvWorld* world, const LilvPlugin* plugin);
    void connectPorts();

    HostFeatures& host_;
    InPlaceWorker worker_;
    LilvInstance* instance_ = nullptr;
    LV2_URID chunkType_, sequenceType_;

    std::vector<float> controls_;  // by port index; only control ports are connected to theirs
    std::vector<uint32_t> controlPorts_, audioInputPorts_, audioOutputPorts_, cvInputPorts_, cvOutputPorts_;
    std::vector<uint32_t> atomInputPorts_, atomOutputPorts_, unconnectedPorts_;
    std::vector<std::vector<float>> audioOutputs_, cvOutputs_;
    std::vector<float> silence_;
    AtomBuffer emptySequence_;
    std::vector<AtomBuffer> atomOutputs_;
};
