#include "panel/contextmenurouting.h"

#include <QWidget>

void routeContextMenusToWindow(QWidget *window)
{
    // A widget without a context menu of its own passes the request to its parent.
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (!child->isWindow() && child->window() == window)
            child->setContextMenuPolicy(Qt::NoContextMenu);
    }
}
