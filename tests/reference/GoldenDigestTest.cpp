// The long case's output bits on every architecture the plug-in builds for:
// one digest, made on x86-64 and checked in, that the built module must
// reproduce through run(), which puts the thread into the architecture's
// flush-to-zero mode. The case's silent stretches let the tails decay through
// the subnormal range, so the digest also pins down where they flush.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/reference/LongCaseRenders.h"
#include "tests/support/FloatingPointControl.h"
#include "tests/support/SampleDigest.h"

namespace {

// Made once on x86-64 (GCC 12, Debian 12): digestOf(renderThroughModule()),
// as the first test below reports it when the literal is wrong; the model,
// processPlain and every kernel under flush-to-zero gave the same. It is never to be regenerated elsewhere:
// on another architecture a different digest is the fault this file catches.
constexpr uint64_t kLongCaseDigest = 0x89aaa59706472479u;

}  // namespace

TEST(CrossArchitectureDigest, NoBitOfTheModuleRunDiffersFromX86) {
    EXPECT_EQ(digestOf(long_case::renderThroughModule()), kLongCaseDigest);
}

// The engine's forms set no mode of their own; the test sets the one run()
// sets. Where there is none, the module path above is the check.
TEST(CrossArchitectureDigest, NoEngineFormUnderFlushToZeroDiffersFromX86) {
    if (!floatcontrol::kAvailable) GTEST_SKIP() << "no flush-to-zero mode on this architecture";
    const floatcontrol::FlushScope mode(true);
    for (const long_case::EngineForm& form : long_case::engineForms()) {
        if (!form.supported()) continue;
        EXPECT_EQ(digestOf(long_case::renderWithEngine(form)), kLongCaseDigest) << form.name;
    }
}

// The model flushes in its own arithmetic, judging each result after
// rounding as x86-64 does, so on every architecture it gives the digest
// whatever mode the thread is in. The test switches the mode off (run()
// leaves it on in the thread), so that the model's own flushing counts.
TEST(CrossArchitectureDigest, NoBitOfTheSelfFlushingModelDiffersFromX86) {
    const floatcontrol::FlushScope mode(false);
    ReferenceReverb model(ReferenceReverb::Subnormals::Flush);
    EXPECT_EQ(digestOf(long_case::renderWithModel(model)), kLongCaseDigest);
}

// x86-64 judges a result too small for a normal float after rounding it, ARM
// before. The two disagree only on a product whose exact magnitude lies just
// below 2^-126 and that rounds up to it: it survives on x86-64 and is flushed
// to zero on ARM. A sum cannot do this: below 2^-126 it is exact. So the
// digest holds on ARM as long as the long case computes no such product. The
// model performs exactly the engine's operations (the reference tests hold it
// bit-identical to every form), so its count of such products, following the
// flushed trajectory the digest records, is the engine's. The case does reach
// the subnormal range, else the digest would say nothing about flushing.
TEST(CrossArchitectureDigest, NoProductRoundsUpToTheSmallestNormalWhereArchitecturesDisagree) {
    ReferenceReverb model(ReferenceReverb::Subnormals::Flush);
    long_case::renderWithModel(model);
    EXPECT_EQ(model.productsAtTheNormalBoundary(), 0u);
    EXPECT_GT(model.subnormalResults(), 0u);
}

// The same case with IEEE subnormals kept gives other bits: the digest
// depends on the flushing, not only on the normal-range arithmetic.
TEST(CrossArchitectureDigest, DigestIsNotBlindToFlushing) {
    if (!floatcontrol::kAvailable) GTEST_SKIP() << "no flush-to-zero mode to switch off on this architecture";
    const floatcontrol::FlushScope mode(false);
    ReferenceReverb model(ReferenceReverb::Subnormals::Keep);
    EXPECT_NE(digestOf(long_case::renderWithModel(model)), kLongCaseDigest);
}
