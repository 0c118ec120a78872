/*
 * Pairs two arrow buttons with a line edit whose text holds the current number; m_lastValid stands
 * in while that text is no whole number in range. Clicks and the Up and Down keys go through
 * stepBy() to setPosition(), which rewrites the text. The edit's change signal then updates
 * m_lastValid and informs accessibility clients, just as it does for typing. attach() must come
 * first, since without an edit setPosition() does nothing.
 */
#include "widgets/tupdown.h"

#include "widgets/spineditaccessible.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

namespace {
// The edit's property that names its arrows.
constexpr const char *kAttachedSpin = "pupix2AttachedSpin";

// Out-of-range numbers are refused, not clamped: with a range of 0 to 59, "75" gives nothing, as
// does an empty text.
std::optional<int> wholeNumber(const QString &text, int minimum, int maximum)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}
} // namespace

TUpDown::TUpDown(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton *button : {m_up, m_down}) {
        // A button held down keeps emitting clicked, so the position goes on stepping.
        button->setAutoRepeat(true);
        // Clicking an arrow leaves the focus, and so the typing, in the edit.
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setIconSize(QSize(6, 6));
        layout->addWidget(button);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });
    // One Tab stop with the edit, which takes the arrow keys.
    setFocusPolicy(Qt::NoFocus);
}

void TUpDown::attach(QLineEdit *associate, int minimum, int maximum)
{
    Q_ASSERT(!m_edit);
    m_edit = associate;
    m_minimum = minimum;
    m_maximum = maximum;
    // Starts at 0 or the limit nearest to it: a range of 5 to 20 starts at 5, one of -10 to -3 at
    // -3.
    m_lastValid = qBound(minimum, 0, maximum);
    // Set before the signal is connected, so the starting text is not reported as a change.
    m_edit->setText(QString::number(m_lastValid));
    connect(m_edit, &QLineEdit::textChanged, this, &TUpDown::editTextChanged);
    m_edit->installEventFilter(this);
    // Stored as a QObject pointer, the type attachedTo() reads back. It must be in place before
    // the old accessible interface is dropped below, because the factory finds the arrows through
    // it.
    m_edit->setProperty(kAttachedSpin, QVariant::fromValue(static_cast<QObject *>(this)));
    SpinEditAccessible::install();
    // What the toolkit made of the edit while it had no arrows (it makes one at the
    // first change it reports, reader or not) gives way to the spin button.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(m_edit))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

TUpDown *TUpDown::attachedTo(const QObject *edit)
{
    // An edit without the property yields a null pointer, which the cast passes on as null.
    return qobject_cast<TUpDown *>(edit->property(kAttachedSpin).value<QObject *>());
}

void TUpDown::setAccessibleCaption(const QString &caption, const QString &unit)
{
    m_unit = unit;
    // The caption reaches the edit only if attach() has already run.
    if (m_edit)
        m_edit->setAccessibleName(caption);
    setAccessibleName(caption);
    m_up->setAccessibleName(QStringLiteral("%1を増やす").arg(caption));
    m_down->setAccessibleName(QStringLiteral("%1を減らす").arg(caption));
}

int TUpDown::position() const
{
    if (!m_edit)
        return m_lastValid;
    // While the edit is empty or half typed, steps count from the last valid number.
    return wholeNumber(m_edit->text(), m_minimum, m_maximum).value_or(m_lastValid);
}

void TUpDown::setPosition(int position)
{
    const int clamped = qBound(m_minimum, position, m_maximum);
    // Stepping up at the maximum clamps back to the current position and ends here, with no text
    // change and no report.
    if (!m_edit || clamped == this->position())
        return;
    m_lastValid = clamped;
    // Emits textChanged at once, so editTextChanged() makes the report and none is needed here.
    m_edit->setText(QString::number(clamped));
}

void TUpDown::stepBy(int steps)
{
    setPosition(position() + steps);
}

void TUpDown::editTextChanged()
{
    // Invalid text leaves m_lastValid alone but is still followed by a report, which then carries
    // that older number.
    if (const auto value = wholeNumber(m_edit->text(), m_minimum, m_maximum))
        m_lastValid = *value;
    reportPosition();
}

void TUpDown::reportPosition()
{
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(m_edit, position());
    QAccessible::updateAccessibility(&event);
}

// The arrow keys step the position, on the spin arrows and on their edit alike.
void TUpDown::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        stepBy(event->key() == Qt::Key_Up ? 1 : -1);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TUpDown::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? 1 : -1);
            // Consumes the key so that the edit does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
