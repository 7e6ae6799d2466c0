#include "FitPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "BackgroundTask.h"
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
    auto* run = new QHBoxLayout;
    m_commandFit = Named(new QPushButton(tr("Fit rules to the recording")), "CommandFit");
    m_commandCancelFit = Named(new QPushButton(tr("Cancel fit")), "CommandCancelFit");
    m_commandCancelFit->setEnabled(false);
    run->addWidget(m_commandFit, 1);
    run->addWidget(m_commandCancelFit);
    layout->addLayout(run);
    m_progressFit = Named(new QProgressBar, "ProgressFit");
    layout->addWidget(m_progressFit);
    m_textFit = Named(ReadOnlyField(), "TextFit");
    layout->addWidget(m_textFit);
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
    connect(m_commandFit, &QPushButton::clicked, this, &FitPanel::CommandFit_Click);
    connect(m_commandCancelFit, &QPushButton::clicked, this, &FitPanel::CommandCancelFit_Click);
    connect(m_commandApplyFit, &QPushButton::clicked, this, &FitPanel::CommandApplyFit_Click);
    connect(m_commandDiscardFit, &QPushButton::clicked, this, &FitPanel::CommandDiscardFit_Click);
}

FitPanel::~FitPanel() = default;

void FitPanel::CommandFit_Click()
{
    std::vector<FrameSource> frames = m_frames();
    if (frames.empty()) {
        ShowProblem(tr("No rules were fitted."), tr("The working folder holds no frames."));
        return;
    }
    m_fitHadFocus = m_commandFit->hasFocus();
    m_commandFit->setEnabled(false);
    m_commandCancelFit->setEnabled(true);
    m_progressFit->setRange(0, 1);
    m_progressFit->setValue(0);
    m_textFit->setText(tr("Fitting…"));
    m_task->Start([this, frames = std::move(frames)](std::stop_token stop, const BackgroundTask::Post& post) {
        auto progress = [&post, this](std::size_t done, std::size_t total) {
            post([this, done, total] { ShowProgress(done, total); });
        };
        FitReport report = FitRules(frames, FitOptions{}, progress, stop);
        if (!stop.stop_requested())
            post([this, report = std::move(report)] { ShowFit(report); });
    });
}

// The fit may count its passes' work as it goes: the bar follows its total.
void FitPanel::ShowProgress(std::size_t done, std::size_t total)
{
    m_progressFit->setRange(0, static_cast<int>(std::max<std::size_t>(total, 1)));
    m_progressFit->setValue(static_cast<int>(done));
}

// The fit is left to end on its own thread; what it reports is dropped.
void FitPanel::CommandCancelFit_Click()
{
    m_task->Stop();
    EndRunning();
    m_progressFit->setValue(0);
    m_textFit->setText(tr("Fit cancelled"));
}

void FitPanel::EndRunning()
{
    m_commandCancelFit->setEnabled(false);
    // Disabling the button passed its focus on; it gets it back.
    m_commandFit->setEnabled(true);
    if (m_fitHadFocus || m_commandCancelFit->hasFocus())
        m_commandFit->setFocus();
}

void FitPanel::ShowFit(const FitReport& report)
{
    EndRunning();
    m_progressFit->setValue(m_progressFit->maximum());
    if (!report.Ok()) {
        m_textFit->setText(QString::fromStdString(report.error));
        ShowProblem(tr("No rules were fitted."), QString::fromStdString(report.error));
        return;
    }
    m_textFit->setText(tr("Fitted %1 learnt, %2 kept out (device %3, %4)")
                           .arg(Percent(report.learnt.fitted), Percent(report.heldOut.fitted),
                                Percent(report.learnt.device), Percent(report.heldOut.device)));
    m_textProposalAgreement->setText(ProposalAgreement(report));
    SetProposal(report.rules);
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

// Shown without blocking, as the main window shows a frame it cannot load.
void FitPanel::ShowProblem(const QString& text, const QString& reason)
{
    auto* box = new QMessageBox(QMessageBox::Warning, window()->windowTitle(), text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("FitProblem"));
    box->setInformativeText(reason);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}
