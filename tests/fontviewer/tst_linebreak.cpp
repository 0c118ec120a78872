/*
 * Checks where breakToWidth cuts a line, using a made-up measure in place of real fonts so that
 * the widths can be counted by hand. The function returns lengths, which pieces turns into strings
 * to compare with each row.
 */
#include "fontviewer/linebreak.h"

#include <QTest>

namespace {
// A character is one unit wide if it is ASCII, else two (a double-byte
// character, or a surrogate pair counted once).
qreal units(QStringView text)
{
    qreal width = 0;
    // Going through UCS-4 makes a surrogate pair one character of two units. A combining mark is
    // not ASCII, so it counts two as well.
    for (const char32_t c : text.toUcs4())
        width += c < 0x80 ? 1 : 2;
    return width;
}

QStringList pieces(const QString &line, qreal maxWidth)
{
    QStringList result;
    qsizetype start = 0;
    // Lengths are in UTF-16 units and follow each other without gaps, so a running start is enough
    // to cut the pieces out.
    for (const qsizetype length : breakToWidth(line, maxWidth, units)) {
        result.append(line.mid(start, length));
        start += length;
    }
    return result;
}
} // namespace

class TestLineBreak : public QObject
{
    Q_OBJECT

private slots:
    void breaksBetweenCharacters_data();
    void breaksBetweenCharacters();
};

void TestLineBreak::breaksBetweenCharacters_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<qreal>("maxWidth");
    QTest::addColumn<QStringList>("expected");

    const QString pair = QString::fromUcs4(U"\U00020BB7"); // a CJK ideograph outside the BMP
    QTest::newRow("empty line is one empty piece") << u""_qs << 5.0 << QStringList{u""_qs};
    QTest::newRow("fits") << u"abcde"_qs << 5.0 << QStringList{u"abcde"_qs};
    QTest::newRow("longer than the page")
        << u"abcdefghijkl"_qs << 5.0 << QStringList{u"abcde"_qs, u"fghij"_qs, u"kl"_qs};
    // "abcd" takes 4 of 5 units and 日 would make 6, so it moves down and one unit stays free.
    QTest::newRow("double-byte at the break moves whole")
        << u"abcd日本"_qs << 5.0 << QStringList{u"abcd"_qs, u"日本"_qs};
    QTest::newRow("surrogate pair at the break moves whole")
        << (u"abcd"_qs + pair + u"e"_qs) << 5.0 << QStringList{u"abcd"_qs, pair + u"e"_qs};
    // "abcde" alone would fit in 5, but the mark brings it to 7, so the e moves down together with
    // its mark.
    QTest::newRow("combining mark stays with its base")
        << u"abcde\u0301f"_qs << 5.0 << QStringList{u"abcd"_qs, u"e\u0301f"_qs};
    // Taking at least one character for each piece keeps the breaking from getting stuck at a
    // width of 1.
    QTest::newRow("character wider than the page takes a line alone")
        << u"日a"_qs << 1.0 << QStringList{u"日"_qs, u"a"_qs};
    QTest::newRow("spaces break like any character")
        << u"ab cd ef"_qs << 4.0 << QStringList{u"ab c"_qs, u"d ef"_qs};
}

void TestLineBreak::breaksBetweenCharacters()
{
    QFETCH(QString, line);
    QFETCH(qreal, maxWidth);
    QFETCH(QStringList, expected);
    QCOMPARE(pieces(line, maxWidth), expected);
}

QTEST_APPLESS_MAIN(TestLineBreak)
#include "tst_linebreak.moc"
