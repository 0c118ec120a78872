#pragma once

#include "settings/seenvalues.h"
#include "ui_tcalendarform.h"

#include <QWidget>

class QDateTime;

// The calendar: a month calendar opened at today above a running drum clock.
// Created hidden at start-up; closing it only hides it, and saves its place.
class TCalendarForm : public QWidget, private Ui::TCalendarForm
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
    void prepareCalendar();
    void showYearInJapanese();
    void dxfClock1HourChange(const QDateTime &now, const QDateTime &previous); // each new hour

    SeenValues m_seen; // what the store held of the calendar's place as last read or written
};

extern TCalendarForm *CalendarForm;
