#pragma once

#include "pointer/pointerbusnames.h"

#include <QDBusContext>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>

// The object a desktop script calls with the pointer's place, and with the
// size of the whole screen in the script's measure. Script engines pass
// numbers as doubles, so both signatures are taken. Anyone on the session bus
// can call it: only calls from the desktop's own connection count.
class PointerReport : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kavrel.Pupix2.Pointer")

public:
    using QObject::QObject;

    // The unique bus name of the connection the script runs in; calls from
    // any other are ignored, and all of them until this is set.
    void acceptFrom(const QString &sender) { m_sender = sender; }

public slots:
    void Moved(int x, int y);
    void Moved(double x, double y);
    void Screen(int width, int height);
    void Screen(double width, double height);

signals:
    void reported(QPointF position);
    void screenReported(QSizeF size);

private:
    bool fromDesktop() const;

    QString m_sender;
};
