#pragma once

#include "childprocess.h"
#include "filebytes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

// Points the store's default location into `folder`, away from the real user's settings.
inline void useConfigFolder(const QTemporaryDir &folder)
{
    qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
    qputenv("HOME", folder.path().toLocal8Bit());
}

inline QString storeFilePath(const QTemporaryDir &folder)
{
    return folder.path() + "/Kavrel/Pupix2.reg";
}
