#include "platform/launchcommand.h"

#include "panel/launcher.h"

namespace {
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
