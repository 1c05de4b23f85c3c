#pragma once

#include <cstddef>
#include <vector>

// Test signals whose measures are known without the meters: Gaussian noise,
// whole or confined to a band, and exponential decays of it.

std::vector<double> gaussianNoise(size_t frames, unsigned seed);

// Stationary Gaussian noise whose spectrum is flat between lowHz and highHz
// and exactly zero outside (periodic over its length), of unit power.
std::vector<double> bandNoise(size_t frames, double sampleRate, double lowHz, double highHz, unsigned seed);

// The signal with its energy falling 60 dB every rt60 seconds from frame 0.
std::vector<double> decaying(std::vector<double> signal, double sampleRate, double rt60);

// Channels of equal length as an interleaved float response, after
// `silentFrames` of silence.
std::vector<float> interleave(const std::vector<std::vector<double>>& channels, size_t silentFrames = 0);
