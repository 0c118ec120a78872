#include "windowset.h"

#include "tcalendarform.h"
#include "tlefteye.h"
#include "tmainform.h"
#include "trighteye.h"

#ifdef Q_OS_WIN
#include "cursorpointersource.h"
#else
#include "x11pointersource.h"
#endif

namespace {
PointerSource *createPointerSource(QObject *parent)
{
#ifdef Q_OS_WIN
    return new CursorPointerSource(parent);
#else
    return new X11PointerSource(parent);
#endif
}
} // namespace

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

    LeftEye = new TLeftEye;
    load([] { LeftEye->FormCreate(); });

    RightEye = new TRightEye;
    load([] { RightEye->FormCreate(); });

    MainForm->setPointerSource(createPointerSource(MainForm));
    MainForm->setEyeWindows(LeftEye, RightEye);
    LeftEye->show();
    RightEye->show();

    // The calendar comes last and stays hidden until the extras menu shows it.
    CalendarForm = new TCalendarForm;
    load([] { CalendarForm->FormCreate(); });
    MainForm->setCalendarWindow(CalendarForm);
}

void destroyWindowSet()
{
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
