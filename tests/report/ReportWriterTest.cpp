#include "ReportWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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
        ++encoded;
        return {static_cast<std::uint8_t>(picture.Width()), static_cast<std::uint8_t>(picture.Height())};
    }
    mutable int encoded = 0;
};

class CountingSink : public ScanSink {
public:
    void Row(std::size_t, const ScanRow&) override { ++rows; }
    int rows = 0;
};

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// `count` synthetic frames of seed 1 in `folder`, and one name that is a folder.
ReportRequest SynthRequest(const std::filesystem::path& folder, int count)
{
    for (int number = 1; number <= count; ++number) {
        const FrameData frame = MakeScene(1, number).frame;
        std::ofstream(folder / SynthFileName(number), std::ios::binary)
            .write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
    }
    std::filesystem::create_directory(folder / SynthFileName(count + 1));
    ReportRequest request;
    request.sources = ListFrameSources({folder.string()});
    request.heading.folders = {folder.string()};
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
    EXPECT_EQ(observer.rows, 201);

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
    EXPECT_NE(page.find("<tr class=\"unreadable\"><td>" + request.sources.back().path), std::string::npos);
    EXPECT_NE(page.find("tuned &lt;one&gt;"), std::string::npos);
    EXPECT_EQ(page.find("tuned <one>"), std::string::npos);
    EXPECT_GT(encoder.encoded, 0);
    EXPECT_LE(encoder.encoded, static_cast<int>(ThumbnailsPerKind) * ThumbnailKindCount);
    EXPECT_EQ(testtext::Occurrences(page, "<img "), static_cast<std::size_t>(encoder.encoded));
}

TEST(WriteReport, AStopRequestOrAFailedWriteLeavesAnEarlierPageAsItWas)
{
    const TempDir dir;
    ReportRequest request = SynthRequest(dir.Path(), 20);
    std::ofstream(request.htmlPath) << "earlier";
    FakeEncoder encoder;
    CountingSink observer;
    std::stop_source stop;
    stop.request_stop();
    EXPECT_TRUE(WriteReport(request, encoder, observer, stop.get_token()).stopped);
    EXPECT_EQ(ReadText(request.htmlPath), "earlier");

    request.htmlPath = (dir.Path() / "missing" / "report.html").string();
    const ReportOutcome outcome = WriteReport(request, encoder, observer);
    EXPECT_FALSE(outcome.written.ok);
    EXPECT_NE(outcome.written.error.find("cannot write " + request.htmlPath), std::string::npos);

    // A page named as one of the frames, however spelled, is refused before
    // any work, and the frame stays as it was.
    const std::string frame = request.sources.front().path;
    const std::string frameBytes = ReadText(frame);
    const std::filesystem::path framePath(frame);
    request.htmlPath = (framePath.parent_path() / "." / framePath.filename()).string();
    CountingSink untouched;
    const ReportOutcome onFrame = WriteReport(request, encoder, untouched);
    EXPECT_EQ(onFrame.written.error, "cannot write " + request.htmlPath + ": it is one of the frames reported on");
    EXPECT_EQ(untouched.rows, 0);
    EXPECT_EQ(ReadText(frame), frameBytes);
}

}  // namespace
