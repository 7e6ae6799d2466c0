#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <QObject>
#include <QString>

#include "JobRunner.h"
#include "ListedRow.h"
#include "ScanFrames.h"

// Scans the frames of a recording in the background with the rules being
// edited and, when asked, other rules beside them, reading each frame once.
// Rows arrive as the list keeps them (ListedRow) on the window's thread in batches, in frame order, at most one
// batch waiting in the event queue at a time and a few a second, so a fast
// scan cannot flood the window; a new Start drops everything of the previous scan.
class RecordingScan : public QObject {
    Q_OBJECT

public:
    explicit RecordingScan(QObject* parent = nullptr);

    // Stops any running scan and scans `sources` with `rules`, and with
    // `against` beside them when given; both must be valid.
    void Start(std::vector<FrameSource> sources, const ColourRules& rules, std::optional<ColourRules> against);
    void Stop();

Q_SIGNALS:
    // `done` rows of `total` have arrived so far, `rows` the newest of them.
    void RowsScanned(const std::vector<ListedRow>& rows, std::size_t done, std::size_t total);
    // The whole recording is scanned: what the rules came to, and what the
    // rules `against` came to (without them, the rules' summary again).
    void Finished(const ScanSummary& rules, const ScanSummary& against);
    // The scan's thread failed: `reason` says why ("out of memory").
    void Failed(const QString& reason);

private:
    JobRunner* m_job = nullptr;
    std::size_t m_done = 0;
};
