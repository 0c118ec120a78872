// The session manager's save request saves the settings and leaves the
// program running; only the end of the session closes it, however early it comes.
#include "app/logoffwatcher.h"
#include "platform/terminationsignals.h"
#include "support/panelfixture.h"

#include <QScrollBar>
#include <QSessionManager>
#include <QSignalSpy>
#include <QTest>
#include <csignal>

class TestSessionSave : public QObject
{
    Q_OBJECT

private slots:
    void saveRequestOrEnd_data();
    void saveRequestOrEnd();
    void sessionEndRunsTheCloseQuery_data();
    void sessionEndRunsTheCloseQuery();
};

void TestSessionSave::saveRequestOrEnd_data()
{
    QTest::addColumn<bool>("sessionEnds");
    QTest::addColumn<int>("saveRequests");
    QTest::newRow("a checkpoint saves and goes on") << false << 1;
    QTest::newRow("each checkpoint saves the values of its moment") << false << 2;
    QTest::newRow("the end of the session saves and closes") << true << 0;
}

void TestSessionSave::saveRequestOrEnd()
{
    QFETCH(bool, sessionEnds);
    QFETCH(int, saveRequests);

    PanelRun run;
    QVERIFY(run.isValid());
    run.start();
    LogoffWatcher watcher;
    watcher.attach(MainForm);
    QSignalSpy closed(MainForm, &TMainForm::closeAccepted);
    // The application's own session manager object, as the platform hands it over.
    auto *manager = qApp->findChild<QSessionManager *>();
    QVERIFY(manager);

    for (int i = 1; i <= saveRequests; ++i) {
        const int ratio = 100 + 10 * i;
        part<QScrollBar>("ScrollBar3")->setValue(ratio);
        emit qApp->commitDataRequest(*manager);
        QCOMPARE(run.stored("MainForm", "hiritu"), ratio);
    }
    if (sessionEnds) {
        part<QScrollBar>("ScrollBar3")->setValue(170);
        ::raise(SIGTERM);
        QTRY_COMPARE(closed.count(), 1);
        QCOMPARE(run.stored("MainForm", "hiritu"), 170);
        QVERIFY(!LeftEye->isVisible());
        QVERIFY(!RightEye->isVisible());
        return;
    }
    // Still running: nothing closed, the eyes still shown and their places not written.
    QTest::qWait(50);
    QCOMPARE(closed.count(), 0);
    QVERIFY(MainForm->isVisible());
    QVERIFY(LeftEye->isVisible());
    QVERIFY(RightEye->isVisible());
    QCOMPARE(run.stored("LeftEye", "left"), std::nullopt);
}

enum class SessionEnd { Signal, SignalBeforeWindows, SessionManagerQuit };

void TestSessionSave::sessionEndRunsTheCloseQuery_data()
{
    QTest::addColumn<SessionEnd>("end");
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SessionEnd::Signal << SIGTERM;
    QTest::newRow("SIGHUP") << SessionEnd::Signal << SIGHUP;
    QTest::newRow("SIGTERM before the windows exist waits for them")
        << SessionEnd::SignalBeforeWindows << SIGTERM;
    QTest::newRow("SIGINT before the windows exist waits for them")
        << SessionEnd::SignalBeforeWindows << SIGINT;
    QTest::newRow("the session manager's quit") << SessionEnd::SessionManagerQuit << 0;
}

void TestSessionSave::sessionEndRunsTheCloseQuery()
{
    QFETCH(SessionEnd, end);
    QFETCH(int, signal);

    // As main does first of all: the signal is held, not acted on by default (which would end
    // this test process).
    if (end == SessionEnd::SignalBeforeWindows) {
        catchTerminationSignals();
        ::raise(signal);
    }
    PanelRun run;
    QVERIFY(run.isValid());
    LogoffWatcher watcher;
    run.start();
    part<QScrollBar>("ScrollBar3")->setValue(150);
    QSignalSpy closed(MainForm, &TMainForm::closeAccepted);
    watcher.attach(MainForm);
    if (end == SessionEnd::Signal)
        ::raise(signal);
    if (end == SessionEnd::SessionManagerQuit) {
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
    }
    QTRY_COMPARE(closed.count(), 1);
    QVERIFY(watcher.isLogoffRequested());
    // The close query ran: settings saved, eyes hidden.
    QCOMPARE(run.stored("MainForm", "hiritu"), 150);
    QVERIFY(!LeftEye->isVisible());
    QVERIFY(!RightEye->isVisible());
}

QTEST_MAIN(TestSessionSave)
#include "tst_sessionsave.moc"
