/*
 * Shows a modal error box and returns once the user closes it.
 */
#include "fontviewer/printerror.h"

#include <QMessageBox>

void showPrintError(QWidget *parent, const QString &message)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Pupix2"), message, QMessageBox::Ok,
                    parent);
    box.exec();
}
