// pink_noise OUT.wav SECONDS [RATE [SEED [RMS_DBFS]]]
//
// Writes stereo pink noise, 20 Hz to 20 kHz, two independent noises (seeds
// SEED and SEED + 1), as 32-bit float WAV: by default at 48000 Hz, seed 1,
// -12 dBFS RMS. The same arguments give the same file on every machine but
// for the level's last bit: dBFS becomes a linear gain through the C
// library's pow (pinkNoise itself takes the linear RMS and is bit-exact).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "acoustics/PinkNoise.h"
#include "acoustics/SoundFile.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 6) {
        std::fprintf(stderr, "usage: %s OUT.wav SECONDS [RATE [SEED [RMS_DBFS]]]\n", argv[0]);
        return 1;
    }
    const double seconds = std::atof(argv[2]);
    const int rate = argc > 3 ? std::atoi(argv[3]) : 48000;
    const unsigned long long seed = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 1;
    const double rmsDbfs = argc > 5 ? std::atof(argv[5]) : -12;
    if (!(seconds > 0) || rate < 1000 || !(rmsDbfs < 0)) {
        std::fprintf(stderr, "%s: SECONDS above 0, RATE of 1000 Hz or more, RMS_DBFS below 0\n", argv[0]);
        return 1;
    }
    try {
        const size_t frames = static_cast<size_t>(seconds * rate);
        writeSound(argv[1], {rate, 2, stereoPinkNoise(frames, rate, seed, std::pow(10.0, rmsDbfs / 20))});
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
