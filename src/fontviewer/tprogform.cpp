#include "fontviewer/tprogform.h"

#include "faces/japanesefaces.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QThread>
#include <QWindow>

QPointer<TProgForm> ProgForm;

namespace {
// A window manager maps a new window within a few frames; without one to map
// it, the build goes on unseen rather than wait.
constexpr int kExposureWaitMs = 2000;
} // namespace

TProgForm::TProgForm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("ProgForm"));
    const QString caption = QStringLiteral("しばらくお待ちください");
    setWindowTitle(caption);
    setFixedSize(267, 125);
    QFont font(installedFace(kWindowFace));
    font.setPixelSize(24);

    // A navy caption over a white copy one pixel right and one pixel up.
    Label1 = new QLabel(caption, this);
    Label1->setGeometry(24, 16, 220, 24);
    Label1->setFont(font);
    QPalette white = Label1->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(white);
    Label2 = new QLabel(caption, this);
    Label2->setGeometry(23, 17, 220, 24);
    Label2->setFont(font);
    QPalette navy = Label2->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Label2->setPalette(navy);
    Label2->setAttribute(Qt::WA_TranslucentBackground);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(16, 56, 225, 17);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setAccessibleName(QStringLiteral("進行状況"));

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TProgForm::showPainted()
{
    show();
    QWindow *window = windowHandle();
    // Window-system and posted events only: no input, no timer and no socket
    // (the log-off signal among them) acts before the build has begun.
    const QDeadlineTimer deadline(kExposureWaitMs);
    while (window && !window->isExposed() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::ExcludeSocketNotifiers |
                                        QEventLoop::X11ExcludeTimers);
        if (!window->isExposed())
            QThread::msleep(1);
    }
    repaint();
}
