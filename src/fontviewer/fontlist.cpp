#include "fontlist.h"

#include <QSet>
#include <algorithm>

QStringList fontListFrom(const QStringList &names)
{
    QStringList list;
    list.reserve(names.size());
    QSet<QString> seen;
    seen.reserve(names.size());
    for (const QString &name : names) {
        if (name.startsWith(QLatin1Char('@')))
            continue;
        const QString folded = name.toCaseFolded();
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        list.append(name);
    }
    std::stable_sort(list.begin(), list.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return list;
}
