/*
 * Builds the golden vector's source text in memory: it fills both input channels, runs them
 * through processPlain block by block under the schedule, then prints input and output as tables
 * of bit patterns. The engine carries its state from block to block, so the blocks must run in
 * schedule order.
 */
#include "tests/engine/GoldenVectorSource.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/Duskhaven.h"
#include "tests/engine/GoldenSchedule.h"
#include "tests/support/FloatBits.h"
#include "tests/support/WhiteNoise.h"

namespace {

// This text is part of the string compared with the checked-in file, so any edit here needs that
// file written again.
const char kHeader[] =
    "// Written by golden_vector_source (tests/engine/GoldenVectorSource.cpp); to\n"
    "// write it again: build/tests/engine/golden_vector_source > tests/engine/GoldenVector.cpp\n"
    "// The input: an impulse of 1.0 on the left at sample 0, then noise in\n"
    "// [-0.25, 0.25) from a linear congruential generator seeded with 20261218, on\n"
    "// the right from sample 101 and on both channels from 160, left drawn first.\n"
    "// The output: Duskhaven::processPlain of a freshly prepared engine under\n"
    "// kGoldenSchedule. GoldenVector.CheckedInFileHasNotDriftedFromItsGenerator\n"
    "// holds this file to the generator's text; the independent model in\n"
    "// tests/reference gives the same output, and GoldenOutputTest.cpp checks it\n"
    "// by hand.\n"
    "#include \"tests/engine/GoldenSchedule.h\"\n";

constexpr int kRightNoiseFrom = 101;
constexpr int kLeftNoiseFrom = 160;

void appendTable(std::string& text, const char* name, const float (&samples)[2][kGoldenSamples]) {
    text += "\nconst uint32_t ";
    text += name;
    text += "[kGoldenSamples][2] = {\n";
    for (int n = 0; n < kGoldenSamples; ++n) {
        char pair[32];
        // Hexadecimal bits keep each float exact, where decimal could round; 1.0f prints as
        // 0x3f800000u. A pair takes 27 characters and the terminator, within the 32.
        std::snprintf(pair, sizeof pair, "{0x%08xu, 0x%08xu},", static_cast<unsigned>(bitsOf(samples[0][n])),
                      static_cast<unsigned>(bitsOf(samples[1][n])));
        text += n % 4 == 0 ? "    " : " ";
        text += pair;
        if (n % 4 == 3) text += "\n";
    }
    text += "};\n";
}

}  // namespace

std::string goldenVectorSource() {
    float input[2][kGoldenSamples];
    float output[2][kGoldenSamples];
    WhiteNoise noise(20261218u, 0.25f);
    for (int n = 0; n < kGoldenSamples; ++n) {
        // Both channels draw from one generator, so order matters: samples 101 to 159 give the
        // right channel 59 draws, then at 160 the left takes the 60th and the right the 61st.
        input[0][n] = n == 0 ? 1.0f : n >= kLeftNoiseFrom ? noise.next() : 0.0f;
        input[1][n] = n >= kRightNoiseFrom ? noise.next() : 0.0f;
    }

    const auto engine = std::make_unique<Duskhaven>();
    engine->prepare(48000);
    int done = 0;
    // The lengths must add up to kGoldenSamples, as 64 + 37 + 100 + 75 + 101 + 135 = 512 does;
    // more would overrun the arrays, fewer would leave output's end uninitialised.
    for (const GoldenBlock& block : kGoldenSchedule) {
        engine->decay = block.decay;
        engine->roomSize = block.roomSize;
        engine->tailLevel = block.tailLevel;
        const float* inputs[] = {input[0] + done, input[1] + done};
        float* outputs[] = {output[0] + done, output[1] + done};
        engine->processPlain(block.length, inputs, outputs);
        done += block.length;
    }

    std::string text = kHeader;
    appendTable(text, "kGoldenInput", input);
    appendTable(text, "kGoldenOutput", output);
    return text;
}
