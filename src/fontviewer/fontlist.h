#pragma once

#include <QString>
#include <QStringList>

// The font viewer's list from the platform's face names: names beginning with
// "@" (vertical-writing faces) left out, each family once under its plain name
// (the first of names equal apart from case and foundry), ascending without
// regard to case.
QStringList fontListFrom(const QStringList &names);

// `name` without the foundry Qt appends when two foundries ship one family
// ("C059 [urw]" gives "C059"); other names unchanged.
QString plainFamilyName(const QString &name);
