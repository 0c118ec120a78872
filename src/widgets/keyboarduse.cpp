#include "widgets/keyboarduse.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QShortcut>
#include <QWidget>

namespace {
class FocusShower : public QObject
{
public:
    explicit FocusShower(QWidget *window) : QObject(window), m_window(window) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::OtherFocusReason) {
                m_window->setAttribute(Qt::WA_KeyboardFocusChange);
                if (auto *widget = qobject_cast<QWidget *>(watched))
                    widget->update();
            }
        }
        return false;
    }

private:
    QWidget *const m_window;
};
} // namespace

void openContextMenusWithShiftF10(QWidget *window)
{
    auto *shortcut = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), window);
    QObject::connect(shortcut, &QShortcut::activated, window, [window] {
        QWidget *target = QApplication::focusWidget();
        if (!target || target->window() != window)
            target = window;
        // Where the Menu key would open it: at the text cursor, else mid-control.
        QRect cursor = target->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QPoint at = cursor.isValid() ? cursor.center() : target->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
    });
}

void showFocusFromTheStart(QWidget *window)
{
    auto *shower = new FocusShower(window);
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (child->focusPolicy() != Qt::NoFocus && child->window() == window)
            child->installEventFilter(shower);
    }
}
