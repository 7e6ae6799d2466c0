/*
 * Checks counting apart from drawing: CountCog turns a frame and colour rules into a CogResult,
 * DescribeRejection puts its failed checks into words, and DrawCog paints the pictures from it.
 * Cog06 is held against these free functions, since FindCog must give the same result and pictures
 * as counting and then drawing. Group k starts at column 2k and the last group's odd column does
 * not match, so groups 10 to 15 give columns 20 to 30.
 */
#include "CountCog.h"
#include "DescribeRejection.h"
#include "DrawCog.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "Cog06.h"
#include "Rgb.h"
#include "TestFrames.h"
#include "TestPictures.h"

namespace {

using testframes::FillGroups;
using testframes::FrameWithGroups;
using testframes::Group;

using testframes::Pictures;

bool SamePictures(const PictureSurface& a, const PictureSurface& b)
{
    // The loops follow the size of a alone, so b must be at least as large.
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (!(a.PixelAt(x, y) == b.PixelAt(x, y)))
                return false;
    return true;
}

// A block of columns 20..24 and rows 30..33, radius 2, whose centre row runs
// on to column 40.
FrameData SmallBlockWithLongCentreRow()
{
    FrameData frame = FrameWithGroups(30, 33, 10, 12);
    // Columns 25 to 40 gain one match each and are not busy, so the run stays 20 to 24 and the
    // radius is (5 + 4) / 4 = 2.25, rounded to 2, while row 32 holds 21 matches.
    FillGroups(frame, 32, 32, 13, 20, testframes::LitGroup);
    return frame;
}

TEST(CountCog, RejectionsCarryEveryFailedCheckAndTheirText)
{
    struct Case {
        std::string name;
        FrameData frame;
        CogRejection rejection;
        bool shapeCheck, radiusTooSmall;
        std::string text;
    };
    // Busy means strictly more than the threshold, so three rows fall just short. The bar is 59 by
    // 4, and 63 / 4 = 15.75 gives CogR 16, hence the limits 3 × 16 = 48 and 16 / 2 = 8. When both
    // checks fail, Rejection names the shape check and the two flags record both.
    const Case cases[] = {
        {"ball", FrameWithGroups(30, 39, 10, 15), CogRejection::None, false, false, ""},
        {"empty frame", FrameData{}, CogRejection::NoBusyRun, false, false,
         "no busy run: at most 0 matches in a column, 0 in a row (busy needs more than 3)"},
        {"three rows", FrameWithGroups(30, 32, 10, 15), CogRejection::NoBusyRun, false, false,
         "no busy run: at most 3 matches in a column, 11 in a row (busy needs more than 3)"},
        {"one row", FrameWithGroups(30, 30, 10, 15), CogRejection::NoBusyRun, false, false,
         "no busy run: at most 1 match in a column, 11 in a row (busy needs more than 3)"},
        {"radius 2", FrameWithGroups(30, 34, 10, 12), CogRejection::RadiusTooSmall, false, true,
         "radius too small: CogR = 2"},
        {"flat bar", FrameWithGroups(20, 23, 5, 34), CogRejection::ShapeCheck, true, false,
         "shape check: SumY[22] = 59 > 3 × CogR = 48, SumX[39] = 4 < CogR / 2 = 8"},
        {"both checks", SmallBlockWithLongCentreRow(), CogRejection::ShapeCheck, true, true,
         "shape check: SumY[32] = 21 > 3 × CogR = 6; radius too small: CogR = 2"},
    };
    for (const Case& c : cases) {
        const CogResult result = CountCog(c.frame, FrameWidth, FrameHeight, DeviceColourRules());
        EXPECT_EQ(result.Rejection, c.rejection) << c.name;
        EXPECT_EQ(result.ShapeCheckFailed, c.shapeCheck) << c.name;
        EXPECT_EQ(result.RadiusTooSmall, c.radiusTooSmall) << c.name;
        EXPECT_EQ(DescribeRejection(result), c.text) << c.name;
        EXPECT_EQ(result.Found(), result.CogR != 0) << c.name;
    }
}

TEST(CountCog, OddRadiusShowsItsHalfExactly)
{
    // With every count busy, a one-pixel column of 18 rows gives CogR
    // round(4.75) = 5 and rows of a single match.
    ColourRules everyCountBusy = DeviceColourRules();
    everyCountBusy.BusyAbove = 0;
    // The middle row, 28.5, goes to the even 28. Half of 5 must read 2.5, not 2, and the two
    // failures go opposite ways: too few matches in the row, too many in the column.
    const CogResult result = CountCog(FrameWithGroups(20, 37, 10, 10), FrameWidth, FrameHeight, everyCountBusy);
    EXPECT_EQ(DescribeRejection(result), "shape check: SumY[28] = 1 < CogR / 2 = 2.5, SumX[20] = 18 > 3 × CogR = 15");
    EXPECT_EQ(result.ShapeFailures.size(), 2u);
}

TEST(CountCog, RulesDecideTheColourAndTheThresholds)
{
    // Group lists U first, then luma and V, unlike the boxes, which begin with luma.
    const Group blue{150, 100, 110};  // U 150 is outside both device rules
    ColourRules blueRules = DeviceColourRules();
    blueRules.Boxes = {{{50, 255}, {140, 160}, {100, 120}}};
    ColourRules strictBusy = DeviceColourRules();
    // Columns hold 10 matches and rows 11, so only rows are above 10; a busy run is needed in both
    // directions.
    strictBusy.BusyAbove = 10;
    ColourRules largeBlobs = DeviceColourRules();
    // The radius (11 + 10) / 4 = 5.25 rounds to 5, and a radius equal to this limit is rejected.
    largeBlobs.SmallestRejectedRadius = 5;
    struct Case {
        std::string name;
        Group group;
        ColourRules rules;
        int x, y, r;
        std::string text;
    };
    // A rejected blob gives x, y and r as 0, while the text still names the measured radius. Its
    // matching pixels stay marked, so only the first case leaves the centre unmarked.
    const Case cases[] = {
        {"device rules miss blue", blue, DeviceColourRules(), 0, 0, 0,
         "no busy run: at most 0 matches in a column, 0 in a row (busy needs more than 3)"},
        {"a blue box finds it", blue, blueRules, 25, 34, 5, ""},
        {"busy above 10", testframes::LitGroup, strictBusy, 0, 0, 0,
         "no busy run: at most 10 matches in a column, 11 in a row (busy needs more than 10)"},
        {"radius 5 rejected", testframes::LitGroup, largeBlobs, 0, 0, 0, "radius too small: CogR = 5"},
    };
    for (const Case& c : cases) {
        Cog06 cog(c.rules);
        Pictures pictures;
        std::uint8_t x = 99, y = 99, r = 99;
        cog.FindCog(FrameWithGroups(30, 39, 10, 15, c.group), FrameWidth, FrameHeight, x, y, r, pictures.cog,
                    pictures.sumX, pictures.sumY);
        EXPECT_EQ((std::array<int, 3>{x, y, r}), (std::array<int, 3>{c.x, c.y, c.r})) << c.name;
        EXPECT_EQ(DescribeRejection(cog.Result()), c.text) << c.name;
        // Marks follow the rules too.
        EXPECT_EQ(pictures.cog.PixelAt(25, 34) == MarkColour, c.name != "device rules miss blue") << c.name;
    }
    Cog06 cog;
    cog.SetRules(blueRules);
    EXPECT_EQ(cog.Rules(), blueRules);
    EXPECT_EQ(cog.Count(FrameWithGroups(30, 39, 10, 15, blue), FrameWidth, FrameHeight).CogR, 5);
}

TEST(CountCog, CountingDrawsNothingAndDrawingRepeatsFindCog)
{
    FrameData frame = testframes::CountingFrame();
    FillGroups(frame, 10, 29, 20, 29, testframes::LitGroup);
    Cog06 finder;
    Pictures found;
    std::uint8_t x = 0, y = 0, r = 0;
    finder.FindCog(frame, FrameWidth, FrameHeight, x, y, r, found.cog, found.sumX, found.sumY);
    // Without a found blob the comparisons below would say little.
    ASSERT_NE(r, 0);

    Cog06 counter;
    Pictures untouched;
    const CogResult& counted = counter.Count(frame, FrameWidth, FrameHeight);
    EXPECT_EQ(counted, finder.Result());
    EXPECT_EQ(CountCog(frame, FrameWidth, FrameHeight, DeviceColourRules()), finder.Result());
    EXPECT_TRUE(SamePictures(untouched.cog, Pictures{}.cog));

    Pictures drawn;
    DrawCog(counted, drawn.cog, drawn.sumX, drawn.sumY);
    EXPECT_TRUE(SamePictures(drawn.cog, found.cog));
    EXPECT_TRUE(SamePictures(drawn.sumX, found.sumX));
    EXPECT_TRUE(SamePictures(drawn.sumY, found.sumY));
    // Matched is stored row by row, one entry a pixel, and nonzero exactly where the picture is
    // marked.
    for (int row = 0; row < FrameHeight; ++row)
        for (int column = 0; column < FrameWidth; ++column)
            ASSERT_EQ(counted.Matched[static_cast<std::size_t>(row * FrameWidth + column)] != 0,
                      found.cog.PixelAt(column, row) == MarkColour);
}

TEST(CountCog, ReusedResultKeepsNothingOfTheLastFrame)
{
    const FrameData frames[] = {FrameWithGroups(30, 39, 10, 15), SmallBlockWithLongCentreRow(),
                                FrameWithGroups(30, 32, 10, 15), FrameWithGroups(30, 34, 10, 12)};
    // Sizes of one area but other widths, an odd width, and one the frame cannot hold.
    const std::array<std::uint8_t, 2> sizes[] = {{96, 72}, {72, 96}, {37, 50}, {255, 255}};
    const ColourRules rules = DeviceColourRules();
    const ColourTables tables(rules);
    // 96 x 72 and 72 x 96 both hold 6,912 pixels, so a buffer resized from one to the other keeps
    // its length and could keep old entries. 255 x 255 is not classified, yet must clear the
    // earlier result as well.
    CogResult reused;
    for (const FrameData& previous : frames)
        for (const auto& previousSize : sizes)
            for (const FrameData& frame : frames)
                for (const auto& size : sizes) {
                    // The first call fills the result with other data and the second must replace
                    // all of it, over 16 x 16 = 256 pairs of frame and size.
                    CountCog(previous, previousSize[0], previousSize[1], rules, tables, reused);
                    CountCog(frame, size[0], size[1], rules, tables, reused);
                    ASSERT_EQ(reused, CountCog(frame, size[0], size[1], rules));
                }
}

TEST(CountCog, SizeOutsideTheFrameClassifiesNothing)
{
    CogResult result = CountCog(FrameWithGroups(30, 39, 10, 15), 255, 255, DeviceColourRules());
    EXPECT_FALSE(result.Classified);
    EXPECT_TRUE(result.Matched.empty());
    // The column counts still take the requested width, although no pixel was classified.
    EXPECT_EQ(result.SumX.size(), 255u);
    EXPECT_EQ(result.Rejection, CogRejection::NoBusyRun);
    Pictures pictures;
    pictures.sumX.PlotPoint(5, 5, Rgb{1, 2, 3});
    // DrawCog leaves the pictures alone for an unclassified result, whereas a classified frame
    // without matches has its old plots cleared.
    DrawCog(result, pictures.cog, pictures.sumX, pictures.sumY);
    EXPECT_EQ(pictures.sumX.PixelAt(5, 5), (Rgb{1, 2, 3}));  // not even cleared
}

}  // namespace
