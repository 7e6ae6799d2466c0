#include "JobRunner.h"

#include <QBoxLayout>

#include <utility>

#include "BackgroundTask.h"
#include "BatchedProgress.h"

JobRunner::JobRunner(QBoxLayout* layout, const QString& command, const QString& cancel, RunControls::Names names,
                     RunControls::Room room)
    : QObject(layout), m_run(new RunControls(layout, command, cancel, names, room)), m_task(new BackgroundTask(this))
{
    connect(m_run, &RunControls::CommandClicked, this, &JobRunner::CommandClicked);
    connect(m_run, &RunControls::CancelClicked, this, &JobRunner::CancelClicked);
    connect(m_task, &BackgroundTask::Failed, this, &JobRunner::Failed);
}

void JobRunner::Start(const QString& status, std::size_t total, Job job)
{
    m_run->Start(status, total);
    m_task->Start([run = m_run, job = std::move(job)](std::stop_token stop, const BackgroundTask::Post& post) {
        BatchedProgress progress(post, [run](std::size_t done, std::size_t all) { run->ShowProgress(done, all); });
        Finish finish = job(stop, [&progress](std::size_t done, std::size_t all) { progress.Update(done, all); });
        if (finish && !stop.stop_requested())
            post(std::move(finish));
    });
}

// The job is left to end on its own thread.
void JobRunner::Cancel(const QString& status)
{
    m_task->Stop();
    m_run->End(status, false);
}

void JobRunner::End(const QString& status, bool completed)
{
    m_run->End(status, completed);
}
