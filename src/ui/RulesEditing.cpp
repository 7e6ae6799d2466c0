/*
 * Keeps the current rules, the saved rules and the undo history in step. Edits go through the undo
 * stack: pushing a step runs its redo, which calls Apply, and Apply sets the rules and emits
 * Changed.
 */
#include "RulesEditing.h"

#include <QFileInfo>
#include <QUndoCommand>
#include <QUndoStack>

namespace {

// The rules before and after one change.
class RulesStep : public QUndoCommand {
public:
    static constexpr int DragId = 1;

    RulesStep(RulesEditing& editing, ColourRules before, ColourRules after, const QString& what, int drag)
        : QUndoCommand(what), m_editing(editing), m_before(std::move(before)), m_after(std::move(after)), m_drag(drag)
    {
    }

    void undo() override { m_editing.Apply(m_before); }
    void redo() override { m_editing.Apply(m_after); }
    // An id of -1 tells Qt never to try a merge.
    int id() const override { return m_drag == RulesEditing::NoDrag ? -1 : DragId; }

    bool mergeWith(const QUndoCommand* other) override
    {
        // The cast relies on RulesStep being the only command on this stack with DragId, as Qt
        // offers only commands of equal id.
        const auto* step = static_cast<const RulesStep*>(other);
        if (step->m_drag != m_drag)
            return false;
        // Keeping m_before makes A to B and B to C one step from A to C.
        m_after = step->m_after;
        return true;
    }

private:
    RulesEditing& m_editing;
    ColourRules m_before;
    ColourRules m_after;
    int m_drag;
};

}  // namespace

RulesEditing::RulesEditing(QObject* parent)
    : QObject(parent), m_rules(DeviceColourRules()), m_savedRules(m_rules), m_undo(new QUndoStack(this))
{
}

QString RulesEditing::Name() const
{
    return Modified() ? tr("edited rules") : SavedName();
}

QString RulesEditing::SavedName() const
{
    return m_file.isEmpty() ? tr("device rules") : QFileInfo(m_file).fileName();
}

void RulesEditing::Change(const ColourRules& rules, const QString& what, int drag)
{
    if (rules == m_rules)
        return;
    m_undo->push(new RulesStep(*this, m_rules, rules, what, drag));
}

void RulesEditing::Open(const ColourRules& rules, const QString& file)
{
    // Set before the push, whose Changed lets listeners read the name and Modified() at once.
    m_file = file;
    m_savedRules = rules;
    if (rules == m_rules) {
        Q_EMIT Changed();
        return;
    }
    m_undo->push(new RulesStep(*this, m_rules, rules, tr("Open %1").arg(QFileInfo(file).fileName()), NoDrag));
}

void RulesEditing::Saved(const QString& file, const ColourRules& rules)
{
    m_file = file;
    m_savedRules = rules;
    Q_EMIT Changed();
}

void RulesEditing::Revert()
{
    // Clearing undoes nothing, so the saved rules are applied separately.
    m_undo->clear();
    Apply(m_savedRules);
}

void RulesEditing::Apply(const ColourRules& rules)
{
    m_rules = rules;
    Q_EMIT Changed();
}
