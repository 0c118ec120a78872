// Closing and opening the eye windows from the popup menu, the "両目" box
// beside it, and hiding and showing the control panel with its tray icon.
#include "support/panelfixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>
#include <memory>

namespace {

// The pair (N1 enabled, N2 disabled, FShut false) is the open state, its opposite the closed one.
bool menuSaysClosed()
{
    // All three signs have to agree. A half-switched state, such as both items enabled, makes this
    // function and menuSaysOpen() both false, so a test should ask for the state it expects and
    // not negate the other.
    return !part<QAction>("N1")->isEnabled() && part<QAction>("N2")->isEnabled() &&
           MainForm->currentSettings().shut;
}

bool menuSaysOpen()
{
    return part<QAction>("N1")->isEnabled() && !part<QAction>("N2")->isEnabled() &&
           !MainForm->currentSettings().shut;
}

// The extras submenu of the popup menu, as every opener shows it.
QMenu *extrasMenu()
{
    // Takes the first item that has a submenu, by structure and not by caption; null when no item
    // has one.
    for (QAction *item : part<QMenu>("PopupMenu1")->actions()) {
        if (item->menu())
            return item->menu();
    }
    return nullptr;
}

// The caption has to match in full, with the mnemonic, as in "電卓(&C)". Null when no item has it.
// The popup menu must have its submenu, because extrasMenu() is used unchecked.
QAction *extrasItem(const QString &caption)
{
    for (QAction *item : extrasMenu()->actions()) {
        if (item->text() == caption)
            return item;
    }
    return nullptr;
}

} // namespace

class TestPanelMenus : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void closeClearBothThenOpen();
    void tickingBothWhileClosedKeepsMenuClosed();
    void storedClosedStateClosesAtFirstShowing();
    void menuItemsActOnlyWhileEnabled();

    void hidingPanelShowsTrayIcon_data();
    void hidingPanelShowsTrayIcon();
    void storedHiddenPanelGoesToTrayAtFirstTick();

    void extrasSubmenuItemsInOrder();
    void extrasShowOneWindowAndKeepItsPlace_data();
    void extrasShowOneWindowAndKeepItsPlace();
    void extrasWithoutTheirWindowDoNothing();

    void checkableItemsSwitchAndAreSaved_data();
    void checkableItemsSwitchAndAreSaved();

private:
    // Created afresh for each test, and for each data row, by init(). A run can be stopped and
    // started again within one test, and what it stored is then read back.
    std::unique_ptr<PanelRun> m_run;
};

void TestPanelMenus::init()
{
    // Unlike a fixture that shows the panel at once, this leaves start() to the tests: some have
    // to write stored settings first, which are read at the start.
    m_run = std::make_unique<PanelRun>();
    QVERIFY(m_run->isValid());
}

void TestPanelMenus::cleanup()
{
    m_run.reset();
}

void TestPanelMenus::closeClearBothThenOpen()
{
    m_run->start();
    QVERIFY(menuSaysOpen());
    // Four different numbers, so that a mix-up of left with top, or of one eye with the other,
    // shows in the stored values.
    LeftEye->move(61, 72);
    RightEye->move(203, 94);

    part<QAction>("N1")->trigger();
    QVERIFY(!LeftEye->isVisible());
    QVERIFY(!RightEye->isVisible());
    QVERIFY(menuSaysClosed());
    // Each eye saved its place as it was hidden.
    QCOMPARE(m_run->stored("LeftEye", "left"), 61);
    QCOMPARE(m_run->stored("LeftEye", "top"), 72);
    QCOMPARE(m_run->stored("LeftEye", "width"), LeftEye->width());
    QCOMPARE(m_run->stored("LeftEye", "height"), LeftEye->height());
    QCOMPARE(m_run->stored("RightEye", "left"), 203);
    QCOMPARE(m_run->stored("RightEye", "top"), 94);
    // Only the left eye's size is written; the right eye has no stored width at all, which
    // stored() reports as nullopt.
    QCOMPARE(m_run->stored("RightEye", "width"), std::nullopt);

    // Unticks the box while the eyes are closed. The setting changes at once but no window
    // appears, and the effect shows only when the eyes are opened below.
    clickCheckBox(part<QCheckBox>("LeftCheck"));
    QVERIFY(!part<QCheckBox>("LeftCheck")->isChecked());
    QVERIFY(!MainForm->currentSettings().monoEye);
    QVERIFY(!RightEye->isVisible());

    // "目を開く" always shows the right eye; "両目" decides the left one.
    part<QAction>("N2")->trigger();
    QVERIFY(RightEye->isVisible());
    QVERIFY(!LeftEye->isVisible());
    QVERIFY(menuSaysOpen());
}

void TestPanelMenus::tickingBothWhileClosedKeepsMenuClosed()
{
    m_run->start();
    // The box is ticked at the start, so this click unticks it, which hides the right eye and
    // leaves the left one.
    clickCheckBox(part<QCheckBox>("LeftCheck"));
    QVERIFY(!RightEye->isVisible());
    QVERIFY(LeftEye->isVisible());

    part<QAction>("N1")->trigger();
    QVERIFY(!LeftEye->isVisible());
    QVERIFY(menuSaysClosed());

    // Ticking the box shows the right eye even while the eyes are closed. The menu and the shut
    // setting do not follow, so an eye is visible here although the menu says closed.
    clickCheckBox(part<QCheckBox>("LeftCheck"));
    QVERIFY(MainForm->currentSettings().monoEye);
    QVERIFY(RightEye->isVisible());
    QVERIFY(!LeftEye->isVisible());
    QVERIFY(menuSaysClosed());

    // A later showing of the panel does not close anything again while N1 is disabled.
    MainForm->hide();
    MainForm->show();
    QVERIFY(RightEye->isVisible());
    QVERIFY(menuSaysClosed());

    // The closed state is what the next start finds.
    MainForm->FormCloseQuery();
    // 1 stands for closed. The right eye is still on the screen when this is saved, yet the next
    // start hides both eyes: the stored state decides, not what was visible.
    QCOMPARE(m_run->stored("MainForm", "N1"), 1);
    m_run->stop();
    m_run->start();
    QVERIFY(!LeftEye->isVisible());
    QVERIFY(!RightEye->isVisible());
    QVERIFY(menuSaysClosed());
}

void TestPanelMenus::storedClosedStateClosesAtFirstShowing()
{
    // Has to come before start(), which is when the settings are read.
    QVERIFY(m_run->writeMainForm("\"N1\"=\"1\"\n"));
    m_run->start();
    // Closing the eyes during the very first showing must not raise an error while the windows are
    // being created.
    QCOMPARE(m_run->createError, QString());

    QVERIFY(!LeftEye->isVisible());
    QVERIFY(!RightEye->isVisible());
    QVERIFY(menuSaysClosed());

    // With no other setting stored the box is ticked, so opening brings back both eyes and not
    // just the right one.
    part<QAction>("N2")->trigger();
    QVERIFY(LeftEye->isVisible());
    QVERIFY(RightEye->isVisible());
    QVERIFY(menuSaysOpen());
}

void TestPanelMenus::menuItemsActOnlyWhileEnabled()
{
    m_run->start();

    // "目を開く" before "目を閉じる": nothing happens.
    clickCheckBox(part<QCheckBox>("LeftCheck"));
    // The hidden right eye serves as the marker: had the disabled item acted, it would have been
    // shown. A disabled QAction ignores trigger().
    QVERIFY(!RightEye->isVisible());
    part<QAction>("N2")->trigger();
    QVERIFY(!RightEye->isVisible());
    QVERIFY(menuSaysOpen());

    // "目を閉じる" twice: the second is refused.
    clickCheckBox(part<QCheckBox>("LeftCheck"));
    part<QAction>("N1")->trigger();
    QVERIFY(menuSaysClosed());
    // Shown by hand behind the menu's back, so that a second closing would have something to hide.
    // The eye staying visible proves that the disabled item did nothing.
    LeftEye->show();
    part<QAction>("N1")->trigger();
    QVERIFY(LeftEye->isVisible());
    QVERIFY(menuSaysClosed());
}

void TestPanelMenus::hidingPanelShowsTrayIcon_data()
{
    // The two columns name the way the panel is hidden and the way it is brought back; the test
    // treats a name it does not test for as "enter" and "eye".
    QTest::addColumn<QString>("hideBy");
    QTest::addColumn<QString>("showBy");

    QTest::newRow("button, tray double click") << "button"
                                               << "tray";
    QTest::newRow("Enter in an angle edit, menu") << "enter"
                                                  << "menu";
    QTest::newRow("button, eye double click") << "button"
                                              << "eye";
}

void TestPanelMenus::hidingPanelShowsTrayIcon()
{
    QFETCH(QString, hideBy);
    QFETCH(QString, showBy);

    m_run->start();
    QVERIFY(MainForm->isVisible());
    // The tray icon comes with the first hiding and is not there from the start.
    QVERIFY(!trayIconShown());
    QCOMPARE(part<QPushButton>("Button1")->text(), QStringLiteral("コントロールパネルを消す"));

    if (hideBy == "button") {
        QTest::mouseClick(part<QPushButton>("Button1"), Qt::LeftButton);
    } else {
        // Enter in the edit has to reach the panel's default button, the same one that the other
        // rows click.
        part<QLineEdit>("Edit1")->setFocus();
        QTest::keyClick(part<QLineEdit>("Edit1"), Qt::Key_Return);
    }
    QVERIFY(!MainForm->isVisible());
    QVERIFY(!MainForm->currentSettings().vis);
    QVERIFY(trayIconShown());

    // The frame tick keeps the panel hidden, and a single click on the icon does not show it.
    frameLoop()->Timer1Timer();
    QVERIFY(!MainForm->isVisible());
    // Clicks on the tray area cannot be sent to a widget, so the icon's signal is emitted directly
    // with the reason a real click would carry.
    emit part<QSystemTrayIcon>("LMDTrayIcon1")->activated(QSystemTrayIcon::Trigger);
    QVERIFY(!MainForm->isVisible());

    // The link box left unchecked is checked again by the next showing.
    part<QCheckBox>("tyrc")->setChecked(false);
    QCOMPARE(part<QLabel>("Label6")->text(), QStringLiteral("　横"));

    if (showBy == "tray") {
        emit part<QSystemTrayIcon>("LMDTrayIcon1")->activated(QSystemTrayIcon::DoubleClick);
    } else if (showBy == "menu") {
        part<QAction>("cont")->trigger();
    } else {
        const QPoint centre(LeftEye->width() / 2, LeftEye->height() / 2);
        QTest::mouseDClick(LeftEye, Qt::LeftButton, {}, centre);
    }
    QVERIFY(MainForm->isVisible());
    QVERIFY(MainForm->currentSettings().vis);
    // Once shown, the icon stays in the tray after the panel is back, and the frame tick below
    // must not take it away.
    QVERIFY(trayIconShown());
    QVERIFY(part<QCheckBox>("tyrc")->isChecked());
    QCOMPARE(part<QLabel>("Label6")->text(), QStringLiteral("横×縦"));

    frameLoop()->Timer1Timer();
    QVERIFY(MainForm->isVisible());
    QVERIFY(trayIconShown());
}

void TestPanelMenus::storedHiddenPanelGoesToTrayAtFirstTick()
{
    QVERIFY(m_run->writeMainForm("\"vis\"=\"0\"\n"));
    m_run->start();
    // The stored setting is already in force although the start-up showing has taken place. The
    // tray icon follows only when a tick acts on the setting.
    QVERIFY(!MainForm->currentSettings().vis);
    // The showing at start-up still aligned the controls.
    QVERIFY(part<QCheckBox>("tyrc")->isChecked());
    QVERIFY(!trayIconShown());

    // Waits in the event loop, where the frame timer runs, and so lets the program's own tick hide
    // the panel. The eyes must stay on the screen.
    QTRY_VERIFY(!MainForm->isVisible());
    QVERIFY(trayIconShown());
    QVERIFY(LeftEye->isVisible());
    QVERIFY(RightEye->isVisible());
}

void TestPanelMenus::extrasSubmenuItemsInOrder()
{
    m_run->start();
    const QList<QAction *> items = part<QMenu>("PopupMenu1")->actions();
    // The design's six and the two additions before 「終了 ( &X )」.
    QCOMPARE(items.size(), 8);
    QCOMPARE(items.at(4)->text(), QStringLiteral("おまけ(&O)"));
    QCOMPARE(items.at(4)->menu(), extrasMenu());

    QStringList captions;
    for (QAction *item : extrasMenu()->actions()) {
        QVERIFY(item->isEnabled());
        QVERIFY(!item->isSeparator());
        captions << item->text();
    }
    QCOMPARE(captions, QStringList({"フォントビューワ(&F)", "電卓(&C)", "メモ帳(&M)",
                                    "カレンダー(&D)", "エクスプローラ(&E)"}));
}

void TestPanelMenus::extrasShowOneWindowAndKeepItsPlace_data()
{
    // The caption picks the menu item and the title finds its window again among the top level
    // windows.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("windowTitle");
    // The font viewer is stood in for by a plain window handed to the panel.
    QTest::newRow("calendar") << "カレンダー(&D)"
                              << "カレンダー";
    QTest::newRow("font viewer") << "フォントビューワ(&F)"
                                 << "stand-in viewer";
}

void TestPanelMenus::extrasShowOneWindowAndKeepItsPlace()
{
    QFETCH(QString, caption);
    QFETCH(QString, windowTitle);
    m_run->start();
    // The panel gets a function that refers to this local window, so the item may be chosen only
    // while the test is running.
    QWidget standIn;
    standIn.setWindowTitle(QStringLiteral("stand-in viewer"));
    standIn.resize(120, 80);
    MainForm->setFontViewerWindow([&standIn] { return &standIn; });

    // topLevelWidgets() also lists hidden windows, so a second window made by a later choice would
    // be found even if it never appeared.
    const auto windowsTitled = [&] {
        QList<QWidget *> found;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->windowTitle() == windowTitle)
                found << window;
        }
        return found;
    };
    // Nothing shown before the first choice, which makes the calendar.
    QVERIFY(windowsTitled().size() <= 1);
    for (const QWidget *window : windowsTitled())
        QVERIFY(!window->isVisible());

    QAction *item = extrasItem(caption);
    QVERIFY(item);
    // Also with the eye windows closed.
    part<QAction>("N1")->trigger();
    item->trigger();
    QCOMPARE(windowsTitled().size(), 1);
    QWidget *window = windowsTitled().first();
    QVERIFY(window->isVisible());
    // Moves the window off the place it opened at; a choice that put it back there would then fail
    // the comparisons with this position.
    window->move(window->pos() + QPoint(23, 11));
    const QPoint place = window->pos();

    // A second choice while shown: the same window, where it is.
    item->trigger();
    QCOMPARE(windowsTitled(), QList<QWidget *>{window});
    QVERIFY(window->isVisible());
    QCOMPARE(window->pos(), place);

    // Minimised, then chosen: back as it was.
    window->setWindowState(Qt::WindowMinimized);
    // The choice has to lift the minimised state itself, as merely showing a minimised window
    // would leave it minimised.
    item->trigger();
    QVERIFY(!window->isMinimized());
    QCOMPARE(window->pos(), place);

    // Closed, then chosen: shown again where it was left.
    QVERIFY(window->close());
    // Closing has to hide the window and not delete it, because the same object is used and
    // compared again below.
    QVERIFY(!window->isVisible());
    item->trigger();
    QVERIFY(window->isVisible());
    QCOMPARE(window->pos(), place);
    QCOMPARE(windowsTitled(), QList<QWidget *>{window});
}

void TestPanelMenus::extrasWithoutTheirWindowDoNothing()
{
    m_run->start();
    // Two ways of having no window: a function that returns null, and for the calendar an empty
    // function that must not be called.
    MainForm->setFontViewerWindow([]() -> QWidget * { return nullptr; });
    MainForm->setCalendarWindow({});
    // Counted after the start and before the choices, so an item that made a window of its own,
    // even a hidden one, would raise the number.
    const int windows = QApplication::topLevelWidgets().size();
    extrasItem(QStringLiteral("フォントビューワ(&F)"))->trigger();
    extrasItem(QStringLiteral("カレンダー(&D)"))->trigger();
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
    QVERIFY(MainForm->isVisible());
}

void TestPanelMenus::checkableItemsSwitchAndAreSaved_data()
{
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QByteArray>("stored"); // lines of section "MainForm"
    QTest::addColumn<bool>("checked");      // at the first showing
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("saved"); // after one choice, a second one returns to the stored state
    QTest::addColumn<int>("savedAgain");

    // Switching on from the first run saves 1, switching off again saves 0; the row with a stored
    // 1 goes the other way round.
    QTest::newRow("いつも手前に表示, first run")
        << QByteArray("TopMost1") << QByteArray() << false << QByteArray("TopMost") << 1 << 0;
    QTest::newRow("いつも手前に表示, stored on")
        << QByteArray("TopMost1") << QByteArray("\"TopMost\"=\"1\"\n") << true
        << QByteArray("TopMost") << 0 << 1;
    QTest::newRow("居眠り, first run")
        << QByteArray("Doze1") << QByteArray() << false << QByteArray("Doze") << 5 << 0;
    // Any stored length of 17 minutes is lost by switching off: the first choice saves 0, and the
    // second saves the standard 5, not 17.
    QTest::newRow("居眠り, stored 17 minutes")
        << QByteArray("Doze1") << QByteArray("\"Doze\"=\"17\"\n") << true << QByteArray("Doze") << 0
        << 5;
    // 99 is not accepted as a length and counts as off, so the first choice switches dozing on and
    // saves 5.
    QTest::newRow("居眠り, stored 99 minutes: off")
        << QByteArray("Doze1") << QByteArray("\"Doze\"=\"99\"\n") << false << QByteArray("Doze")
        << 5 << 0;
}

void TestPanelMenus::checkableItemsSwitchAndAreSaved()
{
    QFETCH(QByteArray, item);
    QFETCH(QByteArray, stored);
    QFETCH(bool, checked);
    QFETCH(QByteArray, value);
    QFETCH(int, saved);
    QFETCH(int, savedAgain);

    QVERIFY(m_run->writeMainForm(stored));
    m_run->start();
    // Between 「おまけ(&O)」 and 「終了 ( &X )」, with no separator.
    const QList<QAction *> items = part<QMenu>("PopupMenu1")->actions();
    QCOMPARE(items.at(4), part<QMenu>("O1")->menuAction());
    QCOMPARE(items.at(5)->text(), QStringLiteral("いつも手前に表示(&T)"));
    QCOMPARE(items.at(6)->text(), QStringLiteral("居眠り(&Z)"));
    QCOMPARE(items.at(7), part<QAction>("owari"));

    QAction *action = part<QAction>(item.constData());
    QVERIFY(action->isCheckable());
    QCOMPARE(action->isChecked(), checked);
    // Each pass makes one choice, saves, restarts and looks again, so the value has to survive
    // both the writing and the reading. With 17 stored, the passes expect 0 and then 5.
    for (const int expected : {saved, savedAgain}) {
        action->trigger();
        // The saved number doubles as the state: 0 is unchecked, anything else checked.
        QCOMPARE(action->isChecked(), expected != 0);
        MainForm->FormCloseQuery();
        QCOMPARE(m_run->stored("MainForm", value.constData()), expected);
        m_run->stop();
        m_run->start();
        // The action found earlier belonged to the panel that was stopped, so it is looked up
        // again in the new one before it is used.
        action = part<QAction>(item.constData());
        QCOMPARE(action->isChecked(), expected != 0);
    }
}

QTEST_MAIN(TestPanelMenus)
#include "tst_panelmenus.moc"
