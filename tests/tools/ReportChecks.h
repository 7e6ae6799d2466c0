#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <regex>
#include <string>

#include "ReportCollector.h"
#include "ToolRunner.h"

namespace reportchecks {

// The device's lit rule alone, with a narrower V: the two rule sets judge
// many frames differently.
inline constexpr const char* NarrowRules = R"({"rules": [{"luma": [50, 255], "u": [69, 103], "v": [97, 115]}]})";

inline std::vector<std::uint8_t> TextBytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

// The summary figures a report page carries: "rules-agree" -> "159".
inline std::map<std::string, std::string> PageFigures(const std::string& html)
{
    static const std::regex figure(R"re(id="((?:rules|against)-[A-Za-z]+)" data-value="([^"]*)")re");
    std::map<std::string, std::string> figures;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), figure); it != std::sregex_iterator(); ++it)
        figures[(*it)[1]] = (*it)[2];
    return figures;
}

// The summary of `scan --json`'s output under the page's keys; a null figure is left out.
inline std::map<std::string, double> ScanFigures(const std::string& jsonLines)
{
    const nlohmann::json summary = nlohmann::json::parse(toolrunner::Lines(jsonLines).back())["summary"];
    std::map<std::string, double> figures;
    const auto add = [&figures](const std::string& key, const nlohmann::json& value) {
        if (!value.is_null())
            figures[key] = value.get<double>();
    };
    for (const char* key : {"frames", "read", "errors", "agreementRate", "medianCentreError", "worstCentreError"})
        add(key, summary[key]);
    for (const auto& [key, value] : summary["verdicts"].items())
        add(key, value);
    for (const auto& [key, value] : summary["rejections"].items())
        add(key, value);
    return figures;
}

// Every figure of one side of the page equals scan --json's, exactly.
inline void ExpectScanFigures(const std::map<std::string, std::string>& page, const std::string& side,
                              const std::string& scanJson)
{
    const std::map<std::string, double> scanned = ScanFigures(scanJson);
    ASSERT_EQ(scanned.size(), 14U);
    int found = 0;
    for (const auto& [key, value] : page) {
        if (!key.starts_with(side + "-"))
            continue;
        ++found;
        const std::string name = key.substr(side.size() + 1);
        ASSERT_TRUE(scanned.contains(name)) << key << " is none in scan --json";
        EXPECT_EQ(std::stod(value), scanned.at(name)) << key;
    }
    EXPECT_EQ(found, static_cast<int>(scanned.size())) << side;
}

// The pictures a page should hold, from the JSON lines of both rule sets:
// of each kind the worst ThumbnailsPerKind.
inline std::size_t ExpectedThumbnails(const std::string& rulesJson, const std::string& againstJson)
{
    const auto rules = toolrunner::Lines(rulesJson);
    const auto against = toolrunner::Lines(againstJson);
    std::map<std::string, std::size_t> kinds;
    for (std::size_t i = 0; i + 1 < rules.size(); ++i) {
        const std::string verdict = nlohmann::json::parse(rules[i])["verdict"];
        const std::string other = nlohmann::json::parse(against[i])["verdict"];
        ++kinds[verdict];
        if (verdict != other && verdict != "error")
            ++kinds["rule sets differ"];
    }
    std::size_t expected = 0;
    for (const char* kind : {"differ", "missed", "spurious", "rule sets differ"})
        expected += std::min(kinds[kind], ThumbnailsPerKind);
    return expected;
}

// Runs tidy -e on the file, which must find neither errors nor warnings. tidy
// is one of the test packages, so a missing tidy fails rather than skips.
inline void ExpectTidy(const std::filesystem::path& file, bool xml = false)
{
    const std::string tidy = toolrunner::FindProgram("tidy");
    ASSERT_FALSE(tidy.empty()) << "tidy is not installed (./test installs it with the test packages)";
    std::vector<std::string> words{tidy, "-e", "-q"};
    if (xml)
        words.push_back("-xml");
    words.push_back(file.string());
    const toolrunner::ToolRun run = toolrunner::RunProgram(words, file.parent_path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace reportchecks
