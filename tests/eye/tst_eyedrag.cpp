// When a press on an eye becomes a move, and where the window goes.
#include "eye/eyedrag.h"

#include <QList>
#include <QTest>

namespace {
// The travel at which a press turns into a move; reaching it exactly is enough.
constexpr int kDistance = 10;
constexpr QPoint kPress(500, 400);
constexpr QPoint kWindow(300, 200);

struct Motion
{
    QPoint offset; // from the press point
    // False means the motion arrived with the button no longer down.
    bool held = true;
};
} // namespace

// QtTest keeps column values in QVariant, which has to know these types before addColumn() and
// QFETCH can use them.
Q_DECLARE_METATYPE(EyeDrag::Action)
Q_DECLARE_METATYPE(QList<Motion>)
Q_DECLARE_METATYPE(QList<EyeDrag::Action>)

class TestEyeDrag : public QObject
{
    Q_OBJECT

private slots:
    void actions_data();
    void actions();
    void manualMoveFollowsThePointer();
    void newPressForgetsTheLastMove();
    void releaseTellsWhetherAHandedOverMoveWaits();
};

void TestEyeDrag::actions_data()
{
    using A = EyeDrag::Action;
    QTest::addColumn<QList<Motion>>("motions");
    QTest::addColumn<QList<A>>("expected");
    QTest::addColumn<QPoint>("target"); // moveTarget() after the last motion

    QTest::newRow("press without motion never moves") << QList<Motion>{} << QList<A>{} << kWindow;
    // The travel is the sum along both axes: 3 + 2 = 5, 4 + 5 = 9 and 9 + 0 = 9, each measured
    // from the press and not added up from motion to motion.
    QTest::newRow("jitter below the drag distance")
        << QList<Motion>{{{3, 2}}, {{-4, 5}}, {{9, 0}}} << QList<A>{A::None, A::None, A::None}
        << kWindow + QPoint(9, 0);
    // 6 + 4 = 10 starts the move, though the straight line is only about 7.2. The target includes
    // the whole travel from the press, so the window does not lag by the drag distance.
    QTest::newRow("the drag distance starts the system move, carrying the travel")
        << QList<Motion>{{{4, 0}}, {{6, 4}}} << QList<A>{A::None, A::StartSystemMove}
        << kWindow + QPoint(6, 4);
    QTest::newRow("one far motion starts the move at once")
        << QList<Motion>{{{-40, 70}}} << QList<A>{A::StartSystemMove} << kWindow + QPoint(-40, 70);
    // The move is asked for once. The target goes on following the pointer even though no further
    // action is returned.
    QTest::newRow("the window manager's move is left alone")
        << QList<Motion>{{{20, 0}}, {{30, 5}}, {{60, 9}}}
        << QList<A>{A::StartSystemMove, A::None, A::None} << kWindow + QPoint(60, 9);
    // The motion without the button ends the press, so 80 pixels of travel with the button down
    // again still need a new press.
    QTest::newRow("motion after a lost release starts nothing")
        << QList<Motion>{{{2, 0}}, {{40, 0}, false}, {{80, 0}}}
        << QList<A>{A::None, A::None, A::None} << kWindow + QPoint(80, 0);
}

void TestEyeDrag::actions()
{
    QFETCH(QList<Motion>, motions);
    QFETCH(QList<EyeDrag::Action>, expected);
    QFETCH(QPoint, target);

    EyeDrag drag(kDistance);
    drag.press(kPress, kWindow);
    QList<EyeDrag::Action> actions;
    for (const Motion &motion : motions)
        actions << drag.motion(kPress + motion.offset, motion.held);
    QCOMPARE(actions, expected);
    QCOMPARE(drag.moveTarget(), target);
    // No row refuses the system move, so the manual mode must stay off.
    QVERIFY(!drag.isMovingManually());
}

void TestEyeDrag::manualMoveFollowsThePointer()
{
    EyeDrag drag(kDistance);
    drag.press(kPress, kWindow);
    QCOMPARE(drag.motion(kPress + QPoint(12, 0), true), EyeDrag::Action::StartSystemMove);
    // Tells the drag that the window manager did not take the move; from here each motion returns
    // Move and the caller places the window itself.
    drag.systemMoveRefused();
    QVERIFY(drag.isMovingManually());
    QCOMPARE(drag.motion(kPress + QPoint(30, -7), true), EyeDrag::Action::Move);
    // Counted from the window's place at the press, not from the last motion: 300 + 30 and 200 - 7
    // give 330, 193.
    QCOMPARE(drag.moveTarget(), kWindow + QPoint(30, -7));
    drag.release();
    // A release ends the manual move, so even a far motion does nothing until the next press.
    QCOMPARE(drag.motion(kPress + QPoint(90, 90), true), EyeDrag::Action::None);
    QVERIFY(!drag.isMovingManually());
}

void TestEyeDrag::newPressForgetsTheLastMove()
{
    EyeDrag drag(kDistance);
    drag.press(kPress, kWindow);
    drag.motion(kPress + QPoint(50, 0), true);
    drag.systemMoveRefused();
    // The window now stands elsewhere; a new press measures from there.
    const QPoint moved = kWindow + QPoint(50, 0);
    drag.press(QPoint(10, 10), moved);
    // 5 + 2 = 7 is below the drag distance. Had the manual mode outlived the new press, this would
    // return Move.
    QCOMPARE(drag.motion(QPoint(15, 12), true), EyeDrag::Action::None);
    // 350 + 5 and 200 + 2: both the press point and the window's place were replaced.
    QCOMPARE(drag.moveTarget(), moved + QPoint(5, 2));
}

// release() returns true while a move handed to the window manager has not been refused, so the
// caller knows there is something to call off.
void TestEyeDrag::releaseTellsWhetherAHandedOverMoveWaits()
{
    EyeDrag drag(kDistance);
    drag.press(kPress, kWindow);
    QVERIFY(!drag.release()); // a plain click
    drag.press(kPress, kWindow);
    QCOMPARE(drag.motion(kPress + QPoint(0, 20), true), EyeDrag::Action::StartSystemMove);
    QVERIFY(drag.release()); // the release beat the window manager to the pointer
    // The first release used up the answer, so a second one has nothing to report.
    QVERIFY(!drag.release());
    drag.press(kPress, kWindow);
    drag.motion(kPress + QPoint(0, 20), true);
    drag.systemMoveRefused();
    QVERIFY(!drag.release()); // our own move has nothing to call off
}

QTEST_APPLESS_MAIN(TestEyeDrag)
#include "tst_eyedrag.moc"
