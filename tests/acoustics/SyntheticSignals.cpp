#include "tests/acoustics/SyntheticSignals.h"

#include <cmath>
#include <complex>
#include <random>

#include "acoustics/Fourier.h"

std::vector<double> gaussianNoise(size_t frames, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss;
    std::vector<double> samples(frames);
    for (double& x : samples) x = gauss(random);
    return samples;
}

std::vector<double> bandNoise(size_t frames, double sampleRate, double lowHz, double highHz, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss;
    // A Hermitian spectrum, so the inverse transform is real: bin k and
    // bin frames - k conjugate.
    std::vector<std::complex<double>> spectrum(frames);
    size_t bins = 0;
    for (size_t k = 1; 2 * k < frames; ++k) {
        const double hz = static_cast<double>(k) * sampleRate / static_cast<double>(frames);
        if (hz < lowHz || hz >= highHz) continue;
        spectrum[k] = {gauss(random), gauss(random)};
        spectrum[frames - k] = std::conj(spectrum[k]);
        ++bins;
    }
    // The inverse as the conjugate of the forward transform of the conjugate.
    for (auto& v : spectrum) v = std::conj(v);
    const std::vector<std::complex<double>> time = fourierTransform(spectrum);
    std::vector<double> samples(frames);
    // Each bin pair contributes twice the real part of a unit complex
    // Gaussian (variance 2 each), so the sum has variance 4 per pair.
    const double scale = 1 / std::sqrt(4.0 * static_cast<double>(bins));
    for (size_t n = 0; n < frames; ++n) samples[n] = time[n].real() * scale;
    return samples;
}

std::vector<double> decaying(std::vector<double> signal, double sampleRate, double rt60) {
    for (size_t n = 0; n < signal.size(); ++n) {
        signal[n] *= std::pow(10.0, -3.0 * static_cast<double>(n) / sampleRate / rt60);
    }
    return signal;
}

std::vector<float> interleave(const std::vector<std::vector<double>>& channels, size_t silentFrames) {
    const size_t width = channels.size(), frames = channels[0].size();
    std::vector<float> out(width * (silentFrames + frames), 0.0f);
    for (size_t c = 0; c < width; ++c) {
        for (size_t n = 0; n < frames; ++n) out[(silentFrames + n) * width + c] = static_cast<float>(channels[c][n]);
    }
    return out;
}
