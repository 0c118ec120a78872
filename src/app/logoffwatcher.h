#pragma once

#include <QObject>

class QSocketNotifier;
class TMainForm;

// Turns the end of the session (SIGTERM, SIGINT, SIGHUP) into a signal on the
// user-interface thread, and the session manager's save request (a checkpoint
// or the first step of logging off) into another. One instance at a time.
class LogoffWatcher : public QObject
{
    Q_OBJECT

public:
    explicit LogoffWatcher(QObject *parent = nullptr);
    ~LogoffWatcher() override;

    // The end of the session closes the control panel, whose close query saves
    // and ends the program; a save request only saves its settings. The session
    // manager ends the session itself afterwards if it means to.
    void attach(TMainForm *panel);

signals:
    void logoffRequested();
    void saveRequested();

private:
    QSocketNotifier *m_notifier = nullptr;
};
