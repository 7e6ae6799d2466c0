#pragma once

#include <cstddef>
#include <functional>
#include <stop_token>

#include <QObject>
#include <QString>

#include "BackgroundTask.h"

// How every background job of the window runs: the fit, the report, the
// recording's scan, the light map, the follower and the frame reads. One job
// at a time on a thread of its own (BackgroundTask); starting again stops the
// one before. Its progress reaches the window's thread coalesced (at most one
// showing queued, the latest count never lost), anything else it hands over
// goes through `post`, and what it returns runs on the window's thread once
// it ends, unless it was stopped. A job that throws ends in Failed.
class JobRunner : public QObject {
    Q_OBJECT

public:
    using Post = BackgroundTask::Post;
    // From any of the job's threads: `done` of `total` steps so far.
    using Progress = std::function<void(std::size_t done, std::size_t total)>;
    // Runs on the window's thread with what the job found.
    using Finish = std::function<void()>;
    // The job itself, on a thread of its own. It reaches the window only
    // through `progress`, `post` and what it returns (which may be empty).
    using Job = std::function<Finish(std::stop_token stop, const Progress& progress, const Post& post)>;

    explicit JobRunner(QObject* parent = nullptr);

    // Stops the running job without waiting for it, and starts `job`.
    void Start(Job job);
    // Asks the job to stop and drops whatever it still hands over; returns at once.
    void Stop();

Q_SIGNALS:
    // The job counted `done` of `total` steps.
    void Progressed(std::size_t done, std::size_t total);
    // The job threw, or its thread could not start: `reason` says why.
    void Failed(const QString& reason);

private:
    BackgroundTask* m_task = nullptr;
};
