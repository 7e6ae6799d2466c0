/*
 * Ties a command button, a Cancel button, a progress bar and a status line to one JobRunner.
 * Clicks are only passed on as signals: the owner answers them with Run and Cancel. The owner also
 * calls End when its job finishes or Failed arrives, since neither one enables the command again
 * by itself.
 */
#include "RunControls.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <utility>

#include "TuningControls.h"

RunControls::RunControls(QBoxLayout* layout, const QString& command, const QString& cancel, Names names, Room room)
    : QObject(layout), m_job(new JobRunner(this)), m_barWhileRunning(room.barWhileRunning)
{
    auto* run = new QHBoxLayout;
    m_command = Named(new QPushButton(command), names.command);
    m_cancel = Named(new QPushButton(cancel), names.cancel);
    m_cancel->setEnabled(false);
    run->addWidget(m_command, 1);
    run->addWidget(m_cancel);
    layout->addLayout(run);
    m_progress = Named(new QProgressBar, names.progress);
    QSizePolicy keepsPlace = m_progress->sizePolicy();
    // A hidden widget normally gives up its room; this keeps it unless the bar is to show only
    // during runs.
    keepsPlace.setRetainSizeWhenHidden(!room.barWhileRunning);
    m_progress->setSizePolicy(keepsPlace);
    m_progress->hide();
    layout->addWidget(m_progress);
    m_status = Named(WrappedText(room.statusLines), names.status);
    layout->addWidget(m_status);
    connect(m_command, &QPushButton::clicked, this, &RunControls::CommandClicked);
    connect(m_cancel, &QPushButton::clicked, this, &RunControls::CancelClicked);
    connect(m_job, &JobRunner::Progressed, this, &RunControls::ShowProgress);
    connect(m_job, &JobRunner::Failed, this, &RunControls::Failed);
}

void RunControls::Run(const QString& status, std::size_t total, JobRunner::Job job)
{
    // Read before the button is disabled, which takes its focus away.
    m_commandHadFocus = m_command->hasFocus();
    m_command->setEnabled(false);
    m_cancel->setEnabled(true);
    ShowProgress(0, total);
    m_progress->show();
    m_status->setText(status);
    m_job->Start(std::move(job));
}

// The job is left to end on its own thread.
void RunControls::Cancel(const QString& status)
{
    m_job->Stop();
    End(status, false);
}

// The work may count its steps as it goes: the bar follows its total.
void RunControls::ShowProgress(std::size_t done, std::size_t total)
{
    // A total of 0 becomes 1, because a range of 0 to 0 would turn the bar into a busy indicator.
    m_progress->setRange(0, static_cast<int>(std::max<std::size_t>(total, 1)));
    m_progress->setValue(static_cast<int>(done));
}

void RunControls::End(const QString& status, bool completed)
{
    const bool cancelHadFocus = m_cancel->hasFocus();
    m_cancel->setEnabled(false);
    m_command->setEnabled(true);
    // Disabling a button passed its focus on; the command gets it back.
    if (m_commandHadFocus || cancelHadFocus)
        m_command->setFocus();
    // The maximum is the total last reported by ShowProgress.
    m_progress->setValue(completed ? m_progress->maximum() : 0);
    m_progress->setVisible(!m_barWhileRunning);
    m_status->setText(status);
}
