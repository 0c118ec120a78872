#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QTimer>

// When the eyes doze off: a number of minutes after the pointer last moved. One
// single-shot timer waits out the whole spell, and the frame tick's look at the
// pointer only notes the time of a move, so waiting adds no wake-ups.
class DozeClock : public QObject
{
    Q_OBJECT

public:
    explicit DozeClock(QObject *parent = nullptr);

    // 0: never; the spell starts anew from now.
    void setMinutes(int minutes);
    // The frame tick's look at the pointer. Returns whether it moved since the last look.
    bool look(QPoint pointer);

signals:
    // The spell has passed without motion.
    void dozedOff();

private:
    void arm();
    void timeUp();

    QTimer m_timer;
    QElapsedTimer m_sinceMotion;
    QPoint m_pointer;
    bool m_looked = false;
    int m_minutes = 0;
};
