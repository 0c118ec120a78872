#include "widgets/lazyimagestyle.h"

#include "widgets/fusiongroupboxpicture.h"

#include <QEvent>
#include <QGroupBox>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOption>
#include <QToolButton>
#include <QtWidgets/qdrawutil.h>

namespace {

// The overflow button QMenuBar makes hidden, and shows only when its menus do not fit.
const QString menuBarOverflowButton = QStringLiteral("qt_menubar_ext_button");

// Qt 6.4's Fusion: the room above the frame, below a title line if the box has a title or a
// check box.
constexpr int fusionGroupBoxTopMargin = 3;

} // namespace

LazyImageStyle::LazyImageStyle(QStyle *base) : QProxyStyle(base)
{
}

QIcon LazyImageStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                   const QWidget *widget) const
{
    // Asked for by a menu bar as it makes its overflow button: given when the button first shows.
    if (standardIcon == SP_ToolBarHorizontalExtensionButton && !option &&
        qobject_cast<const QMenuBar *>(widget))
        return QIcon();
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

void LazyImageStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    auto *button = qobject_cast<QToolButton *>(widget);
    if (button && button->objectName() == menuBarOverflowButton && button->icon().isNull() &&
        qobject_cast<QMenuBar *>(button->parentWidget()))
        button->installEventFilter(this);
}

void LazyImageStyle::unpolish(QWidget *widget)
{
    widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool LazyImageStyle::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        // Only overflow buttons are watched; the icon is the one the menu bar asked for.
        auto *button = static_cast<QToolButton *>(watched);
        button->removeEventFilter(this);
        button->setIcon(QProxyStyle::standardIcon(SP_ToolBarHorizontalExtensionButton, nullptr,
                                                  button->parentWidget()));
    }
    return QProxyStyle::eventFilter(watched, event);
}

void LazyImageStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                   QPainter *painter, const QWidget *widget) const
{
    if (element == PE_FrameGroupBox && drawsFusionGroupBoxFrame()) {
        drawFusionGroupBoxFrame(option, painter, widget);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

bool LazyImageStyle::drawsFusionGroupBoxFrame() const
{
    // The drawing below is the one of Qt 6.4's Fusion; another Qt or style draws its own.
    static const bool qt64 =
        QLibraryInfo::version().majorVersion() == 6 && QLibraryInfo::version().minorVersion() == 4;
    return qt64 && baseStyle()->name().compare(u"fusion", Qt::CaseInsensitive) == 0;
}

void LazyImageStyle::drawFusionGroupBoxFrame(const QStyleOption *option, QPainter *painter,
                                             const QWidget *widget) const
{
    if (m_groupBoxFrame.isNull()) {
        // Fusion's own picture, decoded when the program was built.
        using namespace fusiongroupbox;
        m_groupBoxFrame =
            QPixmap::fromImage(QImage(kPixels, kWidth, kHeight, kBytesPerLine, kFormat));
    }
    // Fusion asks its own metric without an option or widget.
    int topMargin = fusionGroupBoxTopMargin;
    const auto *box = qobject_cast<const QGroupBox *>(widget);
    if (!box || box->isCheckable() || !box->title().isEmpty())
        topMargin += qMax(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight),
                          option->fontMetrics.height());
    const QRect frame = option->rect.adjusted(0, topMargin, 0, 0);
    qDrawBorderPixmap(painter, frame, QMargins(6, 6, 6, 6), m_groupBoxFrame);
}
