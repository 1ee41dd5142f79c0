// The long fills' choice of store: both ways timed first, the faster one
// taken, and a change in the machine followed within a few probes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "render/LongFillChoice.h"

using pixelops::LongFillChoice;

namespace {

constexpr size_t kImage = 1920 * 1080;

// A machine whose two ways cost the given nanoseconds per pixel.
struct Costs {
    uint64_t stringNs, vectorNs;
};

// Runs fills on the machine; counts the fills that took each way.
struct Tally {
    int string = 0, vector = 0;
};

Tally RunFills(LongFillChoice& choice, Costs costs, int fills)
{
    Tally t;
    for (int i = 0; i < fills; ++i) {
        const LongFillChoice::Way way = choice.Next();
        const bool str = way == LongFillChoice::kStringStore;
        (str ? t.string : t.vector) += 1;
        choice.Took(way, kImage, kImage * (str ? costs.stringNs : costs.vectorNs));
    }
    return t;
}

}  // namespace

TEST(LongFillChoiceTest, TheFirstTwoFillsTimeBothWays)
{
    LongFillChoice choice;
    EXPECT_EQ(choice.Next(), LongFillChoice::kStringStore);
    choice.Took(LongFillChoice::kStringStore, kImage, 80000);
    EXPECT_EQ(choice.Next(), LongFillChoice::kVectorStores);
    choice.Took(LongFillChoice::kVectorStores, kImage, 110000);
    EXPECT_GT(choice.Cost(LongFillChoice::kStringStore), 0u);
    EXPECT_LT(choice.Cost(LongFillChoice::kStringStore), choice.Cost(LongFillChoice::kVectorStores));
}

// Each row: the machine before and after a change, and the way that must
// carry all fills but the probes once the choice has settled in each.
TEST(LongFillChoiceTest, TheFasterWayCarriesTheFillsAndAChangeIsFollowed)
{
    struct Row {
        std::string name;
        Costs before, after;
        bool stringBefore, stringAfter;
    };
    const Row rows[] = {
        {"string fast throughout", {4, 5}, {4, 5}, true, true},
        {"memory turns busy", {4, 5}, {10, 6}, true, false},
        {"memory quiet again", {10, 6}, {4, 5}, false, true},
        {"vector fast throughout", {9, 5}, {9, 5}, false, false},
    };
    constexpr int kSettle = 12 * int(LongFillChoice::kProbe);
    constexpr int kCounted = 8 * int(LongFillChoice::kProbe);
    for (const Row& r : rows) {
        LongFillChoice choice;
        RunFills(choice, r.before, kSettle);
        const Tally before = RunFills(choice, r.before, kCounted);
        RunFills(choice, r.after, kSettle);
        const Tally after = RunFills(choice, r.after, kCounted);
        // Every kProbe-th fill tries the other way; the rest take the faster.
        const int probes = kCounted / int(LongFillChoice::kProbe);
        EXPECT_EQ(r.stringBefore ? before.vector : before.string, probes) << r.name << ", before";
        EXPECT_EQ(r.stringAfter ? after.vector : after.string, probes) << r.name << ", after";
    }
}

TEST(LongFillChoiceTest, OddTimesNeitherWrapNorErase)
{
    LongFillChoice choice;
    choice.Took(LongFillChoice::kStringStore, 0, 1000);
    EXPECT_EQ(choice.Cost(LongFillChoice::kStringStore), 0u) << "a run of nothing is not timed";
    choice.Took(LongFillChoice::kStringStore, kImage, 0);
    EXPECT_EQ(choice.Cost(LongFillChoice::kStringStore), 1u) << "a timed way never reads as untimed";
    choice.Took(LongFillChoice::kVectorStores, 1, UINT64_MAX);
    EXPECT_EQ(choice.Cost(LongFillChoice::kVectorStores), UINT32_MAX) << "a stopped process's fill saturates";
    EXPECT_EQ(choice.Next(), LongFillChoice::kStringStore);
}
