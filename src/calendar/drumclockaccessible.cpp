/*
 * Answers a screen reader's questions about the drum clock from the time the widget shows,
 * formatted afresh on each call, so nothing is cached here. The factory registered by install()
 * creates the object, and interface_cast() opens its text side. Offsets count characters of that
 * text; rectangles and points are in screen coordinates.
 */
#include "calendar/drumclockaccessible.h"

#include "calendar/clocktime.h"
#include "calendar/tdrumclock.h"

DrumClockAccessible::DrumClockAccessible(TDrumClock *clock)
    : QAccessibleWidget(clock, QAccessible::StaticText)
{
}

void DrumClockAccessible::install()
{
    // The static's initialiser runs once, so one factory serves however many clocks call this.
    static const bool installed = [] {
        QAccessible::installFactory(
            [](const QString &className, QObject *object) -> QAccessibleInterface * {
                auto *clock = qobject_cast<TDrumClock *>(object);
                if (!clock || className != QLatin1String("TDrumClock"))
                    return nullptr;
                return new DrumClockAccessible(clock);
            });
        return true;
    }();
    Q_UNUSED(installed);
}

void *DrumClockAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The text interface is a second base at its own address; the cast adjusts the pointer before
    // void * drops the type.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString DrumClockAccessible::shownText() const
{
    return clockText(static_cast<const TDrumClock *>(widget())->shownTime().time());
}

QString DrumClockAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Name)
        return QStringLiteral("時計");
    if (kind == QAccessible::Value)
        return shownText();
    return QAccessibleWidget::text(kind);
}

QString DrumClockAccessible::text(int startOffset, int endOffset) const
{
    const QString all = shownText();
    if (endOffset < 0 || endOffset > all.size())
        endOffset = all.size();
    // The end is settled first, as qBound needs an upper limit of at least 0: (6, -1) gives the
    // seconds, (7, 5) an empty text.
    startOffset = qBound(0, startOffset, endOffset);
    return all.mid(startOffset, endOffset - startOffset);
}

int DrumClockAccessible::characterCount() const
{
    return int(shownText().size());
}

void DrumClockAccessible::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QRect DrumClockAccessible::characterRect(int offset) const
{
    // The cells share the face evenly.
    const int count = characterCount();
    if (offset < 0 || offset >= count)
        return {};
    const QRect face = rect();
    // Both edges are rounded from the full width, so neighbours leave no gap: 100 pixels over 8
    // characters give 0 to 12, then 12 to 25.
    const int left = face.left() + face.width() * offset / count;
    const int right = face.left() + face.width() * (offset + 1) / count;
    return QRect(left, face.top(), right - left, face.height());
}

int DrumClockAccessible::offsetAtPoint(const QPoint &point) const
{
    const QRect face = rect();
    if (!face.contains(point))
        return -1;
    return (point.x() - face.left()) * characterCount() / qMax(1, face.width());
}

QString DrumClockAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = offset;
    *endOffset = offset;
    return {};
}
