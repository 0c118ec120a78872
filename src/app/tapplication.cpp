#include "tapplication.h"

#include "logoffwatcher.h"
#include "qttranslations.h"
#include "tmainform.h"
#include "windowset.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <exception>

namespace {
const QString kTitle = QStringLiteral("Pupix2");
} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(kTitle);
    setQuitOnLastWindowClosed(false);
    installQtJapanese(this);
    // Built, the help document sits beside the program; installed, in the data folder, found
    // from the program's own place so that any install prefix works.
    const QDir programFolder(applicationDirPath());
    const QString besideProgram = programFolder.filePath(QStringLiteral("help/pupix.html"));
    m_helpFile =
        QFileInfo::exists(besideProgram)
            ? besideProgram
            : QDir::cleanPath(programFolder.filePath(QStringLiteral(PUPIX2_INSTALLED_HELP)));
}

TApplication::~TApplication() = default;

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        showError(QString::fromUtf8(error.what()));
    }
    return true;
}

void TApplication::showError(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, kTitle, message, QMessageBox::Ok);
    box.exec();
}

int TApplication::run()
{
    createWindowSet(
        [](const std::exception &error) { showError(QString::fromUtf8(error.what())); });
    MainForm->setHelpFile(m_helpFile);

    // exit() rather than quit(): quitting would first ask every window to close again.
    connect(
        MainForm, &TMainForm::closeAccepted, this, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    // Logging off runs the same close query as closing the control panel; a
    // save request of the session manager that does not end the session only saves.
    LogoffWatcher logoff;
    logoff.attach(MainForm);

    MainForm->show();
    exec();
    destroyWindowSet();
    return 0;
}
