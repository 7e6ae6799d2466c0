#pragma once

#include <functional>

#include <QString>
#include <QWidget>

class JobRunner;
class RulesEditing;

// The rules being edited and their files: Open, Save and Export C header,
// each through a file dialog that starts where the person last kept rules;
// and the question, before the edits would go, whether to save them first.
// A file that cannot be read or written is reported and the edits stay.
// Files are read and written in the background, so a disk or a mount that
// hangs never holds the window; a new Open, Save or Export gives up the one
// still waiting.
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
    // Runs with whether the rules were saved.
    using SaveDone = std::function<void(bool saved)>;
    void OpenRulesFile(const QString& path);
    void SaveRulesFile(const QString& path, SaveDone done = {});
    bool SaveBeforeTheyGo();
    bool SaveAndWait(const QString& path);
    void ExportHeader(const QString& path);
    void FileWork_Failed(const QString& reason);
    void ShowProblem(const QString& text, const QString& reason);

    RulesEditing& m_editing;
    QString m_lastFile;
    JobRunner* m_fileWork = nullptr;
    SaveDone m_saveDone;  // of the save under way, told also when it fails
};
