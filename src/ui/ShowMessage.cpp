/*
 * Opens a window-modal message box on the heap with open(), so the call returns before the person
 * has answered.
 */
#include "ShowMessage.h"

#include <QWidget>

void ShowMessage(QWidget* over, const char* name, QMessageBox::Icon icon, const QString& text, const QString& reason)
{
    auto* box = new QMessageBox(icon, over->window()->windowTitle(), text, QMessageBox::Ok, over);
    box->setObjectName(QString::fromLatin1(name));
    box->setInformativeText(reason);
    // Without this, dismissed boxes would pile up as children of `over`.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}
