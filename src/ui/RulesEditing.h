#pragma once

#include <QObject>
#include <QString>

#include "ColourRules.h"

class QUndoStack;

// The rules being edited, shared by the panels of "Inspect and tune": what
// they are now, what the file last opened or saved holds, and every change as
// one step on an undo stack. A drag is one step however many moves it makes:
// its changes carry the same drag number and merge.
class RulesEditing : public QObject {
    Q_OBJECT

public:
    static constexpr int NoDrag = 0;

    explicit RulesEditing(QObject* parent = nullptr);

    const ColourRules& Rules() const { return m_rules; }
    // The file last opened or saved; empty while the rules come from the device.
    const QString& File() const { return m_file; }
    bool Modified() const { return m_rules != m_savedRules; }
    // What the rules are called in a title or an exported header: "edited
    // rules" once changed, else the file's name or "device rules".
    QString Name() const;
    QString SavedName() const;
    QUndoStack* UndoStack() const { return m_undo; }

    // One step named `what`, unless `rules` are the rules already. Changes of
    // the same drag (`drag` not NoDrag) merge into one step.
    void Change(const ColourRules& rules, const QString& what, int drag = NoDrag);
    // One step to the rules of `file`, which are then the saved ones.
    void Open(const ColourRules& rules, const QString& file);
    // `file` now holds `rules` (the rules as they were when the save began).
    void Saved(const QString& file, const ColourRules& rules);
    // Back to the saved rules, forgetting every step.
    void Revert();

    // Sets the rules without a step; only the undo steps call it.
    void Apply(const ColourRules& rules);

Q_SIGNALS:
    void Changed();

private:
    ColourRules m_rules;
    ColourRules m_savedRules;
    QString m_file;
    QUndoStack* m_undo = nullptr;
};
