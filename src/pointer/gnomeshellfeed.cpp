/*
 * Turns the D-Bus reports of a GNOME Shell extension into positionArrived(). start() asks the bus
 * which connection owns the shell's name, listenTo() subscribes to that connection's Moved signal
 * and asks it once for the current place, and both signal and answer end in moved(). The calls are
 * asynchronous, so m_running and m_generation decide whether a late answer still counts.
 */
#include "pointer/gnomeshellfeed.h"

#include "pointer/pointerbusnames.h"
#include "pointer/screenclamp.h"
#include "pointer/screendevicepoint.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

GnomeShellFeed::GnomeShellFeed(const QDBusConnection &bus, QObject *parent)
    : BusPointerFeed(parent), m_bus(bus)
{
}

QString GnomeShellFeed::serviceName() const
{
    return PointerBusNames::service;
}

void GnomeShellFeed::start()
{
    if (m_running)
        return;
    m_running = true;
    QDBusMessage owner = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    owner << QString(PointerBusNames::gnomeShell);
    auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(owner), this);
    // Tells runs apart where m_running cannot: from zero, start, stop, start takes the count
    // through 1, 2 and 3, so an answer to the first lookup carries 1 and is dropped although the
    // feed is running again.
    const int generation = ++m_generation;
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending, generation] {
        pending->deleteLater();
        const QDBusPendingReply<QString> reply = *pending;
        if (generation == m_generation && m_running && reply.isValid())
            listenTo(reply.value());
    });
}

void GnomeShellFeed::listenTo(const QString &shell)
{
    m_shell = shell;
    // Subscribed before the place is asked for, so that a move made while the answer is under way
    // is not missed.
    m_bus.connect(m_shell, PointerBusNames::path, PointerBusNames::interfaceName,
                  QStringLiteral("Moved"), this, SLOT(moved(int, int)));

    const QDBusMessage ask = QDBusMessage::createMethodCall(m_shell, PointerBusNames::path,
                                                            PointerBusNames::interfaceName,
                                                            QStringLiteral("GetPointer"));
    auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(ask), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this, pending, generation = m_generation] {
                pending->deleteLater();
                const QDBusPendingReply<int, int> reply = *pending;
                if (generation == m_generation && m_running && reply.isValid())
                    moved(reply.argumentAt<0>(), reply.argumentAt<1>());
            });
}

void GnomeShellFeed::stop()
{
    if (!m_running)
        return;
    m_running = false;
    ++m_generation;
    // Empty while the owner lookup is unanswered or after it failed; nothing was subscribed then.
    if (!m_shell.isEmpty())
        m_bus.disconnect(m_shell, PointerBusNames::path, PointerBusNames::interfaceName,
                         QStringLiteral("Moved"), this, SLOT(moved(int, int)));
    m_shell.clear();
}

void GnomeShellFeed::moved(int x, int y)
{
    if (m_running)
        emit positionArrived(clampToScreen(QPointF(x, y), screenDeviceSize()).toPoint());
}
