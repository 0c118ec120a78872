// Right clicks and keys on the control panel's controls: every control opens
// the program's popup menu, the spin arrows step with the arrow keys, and the
// flat buttons stay out of the Tab chain.
#include "support/panelfixture.h"
#include "widgets/tupdown.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

using ControlOf = std::function<QWidget *()>;
// Lets a function be stored as a test data column. The rows hold functions rather than widgets
// because the data function runs before init() has built the panel.
Q_DECLARE_METATYPE(ControlOf)

namespace {
// The menu that a right click on `control` opens, closed again at once; null when none opens.
QMenu *menuOpenedBy(QWidget *control, QContextMenuEvent::Reason reason)
{
    // These locals are captured by reference in the timer callbacks, so the function must not
    // return while a look is still pending; the wait at its end sees to that.
    QMenu *opened = nullptr;
    bool looked = false;
    const std::function<void(int)> look = [&](int attempts) {
        // Each look waits 10 ms and queues the next while no popup is up. With 50 retries that is
        // 51 looks, a little over half a second at least, well inside the 5 seconds allowed below.
        QTimer::singleShot(10, control, [&, attempts] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu && attempts > 0) {
                look(attempts - 1);
                return;
            }
            // Recorded before the menu is closed, since closing may delete it.
            opened = menu;
            looked = true;
            if (menu)
                menu->close();
        });
    };
    // Started before the event is sent: a menu that runs its own loop would hold up sendEvent(),
    // and the timer is then what closes it from inside.
    look(50);
    const QPoint at = control->rect().center();
    QContextMenuEvent event(reason, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &event);
    // A control that opened no menu returns at once; let the look run out.
    [[maybe_unused]] const bool done = QTest::qWaitFor([&] { return looked; }, 5000);
    // Compare this pointer but do not dereference it, as the menu may already be deleted.
    return opened;
}

TUpDown *angleSpin(int side)
{
    return side == 0 ? part<TUpDown>("Lkakudo") : part<TUpDown>("Rkakudo");
}

QLineEdit *angleEdit(int side)
{
    return side == 0 ? part<QLineEdit>("Edit1") : part<QLineEdit>("Edit2");
}
} // namespace

// Unlike a test that stores settings first, each row here finds the panel started and on screen,
// because init() does both.
class TestPanelInput : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyControlOpensThePopupMenu_data();
    void everyControlOpensThePopupMenu();
    void spinArrowsStepWithArrowKeys_data();
    void spinArrowsStepWithArrowKeys();
    void tabChainSkipsFlatButtons();

private:
    std::unique_ptr<PanelRun> m_run;
};

void TestPanelInput::init()
{
    m_run = std::make_unique<PanelRun>();
    QVERIFY(m_run->isValid());
    m_run->start();
    // Focus and popups depend on a window that is really shown, so the rows wait for it here.
    QVERIFY(QTest::qWaitForWindowExposed(MainForm));
}

void TestPanelInput::cleanup()
{
    m_run.reset();
}

void TestPanelInput::everyControlOpensThePopupMenu_data()
{
    QTest::addColumn<ControlOf>("control");
    QTest::addColumn<bool>("fromKeyboard");
    // Adds each control twice, as a mouse and as a menu key request, since the two reach a widget
    // as different context menu reasons.
    const auto row = [](const char *name, ControlOf control) {
        QTest::addRow("%s, mouse", name) << control << false;
        QTest::addRow("%s, menu key", name) << control << true;
    };
    row("width bar", [] { return part<QScrollBar>("ScrollBar1"); });
    row("pupil size bar", [] { return part<QScrollBar>("kuromeSize"); });
    row("left angle edit", [] { return part<QLineEdit>("Edit1"); });
    row("right angle edit", [] { return part<QLineEdit>("Edit2"); });
    row("left spin arrows", [] { return part<TUpDown>("Lkakudo"); });
    // Any of the spin's inner buttons will do: the request goes to the child itself, so this
    // covers a click that lands on a button instead of the spin around it.
    row("an arrow button of the spin", [] {
        return static_cast<QWidget *>(part<TUpDown>("Rkakudo")->findChild<QToolButton *>());
    });
    row("outline slider", [] { return part<QSlider>("rinkaku"); });
    row("link box", [] { return part<QCheckBox>("tyrc"); });
    row("colour button", [] { return part<QToolButton>("SpeedButton2"); });
    row("colour group", [] { return part<QGroupBox>("GroupBox1"); });
    row("label", [] { return part<QLabel>("Label2"); });
    row("hide button", [] { return part<QPushButton>("Button1"); });
    row("menu bar", [] { return part<QMenuBar>("MainMenu1"); });
}

void TestPanelInput::everyControlOpensThePopupMenu()
{
    QFETCH(ControlOf, control);
    QFETCH(bool, fromKeyboard);
    QWidget *widget = control();
    QVERIFY(widget);
    QMenu *menu =
        menuOpenedBy(widget, fromKeyboard ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse);
    // The menu itself may be gone by now (the toolkit's menus delete themselves).
    QVERIFY2(menu, "no menu opened");
    // Compares addresses without touching the menu.
    QVERIFY2(menu == part<QMenu>("PopupMenu1"),
             "another menu than the program's popup menu opened");
}

void TestPanelInput::spinArrowsStepWithArrowKeys_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("focusOnArrows"); // else on the edit
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("expected");

    const QList<int> upTwice{Qt::Key_Up, Qt::Key_Up};
    QTest::newRow("arrows focused, up twice") << 0 << true << 0 << upTwice << 2;
    // Three steps down from 5 give 2.
    QTest::newRow("arrows focused, down three times")
        << 1 << true << 5 << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << 2;
    // The first key takes 44 to 45 and the second is absorbed at the limit.
    QTest::newRow("arrows focused, stops at the top") << 0 << true << 44 << upTwice << 45;
    QTest::newRow("arrows focused, stops at the bottom")
        << 1 << true << -45 << QList<int>{Qt::Key_Down} << -45;
    QTest::newRow("edit focused, up twice") << 1 << false << -3 << upTwice << -1;
}

void TestPanelInput::spinArrowsStepWithArrowKeys()
{
    QFETCH(int, side);
    QFETCH(bool, focusOnArrows);
    QFETCH(int, start);
    QFETCH(QList<int>, keys);
    QFETCH(int, expected);

    TUpDown *spin = angleSpin(side);
    // Also fills the edit, which is why the text compared at the end matches without any typing.
    spin->setPosition(start);
    // The cast gives both branches a common type; pointers to two unrelated widget classes cannot
    // be mixed in one conditional expression.
    QWidget *target = focusOnArrows ? static_cast<QWidget *>(spin) : angleEdit(side);
    for (int key : keys)
        QTest::keyClick(target, static_cast<Qt::Key>(key));
    QCOMPARE(spin->position(), expected);
    QCOMPARE(angleEdit(side)->text(), QString::number(expected));
    // The keys stepped the spin and did not reach the panel's default button.
    QVERIFY(MainForm->isVisible());
}

void TestPanelInput::tabChainSkipsFlatButtons()
{
    // A disabled button cannot take focus, so without this the check on SpeedButton4 would pass
    // for the wrong reason.
    part<QCheckBox>("CheckBox2")->setChecked(true); // enables the blink test button
    QApplication::setActiveWindow(MainForm);
    part<QPushButton>("Button1")->setFocus();
    // Activation may arrive late, so this retries until the focus is really on the button the
    // round starts from.
    QTRY_COMPARE(QApplication::focusWidget(), part<QPushButton>("Button1"));

    // Twice round the whole chain.
    QList<QWidget *> focused;
    for (int i = 0; i < 40; ++i) {
        // Each Tab goes to whichever widget has the focus now, so the round moves on from where
        // the last key left it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        focused << QApplication::focusWidget();
    }
    for (QToolButton *button :
         {part<QToolButton>("SpeedButton1"), part<QToolButton>("SpeedButton2"),
          part<QToolButton>("SpeedButton3"), part<QToolButton>("SpeedButton4")})
        QVERIFY2(!focused.contains(button), qPrintable(button->text() + " took the Tab focus"));
    // Shows that the round did reach the spin and the edit; a focus stuck on one widget would
    // satisfy the loop above as well.
    QVERIFY(focused.contains(part<TUpDown>("Lkakudo")));
    QVERIFY(focused.contains(part<QLineEdit>("Edit2")));
    QVERIFY(MainForm->isVisible());
}

QTEST_MAIN(TestPanelInput)
#include "tst_panelinput.moc"
