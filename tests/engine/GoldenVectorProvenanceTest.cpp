#include <gtest/gtest.h>

#include "tests/engine/GoldenVectorSource.h"
#include "tests/support/FileText.h"

// The checked-in vector can be made again from the tree, to the byte: its
// input from the generator it names, its output from processPlain.
TEST(GoldenVector, CheckedInFileHasNotDriftedFromItsGenerator) {
    EXPECT_EQ(fileText(DUSKHAVEN_GOLDEN_VECTOR_FILE), goldenVectorSource());
}
