// Figures of the font viewer with the fonts fontconfig sees (point
// FONTCONFIG_FILE at a folder of generated faces, see measure_fonts.py):
//   - the start-up cost the viewer adds: the platform's face list, building the
//     list, the whole viewer window with its list;
//   - the time from choosing a face to its preview painted;
//   - the all-fonts sheet's build time per face, with its progress window.
// Prints figures; it never fails on slowness. Runs offscreen unless told otherwise.

#include "benchsetup.h"
#include "faces/japanesefaces.h"
#include "fontviewer/fontlist.h"
#include "fontviewer/tform1.h"
#include "fontviewer/tlistform.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
double msSince(const QElapsedTimer &clock)
{
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    useOffscreenUnlessAsked();
    qInstallMessageHandler(dropPlatformNotices);
    QApplication application(argc, argv);
    // As at start-up: the default font in the face it stands for.
    QApplication::setFont(installedApplicationFont());

    QElapsedTimer clock;
    clock.start();
    const QStringList families = QFontDatabase::families();
    const double familiesMs = msSince(clock);
    clock.start();
    const QStringList list = fontListFrom(families);
    const double listMs = msSince(clock);
    clock.start();
    const QStringList again = QFontDatabase::families();
    const double familiesWarmMs = msSince(clock);

    clock.start();
    auto *viewer = new TForm1;
    viewer->FormCreate();
    const double viewerMs = msSince(clock);
    auto *sheet = new TListForm(viewer);
    viewer->setListForm(sheet);

    std::printf("platform %s, fontconfig file %s\n", qPrintable(QGuiApplication::platformName()),
                qgetenv("FONTCONFIG_FILE").isEmpty() ? "(system)"
                                                     : qgetenv("FONTCONFIG_FILE").constData());
    std::printf("faces listed                        %8lld (platform list %lld)\n",
                qlonglong(list.size()), qlonglong(families.size()));
    std::printf("platform face list, first call      %8.1f ms\n", familiesMs);
    std::printf("platform face list, again           %8.1f ms\n", familiesWarmMs);
    std::printf("list from names (skip, once, sort)  %8.1f ms\n", listMs);
    std::printf(
        "viewer window created with its list %8.1f ms  (added to start-up after the eyes)\n",
        viewerMs);

    viewer->show();
    QApplication::processEvents();
    auto *listBox = viewer->findChild<QListWidget *>(QStringLiteral("ListBox1"));
    auto *memo = viewer->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
    const int faces = listBox->count();
    if (faces > 1) {
        const int changes = std::min(200, faces - 1);
        QList<double> times;
        QRandomGenerator random(1);
        for (int i = 0; i < changes; ++i) {
            const int row = int(random.bounded(faces));
            clock.start();
            listBox->setCurrentRow(row); // as a click or an arrow key would
            memo->viewport()->repaint();
            times.append(msSince(clock));
        }
        std::sort(times.begin(), times.end());
        double sum = 0;
        for (const double t : times)
            sum += t;
        std::printf(
            "face change to preview painted      %8.2f ms mean, %.2f median, %.2f max of %d\n",
            sum / times.size(), times[times.size() / 2], times.back(), changes);
    }

    if (QCoreApplication::arguments().contains(QStringLiteral("--no-sheet"))) {
        delete sheet;
        delete viewer;
        return 0;
    }
    for (int run = 0; run < 2; ++run) {
        clock.start();
        sheet->BuildSheet();
        const double buildMs = msSince(clock);
        std::printf("all-fonts sheet build, run %d        %8.1f ms, %.4f ms per face\n", run + 1,
                    buildMs, faces ? buildMs / faces : 0.0);
    }
    clock.start();
    sheet->show();
    sheet->findChild<QTextEdit *>(QStringLiteral("RichEdit1"))->viewport()->repaint();
    std::printf("all-fonts sheet first page shown    %8.1f ms\n", msSince(clock));
    // The view lays out the rest in steps from the event loop; this is their total.
    const QTextDocument *document =
        sheet->findChild<QTextEdit *>(QStringLiteral("RichEdit1"))->document();
    clock.start();
    document->documentLayout()->blockBoundingRect(document->lastBlock());
    std::printf("all-fonts sheet laid out to its end %8.1f ms\n", msSince(clock));
    sheet->hide();

    delete sheet;
    delete viewer;
    return 0;
}
