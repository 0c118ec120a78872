// The control panel's hold on the eyes: their shapes, the frame tick and the blink timer.
#include "eye/raster.h"
#include "eye/teyewindow.h"
#include "panel/dozeclock.h"
#include "panel/frametickpace.h"
#include "panel/tmainform.h"
#include "pointer/pointersource.h"
#include "widgets/namedobject.h"
#include "widgets/tupdown.h"

#include <QCheckBox>
#include <QMenu>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>

void TMainForm::createTimers()
{
    // Both timers are armed with the window; the frame tick waits for the eye windows.
    Timer1 = named(new QTimer(this), "Timer1");
    m_pace = new FrameTickPace(Timer1, this);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
    Timer1->start();
    Timer2 = named(new QTimer(this), "Timer2");
    Timer2->setInterval(10000);
    connect(Timer2, &QTimer::timeout, this, &TMainForm::Timer2Timer);
    Timer2->start();
    m_doze = new DozeClock(this);
    connect(m_doze, &DozeClock::dozedOff, this, &TMainForm::dozeOff);
}

void TMainForm::setEyeWindows(TEyeWindow *left, TEyeWindow *right)
{
    m_eyes.attach(left, right);
    m_eyes.setKeptAbove(FTopMost);
    connect(&m_eyes, &EyePair::doubleClicked, this, &TMainForm::eyeDoubleClicked);
    connect(&m_eyes, &EyePair::placeChanged, this, &TMainForm::wakeFrameTick);
    connect(&m_eyes, &EyePair::menuRequested, this,
            [this](QPoint globalPos) { PopupMenu1->exec(globalPos); });
    refreshEyes();
}

void TMainForm::setPointerSource(PointerSource *pointer)
{
    m_pace->setPointerSource(pointer);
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
    m_eyes.setShape(side, eyeShape(side));
    wakeFrameTick();
}

EyeShape TMainForm::eyeShape(EyeSide side) const
{
    return {ScrollBar1->value(), ScrollBar2->value(),
            side == EyeSide::Left ? Lkakudo->position() : Rkakudo->position()};
}

void TMainForm::eyeDoubleClicked()
{
    show();
    FVis = true;
}

EyeLook TMainForm::eyeLook() const
{
    return {colorFromBgr(FShirome), colorFromBgr(FKurome), colorFromBgr(FMabuta),
            rinkaku->value(),       kuromeSize->value(),   ScrollBar3->value()};
}

void TMainForm::Timer1Timer()
{
    // Ticks may arrive while an error box runs during start-up.
    PointerSource *pointerSource = m_pace->pointerSource();
    if (!m_eyes.isComplete() || !pointerSource)
        return;

    setVisible(FVis);
    if (CheckBox1->isChecked())
        m_eyes.dock();

    const QPoint pointer = pointerSource->position();
    // The first motion opens dozing eyes.
    if (m_doze->look(pointer))
        FDozeLid.wake(FBlink);
    const bool changed = m_eyes.showFrames(eyeLook(), pointer, FBlink, FDozeLid);
    FBlink.advance();
    FDozeLid.advance();
    // Closed lids change nothing more: the tick rests as on any still desktop.
    m_pace->settle(changed, FBlink.FBlinking, pointer);
}

bool TMainForm::isFrameTickIdle() const
{
    return m_pace->isIdle();
}

void TMainForm::wakeFrameTick()
{
    m_pace->wake();
}

void TMainForm::Timer2Timer()
{
    // Dozing eyes do not blink.
    if (FDozeLid.isDown())
        return;
    Timer2->setInterval(blinkTimerTick(FBlink, [this](int n) { return random(n); }));
    wakeFrameTick();
}

void TMainForm::dozeOff()
{
    // The blink under way gives way to the doze's lid.
    FBlink = BlinkState();
    FDozeLid.dozeOff();
    wakeFrameTick();
}

int TMainForm::random(int n)
{
    return std::uniform_int_distribution<int>(0, n - 1)(m_random);
}
