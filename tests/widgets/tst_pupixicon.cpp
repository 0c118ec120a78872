// The program's icon is painted at the device size asked for, not scaled from a smaller one.
#include "widgets/pupixicon.h"

#include <QPixmap>
#include <QTest>

// Qt Test pairs the test with its _data slot by name and runs it once per row.
class TestPupixIcon : public QObject
{
    Q_OBJECT

private slots:
    void paintedAtDeviceSize_data();
    void paintedAtDeviceSize();
};

void TestPupixIcon::paintedAtDeviceSize_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<qreal>("ratio");

    QTest::newRow("tray at 1") << 22 << 1.0;
    QTest::newRow("tray at 2") << 22 << 2.0;
    QTest::newRow("tray at 1.5") << 22 << 1.5;
    QTest::newRow("title bar at 1.25") << 16 << 1.25;
    QTest::newRow("large at 3") << 64 << 3.0;
}

void TestPupixIcon::paintedAtDeviceSize()
{
    QFETCH(int, side);
    QFETCH(qreal, ratio);

    const QPixmap pixmap = pupixIcon().pixmap(QSize(side, side), ratio);
    // The side is in logical pixels: 22 at ratio 1.5 gives 33 device pixels, 16 at 1.25 gives 20.
    const int device = qRound(side * ratio);
    QCOMPARE(pixmap.size(), QSize(device, device));
    QImage expected = pupixIconImage(device);
    expected.setDevicePixelRatio(ratio);
    // QImage equality also depends on the pixel format, so the pixmap's image is converted to a
    // fixed one first.
    QCOMPARE(pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
}

QTEST_MAIN(TestPupixIcon)
#include "tst_pupixicon.moc"
