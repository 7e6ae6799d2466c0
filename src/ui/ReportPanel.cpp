#include "ReportPanel.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <atomic>
#include <memory>

#include "BackgroundTask.h"
#include "PngEncoder.h"
#include "ReportWriter.h"
#include "TuningControls.h"

namespace {

// Counts the scanned rows on the report's thread and posts the count to the
// window, at most one post waiting in the event queue at a time, so a fast
// scan cannot flood the window.
class ProgressPoster : public ScanSink {
public:
    using Show = std::function<void(std::size_t done)>;

    ProgressPoster(const BackgroundTask::Post& post, Show show) : m_post(post), m_show(std::move(show)) {}

    void Row(std::size_t, const ScanRow&) override
    {
        m_state->done.fetch_add(1, std::memory_order_relaxed);
        if (m_state->waiting.exchange(true))
            return;
        m_post([state = m_state, show = m_show] {
            state->waiting.store(false);
            show(state->done.load(std::memory_order_relaxed));
        });
    }

private:
    struct State {
        std::atomic<std::size_t> done{0};
        std::atomic<bool> waiting{false};
    };
    const BackgroundTask::Post& m_post;
    Show m_show;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

ReportRequest Request(const ReportPanel::Subject& subject, const QString& path)
{
    ReportRequest request;
    request.sources = subject.frames;
    request.heading.folders = {subject.folder.toStdString()};
    request.heading.rules = subject.rules;
    request.heading.rulesName = subject.rulesName.toStdString();
    request.heading.against = DeviceColourRules();
    request.heading.againstName = "device rules";
    request.heading.tolerance = DefaultTolerance;
    request.htmlPath = path.toStdString();
    return request;
}

}  // namespace

ReportPanel::ReportPanel(SubjectNow subject, QWidget* parent) : QWidget(parent), m_subject(std::move(subject))
{
    m_task = new BackgroundTask(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* run = new QHBoxLayout;
    m_commandSaveReport = Named(new QPushButton(tr("Save report…")), "CommandSaveReport");
    m_commandCancelReport = Named(new QPushButton(tr("Cancel report")), "CommandCancelReport");
    run->addWidget(m_commandSaveReport, 1);
    run->addWidget(m_commandCancelReport);
    layout->addLayout(run);
    m_progressReport = Named(new QProgressBar, "ProgressReport");
    layout->addWidget(m_progressReport);
    m_textReport = Named(ReadOnlyField(), "TextReport");
    layout->addWidget(m_textReport);
    SetRunning(false);
    connect(m_commandSaveReport, &QPushButton::clicked, this, &ReportPanel::CommandSaveReport_Click);
    connect(m_commandCancelReport, &QPushButton::clicked, this, &ReportPanel::CommandCancelReport_Click);
}

// The report's work holds pointers to this panel: it is stopped first.
ReportPanel::~ReportPanel()
{
    m_task->Stop();
}

// The dialog starts in the folder reported on, with a name the person may keep.
void ReportPanel::CommandSaveReport_Click()
{
    auto* dialog =
        new QFileDialog(this, tr("Save report"), m_subject().folder, tr("Web pages (*.html);;All files (*)"));
    dialog->setObjectName(QStringLiteral("DialogSaveReport"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(QStringLiteral("html"));
    dialog->selectFile(QStringLiteral("report.html"));
    connect(dialog, &QFileDialog::fileSelected, this, &ReportPanel::SaveReport);
    dialog->open();
}

void ReportPanel::SaveReport(const QString& path)
{
    const Subject subject = m_subject();
    if (subject.frames.empty()) {
        ShowMessage(QMessageBox::Warning, tr("No report was written."), tr("The working folder holds no frames."));
        return;
    }
    m_total = subject.frames.size();
    SetRunning(true);
    m_progressReport->setRange(0, static_cast<int>(m_total));
    m_progressReport->setValue(0);
    m_textReport->setText(tr("Writing the report…"));
    m_task->Start(
        [this, request = Request(subject, path), path](std::stop_token stop, const BackgroundTask::Post& post) {
            ProgressPoster progress(post, [this](std::size_t done) { ShowProgress(done); });
            ReportOutcome outcome = WriteReport(request, PngEncoder(), progress, stop);
            if (!outcome.stopped)
                post([this, path, outcome = std::move(outcome)] { ShowOutcome(path, outcome); });
        });
}

void ReportPanel::ShowProgress(std::size_t done)
{
    m_progressReport->setValue(static_cast<int>(done));
}

// The report is left to end on its own thread; a stopped report writes nothing.
void ReportPanel::CommandCancelReport_Click()
{
    m_task->Stop();
    SetRunning(false);
    m_progressReport->setValue(0);
    m_textReport->setText(tr("Report cancelled"));
    ShowMessage(QMessageBox::Information, tr("The report was cancelled."), tr("Nothing was written."));
}

void ReportPanel::ShowOutcome(const QString& path, const ReportOutcome& outcome)
{
    SetRunning(false);
    m_progressReport->setValue(m_progressReport->maximum());
    if (!outcome.written.ok) {
        m_textReport->setText(tr("No report was written"));
        ShowMessage(QMessageBox::Warning, tr("No report was written."), QString::fromStdString(outcome.written.error));
        return;
    }
    QString written = tr("Report written to %1").arg(QDir::toNativeSeparators(path));
    if (outcome.rules.errors > 0)
        written += tr(" (%1 frames unreadable, listed in it)").arg(outcome.rules.errors);
    m_textReport->setText(written);
}

void ReportPanel::SetRunning(bool running)
{
    const bool hadFocus = m_commandCancelReport->hasFocus();
    m_commandSaveReport->setEnabled(!running);
    m_commandCancelReport->setEnabled(running);
    // Disabling Cancel passed its focus on; Save gets it.
    if (!running && hadFocus)
        m_commandSaveReport->setFocus();
}

// Shown without blocking, as the rest of the window shows its problems.
void ReportPanel::ShowMessage(QMessageBox::Icon icon, const QString& text, const QString& reason)
{
    auto* box = new QMessageBox(icon, window()->windowTitle(), text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("ReportMessage"));
    box->setInformativeText(reason);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}
