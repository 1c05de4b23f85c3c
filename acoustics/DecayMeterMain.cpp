// decay_meter IMPULSE.wav [CURVES.dat]
//
// Prints the reverberation time RT60 of an impulse response (T20: the energy
// decay curve fitted between -5 and -25 dB, extrapolated to -60 dB) and its
// peak level, one "key value" pair a line. The response starts at its first
// non-zero frame: silence before it, where a host let the plug-in settle, is
// not part of it. With CURVES.dat it also writes, every 10 ms from that
// start, the time in seconds, the short-time level (50 ms windows), the
// decay curve and the fitted line in dB, for plotting. Exit status 2 when the
// response does not decay far enough within the file to be measured.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <fstream>

#include "acoustics/EnergyDecay.h"
#include "acoustics/ShortTimeLevel.h"
#include "acoustics/SoundFile.h"

namespace {

constexpr double kFitUpperDb = -5;
constexpr double kFitLowerDb = -25;
constexpr double kRowSeconds = 0.01;
// Long enough to hold several of a comb bank's discrete echoes, so the level
// reads as an envelope rather than as the echoes one by one.
constexpr double kWindowSeconds = 0.05;
constexpr double kPlotFloorDb = -150;  // stands in for silence, which gnuplot cannot draw

double floored(double db) { return std::fmax(db, kPlotFloorDb); }

void writeCurves(const char* path, const Sound& sound, const std::vector<double>& energy,
                 const std::vector<double>& curveDb, const std::optional<DecayFit>& fit) {
    const size_t hop = static_cast<size_t>(kRowSeconds * sound.sampleRate);
    const size_t window = static_cast<size_t>(kWindowSeconds * sound.sampleRate);
    const std::vector<double> levels = shortTimeLevelDb(energy, window, hop);
    std::ofstream out(path);
    out << "# time_s level_db decay_curve_db fit_db\n";
    for (size_t w = 0; w < levels.size(); ++w) {
        const size_t frame = w * hop;
        const double t = static_cast<double>(frame) / sound.sampleRate;
        out << t << ' ' << floored(levels[w]) << ' ' << floored(curveDb[frame]) << ' ';
        if (fit) out << floored(fit->interceptDb + fit->slopeDbPerSecond * t) << '\n';
        else out << "?\n";
    }
    if (!out) throw std::runtime_error(std::string(path) + ": write failed");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s IMPULSE.wav [CURVES.dat]\n", argv[0]);
        return 1;
    }
    try {
        const Sound sound = readSound(argv[1]);
        std::vector<double> energy = frameEnergy(sound.samples, sound.channels);
        energy.erase(energy.begin(), std::find_if(energy.begin(), energy.end(), [](double e) { return e > 0; }));
        const std::vector<double> curveDb = schroederCurveDb(energy);
        const std::optional<DecayFit> fit = fitDecay(curveDb, sound.sampleRate, kFitUpperDb, kFitLowerDb);
        if (argc == 3) writeCurves(argv[2], sound, energy, curveDb, fit);

        std::printf("sample_rate %d\n", sound.sampleRate);
        std::printf("peak_dbfs %.2f\n", peakDbfs(sound.samples));
        if (!fit) {
            std::printf("rt60_s -\n");
            std::fprintf(stderr, "%s: the decay curve does not fall from %g to %g dB within the file\n", argv[1],
                         kFitUpperDb, kFitLowerDb);
            return 2;
        }
        std::printf("rt60_s %.3f\n", fit->rt60Seconds);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
