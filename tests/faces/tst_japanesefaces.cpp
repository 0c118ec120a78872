#include "japanesefaces.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QTest>

class TestJapaneseFaces : public QObject
{
    Q_OBJECT

private slots:
    void standsFor_data();
    void standsFor();
    void applicationFontIsInstalled();
};

void TestJapaneseFaces::standsFor_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    // The build machine has the IPA Gothics (scripts/deps.sh).
    QTest::newRow("proportional window face") << kWindowFace << u"IPAPGothic"_qs;
    QTest::newRow("fixed-width heading face") << kHeadingFace << u"IPAGothic"_qs;
    QTest::newRow("installed name stays") << u"DejaVu Sans"_qs << u"DejaVu Sans"_qs;
    QTest::newRow("unknown name stays") << u"No Such Face"_qs << u"No Such Face"_qs;
}

void TestJapaneseFaces::standsFor()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(installedFace(name), expected);
    const QFont font = windowFont(name, 12);
    QCOMPARE(font.families(), QStringList{expected});
    QCOMPARE(font.pixelSize(), 12);
}

void TestJapaneseFaces::applicationFontIsInstalled()
{
    const QFont original = QGuiApplication::font();
    const QFont font = installedApplicationFont();
    // A family Qt lists by that very name, not an alias it would have to search for.
    QCOMPARE(font.families().size(), 1);
    QVERIFY2(QFontDatabase::families().contains(font.family()), qPrintable(font.family()));
    QCOMPARE(font.pointSizeF(), original.pointSizeF());
    QCOMPARE(font.weight(), original.weight());
}

QTEST_MAIN(TestJapaneseFaces)
#include "tst_japanesefaces.moc"
