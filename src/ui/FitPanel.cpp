#include "FitPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "LightRangeControls.h"
#include "NumberText.h"
#include "RunControls.h"
#include "ShowMessage.h"
#include "TuningControls.h"

namespace {

// The room kept for the estimate under the reference range, two lines; rules
// fitted for a range add the estimate under that range, which takes a third
// while they are proposed (a list row kept for it would cost a laptop's
// screen a row of the list whether a proposal is shown or not).
constexpr int ProposalLightLines = 2;
// The fit's four figures beside the light range: two lines.
constexpr int FitStatusLines = 2;

// The panel shares its column with the recording list, which must keep room
// for ten rows on a laptop screen: its lines stand close together.
constexpr int CompactSpacing = 2;

QString Percent(double rate)
{
    return QString::fromStdString(PercentText(rate));
}

// The fitted rules' agreement over every frame, learnt from or kept out, in
// the form the scan's agreement takes beside it.
QString ProposalAgreement(const FitReport& report)
{
    const std::size_t frames = report.learnt.frames + report.heldOut.frames;
    const std::size_t agreeing = report.learnt.fittedAgreeing + report.heldOut.fittedAgreeing;
    const double rate = frames == 0 ? 0 : static_cast<double>(agreeing) / static_cast<double>(frames);
    return QObject::tr("%1 (%2 of %3 frames)").arg(Percent(rate)).arg(agreeing).arg(frames);
}

QString EstimateFigures(const LightEstimate& estimate)
{
    if (estimate.frames == 0)
        return QObject::tr("no frames held out to re-light");
    return QObject::tr("%1 expected, worst %2").arg(Percent(estimate.expected), Percent(estimate.worst));
}

// What the held-out frames re-lit say of the fitted rules: first across the
// reference range, the same for every fit so that two fits compare (and so
// that a short field shows it), then, for rules fitted for a range, across
// that range.
QString ProposalLight(const FitReport& report)
{
    const QString reference = QObject::tr("%1 under changing light (%2)")
                                  .arg(EstimateFigures(report.underReference),
                                       QString::fromStdString(LightRangeText(report.underReference.range)));
    if (!report.fittedForLightRange)
        return QObject::tr("%1; fitted for this light only").arg(reference);
    return QObject::tr("%1; fitted for %2: %3")
        .arg(reference, QString::fromStdString(LightRangeText(report.underLight.range)),
             EstimateFigures(report.underLight));
}

// Frames from one recording were all made under one light: every figure of
// the fit, re-lit or not, starts from it.
QString ProposalLightNote(const FitReport& report)
{
    const QString text = ProposalLight(report);
    if (report.recordings != 1)
        return text;
    return text + QLatin1Char('\n') +
           QObject::tr("Every frame from one recording: the figures hold for its light only.");
}

}  // namespace

FitPanel::FitPanel(FramesToFit frames, QWidget* parent) : QWidget(parent), m_frames(std::move(frames))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(CompactSpacing);
    CreateRun(layout);
    layout->addLayout(CreateProposal());
    SetProposal(std::nullopt);
    connect(m_run, &RunControls::CommandClicked, this, &FitPanel::CommandFit_Click);
    connect(m_run, &RunControls::CancelClicked, this, &FitPanel::CommandCancelFit_Click);
    connect(m_commandApplyFit, &QPushButton::clicked, this, &FitPanel::CommandApplyFit_Click);
    connect(m_commandDiscardFit, &QPushButton::clicked, this, &FitPanel::CommandDiscardFit_Click);
    connect(m_run, &RunControls::Failed, this, &FitPanel::Task_Failed);
}

FitPanel::~FitPanel() = default;

// The light range's check box over Fit, its progress and its status, with
// the range itself beside them.
void FitPanel::CreateRun(QBoxLayout* layout)
{
    auto* check = new QHBoxLayout;
    layout->addLayout(check);
    auto* beside = new QHBoxLayout;
    layout->addLayout(beside);
    auto* run = new QVBoxLayout;
    run->setSpacing(CompactSpacing);
    beside->addLayout(run, 1);
    auto* range = new QGridLayout;
    range->setVerticalSpacing(CompactSpacing);
    beside->addLayout(range);
    beside->setAlignment(range, Qt::AlignTop);
    m_lightRange = new LightRangeControls(check, range);
    m_run = new RunControls(run, tr("Fit rules to the recording"), tr("Cancel fit"),
                            {"CommandFit", "CommandCancelFit", "ProgressFit", "TextFit"}, {FitStatusLines, false});
}

// The proposal's agreement on a line, with the person's answer beside it,
// and its estimate under changing light below, the column wide.
QLayout* FitPanel::CreateProposal()
{
    auto* proposal = new QGridLayout;
    proposal->addWidget(Named(new QLabel(tr("Agreement, fitted rules")), "LabelProposalAgreement"), 0, 0);
    m_textProposalAgreement = Named(ReadOnlyField(), "TextProposalAgreement");
    proposal->addWidget(m_textProposalAgreement, 0, 1);
    proposal->addWidget(Named(new QLabel(tr("Under changing light")), "LabelProposalLight"), 1, 0);
    m_textProposalLight = Named(WrappedText(ProposalLightLines), "TextProposalLight");
    proposal->addWidget(m_textProposalLight, 2, 0, 1, 3);
    m_commandApplyFit = Named(new QPushButton(tr("Apply")), "CommandApplyFit");
    m_commandDiscardFit = Named(new QPushButton(tr("Discard")), "CommandDiscardFit");
    proposal->addWidget(m_commandApplyFit, 0, 2);
    proposal->addWidget(m_commandDiscardFit, 1, 2);
    proposal->setColumnStretch(1, 1);
    proposal->setVerticalSpacing(CompactSpacing);
    return proposal;
}

void FitPanel::CommandFit_Click()
{
    FitOptions options;
    options.light = m_lightRange->Range();
    if (options.light) {
        if (const std::string problem = LightRangeProblem(*options.light); !problem.empty()) {
            ShowProblem(tr("The light range cannot be used: %1.").arg(QString::fromStdString(problem)));
            return;
        }
    }
    std::vector<FrameSource> frames = m_frames();
    if (frames.empty()) {
        ShowProblem(tr("The working folder holds no frames."));
        return;
    }
    const JobRunner::Job fit = [this, options, frames = std::move(frames)](
                                   std::stop_token stop, const JobRunner::Progress& progress,
                                   const JobRunner::Post&) -> JobRunner::Finish {
        FitReport report = FitRules(frames, options, progress, stop);
        return [this, report = std::move(report)] { ShowFit(report); };
    };
    m_run->Run(tr("Fitting…"), 1, fit);
}

// The fit is left to end on its own thread; what it reports is dropped.
void FitPanel::CommandCancelFit_Click()
{
    m_run->Cancel(tr("Fit cancelled"));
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
    m_textProposalLight->setText(ProposalLight(report));
    m_textProposalLight->setToolTip(ProposalLightNote(report));
    SetProposal(report.rules);
    Q_EMIT FittedRangeChanged(report.fittedForLightRange ? std::optional(report.underLight.range) : std::nullopt);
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
    Q_EMIT ProposalApplied(rules);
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
    if (!m_proposal) {
        m_textProposalAgreement->clear();
        m_textProposalLight->clear();
    }
    Q_EMIT ProposalChanged(m_proposal);
}

void FitPanel::ShowProblem(const QString& reason)
{
    ShowMessage(this, "FitProblem", QMessageBox::Warning, tr("No rules were fitted."), reason);
}
