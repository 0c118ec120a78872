#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <memory>

class LogoffWatcher;
class QMessageBox;
class SettingsSnapshot;
class TerminationWatch;

// The application object: identity, the window set, and the error box that
// shows the error a handler reports (see widgets/errorreport.h) before the program goes on.
//
// Ending: a close the user asked for shows a failed save's error box once and then ends; the
// end of the session (a termination signal, the session manager) never waits on a person: it
// closes any error box, writes errors to standard error, and ends. Either way the exit code is
// non-zero when the settings could not be saved.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    // Creates the window set, runs the message loop, tears down. Returns the exit code.
    int run();

    const QString &helpFile() const { return m_helpFile; }

private:
    // Shows `message` in the error box captioned with the application title; once the session
    // is ending, writes it with `detail` to standard error instead.
    void report(const QString &message, const QString &detail);
    // Ties the control panel, once made, to the help document, the session and the end.
    void attachPanel(LogoffWatcher &logoff);
    // The end of the session was asked for: from now on nothing waits on a person.
    void stopWaitingOnPeople();
    // Keeps the settings as they stand ready for a termination the user-interface thread cannot
    // answer (see TerminationWatch).
    void keepSettingsReady();

    QString m_helpFile;
    bool m_unattended = false;
    bool m_saveFailed = false;
    QList<QPointer<QMessageBox>> m_openBoxes;
    // Shared with the watch's thread, which may still save from it while this object goes.
    std::shared_ptr<SettingsSnapshot> m_snapshot;
    TerminationWatch *m_watch = nullptr; // while run() runs, where signals are caught
};
