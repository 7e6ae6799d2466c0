/*
 * Runs the report command on synthetic frames in temporary folders and checks the page and the
 * JUnit file it writes. Expected values are not typed in by hand where another route can supply
 * them: the summary figures come from scan's JSON for the same frames and rules, and the figures
 * under light from EstimateUnderLight. The remaining tests cover names that need escaping, frames
 * that cannot be read, and refused arguments, which must leave no output behind. Exit code 1
 * stands for a finished report with unreadable frames, 2 for a refusal.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FrameLoad.h"
#include "LightEstimate.h"
#include "NumberText.h"
#include "ReportChecks.h"
#include "RulesFile.h"
#include "SynthScene.h"
#include "TestFrames.h"
#include "TestText.h"
#include "ToolRunner.h"

namespace {

using reportchecks::ExpectScanFigures;
using reportchecks::ExpectTidy;
using reportchecks::PageFigures;
using reportchecks::TextBytes;
using testframes::Bytes;
using testframes::TempDir;
using toolrunner::ReadText;
using toolrunner::RunKalunFrame;

// Writes frames 1 to count of scene 1 into a new folder below dir. Two folders filled this way
// hold the same leading frames and differ only in how many follow, so 25 and 15 frames share their
// first 15.
void WriteSynthFrames(const TempDir& dir, const std::string& folder, int count)
{
    std::filesystem::create_directory(dir.Path() / folder);
    for (int number = 1; number <= count; ++number)
        dir.Write(folder + "/" + SynthFileName(number), Bytes(MakeScene(1, number).frame));
}

TEST(ReportCommand, FiguresAreTheScansAndTheJunitIsScansToo)
{
    const TempDir dir;
    WriteSynthFrames(dir, "frames", 150);
    dir.Write("narrow.json", TextBytes(reportchecks::NarrowRules));
    // Without --against, the other side of the report is the device's own rules, which is why the
    // second scan below runs without --rules.
    const auto report = RunKalunFrame(
        {"report", "frames", "--html", "report.html", "--rules", "narrow.json", "--junit", "report.xml"}, dir.Path());
    ASSERT_EQ(report.exitCode, 0) << report.err;
    EXPECT_TRUE(report.out.starts_with("wrote report.html: 150 frames, agreement ")) << report.out;
    // The same frames and rules as the report's first side, with a JUnit file of its own to
    // compare with the report's.
    const auto rules = RunKalunFrame({"scan", "frames", "--json", "--rules", "narrow.json", "--junit", "scan.xml"},
                                     dir.Path());
    const auto device = RunKalunFrame({"scan", "frames", "--json"}, dir.Path());
    ASSERT_EQ(rules.exitCode, 0) << rules.err;

    const std::string html = ReadText(dir.Path() / "report.html");
    const auto figures = PageFigures(html);
    ExpectScanFigures(figures, "rules", rules.out);
    ExpectScanFigures(figures, "against", device.out);
    // The page shows a limited number of pictures of each kind, so the expected count is worked
    // out from the verdicts of both scans rather than from the number of frames.
    EXPECT_EQ(testtext::Occurrences(html, "<figure class=\"thumb\">"),
              reportchecks::ExpectedThumbnails(rules.out, device.out));
    ExpectTidy(dir.Path() / "report.html");

    const std::string junit = ReadText(dir.Path() / "scan.xml");
    // Both commands must write the same bytes, so the checks on scan's file below hold for the
    // report's file as well.
    EXPECT_EQ(junit, ReadText(dir.Path() / "report.xml"));
    EXPECT_EQ(testtext::Occurrences(junit, "<testcase "), 150U);
    // A frame counts as a failure when its verdict under the first rule set is differ, missed or
    // spurious. Disagreement between the two rule sets alone adds no failure.
    EXPECT_EQ(testtext::Occurrences(junit, "<failure "),
              static_cast<std::size_t>(std::stoi(figures.at("rules-differ")) + std::stoi(figures.at("rules-missed")) +
                                       std::stoi(figures.at("rules-spurious"))));
    // The suite bears the folder's name as given on the command line, and its failures attribute
    // must match the number of failure elements in the file.
    EXPECT_NE(junit.find("<testsuite name=\"frames\" tests=\"150\" failures=\"" +
                         std::to_string(testtext::Occurrences(junit, "<failure ")) + "\" errors=\"0\""),
              std::string::npos);
    ExpectTidy(dir.Path() / "scan.xml", true);
}

// Odd file names given as frames, one of them missing: it is listed, the
// report is still written, and the run fails as scan does.
TEST(ReportCommand, OddNamesAreEscapedAndReadableAndUnreadableFramesListed)
{
    const TempDir dir;
    // Holds the five characters that need escaping in markup, plus a space and accented letters,
    // which must come through unchanged.
    const std::string odd = "a<b>&\"c'd été.bin";
    dir.Write(odd, Bytes(MakeScene(1, 2).frame));
    dir.Write("日本.bin", Bytes(MakeScene(1, 10).frame));
    const auto run = RunKalunFrame({"report", odd, "日本.bin", "missing<&>.bin", "--html", "odd.html", "--junit",
                                    "odd.xml"},
                                   dir.Path());
    // The missing file does not stop the run: both outputs are written and checked below, and only
    // the exit code and the message tell of it.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("kalun-frame: 1 of 3 frames could not be read (listed in the report)"), std::string::npos)
        << run.err;
    const std::string html = ReadText(dir.Path() / "odd.html");
    EXPECT_NE(html.find("a&lt;b&gt;&amp;&quot;c&#39;d été.bin"), std::string::npos);
    EXPECT_NE(html.find("日本.bin"), std::string::npos);
    EXPECT_NE(html.find("<tr class=\"unreadable\"><td>missing&lt;&amp;&gt;.bin</td>"), std::string::npos);
    // The raw names must appear nowhere in the page, so one unescaped use fails here even if the
    // escaped form is present elsewhere.
    EXPECT_EQ(html.find("a<b>"), std::string::npos);
    EXPECT_EQ(html.find("missing<&>"), std::string::npos);
    EXPECT_EQ(PageFigures(html).at("rules-errors"), "1");
    ExpectTidy(dir.Path() / "odd.html");
    const std::string junit = ReadText(dir.Path() / "odd.xml");
    EXPECT_NE(junit.find("<testcase name=\"a&lt;b&gt;&amp;&quot;c&#39;d été.bin\""), std::string::npos);
    EXPECT_NE(junit.find("errors=\"1\""), std::string::npos);
    ExpectTidy(dir.Path() / "odd.xml", true);
}

TEST(ReportCommand, RefusesBadRulesAndFramesAsOutputWritingNothing)
{
    const TempDir dir;
    WriteSynthFrames(dir, "frames", 3);
    dir.Write("bad.json", TextBytes(R"({"rules": [{"luma": [50, 255], "u": [120, 100], "v": [100, 120]}]})"));
    // In order: bad rules on either side of the report, a page that would overwrite an input
    // frame, page and JUnit file sharing one path, and scan's JUnit file aimed at an input frame.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"report", "frames", "--html", "out.html", "--junit", "out.xml", "--rules", "bad.json"},
             {"report", "frames", "--html", "out.html", "--junit", "out.xml", "--against", "bad.json"},
             {"report", "frames", "--html", "frames/kalun001.bin"},
             {"report", "frames", "--html", "out.html", "--junit", "out.html"},
             {"scan", "frames", "--junit", "frames/kalun002.bin"},
         }) {
        const auto run = RunKalunFrame(arguments, dir.Path());
        EXPECT_EQ(run.exitCode, 2) << arguments[3] << ": " << run.err;
        EXPECT_EQ(run.ErrorLines(), 1) << run.err;
        // The folder is shared by the cases, so a file left by one of them would also fail those
        // that follow.
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out.html"));
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out.xml"));
    }
    // The third case named this frame as its output; its size shows that no page replaced it.
    EXPECT_EQ(std::filesystem::file_size(dir.Path() / "frames/kalun001.bin"), FrameBytes);
}

// The figures under light are EstimateUnderLight's on the frames re-lit,
// here every frame of both folders (fewer than LightSampleFrames), in order,
// each recording's apart from the other's: they were made under lights of
// their own. The light map of each follows.
TEST(ReportCommand, FiguresUnderLightAreTheEstimateOnTheSameFramesPerRecording)
{
    const TempDir dir;
    WriteSynthFrames(dir, "first", 25);
    WriteSynthFrames(dir, "second", 15);
    dir.Write("narrow.json", TextBytes(reportchecks::NarrowRules));
    const auto report = RunKalunFrame({"report", "first", "second", "--rules", "narrow.json", "--light",
                                       "0.35,1.2,-0.25,0.1", "--html", "report.html"},
                                      dir.Path());
    ASSERT_EQ(report.exitCode, 0) << report.err;
    const std::string html = ReadText(dir.Path() / "report.html");

    // The same four numbers as in --light above, in the same order: lowest and highest gain, then
    // lowest and highest tint.
    const LightRange range{0.35, 1.2, -0.25, 0.1};
    // The keys are the words the page uses in its ids. The report ran without --against, so that
    // side is judged by the device's rules.
    const std::map<std::string, ColourRules> ruleSets = {
        {"rules", *ParseRules(reportchecks::NarrowRules, "narrow.json").Rules}, {"against", DeviceColourRules()}};
    const struct {
        const char* folder;
        std::size_t frames;
    } recordings[] = {{"first", 25}, {"second", 15}};
    for (std::size_t at = 0; at < 2; ++at) {
        std::vector<FrameData> frames;
        // Listing the folder through ListFrameSources gives the frames in the tool's order instead
        // of whatever order the file system returns.
        for (const FrameSource& source : ListFrameSources({(dir.Path() / recordings[at].folder).string()}))
            frames.push_back(LoadFrameFile(source.path).frame);
        // Recordings are numbered from 1 in the page's ids, in the order of the arguments: "first"
        // is recording-1-.
        const std::string prefix = "recording-" + std::to_string(at + 1) + "-";
        for (const auto& [side, rules] : ruleSets) {
            const LightEstimate expected = EstimateUnderLight(frames, rules, range, DefaultTolerance, 1, {}, {});
            // Shows that no frame was left out of the estimate, without which the comparison with
            // the page would mean little.
            ASSERT_EQ(expected.frames, recordings[at].frames);
            // The page carries the number as ExactText writes it, so the comparison is on text and
            // allows no rounding difference.
            EXPECT_NE(html.find("id=\"" + prefix + side + "-light-expected\" data-value=\"" +
                                ExactText(expected.expected) + "\""),
                      std::string::npos)
                << prefix << side;
            EXPECT_NE(
                html.find("id=\"" + prefix + side + "-light-worst\" data-value=\"" + ExactText(expected.worst) + "\""),
                std::string::npos)
                << prefix << side;
            // Lights are numbered from 0 in the ids, unlike recordings, and each has its own
            // agreement figure.
            for (std::size_t light = 0; light < expected.lights.size(); ++light)
                EXPECT_NE(html.find("id=\"" + prefix + side + "-light-" + std::to_string(light) + "\" data-value=\"" +
                                    ExactText(expected.agreement[light]) + "\""),
                          std::string::npos)
                    << prefix << side << " " << light;
        }
        EXPECT_NE(html.find("id=\"" + prefix + "light-frames\" data-value=\"" +
                            std::to_string(recordings[at].frames) + "\""),
                  std::string::npos);
    }
    EXPECT_EQ(html.find("id=\"rules-light-expected\""), std::string::npos) << "never pooled";
    // The range's numbers as given, not rounded to two places.
    EXPECT_NE(html.find("Under light gain 0.35 to 1.2, tint -0.25 to 0.1, relative to"), std::string::npos);
    // A map per recording, each with both rule sets and their difference.
    std::size_t maps = 0;
    // Searching on from at + 1 steps past the map just found; starting at the same place would
    // find it again without end.
    for (std::size_t at = html.find("<svg class=\"light-map\""); at != std::string::npos;
         at = html.find("<svg class=\"light-map\"", at + 1))
        ++maps;
    EXPECT_EQ(maps, 2U);
    EXPECT_NE(html.find("narrow.json minus "), std::string::npos);
    ExpectTidy(dir.Path() / "report.html");
}

TEST(ReportCommand, ABadLightRangeIsExitTwoAndWritesNothing)
{
    const TempDir dir;
    WriteSynthFrames(dir, "frames", 3);
    // In order: gain limits swapped, a lowest gain of 0, a lowest tint of -1, two numbers, five
    // numbers, a letter, and nan, which parses as a number in many readers but is no usable limit.
    for (const std::string light : {"1.2,0.35,0,0", "0,1,0,0", "0.5,1.5,-1,0", "0.5,1.5", "0.5,1.5,0,0,0", "a,1,0,0",
                                    "0.5,1.5,0,nan"}) {
        const auto run =
            RunKalunFrame({"report", "frames", "--html", "out.html", "--junit", "out.xml", "--light", light}, dir.Path());
        EXPECT_EQ(run.exitCode, 2) << light << ": " << run.err;
        EXPECT_EQ(run.ErrorLines(), 1) << run.err;
        // The single error line must name the option, so that the user can tell which argument was
        // refused.
        EXPECT_NE(run.err.find("--light"), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out.html"));
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out.xml"));
    }
}

}  // namespace
