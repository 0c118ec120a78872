/*
 * Checks the box eyelidBox gives for a bitmap size and a blink frame: how far down it reaches, how
 * its band height is rounded and when there is no box. Qt Test calls a _data slot first, then runs
 * the slot it is named after once per row, so QFETCH names and types must match the columns.
 */
#include "eye/eyelid.h"

#include <QTest>

// QCOMPARE finds this overload by argument-dependent lookup to print a mismatch, and frees the
// string it returns.
char *toString(const GdiBox &box)
{
    return QTest::toString(
        QStringLiteral("(%1, %2, %3, %4)").arg(box.x1).arg(box.y1).arg(box.x2).arg(box.y2));
}

class TestEyelidBox : public QObject
{
    Q_OBJECT

private slots:
    void lidOverABlink_data();
    void lidOverABlink();
    void bandRounding_data();
    void bandRounding();
    void noLidAfterFrame20_data();
    void noLidAfterFrame20();
};

void TestEyelidBox::lidOverABlink_data()
{
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("bottom");

    // A 41x61 bitmap: bands of 6, down to the full height at frame 10 and back up.
    const int bottoms[] = {6, 18, 30, 42, 54, 61, 54, 42, 30, 18, 6};
    // Up to frame 10, frame n covers n + 1 bands, then 21 - n: frames 8 and 12 both give 9 * 6 =
    // 54. Frame 10 would give 66 and stops at 61.
    for (int frame = 0; frame <= 20; frame += 2) {
        const QByteArray name = "frame " + QByteArray::number(frame);
        QTest::newRow(name.constData()) << frame << bottoms[frame / 2];
    }
}

void TestEyelidBox::lidOverABlink()
{
    QFETCH(int, frame);
    QFETCH(int, bottom);

    const std::optional<GdiBox> lid = eyelidBox(QSize(41, 61), frame);
    QVERIFY(lid.has_value());
    // The box runs 10 past the left, top and right edges (41 + 10 = 51). The inner parentheses
    // stop the macro from splitting the braces at their commas.
    QCOMPARE(*lid, (GdiBox{-10, -10, 51, bottom}));
}

void TestEyelidBox::bandRounding_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("bottom");

    QTest::newRow("height 15 rounds the band up to 2") << 15 << 0 << 2;
    QTest::newRow("height 14 rounds the band down to 1") << 14 << 0 << 1;
    QTest::newRow("height 15, frame 6 is seven bands") << 15 << 6 << 14;
    QTest::newRow("height 15, frame 10 limited to the height") << 15 << 10 << 15;
    QTest::newRow("height 5 has a band of 1") << 5 << 8 << 5;
}

void TestEyelidBox::bandRounding()
{
    QFETCH(int, height);
    QFETCH(int, frame);
    QFETCH(int, bottom);

    const std::optional<GdiBox> lid = eyelidBox(QSize(30, height), frame);
    QVERIFY(lid.has_value());
    QCOMPARE(lid->y2, bottom);
}

void TestEyelidBox::noLidAfterFrame20_data()
{
    QTest::addColumn<int>("frame");

    QTest::newRow("frame 21") << 21;
    QTest::newRow("frame 22") << 22;
    QTest::newRow("frame 1000") << 1000;
}

void TestEyelidBox::noLidAfterFrame20()
{
    QFETCH(int, frame);

    QVERIFY(!eyelidBox(QSize(41, 61), frame).has_value());
}

QTEST_APPLESS_MAIN(TestEyelidBox)
#include "tst_eyelidbox.moc"
