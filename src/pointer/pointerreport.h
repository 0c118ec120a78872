#pragma once

#include "pointerbusnames.h"

#include <QObject>
#include <QPoint>

// The object a desktop script calls with the pointer's place. Script engines
// pass numbers as doubles, so both signatures are taken.
class PointerReport : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kavrel.Pupix2.Pointer")

public:
    using QObject::QObject;

public slots:
    void Moved(int x, int y);
    void Moved(double x, double y);

signals:
    void reported(QPoint position);
};
