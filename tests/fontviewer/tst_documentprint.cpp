/*
 * Prints one document to PDF twice, through printDocument() and through a single layout of the
 * whole document, and requires both files to agree by page text and word position. sheetLike()
 * builds the document, printWhole() draws the reference and wordsOf() turns a PDF into comparable
 * strings. Each data row applies its range, copies and page order alike to both printers. A
 * separate test gives the device a path it cannot write and expects a PrintError at the call.
 */
#include "fontviewer/documentprint.h"
#include "fontviewer/pagesequence.h"
#include "fontviewer/printerror.h"
#include "viewerfixture.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

namespace {
// The printout as one layout of the whole document would give it: the measure
// for printing a few pages at a time.
void printWhole(const QTextDocument &document, QPagedPaintDevice &device)
{
    const std::unique_ptr<QTextDocument> copy(document.clone());
    // Lines are measured with the device's metrics and the page size is in its pixels; both are
    // set before pageCount(), which depends on them.
    copy->documentLayout()->setPaintDevice(&device);
    copy->setDocumentMargin(0);
    const QSizeF page(device.width(), device.height());
    copy->setPageSize(page);
    QPainter painter(&device);
    const QList<int> pages = pageSequence(copy->pageCount(), printRunOf(device));
    for (qsizetype n = 0; n < pages.size(); ++n) {
        // The painter has already opened the first page, so a break is needed only between pages.
        if (n > 0)
            device.newPage();
        // The pages lie below each other in one tall layout. With a height of 1000, index 2 covers
        // 2000 to 3000 and is moved up by 2000; the clip is set after the move, so it is in
        // document coordinates.
        const QRectF area(0, pages[n] * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -area.top());
        painter.setClipRect(area);
        copy->drawContents(&painter, area);
        painter.restore();
    }
}

// Faces, sizes and colours in turn, as the all-fonts sheet has them, and now and
// then one block of `longBlockLines` lines, longer than a page.
std::unique_ptr<QTextDocument> sheetLike(int blocks, int longBlockLines)
{
    auto document = std::make_unique<QTextDocument>();
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    document->setDefaultTextOption(option);
    const QStringList faces{u"DejaVu Serif"_qs, u"DejaVu Sans"_qs, u"IPAGothic"_qs,
                            u"DejaVu Sans Mono"_qs};
    QTextCursor cursor(document.get());
    for (int i = 0; i < blocks; ++i) {
        QTextCharFormat format;
        format.setFontFamilies(QStringList{faces[i % faces.size()]});
        // Sizes run from 8 to 47 points: block 1 gets 15, block 6 gets 8 + 42 % 40 = 10.
        format.setFontPointSize(8 + (i * 7) % 40);
        format.setForeground(i % 2 ? Qt::black : Qt::red);
        QString text = u"%1 ABCDEFG 日本語"_qs.arg(i);
        // A line separator breaks the line but not the block, so with 700 blocks, block 233
        // becomes the long one. Without the check for 0, that block would lose its text to an
        // empty join.
        if (longBlockLines > 0 && i == blocks / 3)
            text = QStringList(longBlockLines, text).join(QChar::LineSeparator);
        cursor.insertText(text, format);
        cursor.insertBlock();
    }
    return document;
}

// Every printed word with its page and place to a hundredth of a point: a whole
// layout places its later pages a rounding error apart.
QStringList wordsOf(const QString &pdf)
{
    const QString html = popplerOutput(u"pdftotext"_qs, {u"-bbox"_qs, pdf, u"-"_qs});
    static const QRegularExpression tag(
        uR"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re"_qs);
    QStringList words;
    int page = 0;
    // A match is either a page tag, which raises the count, or a word with its captures, so a word
    // takes the number of the page tag before it.
    for (auto match = tag.globalMatch(html); match.hasNext();) {
        const auto m = match.next();
        if (m.captured(0).startsWith(u"<page"_qs))
            ++page;
        else
            words.append(u"%1 %2 %3 %4"_qs.arg(page)
                             .arg(m.captured(1).toDouble(), 0, 'f', 2)
                             .arg(m.captured(2).toDouble(), 0, 'f', 2)
                             .arg(m.captured(3)));
    }
    return words;
}
} // namespace

class TestDocumentPrint : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test clears a failOnWarning() pattern when a test function ends, so it is set anew before
    // each one.
    void init();
    void pagesAsWholeLayout_data();
    void pagesAsWholeLayout();
    void failingDeviceIsReportedHere();

private:
    QTemporaryDir m_folder;
};

void TestDocumentPrint::init()
{
    // The print thread must make nothing whose parent lives on this one.
    QTest::failOnWarning(QRegularExpression(u"^QObject: Cannot create children"_qs));
}

void TestDocumentPrint::pagesAsWholeLayout_data()
{
    QTest::addColumn<int>("blocks");
    QTest::addColumn<int>("longBlockLines");
    QTest::addColumn<int>("from"); // 0: every page
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("lastFirst");

    QTest::newRow("many runs, every page") << 900 << 0 << 0 << 0 << 1 << false;
    QTest::newRow("a block over several pages") << 700 << 160 << 0 << 0 << 1 << false;
    QTest::newRow("a page range") << 900 << 0 << 2 << 5 << 1 << false;
    QTest::newRow("a range from a long block's pages") << 700 << 160 << 4 << 9 << 1 << false;
    QTest::newRow("last page first") << 900 << 160 << 0 << 0 << 1 << true;
    QTest::newRow("a range twice") << 900 << 0 << 3 << 8 << 2 << false;
    QTest::newRow("one short block") << 1 << 0 << 0 << 0 << 1 << false;
    QTest::newRow("empty") << 0 << 0 << 0 << 0 << 1 << false;
}

void TestDocumentPrint::pagesAsWholeLayout()
{
    QFETCH(int, blocks);
    QFETCH(int, longBlockLines);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(bool, lastFirst);
    const auto document = sheetLike(blocks, longBlockLines);

    QString printed[2];
    // Way 0 is printDocument(), way 1 the reference. Each gets a new printer that is gone at the
    // end of its pass, so no setting carries over and both files are finished before they are
    // read.
    for (int way = 0; way < 2; ++way) {
        printed[way] = m_folder.filePath(QString::number(way) + u".pdf"_qs);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed[way]);
        printer.setPageSize(QPageSize(QPageSize::A5));
        if (from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(from, to);
        }
        printer.setCopyCount(copies);
        printer.setPageOrder(lastFirst ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
        if (way == 0)
            printDocument(*document, printer);
        else
            printWhole(*document, printer);
    }
    const QStringList texts = pdfPageTexts(printed[0]);
    // Two nearly empty files could agree by chance, so the large rows must give more than three
    // pages; the shortest, pages 2 to 5, gives four.
    if (blocks > 100)
        QVERIFY2(texts.size() > 3, qPrintable(QString::number(texts.size())));
    QCOMPARE(texts, pdfPageTexts(printed[1]));
    QCOMPARE(wordsOf(printed[0]), wordsOf(printed[1]));
}

// The job runs on a thread of its own; what fails there reaches the caller.
void TestDocumentPrint::failingDeviceIsReportedHere()
{
    const auto document = sheetLike(20, 0);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_folder.filePath(u"no such folder/sheet.pdf"_qs));
    // Only the handler fills this, so the comparison below also shows that a PrintError was
    // thrown.
    QString message;
    try {
        printDocument(*document, printer);
    } catch (const PrintError &error) {
        message = QString::fromUtf8(error.what());
    }
    QCOMPARE(message, QString::fromUtf8(kCannotStartPrinting));
}

QTEST_MAIN(TestDocumentPrint)
#include "tst_documentprint.moc"
