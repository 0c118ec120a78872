// Right clicks and keys on the control panel's controls: every control opens
// the program's popup menu (Shift+F10 as well), the spin arrows step with the
// arrow keys, the scroll bars step with the arrow and page keys, Tab visits the
// controls in the designed order, Enter hides the panel from every stop, and
// each control has a name for a screen reader.
#include "support/panelfixture.h"
#include "widgets/tupdown.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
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
// Lets the data tables carry a function as a column, since addColumn and QFETCH pass values by
// their meta type. The rows hold functions and not widgets because Qt Test runs the _data
// functions before init(), when there is no panel to look in yet.
Q_DECLARE_METATYPE(ControlOf)

namespace {
// The menu that a right click on `control` opens, closed again at once; null when none opens.
QMenu *menuOpenedBy(QWidget *control, QContextMenuEvent::Reason reason)
{
    QMenu *opened = nullptr;
    bool looked = false;
    // Looks for an open popup every 10 ms and calls itself again until one is found or the
    // attempts run out. look(50) makes at most 51 looks, so a control without a menu is given up
    // after about half a second. The count is captured by value because the timer fires after the
    // call that set it has returned; the rest is captured by reference and needs this function's
    // locals alive.
    const std::function<void(int)> look = [&](int attempts) {
        QTimer::singleShot(10, control, [&, attempts] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu && attempts > 0) {
                look(attempts - 1);
                return;
            }
            // The pointer is noted before the menu is closed, and stays null when the attempts ran
            // out. Closing the menu also ends a loop of its own, without which sendEvent() below
            // might not return.
            opened = menu;
            looked = true;
            if (menu)
                menu->close();
        });
    };
    // The search has to be armed before the event goes out: a menu that runs its own loop keeps
    // sendEvent() from returning, and only a timer already set can then find and close it.
    look(50);
    const QPoint at = control->rect().center();
    QContextMenuEvent event(reason, at, control->mapToGlobal(at));
    // QApplication passes a context menu event that a widget ignores on to its parent, so a
    // control such as a label need not open the menu itself to pass.
    QApplication::sendEvent(control, &event);
    // A control that opened no menu returns at once; let the look run out.
    [[maybe_unused]] const bool done = QTest::qWaitFor([&] { return looked; }, 5000);
    // Use the result for comparing only; the menu may already have been deleted after closing.
    return opened;
}

// Side 0 is the left spin and any other value the right one. angleEdit() follows the same rule, so
// one number in a data row picks a spin together with the edit that shows its position.
TUpDown *angleSpin(int side)
{
    return side == 0 ? part<TUpDown>("Lkakudo") : part<TUpDown>("Rkakudo");
}

QLineEdit *angleEdit(int side)
{
    return side == 0 ? part<QLineEdit>("Edit1") : part<QLineEdit>("Edit2");
}
} // namespace

// Qt Test calls init() before and cleanup() after each data row as well as each plain test, so no
// row sees the values, focus or hidden panel that another one left behind.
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
    void scrollBarsStepWithKeys_data();
    void scrollBarsStepWithKeys();
    void tabVisitsTheDesignedOrder();
    void shiftF10OpensThePopupMenu();
    void returnHidesThePanelFromEveryStop_data();
    void returnHidesThePanelFromEveryStop();
    void controlsHaveScreenReaderNames_data();
    void controlsHaveScreenReaderNames();
    void angleEditsReadInDegrees_data();
    void angleEditsReadInDegrees();

private:
    // Set only between init() and cleanup(). The _data functions run outside that span and must
    // not use it or look up a control.
    std::unique_ptr<PanelRun> m_run;
};

void TestPanelInput::init()
{
    m_run = std::make_unique<PanelRun>();
    // A failed check in init() keeps the test function from running, so the tests can take a
    // started and exposed panel for granted.
    QVERIFY(m_run->isValid());
    m_run->start();
    QVERIFY(QTest::qWaitForWindowExposed(MainForm));
}

void TestPanelInput::cleanup()
{
    // Runs after a failed test too, where a check has returned early, so the old run is gone
    // before the next init() makes a new one.
    m_run.reset();
}

void TestPanelInput::everyControlOpensThePopupMenu_data()
{
    QTest::addColumn<ControlOf>("control");
    QTest::addColumn<bool>("fromKeyboard");
    // Adds two rows for a control, one for each reason a context menu event can carry here:
    // "label" becomes "label, mouse" and "label, menu key".
    const auto row = [](const char *name, ControlOf control) {
        QTest::addRow("%s, mouse", name) << control << false;
        QTest::addRow("%s, menu key", name) << control << true;
    };
    row("width bar", [] { return part<QScrollBar>("ScrollBar1"); });
    row("pupil size bar", [] { return part<QScrollBar>("kuromeSize"); });
    row("left angle edit", [] { return part<QLineEdit>("Edit1"); });
    row("right angle edit", [] { return part<QLineEdit>("Edit2"); });
    row("left spin arrows", [] { return part<TUpDown>("Lkakudo"); });
    // The arrow buttons are children of the spin and widgets of their own, so a right click on one
    // reaches the button first and not the spin. findChild() takes the first button it meets.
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
    // The control is looked up only now, in the panel that init() started for this row.
    QWidget *widget = control();
    QVERIFY(widget);
    QMenu *menu =
        menuOpenedBy(widget, fromKeyboard ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse);
    // The menu itself may be gone by now (the toolkit's menus delete themselves).
    QVERIFY2(menu, "no menu opened");
    // Compares addresses and does not touch the menu, so it holds even if the menu found has been
    // deleted. It tells the program's menu from one a widget brings itself, such as the edit menu
    // of a line edit.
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

    // The limits are 45 and -45. From 44, two presses of Up give 45 and then stay there; from -45,
    // Down changes nothing. From -3 with the edit focused, two presses give -1, so the edit hands
    // its arrow keys to the spin.
    const QList<int> upTwice{Qt::Key_Up, Qt::Key_Up};
    QTest::newRow("arrows focused, up twice") << 0 << true << 0 << upTwice << 2;
    QTest::newRow("arrows focused, down three times")
        << 1 << true << 5 << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << 2;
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
    spin->setPosition(start);
    // The cast gives both branches of the conditional one type, as a spin and a line edit share
    // only their base class.
    QWidget *target = focusOnArrows ? static_cast<QWidget *>(spin) : angleEdit(side);
    for (int key : keys)
        QTest::keyClick(target, static_cast<Qt::Key>(key));
    QCOMPARE(spin->position(), expected);
    // The edit must follow the position, and as a bare number: the degree sign appears only in
    // what a screen reader is given.
    QCOMPARE(angleEdit(side)->text(), QString::number(expected));
    // The keys stepped the spin and did not reach the panel's default button.
    QVERIFY(MainForm->isVisible());
}

void TestPanelInput::scrollBarsStepWithKeys_data()
{
    // The bar is named by a string here and looked up in the test, when the panel exists.
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("expected");
    // Right and Down step towards the maximum, Page Down by the large change.
    QTest::newRow("width, right") << "ScrollBar1" << int(Qt::Key_Right) << 40 << 41;
    QTest::newRow("width, left") << "ScrollBar1" << int(Qt::Key_Left) << 40 << 39;
    QTest::newRow("width, down") << "ScrollBar1" << int(Qt::Key_Down) << 40 << 41;
    // The large change is 4 for the eye size bars, so 40 becomes 44 here and 36 with Page Up
    // below.
    QTest::newRow("width, page down") << "ScrollBar1" << int(Qt::Key_PageDown) << 40 << 44;
    QTest::newRow("height, page up") << "ScrollBar2" << int(Qt::Key_PageUp) << 40 << 36;
    // 5 is the lowest value of this bar, so a step to the left leaves it there.
    QTest::newRow("height, left at the minimum") << "ScrollBar2" << int(Qt::Key_Left) << 5 << 5;
    QTest::newRow("pupil size, right") << "kuromeSize" << int(Qt::Key_Right) << 100 << 101;
    // For the pupil size the large change is no larger than the small one: Page Down takes 100 to
    // 101, just as Right does.
    QTest::newRow("pupil size, page down") << "kuromeSize" << int(Qt::Key_PageDown) << 100 << 101;
    QTest::newRow("pupil ratio, right at the maximum")
        << "ScrollBar3" << int(Qt::Key_Right) << 200 << 200;
    QTest::newRow("pupil ratio, up") << "ScrollBar3" << int(Qt::Key_Up) << 100 << 99;
}

void TestPanelInput::scrollBarsStepWithKeys()
{
    QFETCH(QString, bar);
    QFETCH(int, key);
    QFETCH(int, start);
    QFETCH(int, expected);
    // The link box ties the eye's width to its height. It is cleared first so that a key moves the
    // bar under test without the other one having a say.
    part<QCheckBox>("tyrc")->setChecked(false);
    // The buffer behind qPrintable() lives until the end of this statement, which is long enough
    // for the lookup but not for keeping the pointer.
    auto *scrollBar = part<QScrollBar>(qPrintable(bar));
    scrollBar->setValue(start);
    QTest::keyClick(scrollBar, static_cast<Qt::Key>(key));
    QCOMPARE(scrollBar->value(), expected);
}

void TestPanelInput::tabVisitsTheDesignedOrder()
{
    // Tab passes over a disabled button, so without this tick the list would come out one stop
    // short.
    part<QCheckBox>("CheckBox2")->setChecked(true); // enables the blink test button
    QApplication::setActiveWindow(MainForm);
    // Becoming the active window can take a few turns of the event loop, and until then there is
    // no focus widget to send keys to.
    QTRY_VERIFY(QApplication::focusWidget());
    // The panel comes up with the hide button focused, and shows it.
    QCOMPARE(QApplication::focusWidget(), part<QPushButton>("Button1"));
    // Styles draw the focus frame only when the window carries this attribute, which Qt normally
    // sets once the keyboard has moved the focus.
    QVERIFY(MainForm->testAttribute(Qt::WA_KeyboardFocusChange));

    // The spin arrows and the group box take no stop; the flat buttons come last.
    const QStringList expected{"LeftCheck",    "ScrollBar1",   "ScrollBar2",   "CheckBox1",
                               "CheckBox2",    "kuromeSize",   "ScrollBar3",   "Edit1",
                               "Edit2",        "tyrc",         "rinkaku",      "SpeedButton4",
                               "SpeedButton1", "SpeedButton2", "SpeedButton3", "Button1"};
    QStringList forward;
    // Starts on Button1 and presses Tab once for each of the 16 names, so the last press has to
    // come back to Button1. A stop too many or too few shifts the list and fails the comparison.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(forward, expected);
    // Backtab is the key Qt reports for Shift+Tab; from Button1 it has to lead back to the last of
    // the flat buttons.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), part<QToolButton>("SpeedButton3"));
    QVERIFY(MainForm->isVisible());
}

void TestPanelInput::shiftF10OpensThePopupMenu()
{
    QApplication::setActiveWindow(MainForm);
    part<QScrollBar>("kuromeSize")->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), part<QScrollBar>("kuromeSize"));
    QMenu *opened = nullptr;
    // The key press is left to a timer because it may not return until the menu closes. It then
    // runs inside the event loop of QTRY_VERIFY below, where the look can run as well.
    QTimer::singleShot(0, MainForm, [&] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
    });
    // The menu's own loop runs inside the key press; look from there.
    const std::function<void()> look = [&] {
        opened = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (opened)
            opened->close();
        else
            QTimer::singleShot(10, MainForm, look);
    };
    // Set for 10 ms, after the key press at 0 ms, so that the first look normally finds the menu
    // already up.
    QTimer::singleShot(10, MainForm, look);
    QTRY_VERIFY(opened);
    QCOMPARE(opened, part<QMenu>("PopupMenu1"));
}

void TestPanelInput::returnHidesThePanelFromEveryStop_data()
{
    QTest::addColumn<QString>("stop");
    // A flat button now takes the focus; Enter still means the default button.
    for (const char *stop : {"SpeedButton1", "SpeedButton4", "ScrollBar1", "Edit2", "tyrc"})
        QTest::newRow(stop) << QString::fromLatin1(stop);
}

void TestPanelInput::returnHidesThePanelFromEveryStop()
{
    QFETCH(QString, stop);
    part<QCheckBox>("CheckBox2")->setChecked(true); // enables the blink test button
    QApplication::setActiveWindow(MainForm);
    auto *control = part<QWidget>(qPrintable(stop));
    // The focus is given with the reason Tab would give, so the control is in the state a keyboard
    // user would find it in.
    control->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), control);
    QTest::keyClick(control, Qt::Key_Return);
    // Checked without waiting: the panel has to be hidden by the time the key click returns.
    QVERIFY(!MainForm->isVisible());
    // A colour dialog below the panel would mean that Enter pressed the focused flat button and
    // not the default one.
    QVERIFY2(!MainForm->findChild<QColorDialog *>(), "a colour dialog was opened");
}

void TestPanelInput::controlsHaveScreenReaderNames_data()
{
    QTest::addColumn<ControlOf>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    // The width and the height bar share this description; their names alone tell them apart.
    const QString sizeHint = QStringLiteral("目の大きさを変えます");
    QTest::newRow("width bar") << ControlOf([] { return part<QScrollBar>("ScrollBar1"); })
                               << QStringLiteral("横") << sizeHint;
    QTest::newRow("height bar") << ControlOf([] { return part<QScrollBar>("ScrollBar2"); })
                                << QStringLiteral("縦") << sizeHint;
    QTest::newRow("link box") << ControlOf([] { return part<QCheckBox>("tyrc"); })
                              << QStringLiteral("横と縦を連動")
                              << QStringLiteral("目の横の大きさを縦の大きさと連動させます");
    // An empty expected description is still checked: a null QString equals an empty one, so the
    // row fails if the control gains a description.
    QTest::newRow("pupil size") << ControlOf([] { return part<QScrollBar>("kuromeSize"); })
                                << QStringLiteral("黒目の大きさ") << QString();
    QTest::newRow("pupil ratio") << ControlOf([] { return part<QScrollBar>("ScrollBar3"); })
                                 << QStringLiteral("黒目の横比率") << QString();
    QTest::newRow("left angle") << ControlOf([] { return part<QLineEdit>("Edit1"); })
                                << QStringLiteral("左") << QStringLiteral("左目の角度を変えます");
    QTest::newRow("right angle") << ControlOf([] { return part<QLineEdit>("Edit2"); })
                                 << QStringLiteral("右") << QStringLiteral("右目の角度を変えます");
    // Relies on the order of the spin's children: the first button found has to be the one that
    // steps up.
    QTest::newRow("left up arrow") << ControlOf([] {
        return static_cast<QWidget *>(part<TUpDown>("Lkakudo")->findChildren<QToolButton *>()[0]);
    }) << QStringLiteral("左を増やす")
                                   << QString();
    QTest::newRow("outline") << ControlOf([] { return part<QSlider>("rinkaku"); })
                             << QStringLiteral("輪郭の太さ") << QString();
    QTest::newRow("colour button") << ControlOf([] { return part<QToolButton>("SpeedButton3"); })
                                   << QStringLiteral("まぶた") << QString();
}

void TestPanelInput::controlsHaveScreenReaderNames()
{
    QFETCH(ControlOf, control);
    QFETCH(QString, name);
    QFETCH(QString, description);
    // The interface belongs to Qt's accessibility cache and is not deleted here. Name and
    // description are asked through it, as a screen reader would, and not from the widget's
    // properties.
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(control());
    QVERIFY(reader);
    QCOMPARE(reader->text(QAccessible::Name), name);
    QCOMPARE(reader->text(QAccessible::Description), description);
}

void TestPanelInput::angleEditsReadInDegrees_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("typed"); // empty: stepped up once from 2
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("read");
    // The spin starts at 2 in each row, so one step gives the value 3.0 and the reading "3度".
    QTest::newRow("stepped") << 0 << QString() << 3.0 << QStringLiteral("3度");
    QTest::newRow("typed") << 1 << QStringLiteral("-12") << -12.0 << QStringLiteral("-12度");
    // Text that is no angle reads as typed; the value stays the last valid one.
    QTest::newRow("out of range") << 1 << QStringLiteral("46") << 2.0 << QStringLiteral("46");
    QTest::newRow("not a number") << 0 << QStringLiteral("abc") << 2.0 << QStringLiteral("abc");
}

void TestPanelInput::angleEditsReadInDegrees()
{
    QFETCH(int, side);
    QFETCH(QString, typed);
    QFETCH(double, value);
    QFETCH(QString, read);
    // Set before the edit is changed, so that 2 is the last valid value that the rows with "46"
    // and "abc" must still report.
    angleSpin(side)->setPosition(2);
    if (typed.isEmpty())
        angleSpin(side)->stepBy(1);
    else
        angleEdit(side)->setText(typed);
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(angleEdit(side));
    QVERIFY(reader);
    // A plain line edit would report an editable text. These edits present themselves as spin
    // boxes, which is what gives them a value and a range to read.
    QCOMPARE(reader->role(), QAccessible::SpinBox);
    QCOMPARE(reader->text(QAccessible::Value), read);
    QVERIFY(reader->valueInterface());
    QCOMPARE(reader->valueInterface()->currentValue().toDouble(), value);
    QCOMPARE(reader->valueInterface()->maximumValue().toInt(), 45);
    QVERIFY(reader->textInterface());
    // The text interface still gives the edit's own characters: "3" where the value above reads
    // "3度".
    QCOMPARE(reader->textInterface()->text(0, -1), angleEdit(side)->text());
}

// Makes the QApplication that widgets need and runs the tests. The class is declared in a source
// file, so the moc output for it has to be included at the end.
QTEST_MAIN(TestPanelInput)
#include "tst_panelinput.moc"
