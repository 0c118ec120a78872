/*
 * Makes the windows into global pointers, joins the sheet to the viewer and to the help callback,
 * and offers making and destroying as one static table.
 */
#include "fontviewer/fontviewerwindows.h"

#include "fontviewer/taboutbox.h"
#include "fontviewer/tform1.h"
#include "fontviewer/tlistform.h"
#include "fontviewer/tprogform.h"

namespace {
QWidget *createWindows(const FontViewerWindows::Load &load,
                       const std::function<void()> &helpRequested)
{
    Form1 = new TForm1;
    ListForm = new TListForm;
    Form1->setListForm(ListForm);
    QObject::connect(ListForm, &TListForm::helpRequested, ListForm, helpRequested);
    // The first progress window and version box are never shown; each use makes its own.
    ProgForm = new TProgForm(Form1);
    AboutBox = new TAboutBox(Form1);
    load([] { Form1->FormCreate(); });
    return Form1;
}

void destroyWindows()
{
    // Both were made on Form1, so they go before it; delete skips a null pointer, so a half-made
    // set can be destroyed too.
    delete AboutBox.data();
    delete ProgForm.data();
    delete ListForm;
    ListForm = nullptr;
    delete Form1;
    Form1 = nullptr;
}
} // namespace

const FontViewerWindows &linkedFontViewerWindows()
{
    static const FontViewerWindows windows{createWindows, destroyWindows};
    return windows;
}
