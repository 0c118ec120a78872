/*
 * Feeds registry text to a parser and checks the values it finds and the exact bytes it writes
 * back. Most checks are table-driven: a slot ending in _data fills named rows, and the slot with
 * the same name without that ending runs once for each row and fetches the columns by name.
 * Lookups are compared as found text, other type or missing, while edits are compared as whole
 * serialized output, so a change to an unrelated line also fails. The small helpers turn byte
 * arrays into documents and back, and reduce a document to a map when only its values matter.
 */
#include "settings/regdocument.h"

#include <QMap>
#include <QTest>

namespace {

// Spelled exactly as the MainForm headers in the inputs below; rows about letter case write their
// own spelling instead.
const std::string mainForm = "HKEY_CURRENT_USER\\Kavrel\\Pupix2\\MainForm";

// A byte array keeps embedded NULs and lets QCOMPARE show both sides when they differ.
QByteArray serialized(const RegDocument &document)
{
    return QByteArray::fromStdString(document.serialize());
}

// Only for input that has to parse: qFatal ends the whole run, not just the current row. Rows that
// expect a refusal call RegDocument::parse themselves.
RegDocument parsed(const QByteArray &bytes)
{
    std::optional<RegDocument> document = RegDocument::parse(bytes.toStdString());
    if (!document)
        qFatal("test input is not a registry file");
    return *document;
}

// Writes each UTF-16 unit low byte first, after the mark FF FE. 'A' (U+0041) becomes 41 00 and 設
// (U+8A2D) becomes 2D 8A. The loop runs over units, not characters, so a surrogate pair comes out
// as its two units in order.
QByteArray utf16LittleEndianWithBom(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

// Every value the document defines, by key and name in lower case.
QMap<QByteArray, QByteArray> valueMap(const RegDocument &document)
{
    QMap<QByteArray, QByteArray> values;
    for (const RegDocument::NamedValue &v : document.values()) {
        // The bar keeps key path and name apart: value Vis of HKEY_CURRENT_USER\K gets the id
        // hkey_current_user\k|vis. If two entries share an id, the later one in the list replaces
        // the earlier.
        const QByteArray id = QByteArray::fromStdString(v.keyPath + "|" + v.name).toLower();
        // The "text:" prefix keeps a text value that reads "other" distinct from a value of
        // another type. For those other types just their presence is recorded, not their data.
        values[id] = v.value.isText ? "text:" + QByteArray::fromStdString(v.value.text) : "other";
    }
    return values;
}

} // namespace

// Qt Test finds the private slots through the meta-object and pairs a test with its table by name
// alone, so both slots of a pair must be renamed together.
class TestRegDocument : public QObject
{
    Q_OBJECT

private slots:
    void recognisesRegistryFiles_data();
    void recognisesRegistryFiles();
    void readsValues_data();
    void readsValues();
    void keepsUntouchedContentByteForByte();
    void decodesUtf16WithCrLf();
    void writesValues_data();
    void writesValues();
    void writesAfterAnyEndingKeepOtherValues_data();
    void writesAfterAnyEndingKeepOtherValues();
    void keyExistsThroughDescendant();
    void newDocumentGetsHeaderAndKeyBlock();
};

// The version line has to be the first line that isn't blank, with a byte-order mark allowed
// before it. An input with no bytes counts as a registry file too, while a key header ahead of the
// version line makes it a refusal.
void TestRegDocument::recognisesRegistryFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("isRegistry");

    QTest::newRow("version 5 header")
        << QByteArray("Windows Registry Editor Version 5.00\n") << true;
    QTest::newRow("REGEDIT4 header")
        << QByteArray("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n") << true;
    QTest::newRow("blank lines before header")
        << QByteArray("\n  \nWindows Registry Editor Version 5.00\n") << true;
    QTest::newRow("utf-8 byte-order mark")
        << QByteArray("\xEF\xBB\xBFWindows Registry Editor Version 5.00\n") << true;
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("ini file") << QByteArray("[MainForm]\nvis=1\n") << false;
    QTest::newRow("key header before version line")
        << QByteArray("[HKEY_CURRENT_USER\\A]\nWindows Registry Editor Version 5.00\n") << false;
    // The length is given because the data starts with a NUL, which would otherwise end it at
    // once: three control bytes and seven letters make 10.
    QTest::newRow("binary junk") << QByteArray("\x00\x01\x02garbage", 10) << false;
}

void TestRegDocument::recognisesRegistryFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, isRegistry);

    // Looks only at whether parsing succeeds; what the document then contains is left to the other
    // tests.
    QCOMPARE(RegDocument::parse(bytes.toStdString()).has_value(), isRegistry);
}

// Each row gives the lines placed inside the MainForm block and the name to look up there. "not
// text" means the value exists with another type, and "missing" means the lookup finds nothing;
// the text column counts only for "text".
void TestRegDocument::readsValues_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("found"); // "text", "not text" or "missing"
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("string") << QByteArray("\"vis\"=\"12\"") << QByteArray("vis") << "text"
                            << QByteArray("12");
    QTest::newRow("name case ignored")
        << QByteArray("\"Left\"=\"5\"") << QByteArray("left") << "text" << QByteArray("5");
    QTest::newRow("escapes") << QByteArray(R"("a\"b"="x\\y\"z")") << QByteArray("a\"b") << "text"
                             << QByteArray("x\\y\"z");
    QTest::newRow("default value")
        << QByteArray("@=\"7\"") << QByteArray("") << "text" << QByteArray("7");
    // Two bytes make one UTF-16 unit, low byte first: 31,00 is '1', 32,00 is '2' and 00,00 ends
    // the text. The 33,00 behind it must not show up, so the result is 12 and not 123.
    QTest::newRow("hex(2) up to first NUL")
        << QByteArray("\"v\"=hex(2):31,00,32,00,00,00,33,00,00,00") << QByteArray("v") << "text"
        << QByteArray("12");
    QTest::newRow("hex(1) text as bytes") << QByteArray("\"v\"=hex(1):2d,00,35,00,00,00")
                                          << QByteArray("v") << "text" << QByteArray("-5");
    // A backslash at the end of a line carries the byte list on to the next one, whose indent is
    // skipped. The three lines together give 31, 32, 33 and a NUL, so 123.
    QTest::newRow("hex(2) over continued lines")
        << QByteArray("\"v\"=hex(2):31,00,\\\n  32,00,\\\n  33,00,00,00") << QByteArray("v")
        << "text" << QByteArray("123");
    // 42,30 is the unit U+3042, which comes back as the three UTF-8 bytes E3 81 82.
    QTest::newRow("hex(2) non-ascii text")
        << QByteArray("\"v\"=hex(2):42,30,00,00") << QByteArray("v") << "text"
        << QByteArray("\xE3\x81\x82");
    // The NUL sits inside the quotes, so the length 10 is passed; without it the array would stop
    // after 8 bytes and the closing quote would be lost.
    QTest::newRow("string up to first NUL")
        << QByteArray("\"vis\"=\"0\0\"", 10) << QByteArray("vis") << "text" << QByteArray("0");
    // The blank line ends the list although the line before it asks for more. What was read so
    // far, 31,00, still counts, and the missing closing NUL does no harm.
    QTest::newRow("hex(2) continuation ends at blank line")
        << QByteArray("\"v\"=hex(2):31,00,\\\n\n\"w\"=\"2\"") << QByteArray("v") << "text"
        << QByteArray("1");
    // Same input as the row before, seen from the other side: the line after the blank one is a
    // value of its own and isn't swallowed by the byte list.
    QTest::newRow("value after continuation ended by blank line")
        << QByteArray("\"v\"=hex(2):31,00,\\\n\n\"w\"=\"2\"") << QByteArray("w") << "text"
        << QByteArray("2");
    QTest::newRow("dword") << QByteArray("\"vis\"=dword:00000001") << QByteArray("vis")
                           << "not text" << QByteArray();
    QTest::newRow("binary") << QByteArray("\"v\"=hex:01,02") << QByteArray("v") << "not text"
                            << QByteArray();
    QTest::newRow("multi-string") << QByteArray("\"v\"=hex(7):41,00,00,00,00,00") << QByteArray("v")
                                  << "not text" << QByteArray();
    QTest::newRow("qword") << QByteArray("\"v\"=hex(b):01,00,00,00,00,00,00,00") << QByteArray("v")
                           << "not text" << QByteArray();
    // v and V are one name, so the later dword hides the earlier text even when the lookup uses
    // the first spelling.
    QTest::newRow("last definition wins") << QByteArray("\"v\"=\"1\"\n\"V\"=dword:00000002")
                                          << QByteArray("v") << "not text" << QByteArray();
    QTest::newRow("unknown data is no value")
        << QByteArray("\"v\"=bogus") << QByteArray("v") << "missing" << QByteArray();
    QTest::newRow("unterminated string is no value")
        << QByteArray("\"v\"=\"12") << QByteArray("v") << "missing" << QByteArray();
    QTest::newRow("other value") << QByteArray("\"w\"=\"1\"") << QByteArray("v") << "missing"
                                 << QByteArray();
    // The broken header still ends the MainForm block. If it were skipped as an unknown line, left
    // would wrongly be found in MainForm.
    QTest::newRow("values after a header without its ] are in no key")
        << QByteArray("\"top\"=\"1\"\n[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\RightEye\n\"left\"=\"5\"")
        << QByteArray("left") << "missing" << QByteArray();
    QTest::newRow("values before a header without its ] stay in their key")
        << QByteArray("\"top\"=\"1\"\n[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\RightEye\n\"left\"=\"5\"")
        << QByteArray("top") << "text" << QByteArray("1");
    // A header that holds nothing but a backslash names no key, yet it too closes the block above
    // it.
    QTest::newRow("values after a header without a path are in no key")
        << QByteArray("[\\]\n\"left\"=\"5\"") << QByteArray("left") << "missing" << QByteArray();
}

void TestRegDocument::readsValues()
{
    QFETCH(QByteArray, lines);
    QFETCH(QByteArray, name);
    QFETCH(QString, found);
    QFETCH(QByteArray, text);

    // The block of another key follows the tested lines and defines v as 99. A lookup that ignored
    // the key, or a parser that lost the next header, would return 99 in the rows that look for v.
    const RegDocument document =
        parsed("Windows Registry Editor Version 5.00\n\n[" + QByteArray::fromStdString(mainForm) +
               "]\n" + lines + "\n\n[HKEY_CURRENT_USER\\Other]\n\"v\"=\"99\"\n");
    const auto value = document.value(mainForm, name.toStdString());
    const QString kind = !value ? "missing" : value->isText ? "text" : "not text";
    QCOMPARE(kind, found);
    if (value && value->isText)
        QCOMPARE(QByteArray::fromStdString(value->text), text);
}

// The input mixes a comment, a dword, a continued byte list, a line of no known form and a deleted
// key, since each of them has to survive parsing and a later edit.
void TestRegDocument::keepsUntouchedContentByteForByte()
{
    const QByteArray input = "Windows Registry Editor Version 5.00\n"
                             "\n"
                             "; exported by hand\n"
                             "[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\MainForm]\n"
                             "\"vis\"=dword:00000001\n"
                             "\"blob\"=hex:01,02,03,\\\n"
                             "  04,05\n"
                             "something the parser does not know\n"
                             "\"top\"=\"146\"\n"
                             "\n"
                             "[-HKEY_CURRENT_USER\\Gone]\n"
                             "\"x\"=\"1\"\n";
    RegDocument document = parsed(input);
    QCOMPARE(serialized(document), input);

    document.setText(mainForm, "top", "200");
    QByteArray expected = input;
    // The searched text occurs once in the input, so the expected output differs from it in this
    // one line and every other byte must match.
    expected.replace("\"top\"=\"146\"", "\"top\"=\"200\"");
    QCOMPARE(serialized(document), expected);
}

void TestRegDocument::decodesUtf16WithCrLf()
{
    const QString exported = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                            "; 設定\r\n"
                                            "[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\MainForm]\r\n"
                                            "\"shirome\"=\"16777215\"\r\n"
                                            "\"left\"=hex(2):33,00,39,00,32,00,00,00\r\n\r\n");
    // The text reaches the parser as UTF-16 with a byte-order mark and CR LF line ends.
    RegDocument document = parsed(utf16LittleEndianWithBom(exported));

    QCOMPARE(QByteArray::fromStdString(document.value(mainForm, "shirome")->text),
             QByteArray("16777215"));
    // 33,00,39,00,32,00 are the digits 3, 9 and 2, followed by a NUL.
    QCOMPARE(QByteArray::fromStdString(document.value(mainForm, "left")->text), QByteArray("392"));
    // Output is UTF-8 with plain LF and no byte-order mark, whatever the encoding of the input;
    // the Japanese comment shows that the text itself comes through.
    QCOMPARE(serialized(document), exported.toUtf8().replace("\r\n", "\n"));
}

// Each row sets one value to 9 and gives the complete file expected afterwards, which pins down
// where a new line goes as well as what it says.
void TestRegDocument::writesValues_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("after");

    const QByteArray header = "Windows Registry Editor Version 5.00\n\n";
    // The lookup ignores case, but the line keeps the name Vis as the file spelled it; only the
    // data after the equals sign changes, and with it the type.
    QTest::newRow("dword replaced in place, name case kept")
        << header + "[HKEY_CURRENT_USER\\K]\n\"Vis\"=dword:00000000\n\"a\"=\"1\"\n"
        << QByteArray("HKEY_CURRENT_USER\\K") << QByteArray("vis")
        << header + "[HKEY_CURRENT_USER\\K]\n\"Vis\"=\"9\"\n\"a\"=\"1\"\n";
    // Both physical lines of the old value have to go. If the second stayed behind, its bytes
    // would be left as a stray line between the value and the comment.
    QTest::newRow("continued hex replaced by one line")
        << header + "[HKEY_CURRENT_USER\\K]\n\"v\"=hex:01,\\\n  02\n; after\n"
        << QByteArray("HKEY_CURRENT_USER\\K") << QByteArray("v")
        << header + "[HKEY_CURRENT_USER\\K]\n\"v\"=\"9\"\n; after\n";
    // The new line follows the last value, not the comment or the blank line at the end of the
    // block. The key is asked for as k and must still find the block K.
    QTest::newRow("new value after last value line of its block")
        << header + "[HKEY_CURRENT_USER\\K]\n\"a\"=\"1\"\n; note\n\n[HKEY_CURRENT_USER\\L]\n"
        << QByteArray("HKEY_CURRENT_USER\\k") << QByteArray("b")
        << header + "[HKEY_CURRENT_USER\\K]\n\"a\"=\"1\"\n\"b\"=\"9\"\n; "
                    "note\n\n[HKEY_CURRENT_USER\\L]\n";
    QTest::newRow("new value in empty block goes under its header")
        << header + "[HKEY_CURRENT_USER\\K]\n\n[HKEY_CURRENT_USER\\L]\n\"a\"=\"1\"\n"
        << QByteArray("HKEY_CURRENT_USER\\K") << QByteArray("b")
        << header + "[HKEY_CURRENT_USER\\K]\n\"b\"=\"9\"\n\n[HKEY_CURRENT_USER\\L]\n\"a\"=\"1\"\n";
    // The part of the path that already exists takes its spelling from the file, Kavrel\Pupix2,
    // and only the last part is written as the caller gave it, Mainform. A blank line separates
    // the new block.
    QTest::newRow("new key block at the end, spelled as the existing parent")
        << header + "[HKEY_CURRENT_USER\\Kavrel\\Pupix2]\n\"a\"=\"1\"\n"
        << QByteArray("HKEY_CURRENT_USER\\kavrel\\PUPIX2\\Mainform") << QByteArray("top")
        << header + "[HKEY_CURRENT_USER\\Kavrel\\Pupix2]\n\"a\"=\"1\"\n\n"
                    "[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\Mainform]\n\"top\"=\"9\"\n";
    // A header with a minus sign removes a key, so its lines aren't values of that key. The write
    // leaves them alone and opens a normal block at the end.
    QTest::newRow("value of a deleted key block is not replaced")
        << header + "[-HKEY_CURRENT_USER\\K]\n\"v\"=\"1\"\n"
        << QByteArray("HKEY_CURRENT_USER\\K") << QByteArray("v")
        << header + "[-HKEY_CURRENT_USER\\K]\n\"v\"=\"1\"\n\n[HKEY_CURRENT_USER\\K]\n\"v\"=\"9\"\n";
    // The new value must land before the broken header, because lines after it belong to no key
    // and a value put there would not be read back.
    QTest::newRow("a broken header and its values written back unchanged")
        << header + "[HKEY_CURRENT_USER\\K]\n\"a\"=\"1\"\n[HKEY_CURRENT_USER\\K\\R\n\"v\"=\"1\"\n"
        << QByteArray("HKEY_CURRENT_USER\\K") << QByteArray("v")
        << header + "[HKEY_CURRENT_USER\\K]\n\"a\"=\"1\"\n\"v\"=\"9\"\n"
                    "[HKEY_CURRENT_USER\\K\\R\n\"v\"=\"1\"\n";
    QTest::newRow("text escaped") << header + "[HKEY_CURRENT_USER\\K]\n"
                                  << QByteArray("HKEY_CURRENT_USER\\K") << QByteArray("a\"b\\")
                                  << header + "[HKEY_CURRENT_USER\\K]\n\"a\\\"b\\\\\"=\"9\"\n";
}

void TestRegDocument::writesValues()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, after);

    RegDocument document = parsed(before);
    document.setText(key.toStdString(), name.toStdString(), "9");
    QCOMPARE(serialized(document), after);

    // Parses the expected text rather than the output, so the table itself is checked too: the 9
    // must be readable under the key and name that were asked for, in that spelling.
    const auto reread = parsed(after).value(key.toStdString(), name.toStdString());
    QVERIFY(reread && reread->isText);
    QCOMPARE(reread->text, std::string("9"));
}

// Combines eight file endings with four kinds of write into 32 rows. The danger is a file that
// ends in an open continuation: a line simply appended there would be read as more bytes of the
// old value, and the new value would vanish.
void TestRegDocument::writesAfterAnyEndingKeepOtherValues_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("name");

    // These two values stand ahead of every ending and have to survive each write, apart from top
    // where it is the value being written.
    const QByteArray start = "Windows Registry Editor Version 5.00\n\n"
                             "[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\MainForm]\n"
                             "\"top\"=\"146\"\n\"left\"=\"392\"\n";
    const struct
    {
        const char *name;
        QByteArray ending;
    } endings[] = {
        {"hex: and a backslash", "\"x\"=hex:\\"},
        {"hex: and two backslashes", "\"x\"=hex:\\\\"},
        {"text as bytes continued", "\"vis\"=hex(1):30,00,\\"},
        {"text as bytes continued, line end", "\"vis\"=hex(1):30,00,\\\n"},
        {"continued with CR line ends", "\"vis\"=hex(1):30,00,\\\r"},
        {"header right after a continuation",
         "\"vis\"=hex(1):30,00,\\\n[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\RightEye]\n\"top\"=\"5\""},
        {"blank line right after a continuation", "\"vis\"=hex(1):30,00,\\\n\n\"top\"=\"6\"\n"},
        {"unknown line ending in a backslash", "\"x\"=hex:zz,\\\n"},
    };
    // Here name is the label of the row and name_ the registry value to set. RightEye exists in
    // just one of the endings; with the others that write adds a new section.
    const struct
    {
        const char *name;
        QByteArray key;
        QByteArray name_;
    } writes[] = {
        {"existing value", "HKEY_CURRENT_USER\\Kavrel\\Pupix2\\Mainform", "top"},
        {"new value, existing section", "HKEY_CURRENT_USER\\Kavrel\\Pupix2\\MainForm", "width"},
        {"new section", "HKEY_CURRENT_USER\\kavrel\\Pupix2\\LeftEye", "top"},
        {"section after the continuation", "HKEY_CURRENT_USER\\Kavrel\\Pupix2\\RightEye", "left"},
    };
    for (const auto &ending : endings) {
        for (const auto &write : writes) {
            QTest::addRow("%s; %s", ending.name, write.name)
                << start + ending.ending << write.key << write.name_;
        }
    }
}

void TestRegDocument::writesAfterAnyEndingKeepOtherValues()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, name);

    RegDocument document = parsed(before);
    // Taken before the write, so it holds whatever the parser made of the odd ending; the write
    // may then add or change one entry and nothing else.
    QMap<QByteArray, QByteArray> expected = valueMap(document);
    document.setText(key.toStdString(), name.toStdString(), "9");
    // Case differences of the key are the document's business: look the entry up as it finds it.
    QString id = QString::fromLatin1(key + "|" + name).toLower();
    expected[id.toLatin1()] = "text:9";

    // Comparing after a round trip through text catches damage that the edited document in memory
    // might not show, such as a neighbouring value swallowed by a continuation.
    const RegDocument reread = parsed(serialized(document));
    QCOMPARE(valueMap(reread), expected);
    QCOMPARE(reread.value(key.toStdString(), name.toStdString())->text, std::string("9"));
}

// A single header for X makes each key above it exist as well. Kav is the beginning of a key name
// but not a whole one, so comparing paths as plain string prefixes would fail here. ensureKey
// returns false when the key is already there, even if only through a descendant.
void TestRegDocument::keyExistsThroughDescendant()
{
    RegDocument document =
        parsed("Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Kavrel\\Pupix2\\X]\n");

    QVERIFY(document.hasKey("HKEY_CURRENT_USER\\kavrel"));
    QVERIFY(document.hasKey("HKEY_CURRENT_USER\\Kavrel\\pupix2"));
    QVERIFY(!document.hasKey("HKEY_CURRENT_USER\\Kav"));
    QVERIFY(!document.hasKey("HKEY_CURRENT_USER\\Kavrel\\Pupix2\\X\\Y"));
    QVERIFY(!document.ensureKey("HKEY_CURRENT_USER\\Kavrel\\Pupix2"));
}

// Starts from a document that was never parsed: the version line and the blank line have to come
// with the first key, and true reports that the key was added.
void TestRegDocument::newDocumentGetsHeaderAndKeyBlock()
{
    RegDocument document;
    QVERIFY(document.ensureKey("HKEY_CURRENT_USER\\Kavrel\\Pupix2"));
    QCOMPARE(serialized(document), QByteArray("Windows Registry Editor Version 5.00\n\n"
                                              "[HKEY_CURRENT_USER\\Kavrel\\Pupix2]\n"));
}

// Runs the tests without creating an application object. The moc output is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestRegDocument)
#include "tst_regdocument.moc"
