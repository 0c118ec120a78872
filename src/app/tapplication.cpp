#include "app/tapplication.h"

#include "app/errorline.h"
#include "app/logoffwatcher.h"
#include "app/programfile.h"
#include "app/qttranslations.h"
#include "app/settingssnapshot.h"
#include "app/terminationwatch.h"
#include "app/windowset.h"
#include "panel/tmainform.h"
#include "platform/terminationsignals.h"
#include "widgets/errorreport.h"
#include "widgets/pupixicon.h"
#include "widgets/windowaccessible.h"

#include <QAbstractEventDispatcher>
#include <QMessageBox>
#include <cstdlib>
#include <exception>

namespace {
// How long a termination signal waits for the user-interface thread before the settings are
// saved from another thread, and then for the program to end: within two seconds in all.
constexpr std::chrono::milliseconds kAnswerPatience{1500};
constexpr std::chrono::milliseconds kTeardownPatience{400};
} // namespace

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv), m_snapshot(std::make_shared<SettingsSnapshot>())
{
    setApplicationName(programTitle());
    // Every handler that loads or saves hands its error here.
    setErrorReporter([this](const std::exception &error) {
        report(QString::fromUtf8(error.what()), errorDetail(error));
    });
    // Every window carries the program's icon, the extras' and the dialogs' too.
    setWindowIcon(pupixIcon());
    setQuitOnLastWindowClosed(false);
    installQtJapanese(this);
    exposePlainWindowsAsWindows();
    // Installed, the help document is in the data folder.
    m_helpFile =
        programFile(QStringLiteral("help/pupix.html"), QStringLiteral(PUPIX2_INSTALLED_HELP));
}

TApplication::~TApplication()
{
    setErrorReporter({});
}

void TApplication::report(const QString &message, const QString &detail)
{
    if (m_unattended) {
        logError(message, detail);
        return;
    }
    QMessageBox box(QMessageBox::Critical, programTitle(), message, QMessageBox::Ok);
    m_openBoxes.append(&box);
    box.exec();
    m_openBoxes.removeAll(&box);
}

void TApplication::stopWaitingOnPeople()
{
    m_unattended = true;
    // A box closed unread still tells its error, where a log can keep it.
    for (const QPointer<QMessageBox> &box : std::as_const(m_openBoxes)) {
        if (!box)
            continue;
        logError(box->text());
        box->done(QMessageBox::Ok);
    }
}

int TApplication::run()
{
    // Made first: an end of the session during start-up closes any error box at once, and the
    // close query runs as soon as the windows exist.
    LogoffWatcher logoff;
    connect(&logoff, &LogoffWatcher::logoffRequested, this, &TApplication::stopWaitingOnPeople);
    std::unique_ptr<TerminationWatch> watch;
    if (const int fd = terminationWatchSocket(); fd >= 0) {
        watch = std::make_unique<TerminationWatch>(
            [fd] { return awaitTerminationSignal(fd); }, kAnswerPatience, kTeardownPatience,
            [snapshot = m_snapshot] { return snapshot->save(); },
            [](int exitCode) { std::_Exit(exitCode); });
    }
    m_watch = watch.get();

    // The eyes first; the control panel follows once they have painted.
    createWindowSetEyesFirst(reportError, [this, &logoff] { attachPanel(logoff); });
    const int exitCode = exec();
    destroyWindowSet();
    m_watch = nullptr;
    return exitCode;
}

void TApplication::attachPanel(LogoffWatcher &logoff)
{
    MainForm->setHelpFile(m_helpFile);

    connect(MainForm, &TMainForm::closeFailed, this,
            [this](const QString &message, const QString &detail) {
                m_saveFailed = true;
                report(message, detail);
            });
    // exit() rather than quit(): quitting would first ask every window to close again.
    connect(
        MainForm, &TMainForm::closeAccepted, this,
        [this] {
            const int exitCode = m_saveFailed ? 1 : 0;
            if (m_watch)
                m_watch->answered(exitCode);
            QCoreApplication::exit(exitCode);
        },
        Qt::QueuedConnection);
    // Logging off runs the same close query as closing the control panel; a
    // save request of the session manager that does not end the session only saves.
    logoff.attach(MainForm);
    keepSettingsReady();

    MainForm->show();
}

void TApplication::keepSettingsReady()
{
    // After each turn of the event loop, whatever handler ran: a change needs no hook of its own.
    const auto take = [this] {
        if (MainForm)
            m_snapshot->update(settingsAsTheyStand());
    };
    take();
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            take);
    if (m_watch)
        m_watch->ready();
}
