// The first popup menu, its extras submenu, the first colour dialog and the
// first print dialog, each from its showing to its first paint, after a start
// like the program's; then later openings of the popup menu beside a bare Qt
// menu with the same items, first and later. With --latin-font the application font is the
// platform's Latin face instead of the Japanese window face, as it was before. Point
// FONTCONFIG_FILE at a folder of generated faces to see what many faces cost
// (measure_startup.py --menus). Prints figures; never fails on slowness.

#include "app/windowset.h"
#include "baremenuitems.h"
#include "benchsetup.h"
#include "faces/japanesefaces.h"
#include "paintwatch.h"
#include "panel/tmainform.h"

#include <QApplication>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace {
// Milliseconds from show() to the window's first paint.
double timeToPaint(PaintWatch &watch, QWidget *window, const std::function<void()> &show)
{
    QElapsedTimer clock;
    clock.start();
    show();
    while (!watch.painted.count(window))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return clock.nsecsElapsed() / 1e6;
}
// Milliseconds to painted for the first opening and the median of later ones.
struct Openings
{
    double first = 0;
    double later = 0;
};

Openings openings(PaintWatch &watch, QMenu *menu, int count)
{
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        watch.painted.erase(menu);
        times.push_back(timeToPaint(watch, menu, [menu] { menu->popup(QPoint(40, 40)); }));
        menu->hide();
        QCoreApplication::processEvents();
    }
    Openings result{times.front(), 0};
    std::sort(times.begin() + 1, times.end());
    result.later = times[1 + (times.size() - 1) / 2];
    return result;
}
} // namespace

int main(int argc, char *argv[])
{
    const bool latin = argc > 1 && !std::strcmp(argv[1], "--latin-font");
    useOffscreenUnlessAsked();
    const QTemporaryDir settingsFolder;
    if (!useOwnFolders(settingsFolder))
        return 1;
    qInstallMessageHandler(dropPlatformNotices);
    QApplication application(argc, argv);
    PaintWatch watch;
    application.installEventFilter(&watch);

    createWindowSet([](const std::exception &error) { qFatal("%s", error.what()); });
    if (latin)
        QApplication::setFont(QFont(faceBehindAlias(QStringLiteral("Sans Serif"))));
    timeToPaint(watch, MainForm, [] { MainForm->show(); });

    auto *menu = MainForm->findChild<QMenu *>(QStringLiteral("PopupMenu1"));
    auto *extras = MainForm->findChild<QMenu *>(QStringLiteral("O1"));
    // With --bare-first the bare menu opens first, so that its first opening pays what the
    // popup menu's first one pays.
    std::optional<Openings> bareFirst;
    if (QCoreApplication::arguments().contains(QStringLiteral("--bare-first"))) {
        static QMenu early;
        addBareItems(early);
        bareFirst = openings(watch, &early, 11);
    }
    const double menuMs = timeToPaint(watch, menu, [menu] { menu->popup(QPoint(40, 40)); });
    const double extrasMs =
        timeToPaint(watch, extras, [extras] { extras->popup(QPoint(240, 40)); });
    extras->hide();
    menu->hide();

    // Later openings, beside a bare menu made now and opened as often.
    const Openings popup = openings(watch, menu, 11);
    QMenu bare;
    addBareItems(bare);
    const Openings bareMenu = openings(watch, &bare, 11);

    QColorDialog colour;
    const double colourMs = timeToPaint(watch, &colour, [&colour] { colour.show(); });
    colour.hide();

    QPrinter printer;
    QPrintDialog print(&printer);
    const double printMs = timeToPaint(watch, &print, [&print] { print.show(); });
    print.hide();

    std::printf("platform %s, fontconfig file %s, %lld families, application font %s\n",
                qPrintable(QGuiApplication::platformName()),
                qgetenv("FONTCONFIG_FILE").isEmpty() ? "(system)"
                                                     : qgetenv("FONTCONFIG_FILE").constData(),
                qlonglong(QFontDatabase::families().size()),
                qPrintable(QFontInfo(QApplication::font()).family()));
    std::printf("  first popup menu painted         %8.1f ms\n", menuMs);
    std::printf("  its extras submenu painted       %8.1f ms\n", extrasMs);
    std::printf("  popup menu opened again, median  %8.1f ms\n", popup.later);
    std::printf("  bare Qt menu, first / later      %8.1f / %.1f ms\n", bareMenu.first,
                bareMenu.later);
    if (bareFirst)
        std::printf("  bare Qt menu opened before it    %8.1f / %.1f ms\n", bareFirst->first,
                    bareFirst->later);
    std::printf("  first colour dialog painted      %8.1f ms\n", colourMs);
    std::printf("  first print dialog painted       %8.1f ms\n", printMs);
    destroyWindowSet();
    return 0;
}
