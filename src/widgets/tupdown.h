#pragma once

#include <QWidget>

class QKeyEvent;
class QLineEdit;
class QToolButton;

// Spin arrows attached to an edit. The position is the edit's number while the
// edit holds a whole number within the range, else the last valid position;
// stepping or setting the position rewrites the edit.
class TUpDown : public QWidget
{
    Q_OBJECT

public:
    explicit TUpDown(QWidget *parent = nullptr);

    // Attaches the arrows to their edit, once, with the range of positions; the edit then
    // shows the first valid position. Until then the arrows step nothing.
    void attach(QLineEdit *associate, int minimum, int maximum);

    int position() const;
    // Clamped into the range; rewrites the edit only when the position changes.
    void setPosition(int position);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }

    void stepBy(int steps);
    // What a screen reader calls the edit, the arrows after it ("…を増やす", "…を減らす"),
    // and the unit it reads after the position ("度").
    void setAccessibleCaption(const QString &caption, const QString &unit = {});
    QString unit() const { return m_unit; }
    // The spin arrows attached to `edit`, if any.
    static TUpDown *attachedTo(const QObject *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void editTextChanged();
    void reportPosition();

    QLineEdit *m_edit = nullptr;
    QToolButton *m_up;
    QToolButton *m_down;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_lastValid = 0;
    QString m_unit;
};
