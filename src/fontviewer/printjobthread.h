#pragma once

#include "fontviewer/cupsjobwatch.h"

#include <QString>
#include <functional>
#include <optional>

class QPrinter;

// How a job run on a thread of its own ended: with an error box's text, or handed over; or how
// it was left to end by itself.
struct PrintJobEnd
{
    QString error;
    QueueHandOver handOver;
    bool left = false;
};

// Runs `job` on `printer` on a thread of its own and asks there how the hand-over to the print
// queue went; the event loop goes on meanwhile, so the windows stay live. While the job goes to a
// print server, the server is asked every little while whether it answers: one that has not
// answered in time ends the wait with its error text, and the job is left to end by itself,
// keeping `printer` until then. `job` must hold what it prints itself. Nothing when the program
// began to end meanwhile.
std::optional<PrintJobEnd> runPrintJob(QPrinter &printer, std::function<void(QPrinter &)> job);

enum class PrintJobState {
    None,
    Waited, // a print handler is waiting on it
    Left,   // its server stopped answering, and it was left to end by itself
};

// The job now running, if any; a printer is used by one job at a time.
PrintJobState printJobState();
