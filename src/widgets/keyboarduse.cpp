/*
 * Adds keyboard behaviour to existing widgets from outside, through a shortcut and two event
 * filters, so no control has to be subclassed. Both filters depend on the window's
 * WA_KeyboardFocusChange attribute: FocusShower sets it when focus arrives without the mouse, and
 * FocusFramePainter draws its rectangle only while it is set. The helper objects are children of
 * the window or control they serve and are deleted with it.
 */
#include "widgets/keyboarduse.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QShortcut>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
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
            // Mouse, Tab and shortcut focus carry other reasons and are left to the toolkit's own
            // handling.
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::OtherFocusReason) {
                m_window->setAttribute(Qt::WA_KeyboardFocusChange);
                // The attribute alone repaints nothing, so the control is asked to draw itself
                // again with it set.
                if (auto *widget = qobject_cast<QWidget *>(watched))
                    widget->update();
            }
        }
        return false;
    }

private:
    QWidget *const m_window;
};

// Lets the control paint itself, then draws the focus over it, still inside the
// control's paint event.
class FocusFramePainter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *control = qobject_cast<QWidget *>(watched);
        // m_painting lets the nested paint event below through to the control; without it this
        // filter would send itself paint events endlessly.
        if (event->type() != QEvent::Paint || m_painting || !control || !control->hasFocus() ||
            !control->window()->testAttribute(Qt::WA_KeyboardFocusChange))
            return false;
        m_painting = true;
        QCoreApplication::sendEvent(control, event);
        m_painting = false;
        QStylePainter painter(control);
        QStyleOptionFocusRect focus;
        focus.initFrom(control);
        focus.rect = control->rect().adjusted(2, 2, -2, -2);
        focus.backgroundColor = control->palette().color(QPalette::Button);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        // The control has already painted through the nested event; passing this one on would
        // paint it again, over the frame.
        return true;
    }

private:
    bool m_painting = false;
};
} // namespace

void openContextMenusWithShiftF10(QWidget *window)
{
    auto *shortcut = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), window);
    QObject::connect(shortcut, &QShortcut::activated, window, [window] {
        QWidget *target = QApplication::focusWidget();
        // With no focus, or focus in another window, the window itself gets the request.
        if (!target || target->window() != window)
            target = window;
        // Where the Menu key would open it: at the text cursor, else mid-control.
        const QRect cursor = target->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QPoint at = cursor.isValid() ? cursor.center() : target->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
    });
}

void drawFocusFrame(QWidget *control)
{
    control->installEventFilter(new FocusFramePainter(control));
}

void showFocusFromTheStart(QWidget *window)
{
    auto *shower = new FocusShower(window);
    for (QWidget *child : window->findChildren<QWidget *>()) {
        // Only controls that exist at the time of the call are watched; those belonging to child
        // dialogs, which are windows of their own, are left out.
        if (child->focusPolicy() != Qt::NoFocus && child->window() == window)
            child->installEventFilter(shower);
    }
}
