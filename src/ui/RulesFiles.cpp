#include "RulesFiles.h"

#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "FileDialog.h"
#include "JobRunner.h"
#include "OutputFile.h"
#include "RulesEditing.h"
#include "RulesExport.h"
#include "RulesFile.h"
#include "ShowMessage.h"
#include "TuningControls.h"

namespace {

// A save that has not ended by then shows that it waits, with a Cancel.
constexpr int SlowSaveShownAfterMs = 500;

std::span<const std::uint8_t> TextBytes(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

QString RulesFilter()
{
    return QObject::tr("Rules files (*.json);;All files (*)");
}

}  // namespace

RulesFiles::RulesFiles(RulesEditing& editing, QWidget* parent)
    : QWidget(parent), m_editing(editing), m_fileWork(new JobRunner(this))
{
    connect(m_fileWork, &JobRunner::Failed, this, &RulesFiles::FileWork_Failed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* open = Named(new QPushButton(tr("Open…")), "CommandOpenRules");
    auto* save = Named(new QPushButton(tr("Save…")), "CommandSaveRules");
    auto* exportHeader = Named(new QPushButton(tr("Export C header…")), "CommandExportHeader");
    for (QPushButton* command : {open, save, exportHeader})
        layout->addWidget(command);
    connect(open, &QPushButton::clicked, this, &RulesFiles::CommandOpenRules_Click);
    connect(save, &QPushButton::clicked, this, &RulesFiles::CommandSaveRules_Click);
    connect(exportHeader, &QPushButton::clicked, this, &RulesFiles::CommandExportHeader_Click);
}

// The folder of the rules file last opened or saved, else the working folder.
QString RulesFiles::DialogFolder() const
{
    return m_lastFile.isEmpty() ? QDir::currentPath() : QFileInfo(m_lastFile).absolutePath();
}

void RulesFiles::CommandOpenRules_Click()
{
    if (!EditsMayGo())
        return;
    QFileDialog* dialog =
        FileDialog(this, "DialogOpenRules", FileDialogMode::Open, tr("Open rules"), RulesFilter(), DialogFolder());
    connect(dialog, &QFileDialog::fileSelected, this, &RulesFiles::OpenRulesFile);
    dialog->open();
}

void RulesFiles::CommandSaveRules_Click()
{
    QFileDialog* dialog = FileDialog(this, "DialogSaveRules", FileDialogMode::Save, tr("Save rules"), RulesFilter(),
                                     DialogFolder(), QStringLiteral("json"));
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) { SaveRulesFile(path); });
    dialog->open();
}

void RulesFiles::CommandExportHeader_Click()
{
    QFileDialog* dialog = FileDialog(this, "DialogExportHeader", FileDialogMode::Save, tr("Export C header"),
                                     tr("C headers (*.h);;All files (*)"), DialogFolder(), QStringLiteral("h"));
    connect(dialog, &QFileDialog::fileSelected, this, &RulesFiles::ExportHeader);
    dialog->open();
}

// A file that cannot be read or is not good rules is reported, and the rules
// being edited stay exactly as they were.
void RulesFiles::OpenRulesFile(const QString& path)
{
    m_saveDone = {};
    m_fileWork->Start(
        [this, path](std::stop_token, const JobRunner::Progress&, const JobRunner::Post&) -> JobRunner::Finish {
            auto read = std::make_shared<const RulesFileResult>(ReadRulesFile(path.toStdString()));
            return [this, path, read] {
                if (!read->Rules) {
                    ShowProblem(tr("The rules file could not be opened."), QString::fromStdString(read->Error));
                    return;
                }
                m_lastFile = path;
                m_editing.Open(*read->Rules, path);
                Q_EMIT Opened();
            };
        });
}

// The rules as they are now go to `path`; edits made while it is written
// stay edits.
void RulesFiles::SaveRulesFile(const QString& path, SaveDone done)
{
    m_saveDone = std::move(done);
    const ColourRules rules = m_editing.Rules();
    m_fileWork->Start(
        [this, path, rules](std::stop_token, const JobRunner::Progress&, const JobRunner::Post&) -> JobRunner::Finish {
            const FileWriteResult written = SaveFile(path.toStdString(), TextBytes(RulesJson(rules)));
            return [this, path, rules, written] {
                if (written.ok) {
                    m_lastFile = path;
                    m_editing.Saved(path, rules);
                } else {
                    ShowProblem(tr("The rules could not be saved."), QString::fromStdString(written.error));
                }
                if (SaveDone then = std::exchange(m_saveDone, {}))
                    then(written.ok);
            };
        });
}

// The header names what it holds: the file, the device's rules, or rules
// edited since either.
void RulesFiles::ExportHeader(const QString& path)
{
    m_saveDone = {};
    const std::string header = RulesCHeader(m_editing.Rules(), m_editing.Name().toStdString());
    m_fileWork->Start(
        [this, path, header](std::stop_token, const JobRunner::Progress&, const JobRunner::Post&) -> JobRunner::Finish {
            const FileWriteResult written = SaveFile(path.toStdString(), TextBytes(header));
            if (written.ok)
                return {};
            return [this, written] {
                ShowProblem(tr("The C header could not be written."), QString::fromStdString(written.error));
            };
        });
}

// The file's thread failed (ran out of memory): reported, the edits stay.
void RulesFiles::FileWork_Failed(const QString& reason)
{
    ShowProblem(tr("The rules file could not be read or written."), reason);
    if (SaveDone then = std::exchange(m_saveDone, {}))
        then(false);
}

void RulesFiles::ShowProblem(const QString& text, const QString& reason)
{
    ShowMessage(this, "RulesProblem", QMessageBox::Warning, text, reason);
}

// Save, Discard or Cancel, the standard buttons, while the rules differ from
// those last saved. The box runs its own event loop, so the background work
// and the window's painting go on while it waits for the answer.
bool RulesFiles::EditsMayGo()
{
    if (!m_editing.Modified())
        return true;
    QMessageBox box(QMessageBox::Question, window()->windowTitle(),
                    tr("The rules were changed since %1.").arg(m_editing.SavedName()),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("UnsavedRules"));
    box.setInformativeText(tr("Save them first?"));
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
        case QMessageBox::Save:
            return SaveBeforeTheyGo();
        case QMessageBox::Discard:
            return true;
        default:
            return false;
    }
}

// Into the file last opened or saved, else one the person names; a save that
// fails or is cancelled keeps the edits.
bool RulesFiles::SaveBeforeTheyGo()
{
    if (!m_editing.File().isEmpty())
        return SaveAndWait(m_editing.File());
    QFileDialog* dialog = FileDialog(this, "DialogSaveRules", FileDialogMode::Save, tr("Save rules"), RulesFilter(),
                                     DialogFolder(), QStringLiteral("json"));
    QString chosen;
    connect(dialog, &QFileDialog::fileSelected, this, [&chosen](const QString& path) { chosen = path; });
    // The dialog deletes itself as exec returns.
    if (dialog->exec() != QDialog::Accepted || chosen.isEmpty())
        return false;
    return SaveAndWait(chosen);
}

// The question needs its answer before it returns: the write runs in the
// background while a local event loop, as a dialog's does, keeps the window
// going until it ends. A write that takes long (a disk or a mount that does
// not answer) shows a box whose Cancel gives the save up and keeps the edits;
// the write itself ends on its own thread whenever its file answers.
bool RulesFiles::SaveAndWait(const QString& path)
{
    QEventLoop waiting;
    std::optional<bool> saved;
    SaveRulesFile(path, [&waiting, &saved](bool ok) {
        saved = ok;
        waiting.quit();
    });
    if (saved)
        return *saved;
    QProgressDialog slow(tr("Saving the rules to %1…").arg(QDir::toNativeSeparators(path)), tr("Cancel"), 0, 0, this);
    slow.setObjectName(QStringLiteral("SavingRules"));
    slow.setWindowModality(Qt::WindowModal);
    slow.setAutoClose(false);
    slow.setAutoReset(false);
    QTimer::singleShot(SlowSaveShownAfterMs, &slow, &QProgressDialog::show);
    connect(&slow, &QProgressDialog::canceled, &waiting, [this, &waiting] {
        m_fileWork->Stop();
        m_saveDone = {};
        waiting.quit();
    });
    waiting.exec();
    return saved.value_or(false);
}
