#include "coverageruns.h"

#include <QTest>

using Runs = QList<CoverageRun>;

class TestCoverageRuns : public QObject
{
    Q_OBJECT

private slots:
    void splits_data();
    void splits();
};

void TestCoverageRuns::splits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Runs>("expected");

    // The face in these rows holds printable ASCII only.
    QTest::newRow("no text") << u""_qs << Runs{};
    QTest::newRow("all held") << u"ABC,abc"_qs << Runs{{0, 7, false}};
    QTest::newRow("Japanese between Latin")
        << u"ABC,日本語,abc"_qs << Runs{{0, 4, false}, {4, 3, true}, {7, 4, false}};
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
    const auto asciiOnly = [](char32_t character) { return character >= 0x20 && character < 0x7f; };
    QCOMPARE(coverageRuns(text, asciiOnly), expected);
}

QTEST_APPLESS_MAIN(TestCoverageRuns)
#include "tst_coverageruns.moc"
