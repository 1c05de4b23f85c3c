// The demo's dry phrase (plucked notes and a snare, peaking at -18 dBFS),
// synthesised here with sox as scripts/demo.sh does, never reaches the
// engine's clip at any preset: with Wet at 0 dB and no diffusion the output
// is the engine's echoes times the make-up gain.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "acoustics/SoundFile.h"
#include "mix/MixPresets.h"
#include "tests/mix/MixHarness.h"
#include "tests/support/FlushToZeroFixture.h"

namespace {

class PhraseHeadroom : public FlushToZero {};

// Each note and both snare parts go to their own WAV in dir, and the last command mixes them into
// phrase.wav, which can be relied on only when this returns true. The shell sees dir in single
// quotes, so it must not contain one.
bool synthesisePhrase(const std::string& dir, int rate) {
    const std::string r = std::to_string(rate);
    // Start in seconds, pitch, then left and right gains on channel 1: "1v0.9 1v0.5" gives 0.9
    // left and 0.5 right. The pitch also names the file, so a repeated pitch would overwrite the
    // earlier note.
    const char* notes[][3] = {{"0.00", "E3", "1v0.9 1v0.5"}, {"0.35", "B3", "1v0.7 1v0.7"}, {"0.70", "E4", "1v0.5 1v0.9"},
                              {"1.05", "G#4", "1v0.8 1v0.6"}, {"2.10", "B4", "1v0.6 1v0.8"}};
    std::string parts;
    for (const auto& note : notes) {
        const std::string file = dir + "/note-" + note[1] + ".wav";
        const std::string command = "sox -R -n -r " + r + " -c 2 '" + file + "' synth 1.4 pluck " + note[1] +
                                    " fade q 0 1.4 1.0 remix " + note[2] + " pad " + note[0];
        if (std::system(command.c_str()) != 0) return false;
        parts += " '" + file + "'";
    }
    const std::string snare = "sox -R -n -r " + r + " -c 2 '" + dir +
                              "/snare-noise.wav' synth 0.18 whitenoise vol 0.5 highpass 400 fade q 0.001 0.18 0.17 pad 1.6";
    const std::string body =
        "sox -R -n -r " + r + " -c 2 '" + dir + "/snare-body.wav' synth 0.09 sine 185 fade q 0.001 0.09 0.08 pad 1.6";
    // The level is normalised after mixing, so the gains above set only the balance between parts.
    // The 6 s of silence at the end leave room for the reverb's tail.
    const std::string mixdown = "sox -R -m" + parts + " '" + dir + "/snare-noise.wav' '" + dir + "/snare-body.wav' -r " +
                                r + " -c 2 -b 32 -e float '" + dir + "/phrase.wav' gain -n -18 pad 0.2 6";
    return std::system(snare.c_str()) == 0 && std::system(body.c_str()) == 0 && std::system(mixdown.c_str()) == 0;
}

TEST_F(PhraseHeadroom, TheDemoPhraseStaysBelowTheEnginesClipAtEveryPreset) {
    char dir[] = "/tmp/duskhaven-phrase-XXXXXX";
    // mkdtemp writes the name over the Xs, so dir has to be a writable array.
    ASSERT_NE(mkdtemp(dir), nullptr);
    const int rate = 48000;
    ASSERT_TRUE(synthesisePhrase(dir, rate));
    const Sound phrase = readSound(std::string(dir) + "/phrase.wav");
    std::system(("rm -rf '" + std::string(dir) + "'").c_str());
    // Samples are interleaved, left first: frame 3 is at 6 and 7.
    Stereo in = silentStereo(phrase.samples.size() / 2);
    for (size_t i = 0; i < in.size(); ++i) {
        in.left[i] = phrase.samples[2 * i];
        in.right[i] = phrase.samples[2 * i + 1];
    }

    for (const MixPreset& preset : kMixPresets) {
        std::vector<Setting> settings = bareWet();
        settings.push_back({&DuskhavenMix::decayTime, preset.decayTime});
        settings.push_back({&DuskhavenMix::size, preset.size});
        settings.push_back({&DuskhavenMix::preDelayMs, preset.preDelay});
        settings.push_back({&DuskhavenMix::crossFeedPercent, preset.crossFeed});
        // A new mix for each preset keeps one preset's tail out of the next peak.
        auto mix = preparedMix(rate, settings);
        const Stereo out = runMix(*mix, in, 512);
        float peak = 0;
        for (size_t i = 0; i < out.size(); ++i) peak = std::fmax(peak, std::fmax(std::fabs(out.left[i]), std::fabs(out.right[i])));
        // At least 12 dB below the clip, so the same phrase at -6 dBFS fits too.
        EXPECT_LT(peak / mix->makeUpNow(), 0.25f) << preset.label;
    }
}

}  // namespace
