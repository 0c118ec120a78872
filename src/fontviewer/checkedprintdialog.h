#pragma once

#include <QPrintDialog>

// The print dialog whose 「印刷」 first asks, with the windows live, whether the print server
// still answers: accepting the dialog makes Qt ask the server for the printer on this thread, and
// a server that stopped while the dialog was open would hold the windows there. One that does
// not answer is reported in the print error box, and the dialog is cancelled.
// No meta-object of its own: to everything that looks, it is the toolkit's print dialog.
class CheckedPrintDialog : public QPrintDialog
{
public:
    using QPrintDialog::QPrintDialog;

    void accept() override;

private:
    bool m_asking = false;
};
