/*
 * Moves whole sound files between disk and memory through libsndfile. Both directions open,
 * transfer in one call, close, then compare the frame count, so a partial transfer becomes an
 * exception.
 */
#include "acoustics/SoundFile.h"

#include <stdexcept>

#include <sndfile.h>

namespace {

[[noreturn]] void fail(const std::string& path, SNDFILE* file) {
    throw std::runtime_error(path + ": " + sf_strerror(file));
}

}  // namespace

Sound readSound(const std::string& path) {
    // libsndfile expects the format field to be zero when opening for reading.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    // A failed open leaves no handle; sf_strerror given null reports that failure instead.
    if (!file) fail(path, nullptr);
    Sound sound;
    sound.sampleRate = info.samplerate;
    sound.channels = info.channels;
    sound.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t read = sf_readf_float(file, sound.samples.data(), info.frames);
    // Closed before the count is checked, so the throw below does not leak the handle.
    sf_close(file);
    if (read != info.frames) throw std::runtime_error(path + ": short read");
    return sound;
}

void writeSound(const std::string& path, const Sound& sound) {
    SF_INFO info{};
    info.samplerate = sound.sampleRate;
    info.channels = sound.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) fail(path, nullptr);
    // The transfer functions with an f count frames, not single samples: 96000 stereo samples are
    // 48000 frames.
    const sf_count_t frames = static_cast<sf_count_t>(sound.samples.size()) / sound.channels;
    const sf_count_t written = sf_writef_float(file, sound.samples.data(), frames);
    sf_close(file);
    if (written != frames) throw std::runtime_error(path + ": short write");
}
