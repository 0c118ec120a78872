#pragma once

#include <QList>
#include <QStringView>
#include <functional>

// Where a line too wide for the page is broken: the lengths of its printed
// pieces, each as long as fits in `maxWidth` by `width`, at least one
// character. Breaks fall only between characters (grapheme boundaries), so a
// surrogate pair or a base with its combining marks stays whole.
QList<qsizetype> breakToWidth(QStringView line, qreal maxWidth,
                              const std::function<qreal(QStringView)> &width);
