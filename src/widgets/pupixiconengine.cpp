#include "widgets/pupixiconengine.h"

#include "widgets/pupixiconpicture.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <algorithm>

namespace {
// The icon at one side, drawn once and then taken from the toolkit's pixmap cache: each new
// window (a popup menu is made afresh at every opening) asks for every size it offers the
// window manager, twice.
QPixmap squareIcon(int side)
{
    const QString key = QStringLiteral("pupix2-icon-%1").arg(side);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap::fromImage(pupixIconImage(side));
        QPixmapCache::insert(key, picture);
    }
    return picture;
}
} // namespace

void PupixIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
                            QIcon::State state)
{
    // Drawn at the device pixels the painter ends on.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    QPixmap picture = pixmap(rect.size() * ratio, mode, state);
    picture.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect.topLeft(), picture);
}

QPixmap PupixIconEngine::pixmap(const QSize &size, QIcon::Mode, QIcon::State)
{
    // The icon is square: a size of another shape gets it centred.
    const int side = std::max(1, std::min(size.width(), size.height()));
    if (size.width() == size.height())
        return squareIcon(side);
    QPixmap framed(size);
    framed.fill(Qt::transparent);
    QPainter painter(&framed);
    painter.drawPixmap((size.width() - side) / 2, (size.height() - side) / 2, squareIcon(side));
    return framed;
}

QList<QSize> PupixIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    // What window managers are offered in the window's icon property.
    return {QSize(16, 16), QSize(22, 22), QSize(32, 32),
            QSize(48, 48), QSize(64, 64), QSize(128, 128)};
}

QIconEngine *PupixIconEngine::clone() const
{
    return new PupixIconEngine(*this);
}

QString PupixIconEngine::key() const
{
    return QStringLiteral("pupix");
}
