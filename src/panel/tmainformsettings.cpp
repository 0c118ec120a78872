// The control panel's settings: loaded at creation, saved by the close query.
#include "panel/dozeclock.h"
#include "panel/hiddenwindowkeeper.h"
#include "panel/tmainform.h"
#include "settings/eyeplacesettings.h"
#include "settings/settingskeypath.h"
#include "settings/settingsstore.h"
#include "widgets/tupdown.h"
#include "widgets/windowplace.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QLineEdit>
#include <QScrollBar>
#include <QSlider>

void TMainForm::FormCreate(const PanelSettings &stored, SeenValues seen)
{
    m_seen = std::move(seen);
    const QTime now = QDateTime::currentDateTimeUtc().time();
    m_random.seed(static_cast<std::mt19937::result_type>(now.msecsSinceStartOfDay()));

    const PanelSettings defaults;
    FSizeOffset = 0;
    FVis = defaults.vis;
    FPea = defaults.pea;
    FMabataki = defaults.mabataki;
    FBlink = BlinkState();
    FMonoEye = defaults.monoEye;
    FShirome = defaults.shirome;
    FKurome = defaults.kurome;
    FMabuta = defaults.mabuta;
    FEyeHeight = defaults.pupixh;
    FDozeLid = DozeLid();
    applySettings(stored);
}

PanelSettings TMainForm::currentSettings() const
{
    PanelSettings s;
    s.vis = FVis;
    s.shirome = FShirome;
    s.kurome = FKurome;
    s.mabuta = FMabuta;
    s.mabataki = FMabataki;
    s.pea = FPea;
    s.monoEye = FMonoEye;
    // Read from the keeper: a hidden panel's own place may be the window manager's.
    const QPoint place = m_keeper->place();
    s.top = place.y();
    s.kuromeSize = kuromeSize->value();
    s.hiritu = ScrollBar3->value();
    s.left = place.x();
    s.width = FEyeWidth;
    s.pupixh = FEyeHeight;
    s.lkakudo = Lkakudo->position();
    s.rkakudo = Rkakudo->position();
    s.rinkaku = rinkaku->value();
    s.shut = FShut;
    s.topMost = FTopMost;
    s.doze = FDoze;
    return s;
}

void TMainForm::applySettings(const PanelSettings &s)
{
    FVis = s.vis;
    FShirome = s.shirome;
    FKurome = s.kurome;
    FMabuta = s.mabuta;
    FMabataki = s.mabataki;
    FPea = s.pea;
    FMonoEye = s.monoEye;
    FEyeWidth = s.width;
    FEyeHeight = s.pupixh;
    FShut = s.shut;
    FTopMost = s.topMost;
    TopMost1->setChecked(FTopMost);
    m_eyes.setKeptAbove(FTopMost);
    FDoze = s.doze;
    Doze1->setChecked(FDoze != 0);
    m_doze->setMinutes(FDoze);
    // Positions are clamped into the controls' ranges without running any handler.
    const QSignalBlocker blockLeft(Edit1), blockRight(Edit2);
    kuromeSize->setValue(s.kuromeSize);
    ScrollBar3->setValue(s.hiritu);
    // The spin boxes keep a signed 16-bit position.
    Lkakudo->setPosition(static_cast<qint16>(s.lkakudo));
    Rkakudo->setPosition(static_cast<qint16>(s.rkakudo));
    rinkaku->setValue(s.rinkaku);
    const QRect place = onScreenWindowPlace(QPoint(s.left, s.top), size(), kDesignedPlace);
    m_keeper->setPlace(place.topLeft());
}

void TMainForm::saveSettings()
{
    auto store = openSettingsStore(kSettingsKeyPath, m_seen);
    savePanelSettings(*store, currentSettings());
    store->close();
}

void TMainForm::FormCloseQuery()
{
    saveSettings();
    m_eyes.hide();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // The window stays as it is: the program ends once the close query has run, and it runs
    // once. A failing save stops the query there, so the eye windows keep the places on file;
    // the program still ends, and whoever ends it reports the error.
    event->ignore();
    if (m_closing)
        return;
    m_closing = true;
    try {
        FormCloseQuery();
    } catch (const StoreError &error) {
        emit closeFailed(QString::fromUtf8(error.what()), QString::fromStdString(error.detail()));
    } catch (const std::exception &error) {
        emit closeFailed(QString::fromUtf8(error.what()), QString());
    }
    emit closeAccepted();
}
