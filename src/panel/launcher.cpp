#include "panel/launcher.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace {
#ifndef Q_OS_WIN
// In order of preference: the desktops' own first, the small stand-alone ones last.
const QStringList kCalculators = {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                  QStringLiteral("galculator"),       QStringLiteral("mate-calc"),
                                  QStringLiteral("qalculate-gtk"),    QStringLiteral("xcalc")};
const QStringList kTextEditors = {QStringLiteral("gnome-text-editor"),
                                  QStringLiteral("gedit"),
                                  QStringLiteral("kate"),
                                  QStringLiteral("kwrite"),
                                  QStringLiteral("mousepad"),
                                  QStringLiteral("pluma"),
                                  QStringLiteral("xed"),
                                  QStringLiteral("featherpad"),
                                  QStringLiteral("leafpad")};
const QStringList kFileManagers = {QStringLiteral("xdg-open")};
#endif
} // namespace

bool isUsableHomeFolder(const QString &home)
{
    return QDir::isAbsolutePath(home) && QFileInfo(home).isDir();
}

QString findProgramOnPath(const QStringList &names, const QString &path)
{
    const QStringList folders = path.split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString &name : names) {
        for (const QString &folder : folders) {
            if (QDir::isRelativePath(folder))
                continue;
            const QFileInfo candidate(QDir(folder).filePath(name));
            if (candidate.isFile() && candidate.isExecutable())
                return candidate.absoluteFilePath();
        }
    }
    return {};
}

LaunchCommand launchCommand(LaunchTarget target, const QString &path, const QString &home)
{
#ifdef Q_OS_WIN
    // The system's own programs, found by its usual search.
    Q_UNUSED(path)
    Q_UNUSED(home)
    switch (target) {
    case LaunchTarget::Calculator:
        return {QStringLiteral("CALC.EXE"), {}};
    case LaunchTarget::TextEditor:
        return {QStringLiteral("Notepad.exe"), {}};
    case LaunchTarget::FileManager:
        return {QStringLiteral("Explorer"), {}};
    }
    return {};
#else
    switch (target) {
    case LaunchTarget::Calculator:
        return {findProgramOnPath(kCalculators, path), {}};
    case LaunchTarget::TextEditor:
        return {findProgramOnPath(kTextEditors, path), {}};
    case LaunchTarget::FileManager: {
        // HOME is whatever the environment says: only a real folder is handed
        // on, so that no text of it can reach the opener as an option.
        const QString opener = findProgramOnPath(kFileManagers, path);
        if (opener.isEmpty() || !isUsableHomeFolder(home))
            return {};
        return {opener, {home}};
    }
    }
    return {};
#endif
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
