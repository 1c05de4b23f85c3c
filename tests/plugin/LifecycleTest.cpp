// Activation and deactivation as a host sees them: what comes out after an
// activate is what a new instance gives, whatever came before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "tests/support/HostModule.h"
#include "tests/support/HostedInstance.h"

namespace {

constexpr uint32_t kBlock = 4096;

class Lifecycle : public testing::Test {
protected:
    static bool silent(HostedInstance& h) {
        return std::all_of(h.output(0).begin(), h.output(0).end(), [](float v) { return v == 0.0f; }) &&
               std::all_of(h.output(1).begin(), h.output(1).end(), [](float v) { return v == 0.0f; });
    }
    static void feedImpulse(HostedInstance& h) {
        feedSilence(h);
        h.input(0)[0] = h.input(1)[0] = 1.0f;
        h.run(kBlock);
    }
    static void feedSilence(HostedInstance& h) {
        std::fill(h.input(0).begin(), h.input(0).end(), 0.0f);
        std::fill(h.input(1).begin(), h.input(1).end(), 0.0f);
        h.run(kBlock);
    }
    // Blocks of noise, long enough for every control to shape the output.
    static std::vector<float> noiseResponse(HostedInstance& h) {
        std::mt19937 random(3);
        std::uniform_real_distribution<float> fullScale(-1.0f, 1.0f);
        std::vector<float> response;
        for (int block = 0; block < 3; ++block) {
            for (int c = 0; c < 2; ++c) std::generate(h.input(c).begin(), h.input(c).end(), [&] { return fullScale(random); });
            h.run(kBlock);
            for (int c = 0; c < 2; ++c) response.insert(response.end(), h.output(c).begin(), h.output(c).end());
        }
        return response;
    }
    // The same bits as a new active instance with the given control ports.
    testing::AssertionResult soundsNew(HostedInstance& h, std::vector<float> controls = {0.81f, 0.8f, 0.81f}) {
        HostedInstance fresh{module.descriptor(), 48000, kBlock};
        fresh.activate();
        for (uint32_t p = 0; p < 3; ++p) fresh.control(p) = controls[p];
        const std::vector<float> expected = noiseResponse(fresh);
        const std::vector<float> actual = noiseResponse(h);
        if (std::memcmp(actual.data(), expected.data(), expected.size() * sizeof(float)) == 0) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "differs from a new instance";
    }
    // Inactive: the input comes out unchanged.
    static testing::AssertionResult passesThrough(HostedInstance& h) {
        for (int c = 0; c < 2; ++c) {
            for (uint32_t j = 0; j < kBlock; ++j) h.input(c)[j] = static_cast<float>(j % 97) * 0.01f - 0.4f * static_cast<float>(c);
        }
        h.run(kBlock);
        if (h.output(0) == h.input(0) && h.output(1) == h.input(1)) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the output is not the input";
    }

    HostModule module;
    HostedInstance host{module.descriptor(), 48000, kBlock};
};

}  // namespace

// The tail left in the delay lines by one active period must not leak into the next.
TEST_F(Lifecycle, ReactivationClearsTheTail) {
    host.activate();
    feedImpulse(host);
    feedSilence(host);
    ASSERT_FALSE(silent(host)) << "the impulse rings on without reactivation";

    host.activate();
    feedImpulse(host);
    host.deactivate();
    host.activate();
    feedSilence(host);
    EXPECT_TRUE(silent(host));
    feedImpulse(host);
    host.activate();
    EXPECT_TRUE(soundsNew(host)) << "activate leaves nothing of the impulse or of the smoothing";
}

// Activation resets both the engine's controls and the plug-in's cache of the
// ports: with the ports back at their defaults nothing is taken and the engine
// runs on its own defaults; with the ports left where they were, they differ
// from the cache again and the next block takes them.
TEST_F(Lifecycle, ActivationResetsTheCacheAndTheEngineControls) {
    const std::vector<float> moved = {0.3f, 2.0f, 0.5f};
    for (bool portsBack : {true, false}) {
        SCOPED_TRACE(portsBack ? "ports back at their defaults" : "ports left moved");
        HostedInstance subject{module.descriptor(), 48000, kBlock};
        subject.activate();
        for (uint32_t p = 0; p < 3; ++p) subject.control(p) = moved[p];
        feedImpulse(subject);
        subject.deactivate();
        subject.activate();
        EXPECT_EQ(subject.control(0), 0.3f) << "the host's buffer is not touched";
        if (portsBack) {
            for (uint32_t p = 0; p < 3; ++p) subject.control(p) = std::vector<float>{0.81f, 0.8f, 0.81f}[p];
            EXPECT_TRUE(soundsNew(subject));
        } else {
            EXPECT_TRUE(soundsNew(subject, moved));
        }
    }
}

TEST_F(Lifecycle, DeactivateWithoutActivateChangesNothing) {
    host.deactivate();
    EXPECT_TRUE(passesThrough(host));
    host.activate();
    EXPECT_TRUE(soundsNew(host));
}

TEST_F(Lifecycle, DeactivateStopsTheProcessing) {
    host.activate();
    host.control(0) = 0.4f;
    feedImpulse(host);
    host.deactivate();
    EXPECT_TRUE(passesThrough(host));
}

// A whole life, released by the fixture's cleanup: the sanitizer build's leak
// checker would report anything left.
TEST_F(Lifecycle, FullLifeEndsInCleanup) {
    host.run(64);
    host.activate();
    feedImpulse(host);
    host.deactivate();
    host.activate();
    host.activate();
    feedSilence(host);
    host.deactivate();
    EXPECT_TRUE(passesThrough(host));
}
