// A window's place brought inside an area by the least move.
#include "widgets/windowplace.h"

#include <QTest>

// Runs the free function placeInside over a table of window and area rectangles, and checks for
// each row that the window's top left corner lands where expected and its size is unchanged.
class TestWindowPlace : public QObject
{
    Q_OBJECT

private slots:
    void placeInside_data();
    void placeInside();
};

void TestWindowPlace::placeInside_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("expected");

    const QRect area(0, 0, 1280, 994); // a panel 30 pixels high along the bottom
    QTest::newRow("inside stays") << QRect(500, 300, 234, 290) << area << QPoint(500, 300);
    QTest::newRow("touching the edges stays")
        << QRect(1046, 704, 234, 290) << area << QPoint(1046, 704);
    // The largest x that fits is 1280 - 234 = 1046; y already fits and stays 300.
    QTest::newRow("over the right edge") << QRect(1200, 300, 234, 290) << area << QPoint(1046, 300);
    QTest::newRow("under the bottom panel")
        << QRect(500, 900, 234, 290) << area << QPoint(500, 704);
    QTest::newRow("above and left of the screen")
        << QRect(-50, -20, 234, 290) << area << QPoint(0, 0);
    // A height of 1040 cannot fit in 994, so the top edge wins: y is 0, not 994 - 1040 = -46.
    QTest::newRow("taller than the area keeps to its top")
        << QRect(100, 200, 560, 1040) << area << QPoint(100, 0);
    // The area's own left edge counts: 1280 + 1280 - 234 = 2326.
    QTest::newRow("on a second screen right of the first")
        << QRect(2500, 100, 234, 290) << QRect(1280, 0, 1280, 1024) << QPoint(2326, 100);
    QTest::newRow("area below the top bar of a screen")
        << QRect(20, 10, 200, 100) << QRect(0, 32, 1280, 992) << QPoint(20, 32);
}

void TestWindowPlace::placeInside()
{
    QFETCH(QRect, window);
    QFETCH(QRect, area);
    QFETCH(QPoint, expected);

    // Without the leading :: the name would find this class's slot, which takes no arguments.
    const QRect placed = ::placeInside(window, area);
    QCOMPARE(placed.topLeft(), expected);
    QCOMPARE(placed.size(), window.size());
}

QTEST_GUILESS_MAIN(TestWindowPlace)
#include "tst_windowplace.moc"
