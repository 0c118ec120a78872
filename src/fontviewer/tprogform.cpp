#include "fontviewer/tprogform.h"

#include "faces/japanesefaces.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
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
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setupUi(this);
    // A navy caption over a white copy one pixel right and one pixel up, in the window face.
    QFont font(installedFace(kWindowFace));
    font.setPixelSize(24);
    Label1->setFont(font);
    Label2->setFont(font);
    Label2->setAttribute(Qt::WA_TranslucentBackground);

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
