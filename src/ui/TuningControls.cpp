/*
 * Builds text widgets without a parent; the caller's layout is to take them.
 */
#include "TuningControls.h"

#include <QLabel>
#include <QLineEdit>

QLineEdit* ReadOnlyField()
{
    auto* field = new QLineEdit;
    field->setReadOnly(true);
    QObject::connect(field, &QLineEdit::textChanged, field, &QLineEdit::setToolTip);
    QObject::connect(field, &QLineEdit::cursorPositionChanged, field, [field](int, int now) {
        // Setting a long text leaves the cursor at its end. Moving it to 0 shows the start, and
        // the signal this emits stops at the check; a field with focus is left alone.
        if (now != 0 && !field->hasFocus())
            field->setCursorPosition(0);
    });
    return field;
}

QLabel* WrappedText(int lines)
{
    auto* text = new QLabel;
    text->setMinimumHeight(lines * text->fontMetrics().lineSpacing());
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Ignoring the width hint keeps a long text from widening its column.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    text->setSizePolicy(policy);
    return text;
}
