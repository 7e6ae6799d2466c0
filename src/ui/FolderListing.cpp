#include "FolderListing.h"

#include <QStringList>

#include <memory>
#include <string>
#include <utility>

#include "Coalescer.h"

namespace {

// The sources' problems, one a line; the frames alone stay in `sources`.
QString TakeProblems(std::vector<FrameSource>& sources)
{
    QStringList problems;
    for (const FrameSource& source : sources)
        if (!source.error.empty())
            problems << QString::fromStdString(source.error);
    std::erase_if(sources, [](const FrameSource& source) { return !source.error.empty(); });
    return problems.join(QLatin1Char('\n'));
}

}  // namespace

FolderListing::FolderListing(QObject* parent) : QObject(parent), m_job(new JobRunner(this))
{
    connect(m_job, &JobRunner::Failed, this, [this](const QString& reason) {
        Stop();
        Q_EMIT Failed(reason);
    });
}

void FolderListing::Start(const QString& folder)
{
    m_again = m_running;
    m_folder = folder;
    if (!m_running)
        Run();
}

// A folder whose listing was dropped is not listed: the next Start lists it.
void FolderListing::Stop()
{
    m_job->Stop();
    if (m_running)
        m_folder.clear();
    m_running = false;
    m_again = false;
}

// A listing stopped meanwhile ends between two entries and posts nothing.
// The entries read reach the window as often as rows do; a count that
// arrives after its listing's frames is old news.
void FolderListing::Run()
{
    m_running = true;
    m_job->Start([this, folder = m_folder.toStdString()](std::stop_token stop, const JobRunner::Progress&,
                                                         const JobRunner::Post& post) -> JobRunner::Finish {
        Coalescer<std::size_t> reading(
            post,
            [this](std::size_t entries) {
                if (m_running)
                    Q_EMIT Reading(entries);
            },
            ListDeliveryInterval);
        std::vector<FrameSource> frames = ListFrameSources({folder}, stop, [&reading](std::size_t entries) {
            reading.Add([entries](std::size_t& latest) { latest = entries; });
        });
        if (stop.stop_requested())
            return {};
        QString problem = TakeProblems(frames);
        // A Finish is copyable, so what it hands over is shared, not moved.
        auto listed = std::make_shared<std::vector<FrameSource>>(std::move(frames));
        return [this, listed, problem = std::move(problem)] { Task_Listed(std::move(*listed), problem); };
    });
}

void FolderListing::Task_Listed(std::vector<FrameSource> frames, const QString& problem)
{
    m_running = false;
    if (std::exchange(m_again, false))
        Run();
    Q_EMIT Listed(frames, problem);
}
