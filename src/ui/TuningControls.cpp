#include "TuningControls.h"

#include <QLineEdit>

QLineEdit* ReadOnlyField()
{
    auto* field = new QLineEdit;
    field->setReadOnly(true);
    QObject::connect(field, &QLineEdit::textChanged, field, &QLineEdit::setToolTip);
    QObject::connect(field, &QLineEdit::cursorPositionChanged, field, [field](int, int now) {
        if (now != 0 && !field->hasFocus())
            field->setCursorPosition(0);
    });
    return field;
}
