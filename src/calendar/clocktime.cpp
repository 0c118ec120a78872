/*
 * Formats clock readings and finds hour boundaries from their date and time fields.
 */
#include "calendar/clocktime.h"

QString clockText(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

bool isHourChange(const QDateTime &previous, const QDateTime &now)
{
    return previous.date() != now.date() || previous.time().hour() != now.time().hour();
}

int msecsToNextHour(const QDateTime &now)
{
    constexpr int kHour = 60 * 60 * 1000;
    const QTime time = now.time();
    // At 10:59:59.500 this is 3599500, leaving 500; on the hour it is 0, leaving a full hour.
    const int intoHour = (time.minute() * 60 + time.second()) * 1000 + time.msec();
    return kHour - intoHour;
}
