#pragma once

#include <QString>
#include <QWidget>

class RulesEditing;

// The rules being edited and their files: Open, Save and Export C header,
// each through a file dialog that starts where the person last kept rules;
// and the question, before the edits would go, whether to save them first.
// A file that cannot be read or written is reported and the edits stay.
class RulesFiles : public QWidget {
    Q_OBJECT

public:
    explicit RulesFiles(RulesEditing& editing, QWidget* parent = nullptr);

    // Asks, when the rules differ from those saved, whether to save them,
    // discard them or cancel; true when the person's edits may go.
    bool EditsMayGo();

    // The rules file last opened or saved, in this run or an earlier one.
    const QString& LastFile() const { return m_lastFile; }
    void SetLastFile(const QString& path) { m_lastFile = path; }

Q_SIGNALS:
    // Rules were read from a file and are now the ones being edited.
    void Opened();

private:
    QString DialogFolder() const;
    void CommandOpenRules_Click();
    void CommandSaveRules_Click();
    void CommandExportHeader_Click();
    void OpenRulesFile(const QString& path);
    bool SaveRulesFile(const QString& path);
    bool SaveBeforeTheyGo();
    void ExportHeader(const QString& path);
    void ShowProblem(const QString& text, const QString& reason);

    RulesEditing& m_editing;
    QString m_lastFile;
};
