/*
 * Checks the box pupilBox gives for a bitmap, a pupil size and ratio, the eye's centre and the
 * pointer, both in screen coordinates. The pupil moves from its rest centre toward the pointer
 * until it reaches the limit of its travel or the pointer itself, whichever is nearer. Expected
 * boxes are exact, so they also fix how the centre is truncated; rows that hinge on long double
 * precision sit in a slot that may be skipped.
 */
#include "eye/pupil.h"

#include <QTest>
#include <limits>

char *toString(const GdiBox &box)
{
    return QTest::toString(
        QStringLiteral("(%1, %2, %3, %4)").arg(box.x1).arg(box.y1).arg(box.x2).arg(box.y2));
}

class TestPupilBox : public QObject
{
    Q_OBJECT

private slots:
    void box_data();
    void box();
    void wholeNumberBoundaries_data();
    void wholeNumberBoundaries();
};

void TestPupilBox::box_data()
{
    QTest::addColumn<QSize>("bitmap");
    QTest::addColumn<int>("kuromeSize");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<QPoint>("eyeCentre");
    QTest::addColumn<QPoint>("offset"); // pointer minus eye centre
    QTest::addColumn<GdiBox>("expected");

    // A 41x61 bitmap at K = R = 100: rest centre (21, 31), radii 10, travel 11 across, 21 down.
    const QSize eye(41, 61);
    const QPoint e(500, 400);
    // The centre falls just short of the full travel, 21 + 10.99998, and truncates to 31; the
    // radius of 10 then gives 21 to 41.
    QTest::newRow("level and far right")
        << eye << 100 << 100 << e << QPoint(1000, 0) << GdiBox{21, 21, 41, 41};
    QTest::newRow("on the eye centre")
        << eye << 100 << 100 << e << QPoint(0, 0) << GdiBox{11, 21, 31, 41};
    QTest::newRow("near, clamped to the pointer")
        << eye << 100 << 100 << e << QPoint(5, 3) << GdiBox{15, 23, 35, 43};
    // The limit is on distance, not on each axis: the travel point is about (-8.1, -14.2), 16.4
    // away against the pointer's 17.7. It is kept although its y goes beyond the pointer's -12.
    QTest::newRow("pointer as far as the travel point is not clamped")
        << eye << 100 << 100 << e << QPoint(-13, -12) << GdiBox{2, 6, 22, 26};
    QTest::newRow("far up and left")
        << eye << 100 << 100 << e << QPoint(-300, -400) << GdiBox{4, 4, 24, 24};
    // Same offset and box as the row above: only the difference between pointer and eye centre
    // counts, even at negative screen positions.
    QTest::newRow("far up and left, eye off the screen's origin")
        << eye << 100 << 100 << QPoint(-2000, -70) << QPoint(-300, -400) << GdiBox{4, 4, 24, 24};
    QTest::newRow("narrow pupil, pointer straight above")
        << eye << 100 << 25 << e << QPoint(0, -500) << GdiBox{19, 0, 23, 20};
    QTest::newRow("size zero shrinks to the rest centre")
        << eye << 0 << 100 << e << QPoint(0, 0) << GdiBox{21, 31, 21, 31};
    // K = 300, R = 200: ry = 31, rx = 62, so the travel is -41 across and 0 down; the centre
    // x of 21 - 40.99998 truncates toward zero to -19.
    QTest::newRow("large pupil moves away from a pointer on the right")
        << eye << 300 << 200 << e << QPoint(1000, 0) << GdiBox{-81, 0, 43, 62};
    QTest::newRow("large pupil stays centred for a pointer below")
        << eye << 300 << 200 << e << QPoint(0, 1000) << GdiBox{-41, 0, 83, 62};
}

void TestPupilBox::box()
{
    QFETCH(QSize, bitmap);
    QFETCH(int, kuromeSize);
    QFETCH(int, ratio);
    QFETCH(QPoint, eyeCentre);
    QFETCH(QPoint, offset);
    QFETCH(GdiBox, expected);

    const GdiBox box = pupilBox(bitmap, kuromeSize, ratio, eyeCentre, eyeCentre + offset);
    QCOMPARE(box, expected);
}

// Clamped centres whose exact value is a whole number: the direction's store to double decides
// which side of it they land on.
void TestPupilBox::wholeNumberBoundaries_data()
{
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<GdiBox>("expected");

    // At a distance of 5 the pupil is clamped to the pointer, so its exact centre is (18, 27). The
    // x lands just below 18 and truncates to 17, while y stays 27, giving 7 to 27 and 17 to 37.
    QTest::newRow("3 left, 4 above") << QPoint(-3, -4) << GdiBox{7, 17, 27, 37};
    QTest::newRow("6 left, 8 above") << QPoint(-6, -8) << GdiBox{4, 13, 24, 33};
}

void TestPupilBox::wholeNumberBoundaries()
{
    // With a narrower long double these centres can fall on the other side of the whole number, so
    // the rows would fail without any error in the geometry.
    if (std::numeric_limits<long double>::digits < 64)
        QSKIP("needs a long double with a 64-bit mantissa");
    QFETCH(QPoint, offset);
    QFETCH(GdiBox, expected);

    const QPoint e(500, 400);
    QCOMPARE(pupilBox(QSize(41, 61), 100, 100, e, e + offset), expected);
}

QTEST_APPLESS_MAIN(TestPupilBox)
#include "tst_pupilbox.moc"
