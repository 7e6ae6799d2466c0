#include "JobRunner.h"

#include <utility>

#include "BatchedProgress.h"

JobRunner::JobRunner(QObject* parent) : QObject(parent), m_task(new BackgroundTask(this))
{
    connect(m_task, &BackgroundTask::Failed, this, &JobRunner::Failed);
}

// The job reaches this runner only through what it posts, which is dropped
// once the runner is gone.
void JobRunner::Start(Job job)
{
    m_task->Start([this, job = std::move(job)](std::stop_token stop, const Post& post) {
        BatchedProgress progress(post, [this](std::size_t done, std::size_t total) { Q_EMIT Progressed(done, total); });
        Finish finish = job(
            stop, [&progress](std::size_t done, std::size_t total) { progress.Update(done, total); }, post);
        if (finish && !stop.stop_requested())
            post(std::move(finish));
    });
}

void JobRunner::Stop()
{
    m_task->Stop();
}
