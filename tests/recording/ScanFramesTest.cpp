/*
 * Runs whole scans over frame files written to a temporary folder and checks the rows and the
 * summary that come out. The usual path is SynthFolder, which writes and lists the frames, then
 * Scan, which gathers the rows a sink receives, then a comparison with a result obtained another
 * way: a direct detector run, a second scan or a table. Because a scene follows from its seed and
 * number, a test can rebuild the frame behind a row instead of reading it back. Described turns
 * rows into text so that two scans can be compared. StoppingSink covers the ways a scan ends
 * early.
 */
#include "ScanFrames.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

#include "DetectorRun.h"
#include "FrameFile.h"
#include "SynthScene.h"
#include "TestFrames.h"

namespace {

using testframes::Bytes;
using testframes::FrameWithGroups;
using testframes::TempDir;

// Keeps a copy of each row in the order of delivery and drops the index it is handed, so the
// position in rows is the only record of order.
struct CollectRows : ScanSink {
    std::vector<ScanRow> rows;
    void Row(std::size_t, const ScanRow& row) override { rows.push_back(row); }
};

// Every field of a row, so two scans can be compared whole.
std::string Described(const ScanRow& row)
{
    // The carried frame and the outcome of the against rules are left out, so scans that differ
    // only in those options still compare equal. Tests that care about them check them separately.
    std::string text = row.file + "|" + std::to_string(row.number) + "|" + row.error + "|";
    for (const Circle circle : {row.stored, row.cog})
        text += std::to_string(circle.X) + "," + std::to_string(circle.Y) + "," + std::to_string(circle.R) + "|";
    text += std::string(VerdictName(row.comparison.verdict)) + "|" +
            std::to_string(row.comparison.centreDistance.value_or(-1)) + "|" +
            std::to_string(row.comparison.radiusDifference.value_or(-999)) + "|";
    text += std::to_string(row.failed.noBusyRun) + std::to_string(row.failed.shapeCheck) +
            std::to_string(row.failed.radiusTooSmall) + "|" + row.reason + "|" + row.note;
    return text;
}

// Frames 1..count of a synthetic set in `dir`, listed as a scan lists them.
std::vector<FrameSource> SynthFolder(const TempDir& dir, int count, std::uint64_t seed,
                                     const SynthOptions& options = {})
{
    // Numbering starts at 1 and the tests count on the listing keeping number order, so the row of
    // frame n sits at index n - 1.
    for (int number = 1; number <= count; ++number)
        dir.Write(SynthFileName(number), Bytes(MakeScene(seed, number, options).frame));
    return ListFrameSources({dir.Path().string()});
}

std::vector<ScanRow> Scan(const std::vector<FrameSource>& sources, const ScanOptions& options)
{
    // The sink lives only for this call, so ScanFrames must have delivered its last row by the
    // time it returns.
    CollectRows rows;
    ScanFrames(sources, options, rows);
    return rows.rows;
}

// Each scene is built a second time from seed 9 and its number and run through the detector
// directly, without a file. Equal circles therefore show that writing, listing and reading the
// frame changed nothing the detector sees.
TEST(ScanFrames, ResultsAreThoseOfTheViewersCog)
{
    const TempDir dir;
    const std::vector<FrameSource> sources = SynthFolder(dir, 40, 9);
    const std::vector<ScanRow> rows = Scan(sources, ScanOptions{});
    ASSERT_EQ(rows.size(), sources.size());
    for (int number = 1; number <= 40; ++number) {
        const DetectorRun run(MakeScene(9, number).frame);
        const ScanRow& row = rows[static_cast<std::size_t>(number - 1)];
        EXPECT_EQ(row.number, number);
        EXPECT_EQ(row.cog, run.Result()) << number;
        EXPECT_EQ(row.stored, run.Stored()) << number;
    }
}

// Asked to, each readable row carries the very bytes it judged, on one
// thread or several; an unreadable frame's row carries none, and by default
// no row does.
TEST(ScanFrames, RowsCarryTheBytesTheyJudgedWhenAsked)
{
    const TempDir dir;
    std::vector<FrameSource> sources = SynthFolder(dir, 6, 4);
    // This file is never written, so the seventh source is the unreadable one. It stands last,
    // which is why rows.back() is the row that must carry no frame.
    sources.push_back({(dir.Path() / "kalun99.bin").string(), 99, {}});
    for (const unsigned threads : {1u, 3u}) {
        ScanOptions options;
        options.threads = threads;
        options.keepFrames = true;
        const std::vector<ScanRow> rows = Scan(sources, options);
        ASSERT_EQ(rows.size(), 7u);
        for (int number = 1; number <= 6; ++number) {
            const ScanRow& row = rows[static_cast<std::size_t>(number - 1)];
            ASSERT_NE(row.frame, nullptr) << number;
            // Compares the contents and not the pointer, against a scene rebuilt from the seed.
            EXPECT_EQ(*row.frame, MakeScene(4, number).frame) << number;
        }
        EXPECT_EQ(rows.back().frame, nullptr);
    }
    for (const ScanRow& row : Scan(sources, ScanOptions{}))
        EXPECT_EQ(row.frame, nullptr);
}

// Other rules run on the same read of each frame give exactly the rows a
// scan with those rules alone gives, on one thread or several.
TEST(ScanFrames, AgainstRulesGiveTheRowsOfTheirOwnScan)
{
    const TempDir dir;
    const std::vector<FrameSource> sources = SynthFolder(dir, 60, 3);
    ScanOptions lit;
    // Dropping one colour box is enough to make these rules differ from the default ones, so the
    // second set cannot simply borrow the outcome of the first.
    lit.rules.Boxes.pop_back();
    ScanOptions device;
    const std::vector<ScanRow> alone = Scan(sources, lit);
    for (const unsigned threads : {1U, 3U}) {
        ScanOptions both = device;
        both.against = lit.rules;
        both.threads = threads;
        const std::vector<ScanRow> rows = Scan(sources, both);
        // The main rules must not be disturbed by the second set: the row of the combined scan has
        // to read the same as one from a scan that never heard of the other rules.
        const std::vector<ScanRow> deviceRows = Scan(sources, device);
        ASSERT_EQ(rows.size(), alone.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(Described(rows[i]), Described(deviceRows[i]));
            ASSERT_TRUE(rows[i].against.has_value());
            // Puts the second outcome into a copy of the row, over the fields that depend on the
            // rules. File, number, stored circle, error and note stay, since they belong to the
            // frame. The copy must then read exactly like the row of the scan made with those
            // rules alone.
            ScanRow seen = rows[i];
            seen.cog = rows[i].against->cog;
            seen.comparison = rows[i].against->comparison;
            seen.failed = rows[i].against->failed;
            seen.reason = rows[i].against->reason;
            EXPECT_EQ(Described(seen), Described(alone[i])) << threads << " threads, frame " << i;
        }
    }
}

// Other rules equal to the rules are not run again: their outcome is the
// row's own, reason included.
TEST(ScanFrames, AgainstRulesEqualToTheRulesGiveTheRowsOwnOutcome)
{
    const TempDir dir;
    const std::vector<FrameSource> sources = SynthFolder(dir, 30, 5);
    ScanOptions options;
    // The copy is taken from the options' own rules, so the two sets are equal by value though
    // they are separate objects.
    options.against = options.rules;
    for (const ScanRow& row : Scan(sources, options)) {
        ASSERT_TRUE(row.against.has_value());
        EXPECT_EQ(row.against->cog, row.cog);
        EXPECT_EQ(row.against->comparison.verdict, row.comparison.verdict);
        EXPECT_EQ(row.against->reason, row.reason) << row.file;
    }
}

TEST(ScanFrames, ReasonsAreTheDetectorsOwn)
{
    struct Case {
        FrameData frame;
        bool noBusyRun, shapeCheck, radiusTooSmall;
        std::string text;
    };
    // One case for each way to fail, then one that succeeds. The row bounds are inclusive: rows 30
    // to 32 give 3 matches in a column, which is not more than 3, so no column is busy even though
    // the rows hold 11. Rows 30 to 34 get past that with 5, but the radius of 2 is too small. Rows
    // 20 to 23 make a wide flat bar: 59 matches in a row against a limit of 3 × 16 = 48.
    const Case cases[] = {
        {FrameData{}, true, false, false,
         "no busy run: at most 0 matches in a column, 0 in a row (busy needs more than 3)"},
        {FrameWithGroups(30, 32, 10, 15), true, false, false,
         "no busy run: at most 3 matches in a column, 11 in a row (busy needs more than 3)"},
        {FrameWithGroups(20, 23, 5, 34), false, true, false,
         "shape check: SumY[22] = 59 > 3 × CogR = 48, SumX[39] = 4 < CogR / 2 = 8"},
        {FrameWithGroups(30, 34, 10, 12), false, false, true, "radius too small: CogR = 2"},
        {FrameWithGroups(30, 39, 10, 15), false, false, false, ""},  // found: 25, 34, 5
    };
    const TempDir dir;
    std::vector<FrameSource> sources;
    // The current size of the list gives each file its own name, frame0 to frame4, and keeps the
    // sources in step with the cases. The number is -1 because these names carry none.
    for (const Case& c : cases)
        sources.push_back({dir.Write("frame" + std::to_string(sources.size()), Bytes(c.frame)).string(), -1, {}});
    const std::vector<ScanRow> rows = Scan(sources, ScanOptions{});
    ASSERT_EQ(rows.size(), std::size(cases));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(rows[i].reason, c.text);
        // A reason is given exactly when no circle is found: radius 0 goes with a text, any other
        // radius with an empty one.
        EXPECT_EQ(rows[i].cog.R == 0, !c.text.empty()) << c.text;
        EXPECT_EQ(rows[i].failed.noBusyRun, c.noBusyRun) << c.text;
        EXPECT_EQ(rows[i].failed.shapeCheck, c.shapeCheck) << c.text;
        EXPECT_EQ(rows[i].failed.radiusTooSmall, c.radiusTooSmall) << c.text;
    }
}

// The scan on one thread is the yardstick. The odd sources are placed near the start and at the
// very end, so a row that is quick to produce would show up out of place if rows were delivered as
// they finish.
TEST(ScanFrames, ThreadsGiveTheRowsAndSummaryOfOneThreadInFrameOrder)
{
    const TempDir dir;
    std::vector<FrameSource> sources = SynthFolder(dir, 150, 5);
    // A path that was never written and, below, a source already listed with an error make the two
    // errors the summary must count. The short file added last is not one of them.
    sources.insert(sources.begin() + 7, FrameSource{(dir.Path() / "missing.bin").string(), -1, {}});
    sources.insert(sources.begin() + 20, FrameSource{dir.Path().string(), -1, "listed with an error"});
    sources.push_back({dir.Write("short.bin", Bytes(FrameWithGroups(30, 39, 10, 15), 100)).string(), -1, {}});
    std::vector<std::string> expected;
    ScanOptions options;
    options.threads = 1;
    CollectRows oneThread;
    const ScanSummary expectedSummary = ScanFrames(sources, options, oneThread);
    for (const ScanRow& row : oneThread.rows)
        expected.push_back(Described(row));
    // Guards the yardstick itself: 150 frames and 3 odd sources must give 153 rows, unreadable
    // ones included.
    ASSERT_EQ(expected.size(), sources.size());
    // Zero is tried as well: whatever number of threads it leads to, the rows must be the same.
    for (const unsigned threads : {2U, 3U, 4U, 0U}) {
        options.threads = threads;
        CollectRows rows;
        const ScanSummary summary = ScanFrames(sources, options, rows);
        std::vector<std::string> got;
        for (const ScanRow& row : rows.rows)
            got.push_back(Described(row));
        EXPECT_EQ(got, expected) << threads << " threads";
        EXPECT_EQ(summary.frames, expectedSummary.frames);
        EXPECT_EQ(summary.errors, 2);
        EXPECT_EQ(summary.verdicts, expectedSummary.verdicts);
        EXPECT_EQ(summary.medianCentreError, expectedSummary.medianCentreError);
        EXPECT_EQ(summary.shapeCheck, expectedSummary.shapeCheck);
    }
}

// Asks for a stop once it has seen `limit` rows, or throws there.
class StoppingSink : public ScanSink {
public:
    // With fail set the sink throws at the limit, otherwise it asks for a stop. One class serves
    // both so that the row counts can be compared.
    StoppingSink(std::size_t limit, bool fail) : m_limit(limit), m_fail(fail) {}

    void Row(std::size_t, const ScanRow&) override
    {
        // Counts before it compares, so with a limit of 10 the tenth row is the one that acts and
        // is itself counted. A row delivered after that would raise Rows() to 11 and be noticed.
        if (++m_rows < m_limit)
            return;
        if (m_fail)
            throw std::runtime_error("sink failed");
        m_stop.request_stop();
    }

    // The token shares its state with m_stop, so a scan given this token sees the request made
    // from inside Row.
    std::stop_token Token() const { return m_stop.get_token(); }
    std::size_t Rows() const { return m_rows; }

private:
    std::size_t m_limit;
    bool m_fail;
    std::size_t m_rows = 0;
    std::stop_source m_stop;
};

TEST(ScanFrames, AStopOrAFailingSinkEndsTheScanAtOnce)
{
    const TempDir dir;
    const std::vector<FrameSource> sources = SynthFolder(dir, 100, 3);
    // With several threads, frames past the tenth may already have been scanned when the stop
    // comes. Neither the sink nor the summary may see them, so both must say exactly 10.
    for (const unsigned threads : {1U, 4U}) {
        ScanOptions options;
        options.threads = threads;
        StoppingSink stopping(10, false);
        const ScanSummary summary = ScanFrames(sources, options, stopping, stopping.Token());
        EXPECT_EQ(stopping.Rows(), 10U) << threads;
        EXPECT_EQ(summary.frames, 10) << threads;

        // No token is passed here: the exception alone has to end the scan, and it must reach the
        // caller of ScanFrames whichever thread did the scanning.
        StoppingSink failing(10, true);
        EXPECT_THROW(ScanFrames(sources, options, failing), std::runtime_error) << threads;
        EXPECT_EQ(failing.Rows(), 10U) << threads;
    }
    // A stop requested before the start means no row at all, not one row and then a stop.
    std::stop_source stopped;
    stopped.request_stop();
    CollectRows none;
    EXPECT_EQ(ScanFrames(sources, ScanOptions{}, none, stopped.get_token()).frames, 0);
    EXPECT_TRUE(none.rows.empty());
}

// A target colour far from the device's rules and from both backgrounds.
constexpr std::uint8_t TargetU = 200;
constexpr std::uint8_t TargetV = 200;

TEST(ScanFrames, TheRulesGivenDecideWhatMatches)
{
    // A target the device's rules never take, and a box around its colour.
    SynthOptions synth;
    synth.targetU = TargetU;
    synth.targetV = TargetV;
    const TempDir dir;
    const std::vector<FrameSource> sources = SynthFolder(dir, 30, 11, synth);
    ScanOptions options;
    const std::vector<ScanRow> device = Scan(sources, options);
    // Any brightness is accepted, while U and V may each stray by 8 from the target, giving 192 to
    // 208. The margin leaves room for colours that are not exactly the target's.
    options.rules.Boxes = {ColourBox{{0, 255}, {TargetU - 8, TargetU + 8}, {TargetV - 8, TargetV + 8}}};
    const std::vector<ScanRow> fitting = Scan(sources, options);
    int deviceFound = 0, fittingAgree = 0, balls = 0;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // Counted over all frames, before the other kinds are skipped, so a false find on a frame
        // without a ball would also break the zero expected below.
        deviceFound += device[i].cog.R != 0 ? 1 : 0;
        if (KindOfFrame(device[i].number) != SceneKind::Ball)
            continue;
        ++balls;
        fittingAgree += fitting[i].comparison.verdict == Verdict::Agree ? 1 : 0;
    }
    EXPECT_EQ(deviceFound, 0);
    // Fixes how many frames the next check rests on. With 15 balls, the demand for 14 agreements
    // lets a single frame disagree.
    EXPECT_EQ(balls, 15);
    EXPECT_GE(fittingAgree, 14);
}

}  // namespace
