/*
 * Checks the conversion between text and int in both directions with Qt Test's data-driven scheme:
 * each function ending in _data fills a table, and the function of the same name without that
 * ending runs once per row. Parsing rows pair a text with whether it is accepted and what it
 * yields. Formatting rows compare the produced text and then parse it again, so both conversions
 * have to agree on the same number.
 */
#include "settings/integertext.h"

#include <QTest>
#include <climits>

class TestIntegerText : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void format_data();
    void format();
};

void TestIntegerText::parse_data()
{
    // Column names and types must match the QFETCH calls in parse(). Rejected rows carry 0 only as
    // a filler, since their value is not compared.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");

    QTest::newRow("blank before") << QByteArray(" 12") << true << 12;
    QTest::newRow("several blanks before") << QByteArray("   -7") << true << -7;
    // Blanks are allowed in front of a number but not behind it or after a sign: " 12" gives 12,
    // while "12 " and "- 5" give no value.
    QTest::newRow("blank after") << QByteArray("12 ") << false << 0;
    QTest::newRow("letters") << QByteArray("abc") << false << 0;
    QTest::newRow("digits then letters") << QByteArray("12a") << false << 0;
    QTest::newRow("empty") << QByteArray("") << false << 0;
    QTest::newRow("blanks only") << QByteArray("   ") << false << 0;
    QTest::newRow("sign only") << QByteArray("-") << false << 0;
    QTest::newRow("blank after sign") << QByteArray("- 5") << false << 0;
    QTest::newRow("minus zero") << QByteArray("-0") << true << 0;
    QTest::newRow("plus sign") << QByteArray("+7") << true << 7;
    QTest::newRow("leading zeros") << QByteArray("007") << true << 7;
    QTest::newRow("flag two") << QByteArray("2") << true << 2;
    QTest::newRow("largest") << QByteArray("2147483647") << true << INT_MAX;
    QTest::newRow("smallest") << QByteArray("-2147483648") << true << INT_MIN;
    // Decimal text beyond the int range is refused, not wrapped.
    QTest::newRow("one above largest") << QByteArray("2147483648") << false << 0;
    QTest::newRow("one below smallest") << QByteArray("-2147483649") << false << 0;
    QTest::newRow("twenty digits") << QByteArray("99999999999999999999") << false << 0;
    QTest::newRow("dollar hex") << QByteArray("$1F") << true << 31;
    QTest::newRow("0x lower case digits") << QByteArray("0x1f") << true << 31;
    QTest::newRow("0X upper case") << QByteArray("0X1F") << true << 31;
    QTest::newRow("hex after blank") << QByteArray(" $10") << true << 16;
    // Hex digits stand for a 32-bit pattern, so 0x80000000 (2147483648 unsigned) reads as
    // -2147483648 and $FFFFFFFF as -1. The limit is on the value, not the digit count: ten digits
    // with leading zeros still pass.
    QTest::newRow("hex 2^31 wraps") << QByteArray("0x80000000") << true << INT_MIN;
    QTest::newRow("hex all ones") << QByteArray("$FFFFFFFF") << true << -1;
    QTest::newRow("hex leading zeros") << QByteArray("$000000001F") << true << 31;
    QTest::newRow("hex 33 bits") << QByteArray("0x100000000") << false << 0;
    QTest::newRow("hex without digits") << QByteArray("$") << false << 0;
    QTest::newRow("0x without digits") << QByteArray("0x") << false << 0;
    QTest::newRow("signed hex") << QByteArray("-$1") << false << 0;
    QTest::newRow("hex bad digit") << QByteArray("$1G") << false << 0;
    QTest::newRow("hex blank after") << QByteArray("$1F ") << false << 0;
}

void TestIntegerText::parse()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(int, value);

    const std::optional<int> parsed = parseIntegerText(text.toStdString());
    QCOMPARE(parsed.has_value(), valid);
    // QCOMPARE leaves the function on failure, so the optional is dereferenced only when it holds
    // a value.
    if (valid)
        QCOMPARE(*parsed, value);
}

void TestIntegerText::format_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("zero") << 0 << QByteArray("0");
    QTest::newRow("white") << 16777215 << QByteArray("16777215");
    QTest::newRow("negative") << -10 << QByteArray("-10");
    QTest::newRow("smallest") << INT_MIN << QByteArray("-2147483648");
}

void TestIntegerText::format()
{
    QFETCH(int, value);
    QFETCH(QByteArray, text);

    const std::string formatted = formatIntegerText(value);
    QCOMPARE(QByteArray::fromStdString(formatted), text);
    // INT_MIN is the demanding row here: its digits without the sign, 2147483648, do not fit in an
    // int.
    QCOMPARE(parseIntegerText(formatted), std::optional<int>(value));
}

// Runs without creating an application object. The .moc include that follows is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestIntegerText)
#include "tst_integertext.moc"
