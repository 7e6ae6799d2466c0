#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// Shows `text`, with `reason` below it, in a message box over `over` named
// `name` (tests and automation find it by that name), without blocking: the
// window and its background work carry on, and the box frees itself when
// dismissed. The title is that of the window `over` is in.
void ShowMessage(QWidget* over, const char* name, QMessageBox::Icon icon, const QString& text, const QString& reason);
