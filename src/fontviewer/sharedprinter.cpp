#include "fontviewer/sharedprinter.h"

#include "fontviewer/cupsjobwatch.h"
#include "fontviewer/printerror.h"
#include "fontviewer/printserverprobe.h"

#include <QCoreApplication>
#include <QPrinter>

namespace {
QPrinter *g_printer = nullptr;

void releasePrinter()
{
    delete g_printer;
    g_printer = nullptr;
}
} // namespace

QPrinter &sharedPrinter()
{
    if (!g_printer) {
        g_printer = new QPrinter(QPrinter::HighResolution);
        g_printer->setDocName(QString());
        // Released with the application object, before the print plugins unload.
        qAddPostRoutine(releasePrinter);
    }
    return *g_printer;
}

bool printServerReady(QWidget *owner)
{
    // The printer chosen before, if any; making one now would ask the server here.
    return printServerAnswers(owner, g_printer ? g_printer->printerName() : QString());
}

void printOnSharedPrinter(QWidget *owner, const std::function<void(QPrinter &)> &job)
{
    QPrinter &printer = sharedPrinter();
    try {
        job(printer);
        CupsJobWatch::watchLastJob(printer, owner);
    } catch (const PrintError &error) {
        showPrintError(owner, QString::fromUtf8(error.what()));
    }
}
