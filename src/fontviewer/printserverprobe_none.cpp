#include "fontviewer/printserverprobe.h"

// Built where there is no CUPS: the platform's print support asks no server of ours.
struct PrintServerQuestion::State
{
};

PrintServerQuestion::PrintServerQuestion() = default;

bool PrintServerQuestion::done() const
{
    return true;
}

bool PrintServerQuestion::answered() const
{
    return true;
}

QString PrintServerQuestion::notAnsweringText(const QString &) const
{
    return {};
}

bool printServerAnswers(QWidget *, const QString &)
{
    return true;
}
