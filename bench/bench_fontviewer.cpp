// Figures of the font viewer with the fonts fontconfig sees (point
// FONTCONFIG_FILE at a folder of generated faces, see measure_fonts.py):
//   - the start-up cost the viewer adds: the platform's face list, building the
//     list, the whole viewer window with its list;
//   - the time from choosing a face to its preview painted;
//   - the all-fonts sheet's build time per face, with its progress window, its
//     first page, Ctrl+End to its last face painted and the memory that costs;
//   - with --pdf FILE, the sheet printed to a PDF file (A4) as the sheet prints, on a job
//     thread of its own: time, pages, peak memory and what stays after;
//   - with --cups, under tests/support/with_cups_queue.py, the sheet printed
//     through that private queue until the queue has written it.
// --size N sets the viewer's size first.
// Prints figures; it never fails on slowness. Runs offscreen unless told otherwise.

#include "benchsetup.h"
#include "faces/japanesefaces.h"
#include "fontviewer/documentprint.h"
#include "fontviewer/fontlist.h"
#include "fontviewer/printjobthread.h"
#include "fontviewer/tform1.h"
#include "fontviewer/tlistform.h"
#include "procfigure.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
// A figure of /proc/self/FILE in MiB (0 where there is none).
double figureMiB(const char *file, const char *field)
{
    return std::max(0L, procFigureKib("self", file, field)) / 1024.0;
}

double residentMiB()
{
    return figureMiB("status", "VmRSS");
}

double peakMiB()
{
    return figureMiB("status", "VmHWM");
}

double privateDirtyMiB()
{
    return figureMiB("smaps_rollup", "Private_Dirty");
}

// The kernel's peak resident size starts again from the present size.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

int pdfPages(const QString &pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished();
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                   QRegularExpression::MultilineOption);
    return pages.match(QString::fromUtf8(info.readAllStandardOutput())).captured(1).toInt();
}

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
    auto *sheet = new TListForm;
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
    const int sizeAt = QCoreApplication::arguments().indexOf(QStringLiteral("--size"));
    if (sizeAt > 0)
        viewer->findChild<QLineEdit *>(QStringLiteral("Edit1"))
            ->setText(QCoreApplication::arguments().value(sizeAt + 1));
    const double residentBefore = residentMiB();
    for (int run = 0; run < 2; ++run) {
        clock.start();
        sheet->setContent(viewer->sheetContent());
        sheet->BuildSheet();
        const double buildMs = msSince(clock);
        std::printf("all-fonts sheet build, run %d        %8.1f ms, %.4f ms per face\n", run + 1,
                    buildMs, faces ? buildMs / faces : 0.0);
    }
    auto *view = sheet->findChild<QPlainTextEdit *>(QStringLiteral("RichEdit1"));
    clock.start();
    sheet->show();
    view->viewport()->repaint();
    std::printf("all-fonts sheet first page shown    %8.1f ms\n", msSince(clock));
    // As the user's Ctrl+End: the caret to the end, the view scrolled there and painted.
    clock.start();
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::sendEvent(view, &end);
    view->viewport()->repaint();
    const double endMs = msSince(clock);
    const bool lastShown = view->document()->lastBlock().previous().layout()->lineCount() > 0;
    std::printf("Ctrl+End to the last face painted   %8.1f ms%s\n", endMs,
                lastShown ? "" : "  (last face NOT laid out)");
    std::printf("memory, before the sheet -> at its end %.1f -> %.1f MiB (+%.1f)\n", residentBefore,
                residentMiB(), residentMiB() - residentBefore);

    // Paged through from the top, as with the Page Down key held, and back to the top.
    {
        QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
        QCoreApplication::sendEvent(view, &home);
        view->viewport()->repaint();
        const double shownMiB = residentMiB();
        QList<double> pages;
        double at300 = 0;
        for (int page = 0; page < 600; ++page) {
            clock.start();
            QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
            QCoreApplication::sendEvent(view, &down);
            view->viewport()->repaint();
            QCoreApplication::processEvents();
            pages.append(msSince(clock));
            if (page == 299)
                at300 = residentMiB();
        }
        const double at600 = residentMiB();
        QCoreApplication::sendEvent(view, &home);
        view->viewport()->repaint();
        QCoreApplication::processEvents();
        std::sort(pages.begin(), pages.end());
        std::printf("Page Down, 600 times from the top   %8.2f ms median, %.2f max\n",
                    pages[pages.size() / 2], pages.back());
        std::printf("memory, sheet at its top %.1f MiB; after 300 Page Downs %.1f, 600 %.1f, "
                    "back at the top %.1f (+%.1f); private dirty %.1f\n",
                    shownMiB, at300, at600, residentMiB(), residentMiB() - shownMiB,
                    privateDirtyMiB());
    }

    const QString pdf = QCoreApplication::arguments().value(
        QCoreApplication::arguments().indexOf(QStringLiteral("--pdf")) + 1);
    if (QCoreApplication::arguments().contains(QStringLiteral("--pdf")) && !pdf.isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        // As the sheet prints: a copy of the sheet, on the job's own thread.
        const std::unique_ptr<QTextDocument> copy(view->document()->clone());
        copy->rootFrame();
        const double before = residentMiB();
        const double dirtyBefore = privateDirtyMiB();
        resetPeak();
        clock.start();
        runPrintJob(printer, [&copy](QPrinter &device) { printDocument(*copy, device); });
        const double printMs = msSince(clock);
        QCoreApplication::processEvents();
        std::printf("sheet printed to PDF                %8.1f ms, %d pages; memory before %.1f "
                    "MiB, peak %.1f (+%.1f), after %.1f (+%.1f); private dirty after +%.1f\n",
                    printMs, pdfPages(pdf), before, peakMiB(), peakMiB() - before, residentMiB(),
                    residentMiB() - before, privateDirtyMiB() - dirtyBefore);
    }
    // Through a print queue, as a user prints (run under tests/support/with_cups_queue.py):
    // until the queue has written the whole job.
    const QString queue = qEnvironmentVariable("PUPIX2_CUPS_QUEUE");
    const QString out = qEnvironmentVariable("PUPIX2_CUPS_OUT");
    if (QCoreApplication::arguments().contains(QStringLiteral("--cups")) && !queue.isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(queue);
        clock.start();
        printDocument(*view->document(), printer);
        const double handedMs = msSince(clock);
        int pages = 0;
        while (clock.elapsed() < 30 * 60 * 1000 && (pages = pdfPages(out)) == 0)
            QThread::msleep(50);
        std::printf("sheet printed through the queue     %8.1f ms (handed over after %.1f ms), "
                    "%d pages, peak %.1f MiB\n",
                    msSince(clock), handedMs, pages, peakMiB());
    }

    sheet->hide();

    delete sheet;
    delete viewer;
    return 0;
}
