/*
 * Drives the all-fonts sheet from the viewer's settings through to its text, its progress window,
 * its modal showing and its printed PDF. Each test gets a new viewer and sheet from init;
 * showSheet passes the viewer's content to the sheet before FormShow builds the document from it.
 * That document holds two blocks for each face, a heading and a sample line, and one empty block
 * at the end, and the block numbers used throughout rest on this. The printer is shared by the
 * tests and outlives them, so cleanup resets the choices a print dialog may have left. Printed
 * output is read back with the Poppler tools.
 */
#include "fontviewer/sharedprinter.h"
#include "fontviewer/tform1.h"
#include "fontviewer/tlistform.h"
#include "fontviewer/tprogform.h"
#include "viewerfixture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

namespace {
// The mix matters: DejaVu Serif has no Japanese glyphs and must borrow them, while IPAGothic shows
// the whole sample by itself.
const QStringList kFaces{u"DejaVu Serif"_qs, u"DejaVu Sans"_qs, u"IPAGothic"_qs};
// Three ideographic spaces, which end each sample line of the sheet.
const QString kEnd = u"\u3000\u3000\u3000"_qs;
} // namespace

class TestAllFonts : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sheetContent_data();
    void sheetContent();
    void wrappedSampleGivesItemPerDisplayLine();
    void missingGlyphsInWindowFace_data();
    void missingGlyphsInWindowFace();
    void progressWindowPerBuild();
    void invalidSizeTextShownAsTyped();
    void showsModallyAndCloses();
    void printsWithTitleAndNoFooter();
    void printsPageRangeAndCopies();
    void helpItemAsksForHelp();

private:
    // The sheet's showing, with what the viewer hands it when it opens it.
    void showSheet()
    {
        m_sheet->setContent(m_viewer->sheetContent());
        m_sheet->FormShow();
    }
    QPlainTextEdit *sheet() const { return m_sheet->findChild<QPlainTextEdit *>(u"RichEdit1"_qs); }
    QPlainTextEdit *memo() const { return m_viewer->findChild<QPlainTextEdit *>(u"Memo1"_qs); }

    // Both are owned here: init makes them for each test and cleanup deletes them, so neither may
    // be kept from one test to the next.
    TForm1 *m_viewer = nullptr;
    TListForm *m_sheet = nullptr;
};

// Runs before every test, and before every data row. The warning pattern is set here because Qt
// Test forgets it when a test function ends. The viewer must know its sheet before A1Click can
// open it.
void TestAllFonts::init()
{
    // Printing runs on a thread of its own, which must make nothing whose parent lives here.
    QTest::failOnWarning(QRegularExpression(u"^QObject: Cannot create children"_qs));
    m_viewer = new TForm1;
    m_viewer->LoadFontList(kFaces);
    m_sheet = new TListForm;
    m_viewer->setListForm(m_sheet);
    m_viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_viewer));
}

void TestAllFonts::cleanup()
{
    // The printer keeps a dialog's choices for later jobs; every test starts from one copy of all.
    sharedPrinter().setPrintRange(QPrinter::AllPages);
    sharedPrinter().setFromTo(0, 0);
    sharedPrinter().setCopyCount(1);
    sharedPrinter().setCollateCopies(true);
    delete m_sheet;
    delete m_viewer;
}

void TestAllFonts::sheetContent_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QString>("sizeText");
    QTest::addColumn<QString>("expected");

    QTest::newRow("designed text")
        << QString() << u"15"_qs
        << u"ABCDEFG,abcdefg,1234567890,日本語,あいうえおかきくけこ"_qs + kEnd;
    // Items are joined by commas. One that holds a space, a comma or a quote is put in quotes,
    // with inner quotes doubled: e"f becomes "e""f". The newline at the end adds no empty item.
    QTest::newRow("space, comma and quote are quoted")
        << u"a b\nc,d\ne\"f\n"_qs << u"12"_qs << u"\"a b\",\"c,d\",\"e\"\"f\""_qs + kEnd;
    QTest::newRow("empty sample text") << u""_qs << u"20"_qs << kEnd;
    QTest::newRow("bold and italic are not carried")
        << QString() << u"9"_qs
        << u"ABCDEFG,abcdefg,1234567890,日本語,あいうえおかきくけこ"_qs + kEnd;
}

void TestAllFonts::sheetContent()
{
    QFETCH(QString, sample);
    QFETCH(QString, sizeText);
    QFETCH(QString, expected);
    // A null sample leaves the memo's designed text in place. The test is for null and not for
    // empty, so that an empty sample is still typed in.
    if (!sample.isNull())
        memo()->setPlainText(sample);
    m_viewer->findChild<QLineEdit *>(u"Edit1"_qs)->setText(sizeText);
    // Both boxes are toggled in every row, and the weight and italic check in the loop shows that
    // the sheet ignores them.
    m_viewer->findChild<QCheckBox *>(u"CheckBox1"_qs)->click();
    m_viewer->findChild<QCheckBox *>(u"CheckBox2"_qs)->click();

    showSheet();
    const QTextDocument *document = sheet()->document();
    // Seven blocks for the three faces: 2 * 3 + 1.
    QCOMPARE(document->blockCount(), 2 * kFaces.size() + 1);
    QTextBlock block = document->begin();
    const QStringList faces = m_viewer->fontEntries();
    for (const QString &face : faces) {
        const QTextCharFormat heading = block.begin().fragment().charFormat();
        QCOMPARE(block.text(), face);
        QCOMPARE(heading.foreground().color(), QColor(255, 0, 0));
        // Headings keep 15 points and the window's face whatever size is typed; only the sample
        // line follows the size edit.
        QCOMPARE(heading.fontPointSize(), 15.0);
        QCOMPARE(heading.fontFamilies().toStringList(), QStringList{m_viewer->font().family()});
        block = block.next();

        // Reads the first fragment only. A face without all the glyphs has further fragments in
        // another face, which missingGlyphsInWindowFace covers.
        const QTextCharFormat line = block.begin().fragment().charFormat();
        QCOMPARE(block.text(), expected);
        QCOMPARE(line.foreground().color(), QColor(0, 0, 0));
        QCOMPARE(line.fontPointSize(), qreal(sizeText.toInt()));
        QCOMPARE(line.fontFamilies().toStringList(), QStringList{face});
        QVERIFY(line.fontWeight() <= QFont::Normal && !line.fontItalic());
        block = block.next();
    }
    QVERIFY(block.isValid() && block.text().isEmpty() && !block.next().isValid());
    // The cursor is at the start again, not behind the text inserted last.
    QCOMPARE(sheet()->textCursor().position(), 0);
}

void TestAllFonts::wrappedSampleGivesItemPerDisplayLine()
{
    memo()->setPlainText(u"ABCDEFG\nあいうえおかきくけこ\n"_qs);
    m_viewer->findChild<QListWidget *>(u"ListBox1"_qs)->setCurrentRow(2);
    m_viewer->findChild<QLineEdit *>(u"Edit1"_qs)->setText(u"50"_qs);
    const QStringList display = m_viewer->memoDisplayLines();
    // Two lines are typed, so more than two display lines prove that 50 points made the memo wrap.
    // Without a wrap the comparison below would show nothing.
    QVERIFY(display.size() > 2);
    showSheet();
    // Block 1 is the first entry's sample line, although row 2 is selected: the items follow the
    // memo's own line breaks and are the same for every face.
    QCOMPARE(sheet()->document()->findBlockByNumber(1).text(), display.join(u',') + kEnd);
}

void TestAllFonts::missingGlyphsInWindowFace_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QStringList>("faces");

    // Even the comma between the two Japanese items returns to the face itself, which makes four
    // pieces. The closing ideographic spaces are borrowed together with the last item.
    QTest::newRow("Latin-only face borrows the Japanese items")
        << u"DejaVu Serif"_qs
        << QStringList{u"ABCDEFG,abcdefg,1234567890,"_qs, u"日本語"_qs, u","_qs,
                       u"あいうえおかきくけこ"_qs + kEnd}
        << QStringList{u"DejaVu Serif"_qs, u"IPAPGothic"_qs, u"DejaVu Serif"_qs, u"IPAPGothic"_qs};
    QTest::newRow("Japanese face shows the whole line")
        << u"IPAGothic"_qs
        << QStringList{u"ABCDEFG,abcdefg,1234567890,日本語,あいうえおかきくけこ"_qs + kEnd}
        << QStringList{u"IPAGothic"_qs};
}

void TestAllFonts::missingGlyphsInWindowFace()
{
    QFETCH(QString, face);
    QFETCH(QStringList, pieces);
    QFETCH(QStringList, faces);
    showSheet();
    // Entry i has its heading in block 2i and its sample line in block 2i + 1, so the third
    // entry's sample is block 5.
    const QTextBlock line =
        sheet()->document()->findBlockByNumber(2 * int(m_viewer->fontEntries().indexOf(face)) + 1);
    QStringList shownPieces;
    QStringList shownFaces;
    for (auto it = line.begin(); !it.atEnd(); ++it) {
        shownPieces.append(it.fragment().text());
        // value(0) gives an empty string when a format names no family, so the comparison fails
        // instead of reading past the list.
        shownFaces.append(it.fragment().charFormat().fontFamilies().toStringList().value(0));
        QCOMPARE(it.fragment().charFormat().fontPointSize(), 15.0);
    }
    QCOMPARE(shownPieces, pieces);
    QCOMPARE(shownFaces, faces);
}

void TestAllFonts::progressWindowPerBuild()
{
    // QPointer turns null when its window is deleted, which lets the test see the windows go
    // without touching freed memory.
    QList<QPointer<TProgForm>> built;
    for (int run = 0; run < 2; ++run) {
        showSheet();
        TProgForm *progress = m_sheet->progressWindow();
        QVERIFY(progress);
        built.append(progress);
        QVERIFY(!progress->isVisible());
        QCOMPARE(progress->windowTitle(), u"しばらくお待ちください"_qs);
        QCOMPARE(progress->ProgressBar1->minimum(), 0);
        // The bar counts from 0, so three faces end at 2, and the value has to reach the maximum
        // by the end of the build.
        QCOMPARE(progress->ProgressBar1->maximum(), int(kFaces.size() - 1));
        QCOMPARE(progress->ProgressBar1->value(), int(kFaces.size() - 1));
        // A screen reader hears the bar by its name, and its share done from its value.
        QAccessibleInterface *reader =
            QAccessible::queryAccessibleInterface(progress->ProgressBar1);
        QVERIFY(reader && reader->valueInterface());
        QCOMPARE(reader->text(QAccessible::Name), u"進行状況"_qs);
        QCOMPARE(reader->valueInterface()->currentValue().toInt(), int(kFaces.size() - 1));
        QCOMPARE(reader->valueInterface()->maximumValue().toInt(), int(kFaces.size() - 1));
    }
    QVERIFY(built[0] != built[1]);
    // Waits with the event loop running, since the windows may be deleted only after FormShow has
    // returned.
    QTRY_VERIFY(!built[0] && !built[1]);

    m_viewer->LoadFontList({u"IPAGothic"_qs});
    showSheet();
    // A single face gives the range 0 to 0, the smallest a build can have.
    QCOMPARE(m_sheet->progressWindow()->ProgressBar1->maximum(), 0);
    QCOMPARE(sheet()->document()->blockCount(), 3);

    m_viewer->LoadFontList({});
    showSheet();
    // With no faces only the closing empty block is left, and no progress window may remain.
    QCOMPARE(sheet()->document()->blockCount(), 1);
    QTRY_VERIFY(!m_sheet->progressWindow());
}

void TestAllFonts::invalidSizeTextShownAsTyped()
{
    auto *edit = m_viewer->findChild<QLineEdit *>(u"Edit1"_qs);
    edit->setText(u"22"_qs);
    // 99 is not accepted as a size, so 22 stays in force: the label repeats the text as typed
    // while the sample is still drawn at 22 points.
    edit->setText(u"99"_qs);
    showSheet();
    QCOMPARE(m_sheet->findChild<QLabel *>(u"Label2"_qs)->text(), u"99"_qs);
    QCOMPARE(
        sheet()->document()->findBlockByNumber(1).begin().fragment().charFormat().fontPointSize(),
        22.0);
}

void TestAllFonts::showsModallyAndCloses()
{
    bool wasModal = false;
    bool wasBuilt = false;
    // A timer, not a queued call: queued calls may run while the progress window comes up.
    QTimer::singleShot(1, m_sheet, [&] {
        wasModal = m_sheet->isVisible() && m_sheet->isModal();
        wasBuilt = sheet()->document()->blockCount() == 2 * kFaces.size() + 1;
        // Ends the modal loop that A1Click is waiting in; without it the test would hang. The
        // captured locals are still alive, as A1Click has not returned yet.
        m_sheet->Exit1Click();
    });
    m_viewer->A1Click(); // returns once the sheet is closed
    QVERIFY(wasModal);
    QVERIFY(wasBuilt);
    QVERIFY(!m_sheet->isVisible());
    QCOMPARE(m_sheet->windowTitle(), u"ビューワ"_qs);
}

void TestAllFonts::printsWithTitleAndNoFooter()
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath(u"all.pdf"_qs);
    showSheet();
    sharedPrinter().setOutputFormat(QPrinter::PdfFormat);
    sharedPrinter().setOutputFileName(pdf);
    // Must exist before Print1Click, which does not return until its dialog has been answered.
    ModalAnswer answer(
        [](QWidget *dialog) { static_cast<QDialog *>(dialog)->done(QDialog::Accepted); });
    m_sheet->Print1Click();
    QVERIFY(answer.answered());

    const QString info = popplerOutput(u"pdfinfo"_qs, {pdf});
    QVERIFY2(info.contains(QRegularExpression(u"^Title:\\s+フォントビューワ$"_qs,
                                              QRegularExpression::MultilineOption)),
             qPrintable(info));
    QCOMPARE(sharedPrinter().docName(), u"フォントビューワ"_qs);

    QStringList lines = popplerOutput(u"pdftotext"_qs, {u"-layout"_qs, pdf, u"-"_qs})
                            .split(u'\n', Qt::SkipEmptyParts);
    for (QString &line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    lines.removeAll(u"\f"_qs);
    // One printed line for each heading and each sample, six in all; the empty last block prints
    // nothing.
    QCOMPARE(lines.size(), 2 * kFaces.size());
    QCOMPARE(lines.front(), m_viewer->fontEntries().front()); // no page-number footer anywhere
    // A footer on the first page would appear as a line holding just "1".
    QVERIFY(!lines.contains(u"1"_qs));

    // The text begins at the corner of the printable area, with no margin of its own.
    const QString bbox = popplerOutput(u"pdftotext"_qs, {u"-bbox"_qs, pdf, u"-"_qs});
    const auto first =
        QRegularExpression(u"<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\""_qs).match(bbox);
    QVERIFY(first.hasMatch());
    const QRectF printable = sharedPrinter().pageRect(QPrinter::Point);
    // Both sides are in points. The slack of 3 across and 6 down leaves room for the space around
    // the first glyph, but not for a page margin added by the document.
    QVERIFY2(first.captured(1).toDouble() < printable.left() + 3, qPrintable(first.captured(1)));
    QVERIFY2(first.captured(2).toDouble() < printable.top() + 6, qPrintable(first.captured(2)));
}

void TestAllFonts::printsPageRangeAndCopies()
{
    // Enough faces at the largest size for several pages.
    QStringList faces;
    // Takes up to 40 of the machine's families, so the page count varies; the check for at least
    // three pages below guards the use of pages 2 and 3.
    for (const QString &family : QFontDatabase::families()) {
        if (faces.size() < 40 && !family.startsWith(u'@'))
            faces.append(family);
    }
    m_viewer->LoadFontList(faces);
    m_viewer->findChild<QLineEdit *>(u"Edit1"_qs)->setText(u"50"_qs);
    showSheet();
    QTemporaryDir folder;
    const QString pdf = folder.filePath(u"all.pdf"_qs);
    sharedPrinter().setOutputFormat(QPrinter::PdfFormat);
    sharedPrinter().setOutputFileName(pdf);
    // A fixed paper size keeps the page breaks the same in both printings, whose page texts are
    // compared.
    sharedPrinter().setPageSize(QPageSize(QPageSize::A4));
    {
        // The block ends this answer's life before the second one is set up for the next dialog.
        ModalAnswer answer(
            [](QWidget *dialog) { static_cast<QDialog *>(dialog)->done(QDialog::Accepted); });
        m_sheet->Print1Click();
        QVERIFY(answer.answered());
    }
    // The complete printing is the reference from which the expected pages are picked. The local
    // name hides the sheet() helper from here on.
    const QStringList sheet = pdfPageTexts(pdf);
    QVERIFY2(sheet.size() >= 3, qPrintable(QString::number(sheet.size())));

    // Pages 2 to 3 twice, as chosen in the dialog, to the file it offers.
    QVERIFY(QFile::remove(pdf));
    ModalAnswer answer([](QWidget *dialog) { acceptPagesAndCopies(dialog, 2, 3, 2, true); });
    m_sheet->Print1Click();
    QVERIFY(answer.answered());
    // Collated order, pages 2, 3, 2, 3 and not 2, 2, 3, 3. The earlier file was removed first, so
    // these pages can only come from the second job.
    QCOMPARE(pdfPageTexts(pdf), (QStringList{sheet[1], sheet[2], sheet[1], sheet[2]}));
}

void TestAllFonts::helpItemAsksForHelp()
{
    // Attached before the click, since a spy records only what is emitted after it was made.
    QSignalSpy spy(m_sheet, &TListForm::helpRequested);
    m_sheet->Help1Click();
    QCOMPARE(spy.count(), 1);
}

// Widgets need a full QApplication, unlike plain image or fontconfig checks.
QTEST_MAIN(TestAllFonts)
#include "tst_allfonts.moc"
