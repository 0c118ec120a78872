#pragma once

#include "pointer/pointerbusnames.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>

// The object a desktop script calls with the pointer's place, and with the
// size of the whole screen in the script's measure. Script engines pass
// numbers as doubles, so both signatures are taken.
class PointerReport : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kavrel.Pupix2.Pointer")

public:
    using QObject::QObject;

public slots:
    void Moved(int x, int y);
    void Moved(double x, double y);
    void Screen(int width, int height);
    void Screen(double width, double height);

signals:
    void reported(QPointF position);
    void screenReported(QSizeF size);
};
