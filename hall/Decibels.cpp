#include "hall/Decibels.h"

#include "mix/Exponential.h"

namespace hall {
namespace {

constexpr double kLn10 = 2.30258509299404568402;
constexpr float kSilenceDb = -60;

}  // namespace

double powerOfTen(double x) { return exponential(x * kLn10); }

float gainForDecibels(float db) {
    if (db <= kSilenceDb) return 0;
    return static_cast<float>(powerOfTen(db / 20.0));
}

}  // namespace hall
