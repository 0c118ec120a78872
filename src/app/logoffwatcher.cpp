/*
 * Two sources lead to one request: termination signals, read from a descriptor through a socket
 * notifier, and the application's quit event, caught by an event filter. Both set a flag and emit
 * a signal that closes the attached panel. Save requests take a path of their own that never sets
 * the flag.
 */
#include "app/logoffwatcher.h"

#include "app/errorline.h"
#include "panel/tmainform.h"
#include "platform/terminationsignals.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <exception>

LogoffWatcher::LogoffWatcher(QObject *parent) : QObject(parent)
{
    if (qGuiApp) {
        connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager &) { emit saveRequested(); });
        // The session manager's quit arrives as the application's quit event.
        qGuiApp->installEventFilter(this);
    }
    const int fd = catchTerminationSignals();
    if (fd < 0)
        return;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this, fd] {
        drainTerminationSignals(fd);
        requestLogoff();
    });
}

LogoffWatcher::~LogoffWatcher()
{
    // Deleted by hand, since a child would go only after this body, still watching the descriptor
    // while the signals are released.
    delete m_notifier;
    releaseTerminationSignals();
}

void LogoffWatcher::attach(TMainForm *panel)
{
    connect(this, &LogoffWatcher::logoffRequested, panel, &QWidget::close);
    connect(this, &LogoffWatcher::saveRequested, panel, [panel] {
        try {
            panel->saveSettings();
        } catch (const std::exception &error) {
            logError(error);
        }
    });
    // A request emitted before the connection above never reached this panel. Queued, so the
    // caller finishes setting the panel up first.
    if (m_requested)
        QMetaObject::invokeMethod(
            panel, [panel] { panel->close(); }, Qt::QueuedConnection);
}

bool LogoffWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qGuiApp && event->type() == QEvent::Quit) {
        requestLogoff();
        return true; // the panel's close query ends the program, not a close of every window
    }
    return QObject::eventFilter(watched, event);
}

void LogoffWatcher::requestLogoff()
{
    m_requested = true;
    emit logoffRequested();
}
