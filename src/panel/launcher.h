#pragma once

#include "platform/launchcommand.h"

#include <QString>
#include <QStringList>

// The first of `names`, in their order, found as an executable file in the
// folders of `path` (a PATH value). Empty and relative folders are skipped, so
// nothing is ever started from the current folder. Empty when none is found.
QString findProgramOnPath(const QStringList &names, const QString &path);

// True when `home` is an absolute path to an existing folder, the only form
// of it handed to another program.
bool isUsableHomeFolder(const QString &home);

// Starts the program for `target` without waiting and without a shell; a
// program that is missing or fails to start is passed over in silence. The
// started program is not our child, so it leaves no zombie behind.
void launch(LaunchTarget target);
