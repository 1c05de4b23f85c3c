/*
 * Filters each channel through one octave band at a time, adds up the squares and hands the summed
 * energy to one of two routes picked by ResponseEnd. One integrates to the last frame and lets
 * fitDecay reject a range; the other cuts the energy at the noise floor and picks the range from
 * the dynamic range found there. Both leave the fit empty exactly when the range is None.
 */
#include "acoustics/BandDecay.h"

#include "acoustics/NoiseTruncation.h"
#include "acoustics/OctaveBand.h"
#include "acoustics/Response.h"

namespace {

constexpr double kTopDb = -5;
constexpr double kT30BottomDb = -35;
constexpr double kT20BottomDb = -25;
// Each is the range's bottom plus 10 dB, 35 + 10 and 25 + 10, the margin fitDecay also keeps.
constexpr double kT30DynamicRangeDb = 45;
constexpr double kT20DynamicRangeDb = 35;

BandDecay fitToTheEnd(double centreHz, const std::vector<double>& energy, double sampleRate) {
    const std::vector<double> curve = schroederCurveDb(energy);
    // T30 goes first, as it asks more: lost energy estimated at -40 dB fails its limit of -45 but
    // meets T20's of -35.
    if (auto fit = fitDecay(curve, sampleRate, kTopDb, kT30BottomDb)) return {centreHz, DecayRange::T30, fit};
    if (auto fit = fitDecay(curve, sampleRate, kTopDb, kT20BottomDb)) return {centreHz, DecayRange::T20, fit};
    return {centreHz, DecayRange::None, std::nullopt};
}

BandDecay fitAboveTheFloor(double centreHz, std::vector<double> energy, double sampleRate) {
    const std::optional<NoiseTruncation> truncation = truncateAtNoiseFloor(energy, sampleRate);
    if (!truncation) return {centreHz, DecayRange::None, std::nullopt};
    energy.resize(truncation->endFrame);
    const std::vector<double> curve = schroederCurveDb(energy);
    const double range = truncation->dynamicRangeDb;
    const DecayRange used = range >= kT30DynamicRangeDb   ? DecayRange::T30
                            : range >= kT20DynamicRangeDb ? DecayRange::T20
                                                          : DecayRange::None;
    if (used == DecayRange::None) return {centreHz, used, std::nullopt};
    const auto fit = fitDecayLine(curve, sampleRate, kTopDb, used == DecayRange::T30 ? kT30BottomDb : kT20BottomDb);
    // A failed fit turns the range back to None; T30 is not retried as T20 here.
    return {centreHz, fit ? used : DecayRange::None, fit};
}

}  // namespace

const char* decayRangeName(DecayRange range) {
    switch (range) {
        case DecayRange::T30: return "T30";
        case DecayRange::T20: return "T20";
        case DecayRange::None: break;
    }
    return "-";
}

std::vector<BandDecay> measureBandDecays(const std::vector<float>& interleaved, int channels, double sampleRate,
                                         ResponseEnd end) {
    // One onset for all channels keeps them aligned, so energy[i] adds the same instant of each.
    const size_t onset = firstSoundFrame(interleaved, channels);
    std::vector<std::vector<double>> responses;
    for (int c = 0; c < channels; ++c) responses.push_back(channelSamples(interleaved, channels, c, onset));
    std::vector<BandDecay> bands;
    for (double centre : kOctaveCentresHz) {
        if (!octaveBandFits(centre, sampleRate)) continue;
        std::vector<double> energy;
        for (const std::vector<double>& response : responses) {
            const std::vector<double> band = octaveBandFiltered(response, centre, sampleRate);
            energy.resize(band.size(), 0.0);
            // Squaring before adding keeps channels of opposite sign from cancelling.
            for (size_t i = 0; i < band.size(); ++i) energy[i] += band[i] * band[i];
        }
        bands.push_back(end == ResponseEnd::EndOfResponse ? fitToTheEnd(centre, energy, sampleRate)
                                                          : fitAboveTheFloor(centre, energy, sampleRate));
    }
    return bands;
}
