// The doze's lid tick by tick, its hand-over to the blink on waking, and the
// time left before the eyes doze off.
#include "eye/dozelid.h"
#include "eye/eyelid.h"

#include <QTest>

// Steps a DozeLid and a BlinkState by hand, with no timer, and compares the lid shown on each tick
// with a written-out list. Further cases check that the closed lid reaches the bottom of the eye,
// that dozing off twice or waking while awake changes nothing, and what dozeDelay leaves of the
// spell. The metatype lets QTest carry an optional as a data column.
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {
// Frame 0 is a real lid, so the mark has to lie outside the frames.
constexpr int kNone = -1; // no lid on this tick

// The lid each tick shows, as the frame tick draws and advances them: the doze's
// while it is down, else the blink's. Dozes off before tick 0, wakes before tick `wakeAt`.
QList<int> lidsShown(int ticks, int wakeAt)
{
    DozeLid doze;
    BlinkState blink;
    doze.dozeOff();
    QList<int> shown;
    for (int tick = 0; tick < ticks; ++tick) {
        // Waking comes before the lid is read, so tick `wakeAt` already shows the blink's frame.
        if (tick == wakeAt)
            doze.wake(blink);
        if (doze.isDown())
            shown << *doze.frame;
        else
            shown << (blink.FBlinking ? blink.FBlinkFrame : kNone);
        // Both move on only after the lid is read, so tick 0 shows frame 0 and the waking tick
        // shows the frame handed over, not yet stepped.
        blink.advance();
        doze.advance();
    }
    return shown;
}
} // namespace

class TestDozeLid : public QObject
{
    Q_OBJECT

private slots:
    void lidsTickByTick_data();
    void lidsTickByTick();
    void closedLidCoversTheEye_data();
    void closedLidCoversTheEye();
    void dozeOffTwiceGoesOn();
    void delay_data();
    void delay();
};

void TestDozeLid::lidsTickByTick_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("wakeAt");
    QTest::addColumn<QList<int>>("shown");

    QTest::newRow("down over eleven ticks, then it stays")
        << 14 << 99 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10, 10};
    QTest::newRow("woken closed: the blink's rising half")
        << 19 << 13 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10, 10, 12, 14, 16, 18, 20};
    QTest::newRow("then open") << 21 << 13
                               << QList<int>{0,  1,  2,  3,  4,  5,  6,  7,  8,     9,    10,
                                             10, 10, 10, 12, 14, 16, 18, 20, kNone, kNone};
    // Before tick 4 the doze stands at frame 4; the blink takes over at 20 - 4 = 16 and rises by 2
    // a tick, with no lid after 20.
    QTest::newRow("woken on the way down: up from the same depth")
        << 8 << 4 << QList<int>{0, 1, 2, 3, 16, 18, 20, kNone};
    QTest::newRow("woken one frame down: up from there") << 3 << 1 << QList<int>{0, 19, kNone};
}

void TestDozeLid::lidsTickByTick()
{
    QFETCH(int, ticks);
    QFETCH(int, wakeAt);
    QFETCH(QList<int>, shown);

    QCOMPARE(lidsShown(ticks, wakeAt), shown);
}

void TestDozeLid::closedLidCoversTheEye_data()
{
    QTest::addColumn<QSize>("bitmap");

    QTest::newRow("a first run's eye, 41 x 31") << QSize(41, 31);
    QTest::newRow("41 x 61") << QSize(41, 61);
    QTest::newRow("the smallest, 6 x 6") << QSize(6, 6);
}

void TestDozeLid::closedLidCoversTheEye()
{
    QFETCH(QSize, bitmap);

    const std::optional<GdiBox> lid = eyelidBox(bitmap, DozeLid::kClosedFrame);
    QVERIFY(lid.has_value());
    // A box ending short of the height would leave the eye's lowest rows uncovered.
    QCOMPARE(lid->y2, bitmap.height());
}

void TestDozeLid::dozeOffTwiceGoesOn()
{
    DozeLid doze;
    QVERIFY(!doze.isDown());
    doze.dozeOff();
    doze.advance();
    doze.advance();
    // Must not restart the lid: two ticks down, it stays at 2 instead of going back to 0.
    doze.dozeOff();
    QCOMPARE(doze.frame, std::optional<int>(2));
    QVERIFY(!doze.isClosed());

    BlinkState blink;
    DozeLid awake;
    awake.wake(blink);
    QVERIFY(!blink.FBlinking);
}

void TestDozeLid::delay_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<qint64>("stillMs");
    QTest::addColumn<std::optional<qint64>>("delay");

    QTest::newRow("off: never") << 0 << qint64(10'000'000) << std::optional<qint64>();
    QTest::newRow("just moved") << 5 << qint64(0) << std::optional<qint64>(300'000);
    // 60'000 - 45'500 = 14'500 ms are left; past the spell the delay stays at 0 and never turns
    // negative.
    QTest::newRow("part of the spell gone") << 1 << qint64(45'500) << std::optional<qint64>(14'500);
    QTest::newRow("the spell just over") << 1 << qint64(60'000) << std::optional<qint64>(0);
    QTest::newRow("long past") << 60 << qint64(4'000'000) << std::optional<qint64>(0);
}

void TestDozeLid::delay()
{
    QFETCH(int, minutes);
    QFETCH(qint64, stillMs);
    QFETCH(std::optional<qint64>, delay);

    QCOMPARE(dozeDelay(minutes, stillMs), delay);
}

QTEST_APPLESS_MAIN(TestDozeLid)
#include "tst_dozelid.moc"
