#pragma once

#include "pointer/buspointerfeed.h"

#include <QDBusConnection>

// The pointer as our GNOME Shell extension reports it: GetPointer() once at
// start, then its Moved(ii) signal. The extension runs inside GNOME Shell, so
// only the connection owning the shell's name is listened to: another client
// that took the extension's name, or sends signals of that shape, is not.
class GnomeShellFeed : public BusPointerFeed
{
    Q_OBJECT

public:
    explicit GnomeShellFeed(const QDBusConnection &bus, QObject *parent = nullptr);

    QString serviceName() const override;
    void start() override;
    void stop() override;

private slots:
    void moved(int x, int y);

private:
    void listenTo(const QString &shell);

    QDBusConnection m_bus;
    QString m_shell;
    bool m_running = false;
    int m_generation = 0;
};
