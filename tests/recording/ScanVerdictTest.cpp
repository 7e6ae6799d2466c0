/*
 * Runs a table of circle pairs through Compare and checks the verdict, and the distances where
 * both circles exist.
 */
#include "ScanVerdict.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ScanVerdict, ComparesStoredAndDetectedCircles)
{
    struct Case {
        Circle stored, cog;
        double tolerance;
        Verdict verdict;
        double distance;  // -1: none
        int radiusDifference;
    };
    // The tolerance bounds centre distance and radius difference separately. Offsets of 2 and 1
    // give √5, about 2.24, which is over 2. The radius difference is detected minus stored, so 5
    // against 3 gives -2.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, 2, Verdict::BothEmpty, -1, 0},
        {{10, 10, 5}, {0, 0, 0}, 2, Verdict::Missed, -1, 0},
        {{0, 0, 0}, {10, 10, 5}, 2, Verdict::Spurious, -1, 0},
        {{5, 5, 0}, {5, 5, 4}, 2, Verdict::Spurious, -1, 0},  // R 0 is no circle, wherever X and Y point
        {{10, 10, 5}, {12, 10, 5}, 2, Verdict::Agree, 2, 0},  // bounds are inclusive
        {{10, 10, 5}, {10, 10, 3}, 2, Verdict::Agree, 0, -2},
        {{10, 10, 5}, {12, 11, 5}, 2, Verdict::Differ, std::sqrt(5.0), 0},
        {{10, 10, 5}, {10, 10, 8}, 2, Verdict::Differ, 0, 3},
        {{10, 10, 5}, {11, 10, 5}, 0, Verdict::Differ, 1, 0},
    };
    for (const Case& c : cases) {
        const Comparison comparison = Compare(c.stored, c.cog, c.tolerance);
        EXPECT_EQ(comparison.verdict, c.verdict) << VerdictName(c.verdict);
        // A distance exists only when both circles do. For the other rows the table's radius
        // difference is not looked at.
        EXPECT_EQ(comparison.centreDistance.has_value(), c.distance >= 0);
        if (c.distance >= 0) {
            EXPECT_DOUBLE_EQ(*comparison.centreDistance, c.distance);
            EXPECT_EQ(*comparison.radiusDifference, c.radiusDifference);
        }
    }
}

}  // namespace
