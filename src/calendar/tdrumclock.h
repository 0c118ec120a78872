#pragma once

#include <QDateTime>
#include <QWidget>
#include <functional>

class QTimer;

// A digital clock drawn as a row of drum cells, "hh:mm:ss". While it is on
// screen it re-reads the time every 250 ms; while hidden or minimised only one
// timer runs, to the next change of the hour, so hour changes are still
// signalled at no cost in between.
class TDrumClock : public QWidget
{
    Q_OBJECT

public:
    using TimeSource = std::function<QDateTime()>;

    explicit TDrumClock(QWidget *parent = nullptr);

    // Where the clock reads the time; the local time unless set. Reads it at once.
    void setTimeSource(TimeSource source);
    // The time as the source gives it now.
    QDateTime currentTime() const { return m_source(); }
    // The time on the face.
    QDateTime shownTime() const { return m_shown; }
    // Reads the time, signals a change of the hour and redraws what changed.
    // The timers call it; so may anyone who knows the time has moved.
    void readTime();

    QSize sizeHint() const override;

signals:
    void hourChanged(const QDateTime &now, const QDateTime &previous);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool onScreen() const;
    void scheduleTimers();

    TimeSource m_source;
    QDateTime m_shown;
    QTimer *m_tickTimer = nullptr;
    QTimer *m_hourTimer = nullptr;
    QWidget *m_watchedWindow = nullptr;
};
