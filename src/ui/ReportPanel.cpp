/*
 * Takes a report from a click to a message: the click opens a save dialog, the path chosen there
 * starts a job through RunControls, and the job writes the page without touching a widget. Its
 * outcome comes back in a closure that calls ShowOutcome, while a cancel and a failed job have
 * handlers of their own. What the report covers is asked for through m_subject when needed and not
 * kept in the panel.
 */
#include "ReportPanel.h"

#include <QDir>
#include <QFileDialog>
#include <QVBoxLayout>

#include "FileDialog.h"
#include "PngEncoder.h"
#include "ReportWriter.h"
#include "RunControls.h"
#include "ShowMessage.h"

namespace {

// Where the report went, a line the column wide (a long path wraps); its
// bar takes room only while the report is written.
constexpr int ReportStatusLines = 1;

// The rows the report has scanned, as its progress.
class RowProgress : public ScanSink {
public:
    RowProgress(const JobRunner::Progress& progress, std::size_t total) : m_progress(progress), m_total(total) {}

    // Index 0 of 200 frames reports 1 of 200, and index 199 reports 200 of 200.
    void Row(std::size_t index, const ScanRow&) override { m_progress(index + 1, m_total); }

private:
    // Held by reference, so this sink must not outlive the job call that was given the callback.
    const JobRunner::Progress& m_progress;
    std::size_t m_total;
};

// Gathers copies of all the report needs into one value, so rules edited while the page is being
// written do not reach it.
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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_run = new RunControls(layout, tr("Save report…"), tr("Cancel report"),
                            {"CommandSaveReport", "CommandCancelReport", "ProgressReport", "TextReport"},
                            {ReportStatusLines, true});
    connect(m_run, &RunControls::CommandClicked, this, &ReportPanel::CommandSaveReport_Click);
    connect(m_run, &RunControls::CancelClicked, this, &ReportPanel::CommandCancelReport_Click);
    connect(m_run, &RunControls::Failed, this, &ReportPanel::Task_Failed);
}

ReportPanel::~ReportPanel() = default;

// The dialog starts in the folder reported on, with a name the person may keep.
void ReportPanel::CommandSaveReport_Click()
{
    QFileDialog* dialog =
        FileDialog(this, "DialogSaveReport", FileDialogMode::Save, tr("Save report"),
                   tr("Web pages (*.html);;All files (*)"), m_subject().folder, QStringLiteral("html"));
    dialog->selectFile(QStringLiteral("report.html"));
    connect(dialog, &QFileDialog::fileSelected, this, &ReportPanel::SaveReport);
    // Returns at once; the path arrives later through fileSelected, which a dialog closed without
    // a choice does not emit, so no job starts then.
    dialog->open();
}

void ReportPanel::SaveReport(const QString& path)
{
    // Asked for again here: the call made for the dialog served only its starting folder, and the
    // report is of what is shown once the path is chosen.
    const Subject subject = m_subject();
    if (subject.frames.empty()) {
        Tell(QMessageBox::Warning, tr("No report was written."), tr("The working folder holds no frames."));
        return;
    }
    const std::size_t total = subject.frames.size();
    // Request runs here, while the lambda is being built, so the job never reads the panel's
    // subject itself.
    m_run->Run(
        tr("Writing the report…"), total,
        [this, request = Request(subject, path), path, total](std::stop_token stop, const JobRunner::Progress& progress,
                                                              const JobRunner::Post&) -> JobRunner::Finish {
            RowProgress rows(progress, total);
            ReportOutcome outcome = WriteReport(request, PngEncoder(), rows, stop);
            // The job only builds this closure; the widgets are touched when it is run, with the
            // outcome moved into it because the job's locals are gone by then.
            return [this, path, outcome = std::move(outcome)] { ShowOutcome(path, outcome); };
        });
}

// The report is left to end on its own thread; a stopped report writes nothing.
void ReportPanel::CommandCancelReport_Click()
{
    m_run->Cancel(tr("Report cancelled"));
    Tell(QMessageBox::Information, tr("The report was cancelled."), tr("Nothing was written."));
}

void ReportPanel::ShowOutcome(const QString& path, const ReportOutcome& outcome)
{
    if (!outcome.written.ok) {
        m_run->End(tr("No report was written"), true);
        Tell(QMessageBox::Warning, tr("No report was written."), QString::fromStdString(outcome.written.error));
        return;
    }
    QString written = tr("Report written to %1").arg(QDir::toNativeSeparators(path));
    // Unreadable frames do not make the report fail: with 3 of them the line gains "(3 frames
    // unreadable, listed in it)", with none it stays as it is.
    if (outcome.rules.errors > 0)
        written += tr(" (%1 frames unreadable, listed in it)").arg(outcome.rules.errors);
    m_run->End(written, true);
}

// The report's thread failed (ran out of memory): nothing was written.
void ReportPanel::Task_Failed(const QString& reason)
{
    m_run->End(tr("No report was written"), false);
    Tell(QMessageBox::Warning, tr("No report was written."), reason);
}

void ReportPanel::Tell(QMessageBox::Icon icon, const QString& text, const QString& reason)
{
    ShowMessage(this, "ReportMessage", icon, text, reason);
}
