#include "fontviewer/printserverprobe.h"

// Built where there is no CUPS: the platform's print support asks no server of ours.
bool printServerAnswers(QWidget *, const QString &)
{
    return true;
}
