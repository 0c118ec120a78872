/*
 * Checks the list of page indexes that pageSequence makes from a page count and a PrintRun. Each
 * row gives the range as text, and sequence turns it into QPageRanges and fills in the rest of the
 * run. Ranges count pages from 1 while the expected indexes count from 0, so "2-4" becomes 1, 2,
 * 3.
 */
#include "fontviewer/pagesequence.h"

#include <QTest>

class TestPageSequence : public QObject
{
    Q_OBJECT

private slots:
    void sequence_data();
    void sequence();
};

void TestPageSequence::sequence_data()
{
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<QString>("range"); // as a print dialog's pages field; empty for all
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<bool>("lastPageFirst");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("every page once") << 3 << u""_qs << 1 << true << false << QList<int>{0, 1, 2};
    QTest::newRow("a range") << 5 << u"2-4"_qs << 1 << true << false << QList<int>{1, 2, 3};
    QTest::newRow("two collated copies")
        << 3 << u""_qs << 2 << true << false << QList<int>{0, 1, 2, 0, 1, 2};
    // Without collation the copies of a page lie together: 0, 0, 1, 1 instead of 0, 1, 2, 0.
    QTest::newRow("two copies, each page twice")
        << 3 << u""_qs << 2 << false << false << QList<int>{0, 0, 1, 1, 2, 2};
    QTest::newRow("range and copies")
        << 5 << u"2-3"_qs << 2 << true << false << QList<int>{1, 2, 1, 2};
    // The order is turned round within each copy, and the copies still follow one another.
    QTest::newRow("last page first")
        << 3 << u""_qs << 2 << true << true << QList<int>{2, 1, 0, 2, 1, 0};
    // Of pages 2 to 9 only 2 and 3 exist in a document of three, which leaves indexes 1 and 2.
    QTest::newRow("pages past the end are left out")
        << 3 << u"2-9"_qs << 1 << true << false << QList<int>{1, 2};
    QTest::newRow("a range wholly past the end prints nothing")
        << 3 << u"5-6"_qs << 2 << true << false << QList<int>{};
    QTest::newRow("two ranges") << 6 << u"1,4-5"_qs << 1 << true << false << QList<int>{0, 3, 4};
    QTest::newRow("no copies counts as one")
        << 2 << u""_qs << 0 << true << false << QList<int>{0, 1};
}

void TestPageSequence::sequence()
{
    QFETCH(int, pageCount);
    QFETCH(QString, range);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(bool, lastPageFirst);
    QFETCH(QList<int>, expected);
    PrintRun run;
    // A row without a range leaves run.pages at its default, which stands for the whole document.
    if (!range.isEmpty())
        run.pages = QPageRanges::fromString(range);
    run.copies = copies;
    run.collate = collate;
    run.lastPageFirst = lastPageFirst;
    QCOMPARE(pageSequence(pageCount, run), expected);
}

QTEST_APPLESS_MAIN(TestPageSequence)
#include "tst_pagesequence.moc"
