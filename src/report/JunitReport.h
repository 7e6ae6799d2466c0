#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "ScanFrames.h"

// The rows of a scan as JUnit XML for CI: one <testsuite> per folder (in the
// order the folders first come), one <testcase> per frame named by its file;
// differ, missed and spurious are failures whose message holds the numbers
// and the reason, an unreadable frame is an error. Counts are attributes of
// <testsuites> and of each <testsuite>. Every name is escaped, so any file
// name gives well-formed XML.
class JunitReport : public ScanSink {
public:
    // With `framesOnce`, a row for a frame that has its case already replaces
    // that case, in its place: a follower judging a frame again counts it
    // once, with its latest verdict, as FrameTally does.
    explicit JunitReport(bool framesOnce = false) : m_framesOnce(framesOnce) {}

    void Row(std::size_t index, const ScanRow& row) override;

    // The whole document.
    std::string Text() const;

private:
    enum class Outcome { Passed, Failure, Error };
    struct Case {
        std::string text;  // the <testcase> element
        Outcome outcome = Outcome::Passed;
    };
    struct Suite {
        std::string name;
        std::vector<Case> cases;
        std::unordered_map<std::string, std::size_t> caseOfFile;  // with framesOnce
        int Count(Outcome outcome) const;
    };

    Suite& SuiteFor(const std::string& folder);

    bool m_framesOnce;
    std::vector<Suite> m_suites;
};
