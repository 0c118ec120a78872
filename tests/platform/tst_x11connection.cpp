// The one native event filter behind every X11 watch: each live watch hears each X event once,
// a watch ended while an event is handed round hears no more, and off X11 there is no
// connection to ask atoms of.
#include "platform/x11/x11connection.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QTest>
#include <memory>
#include <vector>

namespace {
// Hands `event` to the application's native event filters as the xcb platform does.
void deliver(xcb_generic_event_t event, const QByteArray &type = "xcb_generic_event_t")
{
    qintptr result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent(type, &event, &result);
}

xcb_generic_event_t eventOfType(uint8_t type)
{
    xcb_generic_event_t event = {};
    event.response_type = type;
    return event;
}
} // namespace

class TestX11Connection : public QObject
{
    Q_OBJECT

private slots:
    void everyWatchHearsEachEventOnce();
    void aWatchEndedWhileEventsAreHandedRoundHearsNoMore();
    void watchesAfterTheLastOneEndedStillHear();
    void offX11ThereIsNoConnectionNorAtom();
};

void TestX11Connection::everyWatchHearsEachEventOnce()
{
    std::vector<uint8_t> first, second;
    X11EventWatch a([&](const xcb_generic_event_t &e) { first.push_back(e.response_type); });
    X11EventWatch b([&](const xcb_generic_event_t &e) { second.push_back(e.response_type); });
    deliver(eventOfType(XCB_CONFIGURE_NOTIFY));
    deliver(eventOfType(XCB_PROPERTY_NOTIFY));
    // Another platform's messages are not X events.
    deliver(eventOfType(XCB_REPARENT_NOTIFY), "windows_generic_MSG");
    const std::vector<uint8_t> expected{XCB_CONFIGURE_NOTIFY, XCB_PROPERTY_NOTIFY};
    QCOMPARE(first, expected);
    QCOMPARE(second, expected);
}

void TestX11Connection::aWatchEndedWhileEventsAreHandedRoundHearsNoMore()
{
    int heardByLater = 0;
    int heardBySelfEnding = 0;
    std::unique_ptr<X11EventWatch> later;
    std::unique_ptr<X11EventWatch> selfEnding;
    X11EventWatch ender([&](const xcb_generic_event_t &) { later.reset(); });
    selfEnding = std::make_unique<X11EventWatch>([&](const xcb_generic_event_t &) {
        ++heardBySelfEnding;
        selfEnding.reset();
    });
    later = std::make_unique<X11EventWatch>([&](const xcb_generic_event_t &) { ++heardByLater; });
    deliver(eventOfType(XCB_CONFIGURE_NOTIFY));
    deliver(eventOfType(XCB_CONFIGURE_NOTIFY));
    QCOMPARE(heardByLater, 0);
    QCOMPARE(heardBySelfEnding, 1);
}

void TestX11Connection::watchesAfterTheLastOneEndedStillHear()
{
    int heard = 0;
    {
        X11EventWatch only([&](const xcb_generic_event_t &) { ++heard; });
        deliver(eventOfType(XCB_CONFIGURE_NOTIFY));
    }
    deliver(eventOfType(XCB_CONFIGURE_NOTIFY));
    QCOMPARE(heard, 1);
    X11EventWatch again([&](const xcb_generic_event_t &) { ++heard; });
    deliver(eventOfType(XCB_CONFIGURE_NOTIFY));
    QCOMPARE(heard, 2);
}

void TestX11Connection::offX11ThereIsNoConnectionNorAtom()
{
    QVERIFY(!x11Connection());
    QCOMPARE(x11Atom(X11Atom::NetWmState), xcb_atom_t(XCB_ATOM_NONE));
}

QTEST_MAIN(TestX11Connection)
#include "tst_x11connection.moc"
