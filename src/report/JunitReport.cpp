/*
 * Turns each scan row into a finished testcase element as it arrives and files it under the suite
 * of its folder. Only the outcome is kept beside the text, so Text can count and join the cases at
 * any time without going back to the rows.
 */
#include "JunitReport.h"

#include <algorithm>
#include <filesystem>

#include "MarkupText.h"
#include "ReportSections.h"

namespace {

// The leading space lets calls be chained straight after a tag name. Only the value is escaped, so
// the name must already be valid XML.
std::string Attribute(std::string_view name, const std::string& value)
{
    return " " + std::string(name) + "=\"" + EscapeMarkup(value) + "\"";
}

std::string Counts(int tests, int failures, int errors)
{
    return Attribute("tests", std::to_string(tests)) + Attribute("failures", std::to_string(failures)) +
           Attribute("errors", std::to_string(errors)) + Attribute("skipped", "0");
}

// A bare file name such as "a.bin" has no parent and goes to the suite ".".
std::string FolderOf(const std::string& file)
{
    const std::string folder = std::filesystem::path(file).parent_path().string();
    return folder.empty() ? "." : folder;
}

// A path ending in a separator has an empty file name, so the whole path serves instead.
std::string FileNameOf(const std::string& file)
{
    const std::string name = std::filesystem::path(file).filename().string();
    return name.empty() ? file : name;
}

}  // namespace

// The reference holds only until the next new suite, since push_back may move them all.
JunitReport::Suite& JunitReport::SuiteFor(const std::string& folder)
{
    const auto found =
        std::find_if(m_suites.begin(), m_suites.end(), [&folder](const Suite& suite) { return suite.name == folder; });
    if (found != m_suites.end())
        return *found;
    m_suites.push_back(Suite{folder, {}, {}});
    return m_suites.back();
}

int JunitReport::Suite::Count(Outcome outcome) const
{
    return static_cast<int>(
        std::count_if(cases.begin(), cases.end(), [outcome](const Case& one) { return one.outcome == outcome; }));
}

void JunitReport::Row(std::size_t, const ScanRow& row)
{
    Suite& suite = SuiteFor(FolderOf(row.file));
    Case made;
    // The start tag is left open here, because each branch below closes it in its own way.
    made.text = "    <testcase" + Attribute("name", FileNameOf(row.file)) + Attribute("classname", suite.name) +
                Attribute("file", row.file) + Attribute("time", "0");
    const Verdict verdict = row.comparison.verdict;
    // Readability is tested first, so an unreadable row is an error whatever its verdict.
    if (!row.Readable()) {
        made.outcome = Outcome::Error;
        made.text += "><error" + Attribute("type", "unreadable") + Attribute("message", row.error) + "/></testcase>\n";
    } else if (CountsAsAgreement(verdict)) {
        made.text += "/>\n";
    } else {
        made.outcome = Outcome::Failure;
        made.text += "><failure" + Attribute("type", std::string(VerdictName(verdict))) +
                     Attribute("message", RowNumbers(row)) + "/></testcase>\n";
    }
    if (m_framesOnce) {
        // The index offered is the one a new case is about to take. For a file already known the
        // map keeps the old index, which stays right because cases are never removed or reordered.
        const auto [found, first] = suite.caseOfFile.try_emplace(row.file, suite.cases.size());
        if (!first) {
            suite.cases[found->second] = std::move(made);
            return;
        }
    }
    suite.cases.push_back(std::move(made));
}

std::string JunitReport::Text() const
{
    int tests = 0;
    int failures = 0;
    int errors = 0;
    // The totals need a pass of their own, as they stand in the root tag ahead of the suites.
    for (const Suite& suite : m_suites) {
        tests += static_cast<int>(suite.cases.size());
        failures += suite.Count(Outcome::Failure);
        errors += suite.Count(Outcome::Error);
    }
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites" +
                       Attribute("name", "kalun-frame scan") + Counts(tests, failures, errors) + ">\n";
    for (const Suite& suite : m_suites) {
        text +=
            "  <testsuite" + Attribute("name", suite.name) +
            Counts(static_cast<int>(suite.cases.size()), suite.Count(Outcome::Failure), suite.Count(Outcome::Error)) +
            ">\n";
        for (const Case& one : suite.cases)
            text += one.text;
        text += "  </testsuite>\n";
    }
    return text + "</testsuites>\n";
}
