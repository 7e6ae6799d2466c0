// The report as a real browser shows it: headless Chromium (a test package)
// loads the page from its file, with no display, sandbox or GPU, a profile
// of its own and every host name unresolvable; its DOM, its console and its
// network log are checked.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ReportChecks.h"
#include "SynthScene.h"
#include "TestFrames.h"
#include "TestText.h"
#include "ToolRunner.h"

namespace {

using testframes::Bytes;
using testframes::TempDir;
using toolrunner::ReadText;
using toolrunner::RunKalunFrame;

// What the browser made of a page.
struct BrowserView {
    int exitCode = -1;
    std::string dom;
    std::vector<std::string> console;       // messages the page logged, errors included
    std::vector<std::string> leftThePage;  // requests the page made for anything but itself
};

// Requests of the page loaded from a file are those whose isolation key is
// file://; the browser's own housekeeping has other keys.
std::vector<std::string> RequestsLeavingThePage(const std::filesystem::path& netLog)
{
    std::vector<std::string> urls;
    const nlohmann::json log = nlohmann::json::parse(ReadText(netLog), nullptr, false);
    if (log.is_discarded())
        return {"the network log could not be read"};
    for (const nlohmann::json& event : log["events"]) {
        const nlohmann::json& params = event.value("params", nlohmann::json::object());
        if (!params.contains("url") || !params.value("network_isolation_key", "").starts_with("file://"))
            continue;
        const std::string url = params["url"];
        if (!url.starts_with("file:") && !url.starts_with("data:"))
            urls.push_back(url);
    }
    return urls;
}

// Opens `page` in headless Chromium and dumps its DOM; with a screenshot
// folder in KALUN_SCREENSHOT_DIR, also saves what the page looks like there.
BrowserView OpenInChromium(const std::filesystem::path& page, const TempDir& scratch)
{
    const std::string chromium = toolrunner::FindProgram("chromium");
    EXPECT_FALSE(chromium.empty()) << "chromium is not installed (./test installs it with the test packages)";
    if (chromium.empty())
        return {};
    const std::filesystem::path netLog = scratch.Path() / "net.json";
    std::vector<std::string> words{chromium, "--headless", "--no-sandbox", "--disable-gpu",
                                   "--disable-dev-shm-usage", "--no-first-run", "--disable-extensions",
                                   "--disable-background-networking", "--disable-component-update",
                                   "--disable-sync", "--host-resolver-rules=MAP * ~NOTFOUND",
                                   "--user-data-dir=" + (scratch.Path() / "profile").string(),
                                   "--enable-logging=stderr", "--v=0", "--log-net-log=" + netLog.string()};
    if (const char* folder = std::getenv("KALUN_SCREENSHOT_DIR"))
        words.insert(words.end(), {"--window-size=1100,6000",
                                   "--screenshot=" + (std::filesystem::path(folder) / "report.png").string()});
    else
        words.push_back("--dump-dom");
    words.push_back("file://" + std::filesystem::absolute(page).string());
    toolrunner::RunSetup setup;
    const std::string home = scratch.Path().string();
    setup.environment = {"HOME=" + home, "XDG_CONFIG_HOME=" + home, "XDG_CACHE_HOME=" + home};
    const toolrunner::ToolRun run = toolrunner::RunProgram(words, scratch.Path(), setup);
    BrowserView view{run.exitCode, run.out, {}, RequestsLeavingThePage(netLog)};
    for (const std::string& line : toolrunner::Lines(run.err))
        if (line.find(":CONSOLE") != std::string::npos)
            view.console.push_back(line);
    return view;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Opens `page` in Chromium, which must load it, log nothing and request nothing else.
BrowserView OpenQuietly(const std::filesystem::path& page, const TempDir& scratch)
{
    BrowserView view = OpenInChromium(page, scratch);
    EXPECT_EQ(view.exitCode, 0);
    EXPECT_TRUE(view.console.empty()) << Joined(view.console);
    EXPECT_TRUE(view.leftThePage.empty()) << Joined(view.leftThePage);
    return view;
}

TEST(ReportInBrowser, ShowsTheScanFiguresAndPicturesLoadingNothing)
{
    const TempDir dir;
    std::filesystem::create_directory(dir.Path() / "frames");
    for (int number = 1; number <= 120; ++number)
        dir.Write("frames/" + SynthFileName(number), Bytes(MakeScene(1, number).frame));
    dir.Write("narrow.json", reportchecks::TextBytes(reportchecks::NarrowRules));
    const auto report = RunKalunFrame({"report", "frames", "--html", "report.html", "--rules", "narrow.json"}, dir.Path());
    ASSERT_EQ(report.exitCode, 0) << report.err;
    const auto rules = RunKalunFrame({"scan", "frames", "--json", "--rules", "narrow.json"}, dir.Path());
    const auto device = RunKalunFrame({"scan", "frames", "--json"}, dir.Path());

    const TempDir scratch;
    const BrowserView view = OpenInChromium(dir.Path() / "report.html", scratch);
    ASSERT_EQ(view.exitCode, 0);
    EXPECT_TRUE(view.console.empty()) << Joined(view.console);
    EXPECT_TRUE(view.leftThePage.empty()) << Joined(view.leftThePage);
    if (std::getenv("KALUN_SCREENSHOT_DIR") != nullptr)
        return;
    const auto figures = reportchecks::PageFigures(view.dom);
    reportchecks::ExpectScanFigures(figures, "rules", rules.out);
    reportchecks::ExpectScanFigures(figures, "against", device.out);
    const std::size_t thumbnails = reportchecks::ExpectedThumbnails(rules.out, device.out);
    EXPECT_GT(thumbnails, 0U);
    EXPECT_EQ(testtext::Occurrences(view.dom, "<figure class=\"thumb\">"), thumbnails);
    EXPECT_EQ(testtext::Occurrences(view.dom, "<img src=\"data:image/png;base64,"), thumbnails);
}

// Two recordings under a light range: the browser shows the headline, the
// timeline and the frames to look at before the rest, and keeps the long
// lists folded (a closed <details>, which needs no script).
TEST(ReportInBrowser, LeadsWithTheAnswerAndKeepsTheListsFolded)
{
    const TempDir dir;
    for (const std::string folder : {"first", "second"}) {
        std::filesystem::create_directory(dir.Path() / folder);
        for (int number = 1; number <= 60; ++number)
            dir.Write(folder + "/" + SynthFileName(number), Bytes(MakeScene(folder == "first" ? 1 : 2, number).frame));
    }
    dir.Write("narrow.json", reportchecks::TextBytes(reportchecks::NarrowRules));
    const auto report = RunKalunFrame({"report", "first", "second", "--rules", "narrow.json", "--light",
                                       "0.35,1.2,-0.25,0.1", "--html", "report.html"},
                                      dir.Path());
    ASSERT_EQ(report.exitCode, 0) << report.err;

    const TempDir scratch;
    const BrowserView view = OpenQuietly(dir.Path() / "report.html", scratch);
    if (std::getenv("KALUN_SCREENSHOT_DIR") != nullptr)
        return;
    std::size_t previous = 0;
    for (const std::string part : {"id=\"summary\"", "id=\"recording-2-frames\"", "id=\"recording-1-rules-light-expected\"",
                                   "id=\"recording-2-against-light-worst\"", "id=\"timeline\"", "id=\"frames\"", "id=\"rules\"",
                                   "<details id=\"disagreements\">", "<details id=\"unreadable\">"}) {
        const std::size_t at = view.dom.find(part);
        ASSERT_NE(at, std::string::npos) << part;
        EXPECT_GT(at, previous) << part;
        previous = at;
    }
    EXPECT_EQ(view.dom.find("<details open"), std::string::npos);
}

// The checks above would see a page that reaches out or logs: a page without
// the report's safeguards, an outside picture and a script that logs.
TEST(ReportInBrowser, TheChecksSeeAPageThatReachesOut)
{
    const TempDir dir;
    dir.Write("outside.html", reportchecks::TextBytes(R"(<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>t</title></head>)"
                               R"(<body><img src="http://example.invalid/a.png" alt="a">)"
                               R"(<script>console.error("logged")</script></body></html>)"));
    const TempDir scratch;
    const BrowserView view = OpenInChromium(dir.Path() / "outside.html", scratch);
    ASSERT_EQ(view.exitCode, 0);
    EXPECT_NE(Joined(view.console).find("logged"), std::string::npos) << Joined(view.console);
    EXPECT_EQ(Joined(view.leftThePage), "http://example.invalid/a.png\n");
}

}  // namespace
