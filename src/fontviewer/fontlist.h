#pragma once

#include <QStringList>

// The font viewer's list from the platform's face names: names beginning with
// "@" (vertical-writing faces) left out, each name once (the first of names
// equal apart from case), ascending without regard to case.
QStringList fontListFrom(const QStringList &names);
