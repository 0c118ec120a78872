#include "app/windowset.h"

#include "app/firstpaintwatch.h"
#include "app/fontviewerloader.h"
#include "calendar/tcalendarform.h"
#include "eye/tlefteye.h"
#include "eye/trighteye.h"
#include "faces/japanesefaces.h"
#include "fontviewer/fontviewerwindows.h"
#include "panel/storedeyes.h"
#include "panel/tmainform.h"
#include "pointer/pointersource.h"
#include "pointer/systempointersource.h"
#include "settings/panelsettings.h"
#include "settings/seenvalues.h"
#include "settings/settingskeypath.h"
#include "settings/settingsstore.h"

#include <QApplication>
#include <memory>
#include <utility>

namespace {
// The font viewer's windows, where they were made, and who made them.
const FontViewerWindows *viewerWindows = nullptr;
QWidget *viewer = nullptr;

// How long the control panel waits for the eyes' first paint at most.
constexpr int kPanelPatienceMs = 250;

using ReportError = std::function<void(const std::exception &)>;

// What start-up reads before the control panel exists, handed to it when it is made.
struct EyesFirst
{
    PanelSettings settings;
    SeenValues seen;
    PointerSource *pointer = nullptr;
    bool eyesShown = false;
};
EyesFirst *pending = nullptr;

void useApplicationFont()
{
    // Every window's text then finds its faces without a search over all installed ones.
    QApplication::setFont(installedApplicationFont());
}

auto loader(const ReportError &reportError)
{
    return [reportError](auto &&formCreate) {
        try {
            formCreate();
        } catch (const std::exception &error) {
            // The error box's text is laid out in the window face too.
            useApplicationFont();
            reportError(error);
        }
    };
}

// The control panel's settings, read once, then both eye windows; the eyes are shown with
// their first frame where the settings alone tell how (see showEyesBeforePanel).
void makeEyes(const ReportError &reportError)
{
    const auto load = loader(reportError);
    pending = new EyesFirst;
    load([] {
        auto store = openSettingsStore(kSettingsKeyPath, pending->seen);
        loadPanelSettings(*store, pending->settings);
    });

    LeftEye = new TLeftEye;
    load([] { LeftEye->FormCreate(); });

    RightEye = new TRightEye;
    load([] { RightEye->FormCreate(); });

    pending->pointer = createSystemPointerSource(nullptr);
    pending->eyesShown =
        showEyesBeforePanel(LeftEye, RightEye, pending->settings, pending->pointer);
}

// The control panel, from the settings read for the eyes; it takes the eyes over. With the
// eyes already on screen, the panel shows first: its bars then hold the stored sizes when it
// gives the eyes their shapes, which are those they show already.
void makePanel(const ReportError &reportError, bool showPanel)
{
    const auto load = loader(reportError);
    const std::unique_ptr<EyesFirst> first(std::exchange(pending, nullptr));
    useApplicationFont();

    MainForm = new TMainForm;
    load([&first] { MainForm->FormCreate(first->settings, std::move(first->seen)); });
    first->pointer->setParent(MainForm);
    MainForm->setPointerSource(first->pointer);
    if (showPanel) {
        MainForm->show();
        // Shown on its own after the eyes, the panel would not become the active window as it
        // did when it was mapped together with them (seen without a window manager).
        MainForm->activateWindow();
    }
    MainForm->setEyeWindows(LeftEye, RightEye);
    if (!first->eyesShown) {
        LeftEye->show();
        RightEye->show();
    }

    // The hidden windows are made when the extras menu first asks for them, so
    // nothing the eyes do not need (the font list, the calendar's store
    // read) stands between the start and the eyes on screen.
    MainForm->setFontViewerWindow([load]() -> QWidget * {
        if (!viewer) {
            // A module that does not load is reported; the next choice tries again.
            const FontViewerWindows *windows = nullptr;
            load([&windows] { windows = &fontViewerWindows(); });
            if (!windows)
                return nullptr;
            viewerWindows = windows;
            viewer = windows->create(load, [] { MainForm->help1Click(); });
        }
        return viewer;
    });
    MainForm->setCalendarWindow([load]() -> QWidget * {
        if (!CalendarForm) {
            CalendarForm = new TCalendarForm;
            load([] { CalendarForm->FormCreate(); });
        }
        return CalendarForm;
    });
}
} // namespace

void createWindowSet(const ReportError &reportError)
{
    makeEyes(reportError);
    makePanel(reportError, false);
}

void createWindowSetEyesFirst(const ReportError &reportError, std::function<void()> panelMade)
{
    makeEyes(reportError);
    if (!pending->eyesShown) {
        makePanel(reportError, false);
        panelMade();
        return;
    }
    const auto makeRest = [reportError, panelMade] {
        makePanel(reportError, true);
        panelMade();
    };
    QList<QWidget *> shown{LeftEye};
    if (RightEye->isVisible())
        shown.append(RightEye);
    new FirstPaintWatch(shown, kPanelPatienceMs, makeRest);
}

SettingsSnapshot::Settings settingsAsTheyStand()
{
    SettingsSnapshot::Settings settings{
        MainForm->currentSettings(), MainForm->seenValues(), {}, {}};
    const auto eye = [](const TEyeWindow *window) -> std::optional<SettingsSnapshot::Eye> {
        if (!window || !window->isVisible())
            return std::nullopt;
        // Asking the display could hold this thread.
        const QPoint at = window->knownPlace();
        return SettingsSnapshot::Eye{{at.x(), at.y(), window->width(), window->height()},
                                     window->seenValues()};
    };
    settings.right = eye(RightEye);
    settings.left = eye(LeftEye);
    return settings;
}

void destroyWindowSet()
{
    // Ended before the control panel was made: its pointer source has no owner yet.
    if (pending) {
        delete pending->pointer;
        delete pending;
        pending = nullptr;
    }

    if (viewerWindows)
        viewerWindows->destroy();
    viewerWindows = nullptr;
    viewer = nullptr;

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
