/*
 * Checks the ellipse, outline and colour routines behind the eye by reading pixels back. The
 * ellipse tests draw into a fresh image and compare it with rules of the shape or with a second
 * drawing made another way, so no reference pictures are kept. The helpers count a pixel as drawn
 * when it differs from the background, so background, pen and brush must stay three different
 * colours. The colour test needs no image: it converts BGR integers to QColor and back.
 */
#include "eye/outline.h"
#include "eye/raster.h"

#include <QImage>
#include <QSet>
#include <QTest>

namespace {

const QColor background(0x20, 0x40, 0x60);
const QColor brush(0xff, 0xcc, 0x00);
const QColor pen(Qt::black);

// Format_RGB32 pixels read back fully opaque, as QColor::rgb() gives them, so the tests can
// compare the two directly.
QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(background);
    return image;
}

// Grows a null rectangle by one pixel at a time; an image with nothing drawn therefore gives a
// null rectangle.
QRect drawnBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background.rgb())
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// A position outside the image counts as undrawn, so a caller may ask for the neighbours of an
// edge pixel. The bounds test must come first, because pixel() has no valid result out there.
bool drawnAt(const QImage &image, int x, int y)
{
    return image.rect().contains(x, y) && image.pixel(x, y) != background.rgb();
}

} // namespace

class TestRaster : public QObject
{
    Q_OBJECT

private slots:
    void ellipseCoverage_data();
    void ellipseCoverage();
    void ellipseClipping_data();
    void ellipseClipping();
    void emptyBoxDrawsNothing_data();
    void emptyBoxDrawsNothing();
    void wideRim_data();
    void wideRim();
    void outlineIsFilledWithoutAntialiasing();
    void bgrColours_data();
    void bgrColours();
};

void TestRaster::ellipseCoverage_data()
{
    QTest::addColumn<GdiBox>("box");

    // The second corner is exclusive: {5, 5, 6, 6} covers just the pixel (5, 5), and {5, 5, 7, 7}
    // covers columns and rows 5 and 6.
    QTest::newRow("single pixel") << GdiBox{5, 5, 6, 6};
    QTest::newRow("two by two") << GdiBox{5, 5, 7, 7};
    QTest::newRow("one column") << GdiBox{5, 2, 6, 12};
    QTest::newRow("one row") << GdiBox{2, 5, 12, 6};
    QTest::newRow("even pupil 20x20") << GdiBox{11, 21, 31, 41};
    QTest::newRow("odd 15x9") << GdiBox{3, 4, 18, 13};
    QTest::newRow("flat 40x5") << GdiBox{1, 30, 41, 35};
}

// Every drawn pixel lies in the box, the box's first and last rows and columns are reached,
// the rim is exactly the drawn pixels next to undrawn ones, and the shape is symmetric.
void TestRaster::ellipseCoverage()
{
    QFETCH(GdiBox, box);

    QImage image = blank(50, 50);
    drawEllipse(image, box, pen, brush);
    QCOMPARE(drawnBounds(image), box.pixels());

    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!drawnAt(image, x, y))
                continue;
            const bool edge = !drawnAt(image, x - 1, y) || !drawnAt(image, x + 1, y) ||
                              !drawnAt(image, x, y - 1) || !drawnAt(image, x, y + 1);
            QCOMPARE(image.pixel(x, y), edge ? pen.rgb() : brush.rgb());
        }
    }

    // Cutting out the box first puts the mirror axis through the box's middle, which lies between
    // two pixels for an even side such as 20 and on a pixel for an odd one such as 15.
    const QImage inBox = image.copy(box.pixels());
    QCOMPARE(inBox.mirrored(true, false), inBox);
    QCOMPARE(inBox.mirrored(false, true), inBox);
}

void TestRaster::ellipseClipping_data()
{
    QTest::addColumn<GdiBox>("box");

    QTest::newRow("eyelid over the top, left and right") << GdiBox{-10, -10, 51, 18};
    QTest::newRow("eyelid down to the full height") << GdiBox{-10, -10, 51, 61};
    QTest::newRow("pupil past the right and bottom") << GdiBox{30, 50, 50, 70};
    QTest::newRow("pupil past the left") << GdiBox{-81, 0, 43, 62};
    QTest::newRow("wholly outside") << GdiBox{-30, -30, -5, -5};
}

// A clipped ellipse is the unclipped one cut out: the rim follows the ellipse, not the image.
void TestRaster::ellipseClipping()
{
    QFETCH(GdiBox, box);

    const QSize size(41, 61);
    // Wide enough that no row's box meets the border of the larger image: the leftmost edge, -81,
    // moves to 19, and the lowest, 70, moves to 170 of 261 rows.
    const int margin = 100;
    QImage clipped = blank(size.width(), size.height());
    drawEllipse(clipped, box, pen, brush);

    QImage whole = blank(size.width() + 2 * margin, size.height() + 2 * margin);
    drawEllipse(whole, GdiBox{box.x1 + margin, box.y1 + margin, box.x2 + margin, box.y2 + margin},
                pen, brush);
    QCOMPARE(clipped, whole.copy(QRect(QPoint(margin, margin), size)));
}

void TestRaster::emptyBoxDrawsNothing_data()
{
    QTest::addColumn<GdiBox>("box");

    // Equal corners enclose no pixel, because the second one is exclusive. Swapped corners also
    // count as empty; they are not put in order first.
    QTest::newRow("a point (pupil size zero)") << GdiBox{21, 31, 21, 31};
    QTest::newRow("no height") << GdiBox{5, 10, 20, 10};
    QTest::newRow("no width") << GdiBox{10, 5, 10, 20};
    QTest::newRow("corners swapped") << GdiBox{20, 20, 5, 5};
}

void TestRaster::emptyBoxDrawsNothing()
{
    QFETCH(GdiBox, box);

    QImage image = blank(41, 61);
    drawEllipse(image, box, pen, brush);
    QCOMPARE(image, blank(41, 61));
}

void TestRaster::wideRim_data()
{
    QTest::addColumn<GdiBox>("box");
    QTest::addColumn<int>("rimWidth");

    QTest::newRow("pupil, rim 2") << GdiBox{11, 21, 31, 41} << 2;
    QTest::newRow("pupil, rim 3") << GdiBox{10, 20, 31, 45} << 3;
    QTest::newRow("lid past the edges, rim 2") << GdiBox{-20, -20, 102, 50} << 2;
    // With rim 2 the inset is 1, which leaves the box {6, 6, 7, 7}. Its single pixel is all rim,
    // so the whole ellipse comes out in the pen colour.
    QTest::newRow("too small for its rim") << GdiBox{5, 5, 8, 8} << 2;
}

// A rim n pixels wide is the ellipse in the pen colour with the ellipse inset by
// n - 1 drawn over it: the pupils and lids of a scaled eye keep their look.
void TestRaster::wideRim()
{
    QFETCH(GdiBox, box);
    QFETCH(int, rimWidth);
    const QColor pen(10, 20, 30);
    const QColor brush(200, 100, 50);

    QImage expected(80, 60, QImage::Format_RGB32);
    expected.fill(Qt::white);
    drawEllipse(expected, box, pen, pen);
    // The inset ellipse brings its own rim of one pixel, so n - 1 pixels of the first ellipse plus
    // that one make n. For {10, 20, 31, 45} and rim 3 the inner box is {12, 22, 29, 43}.
    const int inset = rimWidth - 1;
    if (box.x2 - box.x1 > 2 * inset && box.y2 - box.y1 > 2 * inset)
        drawEllipse(expected, {box.x1 + inset, box.y1 + inset, box.x2 - inset, box.y2 - inset}, pen,
                    brush);

    QImage image(80, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    drawEllipse(image, box, pen, brush, rimWidth);
    QCOMPARE(image, expected);
}

void TestRaster::outlineIsFilledWithoutAntialiasing()
{
    const EyeOutline outline = buildOutline(40, 60, 0);
    // One pixel more than the outline's 40 by 60 each way, since coordinates 0 to 40 and 0 to 60
    // are both reached.
    QImage image = blank(41, 61);
    drawOutline(image, outline, 2, brush);

    QCOMPARE(image.pixel(20, 30), brush.rgb());
    // drawOutline is given no pen colour, so these checks hold only while the file's pen is the
    // black it draws with.
    QCOMPARE(image.pixel(20, 0), pen.rgb());
    QCOMPARE(image.pixel(0, 30), pen.rgb());
    QCOMPARE(image.pixel(40, 30), pen.rgb());
    QCOMPARE(image.pixel(0, 0), background.rgb());
    QCOMPARE(image.pixel(40, 60), background.rgb());

    // Smoothed edges would add blended shades, so exactly three colours in the whole image means
    // none were made.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    QCOMPARE(colours, (QSet<QRgb>{background.rgb(), brush.rgb(), pen.rgb()}));
}

void TestRaster::bgrColours_data()
{
    QTest::addColumn<int>("bgr");
    QTest::addColumn<QColor>("color");

    QTest::newRow("red in the low byte") << 0x0000ff << QColor(255, 0, 0);
    QTest::newRow("blue in the high byte") << 0xff0000 << QColor(0, 0, 255);
    // Three different bytes catch any swap: 0x56 in the low byte is red, 0x34 green and 0x12 in
    // the high byte blue.
    QTest::newRow("mixed") << 0x123456 << QColor(0x56, 0x34, 0x12);
    QTest::newRow("white") << 0xffffff << QColor(Qt::white);
    QTest::newRow("black") << 0 << QColor(Qt::black);
}

void TestRaster::bgrColours()
{
    QFETCH(int, bgr);
    QFETCH(QColor, color);

    QCOMPARE(colorFromBgr(bgr), color);
    QCOMPARE(bgrFromColor(color), bgr);
}

QTEST_GUILESS_MAIN(TestRaster)
#include "tst_raster.moc"
