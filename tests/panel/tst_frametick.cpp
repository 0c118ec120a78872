// The frame tick's pace: it sleeps once a tick finds nothing changed and wakes
// on the pointer source's word of motion or on any change, driven tick by tick.
#include "frameloop/dozeclock.h"
#include "pointer/pointersource.h"
#include "support/panelfixture.h"

#include <QAction>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {

// Stands in for the real pointer: the test sets where it is, counts how often it is asked and sees
// whether a motion watch is on.
class FakePointer : public PointerSource
{
public:
    QPoint place{600, 500};
    // Places the next queries return, one each, before `place` again.
    QList<QPoint> upcoming;
    // Set to false to act as a source that cannot report motion, which the panel then has to keep
    // polling.
    bool motion = true;
    bool watching = false;
    int queries = 0;

    // A queued place is also stored in `place`, so once the queue is empty the pointer stays where
    // the last entry put it.
    QPoint position() override
    {
        ++queries;
        if (!upcoming.isEmpty())
            place = upcoming.takeFirst();
        return place;
    }
    bool reportsMotion() const override { return motion; }
    void setMotionWatch(bool on) override { watching = on; }
    // The place changes before the signal goes out, so a slot that asks for the position sees the
    // new one.
    void move(QPoint to)
    {
        place = to;
        emit motionSeen();
    }
};

// In milliseconds: 100 while awake, 1000 while idle.
int frameInterval()
{
    return part<QTimer>("Timer1")->interval();
}

} // namespace

class TestFrameTick : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void stillPointerSleeps_data();
    void stillPointerSleeps();
    void wakes_data();
    void wakes();
    void onePointerQueryPerTick();
    void dozingEyesRestUntilMotion();

private:
    // Ticks until the frames stop changing: at most a few.
    void settle();

    std::unique_ptr<PanelRun> m_run;
    std::unique_ptr<FakePointer> m_pointer;
};

void TestFrameTick::init()
{
    m_run = std::make_unique<PanelRun>();
    QVERIFY(m_run->isValid());
    // The panel must be running before its source is swapped, since MainForm is used right after.
    m_run->start();
    m_pointer = std::make_unique<FakePointer>();
    MainForm->setPointerSource(m_pointer.get());
}

void TestFrameTick::cleanup()
{
    // The panel goes first: it was handed a bare pointer to the source and must not outlive it.
    m_run.reset();
    m_pointer.reset();
}

void TestFrameTick::settle()
{
    for (int i = 0; i < 4 && !frameLoop()->isIdle(); ++i)
        frameLoop()->Timer1Timer();
}

void TestFrameTick::stillPointerSleeps_data()
{
    QTest::addColumn<bool>("motion");       // the source reports motion
    QTest::addColumn<bool>("movesAtWatch"); // the pointer moved just as the watch began
    QTest::addColumn<bool>("idle");

    QTest::newRow("sleeps with word of motion") << true << false << true;
    QTest::newRow("keeps ticking without word of motion") << false << false << false;
    QTest::newRow("a move as the watch begins keeps it awake") << true << true << false;
}

void TestFrameTick::stillPointerSleeps()
{
    QFETCH(bool, motion);
    QFETCH(bool, movesAtWatch);
    QFETCH(bool, idle);

    m_pointer->motion = motion;
    frameLoop()->Timer1Timer(); // draws the first frames
    if (movesAtWatch)
        m_pointer->upcoming = {m_pointer->place, m_pointer->place + QPoint(30, 0)};
    frameLoop()->Timer1Timer();
    QCOMPARE(frameLoop()->isIdle(), idle);
    QCOMPARE(m_pointer->watching, idle);
    QCOMPARE(frameInterval(), idle ? 2000 : 100);
}

void TestFrameTick::wakes_data()
{
    // The column's type must match exactly, so each lambda is wrapped in std::function before it
    // is streamed into a row.
    QTest::addColumn<std::function<void(FakePointer &)>>("change");

    QTest::newRow("pointer motion") << std::function<void(FakePointer &)>(
        [](FakePointer &pointer) { pointer.move(QPoint(10, 10)); });
    QTest::newRow("pupil size") << std::function<void(FakePointer &)>(
        [](FakePointer &) { part<QScrollBar>("kuromeSize")->setValue(150); });
    QTest::newRow("eye size") << std::function<void(FakePointer &)>(
        [](FakePointer &) { part<QScrollBar>("ScrollBar1")->setValue(70); });
    QTest::newRow("eye moved") << std::function<void(FakePointer &)>(
        [](FakePointer &) { LeftEye->move(LeftEye->pos() + QPoint(5, 5)); });
    QTest::newRow("panel hidden") << std::function<void(FakePointer &)>(
        [](FakePointer &) { MainForm->hide(); });
    QTest::newRow("blink test") << std::function<void(FakePointer &)>([](FakePointer &) {
        clickCheckBox(part<QCheckBox>("CheckBox2"));
        QTest::mouseClick(part<QToolButton>("SpeedButton4"), Qt::LeftButton);
    });
}

void TestFrameTick::wakes()
{
    QFETCH(std::function<void(FakePointer &)>, change);

    settle();
    QVERIFY(frameLoop()->isIdle());
    change(*m_pointer);
    // A window's move reaches it through the event loop.
    QTRY_VERIFY(!frameLoop()->isIdle());
    QVERIFY(!m_pointer->watching);
    QCOMPARE(frameInterval(), 100);
}

void TestFrameTick::onePointerQueryPerTick()
{
    for (int i = 0; i < 5; ++i) {
        m_pointer->place += QPoint(40, 0);
        const int before = m_pointer->queries;
        frameLoop()->Timer1Timer();
        QCOMPARE(m_pointer->queries - before, 1);
    }
}

void TestFrameTick::dozingEyesRestUntilMotion()
{
    auto *doze = part<QAction>("Doze1");
    doze->trigger();
    QCOMPARE(MainForm->currentSettings().doze, 5);
    settle();
    // The spell without motion is over.
    emit MainForm->findChild<DozeClock *>()->dozedOff();
    for (int tick = 0; tick < 10; ++tick) {
        QVERIFY(!frameLoop()->isAsleep());
        QVERIFY(!frameLoop()->isIdle());
        frameLoop()->Timer1Timer();
    }
    QVERIFY(frameLoop()->isAsleep());
    settle();
    QVERIFY(frameLoop()->isIdle());

    // The blink timer starts no blink and leaves the tick asleep.
    clickCheckBox(part<QCheckBox>("CheckBox2"));
    QVERIFY(QMetaObject::invokeMethod(part<QTimer>("Timer2"), "timeout"));
    QVERIFY(!frameLoop()->isBlinking());
    settle();
    QVERIFY(frameLoop()->isIdle());
    QVERIFY(frameLoop()->isAsleep());

    // The first motion opens the eyes: the lid goes up as in a blink.
    m_pointer->move(m_pointer->place + QPoint(1, 0));
    QVERIFY(!frameLoop()->isIdle());
    frameLoop()->Timer1Timer();
    QVERIFY(!frameLoop()->isAsleep());
    QVERIFY(frameLoop()->isBlinking());

    // Switched off, the eyes stay awake.
    emit MainForm->findChild<DozeClock *>()->dozedOff();
    doze->trigger();
    QCOMPARE(MainForm->currentSettings().doze, 0);
    frameLoop()->Timer1Timer();
    QVERIFY(!frameLoop()->isAsleep());
}

QTEST_MAIN(TestFrameTick)
#include "tst_frametick.moc"
