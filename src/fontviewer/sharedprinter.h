#pragma once

#include <functional>

class QPrinter;
class QWidget;

// The one printer of the process, shared by every print job: the printer and
// paper chosen in a dialog stay chosen for later jobs, and so does the job
// title once set.
QPrinter &sharedPrinter();

// Asks first whether the print server answers, before the printer, its dialog or a job asks it
// on the interface thread; one that does not is reported in the print error box, naming the
// printer. True when printing may go on; false too while a job is still running.
bool printServerReady(QWidget *owner);

// Runs one print job on the shared printer, on a thread of its own while the windows stay live:
// `job` must hold what it prints itself and touch no window. A job that fails, or whose print
// server stops answering, shows the error box over `owner`, and the program goes on; a job a
// print queue has taken is watched until the queue is done with it.
void printOnSharedPrinter(QWidget *owner, std::function<void(QPrinter &)> job);
