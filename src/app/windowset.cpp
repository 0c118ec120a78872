#include "app/windowset.h"

#include "calendar/tcalendarform.h"
#include "eye/tlefteye.h"
#include "eye/trighteye.h"
#include "faces/japanesefaces.h"
#include "fontviewer/taboutbox.h"
#include "fontviewer/tform1.h"
#include "fontviewer/tlistform.h"
#include "fontviewer/tprogform.h"
#include "panel/tmainform.h"

#include <QApplication>

#ifdef Q_OS_WIN
#include "pointer/cursorpointersource.h"
#else
#include "pointer/makepointersource.h"
#include "pointer/x11pointersource.h"
#endif

namespace {
PointerSource *createPointerSource(QObject *parent)
{
#ifdef Q_OS_WIN
    return new CursorPointerSource(parent);
#else
    auto *x11 = new X11PointerSource;
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        x11->setParent(parent);
        return x11;
    }
    // Under Wayland, X11 sees the pointer only over X11 windows: a desktop feed
    // reports it everywhere and falls back to the X11 query while it is silent.
    PointerSource *chosen = makePointerSource(x11).release();
    chosen->setParent(parent);
    x11->setParent(chosen); // the chooser goes first, while its fallback still lives
    return chosen;
#endif
}
// Font viewer: four windows, hidden. The first progress window and version
// box are never shown; each use makes its own. All four exist before the
// viewer loads: an error box from the load lets the menus ask for the viewer again.
template <typename Load> void createFontViewer(const Load &load)
{
    Form1 = new TForm1;
    ListForm = new TListForm;
    Form1->setListForm(ListForm);
    QObject::connect(ListForm, &TListForm::helpRequested, MainForm, &TMainForm::help1Click);
    ProgForm = new TProgForm(Form1);
    AboutBox = new TAboutBox(Form1);
    load([] { Form1->FormCreate(); });
}
} // namespace

void createWindowSet(const std::function<void(const std::exception &)> &reportError)
{
    const auto load = [reportError](auto &&formCreate) {
        try {
            formCreate();
        } catch (const std::exception &error) {
            reportError(error);
        }
    };

    // Every window's text then finds its faces without a search over all installed ones.
    QApplication::setFont(installedApplicationFont());

    MainForm = new TMainForm;
    load([] { MainForm->FormCreate(); });

    LeftEye = new TLeftEye;
    load([] { LeftEye->FormCreate(); });

    RightEye = new TRightEye;
    load([] { RightEye->FormCreate(); });

    MainForm->setPointerSource(createPointerSource(MainForm));
    MainForm->setEyeWindows(LeftEye, RightEye);
    LeftEye->show();
    RightEye->show();

    // The hidden windows are made when the extras menu first asks for them, so
    // nothing the eyes do not need (the font list, the calendar's store
    // read) stands between the start and the eyes on screen.
    MainForm->setFontViewerWindow([load]() -> QWidget * {
        if (!Form1)
            createFontViewer(load);
        return Form1;
    });
    MainForm->setCalendarWindow([load]() -> QWidget * {
        if (!CalendarForm) {
            CalendarForm = new TCalendarForm;
            load([] { CalendarForm->FormCreate(); });
        }
        return CalendarForm;
    });
}

void destroyWindowSet()
{
    // Font viewer windows, where they were made; the first progress window and the version boxes
    // still open go with Form1.
    delete AboutBox.data();
    delete ProgForm.data();
    delete ListForm;
    ListForm = nullptr;
    delete Form1;
    Form1 = nullptr;

    // The control panel, and with it the tray icon, goes last.
    delete CalendarForm;
    CalendarForm = nullptr;

    delete RightEye;
    RightEye = nullptr;
    delete LeftEye;
    LeftEye = nullptr;
    delete MainForm;
    MainForm = nullptr;
}
