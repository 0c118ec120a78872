#include "windowset.h"

#include "taboutbox.h"
#include "tform1.h"
#include "tlefteye.h"
#include "tlistform.h"
#include "tmainform.h"
#include "tprogform.h"
#include "trighteye.h"

void createWindowSet(const std::function<void(const std::exception &)> &reportError)
{
    const auto load = [&](auto &&formCreate) {
        try {
            formCreate();
        } catch (const std::exception &error) {
            reportError(error);
        }
    };

    MainForm = new TMainForm;
    load([] { MainForm->FormCreate(); });

    LeftEye = new TLeftEye(MainForm);
    load([] { LeftEye->FormCreate(); });
    LeftEye->show();

    RightEye = new TRightEye(MainForm);
    load([] { RightEye->FormCreate(); });
    RightEye->show();

    // Font viewer: four windows, hidden. The start-up progress window and
    // version box are never shown; each use makes its own.
    Form1 = new TForm1;
    Form1->FormCreate();
    ListForm = new TListForm(Form1);
    Form1->setListForm(ListForm);
    QObject::connect(ListForm, &TListForm::helpRequested, MainForm, &TMainForm::help1Click);
    ProgForm = new TProgForm(Form1);
    AboutBox = new TAboutBox(Form1);
}

void destroyWindowSet()
{
    // Font viewer windows; the start-up progress window and version box go with Form1.
    delete AboutBox.data();
    delete ProgForm.data();
    delete ListForm;
    ListForm = nullptr;
    delete Form1;
    Form1 = nullptr;

    // The control panel, and with it the tray icon, goes last.
    delete RightEye;
    RightEye = nullptr;
    delete LeftEye;
    LeftEye = nullptr;
    delete MainForm;
    MainForm = nullptr;
}
