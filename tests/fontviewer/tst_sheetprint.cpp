/*
 * Prints sample sheets to PDF and reads them back with the poppler tools to check text, sizes,
 * spacing, fonts, page order and titles. Most tests go through the viewer: init() builds and shows
 * it, a ModalAnswer is set up to answer the print dialog, and S1Click() runs the job. Two tests
 * drive LinePrinter directly on a QPdfWriter instead. The viewer tests share the one printer from
 * sharedPrinter(), so cleanup() has to undo the range and copies a test chose. printedLines() is
 * the common way back from a PDF to lines with positions.
 */
#include "fontviewer/lineprinter.h"
#include "fontviewer/sharedprinter.h"
#include "fontviewer/tform1.h"
#include "viewerfixture.h"

#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
// One printed line as pdftotext sees it: its page, top, height and words.
struct PrintedLine
{
    // Counted from 1, as printedLines() raises its count at a page tag before it reads that page's
    // words.
    int page = 0;
    double top = 0;
    // Top, height and left come from the line's first word; only the right edge moves on as words
    // are joined.
    double height = 0;
    double left = 0;
    double right = 0;
    QString text;
};

QList<PrintedLine> printedLines(const QString &pdf)
{
    const QString html = popplerOutput(u"pdftotext"_qs, {u"-bbox"_qs, pdf, u"-"_qs});
    static const QRegularExpression tag(
        uR"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_qs);
    QList<PrintedLine> lines;
    int page = 0;
    for (auto match = tag.globalMatch(html); match.hasNext();) {
        const auto m = match.next();
        if (m.captured(0).startsWith(u"<page"_qs)) {
            ++page;
            continue;
        }
        const double top = m.captured(2).toDouble();
        // The tool writes HTML, so these characters arrive as entities and are turned back before
        // texts are compared.
        const QString word =
            m.captured(5).replace(u"&amp;"_qs, u"&"_qs).replace(u"&quot;"_qs, u"\""_qs);
        if (!lines.isEmpty() && lines.back().page == page && qAbs(lines.back().top - top) < 1.0) {
            lines.back().text += u' ' + word;
            lines.back().right = m.captured(3).toDouble();
            continue;
        }
        // The fields are in the struct's order, not the pattern's: height is yMax minus yMin, and
        // left is the first capture.
        lines.append({page, top, m.captured(4).toDouble() - top, m.captured(1).toDouble(),
                      m.captured(3).toDouble(), word});
    }
    return lines;
}

QStringList texts(const QList<PrintedLine> &lines)
{
    QStringList result;
    for (const PrintedLine &line : lines)
        result.append(line.text);
    return result;
}

const QStringList kSampleLines{u"ABCDEFG"_qs, u"abcdefg"_qs, u"1234567890"_qs, u"日本語"_qs,
                               u"あいうえおかきくけこ"_qs};
} // namespace

class TestSheetPrint : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sampleSheet_data();
    void sampleSheet();
    void cancelPrintsNothing();
    void emptyListPrintsNoFace();
    void failedJobShowsErrorAndLaterJobsWork();
    void jobTitleIsEmptyByDefault();
    void longLineContinuesOnNextLine();
    void sheetLongerThanPageContinuesOnNextPage();
    void pageRangeAndCopies_data();
    void pageRangeAndCopies();

private:
    QString printSample(const QString &name);

    // One folder serves all tests, so a test that prints under a name used before overwrites that
    // file.
    QTemporaryDir m_folder;
    TForm1 *m_viewer = nullptr;
};

void TestSheetPrint::init()
{
    QVERIFY(m_folder.isValid());
    m_viewer = new TForm1;
    // A face with Latin and Japanese glyphs: the sheet prints each face alone.
    m_viewer->LoadFontList(
        {u"IPAMincho"_qs, u"DejaVu Sans"_qs, u"IPAGothic"_qs, u"DejaVu Serif"_qs});
    m_viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_viewer));
    // IPAMincho is passed first above but sits last in the list. Tests that pick no face
    // themselves print this one and look for its name as the heading.
    auto *list = m_viewer->findChild<QListWidget *>(u"ListBox1"_qs);
    QTest::keyClick(list, Qt::Key_End); // IPAMincho
}

void TestSheetPrint::cleanup()
{
    // The printer keeps a dialog's choices for later jobs; every test starts from one copy of all.
    sharedPrinter().setPrintRange(QPrinter::AllPages);
    // For QPrinter, 0 and 0 mean that no range is set.
    sharedPrinter().setFromTo(0, 0);
    sharedPrinter().setCopyCount(1);
    sharedPrinter().setCollateCopies(true);
    delete m_viewer;
    m_viewer = nullptr;
}

// Prints through the viewer's own button with its dialog confirmed as it stands.
QString TestSheetPrint::printSample(const QString &name)
{
    const QString pdf = m_folder.filePath(name);
    sharedPrinter().setOutputFormat(QPrinter::PdfFormat);
    sharedPrinter().setOutputFileName(pdf);
    // S1Click() does not return while its dialog is open, so the answer has to be waiting before
    // the click. If no dialog came, or one of another class, the path returned is empty, which
    // callers check first.
    ModalAnswer answer(
        [](QWidget *dialog) { static_cast<QDialog *>(dialog)->done(QDialog::Accepted); });
    m_viewer->S1Click();
    if (!answer.answered() || answer.className() != u"QPrintDialog"_qs)
        return {};
    return pdf;
}

void TestSheetPrint::sampleSheet_data()
{
    QTest::addColumn<QString>("face");
    // A null sample keeps the text the viewer comes with; any other replaces it.
    QTest::addColumn<QString>("sample");
    QTest::addColumn<bool>("boldItalic");
    QTest::addColumn<QStringList>("blockLines"); // the sample's printed lines, empty ones included
    QTest::addColumn<QStringList>("printedFaces"); // as pdffonts names them, beside the heading's

    const QString mincho = u"IPAMincho"_qs;
    // The designed text ends with a break, which prints as one more, empty line after the five
    // sample lines.
    QTest::newRow("designed text")
        << mincho << QString() << false << (kSampleLines + QStringList{QString()})
        << QStringList{mincho};
    QTest::newRow("empty sample text")
        << mincho << u""_qs << false << QStringList{QString()} << QStringList{mincho};
    QTest::newRow("bold and italic checked still print regular")
        << mincho << QString() << true << (kSampleLines + QStringList{QString()})
        << QStringList{mincho};
    QTest::newRow("no final break, no empty line")
        << mincho << u"x y\nz"_qs << false << QStringList{u"x y"_qs, u"z"_qs}
        << QStringList{mincho};
    // CR LF counts as one break: it ends a, CR ends b, LF ends c, the next CR LF ends an empty
    // line, and d stands without a break.
    QTest::newRow("CR LF, CR and LF each end a line")
        << mincho << u"a\r\nb\rc\n\r\nd"_qs << false
        << QStringList{u"a"_qs, u"b"_qs, u"c"_qs, QString(), u"d"_qs} << QStringList{mincho};
    // As the preview shows it: the Japanese lines in the window face, not left blank.
    QTest::newRow("Latin face prints what it lacks in the window face")
        << u"DejaVu Serif"_qs << QString() << false << (kSampleLines + QStringList{QString()})
        << QStringList{u"DejaVuSerif"_qs, u"IPAPGothic"_qs};
    QTest::newRow("Latin face, a mixed line shares one baseline")
        << u"DejaVu Serif"_qs << u"ABC日本語abc\n"_qs << false
        << QStringList{u"ABC日本語abc"_qs, QString()}
        << QStringList{u"DejaVuSerif"_qs, u"IPAPGothic"_qs};
}

void TestSheetPrint::sampleSheet()
{
    QFETCH(QString, face);
    QFETCH(QString, sample);
    QFETCH(bool, boldItalic);
    QFETCH(QStringList, blockLines);
    QFETCH(QStringList, printedFaces);
    auto *list = m_viewer->findChild<QListWidget *>(u"ListBox1"_qs);
    // A face missing from the entries gives row -1, and the check of the selected face then ends
    // the test.
    list->setCurrentRow(int(m_viewer->fontEntries().indexOf(face)));
    QCOMPARE(m_viewer->selectedFace(), face);
    if (!sample.isNull())
        m_viewer->findChild<QPlainTextEdit *>(u"Memo1"_qs)->setPlainText(sample);
    if (boldItalic) {
        m_viewer->findChild<QCheckBox *>(u"CheckBox1"_qs)->click();
        m_viewer->findChild<QCheckBox *>(u"CheckBox2"_qs)->click();
    }

    const QString pdf = printSample(u"sheet.pdf"_qs);
    QVERIFY(!pdf.isEmpty());
    const QList<PrintedLine> lines = printedLines(pdf);

    // The expected lines with their sizes; empty lines leave a gap of one line.
    QStringList expected{face};
    QList<int> sizes{20};
    QList<int> linesBefore{0}; // printed lines, empty ones included, above each text line
    // Row 0 is the heading. With the designed text, 10pt is row 1, the sample lines are rows 2 to
    // 6, the empty line is row 7 and 20pt is row 8.
    int row = 1;
    for (const int size : {10, 20, 30}) {
        expected.append(QString::number(size) + u"pt"_qs);
        sizes.append(size);
        linesBefore.append(row++);
        for (const QString &line : blockLines) {
            if (!line.isEmpty()) {
                expected.append(line);
                sizes.append(size);
                linesBefore.append(row);
            }
            ++row;
        }
    }
    QCOMPARE(texts(lines), expected);

    // Heights in points follow the sizes; positions count the empty lines.
    const double unit = lines[1].height / 10.0;
    QVERIFY2(unit > 0.9 && unit < 1.6, qPrintable(QString::number(unit)));
    QVERIFY(qAbs(lines[0].height / 20.0 - 1.2) < 0.4);     // the heading's own face
    static const QRegularExpression latin(u"^[ -~]*$"_qs); // Japanese comes from a fallback face
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (latin.match(lines[i].text).hasMatch())
            QVERIFY2(qAbs(lines[i].height - unit * sizes[i]) < unit * sizes[i] * 0.1,
                     qPrintable(lines[i].text));
    }
    // With the whole sheet on one page, the tops below can be subtracted without regard to page
    // breaks.
    QCOMPARE(lines.back().page, 1);
    // Line pitch of each size from the lines printed, and the gap it leaves for empty ones.
    double top = lines[0].top + lines[0].height;
    // Each gap runs from the bottom of one text line to the top of the next and should be as high
    // as the empty lines between. From row 6 to row 8 one line is skipped, so at 10 points and a
    // unit of 1.0 the gap should be 10, give or take 3.5.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const int skipped = linesBefore[i] - linesBefore[i - 1] - 1;
        // Skipped empty lines are in the size of the line above them.
        const double pitch = unit * sizes[i - 1];
        const double gap = lines[i].top - top;
        QVERIFY2(qAbs(gap - skipped * pitch) < pitch * 0.35,
                 qPrintable(u"%1: gap %2, pitch %3, skipped %4"_qs.arg(lines[i].text)
                                .arg(gap)
                                .arg(pitch)
                                .arg(skipped)));
        top = lines[i].top + lines[i].height;
    }

    const QString fonts = popplerOutput(u"pdffonts"_qs, {pdf});
    QVERIFY2(fonts.contains(u"IPAGothic"_qs), qPrintable(fonts)); // the heading's
    for (const QString &printed : printedFaces)
        QVERIFY2(fonts.contains(printed), qPrintable(fonts));
    // The font names in the file show whether a styled face was used, which text and positions
    // would not.
    QVERIFY2(!fonts.contains(u"Bold"_qs) && !fonts.contains(u"Italic"_qs), qPrintable(fonts));
}

void TestSheetPrint::cancelPrintsNothing()
{
    // No other test prints under this name, so a file found here could only come from the
    // cancelled job.
    const QString pdf = m_folder.filePath(u"cancelled.pdf"_qs);
    sharedPrinter().setOutputFileName(pdf);
    ModalAnswer answer([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
    m_viewer->S1Click();
    QVERIFY(answer.answered());
    QVERIFY(!QFile::exists(pdf));
}

void TestSheetPrint::emptyListPrintsNoFace()
{
    m_viewer->LoadFontList({});
    // Shown again after the load, the same order in which init() loads its names and then shows
    // the viewer.
    m_viewer->hide();
    m_viewer->show();
    const QString pdf = printSample(u"noface.pdf"_qs);
    QVERIFY(!pdf.isEmpty());
    const QStringList lines = texts(printedLines(pdf));
    QCOMPARE(lines.value(0), u"10pt"_qs);
    // Three sizes, each with its label and five sample lines, make 18; the empty lines leave no
    // words to count.
    QCOMPARE(lines.size(), 3 * 6); // every line but the empty heading
}

void TestSheetPrint::failedJobShowsErrorAndLaterJobsWork()
{
    sharedPrinter().setOutputFileName(m_folder.filePath(u"no such folder/sheet.pdf"_qs));
    // Both dialogs come up within one S1Click(), so the second answer is made inside the first,
    // before that dialog is closed. It is held out here to outlive the callback, and stays null if
    // the print dialog never appears.
    std::unique_ptr<ModalAnswer> errorBox;
    ModalAnswer dialog([&errorBox](QWidget *d) {
        // The error box comes up once the dialog is gone.
        errorBox = std::make_unique<ModalAnswer>(
            [](QWidget *box) { static_cast<QDialog *>(box)->done(QMessageBox::Ok); });
        static_cast<QDialog *>(d)->done(QDialog::Accepted);
    });
    m_viewer->S1Click();
    QVERIFY(dialog.answered());
    QVERIFY(errorBox && errorBox->answered());
    QCOMPARE(errorBox->className(), u"QMessageBox"_qs);
    QVERIFY(!errorBox->text().isEmpty());

    // The shared printer has just failed, and the same printer must now print to a path that can
    // be written.
    const QString pdf = printSample(u"after.pdf"_qs);
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(texts(printedLines(pdf)).value(0), u"IPAMincho"_qs);
}

void TestSheetPrint::jobTitleIsEmptyByDefault()
{
    QCOMPARE(sharedPrinter().docName(), QString());
    const QString pdf = printSample(u"untitled.pdf"_qs);
    QVERIFY(!pdf.isEmpty());
    const QString info = popplerOutput(u"pdfinfo"_qs, {pdf});
    // A missing title line passes too. The pattern takes only spaces and tabs after the colon, as
    // any white space would let it run on to the next line and match there.
    QVERIFY2(!info.contains(
                 QRegularExpression(u"^Title:[ \\t]+\\S"_qs, QRegularExpression::MultilineOption)),
             qPrintable(info));
}

void TestSheetPrint::longLineContinuesOnNextLine()
{
    const QString pdf = m_folder.filePath(u"long.pdf"_qs);
    QString line;
    for (int i = 0; i < 12; ++i)
        line += u"0123456789日本語"_qs;
    {
        // The writer is declared first, so the printer that draws on it goes first, and both are
        // gone before the file is read.
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A6));
        LinePrinter printer(&writer);
        printer.open();
        QFont font(u"IPAGothic"_qs);
        font.setPointSize(20);
        printer.setFont(font);
        printer.write(line);
        printer.endLine();
        printer.close();
    }
    const QList<PrintedLine> lines = printedLines(pdf);
    QVERIFY(lines.size() > 3);
    QString joined;
    for (const PrintedLine &printed : lines) {
        QVERIFY2(printed.right <= QPageSize(QPageSize::A6).size(QPageSize::Point).width() + 0.5,
                 qPrintable(printed.text));
        // The line has no spaces of its own; those removed were put in by printedLines(). The
        // joined text then shows that no character was lost or doubled at a line end.
        joined += QString(printed.text).remove(u' ');
    }
    QCOMPARE(joined, line);
}

void TestSheetPrint::sheetLongerThanPageContinuesOnNextPage()
{
    const QString pdf = m_folder.filePath(u"pages.pdf"_qs);
    int pages = 0;
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A6));
        LinePrinter printer(&writer);
        printer.open();
        QFont font(u"DejaVu Sans"_qs);
        font.setPointSize(12);
        printer.setFont(font);
        QString text;
        for (int i = 1; i <= 60; ++i)
            text += u"line%1\n"_qs.arg(i);
        printer.write(text);
        printer.close();
        // Kept outside the block because the printer is gone by the time its count is compared
        // with the PDF's last page.
        pages = printer.pageCount();
    }
    const QList<PrintedLine> lines = printedLines(pdf);
    QVERIFY(pages > 1);
    QCOMPARE(lines.size(), 60);
    QCOMPARE(lines.back().page, pages);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QCOMPARE(lines[i].text, u"line%1"_qs.arg(i + 1));
        if (i > 0 && lines[i].page != lines[i - 1].page)
            QVERIFY(lines[i].top < lines[i - 1].top); // at the top of the next page
    }
}

void TestSheetPrint::pageRangeAndCopies_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QList<int>>("pages"); // the sheet's pages printed, in order, from 1

    QTest::newRow("pages 2 to 3, two collated copies")
        << 2 << 3 << 2 << true << QList<int>{2, 3, 2, 3};
    QTest::newRow("pages 2 to 3, two copies not collated")
        << 2 << 3 << 2 << false << QList<int>{2, 2, 3, 3};
    QTest::newRow("page 3 alone") << 3 << 3 << 1 << true << QList<int>{3};
    // The sheet has four pages, so of 4 to 9 only page 4 is left.
    QTest::newRow("range past the end keeps what exists") << 4 << 9 << 1 << true << QList<int>{4};
}

void TestSheetPrint::pageRangeAndCopies()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(QList<int>, pages);
    // Four A4 pages: 40 numbered lines at each size.
    QString sample;
    // Each size takes its label, 40 lines and the empty line after the last break, 42 rows in all.
    // The page size is set below so that the count of four pages does not hang on a default.
    for (int i = 1; i <= 40; ++i)
        sample += u"line %1\n"_qs.arg(i);
    m_viewer->findChild<QPlainTextEdit *>(u"Memo1"_qs)->setPlainText(sample);
    sharedPrinter().setOutputFormat(QPrinter::PdfFormat);
    sharedPrinter().setPageSize(QPageSize(QPageSize::A4));

    const QString all = printSample(u"all.pdf"_qs);
    QVERIFY(!all.isEmpty());
    const QStringList sheet = pdfPageTexts(all);
    QCOMPARE(sheet.size(), 4);
    QVERIFY(sheet[0].startsWith(u"IPAMincho"_qs));

    // Printed again to the same file, which the dialog offers as it stands.
    QVERIFY(QFile::remove(all));
    ModalAnswer answer(
        [&](QWidget *dialog) { acceptPagesAndCopies(dialog, from, to, copies, collate); });
    m_viewer->S1Click();
    QVERIFY(answer.answered());
    QStringList expected;
    // Pages count from 1 and the list from 0, so page 2 is sheet[1]. The order is compared as
    // well, which tells 2, 3, 2, 3 from 2, 2, 3, 3.
    for (const int page : pages)
        expected.append(sheet[page - 1]);
    QCOMPARE(pdfPageTexts(all), expected);
}

QTEST_MAIN(TestSheetPrint)
#include "tst_sheetprint.moc"
