/*
 * Asks the session bus in steps whether a StatusNotifierItem host is present, answering false at
 * the first step that fails; the tray icon's activation handler uses the result to decide whether
 * a single click shows the panel.
 */
#include "trayactivation.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QVariant>

bool trayIsNotifierHost()
{
    // The same question the toolkit asks when it chooses the D-Bus tray.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    // A failed query yields a default false, so it counts as no watcher.
    if (!bus.interface()->isServiceRegistered(watcher).value())
        return false;
    QDBusInterface properties(watcher, QStringLiteral("/StatusNotifierWatcher"),
                              QStringLiteral("org.freedesktop.DBus.Properties"), bus);
    const QDBusReply<QVariant> registered = properties.call(
        QStringLiteral("Get"), watcher, QStringLiteral("IsStatusNotifierHostRegistered"));
    return registered.isValid() && registered.value().toBool();
}
