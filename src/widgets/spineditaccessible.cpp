/*
 * Presents a line edit with attached arrows to assistive technology as one spin box. The factory
 * set up by install() recognises such an edit through TUpDown::attachedTo() and builds this
 * interface for it. Value calls go to the TUpDown, which owns the range and clamping, while text,
 * cursor and selection calls go straight to the QLineEdit. No state is copied here, so each answer
 * reflects the widgets as they are at that moment.
 */
#include "widgets/spineditaccessible.h"

#include "widgets/tupdown.h"

#include <QLineEdit>

SpinEditAccessible::SpinEditAccessible(QLineEdit *edit, TUpDown *upDown)
    : QAccessibleWidget(edit, QAccessible::SpinBox), m_upDown(upDown)
{
}

void SpinEditAccessible::install()
{
    // The static's initialiser runs once, so calling this for every attached edit still installs a
    // single factory.
    static const bool installed = [] {
        QAccessible::installFactory(
            [](const QString &className, QObject *object) -> QAccessibleInterface * {
                auto *edit = qobject_cast<QLineEdit *>(object);
                // Qt asks again with each base class name in turn, so an edit of a derived class
                // is matched when the name reaches QLineEdit. Returning null leaves the object to
                // the other factories.
                if (!edit || className != QLatin1String("QLineEdit"))
                    return nullptr;
                TUpDown *upDown = TUpDown::attachedTo(edit);
                return upDown ? new SpinEditAccessible(edit, upDown) : nullptr;
            });
        return true;
    }();
    Q_UNUSED(installed);
}

QLineEdit *SpinEditAccessible::edit() const
{
    return static_cast<QLineEdit *>(widget());
}

void *SpinEditAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // With several base classes, each interface sits at its own address within the object. The
    // cast has to happen before the pointer becomes void *, or the caller would use the wrong one.
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface *>(this);
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State SpinEditAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !edit()->isReadOnly();
    state.selectableText = true;
    return state;
}

QString SpinEditAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value) {
        // The number the arrows hold, with its unit; text that is no valid number as typed.
        const QString typed = edit()->text();
        // With position 15 and unit "度", the text "15" reads "15度". The text "015" also parses as
        // 15 but differs from "15", so it is read as typed, without the unit.
        return typed == QString::number(m_upDown->position()) ? typed + m_upDown->unit() : typed;
    }
    return QAccessibleWidget::text(kind);
}

QVariant SpinEditAccessible::currentValue() const
{
    return m_upDown->position();
}

void SpinEditAccessible::setCurrentValue(const QVariant &value)
{
    // A value that does not convert to a number arrives as 0; setPosition() then brings it into
    // the range.
    m_upDown->setPosition(value.toInt());
}

QVariant SpinEditAccessible::maximumValue() const
{
    return m_upDown->maximum();
}

QVariant SpinEditAccessible::minimumValue() const
{
    return m_upDown->minimum();
}

QVariant SpinEditAccessible::minimumStepSize() const
{
    return 1;
}

QString SpinEditAccessible::text(int startOffset, int endOffset) const
{
    const QString all = edit()->text();
    // The end is settled first because the start is bounded by it. For "120", offsets 1 and -1
    // become 1 and 3 and give "20"; offsets 3 and 2 become 2 and 2 and give an empty string.
    if (endOffset < 0 || endOffset > all.size())
        endOffset = int(all.size());
    startOffset = qBound(0, startOffset, endOffset);
    return all.mid(startOffset, endOffset - startOffset);
}

int SpinEditAccessible::characterCount() const
{
    return int(edit()->text().size());
}

int SpinEditAccessible::cursorPosition() const
{
    return edit()->cursorPosition();
}

void SpinEditAccessible::setCursorPosition(int position)
{
    edit()->setCursorPosition(position);
}

void SpinEditAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !edit()->hasSelectedText())
        return;
    *startOffset = edit()->selectionStart();
    *endOffset = *startOffset + edit()->selectionLength();
}

int SpinEditAccessible::selectionCount() const
{
    return edit()->hasSelectedText() ? 1 : 0;
}

void SpinEditAccessible::addSelection(int startOffset, int endOffset)
{
    // A line edit has a single selection, so adding one replaces the one there.
    setSelection(0, startOffset, endOffset);
}

void SpinEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        edit()->deselect();
}

void SpinEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // QLineEdit takes a start and a length: offsets 1 and 3 become start 1, length 2.
    if (selectionIndex == 0)
        edit()->setSelection(startOffset, endOffset - startOffset);
}

QRect SpinEditAccessible::characterRect(int offset) const
{
    // Measured from where the edit's cursor stands, on the screen.
    QLineEdit *line = edit();
    const QString all = line->text();
    // The offset just past the last character has no box either.
    if (offset < 0 || offset >= all.size())
        return {};
    const QRect cursor = line->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QFontMetrics metrics(line->font());
    // Working back from the cursor takes in any sideways scrolling of the text. With the cursor at
    // x 40 after two characters 8 wide, the text starts at 24, and the character at offset 1 has
    // its left edge at 32.
    const int start = cursor.left() - metrics.horizontalAdvance(all.left(line->cursorPosition()));
    const QRect box(start + metrics.horizontalAdvance(all.left(offset)), cursor.top(),
                    metrics.horizontalAdvance(all.at(offset)), cursor.height());
    return QRect(line->mapToGlobal(box.topLeft()), box.size());
}

int SpinEditAccessible::offsetAtPoint(const QPoint &point) const
{
    // The point comes in screen coordinates, and the nearest cursor position is returned.
    return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
}

QString SpinEditAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    // The whole text is reported as one run without attributes, whatever the offset.
    Q_UNUSED(offset);
    return {};
}
