#pragma once

#include <cstddef>
#include <functional>
#include <stop_token>

#include <QObject>
#include <QString>

#include "RunControls.h"

class BackgroundTask;
class QBoxLayout;

// A panel's background command, started, cancelled, followed and ended one
// way: its RunControls, work on a BackgroundTask, progress coalesced onto the
// window's thread, and the work's result or failure handed back there.
class JobRunner : public QObject {
    Q_OBJECT

public:
    // From any of the job's threads: `done` of `total` steps so far.
    using Progress = std::function<void(std::size_t done, std::size_t total)>;
    // Runs on the window's thread with what the job found.
    using Finish = std::function<void()>;
    // The job itself, on a thread of its own; what it returns runs on the
    // window's thread unless the job was stopped.
    using Job = std::function<Finish(std::stop_token stop, const Progress& progress)>;

    // Adds the run's controls to `layout` (see RunControls).
    JobRunner(QBoxLayout* layout, const QString& command, const QString& cancel, RunControls::Names names,
              RunControls::Room room);

    // Starts `job` of `total` steps (1 when not known yet), showing `status`.
    void Start(const QString& status, std::size_t total, Job job);
    // Stops the job without waiting for it; what it finds is dropped.
    void Cancel(const QString& status);
    // The run ended: `status` shown, the bar full when it `completed`.
    void End(const QString& status, bool completed);

Q_SIGNALS:
    void CommandClicked();
    void CancelClicked();
    // The job threw, or its thread could not start: `reason` says why.
    void Failed(const QString& reason);

private:
    RunControls* m_run = nullptr;
    BackgroundTask* m_task = nullptr;
};
