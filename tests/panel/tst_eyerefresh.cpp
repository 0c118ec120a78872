// One step of a size bar or an angle reaches each eye it concerns as one refresh: one new
// outline (and with it one new window shape) and one paint, shown at once, before any tick.
// The panel's showing, which puts both stored sizes on the bars, reshapes each eye once.
#include "support/panelfixture.h"
#include "widgets/tupdown.h"

#include <QCheckBox>
#include <QEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <memory>

namespace {

// Counts the paints a window receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *window) { window->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

enum class Step { WidthBar, HeightBar, LeftAngle };

} // namespace

Q_DECLARE_METATYPE(Step)

class TestEyeRefresh : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void oneRefreshPerStep_data();
    void oneRefreshPerStep();
    void showingReshapesOnce();

private:
    std::unique_ptr<PanelRun> m_run;
};

void TestEyeRefresh::init()
{
    m_run = std::make_unique<PanelRun>();
    QVERIFY(m_run->isValid());
}

void TestEyeRefresh::cleanup()
{
    m_run.reset();
}

void TestEyeRefresh::oneRefreshPerStep_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<Step>("step");
    QTest::addColumn<QSize>("leftSize"); // each eye's window once the step is taken
    QTest::addColumn<QSize>("rightSize");
    QTest::addColumn<int>("leftRefreshes");
    QTest::addColumn<int>("rightRefreshes");

    // Odd sizes, so that one pixel more makes a new outline.
    const QByteArray odd("\"width\"=\"41\"\n\"pupixh\"=\"31\"\n");
    QTest::newRow("横, linked") << odd << true << Step::WidthBar << eyeWindowSize(42, 32)
                                << eyeWindowSize(42, 32) << 1 << 1;
    QTest::newRow("横, not linked") << odd << false << Step::WidthBar << eyeWindowSize(42, 31)
                                    << eyeWindowSize(42, 31) << 1 << 1;
    QTest::newRow("縦, linked") << odd << true << Step::HeightBar << eyeWindowSize(41, 32)
                                << eyeWindowSize(41, 32) << 1 << 1;
    // The height bar stays at its end: only the width changes.
    const QByteArray tallest("\"width\"=\"41\"\n\"pupixh\"=\"" +
                             QByteArray::number(screenHeight()) + "\"\n");
    QTest::newRow("横, linked, height at its end")
        << tallest << true << Step::WidthBar << eyeWindowSize(42, screenHeight())
        << eyeWindowSize(42, screenHeight()) << 1 << 1;
    QTest::newRow("left angle") << odd << true << Step::LeftAngle << eyeWindowSize(41, 31, 1)
                                << eyeWindowSize(41, 31) << 1 << 0;
}

void TestEyeRefresh::oneRefreshPerStep()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, linked);
    QFETCH(Step, step);
    QFETCH(QSize, leftSize);
    QFETCH(QSize, rightSize);
    QFETCH(int, leftRefreshes);
    QFETCH(int, rightRefreshes);

    QVERIFY(m_run->writeMainForm(stored));
    m_run->start();
    // No tick draws in between: what shows comes from the step's own refresh.
    part<QTimer>("Timer1")->stop();
    part<QCheckBox>("tyrc")->setChecked(linked);
    QCoreApplication::processEvents();

    TEyeWindow *const eyes[2] = {LeftEye, RightEye};
    PaintCounter left(LeftEye), right(RightEye);
    PaintCounter *const paints[2] = {&left, &right};
    QSignalSpy leftShapes(LeftEye, &TEyeWindow::outlineChanged);
    QSignalSpy rightShapes(RightEye, &TEyeWindow::outlineChanged);
    QSignalSpy *const shapes[2] = {&leftShapes, &rightShapes};

    switch (step) {
    case Step::WidthBar:
        part<QScrollBar>("ScrollBar1")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Step::HeightBar:
        part<QScrollBar>("ScrollBar2")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Step::LeftAngle:
        part<TUpDown>("Lkakudo")->setPosition(1);
        break;
    }
    // Shown at once, as the step left it.
    QCOMPARE(LeftEye->size(), leftSize);
    QCOMPARE(RightEye->size(), rightSize);
    const int expected[2] = {leftRefreshes, rightRefreshes};
    for (int side = 0; side < 2; ++side) {
        QCOMPARE(eyes[side]->size(), side == 0 ? leftSize : rightSize);
        QCOMPARE(paints[side]->paints, expected[side]);
        QCOMPARE(shapes[side]->count(), expected[side]);
    }
    // Nothing more is drawn for the step once the event loop runs.
    QCoreApplication::processEvents();
    for (int side = 0; side < 2; ++side)
        QCOMPARE(paints[side]->paints, expected[side]);
}

void TestEyeRefresh::showingReshapesOnce()
{
    // Both differ from the bars' designed positions.
    QVERIFY(m_run->writeMainForm("\"width\"=\"61\"\n\"pupixh\"=\"41\"\n"));
    createWindowSet([](const std::exception &error) { QFAIL(error.what()); });
    QSignalSpy leftShapes(LeftEye, &TEyeWindow::outlineChanged);
    QSignalSpy rightShapes(RightEye, &TEyeWindow::outlineChanged);
    MainForm->show();
    QCOMPARE(LeftEye->size(), eyeWindowSize(61, 41));
    QCOMPARE(RightEye->size(), eyeWindowSize(61, 41));
    QCOMPARE(leftShapes.count(), 1);
    QCOMPARE(rightShapes.count(), 1);
}

QTEST_MAIN(TestEyeRefresh)
#include "tst_eyerefresh.moc"
