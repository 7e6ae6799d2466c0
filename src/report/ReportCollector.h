#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ScanFrames.h"
#include "ScanMark.h"
#include "ScanSummary.h"

// The timeline and the plots over frame number have at most this many
// columns; with more frames, each column covers several, so the page and the
// memory stay the same size whatever the number of frames.
inline constexpr std::size_t MaxFrameColumns = 600;

// Frames named one by one in a list (unreadable, rule sets at odds); the
// summary counts all of them.
inline constexpr std::size_t MaxListedFrames = 100;

// Pictures kept of each kind: at most 4 x 12 = 48 in a report.
inline constexpr std::size_t ThumbnailsPerKind = 12;

// The histogram of centre errors: bins of CentreErrorBinWidth pixels from 0,
// the last one holding every larger error.
inline constexpr double CentreErrorBinWidth = 0.5;
inline constexpr std::size_t CentreErrorBins = 21;
// The histogram of CogR - R: one bin per pixel, the outer ones holding
// everything beyond.
inline constexpr int RadiusDifferenceReach = 10;
inline constexpr std::size_t RadiusDifferenceBins = 2 * RadiusDifferenceReach + 1;

// One column of the timeline and of the plots over frame number.
struct FrameColumn {
    std::size_t firstIndex = 0;  // of the frames in scan order
    std::array<int, MarkCount> rules{};
    std::array<int, MarkCount> against{};
    std::optional<double> worstCentreError;         // under the rules
    std::optional<double> againstWorstCentreError;  // under the other rules
    std::optional<int> radiusDifferenceLow;         // CogR - R under the rules
    std::optional<int> radiusDifferenceHigh;
};

enum class ThumbnailKind { Differ, Missed, Spurious, RuleSetsDisagree };
inline constexpr int ThumbnailKindCount = 4;

// A frame worth a picture, and why.
struct ThumbnailCandidate {
    ScanRow row;
    std::size_t index = 0;  // in scan order
    double severity = 0;    // larger is worse
};

// The rows of a scan with ScanOptions::against, gathered into what the report
// shows, in memory that does not grow with the number of frames (beyond the
// names listed, at most MaxListedFrames of each list).
class ReportCollector : public ScanSink {
public:
    explicit ReportCollector(std::size_t frames);

    void Row(std::size_t index, const ScanRow& row) override;

    ScanSummary RulesSummary() const { return m_rules.Summary(); }
    ScanSummary AgainstSummary() const { return m_against.Summary(); }
    const std::vector<FrameColumn>& Columns() const { return m_columns; }
    std::size_t Frames() const { return m_frames; }
    const std::array<int, CentreErrorBins>& CentreErrors() const { return m_centreErrors; }
    const std::array<int, RadiusDifferenceBins>& RadiusDifferences() const { return m_radiusDifferences; }
    // The first unreadable frames and frames the rule sets judge differently.
    const std::vector<ScanRow>& Unreadable() const { return m_unreadable; }
    const std::vector<ScanRow>& Disagreements() const { return m_disagreements; }
    int DisagreementCount() const { return m_disagreementCount; }
    // The worst of one kind, worst first; ties in scan order.
    std::vector<ThumbnailCandidate> Worst(ThumbnailKind kind) const;

private:
    void AddToColumn(std::size_t index, const ScanRow& row, const ScanRow& against);
    void AddToHistograms(const ScanRow& row);
    void Consider(ThumbnailKind kind, std::size_t index, const ScanRow& row, double severity);

    std::size_t m_frames;
    ScanTally m_rules;
    ScanTally m_against;
    std::vector<FrameColumn> m_columns;
    std::array<int, CentreErrorBins> m_centreErrors{};
    std::array<int, RadiusDifferenceBins> m_radiusDifferences{};
    std::vector<ScanRow> m_unreadable;
    std::vector<ScanRow> m_disagreements;
    int m_disagreementCount = 0;
    std::array<std::vector<ThumbnailCandidate>, ThumbnailKindCount> m_worst;
};
