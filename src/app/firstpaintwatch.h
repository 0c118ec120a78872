#pragma once

#include <QObject>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs `then` once on a later turn of the event loop, when each of the given windows has
// painted, or after `patience` ms where one never does (a window manager holding a window
// back). Parented to the first window: it goes with it.
class FirstPaintWatch : public QObject
{
    Q_OBJECT

public:
    FirstPaintWatch(const QList<QWidget *> &windows, int patience, std::function<void()> then);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finish();

    QSet<QObject *> m_waiting;
    QTimer m_patience;
    std::function<void()> m_then;
};
