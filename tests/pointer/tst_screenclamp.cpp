/*
 * Checks how a pointer place is limited to a screen. The data method lists place, size and
 * expected result, and the test method makes one call per row. The rows fix the outcome for the
 * last pixel, infinities, NaN and a missing or unusable size.
 */
#include "pointer/screenclamp.h"

#include <QTest>
#include <limits>

class TestScreenClamp : public QObject
{
    Q_OBJECT

private slots:
    void clampToScreen_data();
    void clampToScreen();
};

void TestScreenClamp::clampToScreen_data()
{
    QTest::addColumn<QPointF>("place");
    QTest::addColumn<QSizeF>("screen");
    QTest::addColumn<QPointF>("expected");

    const QSizeF screen(1280, 800);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The limit where the size gives none, 1048576. A size of 1e12 is cut down to it, so a place
    // at 5e9 ends on the last pixel, 1048575.
    const double far = 1 << 20;
    QTest::newRow("on the screen: as it is") << QPointF(10.5, 799) << screen << QPointF(10.5, 799);
    QTest::newRow("the far corner is the last pixel")
        << QPointF(1280, 800) << screen << QPointF(1279, 799);
    QTest::newRow("the signed extremes")
        << QPointF(2147483647, -2147483648.0) << screen << QPointF(1279, 0);
    QTest::newRow("infinities") << QPointF(-inf, inf) << screen << QPointF(0, 799);
    QTest::newRow("not a number") << QPointF(nan, nan) << screen << QPointF(0, 0);
    QTest::newRow("no size known: a wide range")
        << QPointF(2147483647, -2147483648.0) << QSizeF() << QPointF(far, -far);
    QTest::newRow("no size known: a place as it is")
        << QPointF(-20, 3000) << QSizeF() << QPointF(-20, 3000);
    QTest::newRow("a size that is no number")
        << QPointF(5e9, 5) << QSizeF(nan, 10) << QPointF(far, 5);
    QTest::newRow("a size past the range")
        << QPointF(5e9, 5e9) << QSizeF(1e12, 1e12) << QPointF(far - 1, far - 1);
}

void TestScreenClamp::clampToScreen()
{
    QFETCH(QPointF, place);
    QFETCH(QSizeF, screen);
    QFETCH(QPointF, expected);

    // The leading :: is needed: inside this class the plain name finds the slot, which takes no
    // arguments.
    QCOMPARE(::clampToScreen(place, screen), expected);
}

QTEST_APPLESS_MAIN(TestScreenClamp)
#include "tst_screenclamp.moc"
