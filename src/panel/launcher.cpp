#include "panel/launcher.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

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
