// steady_level SIGNAL.wav REFERENCE.wav START_S END_S
//
// Prints the power of a steady signal (a reverb's output for steady noise)
// and of a reference (the noise that drove it) over START_S to END_S after
// the files' first frame, and the difference, one "key value" pair a line:
//   power_db, reference_power_db   mean square over all channels, in dB
//   relative_power_db              power_db less reference_power_db
// "-" where the window does not lie inside a file or finds it silent. Exit
// status 1 on a bad argument, an unreadable file, or files whose rates or
// channel counts differ.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "acoustics/SoundFile.h"
#include "acoustics/SteadyLevel.h"

namespace {

void print(const char* key, const std::optional<double>& value) {
    if (value) {
        std::printf("%s %.3f\n", key, *value);
    } else {
        std::printf("%s -\n", key);
    }
}

bool parseSeconds(const char* text, double& seconds) {
    char* end = nullptr;
    seconds = std::strtod(text, &end);
    return end != text && *end == '\0' && seconds >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    double start = 0, end = 0;
    if (argc != 5 || !parseSeconds(argv[3], start) || !parseSeconds(argv[4], end) || !(end > start)) {
        std::fprintf(stderr, "usage: %s SIGNAL.wav REFERENCE.wav START_S END_S (0 <= START_S < END_S)\n", argv[0]);
        return 1;
    }
    try {
        const Sound signal = readSound(argv[1]);
        const Sound reference = readSound(argv[2]);
        if (signal.sampleRate != reference.sampleRate || signal.channels != reference.channels) {
            std::fprintf(stderr, "%s and %s differ in rate or channels\n", argv[1], argv[2]);
            return 1;
        }
        const int channels = signal.channels;
        const double rate = signal.sampleRate;
        print("power_db", powerDb(signal.samples, channels, rate, start, end));
        print("reference_power_db", powerDb(reference.samples, channels, rate, start, end));
        print("relative_power_db", relativePowerDb(signal.samples, reference.samples, channels, rate, start, end));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
