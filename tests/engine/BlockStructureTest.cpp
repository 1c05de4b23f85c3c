/*
 * Checks that the output of each process form depends on the input samples alone, not on block
 * boundaries, the starting write position or shared buffers. A newly prepared engine processes
 * seeded noise as the reference, and a second one fed the same noise must match it bit for bit.
 * Each run needs its own engine, because processing leaves state behind that would change the next
 * run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "tests/engine/EngineHarness.h"
#include "tests/support/SameBits.h"
#include "tests/support/WhiteNoise.h"

class BlockStructure : public testing::TestWithParam<ProcessForm> {
protected:
    ProcessFunction form() const { return GetParam().function; }
};

// Anything kept per block instead of per sample (smoothing, positions) would
// make the output depend on where the host cuts the blocks.
TEST_P(BlockStructure, SplittingTheBlocksChangesNoSample) {
    const Stereo input = noise(6000, 7);
    auto whole = preparedEngine();
    const Stereo expected = processWhole(*whole, form(), input);
    const std::vector<std::vector<int>> splits = {{1}, {3}, {7, 1}, {127}, {1, 2, 3, 5, 8, 13}, {2047, 3}, {4999}};
    for (const auto& lengths : splits) {
        SCOPED_TRACE(testing::Message() << "first block length " << lengths[0]);
        auto split = preparedEngine();
        EXPECT_TRUE(sameBits(expected, processInBlocks(*split, form(), input, lengths)));
        // Equal output is not enough: a difference in state might only be heard after these 6000
        // samples.
        EXPECT_EQ(stateDifference(*whole, *split), "");
    }
}

TEST_P(BlockStructure, CountZeroOrNegativeTouchesNothing) {
    auto engine = preparedEngine();
    // Gives the engine some history first, so that a call which cleared or advanced its state
    // would differ from the copy taken next.
    processWhole(*engine, form(), noise(500, 3));
    const auto before = std::make_unique<Duskhaven>(*engine);
    for (int count : {0, -1, -64, INT_MIN}) {
        SCOPED_TRACE(testing::Message() << "count " << count);
        std::vector<float> left(64, 7.0f), right(64, 7.0f);
        const float* inputs[] = {nullptr, nullptr};  // reading any sample would fault
        float* outputs[] = {left.data(), right.data()};
        ((*engine).*form())(count, inputs, outputs);
        EXPECT_EQ(left, std::vector<float>(64, 7.0f));
        EXPECT_EQ(right, std::vector<float>(64, 7.0f));
        EXPECT_EQ(stateDifference(*before, *engine), "");
    }
}

// Every ring size divides 2^32, so the wrap of the write position is invisible.
TEST_P(BlockStructure, WriteIndexWrapsWithoutADiscontinuity) {
    const Stereo input = noise(3000, 11);
    auto reference = preparedEngine();
    const Stereo expected = processInBlocks(*reference, form(), input, {64});
    // The first start wraps to 0 after one sample and the second after 100, inside the second
    // block of 64. The third ends 1096 short of the wrap, and the last crosses the sign bit after
    // 8 samples at most.
    for (uint32_t start : {0xFFFFFFFFu, 0xFFFFFFFFu - 99u, 0xFFFFFFFFu - 4095u, 0x80000000u - 7u}) {
        SCOPED_TRACE(testing::Message() << "writeIndex " << start);
        auto engine = preparedEngine();
        engine->writeIndex = start;
        EXPECT_TRUE(sameBits(expected, processInBlocks(*engine, form(), input, {64})));
        // Unsigned addition wraps here too: 0xFFFFFFFF + 3000 gives 2999.
        EXPECT_EQ(engine->writeIndex, start + 3000u);
    }
}

// Each channel's input sample is read before its output sample is written.
TEST_P(BlockStructure, InPlaceBuffersGiveTheSameOutputAsSeparateOnes) {
    const Stereo input = noise(2000, 5);
    auto separate = preparedEngine();
    const Stereo expected = processInBlocks(*separate, form(), input, {256});

    auto inPlace = preparedEngine();
    Stereo buffer = input;
    // 2000 frames make seven blocks of 256 and a last one of 208.
    for (size_t done = 0; done < buffer.size(); done += 256) {
        float* channels[] = {buffer.left.data() + done, buffer.right.data() + done};
        ((*inPlace).*form())(static_cast<int>(std::min<size_t>(256, buffer.size() - done)), channels, channels);
    }
    EXPECT_TRUE(sameBits(expected, buffer));
}

INSTANTIATE_TEST_SUITE_P(Forms, BlockStructure, testing::ValuesIn(kProcessForms), processFormName);
