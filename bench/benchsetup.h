#pragma once

// What each benchmark sets up before its QApplication: the offscreen platform
// unless another is asked for, settings in a folder of their own, and Qt's
// notices about what the offscreen platform lacks kept out of the figures.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstdio>

inline void useOffscreenUnlessAsked()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The offscreen platform warns on every window mask it cannot apply; keep the table readable.
inline void dropPlatformNotices(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Settings, HOME and (where none is set) the runtime folder in `folder`, so that
// no benchmark reads or writes the user's own settings. False when the folder
// could not be made.
inline bool useOwnFolders(const QTemporaryDir &folder)
{
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder for the settings\n");
        return false;
    }
    const QByteArray path = folder.path().toLocal8Bit();
    qputenv("XDG_CONFIG_HOME", path);
    qputenv("HOME", path);
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", path);
    return true;
}
