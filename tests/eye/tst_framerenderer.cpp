// One eye's frame composed from its outline, look, centre, pointer and eyelid.
#include "eye/eyeframecomposer.h"
#include "eye/eyescale.h"
#include "eye/framerenderer.h"
#include "eye/raster.h"

#include <QTest>
#include <cmath>

// Lets the three types serve as data columns for QTest::addColumn and QFETCH below. The macro
// specialises a Qt template, so it has to stand at global scope, before the types are used as
// columns.
Q_DECLARE_METATYPE(EyeSide)
Q_DECLARE_METATYPE(EyeShape)
Q_DECLARE_METATYPE(EyeLook)

namespace {

// One pixel more than the 80 by 60 outline each way, so the outline's far edges at 80 and 60 still
// fall on the bitmap. Both sides are odd, which gives a single centre pixel, (40, 30), that the
// colour checks read.
const QSize kBitmap(81, 61);
const EyeOutline kOutline = buildOutline(80, 60, 0);
// The bitmap's centre pixel, placed on the screen.
const QPoint kEyeCentre(500, 300);

// Black pixels met walking right along the middle row from the left edge, before the white.
int leftRimWidth(const QImage &frame)
{
    // Works in two walks: the first skips whatever is not pure black, the second counts the
    // unbroken black run. Only exact black counts, so a blended edge pixel ends the run, and a row
    // with no black at all gives 0. A black pupil touching the rim would be counted with it.
    const int y = frame.height() / 2;
    int x = 0;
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
    void partlyUpdatedFrameIsTheWholeFrame_data();
    void partlyUpdatedFrameIsTheWholeFrame();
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
    QTest::newRow("wink: left") << true << false << EyeSide::Left << std::optional<int>(6);
    // With `both` false only the left eye closes, so the same blink state must give a lid frame
    // for one side and none for the other.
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
    // The open rows carry frame 0, yet an empty optional is expected of them: whether a lid shows
    // must follow from FBlinking, not from the frame number.
    blink.FBlinkFrame = blinking ? 6 : 0;
    QCOMPARE(eyelidFrame(blink, side), lid);

    // The lid covers the frame's top row in its own colour.
    EyeLook look;
    // A colour unlike the white and the black elsewhere in the frame, so a match at the probed
    // pixel can only be the lid.
    look.lid = QColor(0x10, 0x80, 0x20);
    const QImage frame =
        composeEyeFrame(kBitmap, kOutline, look, kEyeCentre, kEyeCentre, eyelidFrame(blink, side));
    // Compares two truth values, so it tests both ways: with a lid the pixel (40, 2) must have the
    // lid's colour, and without one it must not.
    QCOMPARE(frame.pixelColor(kBitmap.width() / 2, 2) == look.lid, lid.has_value());
}

void TestFrameRenderer::colours_data()
{
    QTest::addColumn<QColor>("white");
    QTest::addColumn<QColor>("pupil");

    QTest::newRow("default") << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("coloured") << QColor(0xff, 0xee, 0x80) << QColor(0x20, 0x40, 0xc0);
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

    // The bounds are half the pen width, with a pixel of slack for how the edge is rasterised: 10
    // gives 5 to 6, and 25, whose half is 12.5, gives 12 to 13.
    QTest::newRow("2") << 2 << 1 << 2;
    QTest::newRow("10") << 10 << 5 << 6;
    QTest::newRow("25") << 25 << 12 << 13;
}

void TestFrameRenderer::outlineWidth()
{
    QFETCH(int, width);
    QFETCH(int, minimum);
    QFETCH(int, maximum);

    EyeLook look;
    look.outlineWidth = width;
    // Keeps the pupil out of the middle row, so the black run that leftRimWidth counts belongs to
    // the outline alone.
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
    // Off centre, and used with lid frame 4 below, so that both things drawn over the layer, the
    // displaced pupil and the lid, take part in the comparison.
    const QPoint pointer = kEyeCentre + QPoint(-300, 200);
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

    const EyeShape shape{80, 60, 0};
    const QPoint pointer = kEyeCentre + QPoint(200, 40);
    EyeLook white;
    white.white = QColor(0xff, 0xf0, 0xe0);
    EyeLook pen;
    pen.outlineWidth = 9;
    EyeLook pupil;
    pupil.pupil = Qt::red;
    // Repeats the inputs that composesOnlyOnChange gives its first compose call, including the
    // pointer at (200, 40). The other rows each change one input from this one, so a failing row
    // names the input the composer overlooked. Keep the pointer here equal to firstPointer there.
    QTest::newRow("nothing changed")
        << kBitmap << shape << EyeLook() << pointer << std::optional<int>() << false;
    QTest::newRow("pointer moved")
        << kBitmap << shape << EyeLook() << pointer + QPoint(0, 90) << std::optional<int>() << true;
    QTest::newRow("lid frame") << kBitmap << shape << EyeLook() << pointer << std::optional<int>(2)
                               << true;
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
    // A fresh composer has no earlier frame to keep, so the first call must report that it
    // composed.
    QVERIFY(composer.compose(kBitmap, kOutline, EyeLook(), kEyeCentre, firstPointer, {}));
    // Built anew even when the shape is the same. The "nothing changed" row therefore passes only
    // if outlines are compared by their content and not by which object they are.
    const EyeOutline outline = buildOutline(shape);
    QCOMPARE(composer.compose(bitmap, outline, look, kEyeCentre, pointer, lid), composed);
    // Whatever was composed is the frame of the inputs given last.
    QCOMPARE(composer.frame(), composeEyeFrame(bitmap, outline, look, kEyeCentre, pointer, lid));
}

namespace {
// One tick's inputs, in logical pixels from the eye's centre.
struct Step
{
    QPoint pointer;
    // Empty means that no lid is drawn, which is not the same as lid frame 0.
    std::optional<int> lid;
};
} // namespace
// Has to follow the definition of Step and stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Step>)

void TestFrameRenderer::partlyUpdatedFrameIsTheWholeFrame_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<EyeShape>("shape");
    QTest::addColumn<EyeLook>("look");
    QTest::addColumn<QList<Step>>("steps");
    // Whether a pupil's move, with no lid before or after, changes less than the whole frame.
    QTest::addColumn<bool>("partOnly");

    EyeLook coloured;
    coloured.white = QColor(255, 240, 200);
    coloured.pupil = QColor(20, 90, 200);
    coloured.lid = QColor(200, 40, 60);
    coloured.outlineWidth = 12;
    coloured.pupilSize = 70;
    coloured.pupilRatio = 150;
    // A pupil this large may need the whole frame redrawn when it moves, so its rows set partOnly
    // to false and skip the check on the changed area's size.
    EyeLook bigPupil;
    bigPupil.pupilSize = 200;

    // Round the eye, jumps across it, still ticks, and a whole blink through a move.
    QList<Step> moves;
    // Twelve points on an ellipse of 300 by 200, 0.6 radians apart, starting at (300, 0). The last
    // is at 6.6 radians, just past a full turn of about 6.28.
    for (int i = 0; i < 12; ++i)
        moves.append(
            {QPoint(std::lround(300 * std::cos(i * 0.6)), std::lround(200 * std::sin(i * 0.6))),
             {}});
    moves.append({QPoint(-900, 0), {}});
    moves.append({QPoint(900, 5), {}});
    // The same step again: nothing may be composed and the changed area must be empty.
    moves.append({QPoint(900, 5), {}});
    moves.append({QPoint(0, 0), {}});
    QList<Step> blink;
    // Eleven lid frames, 0 to 20 by twos, while the pointer goes from (-300, 600) to (500, -600),
    // so lid and pupil change in the same step.
    for (int frame = 0; frame <= 20; frame += 2)
        blink.append({QPoint(40 * frame - 300, 600 - 60 * frame), frame});
    // Takes the lid away, then brings in frame 0 with the pointer at rest, so that only the
    // optional differs between the two steps. The last step drops the lid and moves the pointer
    // together.
    blink.append({QPoint(-200, -200), {}});
    blink.append({QPoint(-200, -200), 0});
    blink.append({QPoint(300, 300), {}});

    for (const qreal ratio : {1.0, 1.5, 2.0}) {
        // Joined to each row's name, since the same four rows are added for every ratio.
        const QByteArray at = " at " + QByteArray::number(ratio);
        QTest::newRow("default eye, moves" + at)
            << ratio << EyeShape{40, 60, 0} << EyeLook() << moves << true;
        QTest::newRow("default eye, blink" + at)
            << ratio << EyeShape{40, 60, 0} << EyeLook() << blink << true;
        QTest::newRow("rotated coloured, blink" + at)
            << ratio << EyeShape{90, 60, 30} << coloured << blink << true;
        QTest::newRow("big pupil, moves" + at)
            << ratio << EyeShape{150, 110, -20} << bigPupil << moves + blink << false;
    }
}

void TestFrameRenderer::partlyUpdatedFrameIsTheWholeFrame()
{
    QFETCH(qreal, ratio);
    QFETCH(EyeShape, shape);
    QFETCH(EyeLook, look);
    QFETCH(QList<Step>, steps);
    QFETCH(bool, partOnly);

    // Shape and look are scaled to device pixels before anything is composed, so both ways of
    // composing below work on the same inputs.
    const EyeOutline outline = buildOutline(deviceShape(shape, ratio));
    const QSize bitmap = outline.windowSize();
    const EyeLook device = deviceLook(look, ratio);
    EyeFrameComposer composer;
    // What a window shows when each frame is put only where it changed.
    QImage shown;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        // Only the offset is scaled; the eye's centre is already a device position. QPoint rounds
        // the product to whole pixels: (900, 5) at 1.5 becomes (1350, 8).
        const QPoint pointer = kEyeCentre + steps[i].pointer * ratio;
        // Composed from nothing at each step, as the reference for the composer, which carries its
        // frame over from step to step.
        const QImage whole =
            composeEyeFrame(bitmap, outline, device, kEyeCentre, pointer, steps[i].lid);
        const bool composed =
            composer.compose(bitmap, outline, device, kEyeCentre, pointer, steps[i].lid);
        if (i == 0) {
            QVERIFY(composed);
            // With no frame before it, the first one must be reported as changed all over, or a
            // window would keep stale pixels.
            QCOMPARE(composer.changed(), QRegion(whole.rect()));
            // A deep copy, so that from here on `shown` changes through copyArea alone.
            shown = composer.frame().copy();
        } else {
            // The return value and the changed area must agree: false goes with an empty area,
            // true with one that is not empty.
            QCOMPARE(composed, !composer.changed().isEmpty());
            // Looks at the step before as well, because a lid that has just gone uncovers more
            // than the pupil's surroundings.
            if (partOnly && !steps[i].lid && !steps[i - 1].lid)
                QVERIFY(composer.changed().boundingRect().size() != whole.size());
            // A changed area that is too small leaves old pixels in `shown`. The composer's own
            // frame would still match `whole`, so only the second check below finds that fault,
            // and a pixel missed here can also surface in a later step.
            copyArea(shown, composer.frame(), composer.changed());
        }
        QVERIFY2(composer.frame() == whole, qPrintable(QStringLiteral("composed, step %1").arg(i)));
        QVERIFY2(shown == whole, qPrintable(QStringLiteral("shown, step %1").arg(i)));
    }
}

// The frames are plain images, so a core application without any display is enough.
QTEST_GUILESS_MAIN(TestFrameRenderer)
#include "tst_framerenderer.moc"
