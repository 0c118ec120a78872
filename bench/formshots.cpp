// Renders every window of the program as it first comes up and writes, per window, its pixels
// (NAME.png) and what the form declares (NAME.txt: each child's class, name, place, caption,
// hint, accessible name and description, then the focus chain), so that two builds can be
// compared window by window:
//   bench_formshots OUTDIR               writes the pictures and descriptions
//   bench_formshots --compare DIR1 DIR2  prints identical/different per window
// Run it with QT_QPA_PLATFORM=offscreen, and QT_SCALE_FACTOR=2 for the second scale. The
// clock's digits are painted over, as the time moves between two runs.
#include "app/windowset.h"
#include "calendar/tcalendarform.h"
#include "fontviewer/taboutbox.h"
#include "fontviewer/tform1.h"
#include "fontviewer/tlistform.h"
#include "fontviewer/tprogform.h"
#include "panel/thelpform.h"
#include "panel/tmainform.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <cstdio>

namespace {
// Gives one line per object, a parent before its children and two spaces deeper per level, so a
// moved, renamed or reordered widget changes the text that compare() checks.
QString describe(QWidget *window)
{
    QString text;
    QTextStream out(&text);
    const auto line = [&](QObject *object, int depth) {
        out << QString(depth * 2, u' ') << object->metaObject()->className() << " '"
            << object->objectName() << "'";
        if (auto *widget = qobject_cast<QWidget *>(object)) {
            const QRect r = widget->geometry();
            out << " " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
            // Asks whether the widget would show once `window` does, so the answer depends on
            // hides between the two and not on `window` being on screen.
            if (!widget->isVisibleTo(window))
                out << " hidden";
            out << " focus=" << int(widget->focusPolicy());
            if (!widget->toolTip().isEmpty())
                out << " hint='" << widget->toolTip() << "'";
            if (!widget->accessibleName().isEmpty())
                out << " name='" << widget->accessibleName() << "'";
            if (!widget->accessibleDescription().isEmpty())
                out << " description='" << widget->accessibleDescription() << "'";
            if (!widget->windowTitle().isEmpty() && widget->isWindow())
                out << " title='" << widget->windowTitle() << "'";
        }
        if (auto *button = qobject_cast<QAbstractButton *>(object))
            out << " text='" << button->text() << "'";
        if (auto *label = qobject_cast<QLabel *>(object))
            out << " text='" << label->text() << "'";
        if (auto *group = qobject_cast<QGroupBox *>(object))
            out << " text='" << group->title() << "'";
        if (auto *edit = qobject_cast<QLineEdit *>(object))
            out << " text='" << edit->text() << "'";
        // An action is no widget, so its line holds just class, object name and text.
        if (auto *action = qobject_cast<QAction *>(object))
            out << " text='" << action->text() << "'";
        out << "\n";
    };
    // A std::function, as the lambda has to call itself by name. Children that are neither widgets
    // nor actions, such as layouts, are skipped with all below them.
    std::function<void(QObject *, int)> walk = [&](QObject *object, int depth) {
        line(object, depth);
        for (QObject *child : object->children())
            if (child->isWidgetType() || qobject_cast<QAction *>(child))
                walk(child, depth + 1);
    };
    walk(window, 0);
    out << "focus chain:";
    QWidget *widget = window;
    // The focus chain is a ring that leads back to `window`. The test comes last because the walk
    // starts at `window` and would otherwise end at once.
    do {
        // TabFocus is a single bit: StrongFocus (11) contains it and is listed, ClickFocus (2) is
        // not.
        if (widget->focusPolicy() & Qt::TabFocus && widget->isVisibleTo(window))
            out << " " << widget->metaObject()->className() << ":" << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget && widget != window);
    out << "\n";
    return text;
}

// False means a file could not be written. A window that is not exposed in time is reported on
// stderr but still captured.
bool capture(QWidget *window, const QString &name, const QDir &out)
{
    if (!window->isVisible())
        window->show();
    if (!QTest::qWaitForWindowExposed(window))
        std::fprintf(stderr, "%s: not exposed\n", qPrintable(name));
    // Runs the event loop a little longer, so that layout and repaints still queued after the
    // exposure are done before the grab.
    QTest::qWait(50);
    QPixmap picture = window->grab();
    // The rectangle is in logical coordinates; the grabbed pixmap carries its device pixel ratio,
    // so the painter scales it. At factor 2, a 50x20 clock covers 100x40 pixels.
    if (auto *clock = window->findChild<QWidget *>(QStringLiteral("dxfClock1"))) {
        QPainter painter(&picture);
        painter.fillRect(QRect(clock->mapTo(window, QPoint()), clock->size()), Qt::magenta);
    }
    QFile text(out.filePath(name + QStringLiteral(".txt")));
    // The steps stop at the first failure: without a saved picture the text file is not even
    // opened.
    const bool written = picture.save(out.filePath(name + QStringLiteral(".png"))) &&
                         text.open(QIODevice::WriteOnly) &&
                         text.write(describe(window).toUtf8()) >= 0;
    // Width and height are device pixels: a 200x100 window at factor 2 prints as 400x200 at 2x.
    std::printf("%-10s %dx%d at %.0fx\n", qPrintable(name), picture.width(), picture.height(),
                picture.devicePixelRatio());
    return written;
}

// The pictures in `before` set the list of windows. One with no partner in `after` loads as a null
// image and counts as different. The result is the exit code.
int compare(const QDir &before, const QDir &after)
{
    int different = 0;
    for (const QString &file :
         before.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        const QString name = file.chopped(4);
        const QImage a = QImage(before.filePath(file)).convertToFormat(QImage::Format_ARGB32);
        const QImage b = QImage(after.filePath(file)).convertToFormat(QImage::Format_ARGB32);
        QFile ta(before.filePath(name + QStringLiteral(".txt")));
        QFile tb(after.filePath(name + QStringLiteral(".txt")));
        // A description that cannot be opened on either side counts as different.
        const bool textSame = ta.open(QIODevice::ReadOnly) && tb.open(QIODevice::ReadOnly) &&
                              ta.readAll() == tb.readAll();
        int pixels = 0;
        // Pixels are counted for equal sizes only, as the loop reads both images at the same
        // coordinates.
        if (a.size() == b.size()) {
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    pixels += a.pixel(x, y) != b.pixel(x, y);
        }
        // Two unreadable pictures have equal empty sizes and no differing pixels; the null test
        // keeps them from passing as identical.
        const bool same = !a.isNull() && a.size() == b.size() && pixels == 0;
        std::printf(
            "%-10s pixels %-10s%s  form %s\n", qPrintable(name), same ? "identical" : "different",
            same ? ""
                 : qPrintable(a.size() != b.size() ? QStringLiteral(" (size)")
                                                   : QStringLiteral(" (%1 px)").arg(pixels)),
            textSame ? "identical" : "different");
        // Adds one per window, even when both picture and form differ.
        different += !same || !textSame;
    }
    return different == 0 ? 0 : 1;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--compare") {
        // This branch creates no application object and so has no screen to ask for a resolution;
        // Qt is told to assume 96 dpi.
        QGuiApplication::setAttribute(Qt::AA_Use96Dpi);
        return compare(QDir(QString::fromLocal8Bit(argv[2])),
                       QDir(QString::fromLocal8Bit(argv[3])));
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR | --compare DIR1 DIR2\n", argv[0]);
        return 2;
    }
    // A settings folder of its own: every window comes up with its designed values.
    QTemporaryDir home;
    // Set before QApplication and the windows exist, so that settings are looked up here from the
    // start. `home` is declared before `app` and so is removed after it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    qputenv("HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    bool ok = true;

    createWindowSet(
        [](const std::exception &error) { std::fprintf(stderr, "%s\n", error.what()); });
    // With &= the capture runs even when `ok` is already false, so one failed window does not keep
    // the others from being written.
    ok &= capture(MainForm, QStringLiteral("panel"), out);

    THelpForm help;
    help.showContents(QStringLiteral(PUPIX2_HELP_FILE));
    ok &= capture(&help, QStringLiteral("help"), out);

    // A fixed list of faces, so that the list and the sheet do not follow what is installed.
    const QStringList faces = {QStringLiteral("IPAGothic"), QStringLiteral("DejaVu Sans"),
                               QStringLiteral("DejaVu Serif"), QStringLiteral("IPAMincho")};
    TForm1 viewer;
    TListForm sheet;
    viewer.setListForm(&sheet);
    viewer.LoadFontList(faces);
    ok &= capture(&viewer, QStringLiteral("viewer"), out);

    // The sheet is filled from the viewer, so this has to come after LoadFontList().
    sheet.setContent(viewer.sheetContent());
    ok &= capture(&sheet, QStringLiteral("sheet"), out);

    TAboutBox about(&viewer);
    ok &= capture(&about, QStringLiteral("about"), out);

    TProgForm progress;
    progress.ProgressBar1->setMaximum(3);
    progress.ProgressBar1->setValue(1);
    ok &= capture(&progress, QStringLiteral("progress"), out);

    TCalendarForm calendar;
    ok &= capture(&calendar, QStringLiteral("calendar"), out);

    sheet.close();
    // Done while QApplication still exists. The local windows go at return, last declared first,
    // also ahead of `app`.
    destroyWindowSet();
    return ok ? 0 : 1;
}
