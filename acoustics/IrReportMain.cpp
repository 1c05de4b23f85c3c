// ir_report IMPULSE.wav [--noise-floor]
//
// Prints every measure of acoustics/README.md for an impulse response, one
// "key value" pair a line ("-" where a measure gives no figure), over the
// windows a tail is judged by, all after the first sound:
//   rt60_<band>_s, range_<band>  RT60 of each octave band, T30 or T20
//                                (--noise-floor: truncated at the floor)
//   rt60_mid_s                   the mean of the 500 Hz and 1 kHz bands
//   echo_density                 mean over 50 to 500 ms
//   colour_db                    over 0.2 to 1.2 s, or 0.1 to 0.5 RT60
//                                when rt60_mid_s is under 2 s
//   flutter_db                   from 0.1 s over 0.6 RT60, at most 1.5 s
//   stereo_correlation           over 0.1 to 1 s
//   fine_structure_correlation   0.3 to 0.8 s against 0.8 to 1.3 s
//   slap_share, slap_at_s        the largest 1 ms share and where it starts
// The windows that depend on the RT60 take rt60_mid_s; without it, those of
// a long tail.
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "acoustics/BandDecay.h"
#include "acoustics/EchoDensity.h"
#include "acoustics/Flutter.h"
#include "acoustics/SlapShare.h"
#include "acoustics/SoundFile.h"
#include "acoustics/StereoCorrelation.h"
#include "acoustics/TailColour.h"
#include "acoustics/TailMovement.h"

namespace {

constexpr double kShortTailSeconds = 2;

void print(const char* key, const std::optional<double>& value, const char* format = "%.3f") {
    std::printf("%s ", key);
    if (value) {
        std::printf(format, *value);
    } else {
        std::printf("-");
    }
    std::printf("\n");
}

std::optional<double> midBandRt60(const std::vector<BandDecay>& bands) {
    double sum = 0;
    int count = 0;
    for (const BandDecay& band : bands) {
        if ((band.centreHz == 500 || band.centreHz == 1000) && band.fit) {
            sum += band.fit->rt60Seconds;
            ++count;
        }
    }
    if (count < 2) return std::nullopt;
    return sum / count;
}

}  // namespace

int main(int argc, char** argv) {
    const bool noiseFloor = argc == 3 && std::strcmp(argv[2], "--noise-floor") == 0;
    if (argc < 2 || argc > 3 || (argc == 3 && !noiseFloor)) {
        std::fprintf(stderr, "usage: %s IMPULSE.wav [--noise-floor]\n", argv[0]);
        return 1;
    }
    try {
        const Sound sound = readSound(argv[1]);
        const std::vector<float>& s = sound.samples;
        const int channels = sound.channels;
        const double rate = sound.sampleRate;
        std::printf("sample_rate %d\n", sound.sampleRate);

        const std::vector<BandDecay> bands =
            measureBandDecays(s, channels, rate, noiseFloor ? ResponseEnd::NoiseFloor : ResponseEnd::EndOfResponse);
        for (const BandDecay& band : bands) {
            const std::string hz = std::to_string(static_cast<int>(band.centreHz));
            print(("rt60_" + hz + "_s").c_str(),
                  band.fit ? std::optional<double>(band.fit->rt60Seconds) : std::nullopt);
            std::printf("range_%s %s\n", hz.c_str(), decayRangeName(band.range));
        }
        const std::optional<double> rt60 = midBandRt60(bands);
        print("rt60_mid_s", rt60);

        print("echo_density", measureEchoDensity(s, channels, rate).mean);
        const bool shortTail = rt60 && *rt60 < kShortTailSeconds;
        print("colour_db", shortTail ? tailColourDb(s, channels, rate, 0.1 * *rt60, 0.5 * *rt60)
                                     : tailColourDb(s, channels, rate, 0.2, 1.2));
        const double flutterSpan = rt60 && 0.6 * *rt60 < 1.5 ? 0.6 * *rt60 : 1.5;
        print("flutter_db", flutterDb(s, channels, rate, 0.1, flutterSpan));
        print("stereo_correlation", stereoCorrelation(s, channels, rate, 0.1, 1.0));
        print("fine_structure_correlation", fineStructureCorrelation(s, channels, rate, {0.3, 0.8}, {0.8, 1.3}));
        const std::optional<Slap> slap = largestWindowShare(s, channels, rate);
        print("slap_share", slap ? std::optional<double>(slap->share) : std::nullopt, "%.4f");
        print("slap_at_s", slap ? std::optional<double>(slap->startSecondsAfterSound) : std::nullopt, "%.4f");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
