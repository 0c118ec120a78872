#include "sharedprinter.h"
#include "tform1.h"
#include "viewerfixture.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QPrinter>
#include <QTest>
#include <QThread>

// The sample sheet through the program's own print path to a real print queue;
// run by with_cups_queue.py, which provides the queue and its output file.
class TestCupsPrint : public QObject
{
    Q_OBJECT

private slots:
    void sampleSheetReachesTheQueue();
};

void TestCupsPrint::sampleSheetReachesTheQueue()
{
    const QString queue = qEnvironmentVariable("PUPIX2_CUPS_QUEUE");
    const QString out = qEnvironmentVariable("PUPIX2_CUPS_OUT");
    if (queue.isEmpty() || out.isEmpty())
        QSKIP("run through with_cups_queue.py");

    TForm1 viewer;
    viewer.LoadFontList({u"IPAMincho"_qs, u"DejaVu Sans"_qs});
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QTest::keyClick(viewer.findChild<QListWidget *>(u"ListBox1"_qs), Qt::Key_Down);

    // Confirmed as the dialog offers it: the queue is the default printer.
    ModalAnswer answer([](QWidget *dialog) { static_cast<QDialog *>(dialog)->accept(); });
    viewer.S1Click();
    QVERIFY(answer.answered());
    QCOMPARE(sharedPrinter().printerName(), queue);
    QCOMPARE(sharedPrinter().outputFormat(), QPrinter::NativeFormat);

    // The job leaves the queue once its filters have written the file.
    const QDeadlineTimer deadline(60000);
    const auto pending = [] { return popplerOutput(u"lpstat"_qs, {u"-o"_qs}).trimmed(); };
    while ((!QFileInfo(out).size() || !pending().isEmpty()) && !deadline.hasExpired())
        QThread::msleep(100);
    QVERIFY2(pending().isEmpty(), qPrintable(pending()));
    QVERIFY(QFileInfo(out).size() > 0);

    QStringList lines = popplerOutput(u"pdftotext"_qs, {out, u"-"_qs}).split(u'\n');
    for (QString &line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    lines.removeAll(u"\f"_qs);
    QStringList expected{u"IPAMincho"_qs};
    for (const char *size : {"10pt", "20pt", "30pt"})
        expected << QString::fromLatin1(size) << u"ABCDEFG"_qs << u"abcdefg"_qs << u"1234567890"_qs
                 << u"日本語"_qs << u"あいうえおかきくけこ"_qs;
    QCOMPARE(lines, expected);
    const QString fonts = popplerOutput(u"pdffonts"_qs, {out});
    QVERIFY2(fonts.contains(u"IPAGothic"_qs) && fonts.contains(u"IPAMincho"_qs), qPrintable(fonts));
}

QTEST_MAIN(TestCupsPrint)
#include "tst_cupsprint.moc"
