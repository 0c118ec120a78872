/*
 * Drives the font viewer window through its public slots and its child widgets, which are looked
 * up by object name, and reads the result back from the preview's font. Before each test function
 * and each data row a new viewer is built and given a fixed font list, so results do not hang on
 * the fonts of the machine, save where a test reloads the platform's own list. The tests then
 * cover the list, the size field, the style boxes, the version boxes, the wrapped lines and the
 * faces used for missing glyphs. Functions ending in _data supply the rows for the test of the
 * same name.
 */
#include "fontviewer/fontlist.h"
#include "fontviewer/taboutbox.h"
#include "fontviewer/tform1.h"
#include "widgets/tupdown.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {
// Out of order and in mixed case on purpose: a plain code point sort would put "DejaVu Serif"
// before "dejavu sans", since 'D' sorts before 'd'. The "@" name must be dropped, which leaves
// three entries.
const QStringList kFaces{u"DejaVu Serif"_qs, u"@IPAGothic"_qs, u"dejavu sans"_qs, u"IPAGothic"_qs};

// Opens a version box from the viewer's menu and returns it: the top-level box not there before.
TAboutBox *openVersionBox(TForm1 *viewer)
{
    // Taken before the click, so that a box still open from an earlier call is not returned again.
    const QWidgetList before = QApplication::topLevelWidgets();
    viewer->N1Click();
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<TAboutBox *>(window); box && !before.contains(box))
            return box;
    // Null when no new box appeared; callers have to check before using the result.
    return nullptr;
}
} // namespace

class TestViewer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listsFacesAndCount();
    void platformListNamesEachFamilyOnce();
    void emptyFontListKeepsPreview();
    void sizeEdit_data();
    void sizeEdit();
    void style_data();
    void style();
    void showingSelectsFirstWithoutPreviewing();
    void versionBoxesLiveOnTheirOwn();
    void displayLinesFollowWrapping_data();
    void displayLinesFollowWrapping();
    void previewShowsMissingGlyphsInWindowFace_data();
    void previewShowsMissingGlyphsInWindowFace();

private:
    // Read afresh on each call, so a test that wants the earlier font has to keep a copy.
    QFont previewFont() const { return memo()->font(); }
    QPlainTextEdit *memo() const { return m_viewer->findChild<QPlainTextEdit *>(u"Memo1"_qs); }
    QListWidget *list() const { return m_viewer->findChild<QListWidget *>(u"ListBox1"_qs); }
    QLineEdit *edit() const { return m_viewer->findChild<QLineEdit *>(u"Edit1"_qs); }

    // Owned by the test: made in init() and deleted in cleanup(), with no parent to delete it.
    TForm1 *m_viewer = nullptr;
};

void TestViewer::init()
{
    // The window is left hidden. Tests that need focus, layout or the selection made on showing
    // call show() themselves.
    m_viewer = new TForm1;
    m_viewer->LoadFontList(kFaces);
}

void TestViewer::cleanup()
{
    // Runs even after a failed check, so no viewer is left among the top-level windows for the
    // next test.
    delete m_viewer;
    m_viewer = nullptr;
}

void TestViewer::listsFacesAndCount()
{
    QCOMPARE(m_viewer->fontEntries(),
             (QStringList{u"dejavu sans"_qs, u"DejaVu Serif"_qs, u"IPAGothic"_qs}));
    QCOMPARE(m_viewer->findChild<QLabel *>(u"Label2"_qs)->text(), u"3"_qs);
    // The first entry of the sorted list is previewed straight after loading, before the window
    // has been shown or a row picked.
    QCOMPARE(previewFont().families().value(0), u"dejavu sans"_qs);
    QCOMPARE(previewFont().pointSize(), 15);
    QCOMPARE(m_viewer->windowTitle(), u"フォントビューワ"_qs);
}

void TestViewer::platformListNamesEachFamilyOnce()
{
    // Debian's URW faces come as OpenType and Type 1: Qt lists them once per foundry.
    const QStringList platform = QFontDatabase::families();
    // Replaces the fixed list from init() with the families installed on this machine.
    m_viewer->FormCreate();
    const QStringList entries = m_viewer->fontEntries();
    QVERIFY(!entries.isEmpty());
    QCOMPARE(m_viewer->findChild<QLabel *>(u"Label2"_qs)->text(), QString::number(entries.size()));
    // Holds case-folded names, so two entries that differ only in case count as a repeat.
    QSet<QString> folded;
    // Matches a foundry tag at the very end of a name, such as " [urw]" in "C059 [urw]"; brackets
    // elsewhere in a name are left alone.
    static const QRegularExpression tag(u" \\[[^\\]]*\\]$"_qs);
    for (const QString &entry : entries) {
        QVERIFY2(!tag.match(entry).hasMatch(), qPrintable(entry));
        QVERIFY2(!entry.startsWith(u'@'), qPrintable(entry));
        QVERIFY2(!folded.contains(entry.toCaseFolded()), qPrintable(entry));
        folded.insert(entry.toCaseFolded());
    }
    // Neighbours are compared without regard to case. Equal names would pass here, but the set
    // above has already ruled them out.
    for (qsizetype i = 1; i < entries.size(); ++i)
        QVERIFY(QString::compare(entries[i - 1], entries[i], Qt::CaseInsensitive) <= 0);
    // This part needs a machine where Qt reports the family with a tag; elsewhere it is passed
    // over and the checks above stand alone.
    if (platform.contains(u"C059 [urw]"_qs) || platform.contains(u"C059 [UKWN]"_qs)) {
        QVERIFY(entries.contains(u"C059"_qs));
        m_viewer->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_viewer));
        // Set after showing, because showing the window moves the selection to row 0.
        list()->setCurrentRow(int(entries.indexOf(u"C059"_qs)));
        QCOMPARE(m_viewer->selectedFace(), u"C059"_qs);
        QCOMPARE(previewFont().families().value(0), u"C059"_qs);
        // The face shown is that family's, from whichever foundry Qt takes.
        QCOMPARE(plainFamilyName(QFontInfo(previewFont()).family()), u"C059"_qs);
    }
}

void TestViewer::emptyFontListKeepsPreview()
{
    const QFont before = previewFont();
    // The only name starts with "@", so it is filtered out and the list ends up empty.
    m_viewer->LoadFontList({u"@only vertical"_qs});
    QCOMPARE(m_viewer->findChild<QLabel *>(u"Label2"_qs)->text(), u"0"_qs);
    QCOMPARE(previewFont().families(), before.families());
    m_viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_viewer));
    QCOMPARE(m_viewer->selectedFace(), QString());
    // With no row to move to, the key must not reach the preview with an empty face name.
    QTest::keyClick(list(), Qt::Key_Down);
    QCOMPARE(previewFont().families(), before.families());
}

// A row with a nonzero key ignores its typed text. The accepted range is 5 to 50, both included,
// and the rows sit on each limit and one step outside it.
void TestViewer::sizeEdit_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed"); // empty with a key: the key is pressed instead
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expectedSize");
    QTest::addColumn<QString>("expectedText");

    QTest::newRow("4 is below the range") << u"15"_qs << u"4"_qs << 0 << 15 << u"4"_qs;
    QTest::newRow("51 is above the range") << u"15"_qs << u"51"_qs << 0 << 15 << u"51"_qs;
    QTest::newRow("a word") << u"15"_qs << u"abc"_qs << 0 << 15 << u"abc"_qs;
    // An empty field is treated like any other invalid text: the preview keeps 15 and the field
    // stays empty.
    QTest::newRow("emptied") << u"15"_qs << u""_qs << 0 << 15 << u""_qs;
    QTest::newRow("50 is taken") << u"15"_qs << u"50"_qs << 0 << 50 << u"50"_qs;
    QTest::newRow("5 is taken") << u"15"_qs << u"5"_qs << 0 << 5 << u"5"_qs;
    QTest::newRow("up arrow at 50 stays")
        << u"50"_qs << u""_qs << int(Qt::Key_Up) << 50 << u"50"_qs;
    QTest::newRow("down arrow at 5 stays")
        << u"5"_qs << u""_qs << int(Qt::Key_Down) << 5 << u"5"_qs;
    QTest::newRow("up arrow steps") << u"15"_qs << u""_qs << int(Qt::Key_Up) << 16 << u"16"_qs;
    // "abc" is refused, so the position is still the initial 15 and one step down gives 14, which
    // also replaces the word in the field.
    QTest::newRow("arrow after a word steps from the last valid")
        << u"abc"_qs << u""_qs << int(Qt::Key_Down) << 14 << u"14"_qs;
}

void TestViewer::sizeEdit()
{
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, expectedSize);
    QFETCH(QString, expectedText);

    // Setting the text already goes through the size handling, so a start of "50" puts the
    // position at the upper limit before the key is pressed.
    edit()->setText(start);
    if (key) {
        QTest::keyClick(edit(), Qt::Key(key));
    } else {
        // The whole text at once, as a paste over a selection gives it.
        edit()->selectAll();
        // Insert replaces the selection in one change. Typing "51" key by key would pass through
        // "5", which is valid, and the preview would end at 5 instead of keeping 15.
        if (typed.isEmpty())
            QTest::keyClick(edit(), Qt::Key_Delete);
        else
            edit()->insert(typed);
    }
    // The preview and the up-down position have to agree, while the field keeps what was typed
    // even when it was refused.
    QCOMPARE(previewFont().pointSize(), expectedSize);
    QCOMPARE(m_viewer->sizePosition(), expectedSize);
    QCOMPARE(edit()->text(), expectedText);
}

void TestViewer::style_data()
{
    QTest::addColumn<QList<int>>("clicks"); // 1: bold box, 2: italic box
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");

    QTest::newRow("none") << QList<int>{} << false << false;
    QTest::newRow("bold") << QList<int>{1} << true << false;
    QTest::newRow("italic") << QList<int>{2} << false << true;
    QTest::newRow("both") << QList<int>{1, 2} << true << true;
    // The third click clears bold again; italic must survive, so each box may change only its own
    // attribute.
    QTest::newRow("bold off, italic stays") << QList<int>{1, 2, 1} << false << true;
}

void TestViewer::style()
{
    QFETCH(QList<int>, clicks);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    m_viewer->show();
    for (const int box : clicks) {
        auto *check =
            m_viewer->findChild<QCheckBox *>(box == 1 ? u"CheckBox1"_qs : u"CheckBox2"_qs);
        // Aims near the left edge at mid height, where the indicator is. The middle of a wide box
        // may lie beyond its label, where a click does nothing.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
    }
    QCOMPARE(previewFont().bold(), bold);
    QCOMPARE(previewFont().italic(), italic);
    QCOMPARE(previewFont().pointSize(), 15);
}

void TestViewer::showingSelectsFirstWithoutPreviewing()
{
    m_viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_viewer));
    QCOMPARE(list()->currentRow(), 0);
    QTest::keyClick(list(), Qt::Key_Down);
    // Down moves from row 0 to row 1, so the preview now differs from the first entry. Only from
    // this state can the second showing tell whether selecting row 0 also previews it.
    QCOMPARE(previewFont().families().value(0), u"DejaVu Serif"_qs);

    m_viewer->hide();
    m_viewer->show();
    QCOMPARE(list()->currentRow(), 0);
    // Row 0 is "dejavu sans", yet the preview still shows the face picked before hiding.
    QCOMPARE(previewFont().families().value(0), u"DejaVu Serif"_qs);

    QTest::keyClick(list(), Qt::Key_End);
    QCOMPARE(previewFont().families().value(0), u"IPAGothic"_qs);
    QCOMPARE(m_viewer->selectedFace(), u"IPAGothic"_qs);
}

void TestViewer::versionBoxesLiveOnTheirOwn()
{
    // QPointer turns null when its box is deleted, which is how the test sees a box go without
    // touching freed memory.
    const QPointer<TAboutBox> first = openVersionBox(m_viewer);
    const QPointer<TAboutBox> second = openVersionBox(m_viewer);
    QVERIFY(first && second && first != second);
    QVERIFY(first->isVisible() && second->isVisible());
    QCOMPARE(first->windowTitle(), u"バージョン情報"_qs);
    QVERIFY(first->findChild<QLabel *>(u"Copyright"_qs)->text().contains(u"Pupix2"_qs));

    QTest::mouseClick(first->findChild<QPushButton *>(u"OKButton"_qs), Qt::LeftButton);
    // Keeps the event loop running until the box is gone, since the deletion need not be finished
    // when the click returns.
    QTRY_VERIFY(!first);
    QVERIFY(second && second->isVisible());
    second->close(); // the title bar's close button
    QTRY_VERIFY(!second);
}

void TestViewer::displayLinesFollowWrapping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("expected");

    // Five breaks give five lines: the break at the end closes the last line and does not open an
    // empty sixth one.
    QTest::newRow("designed text")
        << u"ABCDEFG\nabcdefg\n1234567890\n日本語\nあいうえおかきくけこ\n"_qs << 15
        << QStringList{u"ABCDEFG"_qs, u"abcdefg"_qs, u"1234567890"_qs, u"日本語"_qs,
                       u"あいうえおかきくけこ"_qs};
    QTest::newRow("no final break") << u"a\nb"_qs << 15 << QStringList{u"a"_qs, u"b"_qs};
    QTest::newRow("empty text has no line") << u""_qs << 15 << QStringList{};
    QTest::newRow("a single break is one empty line") << u"\n"_qs << 15 << QStringList{u""_qs};
    QTest::newRow("wrapped line counts per display line")
        << u"ABCDEFG\nあいうえおかきくけこ\n"_qs << 50
        << QStringList{u"ABCDEFG"_qs, u"あいう"_qs, u"えおか"_qs, u"きくけ"_qs, u"こ"_qs};
}

void TestViewer::displayLinesFollowWrapping()
{
    QFETCH(QString, text);
    QFETCH(int, size);
    QFETCH(QStringList, expected);
    // Wrapping depends on the width of the preview, so the size is fixed before the window is laid
    // out.
    m_viewer->resize(463, 251);
    m_viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_viewer));
    list()->setCurrentRow(2); // IPAGothic: fixed-width Japanese glyphs
    edit()->setText(QString::number(size));
    memo()->setPlainText(text);
    const QStringList lines = m_viewer->memoDisplayLines();
    // The expected column of this row is only an illustration and is not compared.
    if (QTest::currentDataTag() == QByteArray("wrapped line counts per display line")) {
        // How many fit depends on the face's width; every piece must be a display line.
        QVERIFY2(lines.size() > 2, qPrintable(lines.join(u'|')));
        QCOMPARE(lines.front(), u"ABCDEFG"_qs);
        // The pieces after the Latin line, joined without a separator, must give back the full
        // text, so no character is lost or doubled at a wrap.
        QCOMPARE(lines.mid(1).join(QString()), u"あいうえおかきくけこ"_qs);
        return;
    }
    QCOMPARE(lines, expected);
}

void TestViewer::previewShowsMissingGlyphsInWindowFace_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("latinFace");
    QTest::addColumn<QString>("japaneseFace");

    // Entries: dejavu sans, DejaVu Serif, IPAGothic.
    QTest::newRow("Latin-only face borrows from the window face")
        << 1 << u"DejaVu Serif"_qs << u"IPAPGothic"_qs;
    QTest::newRow("Japanese face shows everything itself")
        << 2 << u"IPAGothic"_qs << u"IPAGothic"_qs;
}

void TestViewer::previewShowsMissingGlyphsInWindowFace()
{
    QFETCH(int, row);
    QFETCH(QString, latinFace);
    QFETCH(QString, japaneseFace);
    list()->setCurrentRow(row);
    const QTextDocument *document = memo()->document();
    // The face a character is shown in: a format over it, else the preview's face.
    const auto faceOf = [&](int blockNumber, int position) {
        // Looks at the layout's additional formats, which are laid over the text for display and
        // are not part of the document's own character formats. The first range that covers the
        // position and names a family wins; its end is exclusive.
        const QTextBlock block = document->findBlockByNumber(blockNumber);
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            if (range.start <= position && position < range.start + range.length &&
                range.format.hasProperty(QTextFormat::FontFamilies))
                return range.format.fontFamilies().toStringList().value(0);
        }
        return previewFont().families().value(0);
    };
    // Confirms the block numbers used below: Latin text and digits come before block 3, Japanese
    // from there on.
    QCOMPARE(document->findBlockByNumber(3).text(), u"日本語"_qs);
    QCOMPARE(faceOf(0, 0), latinFace);
    QCOMPARE(faceOf(2, 9), latinFace);
    QCOMPARE(faceOf(3, 0), japaneseFace);
    QCOMPARE(faceOf(4, 9), japaneseFace);
    // Without this strategy Qt would itself fetch missing glyphs from other fonts, whatever face
    // the ranges name.
    QCOMPARE(previewFont().styleStrategy(), QFont::NoFontMerging);

    // Typed text is shown the same way.
    memo()->setPlainText(u"abc日本"_qs);
    // Position 1 is "b" and position 3 is the first Japanese character, so the face changes within
    // a single block.
    QCOMPARE(faceOf(0, 1), latinFace);
    QCOMPARE(faceOf(0, 3), japaneseFace);
}

QTEST_MAIN(TestViewer)
#include "tst_viewer.moc"
