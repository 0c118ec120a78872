// What an eye window shows on a real X server equals the frame composed for it,
// whether the frame arrived through a repaint or straight onto the window, and
// again after the window has been covered and uncovered. Run by the end-to-end
// tests on a display of their own (it needs the xcb platform).
#include "eye/eyeframecomposer.h"
#include "eye/framerenderer.h"
#include "eye/tlefteye.h"
#include "eye/trighteye.h"

#include <QGuiApplication>
#include <QPolygon>
#include <QRegion>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

Q_DECLARE_METATYPE(EyeSide)
Q_DECLARE_METATYPE(EyeShape)
Q_DECLARE_METATYPE(EyeLook)

namespace {

// The window's pixels as the X server holds them, read through the toolkit's connection.
QImage windowPixels(QWidget *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11->connection();
    const auto cookie = xcb_get_image(
        connection, XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_window_t>(window->winId()), 0, 0,
        static_cast<uint16_t>(window->width()), static_cast<uint16_t>(window->height()), ~0u);
    xcb_get_image_reply_t *reply = xcb_get_image_reply(connection, cookie, nullptr);
    if (!reply)
        return {};
    QImage image(xcb_get_image_data(reply), window->width(), window->height(),
                 QImage::Format_RGB32);
    QImage copy = image.copy();
    std::free(reply);
    return copy;
}

// The first pixel inside the window's shape where the screen differs from the frame, if any.
std::optional<QPoint> firstDifference(QWidget *window, const EyeOutline &outline,
                                      const QImage &frame)
{
    const QImage shown = windowPixels(window);
    if (shown.isNull())
        return QPoint(-1, -1);
    const QPolygon polygon(QList<QPoint>(outline.points.begin(), outline.points.end()));
    const QRegion inside =
        QRegion(polygon, Qt::WindingFill).intersected(frame.rect()).intersected(shown.rect());
    for (const QRect &rect : inside) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                if ((shown.pixel(x, y) & 0xffffff) != (frame.pixel(x, y) & 0xffffff))
                    return QPoint(x, y);
            }
        }
    }
    return std::nullopt;
}

// Waits until the window shows the frame; returns the last difference seen.
std::optional<QPoint> waitShown(QWidget *window, const EyeOutline &outline, const QImage &frame)
{
    std::optional<QPoint> difference;
    // The caller reports the difference itself, which says more than a timeout.
    (void)QTest::qWaitFor([&] { return !(difference = firstDifference(window, outline, frame)); },
                          5000);
    return difference;
}

QString describe(const std::optional<QPoint> &difference)
{
    return difference
               ? QStringLiteral("differs at (%1, %2)").arg(difference->x()).arg(difference->y())
               : QStringLiteral("equal");
}

} // namespace

class TestEyeWindowScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsTheComposedFrame_data();
    void showsTheComposedFrame();
    void showsFramesPutWhereTheyChanged();

private:
    QTemporaryDir m_config;
};

void TestEyeWindowScreen::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void TestEyeWindowScreen::showsTheComposedFrame_data()
{
    QTest::addColumn<EyeSide>("side");
    QTest::addColumn<EyeShape>("shape");
    QTest::addColumn<QSize>("bitmap"); // the left eye's size, which both eyes are composed at
    QTest::addColumn<EyeLook>("look");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<std::optional<int>>("lid");

    const EyeLook plain;
    EyeLook coloured;
    coloured.white = QColor(255, 240, 200);
    coloured.pupil = QColor(20, 90, 200);
    coloured.lid = QColor(200, 40, 60);
    coloured.outlineWidth = 12;
    coloured.pupilSize = 70;
    coloured.pupilRatio = 150;

    const EyeShape defaultShape{40, 60, 0};
    const QSize defaultSize = buildOutline(defaultShape).windowSize();
    const EyeShape thickLeft{90, 60, 30};
    const QSize thickSize = buildOutline(thickLeft).windowSize();
    QTest::newRow("default eye, looking left") << EyeSide::Left << defaultShape << defaultSize
                                               << plain << QPoint(0, 300) << std::optional<int>();
    QTest::newRow("default eye, blink frame") << EyeSide::Left << defaultShape << defaultSize
                                              << plain << QPoint(900, 40) << std::optional<int>(8);
    QTest::newRow("thick rotated coloured, left")
        << EyeSide::Left << thickLeft << thickSize << coloured << QPoint(700, 700)
        << std::optional<int>();
    QTest::newRow("thick rotated coloured, right, turned the other way")
        << EyeSide::Right << EyeShape{90, 60, -45} << thickSize << coloured << QPoint(10, 10)
        << std::optional<int>();
    QTest::newRow("thick rotated coloured, lid closing")
        << EyeSide::Left << thickLeft << thickSize << coloured << QPoint(400, 0)
        << std::optional<int>(14);
}

void TestEyeWindowScreen::showsTheComposedFrame()
{
    QFETCH(EyeSide, side);
    QFETCH(EyeShape, shape);
    QFETCH(QSize, bitmap);
    QFETCH(EyeLook, look);
    QFETCH(QPoint, pointer);
    QFETCH(std::optional<int>, lid);

    std::unique_ptr<TEyeWindow> eye;
    if (side == EyeSide::Left)
        eye = std::make_unique<TLeftEye>();
    else
        eye = std::make_unique<TRightEye>();
    eye->move(200, 200);
    eye->setShape(shape);
    eye->show();
    QVERIFY(QTest::qWaitForWindowExposed(eye.get()));

    const EyeOutline &outline = eye->outline();
    const QPoint eyeCentre =
        eye->geometry().topLeft() + QPoint(bitmap.width() / 2, bitmap.height() / 2);
    const QImage layer = composeOutlineLayer(bitmap, outline, look);
    // The first frame of a size reaches the window through a repaint; a later one
    // of the same size goes straight onto it.
    const QImage first =
        composeEyeFrame(layer, look, eyeCentre, eyeCentre + QPoint(-500, -500), std::nullopt);
    QVERIFY(eye->showFrame(first));
    std::optional<QPoint> difference = waitShown(eye.get(), outline, first);
    QVERIFY2(!difference, qPrintable("first frame " + describe(difference)));

    const QImage frame = composeEyeFrame(layer, look, eyeCentre, pointer, lid);
    QVERIFY(frame != first);
    QVERIFY(eye->showFrame(frame));
    difference = waitShown(eye.get(), outline, frame);
    QVERIFY2(!difference, qPrintable("frame put " + describe(difference)));

    // Covered and uncovered, the window is drawn again from what the toolkit kept of it.
    QWidget cover(nullptr, Qt::Window | Qt::FramelessWindowHint);
    cover.setGeometry(eye->geometry().adjusted(-5, -5, 5, 5));
    cover.setAutoFillBackground(true);
    cover.setPalette(QPalette(Qt::green));
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    QVERIFY2(QTest::qWaitFor([&] { return firstDifference(eye.get(), outline, frame).has_value(); },
                             5000),
             "the cover never showed over the eye");
    cover.hide();
    difference = waitShown(eye.get(), outline, frame);
    QVERIFY2(!difference, qPrintable("after an exposure " + describe(difference)));
}

void TestEyeWindowScreen::showsFramesPutWhereTheyChanged()
{
    TLeftEye eye;
    eye.move(200, 200);
    eye.setShape(EyeShape{90, 60, 30});
    eye.show();
    QVERIFY(QTest::qWaitForWindowExposed(&eye));

    const EyeOutline &outline = eye.outline();
    const QSize bitmap = outline.windowSize();
    const QPoint eyeCentre =
        eye.geometry().topLeft() + QPoint(bitmap.width() / 2, bitmap.height() / 2);
    EyeLook look;
    look.pupilSize = 60;
    look.lid = QColor(200, 40, 60);
    EyeFrameComposer composer;
    // Round the eye, then a blink while it looks on: after each frame the window shows it whole.
    for (int i = 0; i < 16; ++i) {
        const QPoint pointer = eyeCentre + QPoint(i % 2 ? 400 : -300, i * 40 - 300);
        const std::optional<int> lid =
            i >= 6 && i <= 16 ? std::optional<int>((i - 6) * 2) : std::nullopt;
        QVERIFY(composer.compose(bitmap, outline, look, eyeCentre, pointer, lid));
        eye.showFrame(composer.frame(), composer.changed());
        const std::optional<QPoint> difference = waitShown(&eye, outline, composer.frame());
        QVERIFY2(!difference,
                 qPrintable(QStringLiteral("frame %1 ").arg(i) + describe(difference)));
    }
}

QTEST_MAIN(TestEyeWindowScreen)
#include "tst_eyewindowscreen.moc"
