#pragma once

#include <QString>
#include <QStringList>

// The lines joined by commas. A line holding a space, a control character, a
// double quote or a comma is quoted, its double quotes doubled; an empty single
// line gives "" so that it still counts as one item.
QString commaText(const QStringList &lines);
