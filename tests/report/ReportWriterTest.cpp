/*
 * Writes whole report pages from synthetic frames in a temporary folder and checks both the
 * returned outcome and the HTML on disk. A request is prepared by SynthRequest, changed where a
 * test needs it, and passed to WriteReport with a fake encoder and a sink that counts rows.
 * Figures on the page are compared with a separate scan of the same frames, not with fixed
 * numbers. Other tests make the write stop or fail and check that existing files keep their
 * content.
 */
#include "ReportWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "NumberText.h"
#include "SynthScene.h"
#include "TestFrames.h"
#include "TestText.h"

namespace {

using testframes::TempDir;

// Stands in for PNG: the picture's size, so each picture is told apart.
class FakeEncoder : public PictureEncoder {
public:
    std::vector<std::uint8_t> Png(const PictureSurface& picture) const override
    {
        // Each call counts, so a test can compare the pictures made with those placed in the page.
        ++encoded;
        return {static_cast<std::uint8_t>(picture.Width()), static_cast<std::uint8_t>(picture.Height())};
    }
    // Mutable because Png is const in the interface.
    mutable int encoded = 0;
};

// Shows how far a scan got: a count of 0 proves that no frame was judged.
class CountingSink : public ScanSink {
public:
    void Row(std::size_t, const ScanRow&) override { ++rows; }
    int rows = 0;
};

std::string ReadText(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes as they are, which matters when a frame is compared. A file that
    // cannot be opened gives an empty text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Numbers start at 1, leaving `count` + 1 free for a name that is not a frame. The seed sets the
// scenes, so two folders with different seeds do not hold the same frames.
void WriteSynthFrames(const std::filesystem::path& folder, int seed, int count)
{
    for (int number = 1; number <= count; ++number) {
        const FrameData frame = MakeScene(seed, number).frame;
        // The stream is a temporary, so each file is closed and complete before the next
        // statement.
        std::ofstream(folder / SynthFileName(number), std::ios::binary)
            .write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
    }
}

// `count` synthetic frames of seed 1 in `folder`, and one name that is a folder.
ReportRequest SynthRequest(const std::filesystem::path& folder, int count)
{
    WriteSynthFrames(folder, 1, count);
    // The folder carries a frame's name, so it is listed with the frames but cannot be read: it
    // gives exactly one unreadable row.
    std::filesystem::create_directory(folder / SynthFileName(count + 1));
    ReportRequest request;
    // The listing has to follow the writing above, since it takes what is in the folder at that
    // moment.
    request.sources = ListFrameSources({folder.string()});
    request.heading.folders = {folder.string()};
    // The angle brackets let a test see whether names are escaped in the page.
    request.heading.rulesName = "tuned <one>";
    request.heading.againstName = "device rules";
    request.heading.rules = DeviceColourRules();
    request.heading.rules.Boxes.pop_back();  // the lit rule alone
    request.heading.against = DeviceColourRules();
    request.heading.tolerance = DefaultTolerance;
    request.htmlPath = (folder / "report.html").string();
    return request;
}

TEST(WriteReport, GivesTheScanFiguresListsUnreadableFramesAndBoundsThePictures)
{
    const TempDir dir;
    const ReportRequest request = SynthRequest(dir.Path(), 200);
    FakeEncoder encoder;
    CountingSink observer;
    const ReportOutcome outcome = WriteReport(request, encoder, observer);
    ASSERT_TRUE(outcome.written.ok) << outcome.written.error;
    EXPECT_FALSE(outcome.stopped);
    // The 200 frames and the folder posing as one: an unreadable source reaches the observer as a
    // row too.
    EXPECT_EQ(observer.rows, 201);

    // The same sources and rules go through a plain scan, whose figures the report has to repeat.
    // The other rule set is left out here, as only `rules` is compared.
    ScanOptions options;
    options.rules = request.heading.rules;
    CountingSink ignored;
    const ScanSummary scanned = ScanFrames(request.sources, options, ignored);
    EXPECT_EQ(outcome.rules.frames, scanned.frames);
    EXPECT_EQ(outcome.rules.errors, 1);
    EXPECT_EQ(outcome.rules.verdicts, scanned.verdicts);
    EXPECT_EQ(outcome.rules.medianCentreError, scanned.medianCentreError);

    const std::string page = ReadText(request.htmlPath);
    EXPECT_NE(page.find("id=\"rules-agree\" data-value=\"" + std::to_string(scanned.Count(Verdict::Agree)) + "\""),
              std::string::npos);
    // The folder has the highest number and is therefore the last source listed.
    EXPECT_NE(page.find("<tr class=\"unreadable\"><td>" + request.sources.back().path), std::string::npos);
    EXPECT_NE(page.find("tuned &lt;one&gt;"), std::string::npos);
    EXPECT_EQ(page.find("tuned <one>"), std::string::npos);
    EXPECT_GT(encoder.encoded, 0);
    // The limit depends on the kinds of thumbnail and not on the number of frames, so a long scan
    // does not swell the page.
    EXPECT_LE(encoder.encoded, static_cast<int>(ThumbnailsPerKind) * ThumbnailKindCount);
    EXPECT_EQ(testtext::Occurrences(page, "<img "), static_cast<std::size_t>(encoder.encoded));
}

TEST(WriteReport, AStopRequestOrAFailedWriteLeavesAnEarlierPageAsItWas)
{
    const TempDir dir;
    ReportRequest request = SynthRequest(dir.Path(), 20);
    // Known content that a page started too early would overwrite or cut short.
    std::ofstream(request.htmlPath) << "earlier";
    FakeEncoder encoder;
    CountingSink observer;
    std::stop_source stop;
    // Requested before the call, so the outcome does not depend on how fast the scan runs.
    stop.request_stop();
    EXPECT_TRUE(WriteReport(request, encoder, observer, stop.get_token()).stopped);
    EXPECT_EQ(ReadText(request.htmlPath), "earlier");

    // The folder "missing" is never created, so the page has nowhere to go. The token is left out
    // from here on, as a stopped run would not get as far as the write.
    request.htmlPath = (dir.Path() / "missing" / "report.html").string();
    const ReportOutcome outcome = WriteReport(request, encoder, observer);
    EXPECT_FALSE(outcome.written.ok);
    EXPECT_NE(outcome.written.error.find("cannot write " + request.htmlPath), std::string::npos);

    // A page named as one of the frames, however spelled, is refused before
    // any work, and the frame stays as it was.
    const std::string frame = request.sources.front().path;
    const std::string frameBytes = ReadText(frame);
    const std::filesystem::path framePath(frame);
    // The added "." makes the path a different string for the same file, so comparing spellings
    // alone would not notice that a frame is about to be overwritten.
    request.htmlPath = (framePath.parent_path() / "." / framePath.filename()).string();
    CountingSink untouched;
    const ReportOutcome onFrame = WriteReport(request, encoder, untouched);
    EXPECT_EQ(onFrame.written.error, "cannot write " + request.htmlPath + ": it is one of the frames reported on");
    EXPECT_EQ(untouched.rows, 0);
    EXPECT_EQ(ReadText(frame), frameBytes);
}

// The part of `page` from `start` to the next `end` after it, both included.
std::string Between(const std::string& page, const std::string& start, const std::string& end)
{
    const std::size_t from = page.find(start);
    if (from == std::string::npos)
        return {};
    // The search for `end` begins behind `start`, so text inside `start` cannot end the part
    // early.
    return page.substr(from, page.find(end, from + start.size()) + end.size() - from);
}

// The page's data-value of `id`, "" when it has none.
std::string DataValue(const std::string& page, const std::string& id)
{
    // The quote before the name makes the match exact: "frames" does not match
    // "recording-1-frames". The value is found only when data-value directly follows the id.
    const std::string start = "id=\"" + id + "\" data-value=\"";
    const std::size_t from = page.find(start);
    if (from == std::string::npos)
        return {};
    const std::size_t value = from + start.size();
    return page.substr(value, page.find('"', value) - value);
}

TEST(WriteReport, LeadsWithTheAnswerGivesEachRecordingAndFoldsTheLongLists)
{
    const TempDir dir;
    const std::filesystem::path first = dir.Path() / "first";
    const std::filesystem::path second = dir.Path() / "second";
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(second);
    ReportRequest request = SynthRequest(first, 30);
    // Only the upper end of V moves, from 129 to 115, so these rules can lose matches that the
    // other set still has.
    request.heading.rules.Boxes.front().V = {97, 115};  // narrower: the rule sets judge some frames apart
    WriteSynthFrames(second, 2, 20);
    request.heading.folders = {first.string(), second.string()};
    // SynthRequest listed the first folder alone, so the sources are taken again once both are
    // filled.
    request.sources = ListFrameSources(request.heading.folders);
    FakeEncoder encoder;
    CountingSink observer;
    const ReportOutcome outcome = WriteReport(request, encoder, observer);
    ASSERT_TRUE(outcome.written.ok) << outcome.written.error;
    EXPECT_FALSE(outcome.light);
    const std::string page = ReadText(request.htmlPath);

    // Each section must start behind the one before it, which checks the order of the page as well
    // as the presence of its parts.
    std::size_t previous = 0;
    for (const std::string section :
         {"id=\"summary\"", "id=\"disagreement-count\"", "id=\"recordings\"", "id=\"timeline\"", "id=\"frames\"",
          "id=\"rules\"", "id=\"errors\"", "<details id=\"disagreements\">", "<details id=\"unreadable\">"}) {
        const std::size_t at = page.find(section);
        ASSERT_NE(at, std::string::npos) << section;
        EXPECT_GT(at, previous) << section;
        previous = at;
    }
    const std::string differCount = DataValue(page, "disagreement-count");
    // Without a disagreement the checks on the list would pass on an empty one.
    ASSERT_GT(std::stoi(differCount), 0);
    const std::string differ = Between(page, "<details id=\"disagreements\">", "</details>");
    EXPECT_NE(differ.find("<summary>Where the two rule sets differ: " + differCount + " frames</summary>"),
              std::string::npos);
    // The count in the summary line and the rows below it must match, so no differing frame may be
    // left out of the list here.
    EXPECT_EQ(testtext::Occurrences(differ, "<tr><td>"), static_cast<std::size_t>(std::stoi(differCount)));
    const std::string unreadable = Between(page, "<details id=\"unreadable\">", "</details>");
    EXPECT_NE(unreadable.find("<summary>Unreadable frames: 1</summary>"), std::string::npos);
    EXPECT_EQ(testtext::Occurrences(unreadable, "<tr class=\"unreadable\">"), 1U);
    EXPECT_EQ(page.find("-light-"), std::string::npos) << "nothing of light was asked for";
    EXPECT_EQ(page.find("id=\"light"), std::string::npos);

    // Each recording's figures are a scan of its folder alone.
    for (const std::size_t recording : {1U, 2U}) {
        ScanOptions options;
        options.rules = request.heading.rules;
        options.against = request.heading.against;
        const std::vector<FrameSource> sources = ListFrameSources({request.heading.folders[recording - 1]});
        ReportCollector scanned(sources.size());
        ScanFrames(sources, options, scanned);
        const std::string id = "recording-" + std::to_string(recording) + "-";
        // The first recording has 31 sources, its 30 frames and the folder posing as one; the
        // second has 20.
        EXPECT_EQ(DataValue(page, id + "frames"), std::to_string(sources.size()));
        // The page must show the very digits ExactText gives, so rates that are merely close would
        // fail. Each folder needs judged frames, or there would be no rate to take.
        EXPECT_EQ(DataValue(page, id + "rules-agreement"), ExactText(*scanned.RulesSummary().AgreementRate()));
        EXPECT_EQ(DataValue(page, id + "against-agreement"), ExactText(*scanned.AgainstSummary().AgreementRate()));
    }
}

// One folder is one recording: no table of recordings.
TEST(WriteReport, OneRecordingHasNoTableOfRecordings)
{
    const TempDir dir;
    const ReportRequest request = SynthRequest(dir.Path(), 5);
    FakeEncoder encoder;
    CountingSink observer;
    ASSERT_TRUE(WriteReport(request, encoder, observer).written.ok);
    EXPECT_EQ(ReadText(request.htmlPath).find("recording-1-"), std::string::npos);
}

}  // namespace
