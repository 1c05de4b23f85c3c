#include "tests/support/ReverbMirror.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/support/FloatingPointControl.h"

ReverbMirror::ReverbMirror() : engine_(new Duskhaven()) { engine_->prepare(48000); }

float& ReverbMirror::control(int p) {
    float* controls[] = {&engine_->decay, &engine_->roomSize, &engine_->tailLevel};
    return *controls[p];
}

void ReverbMirror::setPort(int p, float value) {
    if (std::isfinite(value)) control(p) = value;
}

void ReverbMirror::run(const float* left, const float* right, uint32_t length, float* outLeft, float* outRight) {
    // The thread's own mode is restored afterwards: a module that failed to
    // set it must not be covered by the mirror.
    const floatcontrol::FlushScope flushToZero(true);
    // Exactly one block long, as the host's buffers are.
    std::vector<float> in[2] = {std::vector<float>(left, left + length), std::vector<float>(right, right + length)};
    std::vector<float> out[2] = {std::vector<float>(length), std::vector<float>(length)};
    const float* inputs[2] = {in[0].data(), in[1].data()};
    float* outputs[2] = {out[0].data(), out[1].data()};
    engine_->process(static_cast<int>(length), inputs, outputs);
    std::copy(out[0].begin(), out[0].end(), outLeft);
    std::copy(out[1].begin(), out[1].end(), outRight);
}
