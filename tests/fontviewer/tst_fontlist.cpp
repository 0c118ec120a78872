/*
 * Feeds fontListFrom lists of family names and compares the result with the exact list expected,
 * order included. The rows fix which names are dropped, which are merged or shortened, and how the
 * rest are sorted.
 */
#include "fontviewer/fontlist.h"

#include <QTest>

class TestFontList : public QObject
{
    Q_OBJECT

private slots:
    void buildsList_data();
    void buildsList();
};

void TestFontList::buildsList_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("no names") << QStringList{} << QStringList{};
    QTest::newRow("vertical face left out, rest sorted without case")
        << QStringList{u"zeta"_qs, u"@IPAGothic"_qs, u"Alpha"_qs}
        << QStringList{u"Alpha"_qs, u"zeta"_qs};
    QTest::newRow("mixed case sorts as one alphabet")
        << QStringList{u"beta"_qs, u"Gamma"_qs, u"alpha"_qs, u"Delta"_qs}
        << QStringList{u"alpha"_qs, u"beta"_qs, u"Delta"_qs, u"Gamma"_qs};
    // The spelling that comes first in the input survives, whatever the sorting does: three
    // spellings of one family leave "DejaVu Sans".
    QTest::newRow("duplicates apart from case keep the first")
        << QStringList{u"DejaVu Sans"_qs, u"dejavu sans"_qs, u"Arial"_qs, u"DEJAVU SANS"_qs}
        << QStringList{u"Arial"_qs, u"DejaVu Sans"_qs};
    QTest::newRow("only the first character counts as @")
        << QStringList{u"a@b"_qs, u"@"_qs} << QStringList{u"a@b"_qs};
    QTest::newRow("Japanese names after Latin ones")
        << QStringList{u"IPAゴシック"_qs, u"DejaVu Serif"_qs, u"IPA明朝"_qs}
        << QStringList{u"DejaVu Serif"_qs, u"IPAゴシック"_qs, u"IPA明朝"_qs};
    // Tags go before duplicates are merged, so both C059 entries become one. A blank inside the
    // brackets still makes a tag.
    QTest::newRow("family of two foundries once, by its plain name")
        << QStringList{u"C059 [UKWN]"_qs, u"D050000L [URW ]"_qs, u"C059 [urw]"_qs,
                       u"D050000L [urw]"_qs, u"Bitstream Charter"_qs}
        << QStringList{u"Bitstream Charter"_qs, u"C059"_qs, u"D050000L"_qs};
    // A tag needs a name and a space before it and nothing after it; each of these breaks one of
    // those conditions.
    QTest::newRow("brackets that are no foundry tag stay")
        << QStringList{u"[Sans]"_qs, u"Odd [x] Face"_qs, u"Tag[x]"_qs}
        << QStringList{u"[Sans]"_qs, u"Odd [x] Face"_qs, u"Tag[x]"_qs};
    QTest::newRow("vertical face with a foundry tag is left out")
        << QStringList{u"@IPAGothic [IPA]"_qs, u"IPAGothic [IPA]"_qs}
        << QStringList{u"IPAGothic"_qs};
}

void TestFontList::buildsList()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, expected);
    QCOMPARE(fontListFrom(names), expected);
}

QTEST_APPLESS_MAIN(TestFontList)
#include "tst_fontlist.moc"
