/*
 * Builds a low and a high shelf as four second-order sections in series, and turns that design
 * into filter coefficients or its power gain at one frequency. Gains are limited before the
 * design, so the sections only ever see bounded values.
 */
#include "hall/Shelves.h"

#include <algorithm>

namespace hall {
namespace {

// Butterworth of the fourth order: 2 cos(π/8) and 2 cos(3π/8).
constexpr double kSectionDamping[2] = {1.84775906502257351225, 0.76536686473017954346};

}  // namespace

double limitedShelfDb(double db) {
    // Only a NaN differs from itself; clamp's comparisons would let it through.
    if (!(db == db)) return 0;
    return std::clamp(db, -kShelfLimitDb, kShelfLimitDb);
}

ShelfFilters ShelfDesign::coefficients() const {
    ShelfFilters filters;
    for (int s = 0; s < kShelfSections; ++s) filters.section[s] = section[s].coefficients();
    return filters;
}

LineFilters ShelfDesign::lineFilters() const {
    LineFilters filters;
    double gain = 1;
    for (int s = 0; s < kShelfSections; ++s) {
        filters.section[s] = section[s].unitCoefficients();
        // The product stays in double and is rounded to float once, after the loop.
        gain *= section[s].m0;
    }
    filters.gain = static_cast<float>(gain);
    return filters;
}

double ShelfDesign::powerGain(double tangent) const {
    double gain = 1;
    for (const SvfDesign& s : section) gain *= s.powerGain(tangent);
    return gain;
}

ShelfDesign shelves(const Crossovers& crossovers, double lowDb, double highDb, double scale) {
    // Each section takes half the shelf's gain.
    const ShelfGain low = shelfGain(limitedShelfDb(lowDb) / 2);
    // A request of -30 dB is held to -24, so each section gets -12.
    const ShelfGain high = shelfGain(limitedShelfDb(highDb) / 2);
    // Sections multiply, so scale goes into the first alone; in all four it would count four
    // times.
    return {{lowShelf(crossovers.low, kSectionDamping[0], low, scale),
             lowShelf(crossovers.low, kSectionDamping[1], low, 1),
             highShelf(crossovers.high, kSectionDamping[0], high, 1),
             highShelf(crossovers.high, kSectionDamping[1], high, 1)}};
}

}  // namespace hall
