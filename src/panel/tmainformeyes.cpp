// The control panel's hold on the eyes: their shapes, and what the frame loop draws them with.
#include "eye/teyewindow.h"
#include "frameloop/eyeframeloop.h"
#include "panel/eyesfromsettings.h"
#include "panel/tmainform.h"
#include "widgets/tupdown.h"

#include <QCheckBox>
#include <QMenu>
#include <QScrollBar>
#include <QSlider>

void TMainForm::createFrameLoop()
{
    // Both timers are armed with the window; the frame tick waits for the eye windows.
    m_loop = new EyeFrameLoop(&m_eyes, this);
    // The tick's first step: the panel shown or hidden as FVis says.
    connect(m_loop, &EyeFrameLoop::tickStarting, this, [this] { setVisible(m_settings.vis); });
}

void TMainForm::setEyeWindows(TEyeWindow *left, TEyeWindow *right)
{
    m_eyes.attach(left, right);
    m_eyes.setKeptAbove(m_settings.topMost);
    connect(&m_eyes, &EyePair::doubleClicked, this, &TMainForm::eyeDoubleClicked);
    connect(&m_eyes, &EyePair::menuRequested, this,
            [this](QPoint globalPos) { PopupMenu1->exec(globalPos); });
    refreshEyes();
}

void TMainForm::setPointerSource(PointerSource *pointer)
{
    m_loop->setPointerSource(pointer);
}

PanelSettings TMainForm::settingsOnControls() const
{
    PanelSettings s = m_settings;
    // The outline follows the bars, which take the record's sizes at the first showing.
    s.width = ScrollBar1->value();
    s.pupixh = ScrollBar2->value();
    s.kuromeSize = kuromeSize->value();
    s.hiritu = ScrollBar3->value();
    s.lkakudo = Lkakudo->position();
    s.rkakudo = Rkakudo->position();
    s.rinkaku = rinkaku->value();
    return s;
}

// The eye windows take their size from the outline that a refresh builds, so
// the new width or height reaches them through the refresh.
void TMainForm::refreshEyes()
{
    refreshEye(EyeSide::Left);
    refreshEye(EyeSide::Right);
}

void TMainForm::refreshEye(EyeSide side)
{
    if (m_holdRefresh) {
        m_refreshWanted = true;
        return;
    }
    m_eyes.setShape(side, eyeShape(settingsOnControls(), side));
    m_loop->wake();
}

void TMainForm::lookChanged()
{
    m_loop->setLook(eyeLook(settingsOnControls()));
}

void TMainForm::eyeDoubleClicked()
{
    show();
    m_settings.vis = true;
}
