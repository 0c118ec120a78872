#include "widgets/lazyimagestyle.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QLibraryInfo>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QVersionNumber>
#include <QtGui/private/qicon_p.h>
#include <QtWidgets/qdrawutil.h>
#include <optional>

namespace {

// One of the base style's standard icons, asked of the base style at the icon's first use
// (whatever QIcon calls first: a pixmap, its size, painting, a copy to change) with what the
// icon was asked for with, then every call handed on to that icon's own engine, so that it
// answers exactly as the base style's icon would have from the start.
class DeferredStandardIconEngine final : public QIconEngine
{
public:
    DeferredStandardIconEngine(const QStyle *base, QStyle::StandardPixmap which,
                               const QStyleOption *option, const QWidget *widget)
        : m_base(base), m_which(which), m_widget(widget),
          m_layoutDirection(QGuiApplication::layoutDirection())
    {
        if (option) {
            // Only the plain option's part is kept; what it points to may be gone by then.
            m_option.emplace(*option);
            m_option->styleObject = nullptr;
        }
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        if (QIconEngine *engine = real())
            engine->paint(painter, rect, mode, state);
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QIconEngine *engine = real();
        return engine ? engine->actualSize(size, mode, state) : QSize();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QIconEngine *engine = real();
        return engine ? engine->pixmap(size, mode, state) : QPixmap();
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        QIconEngine *engine = real();
        return engine ? engine->scaledPixmap(size, mode, state, scale) : QPixmap();
    }

    void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        if (QIconEngine *engine = realToChange())
            engine->addPixmap(pixmap, mode, state);
    }

    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode,
                 QIcon::State state) override
    {
        if (QIconEngine *engine = realToChange())
            engine->addFile(fileName, size, mode, state);
    }

    QString key() const override
    {
        QIconEngine *engine = real();
        return engine ? engine->key() : QIconEngine::key();
    }

    QIconEngine *clone() const override
    {
        if (QIconEngine *engine = real())
            return engine->clone();
        return new DeferredStandardIconEngine(*this);
    }

    bool read(QDataStream &in) override
    {
        QIconEngine *engine = realToChange();
        return engine && engine->read(in);
    }

    bool write(QDataStream &out) const override
    {
        QIconEngine *engine = real();
        return engine && engine->write(out);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QIconEngine *engine = real();
        return engine ? engine->availableSizes(mode, state) : QList<QSize>();
    }

    QString iconName() override
    {
        QIconEngine *engine = real();
        return engine ? engine->iconName() : QString();
    }

    bool isNull() override
    {
        QIconEngine *engine = real();
        return !engine || engine->isNull();
    }

    void virtual_hook(int id, void *data) override
    {
        if (QIconEngine *engine = real())
            engine->virtual_hook(id, data);
        else
            QIconEngine::virtual_hook(id, data);
    }

private:
    DeferredStandardIconEngine(const DeferredStandardIconEngine &other) = default;

    // The base style's icon's engine, or null where the base style gave a null icon (or is
    // gone). QIcon keeps its engine to itself, hence its private part.
    QIconEngine *real() const
    {
        if (!m_asked) {
            m_asked = true;
            if (m_base)
                m_icon = m_base->standardIcon(m_which, optionAsGiven(), m_widget);
        }
        const QIconPrivate *icon = m_icon.data_ptr();
        return icon ? icon->engine : nullptr;
    }

    // The same engine, no longer shared with any other copy of the base style's icon.
    QIconEngine *realToChange()
    {
        real();
        m_icon.detach();
        return real();
    }

    // Without an option a style goes by the application's layout direction, which is taken as
    // it was when the icon was asked for.
    const QStyleOption *optionAsGiven() const
    {
        if (m_option)
            return &*m_option;
        if (QGuiApplication::layoutDirection() == m_layoutDirection)
            return nullptr;
        m_option.emplace();
        m_option->direction = m_layoutDirection;
        return &*m_option;
    }

    const QPointer<const QStyle> m_base;
    const QStyle::StandardPixmap m_which;
    const QPointer<const QWidget> m_widget;
    const Qt::LayoutDirection m_layoutDirection;
    mutable std::optional<QStyleOption> m_option;
    mutable bool m_asked = false;
    mutable QIcon m_icon;
};

// Qt 6.4's Fusion: the frame's picture, and the room above the frame, below a title line if the
// box has a title or a check box.
const QString fusionGroupBoxPicture =
    QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");
constexpr int fusionGroupBoxTopMargin = 3;

} // namespace

LazyImageStyle::LazyImageStyle(QStyle *base) : QProxyStyle(base)
{
}

QIcon LazyImageStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                   const QWidget *widget) const
{
    switch (standardIcon) {
    case SP_ToolBarHorizontalExtensionButton:
    case SP_ToolBarVerticalExtensionButton:
        return QIcon(new DeferredStandardIconEngine(baseStyle(), standardIcon, option, widget));
    default:
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    }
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
    if (!m_groupBoxFrameRead) {
        m_groupBoxFrameRead = true;
        // The picture is a PNG: the built-in reader, and no plugin asked about it first.
        QImageReader reader(fusionGroupBoxPicture, "png");
        reader.setAutoDetectImageFormat(false);
        m_groupBoxFrame = QPixmap::fromImage(reader.read());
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
