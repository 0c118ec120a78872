#pragma once

#include <QString>
#include <QStringList>

// The programs the extras menu starts in place of the calculator, Notepad and Explorer.
enum class LaunchTarget { Calculator, TextEditor, FileManager };

// A program to start: an absolute path (a bare name on Windows, found by the
// system's search) and its arguments. An empty program means none was found.
struct LaunchCommand
{
    QString program;
    QStringList arguments;

    bool operator==(const LaunchCommand &) const = default;
};

// What to start for `target` on this system with this PATH and home folder; the file
// manager is started only with a usable home folder.
LaunchCommand launchCommand(LaunchTarget target, const QString &path, const QString &home);
