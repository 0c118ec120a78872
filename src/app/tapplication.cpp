#include "tapplication.h"

#include "logoffwatcher.h"
#include "tlefteye.h"
#include "tmainform.h"
#include "trighteye.h"

#include <QDir>
#include <QMessageBox>
#include <QSessionManager>
#include <exception>

namespace {
const QString kTitle = QStringLiteral("Pupix2");
} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(kTitle);
    setQuitOnLastWindowClosed(false);
    // The help document is installed beside the program.
    m_helpFile = QDir(applicationDirPath()).filePath(QStringLiteral("help/pupix.html"));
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

template <typename Handler> void TApplication::guarded(Handler handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        showError(QString::fromUtf8(error.what()));
    }
}

void TApplication::createWindows()
{
    MainForm = new TMainForm;
    MainForm->setHelpFile(m_helpFile);
    guarded([] { MainForm->FormCreate(); });

    LeftEye = new TLeftEye(MainForm);
    guarded([] { LeftEye->FormCreate(); });
    LeftEye->show();

    RightEye = new TRightEye(MainForm);
    guarded([] { RightEye->FormCreate(); });
    RightEye->show();
}

void TApplication::destroyWindows()
{
    // The last created goes first; the control panel, and with it the tray icon, goes last.
    delete RightEye;
    RightEye = nullptr;
    delete LeftEye;
    LeftEye = nullptr;
    delete MainForm;
    MainForm = nullptr;
}

int TApplication::run()
{
    createWindows();

    // exit() rather than quit(): quitting would first ask every window to close again.
    connect(
        MainForm, &TMainForm::closeAccepted, this, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    // Logging off runs the same close query as closing the control panel.
    LogoffWatcher logoff;
    connect(&logoff, &LogoffWatcher::logoffRequested, MainForm, &QWidget::close);
    connect(this, &QGuiApplication::commitDataRequest, MainForm,
            [](QSessionManager &) { MainForm->close(); });

    MainForm->show();
    exec();
    destroyWindows();
    return 0;
}
