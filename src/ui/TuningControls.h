#pragma once

#include <QString>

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
