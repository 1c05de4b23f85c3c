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

// ∫ from a to b of 10^(rate × n / 10) dn: the power that a stretch of the
// response keeps, in samples.
double keptPower(double rate, double a, double b) {
    const double k = rate * 0.23025850929940456840;  // ln 10 / 10
    if (k * b > -1e-9) return b - a;
    return std::max((powerOfTen(rate * a / 10) - powerOfTen(rate * b / 10)) / -k, kLeastGain);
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

ToneCorrection toneCorrection(const DecayRates& rates, double meanLength, double shortestLength, int sampleRate) {
    const double end = std::max(shortestLength + kToneWindowSeconds * sampleRate, meanLength + 1);
    const double mid = keptPower(rates.mid, meanLength, end);
    const auto correction = [&](double rate) { return powerRatioDb(mid / keptPower(rate, meanLength, end)); };
    return {correction(rates.low), correction(rates.high)};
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
