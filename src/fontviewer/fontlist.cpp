/*
 * Turns raw face names into a sorted list without duplicates: one pass strips foundries and drops
 * repeats, then a sort follows.
 */
#include "fontviewer/fontlist.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

QString plainFamilyName(const QString &name)
{
    // Qt writes "family [foundry]"; a foundry may end in spaces ("URW ").
    static const QRegularExpression foundry(QStringLiteral("^(.*\\S) \\[[^\\[\\]]*\\]$"));
    // The greedy group takes off just the last bracket: "A [b] [c]" gives "A [b]".
    const QRegularExpressionMatch match = foundry.match(name);
    return match.hasMatch() ? match.captured(1) : name;
}

QStringList fontListFrom(const QStringList &names)
{
    QStringList list;
    list.reserve(names.size());
    QSet<QString> seen;
    seen.reserve(names.size());
    for (const QString &name : names) {
        if (name.startsWith(QLatin1Char('@')))
            continue;
        const QString family = plainFamilyName(name);
        // Folded after the foundry is gone, so "C059 [urw]" and "c059" share a key and the first
        // spelling stays.
        const QString folded = family.toCaseFolded();
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        list.append(family);
    }
    // Compares by character code, not by the user's locale.
    std::stable_sort(list.begin(), list.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return list;
}
