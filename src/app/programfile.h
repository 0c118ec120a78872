#pragma once

#include <QString>

// A file the program ships: at `besideProgram` when it runs from its build, else at
// `installed`. Both are relative to the program's own folder, so that any install prefix works.
QString programFile(const QString &besideProgram, const QString &installed);
