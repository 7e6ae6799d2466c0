#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "FrameList.h"
#include "ScanFrames.h"
#include "ScanSummary.h"

// One recording's figures under both rule sets.
struct RecordingFigures {
    std::string folder;  // the folder its frames lie in, "." for the working one
    ScanSummary rules;
    ScanSummary against;
};

// The rows of a scan with ScanOptions::against, summed per recording (the
// frames of one folder, as RecordingOfEach groups them), so a page can show
// how each session's light fared apart from the others.
class RecordingTallies : public ScanSink {
public:
    explicit RecordingTallies(const std::vector<FrameSource>& sources);

    void Row(std::size_t index, const ScanRow& row) override;

    // One entry per recording, in the order they first appear in the sources.
    std::vector<RecordingFigures> Figures() const;

private:
    struct Tally {
        std::string folder;
        ScanTally rules;
        ScanTally against;
    };

    std::vector<std::size_t> m_recordingOf;
    std::vector<Tally> m_tallies;
};
