/*
 * Checks, row by row, that kwinPlaceOnScreen scales a place by the ratio of the two screen sizes
 * and floors the result, leaving it unscaled while either size is unset.
 */
#include "pointer/kwinplace.h"

#include <QTest>

class TestKWinPlace : public QObject
{
    Q_OBJECT

private slots:
    void placeOnScreen_data();
    void placeOnScreen();
};

void TestKWinPlace::placeOnScreen_data()
{
    QTest::addColumn<QPointF>("place");
    QTest::addColumn<QSizeF>("kwinScreen");
    QTest::addColumn<QSizeF>("screen");
    QTest::addColumn<QPoint>("expected");

    const QSizeF kwin(1280, 800);
    // Truncation would turn -0.5 into 0, not -1.
    QTest::newRow("same measure, fractions floored")
        << QPointF(10.9, -0.5) << kwin << kwin << QPoint(10, -1);
    QTest::newRow("X11 programs scaling themselves at 2")
        << QPointF(200, 150) << kwin << QSizeF(2560, 1600) << QPoint(400, 300);
    // Scaled, the place is 1918.5, 1198.5; rounding would give 1919, 1199.
    QTest::newRow("at 1.5, the far corner")
        << QPointF(1279, 799) << kwin << QSizeF(1920, 1200) << QPoint(1918, 1198);
    // A default QSizeF is -1 by -1, so a ratio taken from it would be negative.
    QTest::newRow("KWin's screen not told yet")
        << QPointF(200, 150) << QSizeF() << QSizeF(2560, 1600) << QPoint(200, 150);
    QTest::newRow("no screen of our own known")
        << QPointF(200, 150) << kwin << QSizeF() << QPoint(200, 150);
}

void TestKWinPlace::placeOnScreen()
{
    QFETCH(QPointF, place);
    QFETCH(QSizeF, kwinScreen);
    QFETCH(QSizeF, screen);
    QFETCH(QPoint, expected);

    QCOMPARE(kwinPlaceOnScreen(place, kwinScreen, screen), expected);
}

QTEST_APPLESS_MAIN(TestKWinPlace)
#include "tst_kwinplace.moc"
