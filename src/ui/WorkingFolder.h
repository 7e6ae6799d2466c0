#pragma once

#include <QString>

class QWidget;

// Makes `folder` the current directory, where the window reads its frames.
// Returns "" on success, else why it could not (and the current directory
// stays as it was).
QString EnterWorkingFolder(const QString& folder);

// Tells the user that `folder` could not be used and why, in a message box
// (object name "FolderFailure") over `parent`, without blocking.
void ShowFolderFailure(QWidget* parent, const QString& folder, const QString& reason);
