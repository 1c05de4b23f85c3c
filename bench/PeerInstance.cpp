/*
 * Hosts one LV2 plug-in through lilv, a block at a time. The constructor checks what the plug-in
 * demands, sorts its ports by type while allocating output buffers, then instantiates it, hands
 * its worker interface to the in-place worker and connects the ports. run points the audio inputs
 * at the caller's block, resets the atom buffers, processes the block and lets the worker deliver
 * its responses. Buffers keep their size after connection, because the plug-in holds their
 * addresses. The host is kept by reference and must outlive the object.
 */
#include "bench/PeerInstance.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include <lv2/options/options.h>
#include <lv2/resize-port/resize-port.h>
#include <lv2/worker/worker.h>

namespace {

constexpr size_t kAtomCapacity = 8192;  // bytes, unless the port asks for more

struct NodeFree {
    void operator()(LilvNode* node) const { lilv_node_free(node); }
};
using Node = std::unique_ptr<LilvNode, NodeFree>;

struct NodesFree {
    void operator()(LilvNodes* nodes) const { lilv_nodes_free(nodes); }
};
using Nodes = std::unique_ptr<LilvNodes, NodesFree>;

std::string uriOf(const LilvPlugin* plugin) { return lilv_node_as_uri(lilv_plugin_get_uri(plugin)); }

// Throws on the first required feature the host lacks. The worker feature is excepted because it
// comes from the instance's own worker_, not from the shared host.
void requireFeatures(const LilvPlugin* plugin, const HostFeatures& host) {
    const Nodes required(lilv_plugin_get_required_features(plugin));
    LILV_FOREACH (nodes, i, required.get()) {
        const std::string feature = lilv_node_as_uri(lilv_nodes_get(required.get(), i));
        if (feature != LV2_WORKER__schedule && !host.provides(feature)) {
            throw std::runtime_error(uriOf(plugin) + " requires the feature " + feature +
                                     ", which this host does not provide");
        }
    }
}

// Options travel as data inside the options feature, so offering that feature does not show that a
// given option is passed; each required one is looked up by itself.
void requireOptions(LilvWorld* world, const LilvPlugin* plugin, HostFeatures& host) {
    const Node requiredOption(lilv_new_uri(world, LV2_OPTIONS__requiredOption));
    const Nodes required(lilv_plugin_get_value(plugin, requiredOption.get()));
    LILV_FOREACH (nodes, i, required.get()) {
        const std::string option = lilv_node_as_uri(lilv_nodes_get(required.get(), i));
        if (!host.providesOption(option)) {
            throw std::runtime_error(uriOf(plugin) + " requires the option " + option +
                                     ", which this host does not pass");
        }
    }
}

}  // namespace

PeerInstance::PeerInstance(LilvWorld* world, const LilvPlugin* plugin, HostFeatures& host)
    : host_(host),
      chunkType_(host.map(LV2_ATOM__Chunk)),
      sequenceType_(host.map(LV2_ATOM__Sequence)),
      silence_(host.blockLength()),
      emptySequence_(sizeof(LV2_Atom_Sequence) / sizeof(uint64_t)) {
    // These three steps can throw, and a throwing constructor skips the destructor, so they come
    // before there is an instance to free.
    requireFeatures(plugin, host);
    requireOptions(world, plugin, host);
    classifyPorts(world, plugin);

    std::vector<const LV2_Feature*> features = host.features();
    features.push_back(worker_.feature());
    // LV2 expects the feature array to end in a null pointer.
    features.push_back(nullptr);
    instance_ = lilv_plugin_instantiate(plugin, host.sampleRate(), features.data());
    if (instance_ == nullptr) throw std::runtime_error(uriOf(plugin) + " failed to instantiate");
    const auto* workerInterface = static_cast<const LV2_Worker_Interface*>(
        lilv_instance_get_extension_data(instance_, LV2_WORKER__interface));
    // Until this call the worker has no interface, so work requested during instantiation is
    // refused.
    worker_.attach(lilv_instance_get_handle(instance_), workerInterface);
    connectPorts();
}

// Members are destroyed after this body, so the port buffers and the worker feature are still
// valid while the plug-in cleans up.
PeerInstance::~PeerInstance() { lilv_instance_free(instance_); }

// Fills the port index lists and, for outputs, buffer lists in step with them: audioOutputs_[k]
// belongs to port audioOutputPorts_[k]. The optional property is consulted only after the known
// types fail, so an optional audio or atom port still gets connected to memory.
void PeerInstance::classifyPorts(LilvWorld* world, const LilvPlugin* plugin) {
    const Node input(lilv_new_uri(world, LV2_CORE__InputPort));
    const Node control(lilv_new_uri(world, LV2_CORE__ControlPort));
    const Node audio(lilv_new_uri(world, LV2_CORE__AudioPort));
    const Node cv(lilv_new_uri(world, LV2_CORE__CVPort));
    const Node atom(lilv_new_uri(world, LV2_ATOM__AtomPort));
    const Node optional(lilv_new_uri(world, LV2_CORE__connectionOptional));
    const Node minimumSize(lilv_new_uri(world, LV2_RESIZE_PORT__minimumSize));

    const uint32_t ports = lilv_plugin_get_num_ports(plugin);
    std::vector<float> minimum(ports), defaults(ports);
    // lilv writes NaN where a port states no value, which the choice of a starting value below
    // relies on. The maximum is not asked for.
    lilv_plugin_get_port_ranges_float(plugin, minimum.data(), nullptr, defaults.data());
    // One slot per port of whatever type, so that a port index addresses its value directly.
    controls_.assign(ports, 0.0f);
    const uint32_t block = host_.blockLength();
    for (uint32_t index = 0; index < ports; ++index) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, index);
        const bool isInput = lilv_port_is_a(plugin, port, input.get());
        if (lilv_port_is_a(plugin, port, control.get())) {
            // Without a default a control starts at its minimum, else at zero.
            if (isInput) controls_[index] = !std::isnan(defaults[index]) ? defaults[index]
                                            : !std::isnan(minimum[index]) ? minimum[index]
                                                                          : 0.0f;
            controlPorts_.push_back(index);
        } else if (lilv_port_is_a(plugin, port, audio.get())) {
            if (isInput) {
                audioInputPorts_.push_back(index);
            } else {
                audioOutputPorts_.push_back(index);
                audioOutputs_.emplace_back(block);
            }
        } else if (lilv_port_is_a(plugin, port, cv.get())) {
            if (isInput) {
                cvInputPorts_.push_back(index);
            } else {
                cvOutputPorts_.push_back(index);
                cvOutputs_.emplace_back(block);
            }
        } else if (lilv_port_is_a(plugin, port, atom.get())) {
            if (isInput) {
                atomInputPorts_.push_back(index);
            } else {
                size_t capacity = kAtomCapacity;
                const Node size(lilv_port_get(plugin, port, minimumSize.get()));
                // The node is null when the port states no minimum size. A stated size can only
                // raise the capacity, not lower it.
                if (size && lilv_node_is_int(size.get()) && lilv_node_as_int(size.get()) > 0) {
                    capacity = std::max(capacity, static_cast<size_t>(lilv_node_as_int(size.get())));
                }
                atomOutputPorts_.push_back(index);
                // Rounds the bytes up to whole 8-byte units: 8192 gives 1024 units, and a minimum
                // of 10001 gives 1251, or 10008 bytes.
                atomOutputs_.emplace_back((capacity + sizeof(uint64_t) - 1) / sizeof(uint64_t));
            }
        } else if (lilv_port_has_property(plugin, port, optional.get())) {
            unconnectedPorts_.push_back(index);
        } else {
            throw std::runtime_error(uriOf(plugin) + " port " + std::to_string(index) + " (" +
                                     lilv_node_as_string(lilv_port_get_symbol(plugin, port)) +
                                     ") has a type this host cannot connect");
        }
    }
}

void PeerInstance::connectPorts() {
    for (uint32_t index : controlPorts_) lilv_instance_connect_port(instance_, index, &controls_[index]);
    for (size_t k = 0; k < audioOutputPorts_.size(); ++k) {
        lilv_instance_connect_port(instance_, audioOutputPorts_[k], audioOutputs_[k].data());
    }
    // CV inputs share one silent block, which works because a plug-in only reads its inputs. The
    // atom inputs share one empty sequence in the same way.
    for (uint32_t index : cvInputPorts_) lilv_instance_connect_port(instance_, index, silence_.data());
    for (size_t k = 0; k < cvOutputPorts_.size(); ++k) {
        lilv_instance_connect_port(instance_, cvOutputPorts_[k], cvOutputs_[k].data());
    }
    for (uint32_t index : atomInputPorts_) lilv_instance_connect_port(instance_, index, emptySequence_.data());
    for (size_t k = 0; k < atomOutputPorts_.size(); ++k) {
        lilv_instance_connect_port(instance_, atomOutputPorts_[k], atomOutputs_[k].data());
    }
    // LV2 lets a port marked connectionOptional be connected to null, which tells the plug-in that
    // it is not in use.
    for (uint32_t index : unconnectedPorts_) lilv_instance_connect_port(instance_, index, nullptr);
    // Audio inputs are connected by every run, to the block it reads.
}

// left and right must each hold a full block of the host's length and stay valid until the call
// returns.
void PeerInstance::run(const float* left, const float* right) {
    for (size_t k = 0; k < audioInputPorts_.size(); ++k) {
        // lilv takes a non-const pointer for inputs and outputs alike, hence the cast. A plug-in
        // with three audio inputs reads left, right, left.
        lilv_instance_connect_port(instance_, audioInputPorts_[k], const_cast<float*>(k % 2 == 0 ? left : right));
    }
    // Before every run: the input holds no events, and each output offers its
    // whole capacity as a chunk for the plug-in to write a sequence into.
    auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(emptySequence_.data());
    // An atom's size leaves out its own header, so a sequence without events counts just its
    // 8-byte body.
    sequence->atom.size = sizeof(LV2_Atom_Sequence_Body);
    sequence->atom.type = sequenceType_;
    sequence->body.unit = 0;
    sequence->body.pad = 0;
    for (AtomBuffer& buffer : atomOutputs_) {
        auto* atom = reinterpret_cast<LV2_Atom*>(buffer.data());
        // The header is left out here too: a buffer of 8192 bytes offers 8184. The plug-in
        // overwrites size and type with those of its own sequence, so both must be set again for
        // the next block.
        atom->size = static_cast<uint32_t>(buffer.size() * sizeof(uint64_t) - sizeof(LV2_Atom));
        atom->type = chunkType_;
    }
    lilv_instance_run(instance_, host_.blockLength());
    // Must follow the run, as it delivers the responses that the block's work queued. Left out,
    // they would pile up until the worker refused more.
    worker_.finishRun();
}
