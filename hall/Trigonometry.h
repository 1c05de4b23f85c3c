#pragma once

namespace hall {

// Sine, cosine and tangent of an angle given in turns (1 turn = 2π), from
// additions and multiplications only, so that the Hall's filter coefficients
// and modulation come out with the same bits on every platform. Accurate to
// a few units in the last place of a double for any finite argument whose
// fraction of a turn a double still holds (|turns| below 2^40 or so).
double sineOfTurns(double turns);
double cosineOfTurns(double turns);
// Unbounded towards a quarter turn; +infinity exactly there.
double tangentOfTurns(double turns);

// sines[i] = sineOfTurns(turns[i]), the same bits, for turns from 0 up to
// 2^31, in loops over the values that the compiler runs in vectors.
void sinesOfTurns(const double* turns, double* sines, int count);

}  // namespace hall
