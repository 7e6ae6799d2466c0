#include "FitPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "BackgroundTask.h"
#include "BatchedProgress.h"
#include "RunControls.h"
#include "ShowMessage.h"
#include "TuningControls.h"

namespace {

QString Percent(double rate)
{
    return QStringLiteral("%1%").arg(rate * 100, 0, 'f', 1);
}

// The fitted rules' agreement over every frame, learnt from or kept out, in
// the form the scan's agreement takes beside it.
QString ProposalAgreement(const FitReport& report)
{
    const std::size_t frames = report.learnt.frames + report.heldOut.frames;
    const double agreeing = std::nearbyint(report.learnt.fitted * static_cast<double>(report.learnt.frames) +
                                           report.heldOut.fitted * static_cast<double>(report.heldOut.frames));
    const double rate = frames == 0 ? 0 : agreeing / static_cast<double>(frames);
    return QObject::tr("%1 (%2 of %3 frames)").arg(Percent(rate)).arg(agreeing, 0, 'f', 0).arg(frames);
}

}  // namespace

FitPanel::FitPanel(FramesToFit frames, QWidget* parent) : QWidget(parent), m_frames(std::move(frames))
{
    m_task = new BackgroundTask(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_run = new RunControls(layout, tr("Fit rules to the recording"), tr("Cancel fit"),
                            {"CommandFit", "CommandCancelFit", "ProgressFit", "TextFit"});
    auto* agreement = new QHBoxLayout;
    agreement->addWidget(Named(new QLabel(tr("Agreement, fitted rules")), "LabelProposalAgreement"));
    m_textProposalAgreement = Named(ReadOnlyField(), "TextProposalAgreement");
    agreement->addWidget(m_textProposalAgreement, 1);
    layout->addLayout(agreement);
    auto* answer = new QHBoxLayout;
    m_commandApplyFit = Named(new QPushButton(tr("Apply fitted rules")), "CommandApplyFit");
    m_commandDiscardFit = Named(new QPushButton(tr("Discard them")), "CommandDiscardFit");
    answer->addWidget(m_commandApplyFit);
    answer->addWidget(m_commandDiscardFit);
    layout->addLayout(answer);
    SetProposal(std::nullopt);
    connect(m_run, &RunControls::CommandClicked, this, &FitPanel::CommandFit_Click);
    connect(m_run, &RunControls::CancelClicked, this, &FitPanel::CommandCancelFit_Click);
    connect(m_commandApplyFit, &QPushButton::clicked, this, &FitPanel::CommandApplyFit_Click);
    connect(m_commandDiscardFit, &QPushButton::clicked, this, &FitPanel::CommandDiscardFit_Click);
    connect(m_task, &BackgroundTask::Failed, this, &FitPanel::Task_Failed);
}

FitPanel::~FitPanel() = default;

void FitPanel::CommandFit_Click()
{
    std::vector<FrameSource> frames = m_frames();
    if (frames.empty()) {
        ShowProblem(tr("The working folder holds no frames."));
        return;
    }
    m_run->Start(tr("Fitting…"));
    m_task->Start([this, frames = std::move(frames)](std::stop_token stop, const BackgroundTask::Post& post) {
        BatchedProgress progress(post,
                                 [this](std::size_t done, std::size_t total) { m_run->ShowProgress(done, total); });
        FitReport report = FitRules(
            frames, FitOptions{}, [&progress](std::size_t done, std::size_t total) { progress.Update(done, total); },
            stop);
        if (!stop.stop_requested())
            post([this, report = std::move(report)] { ShowFit(report); });
    });
}

// The fit is left to end on its own thread; what it reports is dropped.
void FitPanel::CommandCancelFit_Click()
{
    m_task->Stop();
    m_run->End(tr("Fit cancelled"), false);
}

void FitPanel::ShowFit(const FitReport& report)
{
    if (!report.Ok()) {
        m_run->End(QString::fromStdString(report.error), true);
        ShowProblem(QString::fromStdString(report.error));
        return;
    }
    m_run->End(tr("Fitted %1 learnt, %2 kept out (device %3, %4)")
                   .arg(Percent(report.learnt.fitted), Percent(report.heldOut.fitted), Percent(report.learnt.device),
                        Percent(report.heldOut.device)),
               true);
    m_textProposalAgreement->setText(ProposalAgreement(report));
    SetProposal(report.rules);
}

// The fit's thread failed (ran out of memory): no proposal, the rules as they were.
void FitPanel::Task_Failed(const QString& reason)
{
    m_run->End(tr("Fit failed"), false);
    ShowProblem(reason);
}

void FitPanel::CommandApplyFit_Click()
{
    if (!m_proposal)
        return;
    const ColourRules rules = *m_proposal;
    SetProposal(std::nullopt);
    emit ProposalApplied(rules);
}

void FitPanel::CommandDiscardFit_Click()
{
    SetProposal(std::nullopt);
}

void FitPanel::SetProposal(std::optional<ColourRules> proposal)
{
    m_proposal = std::move(proposal);
    m_commandApplyFit->setEnabled(m_proposal.has_value());
    m_commandDiscardFit->setEnabled(m_proposal.has_value());
    if (!m_proposal)
        m_textProposalAgreement->clear();
    emit ProposalChanged(m_proposal);
}

void FitPanel::ShowProblem(const QString& reason)
{
    ShowMessage(this, "FitProblem", QMessageBox::Warning, tr("No rules were fitted."), reason);
}
