#pragma once

#include <QIconEngine>

// Paints the program's icon afresh at whatever device size it is shown at, so
// that a tray or a title bar on a scaled screen gets it sharp, not a smaller
// picture scaled up.
class PupixIconEngine : public QIconEngine
{
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QString key() const override;
};
