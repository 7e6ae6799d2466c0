#pragma once

#include <cstddef>
#include <vector>

#include <QObject>
#include <QString>

#include "FrameList.h"
#include "JobRunner.h"

// Lists a folder's frames in the background: a folder of thousands of frames
// takes a while, and a Load must not wait for it. One listing runs at a time;
// asking for another meanwhile lists again once it ends, so a burst of Loads
// costs two listings, not one each.
class FolderListing : public QObject {
    Q_OBJECT

public:
    explicit FolderListing(QObject* parent = nullptr);

    // Lists `folder`, now or once the listing under way ends.
    void Start(const QString& folder);
    // Drops the listing under way and any asked for; returns at once.
    void Stop();
    // The folder listed last, or being listed.
    const QString& Folder() const { return m_folder; }
    bool Running() const { return m_running; }

Q_SIGNALS:
    // The listing under way has read `entries` of the folder's entries so far.
    void Reading(std::size_t entries);
    // The folder's frames in order, and why it gave none when it did not
    // ("cannot list folder …: Permission denied", or no frames in it).
    void Listed(const std::vector<FrameSource>& frames, const QString& problem);
    // The listing's thread failed: `reason` says why ("out of memory").
    void Failed(const QString& reason);

private:
    void Run();
    void Task_Listed(std::vector<FrameSource> frames, const QString& problem);

    JobRunner* m_job = nullptr;
    QString m_folder;
    bool m_running = false;
    bool m_again = false;  // a listing was asked for while one ran
};
