#pragma once

#include "pointer/buspointerfeed.h"

#include <QDBusConnection>

// The pointer as our GNOME Shell extension reports it: GetPointer() once at
// start, then its Moved(ii) signal.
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
    QDBusConnection m_bus;
    bool m_running = false;
    int m_generation = 0;
};
