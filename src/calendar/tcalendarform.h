#pragma once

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
    void FormCreate();
    // Saves the window's place. Store errors propagate.
    void FormCloseQuery();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void showYearInJapanese();
    void dxfClock1HourChange(const QDateTime &now, const QDateTime &previous);

    QFrame *Panel1 = nullptr;
    QCalendarWidget *MonthCalendar = nullptr;
    QFrame *Panel2 = nullptr;
    TDrumClock *dxfClock1 = nullptr;
};

extern TCalendarForm *CalendarForm;
