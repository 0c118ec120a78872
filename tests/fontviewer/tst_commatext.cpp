/*
 * Pins down how commaText joins lines into one comma-separated text: when an item is quoted, how
 * quotes inside it are written and what empty input gives.
 */
#include "fontviewer/commatext.h"

#include <QTest>

class TestCommaText : public QObject
{
    Q_OBJECT

private slots:
    void joinsLines_data();
    void joinsLines();
};

void TestCommaText::joinsLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no line gives empty text") << QStringList{} << QString();
    // A single empty line needs its quotes, or it would look the same as no line at all. Among
    // other lines the commas already mark its place, so there it stays bare.
    QTest::newRow("one empty line gives two quotes") << QStringList{u""_qs} << u"\"\""_qs;
    QTest::newRow("designed sample")
        << QStringList{u"ABCDEFG"_qs, u"abcdefg"_qs, u"1234567890"_qs, u"日本語"_qs,
                       u"あいうえおかきくけこ"_qs}
        << u"ABCDEFG,abcdefg,1234567890,日本語,あいうえおかきくけこ"_qs;
    QTest::newRow("space quotes the line") << QStringList{u"a b"_qs, u"c"_qs} << u"\"a b\",c"_qs;
    QTest::newRow("comma quotes the line") << QStringList{u"a,b"_qs} << u"\"a,b\""_qs;
    QTest::newRow("quotes are doubled")
        << QStringList{u"say \"hi\""_qs} << u"\"say \"\"hi\"\"\""_qs;
    // Four quotes: one pair around the item and the quote itself written twice.
    QTest::newRow("a lone quote") << QStringList{u"\""_qs} << u"\"\"\"\""_qs;
    QTest::newRow("tab is a control character") << QStringList{u"a\tb"_qs} << u"\"a\tb\""_qs;
    QTest::newRow("escape is a control character")
        << QStringList{u"a\u001bb"_qs} << u"\"a\u001bb\""_qs;
    QTest::newRow("empty line among others stays bare")
        << QStringList{u"a"_qs, u""_qs, u"b"_qs} << u"a,,b"_qs;
    // Only the ASCII space and comma separate items, so their full-width counterparts need no
    // quoting.
    QTest::newRow("double-byte space and comma are never quoted")
        << QStringList{u"日本\u3000語、，"_qs} << u"日本\u3000語、，"_qs;
    QTest::newRow("ideographic text with an ascii space is quoted")
        << QStringList{u"日本 語"_qs} << u"\"日本 語\""_qs;
}

void TestCommaText::joinsLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, expected);
    QCOMPARE(commaText(lines), expected);
}

// commaText works on strings alone, so no application object is created.
QTEST_APPLESS_MAIN(TestCommaText)
#include "tst_commatext.moc"
