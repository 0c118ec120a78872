#include "fontviewer/cupsjobwatch.h"
#include "fontviewer/printerror.h"
#include "fontviewer/sharedprinter.h"
#include "fontviewer/tform1.h"
#include "fontviewer/tlistform.h"
#include "viewerfixture.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTest>
#include <QThread>
#include <memory>

namespace {
// The queue's filters and the watch's polls take seconds, more on a loaded machine.
constexpr int kQueueMs = 60000;

QString pendingJobs(const QString &queue)
{
    return popplerOutput(u"lpstat"_qs, {u"-o"_qs, queue}).trimmed();
}

// Accepts the print dialog that `print` brings up, with `queue` chosen in it
// as a user chooses it: a dialog shown again offers its last choice.
bool printThrough(const QString &queue, const std::function<void()> &print)
{
    ModalAnswer answer([&queue](QWidget *dialog) {
        if (auto *printers = dialog->findChild<QComboBox *>(u"printers"_qs))
            printers->setCurrentIndex(printers->findText(queue));
        static_cast<QDialog *>(dialog)->accept();
    });
    print();
    return answer.answered() && sharedPrinter().printerName() == queue &&
           sharedPrinter().outputFormat() == QPrinter::NativeFormat;
}
} // namespace

// The sample sheet through the program's own print path to a real print queue;
// run by with_cups_queue.py, which provides the queues and the output file.
class TestCupsPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sampleSheetReachesTheQueue_data();
    void sampleSheetReachesTheQueue();
    void pageRangeAndCopiesReachTheQueue();
    void failedJobIsReported_data();
    void failedJobIsReported();

private:
    // Prints the sample sheet on the good queue, waits for the file and checks
    // that the job's watch ends without a box.
    void printSampleSheetQuietly();

    QString m_queue;
    QString m_out;
    std::unique_ptr<TForm1> m_viewer;
};

void TestCupsPrint::initTestCase()
{
    m_queue = qEnvironmentVariable("PUPIX2_CUPS_QUEUE");
    m_out = qEnvironmentVariable("PUPIX2_CUPS_OUT");
    if (m_queue.isEmpty() || m_out.isEmpty())
        QSKIP("run through with_cups_queue.py");
}

void TestCupsPrint::init()
{
    m_viewer = std::make_unique<TForm1>();
    m_viewer->LoadFontList({u"IPAMincho"_qs, u"DejaVu Sans"_qs, u"DejaVu Serif"_qs});
    m_viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_viewer.get()));
    QTest::keyClick(m_viewer->findChild<QListWidget *>(u"ListBox1"_qs), Qt::Key_End);
}

void TestCupsPrint::cleanup()
{
    // The printer keeps a dialog's choices for later jobs; every test starts from one copy of all.
    sharedPrinter().setPrintRange(QPrinter::AllPages);
    sharedPrinter().setFromTo(0, 0);
    sharedPrinter().setCopyCount(1);
    sharedPrinter().setCollateCopies(true);
    m_viewer.reset();
}

void TestCupsPrint::printSampleSheetQuietly()
{
    QFile::remove(m_out);
    QVERIFY(printThrough(m_queue, [this] { m_viewer->S1Click(); }));
    ModalAnswer stray([](QWidget *box) { box->close(); }, kQueueMs);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(m_out).size() > 0 && pendingJobs(m_queue).isEmpty(),
                             kQueueMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_viewer->findChildren<CupsJobWatch *>().isEmpty(), kQueueMs);
    QVERIFY2(!stray.answered(), qPrintable(stray.text()));
}

void TestCupsPrint::sampleSheetReachesTheQueue_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QStringList>("printedFaces"); // as pdffonts names them

    QTest::newRow("Japanese face")
        << u"IPAMincho"_qs << QStringList{u"IPAGothic"_qs, u"IPAMincho"_qs};
    // What the face lacks is printed in the window face, as the preview shows it.
    QTest::newRow("Latin face") << u"DejaVu Serif"_qs
                                << QStringList{u"IPAGothic"_qs, u"DejaVuSerif"_qs,
                                               u"IPAPGothic"_qs};
}

void TestCupsPrint::sampleSheetReachesTheQueue()
{
    QFETCH(QString, face);
    QFETCH(QStringList, printedFaces);
    auto *list = m_viewer->findChild<QListWidget *>(u"ListBox1"_qs);
    list->setCurrentRow(int(m_viewer->fontEntries().indexOf(face)));
    QCOMPARE(m_viewer->selectedFace(), face);
    QFile::remove(m_out);

    // Confirmed as the dialog offers it: the queue is the default printer.
    ModalAnswer answer([](QWidget *dialog) { static_cast<QDialog *>(dialog)->accept(); });
    m_viewer->S1Click();
    QVERIFY(answer.answered());
    QCOMPARE(sharedPrinter().printerName(), m_queue);
    QCOMPARE(sharedPrinter().outputFormat(), QPrinter::NativeFormat);

    // The job leaves the queue once its filters have written the file.
    const QDeadlineTimer deadline(kQueueMs);
    const auto pending = [this] { return pendingJobs(m_queue); };
    while ((!QFileInfo(m_out).size() || !pending().isEmpty()) && !deadline.hasExpired())
        QThread::msleep(100);
    QVERIFY2(pending().isEmpty(), qPrintable(pending()));
    QVERIFY(QFileInfo(m_out).size() > 0);

    QStringList lines = popplerOutput(u"pdftotext"_qs, {m_out, u"-"_qs}).split(u'\n');
    for (QString &line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    lines.removeAll(u"\f"_qs);
    QStringList expected{face};
    for (const char *size : {"10pt", "20pt", "30pt"})
        expected << QString::fromLatin1(size) << u"ABCDEFG"_qs << u"abcdefg"_qs << u"1234567890"_qs
                 << u"日本語"_qs << u"あいうえおかきくけこ"_qs;
    QCOMPARE(lines, expected);
    const QString fonts = popplerOutput(u"pdffonts"_qs, {m_out});
    for (const QString &printed : printedFaces)
        QVERIFY2(fonts.contains(printed), qPrintable(fonts));

    // A job the queue prints is followed quietly, and so is the next.
    printSampleSheetQuietly();
}

void TestCupsPrint::pageRangeAndCopiesReachTheQueue()
{
    // Four pages: 40 numbered lines at each size.
    QString sample;
    for (int i = 1; i <= 40; ++i)
        sample += u"line %1\n"_qs.arg(i);
    m_viewer->findChild<QPlainTextEdit *>(u"Memo1"_qs)->setPlainText(sample);
    const auto printed = [this](int from, int to, int copies) {
        QFile::remove(m_out);
        ModalAnswer answer([&](QWidget *dialog) {
            if (auto *printers = dialog->findChild<QComboBox *>(u"printers"_qs))
                printers->setCurrentIndex(printers->findText(m_queue));
            acceptPagesAndCopies(dialog, from, to, copies, true);
        });
        m_viewer->S1Click();
        if (!answer.answered() || sharedPrinter().printerName() != m_queue)
            return QStringList{u"not printed"_qs};
        const QDeadlineTimer deadline(kQueueMs);
        while ((!QFileInfo(m_out).size() || !pendingJobs(m_queue).isEmpty()) &&
               !deadline.hasExpired())
            QThread::msleep(100);
        return pdfPageTexts(m_out);
    };
    const QStringList sheet = printed(0, 0, 1);
    QCOMPARE(sheet.size(), 4);
    QVERIFY(sheet[0].startsWith(u"IPAMincho"_qs));
    // The program sends pages 2 and 3; the queue makes the two copies.
    QCOMPARE(printed(2, 3, 2), (QStringList{sheet[1], sheet[2], sheet[1], sheet[2]}));
}

void TestCupsPrint::failedJobIsReported_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<bool>("allFontsSheet");
    QTest::addColumn<QString>("message");

    const QString aborted = QString::fromUtf8(kQueueAbortedJob);
    const QString stopped = QString::fromUtf8(kQueueStoppedJob);
    QTest::newRow("sample sheet, queue aborts the job") << u"Aborting"_qs << false << aborted;
    QTest::newRow("sample sheet, queue stops itself") << u"Stopping"_qs << false << stopped;
    QTest::newRow("sample sheet, output cannot be opened") << u"Unwritable"_qs << false << stopped;
    QTest::newRow("all-fonts sheet, queue aborts the job") << u"Aborting"_qs << true << aborted;
}

void TestCupsPrint::failedJobIsReported()
{
    QFETCH(QString, queue);
    QFETCH(bool, allFontsSheet);
    QFETCH(QString, message);
    if (!qEnvironmentVariable("PUPIX2_CUPS_FAILING").split(u' ').contains(queue))
        QSKIP("with_cups_queue.py provides no such queue");

    TListForm sheet;
    QWidget *owner = m_viewer.get();
    if (allFontsSheet) {
        sheet.setContent(m_viewer->sheetContent());
        sheet.FormShow();
        owner = &sheet;
    }
    QVERIFY(printThrough(queue, [&] {
        if (allFontsSheet)
            sheet.Print1Click();
        else
            m_viewer->S1Click();
    }));

    // Qt has counted the job as printed; the queue's failure comes later.
    QString caption;
    ModalAnswer box(
        [&caption](QWidget *shown) {
            caption = shown->windowTitle();
            static_cast<QDialog *>(shown)->accept();
        },
        kQueueMs);
    QTRY_VERIFY_WITH_TIMEOUT(box.answered(), kQueueMs);
    QCOMPARE(box.className(), u"QMessageBox"_qs);
    QCOMPARE(caption, u"Pupix2"_qs);
    QCOMPARE(box.text(), message.arg(queue));
    QTRY_VERIFY_WITH_TIMEOUT(owner->findChildren<CupsJobWatch *>().isEmpty(), kQueueMs);

    // The program goes on printing.
    printSampleSheetQuietly();
}

QTEST_MAIN(TestCupsPrint)
#include "tst_cupsprint.moc"
