#pragma once

// Notes the windows that have had their first paint; install it on the
// application to see which windows a step has put on screen.

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <set>

class PaintWatch : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            painted.insert(static_cast<QWidget *>(watched)->window());
        return false;
    }
    std::set<QWidget *> painted;
};
