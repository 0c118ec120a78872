// A print job run on a thread of its own while the event loop goes on.
#include "fontviewer/printerror.h"
#include "fontviewer/printjobthread.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <stdexcept>

namespace {
// Set when a thread that made one has ended, slowly, as a thread lets thousands of faces go.
std::atomic<bool> g_threadEnded{false};
struct ThreadEndMark
{
    ~ThreadEndMark()
    {
        QThread::msleep(200);
        g_threadEnded = true;
    }
};
} // namespace

class TestPrintJobThread : public QObject
{
    Q_OBJECT

private slots:
    void runsBesideTheEventLoop_data();
    void runsBesideTheEventLoop();
};

void TestPrintJobThread::runsBesideTheEventLoop_data()
{
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("expectedError");

    QTest::newRow("a page printed") << "prints" << QString();
    QTest::newRow("the device's error is the box's text")
        << "print error" << QStringLiteral("プリンタが見つかりません");
    QTest::newRow("any other failure ends the job as printing that cannot end")
        << "other failure" << QString::fromUtf8(kCannotEndPrinting);
}

void TestPrintJobThread::runsBesideTheEventLoop()
{
    QFETCH(QString, outcome);
    QFETCH(QString, expectedError);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("out.pdf")));

    // The job waits for a tick of this thread's loop: it can only end if the loop goes on.
    std::atomic<bool> ticked{false};
    PrintJobState stateMeanwhile = PrintJobState::None;
    QTimer::singleShot(50, this, [&] {
        stateMeanwhile = printJobState();
        ticked = true;
    });
    QThread *const interfaceThread = QThread::currentThread();
    std::atomic<bool> offThread{false};
    g_threadEnded = false;
    const auto end = runPrintJob(printer, [&, outcome](QPrinter &device) {
        offThread = QThread::currentThread() != interfaceThread;
        thread_local ThreadEndMark mark;
        while (!ticked)
            QThread::msleep(5);
        if (outcome == QLatin1String("print error"))
            throw PrintError("プリンタが見つかりません");
        if (outcome == QLatin1String("other failure"))
            throw std::runtime_error("anything");
        QPainter painter(&device);
        painter.drawText(100, 100, QStringLiteral("Pupix2"));
    });

    QVERIFY(end.has_value());
    QVERIFY(offThread);
    QVERIFY2(g_threadEnded, "the job's end is told once its thread has ended");
    QCOMPARE(stateMeanwhile, PrintJobState::Waited);
    QCOMPARE(printJobState(), PrintJobState::None);
    QCOMPARE(end->error, expectedError);
    QCOMPARE(end->handOver.job, 0); // a file: no queue to watch
    QCOMPARE(QFileInfo(printer.outputFileName()).size() > 0, outcome == QLatin1String("prints"));
}

QTEST_MAIN(TestPrintJobThread)
#include "tst_printjobthread.moc"
