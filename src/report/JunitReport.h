#pragma once

#include <string>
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
    void Row(std::size_t index, const ScanRow& row) override;

    // The whole document.
    std::string Text() const;

private:
    struct Suite {
        std::string name;
        int tests = 0;
        int failures = 0;
        int errors = 0;
        std::string cases;  // the <testcase> elements
    };

    Suite& SuiteFor(const std::string& folder);

    std::vector<Suite> m_suites;
};
