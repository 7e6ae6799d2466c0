#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include <QObject>

#include "BackgroundTask.h"
#include "ScanFrames.h"

// Scans the frames of a recording in the background with one set of colour
// rules. Rows arrive on the window's thread in batches, in frame order, at
// most one batch waiting in the event queue at a time, so a fast scan cannot
// flood the window; a new Start drops everything of the previous scan.
class RecordingScan : public QObject {
    Q_OBJECT

public:
    explicit RecordingScan(QObject* parent = nullptr);

    // Stops any running scan and scans `sources` with `options`.
    void Start(std::vector<FrameSource> sources, ScanOptions options);
    void Stop();

signals:
    // `done` rows of `total` have arrived so far, `rows` the newest of them.
    void RowsScanned(const std::vector<ScanRow>& rows, std::size_t done, std::size_t total);
    // The whole recording is scanned.
    void Finished(const ScanSummary& summary);

private:
    BackgroundTask m_task;
    std::size_t m_done = 0;
};
