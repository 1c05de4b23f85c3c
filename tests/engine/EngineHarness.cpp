/*
 * Gives the engine tests prepared engines, runs of a stereo signal through a chosen processing
 * form, and a comparison of two engines' state. The form is a member function pointer, so one loop
 * drives them all. The engine keeps its state between runs, so a later run continues from where
 * the last one ended.
 */
#include "tests/engine/EngineHarness.h"

#include <algorithm>
#include <cstring>

const std::vector<ProcessForm> kProcessForms = {
    {"process", &Duskhaven::process},
    {"processPlain", &Duskhaven::processPlain},
};

std::string processFormName(const testing::TestParamInfo<ProcessForm>& info) { return info.param.name; }

void PrintTo(const ProcessForm& form, std::ostream* out) { *out << form.name; }

std::unique_ptr<Duskhaven> preparedEngine(int rate) {
    auto engine = std::make_unique<Duskhaven>();
    engine->prepare(rate);
    return engine;
}

Stereo processInBlocks(Duskhaven& engine, ProcessFunction form, const Stereo& input, const std::vector<int>& lengths) {
    Stereo output = silentStereo(input.size());
    size_t done = 0;
    for (size_t block = 0; done < input.size(); ++block) {
        // With 10 samples and lengths {4, 3} the blocks are 4, 3 and 3, the last cut from 4. The
        // list must not be empty, and must hold a positive length, or done never advances.
        const int length = std::min<int>(lengths[block % lengths.size()], static_cast<int>(input.size() - done));
        const float* inputs[] = {input.left.data() + done, input.right.data() + done};
        float* outputs[] = {output.left.data() + done, output.right.data() + done};
        (engine.*form)(length, inputs, outputs);
        done += static_cast<size_t>(length);
    }
    return output;
}

Stereo processWhole(Duskhaven& engine, ProcessFunction form, const Stereo& input) {
    return processInBlocks(engine, form, input, {static_cast<int>(input.size())});
}

namespace {

template <typename Field>
bool sameField(const Field& a, const Field& b) {
    // Compares bits, so equal NaNs match while 0.0 and -0.0 differ. An array field is compared
    // whole.
    return std::memcmp(&a, &b, sizeof(Field)) == 0;
}

}  // namespace

std::string stateDifference(const Duskhaven& a, const Duskhaven& b) {
#define DUSKHAVEN_COMPARE(field) \
    if (!sameField(a.field, b.field)) return #field;
    for (int comb = 0; comb < kCombs; ++comb) {
        // ring gives only a pointer, so the byte count comes from kCombTable.
        if (std::memcmp(a.ring(Comb(comb)), b.ring(Comb(comb)), sizeof(float) * kCombTable[comb].ringSize) != 0) {
            return "ring " + std::to_string(comb);
        }
    }
    DUSKHAVEN_COMPARE(smoothDecay)
    DUSKHAVEN_COMPARE(smoothRoom)
    DUSKHAVEN_COMPARE(clampedRoom)
    DUSKHAVEN_COMPARE(sumLeft)
    DUSKHAVEN_COMPARE(dcLeft)
    DUSKHAVEN_COMPARE(sumRight)
    DUSKHAVEN_COMPARE(dcRight)
    DUSKHAVEN_COMPARE(decay)
    DUSKHAVEN_COMPARE(roomSize)
    DUSKHAVEN_COMPARE(tailLevel)
    DUSKHAVEN_COMPARE(writeIndex)
    DUSKHAVEN_COMPARE(quietFrames)
#undef DUSKHAVEN_COMPARE
    return "";
}
