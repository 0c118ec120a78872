#include "faces/japanesefaces.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QRawFont>
#include <QTest>

class TestJapaneseFaces : public QObject
{
    Q_OBJECT

private slots:
    void standsFor_data();
    void standsFor();
    void applicationFontIsInstalled();
    void aliasGivesInstalledFace_data();
    void aliasGivesInstalledFace();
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
    // The installed Japanese face, which holds the menus' Japanese texts itself.
    QCOMPARE(font.family(), installedFace(kWindowFace));
    QVERIFY(QRawFont::fromFont(font).supportsCharacter(U'終'));
    // Only the family may change; the size and weight of the application's font must survive the
    // replacement.
    QCOMPARE(font.pointSizeF(), original.pointSizeF());
    QCOMPARE(font.weight(), original.weight());
}

void TestJapaneseFaces::aliasGivesInstalledFace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("alias");

    QTest::newRow("monospace alias") << u"Monospace"_qs << true;
    QTest::newRow("serif alias") << u"Serif"_qs << true;
    QTest::newRow("sans serif alias") << u"Sans Serif"_qs << true;
    QTest::newRow("installed face") << u"IPAGothic"_qs << false;
    QTest::newRow("unknown name") << u"No Such Face"_qs << false;
}

void TestJapaneseFaces::aliasGivesInstalledFace()
{
    QFETCH(QString, name);
    QFETCH(bool, alias);
    const QString face = faceBehindAlias(name);
    if (!alias) {
        QCOMPARE(face, name);
        return;
    }
    // Which face stands behind an alias is up to the machine's font setup, so the test asks only
    // that it is another name and an installed one.
    QVERIFY2(face != name && QFontDatabase::families().contains(face), qPrintable(face));
    QFont font;
    useFaceAlone(font, name);
    QCOMPARE(font.families(), QStringList{face});
    // Without merging, Qt does not fill missing glyphs from other fonts, so what is shown comes
    // from this face alone.
    QCOMPARE(font.styleStrategy(), QFont::NoFontMerging);
}

QTEST_MAIN(TestJapaneseFaces)
#include "tst_japanesefaces.moc"
