// The drum clock: its text, the change of the hour it signals, and which of its
// timers runs while it is on screen and while it is not.
#include "calendar/clocktime.h"
#include "calendar/tdrumclock.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

QDateTime at(int year, int month, int day, int hour, int minute, int second, int msec = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec));
}

// A clock whose time the test sets.
struct SetClock
{
    // The function handed to the clock reads now through this, so a test moves the time by
    // assigning to now and then calls readTime() or lets a timer do it.
    SetClock(const QDateTime &start) : now(start)
    {
        clock.setTimeSource([this] { return now; });
    }
    // Declared before clock so that it is built first and destroyed last; the clock can then ask
    // for the time throughout its life.
    QDateTime now;
    TDrumClock clock;
};

} // namespace

class TestDrumClock : public QObject
{
    Q_OBJECT

private slots:
    void clockText_data();
    void clockText();
    void msecsToNextHour_data();
    void msecsToNextHour();

    void hourChange_data();
    void hourChange();

    void timersFollowVisibility_data();
    void timersFollowVisibility();
    void hiddenClockWakesAtTheHourAndSignals();

    void faceIsSilverWithTheTimeDrawnOnIt();
};

// The row with 999 ms expects 23:59:59: the fraction is cut off, not rounded up into the next
// second.
void TestDrumClock::clockText_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("text");
    QTest::newRow("midnight") << QTime(0, 0, 0) << "00:00:00";
    QTest::newRow("single digits get a leading zero") << QTime(9, 5, 7) << "09:05:07";
    QTest::newRow("afternoon counts on to 23") << QTime(23, 59, 59, 999) << "23:59:59";
    QTest::newRow("no AM/PM: one o'clock in the afternoon") << QTime(13, 0, 0) << "13:00:00";
}

void TestDrumClock::clockText()
{
    QFETCH(QTime, time);
    QFETCH(QString, text);
    // The leading :: reaches the free function; inside this class the plain name means the test
    // slot itself.
    QCOMPARE(::clockText(time), text);
}

// The result runs from 1 to 3600000. Exactly on the hour it is the full hour and not 0, so a timer
// set from it does not fire again at once.
void TestDrumClock::msecsToNextHour_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("msecs");
    QTest::newRow("at the start of an hour: a whole hour") << at(2026, 5, 1, 10, 0, 0) << 3600000;
    // From 10:59:59.500 to 11:00:00.000 is 500 ms.
    QTest::newRow("half a second before") << at(2026, 5, 1, 10, 59, 59, 500) << 500;
    QTest::newRow("one millisecond before midnight") << at(2026, 12, 31, 23, 59, 59, 999) << 1;
    QTest::newRow("half past") << at(2026, 5, 1, 7, 30, 0) << 1800000;
}

void TestDrumClock::msecsToNextHour()
{
    QFETCH(QDateTime, now);
    QFETCH(int, msecs);
    QCOMPARE(::msecsToNextHour(now), msecs);
}

// The rows run both shown and hidden where the state could matter, because a different timer
// drives the clock in each.
void TestDrumClock::hourChange_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QDateTime>("before");
    QTest::addColumn<QDateTime>("after");
    QTest::addColumn<bool>("signalled");

    const QDateTime beforeEleven = at(2026, 5, 1, 10, 59, 59, 900);
    const QDateTime beforeMidnight = at(2026, 12, 31, 23, 59, 59, 900);
    for (const bool shown : {true, false}) {
        const char *how = shown ? "shown" : "hidden";
        // Ends at 10:59:59.999, the last millisecond that still belongs to the hour.
        QTest::addRow("%s, seconds pass within the hour", how)
            << shown << at(2026, 5, 1, 10, 15, 0) << at(2026, 5, 1, 10, 59, 59, 999) << false;
        QTest::addRow("%s, across a set hour boundary", how)
            << shown << beforeEleven << at(2026, 5, 1, 11, 0, 0, 100) << true;
        QTest::addRow("%s, across midnight into a new year", how)
            << shown << beforeMidnight << at(2027, 1, 1, 0, 0, 0, 100) << true;
    }
    // Going from 11 back to 10 counts as well, so the test for a change cannot be "later than
    // before".
    QTest::newRow("clock set back across the hour")
        << true << at(2026, 5, 1, 11, 0, 1) << at(2026, 5, 1, 10, 59, 59) << true;
    // The hour number is 11 both times. Comparing hours alone would miss this change; the date has
    // to count too.
    QTest::newRow("a whole day later at the same hour")
        << false << at(2026, 5, 1, 11, 0, 1) << at(2026, 5, 2, 11, 0, 1) << true;
}

void TestDrumClock::hourChange()
{
    QFETCH(bool, shown);
    QFETCH(QDateTime, before);
    QFETCH(QDateTime, after);
    QFETCH(bool, signalled);

    SetClock c(before);
    // Done before the spy is attached, so a reading caused by showing the clock is not counted.
    c.clock.setVisible(shown);
    QSignalSpy spy(&c.clock, &TDrumClock::hourChanged);

    c.now = after;
    c.clock.readTime();
    // The shown time moves on with or without a signal.
    QCOMPARE(c.clock.shownTime(), after);
    QCOMPARE(spy.count(), signalled ? 1 : 0);
    if (signalled) {
        // The signal carries the new time first and the one it replaces second.
        QCOMPARE(spy.at(0).at(0).toDateTime(), after);
        QCOMPARE(spy.at(0).at(1).toDateTime(), before);
    }
    // Reading the same time again is no change.
    c.clock.readTime();
    QCOMPARE(spy.count(), signalled ? 1 : 0);
}

void TestDrumClock::timersFollowVisibility_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("ticking");
    QTest::newRow("never shown") << "created" << false;
    QTest::newRow("shown") << "shown" << true;
    QTest::newRow("shown, then hidden") << "hidden" << false;
    QTest::newRow("its window minimised") << "minimised" << false;
    QTest::newRow("minimised, then restored") << "restored" << true;
}

// The clock is a child here, so it has to notice the state of its window and not just its own show
// and hide calls.
void TestDrumClock::timersFollowVisibility()
{
    QFETCH(QString, state);
    QFETCH(bool, ticking);

    const QDateTime now = at(2026, 5, 1, 10, 40, 0);
    QWidget window;
    // Owned by window, which deletes it at the end of the test.
    auto *clock = new TDrumClock(&window);
    clock->setTimeSource([now] { return now; });
    if (state != QLatin1String("created"))
        window.show();
    if (state == QLatin1String("hidden"))
        window.hide();
    // The restored row passes through here as well, so it goes from ticking to waiting and back to
    // ticking.
    if (state == QLatin1String("minimised") || state == QLatin1String("restored"))
        window.setWindowState(Qt::WindowMinimized);
    if (state == QLatin1String("restored"))
        window.setWindowState(Qt::WindowNoState);

    auto *tick = clock->findChild<QTimer *>(QStringLiteral("tickTimer"));
    auto *hour = clock->findChild<QTimer *>(QStringLiteral("hourTimer"));
    QVERIFY(tick && hour);
    // On screen only the quarter-second tick runs; off it, only one timer to the hour.
    QCOMPARE(tick->isActive(), ticking);
    QCOMPARE(tick->interval(), 250);
    QCOMPARE(hour->isActive(), !ticking);
    if (!ticking) {
        // 10:40 leaves 20 minutes, 1200000 ms. The interval may be up to a second longer but not
        // shorter, so the wake-up is not planned for before the hour.
        const int toHour = ::msecsToNextHour(now);
        QVERIFY2(hour->interval() >= toHour && hour->interval() < toHour + 1000,
                 qPrintable(QString::number(hour->interval())));
    }
}

void TestDrumClock::hiddenClockWakesAtTheHourAndSignals()
{
    // The clock is not shown in this test, so the hour timer is the one running, with 200 ms to
    // go.
    SetClock c(at(2026, 5, 1, 10, 59, 59, 800));
    auto *hour = c.clock.findChild<QTimer *>(QStringLiteral("hourTimer"));
    QVERIFY(hour->isActive());
    QSignalSpy spy(&c.clock, &TDrumClock::hourChanged);

    // Woken a little early: nothing yet, and the timer is set for the rest.
    c.now = at(2026, 5, 1, 10, 59, 59, 990);
    // Stands in for an early wake-up with 10 ms left. Had the reading not set the timer again, the
    // hour would pass unnoticed.
    c.clock.readTime();
    QCOMPARE(spy.count(), 0);
    QVERIFY(hour->isActive());
    QVERIFY(hour->interval() < 1000);

    // The real wake-up fires the timer itself.
    c.now = at(2026, 5, 1, 11, 0, 0, 20);
    // Nothing calls readTime() here; the wait runs the event loop until the timer does the
    // reading. The timer was just seen to be under 1000 ms, so 5000 leaves room on a slow machine.
    QVERIFY(QTest::qWaitFor([&] { return spy.count() == 1; }, 5000));
    QCOMPARE(spy.at(0).at(0).toDateTime(), c.now);
    QVERIFY(hour->isActive());
    // From 11:00:00.020 the next hour is 3599980 ms away, so the timer has been set for a new hour
    // and not for another short wait.
    QVERIFY(hour->interval() > 3500000);
}

// grab() renders the widget into a pixmap without its being shown, so the face can be checked
// pixel by pixel.
void TestDrumClock::faceIsSilverWithTheTimeDrawnOnIt()
{
    SetClock c(at(2026, 5, 1, 12, 34, 56));
    c.clock.resize(178, 41);
    const QImage first = c.clock.grab().toImage();
    // One point near the top left and the very last pixel: the silver reaches the edges and is not
    // covered by a border.
    QCOMPARE(QColor(first.pixel(2, 2)), QColor(192, 192, 192));
    QCOMPARE(QColor(first.pixel(first.width() - 1, first.height() - 1)), QColor(192, 192, 192));
    // Taken from the palette and not written as a fixed colour, so the test follows the desktop's
    // colours.
    const QColor ink = c.clock.palette().color(QPalette::Active, QPalette::Highlight);
    bool inked = false;
    // Looks for one pixel of exactly this colour; smoothed edges of a digit are blends and would
    // not match. Both loops stop at the first hit.
    for (int y = 0; y < first.height() && !inked; ++y)
        for (int x = 0; x < first.width() && !inked; ++x)
            inked = QColor(first.pixel(x, y)) == ink;
    QVERIFY2(inked, "no digit drawn in the caption colour");

    // Another second is another picture.
    c.now = c.now.addSecs(1);
    c.clock.readTime();
    QVERIFY(c.clock.grab().toImage() != first);
}

QTEST_MAIN(TestDrumClock)
#include "tst_drumclock.moc"
