/*
 * Checks that moving an ellipse within a frame gives the same pixels as drawing it afresh on a
 * clean ground. One test walks a pupil along a path of boxes, each step starting from the frame
 * the last one left, and also checks that the returned region covers the pixels that changed. The
 * other limits how large and how split up that region may be for a small move.
 */
#include "eye/ellipsemove.h"
#include "eye/raster.h"

#include <QImage>
#include <QTest>

namespace {

const QColor white(0xff, 0xf0, 0xd0);

// A ground with a plain middle and patterned edges, as an eye's white inside its outline.
QImage ground(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(white);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // The diagonals break up the plain middle, so a row holds several plain runs: at y =
            // 10 they cut it at x = 27, 64, 101 and 138.
            if (x < 12 || x >= size.width() - 9 || y < 7 || (x + y) % 37 == 0)
                image.setPixel(x, y, qRgb(x * 5 % 256, y * 3 % 256, (x ^ y) % 256));
        }
    }
    return image;
}

} // namespace

class TestEllipseMove : public QObject
{
    Q_OBJECT

private slots:
    void movedEllipseIsTheDrawnOne_data();
    void movedEllipseIsTheDrawnOne();
    void smallMoveChangesLittle();
};

void TestEllipseMove::movedEllipseIsTheDrawnOne_data()
{
    QTest::addColumn<int>("rimWidth");
    QTest::addColumn<QColor>("brush");
    QTest::addColumn<QList<GdiBox>>("boxes");

    // Small steps, a jump, a box moved onto itself, the image's edges and beyond, and
    // a box too small for a wide rim.
    QList<GdiBox> path;
    for (int i = 0; i < 10; ++i)
        path.append({40 + 3 * i, 30 + 2 * i, 101 + 3 * i, 81 + 2 * i});
    path.append({40, 30, 101, 81});
    path.append({40, 30, 101, 81});
    path.append({-20, -15, 41, 36});
    path.append({100, 60, 161, 111});
    path.append({140, 100, 201, 151});
    path.append({300, 300, 361, 351});
    path.append({50, 40, 111, 91});
    path.append({50, 40, 54, 43});
    path.append({51, 40, 55, 44});
    // A box of no width; the last box then tests the move away from it.
    path.append({60, 40, 60, 90});
    path.append({20, 20, 140, 100});

    for (const int rim : {1, 2, 3, 7}) {
        const QByteArray width = "rim " + QByteArray::number(rim);
        QTest::newRow(width + ", black on black") << rim << QColor(Qt::black) << path;
        QTest::newRow(width + ", coloured") << rim << QColor(20, 90, 200) << path;
        // The brush is the ground's own plain colour, so inside the pupil only patterned pixels
        // tell the two apart.
        QTest::newRow(width + ", white pupil") << rim << white << path;
    }
}

void TestEllipseMove::movedEllipseIsTheDrawnOne()
{
    QFETCH(int, rimWidth);
    QFETCH(QColor, brush);
    QFETCH(QList<GdiBox>, boxes);

    const QImage layer = ground(QSize(150, 110));
    const std::vector<RowSpan> plain = plainRuns(layer, white.rgb());
    const EllipseGround under{layer, plain, white.rgb()};
    // One mover serves the whole path, so anything it keeps from one step must not spoil the next.
    EllipseMove move;
    QImage frame = layer.copy();
    drawEllipse(frame, boxes[0], Qt::black, brush, rimWidth);
    for (qsizetype i = 1; i < boxes.size(); ++i) {
        // The move changes the frame in place, so the old pixels are copied first to find out
        // which ones changed.
        const QImage before = frame.copy();
        QImage drawn = layer.copy();
        drawEllipse(drawn, boxes[i], Qt::black, brush, rimWidth);
        const QRegion area =
            move.move(frame, under, boxes[i - 1], boxes[i], Qt::black, brush, rimWidth);
        QVERIFY2(frame == drawn, qPrintable(QStringLiteral("step %1").arg(i)));
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                // Only changed pixels are looked up, so the region may be larger than the change
                // but must not miss part of it.
                if (before.pixel(x, y) != drawn.pixel(x, y))
                    QVERIFY2(area.contains(QPoint(x, y)),
                             qPrintable(QStringLiteral("step %1 at %2, %3").arg(i).arg(x).arg(y)));
            }
        }
        // An empty region has a null bounding rectangle, which QRect::contains rejects, so it is
        // let through separately.
        QVERIFY(layer.rect().contains(area.boundingRect()) || area.isEmpty());
    }
}

void TestEllipseMove::smallMoveChangesLittle()
{
    // A big pupil moved by a pixel or two is put as its edges, in few rectangles.
    const QImage layer = ground(QSize(400, 300));
    const std::vector<RowSpan> plain = plainRuns(layer, white.rgb());
    EllipseMove move;
    QImage frame = layer.copy();
    const GdiBox from{100, 50, 301, 251};
    const GdiBox to{102, 51, 303, 252};
    drawEllipse(frame, from, Qt::black, Qt::black, 1);
    const QRegion area =
        move.move(frame, {layer, plain, white.rgb()}, from, to, Qt::black, Qt::black, 1);
    qint64 pixels = 0;
    // A region's rectangles do not overlap, so their areas add up without counting a pixel twice.
    for (const QRect &rect : area)
        pixels += qint64(rect.width()) * rect.height();
    // The limit is a third of the 201 x 201 box, 13467 pixels; putting the whole box again would
    // exceed it.
    QVERIFY2(pixels < 201 * 201 / 3, qPrintable(QString::number(pixels)));
    // Together the boxes span 202 rows, 50 to 251, so the limit is 2 * (50 + 1) + 2 = 104
    // rectangles, about two for every four rows.
    QVERIFY2(area.rectCount() <= 2 * (202 / 4 + 1) + 2,
             qPrintable(QString::number(area.rectCount())));
}

QTEST_GUILESS_MAIN(TestEllipseMove)
#include "tst_ellipsemove.moc"
