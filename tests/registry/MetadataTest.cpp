/*
 * Pins down which element a metadata pair ends up on. Pairs are held by element index, and
 * attachMeta files them under the index the next recorded element will take, so they describe
 * whatever is added after them, a group included. The tests attach pairs before, between and after
 * adds and read them back through metaOf, which gives null for an index without pairs. The last
 * test follows "default" pairs into a toggle's initial value.
 */
#include <gtest/gtest.h>

#include <vector>

#include "registry/LV2UI.h"

namespace {

struct Pair {
    const char* key;
    const char* value;
};

// Pointer identity: the registry keeps the caller's strings.
void expectPairs(const LV2UI& registry, int32_t index, std::initializer_list<Pair> expected) {
    const MetaList* list = registry.metaOf(index);
    // A failing ASSERT leaves this helper before the list is read through null or past its end,
    // but the calling test carries on.
    ASSERT_NE(list, nullptr) << "no metadata at " << index;
    ASSERT_EQ(list->size(), expected.size()) << "at " << index;
    size_t i = 0;
    for (const Pair& pair : expected) {
        EXPECT_EQ((*list)[i].key, pair.key) << "pair " << i << " at " << index;
        EXPECT_EQ((*list)[i].value, pair.value) << "pair " << i << " at " << index;
        ++i;
    }
}

// Attaching and expecting the same pointer keeps the address comparison independent of whether
// equal literals are merged.
const char* const kMidi = "midi";
const char* const kCtrl7 = "ctrl 7";
const char* const kUnit = "unit";
const char* const kDb = "dB";
const char* const kStyle = "style";
const char* const kKnob = "knob";

}  // namespace

TEST(Metadata, PairsBeforeAnAddBelongToThatElementInCallOrder) {
    float zone = 0, other = 0;
    LV2UI registry;
    registry.attachMeta(nullptr, kMidi, kCtrl7);
    registry.attachMeta(&other, kUnit, kDb);  // the zone argument plays no part
    registry.addRangeA("r", &zone, 0, 0, 1, 0);
    registry.attachMeta(nullptr, kStyle, kKnob);
    registry.addToggleA("t", &zone);

    // The store counts elements that have metadata, not pairs: three pairs on two elements give 2.
    EXPECT_EQ(registry.elementMeta.size(), 2u);
    expectPairs(registry, 0, {{kMidi, kCtrl7}, {kUnit, kDb}});
    expectPairs(registry, 1, {{kStyle, kKnob}});
}

TEST(Metadata, AfterTheLastAddLandsAtAnIndexNoElementHas) {
    float zone = 0;
    LV2UI registry;
    registry.addRangeB("r", &zone, 0, 0, 1, 0);
    registry.attachMeta(nullptr, kMidi, kCtrl7);
    EXPECT_EQ(registry.elementCount, 1);
    EXPECT_EQ(registry.metaOf(0), nullptr);
    expectPairs(registry, 1, {{kMidi, kCtrl7}});
}

TEST(Metadata, BeforeAGroupBelongsToTheGroup) {
    float zone = 0;
    LV2UI registry;
    registry.attachMeta(nullptr, kMidi, kCtrl7);
    registry.openGroupA("g");
    registry.addRangeB("r", &zone, 0, 0, 1, 0);
    expectPairs(registry, 0, {{kMidi, kCtrl7}});
    EXPECT_EQ(registry.metaOf(1), nullptr);
}

TEST(Metadata, NoneGivenLeavesTheStoreEmpty) {
    float zone = 0;
    LV2UI registry;
    registry.addRangeB("r", &zone, 0, 0, 1, 0);
    EXPECT_TRUE(registry.elementMeta.empty());
    EXPECT_EQ(registry.metaOf(0), nullptr);
}

// A toggle's initial value, which the port cache starts from, is what its
// "default" pairs name: the last valid one, else 0.
TEST(Metadata, AToggleStartsAtTheLastValidDefaultItsPairsName) {
    struct Case {
        std::vector<const char*> defaults;
        float init;
    };
    // In {"0", "1", "on"} the invalid "on" leaves the earlier "1" standing, so the result is 1;
    // {"2"} holds nothing valid and gives 0.
    const Case cases[] = {{{}, 0}, {{"1"}, 1}, {{"0"}, 0}, {{"1", "0"}, 0}, {{"0", "1", "on"}, 1}, {{"2"}, 0}};
    for (const Case& c : cases) {
        float zone = 0;
        LV2UI registry;
        for (const char* value : c.defaults) registry.attachMeta(nullptr, "default", value);
        registry.addToggleA("a", &zone);
        // Attached again because the first set belongs to element 0; the second toggle must get
        // its value from its own pairs.
        for (const char* value : c.defaults) registry.attachMeta(nullptr, "default", value);
        registry.addToggleB("b", &zone);
        EXPECT_EQ(registry.elements[0].init, c.init) << c.defaults.size() << " pairs";
        EXPECT_EQ(registry.elements[1].init, c.init) << c.defaults.size() << " pairs";
    }
}
