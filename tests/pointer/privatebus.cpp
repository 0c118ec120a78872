/*
 * Runs a dbus-daemon as a child process for the object's lifetime and keeps the address it prints
 * as its first line.
 */
#include "privatebus.h"

#include <QDeadlineTimer>

PrivateBus::PrivateBus()
{
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
    m_daemon.setReadChannel(QProcess::StandardOutput);
    const QDeadlineTimer deadline(10000);
    while (!m_daemon.canReadLine() && !deadline.hasExpired() &&
           m_daemon.state() != QProcess::NotRunning)
        m_daemon.waitForReadyRead(int(deadline.remainingTime()));
    // Stays empty if the daemon cannot start or prints nothing within the ten seconds.
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(3000))
        m_daemon.kill();
    m_daemon.waitForFinished(3000);
}
