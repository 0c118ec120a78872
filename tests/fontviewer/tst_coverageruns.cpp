/*
 * Checks how a text is split into stretches that a face can show and stretches that must come from
 * another face, and which characters count as Japanese. The face is replaced by a simple
 * predicate, so no fonts are needed.
 */
#include "fontviewer/coverageruns.h"

#include <QTest>

using Runs = QList<CoverageRun>;

class TestCoverageRuns : public QObject
{
    Q_OBJECT

private slots:
    void splits_data();
    void splits();
    void japaneseText_data();
    void japaneseText();
};

void TestCoverageRuns::splits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Runs>("expected");

    // The face in these rows holds printable ASCII only.
    QTest::newRow("no text") << u""_qs << Runs{};
    QTest::newRow("all held") << u"ABC,abc"_qs << Runs{{0, 7, false}};
    // Each run is a start, a length and whether the face lacks the stretch. The runs adjoin and
    // cover the whole text: 4 + 3 + 4 = 11.
    QTest::newRow("Japanese between Latin")
        << u"ABC,日本語,abc"_qs << Runs{{0, 4, false}, {4, 3, true}, {7, 4, false}};
    // Starts and lengths count UTF-16 units, so the one character outside the basic plane has
    // length 2 and b starts at 3.
    QTest::newRow("surrogate pair is one character")
        << u"a\U00020B9Fb"_qs << Runs{{0, 1, false}, {1, 2, true}, {3, 1, false}};
    QTest::newRow("ideographic spaces alone stay in the face")
        << u"\u3000\u3000\u3000"_qs << Runs{{0, 3, false}};
    QTest::newRow("spaces go with the stretch before them")
        << u"あい\u3000\u3000a b"_qs << Runs{{0, 4, true}, {4, 3, false}};
    QTest::newRow("line break and combining mark follow")
        << u"か\u3099\nx"_qs << Runs{{0, 3, true}, {3, 1, false}};
}

void TestCoverageRuns::splits()
{
    QFETCH(QString, text);
    QFETCH(Runs, expected);
    // Ideographic spaces, line breaks and combining marks fail this test too, yet the rows above
    // show that they start no run of their own.
    const auto asciiOnly = [](char32_t character) { return character >= 0x20 && character < 0x7f; };
    QCOMPARE(coverageRuns(text, asciiOnly), expected);
}

void TestCoverageRuns::japaneseText_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<bool>("japanese");

    QTest::newRow("Latin letter") << u"A"_qs << false;
    QTest::newRow("digit") << u"1"_qs << false;
    QTest::newRow("comma") << u","_qs << false;
    QTest::newRow("kanji") << u"語"_qs << true;
    QTest::newRow("hiragana") << u"あ"_qs << true;
    QTest::newRow("katakana") << u"カ"_qs << true;
    QTest::newRow("prolonged sound mark") << u"ー"_qs << true;
    QTest::newRow("ideographic space") << u"\u3000"_qs << true;
    QTest::newRow("ideographic full stop") << u"。"_qs << true;
    QTest::newRow("full-width letter") << u"Ａ"_qs << true;
    QTest::newRow("kanji beyond the basic plane") << u"\U00020B9F"_qs << true;
}

void TestCoverageRuns::japaneseText()
{
    QFETCH(QString, character);
    QFETCH(bool, japanese);
    // toUcs4 joins a surrogate pair into one code point, which the last row needs. front()
    // requires that a row's text is not empty.
    QCOMPARE(isJapaneseText(character.toUcs4().front()), japanese);
}

QTEST_APPLESS_MAIN(TestCoverageRuns)
#include "tst_coverageruns.moc"
