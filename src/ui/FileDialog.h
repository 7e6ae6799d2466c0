#pragma once

#include <QString>

class QFileDialog;
class QWidget;

enum class FileDialogMode { Open, Save };

// Qt's own file dialog over `parent`, named `name`, starting in `folder`:
// it frees itself when closed and is opened without blocking (`open()`), so
// the window and its background work carry on while it is up. A save dialog
// adds `suffix` to a name typed without one.
QFileDialog* FileDialog(QWidget* parent, const char* name, FileDialogMode mode, const QString& caption,
                        const QString& filter, const QString& folder, const QString& suffix = {});
