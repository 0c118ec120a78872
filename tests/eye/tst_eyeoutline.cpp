/*
 * Checks the points and the window size buildOutline gives for an eye's width, height and angle.
 * The points are samples on an ellipse, truncated to whole pixels and shifted into the window, so
 * the expected values pin down the rounding as well as the geometry. Cases that depend on the
 * precision of long double have a slot of their own, which is skipped where the type is too
 * narrow; the other slots run everywhere.
 */
#include "eye/outline.h"

#include <QTest>
#include <limits>

class TestEyeOutline : public QObject
{
    Q_OBJECT

private slots:
    void windowSize_data();
    void windowSize();
    void samples_data();
    void samples();
    void wholeNumberBoundaries_data();
    void wholeNumberBoundaries();
};

void TestEyeOutline::windowSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("angle");
    QTest::addColumn<QSize>("expected");

    // An upright size comes out odd, twice the halved size plus one: 40 gives 2 * 20 + 1 = 41, and
    // 41 halves to 20 as well, so it stays 41.
    QTest::newRow("even 40x60 upright grows by one") << 40 << 60 << 0 << QSize(41, 61);
    QTest::newRow("odd 41x61 upright keeps its size") << 41 << 61 << 0 << QSize(41, 61);
    QTest::newRow("smallest 5x5 upright") << 5 << 5 << 0 << QSize(5, 5);
    QTest::newRow("odd 7x13 upright") << 7 << 13 << 0 << QSize(7, 13);
    QTest::newRow("wide 120x30 upright") << 120 << 30 << 0 << QSize(121, 31);
    QTest::newRow("40x60 turned 45") << 40 << 60 << 45 << QSize(51, 51);
    QTest::newRow("40x60 turned -45") << 40 << 60 << -45 << QSize(51, 51);
    QTest::newRow("40x60 turned 20") << 40 << 60 << 20 << QSize(43, 57);
}

void TestEyeOutline::windowSize()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, angle);
    QFETCH(QSize, expected);

    const EyeOutline outline = buildOutline(width, height, angle);
    QCOMPARE(outline.windowSize(), expected);
}

void TestEyeOutline::samples_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("angle");
    QTest::addColumn<int>("sample"); // 1-based, sample 1 at 10°
    QTest::addColumn<QPoint>("expected");

    // Both sizes share the same expected points because 40 and 41 halve to 20, and 60 and 61 to
    // 30. Samples are 10° apart and start from the bottom, so sample 9 is at 90° on the right, 18
    // at the top, 27 on the left and 36 back at the bottom.
    for (const int size : {40, 41}) {
        const QByteArray eye = QByteArray::number(size) + "x" + QByteArray::number(size + 20);
        QTest::newRow(eye + " rightmost") << size << size + 20 << 0 << 9 << QPoint(40, 30);
        QTest::newRow(eye + " top") << size << size + 20 << 0 << 18 << QPoint(20, 0);
        QTest::newRow(eye + " leftmost") << size << size + 20 << 0 << 27 << QPoint(0, 30);
        QTest::newRow(eye + " lowest") << size << size + 20 << 0 << 36 << QPoint(20, 60);
    }
    // Before the shift by (21, 28) these are (10, 28) and (18, -6).
    QTest::newRow("turned 20 lowest sample") << 40 << 60 << 20 << 36 << QPoint(31, 56);
    // Truncation is toward zero and comes before the shift: y is -20 * sin 20° = -6.84, which
    // becomes -6 and then 22. Rounding down or shifting first would give 21.
    QTest::newRow("turned 20 rightmost sample") << 40 << 60 << 20 << 9 << QPoint(39, 22);
}

void TestEyeOutline::samples()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, angle);
    QFETCH(int, sample);
    QFETCH(QPoint, expected);

    const EyeOutline outline = buildOutline(width, height, angle);
    // Samples count from 1, the array from 0.
    QCOMPARE(outline.points[sample - 1], expected);
}

// Samples whose exact value is a whole number: which side they land on depends on the
// intermediate values kept in x87 extended precision, so plain double arithmetic gets them wrong.
void TestEyeOutline::wholeNumberBoundaries_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("angle");
    QTest::addColumn<int>("sample");
    QTest::addColumn<QPoint>("expected");
    QTest::addColumn<QSize>("window");

    QTest::newRow("40x60 upright sample 3")
        << 40 << 60 << 0 << 3 << QPoint(30, 55) << QSize(41, 61);
    // Sample 6 is at 60°, where 30 * cos 60° should be 15; it lands just below, so y is 14 + 30 =
    // 44, not 45.
    QTest::newRow("40x60 upright sample 6")
        << 40 << 60 << 0 << 6 << QPoint(37, 44) << QSize(41, 61);
    QTest::newRow("40x60 turned 30 sample 36")
        << 40 << 60 << 30 << 36 << QPoint(37, 52) << QSize(45, 55);
    // Sample 5 at 50° turned by -20° is at 30°: with a radius of 2, x should be 1 but truncates to
    // 0, and the shift of 2 makes it 2.
    QTest::newRow("5x5 turned -20 sample 5") << 5 << 5 << -20 << 5 << QPoint(2, 3) << QSize(5, 5);
    QTest::newRow("5x5 turned -10 keeps its height through sample 1")
        << 5 << 5 << -10 << 1 << QPoint(2, 4) << QSize(5, 5);
}

void TestEyeOutline::wholeNumberBoundaries()
{
    // This comes before the fetches and is reached again for each row, so every row is reported as
    // skipped, not passed.
    if (std::numeric_limits<long double>::digits < 64)
        QSKIP("needs a long double with a 64-bit mantissa");
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, angle);
    QFETCH(int, sample);
    QFETCH(QPoint, expected);
    QFETCH(QSize, window);

    const EyeOutline outline = buildOutline(width, height, angle);
    QCOMPARE(outline.points[sample - 1], expected);
    QCOMPARE(outline.windowSize(), window);
}

QTEST_APPLESS_MAIN(TestEyeOutline)
#include "tst_eyeoutline.moc"
