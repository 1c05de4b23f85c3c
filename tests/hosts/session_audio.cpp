// session_audio: the audio side of the Ardour sessions test.
//
//   session_audio fill TAKE CHANNEL
//       overwrites a take that Ardour recorded with channel CHANNEL (0 or 1) of
//       the test signal, keeping the file's format, rate and length, so that
//       the session plays a known signal.
//   session_audio write OUT LIKE CHANNEL...
//       writes those channels of the test signal as one 32-bit float file at
//       the rate and length of the file LIKE: the reference render's input.
//   session_audio compare RENDERED REFERENCE
//       exits 0 when both files have the same rate, channels and length and
//       every sample is equal as a number (-0.0 equals +0.0: a host's mixing
//       may add a zero that turns one into the other), and the render is not
//       silent after the signal has ended.
//
// The signal starts with a second of silence, so that a plug-in's control
// smoothing has settled on its fixed point before any sound arrives however
// long the host ran the plug-in before, then one channel has a burst of noise
// and a full-scale impulse, the other a quiet sine and an impulse of the
// other sign; after 1.5 s only the reverb's tail is left.
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

float signalSample(int channel, long frame, int rate) {
    const double t = static_cast<double>(frame) / rate;
    const long onset = rate;
    if (frame < onset) return 0.0f;
    if (channel == 0) {
        if (frame == onset + rate / 3) return 1.0f;
        if (t >= 1.1) return 0.0f;
        uint32_t noise = 12345u + static_cast<uint32_t>(frame) * 2654435761u;
        noise ^= noise >> 13;
        noise *= 1664525u;
        noise ^= noise >> 16;
        return 0.9f * static_cast<float>(static_cast<int32_t>(noise)) / 2147483648.0f;
    }
    if (frame == onset + rate / 4) return -1.0f;
    if (t >= 1.5) return 0.0f;
    return 0.3f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * t));
}

struct Audio {
    int rate = 0;
    int channels = 0;
    long frames = 0;
    std::vector<float> samples;  // interleaved
};

bool readAudio(const char* path, Audio& audio, SF_INFO& info) {
    info = SF_INFO{};
    SNDFILE* file = sf_open(path, SFM_READ, &info);
    if (!file) {
        std::fprintf(stderr, "%s: %s\n", path, sf_strerror(nullptr));
        return false;
    }
    audio.rate = info.samplerate;
    audio.channels = info.channels;
    audio.frames = static_cast<long>(info.frames);
    audio.samples.assign(static_cast<size_t>(audio.frames) * audio.channels, 0.0f);
    const sf_count_t read = sf_readf_float(file, audio.samples.data(), info.frames);
    sf_close(file);
    if (read != info.frames) {
        std::fprintf(stderr, "%s: read %lld of %lld frames\n", path, static_cast<long long>(read),
                     static_cast<long long>(info.frames));
        return false;
    }
    return true;
}

bool writeAudio(const char* path, SF_INFO info, const std::vector<float>& interleaved) {
    SNDFILE* file = sf_open(path, SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "%s: %s\n", path, sf_strerror(nullptr));
        return false;
    }
    const sf_count_t frames = static_cast<sf_count_t>(interleaved.size()) / info.channels;
    const sf_count_t written = sf_writef_float(file, interleaved.data(), frames);
    sf_close(file);
    if (written != frames) {
        std::fprintf(stderr, "%s: wrote %lld of %lld frames\n", path, static_cast<long long>(written),
                     static_cast<long long>(frames));
        return false;
    }
    return true;
}

int fill(const char* take, int channel) {
    Audio recorded;
    SF_INFO info;
    if (!readAudio(take, recorded, info)) return 1;
    if (recorded.channels != 1 || (info.format & SF_FORMAT_SUBMASK) != SF_FORMAT_FLOAT) {
        std::fprintf(stderr, "%s: a take is expected to be mono 32-bit float\n", take);
        return 1;
    }
    std::vector<float> signal(static_cast<size_t>(recorded.frames));
    for (long j = 0; j < recorded.frames; ++j) signal[j] = signalSample(channel, j, recorded.rate);
    return writeAudio(take, info, signal) ? 0 : 1;
}

int write(const char* path, const char* likePath, const std::vector<int>& channels) {
    Audio like;
    SF_INFO info;
    if (!readAudio(likePath, like, info)) return 1;
    const int rate = like.rate;
    const long frames = like.frames;
    info = SF_INFO{};
    info.samplerate = rate;
    info.channels = static_cast<int>(channels.size());
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    std::vector<float> interleaved(static_cast<size_t>(frames) * channels.size());
    for (long j = 0; j < frames; ++j) {
        for (size_t c = 0; c < channels.size(); ++c) {
            interleaved[j * channels.size() + c] = signalSample(channels[c], j, rate);
        }
    }
    return writeAudio(path, info, interleaved) ? 0 : 1;
}

int compare(const char* renderedPath, const char* referencePath) {
    Audio rendered, reference;
    SF_INFO info;
    if (!readAudio(renderedPath, rendered, info) || !readAudio(referencePath, reference, info)) return 1;
    if (rendered.rate != reference.rate || rendered.channels != reference.channels ||
        rendered.frames != reference.frames) {
        std::fprintf(stderr, "%s is %d Hz, %d channels, %ld frames; %s is %d Hz, %d channels, %ld frames\n",
                     renderedPath, rendered.rate, rendered.channels, rendered.frames, referencePath,
                     reference.rate, reference.channels, reference.frames);
        return 1;
    }
    long differences = 0;
    for (size_t i = 0; i < rendered.samples.size(); ++i) {
        if (rendered.samples[i] == reference.samples[i]) continue;
        if (differences++ == 0) {
            std::fprintf(stderr, "first difference at frame %zu, channel %zu: %a, expected %a\n",
                         i / rendered.channels, i % rendered.channels, rendered.samples[i], reference.samples[i]);
        }
    }
    if (differences > 0) {
        std::fprintf(stderr, "%ld of %zu samples differ\n", differences, rendered.samples.size());
        return 1;
    }
    // The reverb, not a pass-through or silence: each channel still sounds
    // after the signal has ended.
    const long tailStart = rendered.rate * 3 / 2;
    for (int c = 0; c < rendered.channels; ++c) {
        bool sounds = false;
        for (long j = tailStart; j < rendered.frames && !sounds; ++j) {
            sounds = rendered.samples[j * rendered.channels + c] != 0.0f;
        }
        if (!sounds) {
            std::fprintf(stderr, "%s: channel %d is silent after %ld frames\n", renderedPath, c, tailStart);
            return 1;
        }
    }
    return 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: session_audio fill TAKE CHANNEL\n"
                 "       session_audio write OUT LIKE CHANNEL...\n"
                 "       session_audio compare RENDERED REFERENCE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    if (command == "fill" && argc == 4) return fill(argv[2], std::atoi(argv[3]));
    if (command == "write" && argc >= 5) {
        std::vector<int> channels;
        for (int i = 4; i < argc; ++i) channels.push_back(std::atoi(argv[i]));
        return write(argv[2], argv[3], channels);
    }
    if (command == "compare" && argc == 4) return compare(argv[2], argv[3]);
    return usage();
}
