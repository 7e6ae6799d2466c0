#pragma once

#include <functional>
#include <vector>

#include <QMessageBox>
#include <QString>
#include <QWidget>

#include "ColourRules.h"
#include "FrameList.h"

class RunControls;
struct ReportOutcome;

// Saves the HTML report of the recording shown, for the rules being edited
// against the device rules, through the same generator as `kalun-frame
// report`: in the background, with progress and a Cancel. The page is
// written whole or not at all; a failure or a cancel is reported, and a
// finished page says where it went.
class ReportPanel : public QWidget {
    Q_OBJECT

public:
    // What the report is of, taken as the person asks for it.
    struct Subject {
        std::vector<FrameSource> frames;
        QString folder;
        ColourRules rules;
        QString rulesName;  // as the page names them, e.g. "edited rules"
    };
    using SubjectNow = std::function<Subject()>;

    explicit ReportPanel(SubjectNow subject, QWidget* parent = nullptr);
    ~ReportPanel() override;

private:
    void CommandSaveReport_Click();
    void CommandCancelReport_Click();
    void SaveReport(const QString& path);
    void ShowOutcome(const QString& path, const ReportOutcome& outcome);
    void Task_Failed(const QString& reason);
    void Tell(QMessageBox::Icon icon, const QString& text, const QString& reason);

    SubjectNow m_subject;
    RunControls* m_run = nullptr;
};
