#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QWidget>

#include "FitRules.h"

class RunControls;
class LightRangeControls;
class QBoxLayout;
class QLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// Fits rules to the recording in the background, with progress over every
// pass and a Cancel. A finished fit is only a proposal: its boxes and its
// agreement are shown beside the rules being edited, and the person applies
// or discards it; nothing the person edited is replaced unasked. The fit is
// for the frames' own light, or for a range of light the person sets; either
// way the proposal says what to expect under changing light.
class FitPanel : public QWidget {
    Q_OBJECT

public:
    using FramesToFit = std::function<std::vector<FrameSource>()>;

    explicit FitPanel(FramesToFit frames, QWidget* parent = nullptr);
    ~FitPanel() override;

    // The fitted rules waiting for the person's answer.
    const std::optional<ColourRules>& Proposal() const { return m_proposal; }

Q_SIGNALS:
    // A proposal came or went.
    void ProposalChanged(const std::optional<ColourRules>& proposal);
    // The person applied the proposal.
    void ProposalApplied(const ColourRules& rules);
    // A fit ended: the range of light it was fitted for, none for the frames' own light.
    void FittedRangeChanged(const std::optional<LightRange>& range);

private:
    void CreateRun(QBoxLayout* layout);
    QLayout* CreateProposal();
    void CommandFit_Click();
    void CommandCancelFit_Click();
    void CommandApplyFit_Click();
    void CommandDiscardFit_Click();
    void ShowFit(const FitReport& report);
    void Task_Failed(const QString& reason);
    void SetProposal(std::optional<ColourRules> proposal);
    void ShowProblem(const QString& reason);

    FramesToFit m_frames;
    std::optional<ColourRules> m_proposal;
    LightRangeControls* m_lightRange = nullptr;
    RunControls* m_run = nullptr;
    QLineEdit* m_textProposalAgreement = nullptr;
    QLabel* m_textProposalLight = nullptr;
    QPushButton* m_commandApplyFit = nullptr;
    QPushButton* m_commandDiscardFit = nullptr;
};
