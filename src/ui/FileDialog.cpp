/*
 * Sets up a Qt file dialog for opening or saving and returns it unshown, leaving the caller to
 * connect and open it.
 */
#include "FileDialog.h"

#include <QFileDialog>

QFileDialog* FileDialog(QWidget* parent, const char* name, FileDialogMode mode, const QString& caption,
                        const QString& filter, const QString& folder, const QString& suffix)
{
    const bool save = mode == FileDialogMode::Save;
    auto* dialog = new QFileDialog(parent, caption, folder, filter);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Set before the modes below, since Qt wants this option chosen ahead of other dialog
    // properties.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile accepts a name that does not exist yet, which saving needs.
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!suffix.isEmpty())
        dialog->setDefaultSuffix(suffix);
    return dialog;
}
