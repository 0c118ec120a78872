/*
 * Checks that a NarrowFaceMatching object makes fontconfig choose among fewer faces without
 * changing its answer for the families named, and that the end of its life restores what was there
 * before. Everything hangs on one piece of process-wide state, fontconfig's current configuration:
 * the helpers pass a null configuration, so they question whichever one is current at the time of
 * the call. The first test therefore asks the same question before, during and after the object's
 * life. The second covers lists for which the configuration must stay untouched.
 */
#include "faces/narrowfacematching.h"

#include <QFile>
#include <QTest>
#include <fontconfig/fontconfig.h>

namespace {
// What fontconfig tells Qt when Qt loads the face in `file`: Qt's own question,
// with the face's family and file.
struct Answer
{
    // The numbers start at -1 and stay so when the match lacks a property, which keeps "not set"
    // apart from a real 0 in the comparison.
    QString file;
    int hintStyle = -1;
    int antialias = -1;
    int autohint = -1;
    int rgba = -1;
    int lcdFilter = -1;

    bool operator==(const Answer &) const = default;
};

// QCOMPARE finds this overload by argument type and prints its text on a mismatch. It frees the
// text with delete[], hence qstrdup.
char *toString(const Answer &answer)
{
    return qstrdup(QStringLiteral("%1 hintstyle %2 antialias %3 autohint %4 rgba %5 lcdfilter %6")
                       .arg(answer.file)
                       .arg(answer.hintStyle)
                       .arg(answer.antialias)
                       .arg(answer.autohint)
                       .arg(answer.rgba)
                       .arg(answer.lcdFilter)
                       .toUtf8()
                       .constData());
}

Answer answerFor(const QByteArray &family, const QByteArray &file)
{
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.constData()));
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8 *>(file.constData()));
    FcPatternAddInteger(pattern, FC_INDEX, 0);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, 250);
    // The configuration's rules come first, then the defaults for what they left open; FcFontMatch
    // expects both to have been applied.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    Answer answer;
    if (match) {
        FcChar8 *matched = nullptr;
        // The string belongs to `match`, so it is decoded into the answer before the pattern is
        // destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &matched) == FcResultMatch)
            answer.file = QFile::decodeName(reinterpret_cast<const char *>(matched));
        FcPatternGetInteger(match, FC_HINT_STYLE, 0, &answer.hintStyle);
        // FcBool values go through a temporary and are copied only on success, so that an absent
        // property leaves -1.
        FcBool flag = FcFalse;
        if (FcPatternGetBool(match, FC_ANTIALIAS, 0, &flag) == FcResultMatch)
            answer.antialias = flag;
        if (FcPatternGetBool(match, FC_AUTOHINT, 0, &flag) == FcResultMatch)
            answer.autohint = flag;
        FcPatternGetInteger(match, FC_RGBA, 0, &answer.rgba);
        FcPatternGetInteger(match, FC_LCD_FILTER, 0, &answer.lcdFilter);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return answer;
}

// The file of the installed face that fontconfig picks for `family`.
QByteArray fileOf(const QByteArray &family)
{
    // Parses the text as a pattern, in which '-' and ':' have a meaning of their own. The families
    // asked for here contain neither.
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>(family.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcChar8 *file = nullptr;
    QByteArray path;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        path = reinterpret_cast<const char *>(file);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return path;
}

int installedFaces()
{
    const FcFontSet *set = FcConfigGetFonts(nullptr, FcSetSystem);
    // The set belongs to the configuration and is not freed here; no set counts as no faces.
    return set ? set->nfont : 0;
}
} // namespace

class TestNarrowFaceMatching : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameAnswerAmongFewer_data();
    void sameAnswerAmongFewer();
    void narrowsNothing_data();
    void narrowsNothing();
};

void TestNarrowFaceMatching::initTestCase()
{
    // Loads the configuration first, so that the pointers and counts taken later describe a
    // settled state.
    QVERIFY(FcInit());
}

void TestNarrowFaceMatching::sameAnswerAmongFewer_data()
{
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<QByteArray>("asked");

    // The build machine has the IPA Gothics and DejaVu (scripts/deps.sh).
    QTest::newRow("one family") << QStringList{u"IPAPGothic"_qs} << QByteArray("IPAPGothic");
    QTest::newRow("several, in another case")
        << QStringList{u"dejavu sans"_qs, u"IPAGothic"_qs, u"IPAPGothic"_qs}
        << QByteArray("DejaVu Sans");
    // Narrowed by the Japanese name but asked for by the Latin one: the narrowed set must still
    // know the face under both.
    QTest::newRow("a family's other name")
        << QStringList{u"IPAゴシック"_qs} << QByteArray("IPAGothic");
}

void TestNarrowFaceMatching::sameAnswerAmongFewer()
{
    QFETCH(QStringList, families);
    QFETCH(QByteArray, asked);
    const QByteArray file = fileOf(asked);
    QVERIFY(!file.isEmpty());
    const Answer everywhere = answerFor(asked, file);
    // A check on the question itself: a pattern that names a file must be answered with that file,
    // or the comparisons below would prove little.
    QCOMPARE(everywhere.file, QFile::decodeName(file));
    FcConfig *installed = FcConfigGetCurrent();
    const int all = installedFaces();
    {
        // The inner block sets the object's life; its closing brace is what puts the installed
        // configuration back.
        const NarrowFaceMatching narrow(families);
        QVERIFY(narrow.narrowed());
        QVERIFY(FcConfigGetCurrent() != installed);
        QVERIFY(installedFaces() >= 1);
        // Strictly fewer, so the machine needs at least one face outside the listed families.
        QVERIFY(installedFaces() < all);
        QCOMPARE(answerFor(asked, file), everywhere);
    }
    QCOMPARE(FcConfigGetCurrent(), installed);
    QCOMPARE(installedFaces(), all);
    QCOMPARE(answerFor(asked, file), everywhere);
}

void TestNarrowFaceMatching::narrowsNothing_data()
{
    QTest::addColumn<QStringList>("families");

    QTest::newRow("no family") << QStringList{};
    // One unknown name is enough to leave everything as it was, although the other family is
    // installed.
    QTest::newRow("one not installed") << QStringList{u"IPAPGothic"_qs, u"No Such Face"_qs};
}

void TestNarrowFaceMatching::narrowsNothing()
{
    QFETCH(QStringList, families);
    FcConfig *installed = FcConfigGetCurrent();
    const int all = installedFaces();
    const NarrowFaceMatching narrow(families);
    QVERIFY(!narrow.narrowed());
    // Checked while `narrow` is still alive: the very same configuration must remain current, not
    // an equal copy.
    QCOMPARE(FcConfigGetCurrent(), installed);
    QCOMPARE(installedFaces(), all);
}

QTEST_APPLESS_MAIN(TestNarrowFaceMatching)
#include "tst_narrowfacematching.moc"
