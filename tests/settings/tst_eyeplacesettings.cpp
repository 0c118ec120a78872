// The eye windows' places in the store: which section and names each eye uses.
#include "settings/changesonlystore.h"
#include "settings/eyeplacesettings.h"
#include "settings/filesettingsstore.h"
#include "support/configfolder.h"
#include "support/filebytes.h"

#include <QTest>

// Lets EyeSection pass through QTest::addColumn and QFETCH, which carry their values as metatypes.
Q_DECLARE_METATYPE(EyeSection)

namespace {
const QByteArray header = "Windows Registry Editor Version 5.00\n\n";
// All eight numbers differ, so a value taken from the wrong eye or name shows. The right eye has a
// size of its own, 23 by 24, which a load must ignore, and its "LEFT" checks that names match in
// any case.
const QByteArray stored = header + "[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\LeftEye]\n"
                                   "\"top\"=\"11\"\n\"left\"=\"12\"\n"
                                   "\"width\"=\"13\"\n\"height\"=\"14\"\n\n"
                                   "[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\RightEye]\n"
                                   "\"top\"=\"21\"\n\"LEFT\"=\"22\"\n"
                                   "\"width\"=\"23\"\n\"height\"=\"24\"\n";
} // namespace

class TestEyePlaceSettings : public QObject
{
    Q_OBJECT

private slots:
    void load_data();
    void load();
    void save_data();
    void save();
    void twoCopiesKeepEachOthersPlace_data();
    void twoCopiesKeepEachOthersPlace();
};

void TestEyePlaceSettings::load_data()
{
    QTest::addColumn<EyeSection>("section");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<EyePlaceSettings>("expected");

    // Both eyes take the size kept with the left eye.
    QTest::newRow("left eye") << EyeSection::LeftEye << stored << EyePlaceSettings{12, 11, 13, 14};
    // The fields are left, top, width, height. The corner 22, 21 is the right eye's own, while 13
    // and 14 come from the LeftEye section instead of the 23 and 24 beside it.
    QTest::newRow("right eye") << EyeSection::RightEye << stored
                               << EyePlaceSettings{22, 21, 13, 14};
    QTest::newRow("nothing stored keeps the given place")
        << EyeSection::RightEye << header << EyePlaceSettings{1, 2, 3, 4};
}

void TestEyePlaceSettings::load()
{
    QFETCH(EyeSection, section);
    QFETCH(QByteArray, content);
    QFETCH(EyePlaceSettings, expected);

    ConfigFolder folder;
    QVERIFY(folder.writeStore(content));
    FileSettingsStore store(QFile::encodeName(folder.storeFile()).toStdString(), "Kavrel\\Pupix2");
    // None of these four numbers occurs in the stored text, so a field the load did not fill can
    // be told from one it did.
    EyePlaceSettings place{1, 2, 3, 4};
    loadEyePlace(store, section, place);
    QVERIFY(place == expected);
}

void TestEyePlaceSettings::save_data()
{
    QTest::addColumn<EyeSection>("section");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("left eye keeps the size")
        << EyeSection::LeftEye
        << QByteArray("[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\LeftEye]\n"
                      "\"top\"=\"2\"\n\"left\"=\"1\"\n\"width\"=\"3\"\n\"height\"=\"4\"\n");
    // The right eye's size is not saved, since a load takes it from the left eye.
    QTest::newRow("right eye only its corner")
        << EyeSection::RightEye
        << QByteArray(
               "[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\RightEye]\n\"top\"=\"2\"\n\"left\"=\"1\"\n");
}

void TestEyePlaceSettings::save()
{
    QFETCH(EyeSection, section);
    QFETCH(QByteArray, expected);

    // The store is gone at the end of the inner block, before the text is read. No close() is
    // called here, so the values must have reached the file by then.
    ConfigFolder folder;
    {
        FileSettingsStore store(QFile::encodeName(folder.storeFile()).toStdString(),
                                "Kavrel\\Pupix2");
        saveEyePlace(store, section, {1, 2, 3, 4});
    }
    const QByteArray text = folder.storeText();
    // The expected text starts at the section line and must end the file, which fixes the order of
    // the values and shows that no width or height follows the right eye's corner.
    QVERIFY2(text.endsWith(expected), text.constData());
}

void TestEyePlaceSettings::twoCopiesKeepEachOthersPlace_data()
{
    QTest::addColumn<EyeSection>("section");
    QTest::addColumn<EyePlaceSettings>("moved");    // the first copy's place, saved first
    QTest::addColumn<EyePlaceSettings>("resized");  // the second copy's, saved last
    QTest::addColumn<EyePlaceSettings>("expected"); // as both read it afterwards

    // The first copy moves the window to 50, 60 and the second, still holding corner 12, 11,
    // resizes it to 30 by 40. Each save passes all four values, but only the changed pair may
    // replace what is stored.
    QTest::newRow("left eye") << EyeSection::LeftEye << EyePlaceSettings{50, 60, 13, 14}
                              << EyePlaceSettings{12, 11, 30, 40}
                              << EyePlaceSettings{50, 60, 30, 40};
    // The size cannot differ for this eye, so the two copies change one coordinate each: left
    // becomes 50 in the first and top 60 in the second.
    QTest::newRow("right eye") << EyeSection::RightEye << EyePlaceSettings{50, 21, 13, 14}
                               << EyePlaceSettings{22, 60, 13, 14}
                               << EyePlaceSettings{50, 60, 13, 14};
}

void TestEyePlaceSettings::twoCopiesKeepEachOthersPlace()
{
    QFETCH(EyeSection, section);
    QFETCH(EyePlaceSettings, moved);
    QFETCH(EyePlaceSettings, resized);
    QFETCH(EyePlaceSettings, expected);

    ConfigFolder folder;
    QVERIFY(folder.writeStore(stored));
    const std::string file = QFile::encodeName(folder.storeFile()).toStdString();
    const auto open = [&file](SeenValues &seen) {
        return ChangesOnlyStore(std::make_unique<FileSettingsStore>(file, "Kavrel\\Pupix2"), seen);
    };
    SeenValues first, second;
    EyePlaceSettings place;
    {
        // Both copies load before either saves, so both records hold the original place. What
        // lands in place is of no use here.
        ChangesOnlyStore a = open(first), b = open(second);
        loadEyePlace(a, section, place);
        loadEyePlace(b, section, place);
    }
    // The records go in by pointer, so that each store works with the one filled above and not
    // with a copy of it. The order matters: the second save is the one that could undo the first.
    for (auto [seen, saved] : {std::pair{&first, moved}, std::pair{&second, resized}}) {
        ChangesOnlyStore store = open(*seen);
        saveEyePlace(store, section, saved);
        store.close();
    }

    // A plain file store has no record of seen values, so this shows what the file itself holds.
    FileSettingsStore reader(file, "Kavrel\\Pupix2");
    loadEyePlace(reader, section, place);
    QVERIFY(place == expected);
}

QTEST_GUILESS_MAIN(TestEyePlaceSettings)
#include "tst_eyeplacesettings.moc"
