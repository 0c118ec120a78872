#pragma once

#include <QString>
#include <exception>

// The program's title: it captions the error box and begins each error line.
QString programTitle();

// Writes the error to standard error in one line, with where and why when known (the file and
// reason a store error gives): for when no one may be waited on.
void logError(const QString &message, const QString &detail = {});
void logError(const std::exception &error);
// Where and why, when the error tells it (a store error's file and reason); else empty.
QString errorDetail(const std::exception &error);
