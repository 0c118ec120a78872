// The eye drawn at a device pixel ratio: the window's size in device pixels,
// and its shape filled by the drawn eye with nothing cut off.
#include "eye/eyescale.h"
#include "eye/framerenderer.h"

#include <QPolygon>
#include <QRegion>
#include <QTest>

Q_DECLARE_METATYPE(EyeShape)

namespace {

const QColor kWhite(255, 0, 0); // the eye's white, told apart from the bitmap's own
const QRgb kBlack = qRgb(0, 0, 0);

QRegion shapeOf(const EyeOutline &outline)
{
    return QRegion(QPolygon(QList<QPoint>(outline.points.begin(), outline.points.end())),
                   Qt::WindingFill);
}

// Black pixels walking right along row y from the shape's first pixel.
int rimFrom(const QImage &frame, const QRegion &shape, int y)
{
    int x = 0;
    while (x < frame.width() && !shape.contains(QPoint(x, y)))
        ++x;
    int width = 0;
    while (x < frame.width() && frame.pixel(x, y) == kBlack) {
        ++x;
        ++width;
    }
    return width;
}

// Whether some 2x2 block at this alignment, wholly inside the shape, holds two colours.
bool hasMixedBlock(const QImage &frame, const QRegion &shape, int ox, int oy)
{
    for (int y = oy; y + 1 < frame.height(); y += 2) {
        for (int x = ox; x + 1 < frame.width(); x += 2) {
            if (!shape.contains(QRect(x, y, 2, 2)))
                continue;
            const QRgb first = frame.pixel(x, y);
            if (frame.pixel(x + 1, y) != first || frame.pixel(x, y + 1) != first ||
                frame.pixel(x + 1, y + 1) != first)
                return true;
        }
    }
    return false;
}

} // namespace

class TestEyeScale : public QObject
{
    Q_OBJECT

private slots:
    void unscaledIsUnchanged();
    void drawnInDevicePixels_data();
    void drawnInDevicePixels();
    void placeReadBackIsThePlaceGiven_data();
    void placeReadBackIsThePlaceGiven();
    void logicalSizesAroundADeviceSize_data();
    void logicalSizesAroundADeviceSize();
};

void TestEyeScale::unscaledIsUnchanged()
{
    const EyeShape shape{41, 61, 20};
    QCOMPARE(deviceShape(shape, 1.0), shape);
    const EyeLook look;
    QCOMPARE(deviceLook(look, 1.0), look);
    QCOMPARE(logicalWindowSize(QSize(43, 57), 1.0), QSize(43, 57));
    QCOMPARE(deviceWindowSize(QSize(43, 57), 1.0), QSize(43, 57));
}

void TestEyeScale::drawnInDevicePixels_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<EyeShape>("shape");
    QTest::addColumn<int>("outlineWidth");
    QTest::addColumn<QSize>("frame");  // the outline's size in device pixels
    QTest::addColumn<QSize>("window"); // the window's size in device pixels

    QTest::newRow("1: design eye")
        << 1.0 << EyeShape{40, 60, 0} << 2 << QSize(41, 61) << QSize(41, 61);
    QTest::newRow("2: design eye")
        << 2.0 << EyeShape{40, 60, 0} << 2 << QSize(81, 121) << QSize(82, 122);
    QTest::newRow("2: odd width") << 2.0 << EyeShape{41, 61, 0} << 2 << QSize(83, 123)
                                  << QSize(84, 124);
    QTest::newRow("3: small, turned 45")
        << 3.0 << EyeShape{5, 9, 45} << 3 << QSize(21, 21) << QSize(21, 21);
    QTest::newRow("1.5: design eye")
        << 1.5 << EyeShape{40, 60, 0} << 2 << QSize(61, 91) << QSize(62, 92);
    QTest::newRow("1.25: turned 30, thick")
        << 1.25 << EyeShape{41, 61, 30} << 12 << buildOutline(51, 76, 30).windowSize()
        << deviceWindowSize(logicalWindowSize(buildOutline(51, 76, 30).windowSize(), 1.25), 1.25);
    QTest::newRow("1.75: wide, turned -45, thickest")
        << 1.75 << EyeShape{90, 60, -45} << 50 << buildOutline(158, 105, -45).windowSize()
        << deviceWindowSize(logicalWindowSize(buildOutline(158, 105, -45).windowSize(), 1.75),
                            1.75);
}

void TestEyeScale::drawnInDevicePixels()
{
    QFETCH(qreal, ratio);
    QFETCH(EyeShape, shape);
    QFETCH(int, outlineWidth);
    QFETCH(QSize, frame);
    QFETCH(QSize, window);

    const EyeOutline outline = buildOutline(deviceShape(shape, ratio));
    QCOMPARE(outline.windowSize(), frame);
    const QSize logical = logicalWindowSize(frame, ratio);
    QCOMPARE(deviceWindowSize(logical, ratio), window);
    // The smallest logical size that holds the frame: one less would cut it.
    QVERIFY(window.width() >= frame.width() && window.height() >= frame.height());
    QVERIFY(deviceWindowSize(logical - QSize(1, 0), ratio).width() < frame.width());
    QVERIFY(deviceWindowSize(logical - QSize(0, 1), ratio).height() < frame.height());

    EyeLook look;
    look.white = kWhite;
    look.outlineWidth = outlineWidth;
    const EyeLook device = deviceLook(look, ratio);
    QCOMPARE(device.outlineWidth, qRound(outlineWidth * ratio));
    const QImage layer = composeOutlineLayer(frame, outline, device);

    // The window's shape is the drawn eye: every pixel in it was painted (no
    // bitmap background shows), and the shape lies within the window.
    const QRegion mask = shapeOf(outline);
    QVERIFY(QRect(QPoint(0, 0), window).contains(mask.boundingRect()));
    for (const QRect &rect : mask) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QRgb pixel = layer.pixel(x, y);
                if (pixel != kBlack && pixel != kWhite.rgb())
                    QFAIL(qPrintable(
                        QStringLiteral("unpainted pixel (%1, %2) in the shape").arg(x).arg(y)));
            }
        }
    }
    // The pen's inner half shows inside the shape, scaled with the eye.
    if (shape.angle == 0) {
        const int rim = rimFrom(layer, mask, frame.height() / 2);
        QVERIFY2(
            qAbs(rim - device.outlineWidth / 2) <= 1,
            qPrintable(QStringLiteral("rim %1 for a pen of %2").arg(rim).arg(device.outlineWidth)));
    }
    // Drawn at device pixels: at 2 no alignment of 2x2 blocks is all uniform.
    if (ratio == 2.0) {
        for (const QPoint alignment : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
            QVERIFY(hasMixedBlock(layer, mask, alignment.x(), alignment.y()));
    }
}

void TestEyeScale::placeReadBackIsThePlaceGiven_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QPoint>("screenOrigin");

    QTest::newRow("1, first screen") << 1.0 << QPoint(0, 0);
    QTest::newRow("1.25, first screen") << 1.25 << QPoint(0, 0);
    QTest::newRow("1.5, screen right of another") << 1.5 << QPoint(1280, 0);
    QTest::newRow("1.75, screen below another") << 1.75 << QPoint(0, 1024);
    QTest::newRow("2, screen at an odd place") << 2.0 << QPoint(1281, 37);
}

// A place the toolkit was given in logical pixels reaches the server scaled about the
// screen's corner; read back from the server it must be the same place, or a drag and
// a save would creep by a pixel.
void TestEyeScale::placeReadBackIsThePlaceGiven()
{
    QFETCH(qreal, ratio);
    QFETCH(QPoint, screenOrigin);

    for (int dx = -3; dx < 200; dx += 7) {
        for (int dy = 0; dy < 200; dy += 13) {
            const QPoint logical = screenOrigin + QPoint(dx, dy);
            const QPoint device = (logical - screenOrigin) * ratio + screenOrigin;
            QCOMPARE(logicalPlace(device, screenOrigin, ratio), logical);
        }
    }
}

// A window of one screen's device size on a screen of another ratio (the docked eye
// across a monitor boundary): the logical sizes at or just below and above it.
void TestEyeScale::logicalSizesAroundADeviceSize_data()
{
    QTest::addColumn<QSize>("device");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("within");
    QTest::addColumn<QSize>("holding");

    QTest::newRow("1x eye at 2: odd sizes")
        << QSize(41, 61) << 2.0 << QSize(20, 30) << QSize(21, 31);
    QTest::newRow("2x eye at 1: whole")
        << QSize(82, 122) << 1.0 << QSize(82, 122) << QSize(82, 122);
    QTest::newRow("even at 2: whole") << QSize(82, 122) << 2.0 << QSize(41, 61) << QSize(41, 61);
    QTest::newRow("at 1.5: rounded up to whole")
        << QSize(41, 62) << 1.5 << QSize(27, 41) << QSize(27, 41);
    QTest::newRow("at 1.75: between") << QSize(41, 61) << 1.75 << QSize(23, 35) << QSize(24, 35);
}

void TestEyeScale::logicalSizesAroundADeviceSize()
{
    QFETCH(QSize, device);
    QFETCH(qreal, ratio);
    QFETCH(QSize, within);
    QFETCH(QSize, holding);

    QCOMPARE(logicalWindowSizeWithin(device, ratio), within);
    QCOMPARE(logicalWindowSize(device, ratio), holding);
    const QSize below = deviceWindowSize(within, ratio);
    const QSize above = deviceWindowSize(holding, ratio);
    QVERIFY(below.width() <= device.width() && below.height() <= device.height());
    QVERIFY(above.width() >= device.width() && above.height() >= device.height());
    // The next size up from `within` no longer fits.
    const QSize next = deviceWindowSize(within + QSize(1, 1), ratio);
    QVERIFY(next.width() > device.width() && next.height() > device.height());
}

QTEST_GUILESS_MAIN(TestEyeScale)
#include "tst_eyescale.moc"
