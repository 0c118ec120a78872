/*
 * Checks the blink logic with scripted draws in place of chance: the wait a timer tick picks,
 * whether one or both eyes close, and the lid frames that follow. ScriptedRandom supplies the
 * draws to blinkTimerTick(), which starts the blink in a BlinkState. renderTick() then reads that
 * state and advances it, one call per frame. schedule() joins the two into a timeline, applying an
 * event before each frame and comparing the frames shown with the list expected.
 */
#include "eye/blinkstate.h"

#include <QTest>

namespace {

// Hands out scripted draws and records the range of each request.
class ScriptedRandom
{
public:
    explicit ScriptedRandom(QList<int> draws) : m_draws(std::move(draws)) {}

    // The returned function keeps a pointer to this object, so the object must outlive it. Once
    // the script is used up the draws are 0, but their ranges are still recorded.
    RandomFunction function()
    {
        return [this](int n) {
            m_ranges.append(n);
            return m_draws.isEmpty() ? 0 : m_draws.takeFirst();
        };
    }
    const QList<int> &ranges() const { return m_ranges; }

private:
    QList<int> m_draws;
    QList<int> m_ranges;
};

// What the two eyes show on one frame tick, as the renderer drives the state: "L4 R4" for
// lid frame 4 on both, "L4 R-" during a wink, "-" with the eyes open.
QString renderTick(BlinkState &state)
{
    if (!state.FBlinking)
        return QStringLiteral("-");
    const QString left = QStringLiteral("L%1").arg(state.FBlinkFrame);
    const QString right =
        state.FBlinkBoth ? QStringLiteral("R%1").arg(state.FBlinkFrame) : QStringLiteral("R-");
    // Advanced after reading, so a blink shows frame 0 on the same tick that starts it.
    state.advance();
    return left + u' ' + right;
}

// Frames go in steps of two with both ends included: 0 to 20 gives eleven entries.
QStringList frames(int from, int to, bool rightToo)
{
    QStringList shown;
    for (int f = from; f <= to; f += 2)
        shown << QStringLiteral("L%1 R%2").arg(f).arg(rightToo ? QString::number(f) : "-");
    return shown;
}

} // namespace

class TestBlinkState : public QObject
{
    Q_OBJECT

private slots:
    void timerTick_data();
    void timerTick();
    void schedule_data();
    void schedule();
};

// The interval is 10000 plus 1000 times the first draw, so 12 gives 22000. Draw 1 gives the wink;
// 0, 2 and 59 give a blink.
void TestBlinkState::timerTick_data()
{
    QTest::addColumn<int>("intervalDraw");
    QTest::addColumn<int>("winkDraw");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("both");

    QTest::newRow("shortest interval, a blink") << 0 << 0 << 10000 << true;
    QTest::newRow("longest interval, a blink") << 29 << 59 << 39000 << true;
    QTest::newRow("a wink on draw 1") << 12 << 1 << 22000 << false;
    QTest::newRow("a blink on draw 2") << 1 << 2 << 11000 << true;
}

void TestBlinkState::timerTick()
{
    QFETCH(int, intervalDraw);
    QFETCH(int, winkDraw);
    QFETCH(int, interval);
    QFETCH(bool, both);

    ScriptedRandom random({intervalDraw, winkDraw});
    BlinkState state;
    QCOMPARE(blinkTimerTick(state, random.function()), interval);
    // Fixes the order as well as the ranges: the interval is drawn first, then the wink.
    QCOMPARE(random.ranges(), (QList<int>{30, 60}));
    QVERIFY(state.FBlinking);
    QCOMPARE(state.FBlinkFrame, 0);
    QCOMPARE(state.FBlinkBoth, both);
}

void TestBlinkState::schedule_data()
{
    // Before each frame tick: '.' nothing, 'b' the blink-test button, 't' a blink timer tick
    // drawing a blink, 'w' one drawing a wink.
    QTest::addColumn<QString>("events");
    QTest::addColumn<QStringList>("shown");

    const QStringList open2{"-", "-"};
    QTest::newRow("button: eleven frames, then open")
        << "b............" << frames(0, 20, true) + open2;
    QTest::newRow("timer blink: eleven frames, then open")
        << "t............" << frames(0, 20, true) + open2;
    QTest::newRow("timer wink: left eye only") << "w............" << frames(0, 20, false) + open2;
    QTest::newRow("second start during a blink changes nothing")
        << "b...b.t......" << frames(0, 20, true) + open2;
    // The wink comes on the sixth tick, where frame 10 is due. The count runs on from there and
    // does not go back to 0.
    QTest::newRow("wink begun mid-blink hides the right lid from then on")
        << "b....w......." << frames(0, 8, true) + frames(10, 20, false) + open2;
    // The wink fills ticks one to eleven and the button comes on the twelfth, so the right eye has
    // to be back by then.
    QTest::newRow("next blink after a wink uses both eyes again")
        << "w..........b." << frames(0, 20, false) + QStringList{"L0 R0", "L2 R2"};
    QTest::newRow("open eyes stay open") << "...." << QStringList{"-", "-", "-", "-"};
}

void TestBlinkState::schedule()
{
    QFETCH(QString, events);
    QFETCH(QStringList, shown);

    BlinkState state;
    QStringList actual;
    for (const QChar event : events) {
        if (event == u'b') {
            state.start();
        } else if (event == u't' || event == u'w') {
            // A new script for each timer event: 0 for the interval, which is not looked at here,
            // then 1 for a wink or 0 for a blink.
            ScriptedRandom random({0, event == u'w' ? 1 : 0});
            blinkTimerTick(state, random.function());
        }
        actual << renderTick(state);
    }
    QCOMPARE(actual, shown);
    // Rows that end with open eyes must also leave the state ready for the next blink, even after
    // a wink. The row that ends in mid-blink is passed over.
    if (shown.last() == "-") {
        QCOMPARE(state.FBlinkFrame, 0);
        QVERIFY(state.FBlinkBoth);
    }
}

QTEST_APPLESS_MAIN(TestBlinkState)
#include "tst_blinkstate.moc"
