/*
 * Starts with one asynchronous question for the current place, then forwards the Moved signals as
 * they come. Both paths end in positionArrived() and both check m_running, so a report delivered
 * after stop() goes no further.
 */
#include "pointer/gnomeshellfeed.h"

#include "pointer/pointerbusnames.h"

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
    // Subscribing comes before asking, so a move made while the answer is under way is not missed.
    m_bus.connect(PointerBusNames::service, PointerBusNames::path, PointerBusNames::interfaceName,
                  QStringLiteral("Moved"), this, SLOT(moved(int, int)));

    const QDBusMessage ask = QDBusMessage::createMethodCall(
        PointerBusNames::service, PointerBusNames::path, PointerBusNames::interfaceName,
        QStringLiteral("GetPointer"));
    auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(ask), this);
    // Each start and stop raises the number. After start (1), stop (2) and start (3), a late
    // answer to the first question still carries 1 and is dropped, though m_running is true again.
    const int generation = ++m_generation;
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, pending, generation] {
        pending->deleteLater();
        const QDBusPendingReply<int, int> reply = *pending;
        if (generation == m_generation && m_running && reply.isValid())
            emit positionArrived(QPoint(reply.argumentAt<0>(), reply.argumentAt<1>()));
    });
}

void GnomeShellFeed::stop()
{
    if (!m_running)
        return;
    m_running = false;
    ++m_generation;
    m_bus.disconnect(PointerBusNames::service, PointerBusNames::path,
                     PointerBusNames::interfaceName, QStringLiteral("Moved"), this,
                     SLOT(moved(int, int)));
}

void GnomeShellFeed::moved(int x, int y)
{
    if (m_running)
        emit positionArrived(QPoint(x, y));
}
