#pragma once

#include <QScrollBar>

// A scroll bar that Tab reaches (a click leaves the focus where it was), that
// shows the focus the keyboard gave it, which the styles do not draw on scroll
// bars, and whose right arrow key moves it right (Qt's turns a horizontal bar's
// arrow keys round). Page Down and the down arrow step up, as on Windows.
class FocusScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    explicit FocusScrollBar(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
