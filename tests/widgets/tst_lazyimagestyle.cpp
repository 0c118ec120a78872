// The application's style draws exactly what its base style draws, without decoding a picture
// through the image format plugins, and asks the base style for a deferred icon only when the
// icon is first used.
#include "widgets/lazyimagestyle.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <memory>

namespace {

// The image format plugins mapped into this process.
QStringList mappedImageFormatPlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no /proc/self/maps)")};
    QStringList plugins;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        if (line.contains("/imageformats/")) {
            const QString file = QString::fromLocal8Bit(line.mid(line.lastIndexOf('/') + 1));
            if (!plugins.contains(file))
                plugins.append(file);
        }
    }
    return plugins;
}

QImage rendered(QWidget &widget, qreal ratio)
{
    QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

QImage painted(const QIcon &icon, const QSize &size, qreal ratio, QIcon::Mode mode)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(0, 0), size), Qt::AlignCenter, mode);
    return image;
}

// Counts the standard icons asked of it.
class CountingStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                       const QWidget *widget) const override
    {
        ++asked;
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    }

    mutable int asked = 0;
};

} // namespace

class TestLazyImageStyle : public QObject
{
    Q_OBJECT

private slots:
    // First: the plain styles drawn by the cases after it load the plugins.
    void picturesDecodedWithoutFormatPlugins();
    void groupBoxDrawnAsByBaseStyle_data();
    void groupBoxDrawnAsByBaseStyle();
    void extensionIconAsFromBaseStyle_data();
    void extensionIconAsFromBaseStyle();
    void extensionIconAskedOfBaseStyleAtFirstUse();
    void baseStyleIsTheApplicationsOwn();
};

void TestLazyImageStyle::picturesDecodedWithoutFormatPlugins()
{
    QVERIFY2(mappedImageFormatPlugins().isEmpty(),
             qPrintable(mappedImageFormatPlugins().join(u' ')));
    LazyImageStyle style(QStyleFactory::create(QStringLiteral("fusion")));
    QGroupBox box(QStringLiteral("色設定"));
    box.setStyle(&style);
    box.resize(160, 90);
    const QImage image = rendered(box, 1.0);
    QVERIFY(!image.isNull());
    // Made, as a menu bar makes its overflow button's, and not yet shown.
    const QIcon horizontal = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    const QIcon vertical = style.standardIcon(QStyle::SP_ToolBarVerticalExtensionButton);
    QVERIFY2(mappedImageFormatPlugins().isEmpty(),
             qPrintable(mappedImageFormatPlugins().join(u' ')));
}

void TestLazyImageStyle::groupBoxDrawnAsByBaseStyle_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("flat");
    QTest::addColumn<qreal>("ratio");

    for (const char *base : {"fusion", "windows"})
        for (const bool titled : {true, false})
            for (const bool checkable : {false, true})
                for (const bool flat : {false, true})
                    for (const qreal ratio : {1.0, 2.0})
                        QTest::addRow("%s %s%s%s @%g", base, titled ? "titled" : "untitled",
                                      checkable ? " checkable" : "", flat ? " flat" : "", ratio)
                            << QString::fromLatin1(base)
                            << (titled ? QStringLiteral("色設定") : QString()) << checkable << flat
                            << ratio;
}

void TestLazyImageStyle::groupBoxDrawnAsByBaseStyle()
{
    QFETCH(QString, base);
    QFETCH(QString, title);
    QFETCH(bool, checkable);
    QFETCH(bool, flat);
    QFETCH(qreal, ratio);

    const std::unique_ptr<QStyle> plain(QStyleFactory::create(base));
    LazyImageStyle lazy(QStyleFactory::create(base));
    QImage images[2];
    QStyle *styles[2] = {plain.get(), &lazy};
    for (int i = 0; i < 2; ++i) {
        QGroupBox box(title);
        box.setStyle(styles[i]);
        box.setCheckable(checkable);
        box.setFlat(flat);
        box.resize(160, 90);
        images[i] = rendered(box, ratio);
    }
    QCOMPARE(images[1], images[0]);
}

void TestLazyImageStyle::extensionIconAsFromBaseStyle_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("side");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QIcon::Mode>("mode");
    QTest::addColumn<Qt::LayoutDirection>("direction");

    const int horizontal = QStyle::SP_ToolBarHorizontalExtensionButton;
    const int vertical = QStyle::SP_ToolBarVerticalExtensionButton;
    for (const int side : {16, 32})
        for (const qreal ratio : {1.0, 2.0}) {
            QTest::addRow("horizontal %d @%g", side, ratio)
                << horizontal << side << ratio << QIcon::Normal << Qt::LeftToRight;
            QTest::addRow("vertical %d @%g", side, ratio)
                << vertical << side << ratio << QIcon::Normal << Qt::LeftToRight;
        }
    QTest::newRow("horizontal between its sizes")
        << horizontal << 20 << 1.0 << QIcon::Normal << Qt::LeftToRight;
    QTest::newRow("horizontal disabled")
        << horizontal << 16 << 1.0 << QIcon::Disabled << Qt::LeftToRight;
    QTest::newRow("horizontal right to left")
        << horizontal << 16 << 1.0 << QIcon::Normal << Qt::RightToLeft;
}

void TestLazyImageStyle::extensionIconAsFromBaseStyle()
{
    QFETCH(int, which);
    QFETCH(int, side);
    QFETCH(qreal, ratio);
    QFETCH(QIcon::Mode, mode);
    QFETCH(Qt::LayoutDirection, direction);

    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("fusion")));
    LazyImageStyle lazy(QStyleFactory::create(QStringLiteral("fusion")));
    // As a menu bar asks, without an option, and as a tool bar does, with one.
    QStyleOption option;
    option.direction = direction;
    const QStyleOption *asked = direction == Qt::LeftToRight ? nullptr : &option;
    const auto standard = QStyle::StandardPixmap(which);
    const QIcon expected = plain->standardIcon(standard, asked);
    const QIcon icon = lazy.standardIcon(standard, asked);

    const QSize size(side, side);
    const QPixmap expectedPixmap = expected.pixmap(size, ratio, mode);
    const QPixmap pixmap = icon.pixmap(size, ratio, mode);
    QVERIFY(!expectedPixmap.isNull());
    QCOMPARE(pixmap.devicePixelRatio(), expectedPixmap.devicePixelRatio());
    QCOMPARE(pixmap.toImage(), expectedPixmap.toImage());
    QCOMPARE(painted(icon, size, ratio, mode), painted(expected, size, ratio, mode));
    QCOMPARE(icon.actualSize(size, mode), expected.actualSize(size, mode));
    QCOMPARE(icon.availableSizes(mode), expected.availableSizes(mode));
    QCOMPARE(icon.isNull(), expected.isNull());
}

void TestLazyImageStyle::extensionIconAskedOfBaseStyleAtFirstUse()
{
    auto *counting = new CountingStyle(QStyleFactory::create(QStringLiteral("fusion")));
    LazyImageStyle style(counting);

    const QIcon icon = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    const QIcon copy = icon;
    QCOMPARE(counting->asked, 0);
    QVERIFY(!icon.pixmap(16).isNull());
    QCOMPARE(counting->asked, 1);
    QVERIFY(!copy.pixmap(32).isNull());
    QVERIFY(!icon.availableSizes().isEmpty());
    QCOMPARE(counting->asked, 1);
    // A changed copy has an engine of its own, the base style's.
    QIcon changed = icon;
    QPixmap extra(8, 8);
    extra.fill(Qt::red);
    changed.addPixmap(extra, QIcon::Active);
    QCOMPARE(counting->asked, 1);
    QCOMPARE(changed.pixmap(8, QIcon::Active).toImage(), extra.toImage());
    QVERIFY(icon.pixmap(8, QIcon::Active).toImage() != extra.toImage());
}

void TestLazyImageStyle::baseStyleIsTheApplicationsOwn()
{
    // The style the application made for itself: the desktop's, or the one its -style argument
    // or QT_STYLE_OVERRIDE names (the test is also run with each).
    const QString own = QApplication::style()->name();
    LazyImageStyle style;
    QCOMPARE(style.baseStyle()->name(), own);
}

QTEST_MAIN(TestLazyImageStyle)
#include "tst_lazyimagestyle.moc"
