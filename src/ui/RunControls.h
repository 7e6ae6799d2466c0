#pragma once

#include <cstddef>

#include <QObject>
#include <QString>

#include "JobRunner.h"

class QBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;

// A panel's background command, started, cancelled, followed and ended one
// way: its job runs on a JobRunner, and its controls are laid out in the
// panel: its button and a Cancel, a progress bar below that follows the job,
// and a line that says how the last run went, wrapped whole. While a run
// goes, the button is disabled and Cancel enabled. The bar shows once a run
// starts.
class RunControls : public QObject {
    Q_OBJECT

public:
    // The controls' object and accessible names.
    struct Names {
        const char* command;
        const char* cancel;
        const char* progress;
        const char* status;
    };

    // The room the controls take in the panel.
    struct Room {
        int statusLines = 1;  // kept for the status even while shorter
        // The bar shows only while a run goes, and takes no room between
        // runs; else its place is kept from the start, so that nothing
        // beside or below moves when it shows.
        bool barWhileRunning = false;
    };

    // Adds the controls to `layout`, whose widget becomes their parent.
    RunControls(QBoxLayout* layout, const QString& command, const QString& cancel, Names names, Room room);

    // Starts `job` of `total` steps (1 when not known yet), showing `status`.
    void Run(const QString& status, std::size_t total, JobRunner::Job job);
    // Stops the job without waiting for it; what it finds is dropped.
    void Cancel(const QString& status);
    // The run ended: `status` shown, the bar full when it `completed`, else empty.
    void End(const QString& status, bool completed);

Q_SIGNALS:
    void CommandClicked();
    void CancelClicked();
    // The job threw, or its thread could not start: `reason` says why.
    void Failed(const QString& reason);

private:
    void ShowProgress(std::size_t done, std::size_t total);

    JobRunner* m_job = nullptr;
    QPushButton* m_command = nullptr;
    QPushButton* m_cancel = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_status = nullptr;
    bool m_commandHadFocus = false;  // when the run started
    bool m_barWhileRunning = false;
};
