#pragma once

#include <QScrollBar>

// A scroll bar that Tab reaches (a click leaves the focus where it was) and that
// shows the focus the keyboard gave it, which the styles do not draw on scroll bars.
class FocusScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    explicit FocusScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
