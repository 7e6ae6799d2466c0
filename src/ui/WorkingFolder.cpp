/*
 * Tests a folder step by step, so the first failed step gives the reason, and changes the
 * process-wide current directory only as the last step.
 */
#include "WorkingFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include "ShowMessage.h"

QString EnterWorkingFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.exists())
        return QObject::tr("The folder does not exist.");
    if (!info.isDir())
        return QObject::tr("This is not a folder.");
    if (!info.isReadable() || !QDir::setCurrent(folder))
        return QObject::tr("The folder cannot be read.");
    return {};
}

void ShowFolderFailure(QWidget* parent, const QString& folder, const QString& reason)
{
    // currentPath() is read at this moment, so after a failed EnterWorkingFolder it names the
    // folder still in use.
    ShowMessage(parent, "FolderFailure", QMessageBox::Warning,
                QObject::tr("The folder %1 cannot be opened; the frames are read from %2 instead.")
                    .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(QDir::currentPath())),
                reason);
}
