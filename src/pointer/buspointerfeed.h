#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

// A desktop service that reports the pointer's place over the session bus.
// It is worth starting only while serviceName() is on the bus.
class BusPointerFeed : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QString serviceName() const = 0;
    // Begins reporting: the current place soon after, then every move.
    // positionArrived() comes only between start() and stop().
    virtual void start() = 0;
    // Ends reporting; does nothing when not started.
    virtual void stop() = 0;

signals:
    void positionArrived(QPoint position);
};
