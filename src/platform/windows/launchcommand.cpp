#include "platform/launchcommand.h"

// The system's own programs, found by its usual search.
LaunchCommand launchCommand(LaunchTarget target, const QString &, const QString &)
{
    switch (target) {
    case LaunchTarget::Calculator:
        return {QStringLiteral("CALC.EXE"), {}};
    case LaunchTarget::TextEditor:
        return {QStringLiteral("Notepad.exe"), {}};
    case LaunchTarget::FileManager:
        return {QStringLiteral("Explorer"), {}};
    }
    return {};
}
