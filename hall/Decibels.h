#pragma once

namespace hall {

// Powers of ten and decibel gains from additions, multiplications and exact
// scalings by powers of two, so that no coefficient of the Hall depends on
// the C library.

// 10^x.
double powerOfTen(double x);

// The amplitude factor of `db` decibels, 10^(db / 20); -60 dB and below are
// silence, exactly 0, as for the levels of the Mix.
float gainForDecibels(float db);

}  // namespace hall
