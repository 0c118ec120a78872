/*
 * Checks choosePointerFeed as a truth table: a row gives three facts about the session and the
 * feed expected for them. Wayland is the gate, as both rows without it expect None whatever shell
 * is present, and KWin then goes before GNOME Shell.
 */
#include "pointer/pointerfeedkind.h"

#include <QTest>

class TestPointerFeedKind : public QObject
{
    Q_OBJECT

private slots:
    void choosesFeed_data();
    void choosesFeed();
};

void TestPointerFeedKind::choosesFeed_data()
{
    QTest::addColumn<bool>("wayland");
    QTest::addColumn<bool>("kwin");
    QTest::addColumn<bool>("gnomeShell");
    QTest::addColumn<PointerFeedKind>("expected");

    using enum PointerFeedKind;
    QTest::newRow("X11 session with KWin keeps the X11 query") << false << true << false << None;
    QTest::newRow("X11 session with GNOME Shell keeps the X11 query")
        << false << false << true << None;
    QTest::newRow("Wayland under KWin takes the script") << true << true << false << KWinScript;
    QTest::newRow("Wayland under GNOME Shell watches the extension")
        << true << false << true << GnomeShellExtension;
    QTest::newRow("KWin wins when both are on the bus") << true << true << true << KWinScript;
    QTest::newRow("other Wayland desktop keeps the X11 query") << true << false << false << None;
}

void TestPointerFeedKind::choosesFeed()
{
    QFETCH(bool, wayland);
    QFETCH(bool, kwin);
    QFETCH(bool, gnomeShell);
    QFETCH(PointerFeedKind, expected);

    // The braces fill the argument by position, so the order here must follow its declaration; two
    // swapped bools would still compile.
    QCOMPARE(choosePointerFeed({wayland, kwin, gnomeShell}), expected);
}

QTEST_APPLESS_MAIN(TestPointerFeedKind)
#include "tst_pointerfeedkind.moc"
