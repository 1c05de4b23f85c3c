// Each plug-in as hosts load it, with its idle path and without it (a copy
// of the library built with the path compiled out), over the idle programme:
// the same output bits in every block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/idle/IdleProgramme.h"
#include "tests/support/FloatBits.h"
#include "tests/support/HostModule.h"
#include "tests/support/HostedInstance.h"

namespace {

struct LibraryPair {
    IdleSubject subject;
    const char* shipped;
    const char* withoutIdle;
};

void PrintTo(const LibraryPair& pair, std::ostream* out) { *out << pair.subject.name; }

std::vector<LibraryPair> libraryPairs() {
    return {{duskhavenIdleSubject(), DUSKHAVEN_MODULE_PATH, DUSKHAVEN_WITHOUT_IDLE_MODULE_PATH},
            {mixIdleSubject(), DUSKHAVEN_MIX_MODULE_PATH, DUSKHAVEN_MIX_WITHOUT_IDLE_MODULE_PATH},
            {hallIdleSubject(), DUSKHAVEN_HALL_MODULE_PATH, DUSKHAVEN_HALL_WITHOUT_IDLE_MODULE_PATH}};
}

class IdleLibraries : public testing::TestWithParam<LibraryPair> {};

TEST_P(IdleLibraries, GiveTheBitsOfTheLibraryWithoutTheIdlePath) {
    const LibraryPair& pair = GetParam();
    ASSERT_STRNE(pair.shipped, pair.withoutIdle);
    const HostModule shipped(pair.shipped);
    const HostModule withoutIdle(pair.withoutIdle);
    HostedInstance idle(shipped.descriptor(), pair.subject.ports, kIdleRate, kIdleCapacity);
    HostedInstance full(withoutIdle.descriptor(), pair.subject.ports, kIdleRate, kIdleCapacity);
    idle.activate();
    full.activate();
    uint64_t compared = 0;
    runProgramme(idleProgramme(pair.subject), {&idle, &full}, [&](const Step& step, uint64_t frame, uint32_t length) {
        for (int channel = 0; channel < 2 && !HasFailure(); ++channel) {
            const std::vector<float>& a = idle.output(channel);
            const std::vector<float>& b = full.output(channel);
            if (std::memcmp(a.data(), b.data(), length * sizeof(float)) == 0) continue;
            uint32_t i = 0;
            while (bitsOf(a[i]) == bitsOf(b[i])) ++i;
            ADD_FAILURE() << step.name << ", frame " << frame + i << " of the step, channel " << channel << ": "
                          << a[i] << " with the idle path, " << b[i] << " without";
        }
        compared += length;
    });
    EXPECT_GT(compared, static_cast<uint64_t>(pair.subject.defaultTailSeconds * kIdleRate));
}

INSTANTIATE_TEST_SUITE_P(Plugins, IdleLibraries, testing::ValuesIn(libraryPairs()),
                         [](const testing::TestParamInfo<LibraryPair>& info) { return info.param.subject.name; });

}  // namespace
