#include "platform/launchcommand.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The first of `names`, in their order, found as an executable file in the
// folders of `path` (a PATH value). Empty and relative folders are skipped, so
// nothing is ever started from the current folder. Empty when none is found.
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

// True when `home` is an absolute path to an existing folder, the only form
// of it handed to another program.
bool isUsableHomeFolder(const QString &home)
{
    return QDir::isAbsolutePath(home) && QFileInfo(home).isDir();
}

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
} // namespace

LaunchCommand launchCommand(LaunchTarget target, const QString &path, const QString &home)
{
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
}
