#include "panel/launcher.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

bool isUsableHomeFolder(const QString &home)
{
    return QDir::isAbsolutePath(home) && QFileInfo(home).isDir();
}

QString findProgramOnPath(const QStringList &names, const QString &path)
{
    const QStringList folders = path.split(QDir::listSeparator(), Qt::SkipEmptyParts);
    // Names are the outer loop, so preference beats folder order: with kcalc in the first folder
    // and gnome-calculator in the last, gnome-calculator is chosen.
    for (const QString &name : names) {
        for (const QString &folder : folders) {
            if (QDir::isRelativePath(folder))
                continue;
            const QFileInfo candidate(QDir(folder).filePath(name));
            // A folder can carry the execute bit too, so that test alone would accept a folder
            // named like a program.
            if (candidate.isFile() && candidate.isExecutable())
                return candidate.absoluteFilePath();
        }
    }
    return {};
}

void launch(LaunchTarget target)
{
    const LaunchCommand command = launchCommand(
        target, QProcessEnvironment::systemEnvironment().value(QStringLiteral("PATH")),
        QDir::homePath());
    if (command.program.isEmpty())
        return;
    // startDetached runs the program itself, never a shell, and the program
    // is reparented away from us; its outcome is not looked at.
    QProcess::startDetached(command.program, command.arguments);
}
