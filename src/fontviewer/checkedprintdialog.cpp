#include "fontviewer/checkedprintdialog.h"

#include "fontviewer/printserverprobe.h"

#include <QPrinter>
#include <utility>

void CheckedPrintDialog::accept()
{
    // A second press while the server is asked adds nothing.
    if (std::exchange(m_asking, true))
        return;
    const bool answers = printServerAnswers(this, printer()->printerName());
    m_asking = false;
    if (answers)
        QPrintDialog::accept();
    else
        reject();
}
