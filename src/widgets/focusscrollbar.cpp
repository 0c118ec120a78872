/*
 * Makes a scroll bar a Tab stop with a drawn focus frame, and handles plain Left and Right on a
 * horizontal bar itself, leaving other keys to QScrollBar.
 */
#include "widgets/focusscrollbar.h"

#include "widgets/keyboarduse.h"

#include <QKeyEvent>

FocusScrollBar::FocusScrollBar(QWidget *parent) : QScrollBar(parent)
{
    setFocusPolicy(Qt::TabFocus);
    drawFocusFrame(this);
}

void FocusScrollBar::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (orientation() == Qt::Horizontal && event->modifiers() == Qt::NoModifier &&
        (key == Qt::Key_Left || key == Qt::Key_Right)) {
        // Right-to-left layouts put the minimum at the right, so there Right gives true != true,
        // which is false, and steps the value down.
        const bool towardsMaximum = (key == Qt::Key_Right) != isRightToLeft();
        triggerAction(towardsMaximum ? SliderSingleStepAdd : SliderSingleStepSub);
        event->accept();
        return;
    }
    QScrollBar::keyPressEvent(event);
}
