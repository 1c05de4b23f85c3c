// Whether any block of Duskhaven Hall costs far more than the others: 60 s
// of stereo noise at 48 kHz through the Hall at its defaults, in blocks of
// 256, five times from prepare; for each block the fastest of the five
// runs (what the machine's own interruptions cannot have slowed every time),
// then the slowest of those against their median. A grid step that did all
// the lines' work in one frame, or a ring's wrap done at once, would show
// here as a block several times the median.
//
//   build/bench/duskhaven_hall_bursts [runs]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/FlushToZero.h"
#include "hall/DuskhavenHall.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 256;
constexpr int kSeconds = 60;
constexpr int kBlocks = kSeconds * kRate / kBlock;
constexpr double kAllowed = 3;

// A linear congruential generator's noise, the same every run, at -12 dBFS.
std::vector<float> noise(size_t samples, uint32_t seed) {
    std::vector<float> out(samples);
    for (float& x : out) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<float>(static_cast<int32_t>(seed)) * 0x1p-33f;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    setFlushToZero(true);  // as run sets it for every block
    const size_t frames = static_cast<size_t>(kBlocks) * kBlock;
    const std::vector<float> left = noise(frames, 1), right = noise(frames, 2);
    std::vector<float> outLeft(kBlock), outRight(kBlock);
    std::vector<double> fastest(kBlocks, 1e300);
    auto hall = std::make_unique<DuskhavenHall>();
    using Clock = std::chrono::steady_clock;
    for (int run = 0; run < runs; ++run) {
        hall->prepare(kRate);
        for (int block = 0; block < kBlocks; ++block) {
            const size_t at = static_cast<size_t>(block) * kBlock;
            const float* in[2] = {left.data() + at, right.data() + at};
            float* out[2] = {outLeft.data(), outRight.data()};
            const Clock::time_point start = Clock::now();
            hall->process(kBlock, in, out);
            const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
            fastest[block] = std::min(fastest[block], ns);
        }
    }
    std::vector<double> sorted = fastest;
    std::nth_element(sorted.begin(), sorted.begin() + kBlocks / 2, sorted.end());
    const double median = sorted[kBlocks / 2];
    const auto slowest = std::max_element(fastest.begin(), fastest.end());
    const int at = static_cast<int>(slowest - fastest.begin());
    const double ratio = *slowest / median;
    std::printf("Duskhaven Hall at its defaults, %d s at %d Hz in blocks of %d, the fastest of %d runs per block\n",
                kSeconds, kRate, kBlock, runs);
    std::printf("  median block   %8.2f us (%.2f ns per frame)\n", median / 1000, median / kBlock);
    std::printf("  slowest block  %8.2f us, block %d (%.3f s)\n", *slowest / 1000, at,
                static_cast<double>(at) * kBlock / kRate);
    std::printf("  slowest / median %.2f (at most %.0f)\n", ratio, kAllowed);
    return 0;
}
