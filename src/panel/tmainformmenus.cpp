// The control panel's menus and tray icon, and what their items do.
#include "frameloop/eyeframeloop.h"
#include "panel/launcher.h"
#include "panel/thelpform.h"
#include "panel/tmainform.h"
#include "panel/trayactivation.h"
#include "widgets/errorreport.h"
#include "widgets/namedobject.h"
#include "widgets/pupixicon.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSystemTrayIcon>

namespace {
// Shows the one window of its kind (made by `source` the first time), or brings
// it to the front when it is already shown; a minimised window comes back as it was.
void showAndRaise(const TMainForm::WindowSource &source)
{
    // An empty std::function throws when called, so a source that was never set counts as no
    // window and the menu item does nothing.
    QWidget *window = source ? source() : nullptr;
    if (!window)
        return;
    // Clearing just this bit keeps the others: Maximized | Minimized comes back as Maximized.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
} // namespace

void TMainForm::createMenus()
{
    connect(CloseC1, &QAction::triggered, this, &TMainForm::CloseC1Click);
    connect(HelpH1, &QAction::triggered, this, &TMainForm::HelpH1Click);
    // A plain QWidget has no menu bar area of its own, so the layout reserves the room above the
    // controls.
    panelLayout->setMenuBar(MainMenu1);

    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    help1 = named(PopupMenu1->addAction(QStringLiteral("ヘルプ ( &H )")), "help1");
    cont = named(PopupMenu1->addAction(QStringLiteral("コントロールパネル ( &C )")), "cont");
    N1 = named(PopupMenu1->addAction(QStringLiteral("目を閉じる")), "N1");
    N2 = named(PopupMenu1->addAction(QStringLiteral("目を開く")), "N2");
    // One of N1 and N2 is enabled at a time. FormShow relies on this: it triggers N1 for a stored
    // shut state only while N1 is still enabled.
    N2->setEnabled(false);
    O1 = named(PopupMenu1->addMenu(QStringLiteral("おまけ(&O)")), "O1");
    F1 = named(O1->addAction(QStringLiteral("フォントビューワ(&F)")), "F1");
    C1 = named(O1->addAction(QStringLiteral("電卓(&C)")), "C1");
    M1 = named(O1->addAction(QStringLiteral("メモ帳(&M)")), "M1");
    D1 = named(O1->addAction(QStringLiteral("カレンダー(&D)")), "D1");
    Explore1 = named(O1->addAction(QStringLiteral("エクスプローラ(&E)")), "Explore1");
    TopMost1 = named(PopupMenu1->addAction(QStringLiteral("いつも手前に表示(&T)")), "TopMost1");
    TopMost1->setCheckable(true);
    Doze1 = named(PopupMenu1->addAction(QStringLiteral("居眠り(&Z)")), "Doze1");
    Doze1->setCheckable(true);
    owari = named(PopupMenu1->addAction(QStringLiteral("終了 ( &X )")), "owari");
    connect(help1, &QAction::triggered, this, &TMainForm::help1Click);
    connect(cont, &QAction::triggered, this, &TMainForm::contClick);
    connect(N1, &QAction::triggered, this, &TMainForm::N1Click);
    connect(N2, &QAction::triggered, this, &TMainForm::N2Click);
    // Connected to triggered, not toggled: setChecked does not emit triggered, so applySettings
    // can set the check marks without running handlers that would flip the settings.
    connect(TopMost1, &QAction::triggered, this, &TMainForm::TopMost1Click);
    connect(Doze1, &QAction::triggered, this, &TMainForm::Doze1Click);
    connect(owari, &QAction::triggered, this, &TMainForm::owariClick);
    connect(F1, &QAction::triggered, this, &TMainForm::F1Click);
    connect(C1, &QAction::triggered, this, &TMainForm::C1Click);
    connect(M1, &QAction::triggered, this, &TMainForm::M1Click);
    connect(D1, &QAction::triggered, this, &TMainForm::D1Click);
    connect(Explore1, &QAction::triggered, this, &TMainForm::Explore1Click);
}

void TMainForm::createTrayIcon()
{
    LMDTrayIcon1 = named(new QSystemTrayIcon(pupixIcon(), this), "LMDTrayIcon1");
    LMDTrayIcon1->setToolTip(QStringLiteral("ピュピクス"));
    LMDTrayIcon1->setContextMenu(PopupMenu1);
    // The host question is put once, as the lambda is made, and its answer is kept for the icon's
    // life.
    connect(LMDTrayIcon1, &QSystemTrayIcon::activated, this,
            [this, notifierHost = trayIsNotifierHost()](QSystemTrayIcon::ActivationReason reason) {
                if (trayActivationShowsPanel(reason, notifierHost))
                    LMDTrayIcon1Click();
            });
}

void TMainForm::contextMenuEvent(QContextMenuEvent *event)
{
    // A menu asked for by key has no useful pointer position, so it opens at the client area's top
    // left corner.
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(0, 0))
                                                                     : event->globalPos();
    PopupMenu1->exec(at);
}

void TMainForm::help1Click()
{
    // Made at the first request and kept as a child of the panel, so later requests reuse the same
    // window.
    if (!m_helpForm)
        m_helpForm = new THelpForm(this);
    m_helpForm->showContents(m_helpFile);
}

void TMainForm::HelpH1Click()
{
    help1Click();
}

void TMainForm::contClick()
{
    show();
    raise();
    activateWindow();
    // The frame tick calls setVisible with this flag, so showing the panel without setting it
    // would let the next tick hide it again.
    m_settings.vis = true;
}

void TMainForm::N1Click()
{
    // When hiding fails, the early return leaves the menu items and the stored shut flag as they
    // were.
    if (!reportingErrors([this] { m_eyes.hide(); }))
        return;
    N1->setEnabled(false);
    N2->setEnabled(true);
    m_settings.shut = true;
}

void TMainForm::N2Click()
{
    if (!reportingErrors([this] {
            m_eyes.setVisible(EyeSide::Right, true);
            m_eyes.setVisible(EyeSide::Left, LeftCheck->isChecked());
        }))
        return;
    N1->setEnabled(true);
    N2->setEnabled(false);
    m_settings.shut = false;
}

void TMainForm::TopMost1Click()
{
    // The record decides, not the action's own check mark, which Qt has already flipped;
    // setChecked then brings the mark into line with the record.
    m_settings.topMost = !m_settings.topMost;
    TopMost1->setChecked(m_settings.topMost);
    m_eyes.setKeptAbove(m_settings.topMost);
}

void TMainForm::Doze1Click()
{
    // Any non-zero time turns to 0, and 0 turns to dozeChosenMinutes, so a different stored time
    // is not restored by switching off and on.
    m_settings.doze = m_settings.doze ? 0 : PanelSettings::dozeChosenMinutes;
    Doze1->setChecked(m_settings.doze != 0);
    m_loop->setDozeMinutes(m_settings.doze);
}

void TMainForm::owariClick()
{
    // Goes through closeEvent, which ignores the event but runs the save once and emits
    // closeAccepted; the window itself is not closed here.
    close();
}

void TMainForm::CloseC1Click()
{
    close();
}

void TMainForm::LMDTrayIcon1Click()
{
    // Brought to the front with the keyboard, as from the popup menu: the user asked
    // for it, and its default button is to answer the Enter key at once.
    show();
    raise();
    activateWindow();
    m_settings.vis = true;
}

void TMainForm::F1Click()
{
    showAndRaise(m_fontViewer);
}

void TMainForm::C1Click()
{
    launch(LaunchTarget::Calculator);
}

void TMainForm::M1Click()
{
    launch(LaunchTarget::TextEditor);
}

void TMainForm::D1Click()
{
    showAndRaise(m_calendar);
}

void TMainForm::Explore1Click()
{
    launch(LaunchTarget::FileManager);
}
