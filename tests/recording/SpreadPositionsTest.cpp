/*
 * Checks the positions picked from a list against small worked cases and then against bounds for a
 * long one.
 */
#include "SpreadPositions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// As many as the fit and the report keep.
constexpr std::size_t Taken = 600;

TEST(SpreadPositions, TakesEveryItemUpToTheLimitAndSpreadsEvenlyBeyond)
{
    struct Case {
        std::size_t count;
        std::size_t limit;
        std::vector<std::size_t> positions;
    };
    // For 10 items and a limit of 4 the step is 2.5, and 0, 2.5, 5, 7.5 round down to 0, 2, 5, 7.
    for (const Case& spread : std::vector<Case>{
             {0, 600, {}},
             {3, 600, {0, 1, 2}},
             {4, 4, {0, 1, 2, 3}},
             {10, 4, {0, 2, 5, 7}},
             {7, 1, {0}},
         })
        EXPECT_EQ(SpreadPositions(spread.count, spread.limit), spread.positions) << spread.count << " " << spread.limit;

    // A long recording: the sample reaches its end in even steps.
    const std::vector<std::size_t> positions = SpreadPositions(100'003, Taken);
    ASSERT_EQ(positions.size(), Taken);
    EXPECT_EQ(positions.front(), 0U);
    EXPECT_GE(positions.back(), 100'003 - 100'003 / Taken - 1);
    for (std::size_t at = 1; at < positions.size(); ++at) {
        // 100003 / 600 is about 166.7, so each step is 166 or 167. The values are unsigned, so a
        // backward step would wrap to a huge number and fail the upper bound.
        EXPECT_GE(positions[at] - positions[at - 1], 100'003 / Taken);
        EXPECT_LE(positions[at] - positions[at - 1], 100'003 / Taken + 1);
    }
}

}  // namespace
