#include "widgets/windowaccessible.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {
QAccessibleInterface *plainWindowInterface(const QString &className, QObject *object)
{
    // Asked once per class of the object's ancestry; dialogs and main windows
    // have been answered by the toolkit before QWidget itself is asked.
    if (className != QLatin1String("QWidget"))
        return nullptr;
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget || !widget->isWindow())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}
} // namespace

void exposePlainWindowsAsWindows()
{
    QAccessible::installFactory(plainWindowInterface);
}
