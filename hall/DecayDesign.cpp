#include "hall/DecayDesign.h"

#include <algorithm>

#include "hall/Decibels.h"
#include "hall/Logarithm.h"
#include "hall/Trigonometry.h"

namespace hall {
namespace {

constexpr double kPinkLowHz = 20;
constexpr double kPinkHighHz = 20000;
constexpr double kPinkPointsPerOctave = 6;
constexpr double kHighestShare = 0.45;  // of the rate: below Nyquist, with room for a shelf
constexpr double kLn2 = 0.69314718055994530942;
constexpr double kLog10Of2 = 0.30102999566398119521;
// Where a rate far below audio's makes a pass lose thousands of dB, the
// gains that would underflow to 0 stop here, so that no ratio of them is
// infinite or not a number.
constexpr double kLeastGain = 1e-30;

// The power that a region brings to the output over the first `passes`
// passes through the lines, per unit that each line takes in, for lines
// that keep `keptDb` of it a pass.
double powerOverPasses(int passes, const double (&keptDb)[kLines]) {
    double passGain = 0;
    for (double db : keptDb) passGain += std::max(powerOfTen(db / 10), kLeastGain);
    passGain /= kLines;
    double power = 0, kept = 1;
    for (int k = 0; k < passes; ++k) power += kept *= passGain;
    return power;
}

}  // namespace

double lossPerSample(double rt60Seconds, int sampleRate) { return -60.0 / (rt60Seconds * sampleRate); }

DecayRates decayRates(double decayTime, double lowRatio, double highRatio, int sampleRate) {
    return {lossPerSample(decayTime * lowRatio, sampleRate), lossPerSample(decayTime, sampleRate),
            lossPerSample(decayTime * highRatio, sampleRate)};
}

double prewarped(double hz, int sampleRate) { return tangentOfTurns(std::min(hz / sampleRate, kHighestShare) / 2); }

ShelfDesign lineAbsorption(const DecayRates& rates, const Crossovers& crossovers, double delay) {
    return shelves(crossovers, (rates.low - rates.mid) * delay, (rates.high - rates.mid) * delay,
                   powerOfTen(rates.mid * delay / 20));
}

double refillRatio(double rate, const double (&lengths)[kLines]) {
    double mean = 0;
    for (double d : lengths) mean += powerOfTen(rate * d / 10);
    mean = std::max(mean / kLines, kLeastGain);
    return (1 - mean) / mean;
}

ToneCorrection toneCorrection(const DecayRates& rates, const double (&lengths)[kLines], int sampleRate) {
    double shortest = lengths[0], mean = 0;
    for (double d : lengths) {
        shortest = std::min(shortest, d);
        mean += d / kLines;
    }
    const int passes = std::max(1, static_cast<int>((shortest + kToneWindowSeconds * sampleRate) / mean));
    double mid[kLines], low[kLines], high[kLines];
    for (int i = 0; i < kLines; ++i) {
        mid[i] = rates.mid * lengths[i];
        low[i] = mid[i] + limitedShelfDb((rates.low - rates.mid) * lengths[i]);
        high[i] = mid[i] + limitedShelfDb((rates.high - rates.mid) * lengths[i]);
    }
    const double reference = powerOverPasses(passes, mid);
    return {powerRatioDb(reference / powerOverPasses(passes, low)),
            powerRatioDb(reference / powerOverPasses(passes, high))};
}

ShelfDesign toneShelves(const ToneCorrection& correction, const Crossovers& crossovers) {
    return shelves(crossovers, correction.lowDb, correction.highDb, 1);
}

double tailPowerForPink(const ShelfDesign (&lines)[kLines], const ShelfDesign& tone, double tapWeight,
                        int sampleRate) {
    // At rates too low to hold the band, at least the octave below the top.
    const double top = std::min(kPinkHighHz, sampleRate * kHighestShare);
    const double bottom = std::min(kPinkLowHz, top / 2);
    const int points = static_cast<int>(kPinkPointsPerOctave * naturalLog(top / bottom) / kLn2);
    double sum = 0;
    for (int j = 0; j < points; ++j) {
        const double hz = bottom * powerOfTen((j + 0.5) / kPinkPointsPerOctave * kLog10Of2);
        const double tangent = tangentOfTurns(hz / sampleRate / 2);
        double meanGain = 0;
        for (const ShelfDesign& line : lines) meanGain += line.powerGain(tangent);
        meanGain = std::max(meanGain / kLines, kLeastGain);
        sum += tone.powerGain(tangent) * meanGain / (1 - meanGain);
    }
    return kLines * tapWeight * tapWeight * sum / points;
}

}  // namespace hall
