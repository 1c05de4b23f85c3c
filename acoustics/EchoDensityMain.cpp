// echo_density IMPULSE.wav [START_S END_S]
//
// Prints the normalized echo density of an impulse response (Abel and Huang,
// 20 ms windows): its mean and its smallest window between START_S and END_S
// seconds after the first non-zero frame (default 0.05 and 0.5), over all
// channels, one "key value" pair a line. About 1 is a tail as dense as noise;
// near 0 is separate echoes.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "acoustics/EchoDensity.h"
#include "acoustics/SoundFile.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s IMPULSE.wav [START_S END_S]\n", argv[0]);
        return 1;
    }
    try {
        const Sound sound = readSound(argv[1]);
        const double start = argc == 4 ? std::atof(argv[2]) : 0.05;
        const double end = argc == 4 ? std::atof(argv[3]) : 0.5;
        const EchoDensity density = measureEchoDensity(sound.samples, sound.channels, sound.sampleRate, start, end);
        std::printf("echo_density_mean %.3f\n", density.mean);
        std::printf("echo_density_min %.3f\n", density.minimum);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
