#pragma once

#include <QDateTime>
#include <QString>

// The clock's text: hours, minutes and seconds, two digits each ("hh:mm:ss").
QString clockText(const QTime &time);

// Whether two readings of the clock fall into different hours. The date
// counts too, so a reading a whole day later is a change as well.
bool isHourChange(const QDateTime &previous, const QDateTime &now);

// Milliseconds from `now` to the start of its next hour (1 .. 3 600 000).
int msecsToNextHour(const QDateTime &now);
