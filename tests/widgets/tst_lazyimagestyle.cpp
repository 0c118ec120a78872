// The application's style draws exactly what its base style draws, without decoding a picture
// through the image format plugins, and gives a menu bar's overflow button its icon only when
// the button first shows.
#include "widgets/lazyimagestyle.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QMenuBar>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>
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

} // namespace

class TestLazyImageStyle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_ownStyle = QApplication::style()->name(); }
    // First: the plain styles drawn by the cases after it load the plugins.
    void picturesDecodedWithoutFormatPlugins();
    void groupBoxDrawnAsByBaseStyle_data();
    void groupBoxDrawnAsByBaseStyle();
    void menuBarOverflowIconGivenWhenFirstShown_data();
    void menuBarOverflowIconGivenWhenFirstShown();
    void otherStandardIconsAsFromBaseStyle();
    void baseStyleIsTheApplicationsOwn();

private:
    // Makes `style` the application's, as the program does, until the returned guard goes.
    std::shared_ptr<void> useAsApplicationStyle(QStyle *style)
    {
        QApplication::setStyle(style);
        return std::shared_ptr<void>(nullptr, [own = m_ownStyle](void *) {
            QApplication::setStyle(QStyleFactory::create(own));
        });
    }

    // The style the application made for itself.
    QString m_ownStyle;
};

void TestLazyImageStyle::picturesDecodedWithoutFormatPlugins()
{
    QVERIFY2(mappedImageFormatPlugins().isEmpty(),
             qPrintable(mappedImageFormatPlugins().join(u' ')));
    const auto restore =
        useAsApplicationStyle(new LazyImageStyle(QStyleFactory::create(QStringLiteral("fusion"))));
    // A window with a menu bar, whose menus fit, and a group box, as the control panel has.
    QWidget window;
    auto *bar = new QMenuBar(&window);
    bar->addAction(QStringLiteral("終了 ( &X )"));
    auto *box = new QGroupBox(QStringLiteral("色設定"), &window);
    box->setGeometry(0, 30, 160, 90);
    window.resize(200, 130);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!rendered(window, 1.0).isNull());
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

void TestLazyImageStyle::menuBarOverflowIconGivenWhenFirstShown_data()
{
    QTest::addColumn<QString>("base");
    QTest::newRow("fusion") << QStringLiteral("fusion");
    QTest::newRow("windows") << QStringLiteral("windows");
}

void TestLazyImageStyle::menuBarOverflowIconGivenWhenFirstShown()
{
    QFETCH(QString, base);
    // A menu bar asks the application's style as it is made.
    const auto restore = useAsApplicationStyle(new LazyImageStyle(QStyleFactory::create(base)));
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(base));

    QWidget window;
    auto *bar = new QMenuBar(&window);
    for (const char *title : {"ファイル(&F)", "編集(&E)", "表示(&V)", "ヘルプ(&H)"})
        bar->addAction(QString::fromUtf8(title));
    auto *button = bar->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
    QVERIFY(button);
    bar->resize(bar->sizeHint());
    window.resize(bar->sizeHint());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Its menus fit: the button was never shown and has no icon yet.
    QVERIFY(!button->isVisible());
    QVERIFY(button->icon().isNull());

    // Too narrow for its menus: the button shows with the base style's icon.
    bar->resize(bar->sizeHint().width() / 2, bar->height());
    QTRY_VERIFY(button->isVisible());
    const QIcon expected =
        plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, bar);
    QVERIFY(!button->icon().isNull());
    for (const int side : {8, 16, 32})
        for (const qreal ratio : {1.0, 2.0})
            QCOMPARE(button->icon().pixmap(QSize(side, side), ratio).toImage(),
                     expected.pixmap(QSize(side, side), ratio).toImage());
    QCOMPARE(button->icon().availableSizes(), expected.availableSizes());
}

void TestLazyImageStyle::otherStandardIconsAsFromBaseStyle()
{
    // The same icon asked for outside a menu bar (a tool bar's, say) comes at once.
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("fusion")));
    LazyImageStyle lazy(QStyleFactory::create(QStringLiteral("fusion")));
    QWidget elsewhere;
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_DialogOkButton}) {
        const QIcon icon = lazy.standardIcon(which, nullptr, &elsewhere);
        const QIcon expected = plain->standardIcon(which, nullptr, &elsewhere);
        QCOMPARE(icon.isNull(), expected.isNull());
        QCOMPARE(icon.pixmap(16).toImage(), expected.pixmap(16).toImage());
    }
}

void TestLazyImageStyle::baseStyleIsTheApplicationsOwn()
{
    // The style the application made for itself: the desktop's, or the one its -style argument
    // or QT_STYLE_OVERRIDE names (the test is also run with each).
    LazyImageStyle style;
    QCOMPARE(style.baseStyle()->name(), m_ownStyle);
}

QTEST_MAIN(TestLazyImageStyle)
#include "tst_lazyimagestyle.moc"
