/*
 * Runs small made-up frames through Cog06::FindCog and compares centre, radius, counts, run ends
 * and drawn pixels with values worked out by hand. Apart from the two classifier tests, which call
 * Cog06::Matches directly, a test passes its frame, a Cog06 and its Pictures to Detect and then
 * reads what that call left in them. Group k starts at column 2k, but an odd column takes its U
 * from the next group, so groups 10 to 15 light columns 20 to 30 and not 31.
 */
#include "Cog06.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ApiBitmap.h"
#include "TestFrames.h"
#include "TestPictures.h"

namespace {

using testframes::FillGroups;
using testframes::FrameWithGroups;
using testframes::Group;

using testframes::Pictures;

using Result = std::array<int, 3>;

Result Detect(Cog06& cog, const FrameData& frame, Pictures& pictures, int width = FrameWidth, int height = FrameHeight)
{
    // No test expects 99, so an output that FindCog leaves unwritten shows as a mismatch.
    std::uint8_t x = 99, y = 99, r = 99;
    cog.FindCog(frame, static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height), x, y, r, pictures.cog,
                pictures.sumX, pictures.sumY);
    return {x, y, r};
}

struct Scene {
    std::string name;
    int firstRow, lastRow, firstGroup, lastGroup;
    Result expected;
};

TEST(FindCog, ScenesGiveTheirResults)
{
    // The radius is a quarter of width plus height, rounded: the ball's 11 columns and 10 rows
    // give 21 / 4 = 5.25, so 5, and 7 columns by 6 rows give 3.25, so 3. Halves go to the even
    // number, as 34.5 does to 34 and 2.5 to 2.
    const Scene scenes[] = {
        {"ball, 34.5 rounds to 34", 30, 39, 10, 15, {25, 34, 5}},
        {"radius round(2.5) = 2 is too small", 30, 34, 10, 12, {0, 0, 0}},
        {"smallest accepted blob", 30, 35, 10, 13, {23, 32, 3}},
        {"flat bar fails the shape check", 20, 23, 5, 34, {0, 0, 0}},
        {"three rows leave no column busy", 30, 32, 10, 15, {0, 0, 0}},
    };
    for (const Scene& s : scenes) {
        Cog06 cog;
        Pictures pictures;
        EXPECT_EQ(Detect(cog, FrameWithGroups(s.firstRow, s.lastRow, s.firstGroup, s.lastGroup), pictures), s.expected)
            << s.name;
    }
}

TEST(FindCog, BallCountsAndMarks)
{
    Cog06 cog;
    Pictures pictures;
    Detect(cog, FrameWithGroups(30, 39, 10, 15), pictures);
    // Column 31 takes U from group 16, column 19 takes V from group 9: neither matches.
    for (int x = 0; x < FrameWidth; ++x) {
        const bool inside = x >= 20 && x <= 30;
        EXPECT_EQ(cog.SumX()[x], inside ? 10 : 0) << "column " << x;
        for (int y = 0; y < FrameHeight; ++y)
            ASSERT_EQ(pictures.cog.PixelAt(x, y), inside && y >= 30 && y <= 39 ? MarkColour : BackgroundColour);
    }
    for (int y = 0; y < FrameHeight; ++y)
        EXPECT_EQ(cog.SumY()[y], y >= 30 && y <= 39 ? 11 : 0) << "row " << y;
    // Count 10 of 72 on a 40-pixel plot lies at 5.55...; count 11 of 96 at 4.58...
    EXPECT_EQ(pictures.sumX.PixelAt(25, 5), MarkColour);
    EXPECT_EQ(pictures.sumY.PixelAt(4, 35), MarkColour);
}

TEST(FindCog, EmptyFramePlotsAlongTheEdges)
{
    Cog06 cog;
    Pictures pictures;
    pictures.sumX.PlotPoint(50, 20, Rgb{1, 2, 3});  // an earlier plot, cleared
    EXPECT_EQ(Detect(cog, FrameData{}, pictures), (Result{0, 0, 0}));
    for (int x = 0; x < 96; ++x)
        for (int y = 0; y < 40; ++y)
            ASSERT_EQ(pictures.sumX.PixelAt(x, y), y == 0 ? MarkColour : BackgroundColour);
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(pictures.sumY.PixelAt(x, y), x == 0 ? MarkColour : BackgroundColour);
}

TEST(FindCog, EitherRuleMatchesAndEachPixelCountsOnce)
{
    // Group lists U, luma, V, while Matches takes luma first. V 80 fits only the second rule; U 90
    // with V 98 fits both, and counting once per rule would give 20 in a column instead of 10.
    const Group highlightOnly{100, 150, 80};
    const Group bothRules{90, 150, 98};
    for (const Group group : {highlightOnly, bothRules}) {
        Cog06 cog;
        Pictures pictures;
        EXPECT_EQ(Detect(cog, FrameWithGroups(30, 39, 10, 15, group), pictures), (Result{25, 34, 5}));
        EXPECT_EQ(cog.SumX()[20], 10);
        EXPECT_EQ(cog.SumY()[30], 11);
    }
}

TEST(FindCog, ClassifierBoundsAreInclusive)
{
    // The first two triples lie on the edges of the first rule. The four rejected after them miss
    // one edge by 1, and their V of 110 or more keeps them out of the second rule.
    EXPECT_TRUE(Cog06::Matches(50, 69, 97));
    EXPECT_TRUE(Cog06::Matches(255, 103, 129));
    EXPECT_FALSE(Cog06::Matches(49, 80, 110));
    EXPECT_FALSE(Cog06::Matches(100, 68, 110));
    EXPECT_FALSE(Cog06::Matches(100, 104, 110));
    EXPECT_FALSE(Cog06::Matches(100, 80, 130));
    EXPECT_TRUE(Cog06::Matches(140, 85, 70));
    EXPECT_TRUE(Cog06::Matches(140, 115, 100));
    // U of 110 or more is above the first rule's 103, so only the second rule decides: luma 139, U
    // 116 and V 69 each miss by 1.
    EXPECT_FALSE(Cog06::Matches(139, 110, 80));
    EXPECT_FALSE(Cog06::Matches(200, 116, 80));
    EXPECT_FALSE(Cog06::Matches(200, 110, 69));
}

TEST(FindCog, ClassifierIsEitherRuleForEveryTriple)
{
    for (int luma = 0; luma < 256; ++luma)
        for (int u = 0; u < 256; ++u)
            for (int v = 0; v < 256; ++v) {
                // Both rules are spelled out here again, so the expected answer does not come from
                // the classifier itself.
                const bool lit = luma >= 50 && v >= 97 && v <= 129 && u >= 69 && u <= 103;
                const bool highlight = luma >= 140 && v >= 70 && v <= 100 && u >= 85 && u <= 115;
                ASSERT_EQ(Cog06::Matches(static_cast<std::uint8_t>(luma), static_cast<std::uint8_t>(u),
                                         static_cast<std::uint8_t>(v)),
                          lit || highlight)
                    << "luma " << luma << " U " << u << " V " << v;
            }
}

TEST(FindCog, OddColumnsReadTheirEvenNeighboursLuma)
{
    // Dark even luma, bright odd luma: only the even pixel's luma counts.
    FrameData frame{};
    // U 80 and V 110 fit the first rule, so luma alone decides. Byte 3 of a group is its odd
    // column's luma; were it read, columns 21, 23, 25, 27 and 29 would match and SumY[30] would be
    // 5.
    FillGroups(frame, 30, 39, 10, 15, Group{80, 10, 110});
    for (int y = 30; y <= 39; ++y)
        for (int k = 10; k <= 15; ++k)
            frame[RowOffset(y) + 4 * k + 3] = 200;
    Cog06 cog;
    Pictures pictures;
    EXPECT_EQ(Detect(cog, frame, pictures), (Result{0, 0, 0}));
    EXPECT_EQ(cog.SumY()[30], 0);
}

TEST(FindCog, LaterEqualRunWinsAndRunAtTheEdgeCloses)
{
    Cog06 cog;
    Pictures pictures;
    FrameData twoRuns{};
    FillGroups(twoRuns, 30, 39, 5, 7, testframes::LitGroup);   // columns 10..14 busy, 15 not
    FillGroups(twoRuns, 30, 39, 15, 17, testframes::LitGroup); // columns 30..34
    Detect(cog, twoRuns, pictures);
    EXPECT_EQ(cog.StartX(), 30);
    EXPECT_EQ(cog.EndX(), 34);

    // Columns 90..95; column 95 takes U from the next row.
    FrameData edge{};
    FillGroups(edge, 30, 40, 45, 47, testframes::LitGroup);
    // Group 0 one row down supplies that U of 80, while its luma and V of 0 keep column 0 from
    // matching. No idle column follows column 95 to end the run.
    FillGroups(edge, 31, 41, 0, 0, Group{80, 0, 0});
    Detect(cog, edge, pictures);
    EXPECT_EQ(cog.StartX(), 90);
    EXPECT_EQ(cog.EndX(), 95);
}

TEST(FindCog, FullColumnPlotsBelowThePlot)
{
    Cog06 cog;
    Pictures pictures;
    FrameData frame{};
    FillGroups(frame, 0, 71, 10, 10, testframes::LitGroup);  // columns 20 and 21 full height, 19 and 22 not
    Detect(cog, frame, pictures);
    EXPECT_EQ(cog.SumX()[20], 72);
    for (int y = 0; y < 40; ++y)
        EXPECT_EQ(pictures.sumX.PixelAt(20, y), BackgroundColour) << "line " << y;
}

TEST(FindCog, SizesTheFrameCannotHoldGiveNothing)
{
    const FrameData frame = FrameWithGroups(0, 71, 0, 47);
    // At two bytes a pixel 96 x 72 needs 13,824 bytes; one more column needs 13,968 and one more
    // row 14,016. The whole frame is lit, so a classified pixel (0, 0) would be marked.
    const std::pair<int, int> sizes[] = {{0, 72}, {96, 0}, {255, 255}, {97, 72}, {96, 73}};
    for (const auto& [width, height] : sizes) {
        Cog06 cog;
        Pictures pictures;
        EXPECT_EQ(Detect(cog, frame, pictures, width, height), (Result{0, 0, 0})) << width << " x " << height;
        EXPECT_EQ(pictures.cog.PixelAt(0, 0), BackgroundColour);
        EXPECT_EQ(pictures.sumX.PixelAt(0, 0), BackgroundColour);
    }
}

TEST(FindCog, SmallerSizesStayInsideTheFrame)
{
    // The largest sizes whose bytes (2 x width x height) still fit the frame.
    const FrameData frame = testframes::CountingFrame();
    for (const auto& [width, height] : {std::pair{255, 27}, std::pair{27, 255}, std::pair{1, 1}}) {
        Cog06 cog;
        Pictures pictures;
        Detect(cog, frame, pictures, width, height);
        EXPECT_EQ(cog.SumX().size(), static_cast<std::size_t>(width));
    }
}

TEST(FindCog, SecondRunRepeatsTheFirst)
{
    Cog06 cog;
    Pictures pictures;
    const FrameData frame = FrameWithGroups(30, 39, 10, 15);
    // Both runs share one Cog06 and one set of pictures, so anything left over from the first
    // would show in the second.
    const Result first = Detect(cog, frame, pictures);
    std::vector<PixelQuad> marks;
    GetPictureBits(pictures.cog, marks);
    EXPECT_EQ(Detect(cog, frame, pictures), first);
    std::vector<PixelQuad> again;
    GetPictureBits(pictures.cog, again);
    EXPECT_EQ(marks, again);
}

}  // namespace
