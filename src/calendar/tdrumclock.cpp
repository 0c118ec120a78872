/*
 * Keeps the last reading of the time, paints it as a row of drum cells and signals when the hour
 * changes. Both timers, being shown and a change of the window's state all lead to readTime(),
 * which replaces the reading, asks for a repaint if the text differs, resets the timers and then
 * emits the signal. scheduleTimers() leaves one of the two timers running, chosen by whether the
 * clock is on screen.
 */
#include "calendar/tdrumclock.h"

#include "calendar/clocktime.h"
#include "calendar/drumclockaccessible.h"
#include "faces/japanesefaces.h"
#include "widgets/namedobject.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

namespace {
constexpr int kTickMsecs = 250;
// Woken just past the hour; an early wake-up only re-arms for the rest.
constexpr int kHourSlackMsecs = 50;
const QColor kSilver(192, 192, 192);
} // namespace

TDrumClock::TDrumClock(QWidget *parent)
    : QWidget(parent), m_source([] { return QDateTime::currentDateTime(); })
{
    DrumClockAccessible::install();
    m_tickTimer = named(new QTimer(this), "tickTimer");
    m_tickTimer->setInterval(kTickMsecs);
    connect(m_tickTimer, &QTimer::timeout, this, &TDrumClock::readTime);

    m_hourTimer = named(new QTimer(this), "hourTimer");
    m_hourTimer->setSingleShot(true);
    // A coarse timer may be off by 5 %, minutes on an hour; this one wakes once an hour.
    m_hourTimer->setTimerType(Qt::PreciseTimer);
    connect(m_hourTimer, &QTimer::timeout, this, &TDrumClock::readTime);

    setFont(windowFont(kWindowFace, 20));

    // The reading comes before the timers, since the wait for the next hour is counted from it.
    m_shown = m_source();
    scheduleTimers();
}

void TDrumClock::setTimeSource(TimeSource source)
{
    m_source = std::move(source);
    // The source is called at once, so it must not be empty. A jump to another hour here emits no
    // hourChanged.
    m_shown = m_source();
    scheduleTimers();
    update();
}

void TDrumClock::readTime()
{
    const QDateTime previous = m_shown;
    m_shown = m_source();
    // Several ticks fall within one second; comparing the text keeps the repaints to those that
    // show something new.
    if (clockText(m_shown.time()) != clockText(previous.time()))
        update();
    // The hour timer is single-shot, so each reading must arm it again while the clock is off
    // screen.
    scheduleTimers();
    if (isHourChange(previous, m_shown))
        emit hourChanged(m_shown, previous);
}

bool TDrumClock::onScreen() const
{
    return isVisible() && !window()->isMinimized();
}

void TDrumClock::scheduleTimers()
{
    if (onScreen()) {
        m_hourTimer->stop();
        // Starting an active timer would begin its interval anew, so frequent outside calls to
        // readTime() could hold the tick back.
        if (!m_tickTimer->isActive())
            m_tickTimer->start();
    } else {
        m_tickTimer->stop();
        // At 09:59:30.000 the wait is 30 000 + 50 ms.
        m_hourTimer->start(msecsToNextHour(m_shown) + kHourSlackMsecs);
    }
}

void TDrumClock::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Minimising hides nothing to the widget itself; its window tells.
    if (window() != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        if (m_watchedWindow != this)
            m_watchedWindow->installEventFilter(this);
    }
    // Catches up with the time that passed unseen and swaps the hour timer for the tick.
    readTime();
}

void TDrumClock::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    scheduleTimers();
}

bool TDrumClock::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::WindowStateChange)
        readTime();
    // The event is only observed; the window still gets it.
    return QWidget::eventFilter(watched, event);
}

QSize TDrumClock::sizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 24, 41);
}

void TDrumClock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect face = rect();
    painter.fillRect(face, kSilver);
    painter.setPen(kSilver);
    painter.drawRect(face.adjusted(0, 0, -1, -1));

    const QString text = clockText(m_shown.time());
    const QFontMetrics metrics(font());
    const int digitWidth = metrics.horizontalAdvance(QLatin1Char('0'));
    const int colonWidth = metrics.horizontalAdvance(QLatin1Char(':')) + 2;
    const int cellWidth = digitWidth + 6;
    // A face 41 high with a font 30 high gives min(35, 38) = 35, leaving 3 pixels above and below.
    const int cellHeight = qMin(face.height() - 6, metrics.height() + 8);
    int rowWidth = 0;
    // These steps must match those of the drawing loop, or the row sits off centre. With digits 10
    // wide and colons 5, the row is 6 * 17 + 2 * 7 = 116.
    for (const QChar c : text)
        rowWidth += c.isDigit() ? cellWidth + 1 : colonWidth;
    int x = face.left() + (face.width() - rowWidth) / 2;
    const int top = face.top() + (face.height() - cellHeight) / 2;
    // The Active group keeps the ink the same when the window loses the focus.
    const QColor ink = palette().color(QPalette::Active, QPalette::Highlight);

    // Each digit sits on a drum: dark at its rims, lit across the middle.
    QLinearGradient drum(0, top, 0, top + cellHeight);
    drum.setColorAt(0.0, QColor(96, 96, 96));
    drum.setColorAt(0.35, QColor(250, 250, 250));
    drum.setColorAt(0.65, QColor(232, 232, 232));
    drum.setColorAt(1.0, QColor(96, 96, 96));

    painter.setFont(font());
    for (const QChar c : text) {
        if (!c.isDigit()) {
            painter.setPen(ink);
            painter.drawText(QRect(x, top, colonWidth, cellHeight), Qt::AlignCenter, QString(c));
            x += colonWidth;
            continue;
        }
        const QRect cell(x, top, cellWidth, cellHeight);
        painter.fillRect(cell, drum);
        painter.setPen(QColor(64, 64, 64));
        // A one-pixel outline reaches a pixel past its rectangle's width and height, hence the -1
        // to stay inside the cell.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.setPen(ink);
        painter.drawText(cell, Qt::AlignCenter, QString(c));
        x += cellWidth + 1;
    }
}
