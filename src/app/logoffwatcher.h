#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the end of the session (SIGTERM, SIGINT, SIGHUP) into a signal on the
// user-interface thread. One instance at a time.
class LogoffWatcher : public QObject
{
    Q_OBJECT

public:
    explicit LogoffWatcher(QObject *parent = nullptr);
    ~LogoffWatcher() override;

signals:
    void logoffRequested();

private:
    QSocketNotifier *m_notifier = nullptr;
};
