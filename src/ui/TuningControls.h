#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

// Gives `control` its name as object and accessible name; tests and
// automation find the controls of "Inspect and tune" by it.
template <typename Control>
Control* Named(Control* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setAccessibleName(QString::fromLatin1(name));
    return control;
}

// A field the window writes: a text longer than the field shows its start,
// and all of it as the tooltip.
QLineEdit* ReadOnlyField();

// A line the window writes that may be longer than its place (a status, a
// reason, an estimate): it wraps, whole, over as many lines as it needs,
// never widens the column it stands in, and can be selected and copied. It
// keeps room for `lines` lines even while shorter, so that the controls
// around it stay where they are as its text changes.
QLabel* WrappedText(int lines);
