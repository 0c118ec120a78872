// The control panel's settings: loaded at creation, saved by the close query.
#include "frameloop/eyeframeloop.h"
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
    m_loop->seed(static_cast<std::mt19937::result_type>(now.msecsSinceStartOfDay()));
    FSizeOffset = 0;
    applySettings(stored);
}

PanelSettings TMainForm::currentSettings() const
{
    PanelSettings s = settingsOnControls();
    // The sizes as the record keeps them: before the first showing the bars have yet to take them.
    s.width = m_settings.width;
    s.pupixh = m_settings.pupixh;
    // Read from the keeper: a hidden panel's own place may be the window manager's.
    const QPoint place = m_keeper->place();
    s.top = place.y();
    s.left = place.x();
    return s;
}

void TMainForm::applySettings(const PanelSettings &s)
{
    m_settings = s;
    TopMost1->setChecked(s.topMost);
    m_eyes.setKeptAbove(s.topMost);
    Doze1->setChecked(s.doze != 0);
    m_loop->setDozeMinutes(s.doze);
    // Positions are clamped into the controls' ranges without running any handler.
    const QSignalBlocker blockLeft(Edit1), blockRight(Edit2);
    kuromeSize->setValue(s.kuromeSize);
    ScrollBar3->setValue(s.hiritu);
    // The spin boxes keep a signed 16-bit position.
    Lkakudo->setPosition(static_cast<qint16>(s.lkakudo));
    Rkakudo->setPosition(static_cast<qint16>(s.rkakudo));
    rinkaku->setValue(s.rinkaku);
    lookChanged();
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
