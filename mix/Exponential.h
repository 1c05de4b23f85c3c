#pragma once

// e^x from additions, multiplications and exact scalings by powers of two
// only, so that every platform computes the same bits: the controls that
// Duskhaven Mix derives with it (gains from decibels, comb feedback from a
// decay time) must not depend on the C library. Accurate to a few units in
// the last place of a double; 0 below -745, +infinity above 709.
double exponential(double x);
