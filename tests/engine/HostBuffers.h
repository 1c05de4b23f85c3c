#pragma once
// Buffer layouts a host can hand over, for the tests that hold process to
// processPlain in every one of them.
#include <algorithm>
#include <vector>

// How the host hands over its buffers. Outputs may be the inputs, or overlap
// them in ways a host should not use but that must still give the same bits.
// OneInOneOut is what lv2bench connects: one buffer for both inputs, one for
// both outputs.
enum class Layout {
    Separate, InPlace, LeftInPlace, Crossed, SharedOutput, ShiftedOverlap, SharedInput, OneInOneOut, AllInOne
};
const Layout kLayouts[] = {Layout::Separate,    Layout::InPlace,        Layout::LeftInPlace,
                           Layout::Crossed,     Layout::SharedOutput,   Layout::ShiftedOverlap,
                           Layout::SharedInput, Layout::OneInOneOut,    Layout::AllInOne};
constexpr int kLayoutCount = sizeof kLayouts / sizeof kLayouts[0];

// One host's buffers: a pool large enough for every layout, and the channel
// pointers into it.
class HostBuffers {
public:
    explicit HostBuffers(int capacity) : capacity_(capacity), pool_(4 * static_cast<size_t>(capacity) + 1) {}

    void arrange(Layout layout, int count, const std::vector<float>& left, const std::vector<float>& right) {
        float* a = pool_.data();
        float* b = a + capacity_;
        float* c = b + capacity_;
        float* d = c + capacity_;
        const float* inL = a;
        const float* inR = b;
        float* outL = c;
        float* outR = d;
        switch (layout) {
        case Layout::Separate: break;
        case Layout::InPlace: outL = a; outR = b; break;
        case Layout::LeftInPlace: outL = a; break;
        case Layout::Crossed: outL = b; outR = a; break;
        case Layout::SharedOutput: outR = c; break;
        case Layout::ShiftedOverlap: outL = a + 1; break;
        case Layout::SharedInput: inR = a; break;
        case Layout::OneInOneOut: inR = a; outR = c; break;
        case Layout::AllInOne: inR = a; outL = a; outR = a; break;
        }
        std::fill(pool_.begin(), pool_.end(), -7.0f);
        std::copy(left.begin(), left.begin() + count, a);
        if (inR != inL) std::copy(right.begin(), right.begin() + count, b);
        inputs_[0] = inL;
        inputs_[1] = inR;
        outputs_[0] = outL;
        outputs_[1] = outR;
    }
    const float* const* inputs() const { return inputs_; }
    float* const* outputs() const { return outputs_; }
    const std::vector<float>& pool() const { return pool_; }

private:
    int capacity_;
    std::vector<float> pool_;
    const float* inputs_[2] = {};
    float* outputs_[2] = {};
};
