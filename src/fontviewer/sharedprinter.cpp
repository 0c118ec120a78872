#include "fontviewer/sharedprinter.h"

#include "fontviewer/cupsjobwatch.h"
#include "fontviewer/printerror.h"
#include "fontviewer/printjobthread.h"
#include "fontviewer/printserverprobe.h"

#include <QCoreApplication>
#include <QPrinter>

namespace {
QPrinter *g_printer = nullptr;
// What was said of the job left to a server that stopped answering.
QString g_leftJobError;

void releasePrinter()
{
    // A job left to its stopped server still holds the printer: it goes with the process.
    if (printJobState() == PrintJobState::None)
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
    switch (printJobState()) {
    case PrintJobState::Waited:
        return false; // asked again while the job runs: the first request stands
    case PrintJobState::Left:
        // The job its server held up still has the printer.
        showPrintError(owner, g_leftJobError);
        return false;
    case PrintJobState::None:
        break;
    }
    // The printer chosen before, if any; making one now would ask the server here.
    return printServerAnswers(owner, g_printer ? g_printer->printerName() : QString());
}

void printOnSharedPrinter(QWidget *owner, std::function<void(QPrinter &)> job)
{
    const std::optional<PrintJobEnd> end = runPrintJob(sharedPrinter(), std::move(job));
    if (!end)
        return; // the program is ending
    if (end->left)
        g_leftJobError = end->error;
    if (!end->error.isEmpty())
        showPrintError(owner, end->error);
    else
        CupsJobWatch::watch(end->handOver, owner);
}
