#pragma once

#include "app/windowset.h"
#include "eye/outline.h"
#include "eye/tlefteye.h"
#include "eye/trighteye.h"
#include "frameloop/eyeframeloop.h"
#include "panel/tmainform.h"
#include "settings/filesettingsstore.h"
#include "settings/settingsstore.h"
#include "support/configfolder.h"

#include <QByteArray>
#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSize>
#include <QString>
#include <QSystemTrayIcon>
#include <QTest>
#include <climits>
#include <optional>
#include <string>

// One run of the program's window set in a private settings folder: the control
// panel and both eye windows, created and shown the way start-up does it, then
// destroyed in reverse order. XDG_CONFIG_HOME and HOME point into a fresh
// temporary folder, so the real user's settings are never read or written.
class PanelRun
{
public:
    ~PanelRun()
    {
        // Destruction may hide windows; their saves must land in our folder.
        m_folder.use();
        stop();
    }

    bool isValid() const { return m_folder.isValid(); }
    QString folder() const { return m_folder.path(); }
    QString storeFile() const { return m_folder.storeFile(); }

    // A settings file whose section "MainForm" holds `values` (lines of `"name"="text"`).
    bool writeMainForm(const QByteArray &values) const
    {
        return writeStore("Windows Registry Editor Version 5.00\n\n"
                          "[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\MainForm]\n" +
                          values);
    }

    bool writeStore(const QByteArray &content) const { return m_folder.writeStore(content); }
    QByteArray storeText() const { return m_folder.storeText(); }

    // A stored integer, or nothing when the value is missing or not a whole number.
    std::optional<int> stored(const char *section, const char *name) const
    {
        FileSettingsStore store(QFile::encodeName(storeFile()).toStdString(), "Kavrel\\Pupix2");
        const int missing = INT_MIN + 13;
        const int value = store.readInteger(section, name, missing);
        if (value == missing)
            return std::nullopt;
        return value;
    }

    // Creates the windows as start-up does and shows the control panel. An
    // error of the panel's load is kept in createError, as the error box would show it.
    void start()
    {
        createError.clear();
        createWindowSet([this](const std::exception &error) {
            if (createError.isEmpty())
                createError = QString::fromUtf8(error.what());
        });
        MainForm->show();
    }

    void stop() { destroyWindowSet(); }

    QString createError;

private:
    ConfigFolder m_folder;
};

// A part of the control panel, found by its name.
template <typename T> T *part(const char *name)
{
    T *found = MainForm->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("the control panel has no %s", name);
    return found;
}

// The control panel's frame loop: the frame tick, the blink timer.
inline EyeFrameLoop *frameLoop()
{
    return MainForm->findChild<EyeFrameLoop *>();
}

// The tray icon is in the notification area; it is made when first shown.
inline bool trayIconShown()
{
    const auto *icon = MainForm->findChild<QSystemTrayIcon *>(QStringLiteral("LMDTrayIcon1"));
    return icon && icon->isVisible();
}

// A click on the box itself: the check box's caption may not fill its width.
inline void clickCheckBox(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

inline int screenHeight()
{
    return QGuiApplication::primaryScreen()->geometry().height();
}

// The size an eye window takes once its outline is built for these settings.
inline QSize eyeWindowSize(int width, int height, int angle = 0)
{
    return buildOutline(width, height, angle).windowSize();
}
