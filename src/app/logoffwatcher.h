#pragma once

#include <QObject>

class QSocketNotifier;
class TMainForm;

// Turns the end of the session (SIGTERM, SIGINT, SIGHUP, or the session manager's quit) into a
// signal on the user-interface thread, and the session manager's save request (a checkpoint or
// the first step of logging off) into another. One instance at a time; made before the windows,
// so that an end requested during start-up is remembered until there is a panel to close.
class LogoffWatcher : public QObject
{
    Q_OBJECT

public:
    explicit LogoffWatcher(QObject *parent = nullptr);
    ~LogoffWatcher() override;

    // The end of the session closes the control panel, whose close query saves and ends the
    // program (at once when the end was asked for before); a save request only saves its
    // settings, with any error written to standard error, since no one may be waited on then.
    // The session manager ends the session itself afterwards if it means to.
    void attach(TMainForm *panel);

    // The end of the session has been asked for.
    bool isLogoffRequested() const { return m_requested; }

signals:
    void logoffRequested();
    void saveRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void requestLogoff();

    QSocketNotifier *m_notifier = nullptr;
    bool m_requested = false;
};
