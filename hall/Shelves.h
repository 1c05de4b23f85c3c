#pragma once

#include "hall/StateVariableFilter.h"

namespace hall {

// The crossovers as the prewarped tangents tan(π f / rate) that the
// filters take.
struct Crossovers {
    double low, high;
};

// The shelf pair that the network's lines absorb with and that the tone
// correction shapes with: a low shelf at the low crossover and a high shelf
// at the high one, each of the fourth order (two sections with the
// Butterworth dampings of that order, half the gain each). A second-order
// shelf reaches too far: an octave from its corner it still has 7 % of its
// gain, which made the band there decay 12 % too fast or 10 % too slowly
// where the curve steps steeply; the fourth order has 0.4 %. Both are
// monotonic, so no frequency between the regions loses less than the slower
// region or more than the faster one.
//
// A shelf's slope is bounded (48 dB an octave), so a deeper shelf reaches
// further into its neighbour: at -48 dB it already takes 2.7 dB an octave
// before its corner. Each shelf is held within ±kShelfLimitDb. For a line
// that binds only where a region loses over 24 dB a pass more than the mid
// band, a region whose RT60 is a few line lengths at most.
inline constexpr int kShelfSections = 4;
inline constexpr double kShelfLimitDb = 24;

// A shelf's gain in dB as the shelves take it: within the limit; one that
// is not a number, from a design pushed past what doubles hold, is none.
double limitedShelfDb(double db);

struct ShelfFilters {
    SvfCoefficients section[kShelfSections];
};

// The same as unit sections (StateVariableFilter.h) and the gain, the product
// of their m0s, that their input takes.
struct LineFilters {
    UnitSvfCoefficients section[kShelfSections];
    float gain;
};

struct ShelfDesign {
    SvfDesign section[kShelfSections];
    ShelfFilters coefficients() const;
    LineFilters lineFilters() const;
    double powerGain(double tangent) const;
};

// The low region's gain and the high region's, in dB relative to the mid
// band's; `scale` multiplies the whole response.
ShelfDesign shelves(const Crossovers& crossovers, double lowDb, double highDb, double scale);

}  // namespace hall
