// One eye's frame composed from its outline, look, centre, pointer and eyelid.
#include "eye/eyeframecomposer.h"
#include "eye/framerenderer.h"

#include <QTest>

// Lets these types travel through QVariant, which is how Qt Test stores a column and QFETCH reads
// it back.
Q_DECLARE_METATYPE(EyeSide)
Q_DECLARE_METATYPE(EyeShape)
Q_DECLARE_METATYPE(EyeLook)

namespace {

// This is the window size of the 80x60 outline below (2 * 40 + 1 by 2 * 30 + 1), so the upright
// eye touches all four edges of the bitmap. Change the two together, since the pixel positions
// probed in the tests rely on that fit.
const QSize kBitmap(81, 61);
const EyeOutline kOutline = buildOutline(80, 60, 0);
// The bitmap's centre pixel, placed on the screen.
const QPoint kEyeCentre(500, 300);

// Black pixels met walking right along the middle row from the left edge, before the white.
int leftRimWidth(const QImage &frame)
{
    // The ellipse is widest on this row (61 / 2 = 30) and meets the left edge here, so the walk
    // crosses the pen at its leftmost point.
    const int y = frame.height() / 2;
    int x = 0;
    // Skips whatever is not black before the rim. With no rim at all the walk would go on to the
    // next black pixels, so a caller has to keep a black pupil out of the row.
    while (x < frame.width() && frame.pixel(x, y) != qRgb(0, 0, 0))
        ++x;
    int width = 0;
    while (x < frame.width() && frame.pixel(x, y) == qRgb(0, 0, 0)) {
        ++x;
        ++width;
    }
    return width;
}

} // namespace

// Renders frames into images and probes single pixels or compares whole images, then checks when
// EyeFrameComposer composes again. The tests share one bitmap, outline and eye centre, and vary
// the look, pointer and eyelid around them.
class TestFrameRenderer : public QObject
{
    Q_OBJECT

private slots:
    void eyelidShowsOn_data();
    void eyelidShowsOn();
    void colours_data();
    void colours();
    void outlineWidth_data();
    void outlineWidth();
    void layerThenPupilIsTheWholeFrame();
    void composesOnlyOnChange_data();
    void composesOnlyOnChange();
};

void TestFrameRenderer::eyelidShowsOn_data()
{
    QTest::addColumn<bool>("blinking");
    QTest::addColumn<bool>("both");
    QTest::addColumn<EyeSide>("side");
    QTest::addColumn<std::optional<int>>("lid");

    QTest::newRow("open: left") << false << true << EyeSide::Left << std::optional<int>();
    QTest::newRow("open: right") << false << true << EyeSide::Right << std::optional<int>();
    QTest::newRow("blink: left") << true << true << EyeSide::Left << std::optional<int>(6);
    QTest::newRow("blink: right") << true << true << EyeSide::Right << std::optional<int>(6);
    // With FBlinkBoth false only the left eye closes, so the same blink state gives a lid for one
    // side and none for the other.
    QTest::newRow("wink: left") << true << false << EyeSide::Left << std::optional<int>(6);
    QTest::newRow("wink: right stays open")
        << true << false << EyeSide::Right << std::optional<int>();
}

void TestFrameRenderer::eyelidShowsOn()
{
    QFETCH(bool, blinking);
    QFETCH(bool, both);
    QFETCH(EyeSide, side);
    QFETCH(std::optional<int>, lid);

    BlinkState blink;
    blink.FBlinking = blinking;
    blink.FBlinkBoth = both;
    // The lid value expected in the rows is this frame number, passed through unchanged.
    blink.FBlinkFrame = blinking ? 6 : 0;
    QCOMPARE(eyelidFrame(blink, side), lid);

    // The lid covers the frame's top row in its own colour.
    EyeLook look;
    look.lid = QColor(0x10, 0x80, 0x20);
    const QImage frame =
        composeEyeFrame(kBitmap, kOutline, look, kEyeCentre, kEyeCentre, eyelidFrame(blink, side));
    // Compares two truths, so it also fails if the lid's colour shows on an open eye. At frame 6
    // the lid is seven bands of 6, or 42 rows, well past row 2.
    QCOMPARE(frame.pixelColor(kBitmap.width() / 2, 2) == look.lid, lid.has_value());
}

void TestFrameRenderer::colours_data()
{
    QTest::addColumn<QColor>("white");
    QTest::addColumn<QColor>("pupil");

    QTest::newRow("default") << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("coloured") << QColor(0xff, 0xee, 0x80) << QColor(0x20, 0x40, 0xc0);
    // Equal colours must both be kept as given, with neither altered to make the pupil stand out.
    QTest::newRow("pupil like the white") << QColor(0x80, 0x80, 0x80) << QColor(0x80, 0x80, 0x80);
}

void TestFrameRenderer::colours()
{
    QFETCH(QColor, white);
    QFETCH(QColor, pupil);

    EyeLook look;
    look.white = white;
    look.pupil = pupil;
    // The pointer on the eye's centre: the pupil sits in the middle.
    const QImage frame =
        composeEyeFrame(kBitmap, kOutline, look, kEyeCentre, kEyeCentre, std::nullopt);
    QCOMPARE(frame.size(), kBitmap);
    // With the pointer on the eye's centre there is no direction to move in, so the bitmap's
    // middle pixel (40, 30) belongs to the pupil.
    QCOMPARE(frame.pixelColor(kBitmap.width() / 2, kBitmap.height() / 2), pupil);
    // Inside the outline, left of the pupil.
    QCOMPARE(frame.pixelColor(8, kBitmap.height() / 2), white);
    // Outside the outline the bitmap stays white, whatever the eye's white.
    QCOMPARE(frame.pixelColor(0, 0), QColor(Qt::white));
}

void TestFrameRenderer::outlineWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");

    QTest::newRow("2") << 2 << 1 << 2;
    QTest::newRow("10") << 10 << 5 << 6;
    // Half of 25 is 12.5, so either neighbour is accepted; the even widths are likewise allowed
    // one pixel above their half.
    QTest::newRow("25") << 25 << 12 << 13;
}

void TestFrameRenderer::outlineWidth()
{
    QFETCH(int, width);
    QFETCH(int, minimum);
    QFETCH(int, maximum);

    EyeLook look;
    look.outlineWidth = width;
    // Keeps a black pupil from being counted as the rim if the pen drew nothing.
    look.pupilSize = 0;
    const QImage frame =
        composeEyeFrame(kBitmap, kOutline, look, kEyeCentre, kEyeCentre, std::nullopt);
    // The pen is centred on the outline, which runs along the bitmap's left edge: half shows.
    const int rim = leftRimWidth(frame);
    QVERIFY2(rim >= minimum && rim <= maximum, qPrintable(QString::number(rim)));
}

void TestFrameRenderer::layerThenPupilIsTheWholeFrame()
{
    EyeLook look;
    look.white = QColor(0xf0, 0xe0, 0xd0);
    look.outlineWidth = 7;
    const QImage layer = composeOutlineLayer(kBitmap, kOutline, look);
    const QPoint pointer = kEyeCentre + QPoint(-300, 200);
    // The two overloads must agree pixel for pixel, so a layer can be kept and reused while only
    // the pupil and lid change. The lid at frame 4 covers five bands, 30 of the 61 rows, which
    // brings the drawing order of lid, pupil and outline into the comparison.
    QCOMPARE(composeEyeFrame(layer, look, kEyeCentre, pointer, 4),
             composeEyeFrame(kBitmap, kOutline, look, kEyeCentre, pointer, 4));
    // The layer itself is not drawn on.
    QCOMPARE(layer, composeOutlineLayer(kBitmap, kOutline, look));
}

void TestFrameRenderer::composesOnlyOnChange_data()
{
    QTest::addColumn<QSize>("bitmap");
    QTest::addColumn<EyeShape>("shape");
    QTest::addColumn<EyeLook>("look");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<std::optional<int>>("lid");
    QTest::addColumn<bool>("composed");

    // This shape and the pointer below repeat the inputs of the first compose in the test body.
    // Each row after the first then changes one input, so a failing row names the input whose
    // change was missed. Keep both places equal, or "nothing changed" no longer holds.
    const EyeShape shape{80, 60, 0};
    const QPoint pointer = kEyeCentre + QPoint(200, 40);
    EyeLook white;
    white.white = QColor(0xff, 0xf0, 0xe0);
    EyeLook pen;
    pen.outlineWidth = 9;
    EyeLook pupil;
    pupil.pupil = Qt::red;
    QTest::newRow("nothing changed")
        << kBitmap << shape << EyeLook() << pointer << std::optional<int>() << false;
    QTest::newRow("pointer moved")
        << kBitmap << shape << EyeLook() << pointer + QPoint(0, 90) << std::optional<int>() << true;
    QTest::newRow("lid frame") << kBitmap << shape << EyeLook() << pointer << std::optional<int>(2)
                               << true;
    // Only the outline differs here: the bitmap keeps its size, so a composer that watched the
    // size alone would miss the turn.
    QTest::newRow("eye turned") << kBitmap << EyeShape{80, 60, 20} << EyeLook() << pointer
                                << std::optional<int>() << true;
    QTest::newRow("bitmap size") << QSize(91, 61) << shape << EyeLook() << pointer
                                 << std::optional<int>() << true;
    QTest::newRow("white") << kBitmap << shape << white << pointer << std::optional<int>() << true;
    QTest::newRow("outline width")
        << kBitmap << shape << pen << pointer << std::optional<int>() << true;
    QTest::newRow("pupil colour") << kBitmap << shape << pupil << pointer << std::optional<int>()
                                  << true;
}

void TestFrameRenderer::composesOnlyOnChange()
{
    QFETCH(QSize, bitmap);
    QFETCH(EyeShape, shape);
    QFETCH(EyeLook, look);
    QFETCH(QPoint, pointer);
    QFETCH(std::optional<int>, lid);
    QFETCH(bool, composed);

    EyeFrameComposer composer;
    const QPoint firstPointer = kEyeCentre + QPoint(200, 40);
    // A new composer has no earlier frame to reuse, so its first call has to report that it
    // composed.
    QVERIFY(composer.compose(kBitmap, kOutline, EyeLook(), kEyeCentre, firstPointer, {}));
    // Built afresh even when the shape is the same, so the "nothing changed" row needs outlines to
    // be compared by their contents, not by their address.
    const EyeOutline outline = buildOutline(shape);
    QCOMPARE(composer.compose(bitmap, outline, look, kEyeCentre, pointer, lid), composed);
    // Whatever was composed is the frame of the inputs given last.
    QCOMPARE(composer.frame(), composeEyeFrame(bitmap, outline, look, kEyeCentre, pointer, lid));
}

// Drawing into a QImage needs no GUI application, so these tests run without a display.
QTEST_GUILESS_MAIN(TestFrameRenderer)
#include "tst_framerenderer.moc"
