#pragma once

#include <QByteArray>
#include <QString>

// A file's whole content; "<unreadable>" when it cannot be read.
QByteArray fileBytes(const QString &path);

// Writes `bytes` as the whole file, creating its folder.
bool putFileBytes(const QString &path, const QByteArray &bytes);
