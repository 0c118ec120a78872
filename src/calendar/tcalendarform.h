#pragma once

#include "settings/seenvalues.h"

#include <QWidget>

class QCalendarWidget;
class QDateTime;
class QFrame;
class TDrumClock;

// The calendar: a month calendar opened at today above a running drum clock.
// Created hidden at start-up; closing it only hides it, and saves its place.
class TCalendarForm : public QWidget
{
    Q_OBJECT

public:
    TCalendarForm();
    ~TCalendarForm() override;

    // Restores the stored place and opens the calendar at today. Store errors
    // propagate after the place read so far is applied.
    void FormCreate(); // the place stored as "Top", "Left" under Kavrel\Calendar
    // Saves the window's place. Store errors propagate.
    void FormCloseQuery(); // each closing: the place back to the store

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void showYearInJapanese();
    void dxfClock1HourChange(const QDateTime &now, const QDateTime &previous); // each new hour

    QFrame *Panel1 = nullptr;                 // holds the month
    QCalendarWidget *MonthCalendar = nullptr; // the month, opened at today
    QFrame *Panel2 = nullptr;                 // holds the clock
    TDrumClock *dxfClock1 = nullptr;          // the running drum clock

    SeenValues m_seen; // what the store held of the calendar's place as last read or written
};

extern TCalendarForm *CalendarForm;
