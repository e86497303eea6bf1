/*
 * Checks the rt conversion functions against tables: text to double, double to 16-bit integer,
 * integer back to text, checked addition, comparison, and UTF-16 to UTF-8 in both directions.
 * Valid input and overflowing input have separate test functions, because the first compares a
 * result and the second expects a RuntimeError. The tables hold plain int, double and Qt string
 * types, and the test functions convert them to the types rt takes just before the call. The tests
 * share no state and can run in any order.
 */
#include "runtime/conversions.h"
#include "runtime/runtime_error.h"
#include "runtime/text.h"

#include <QTest>
#include <limits>

// The value conversions and 16-bit arithmetic, results and errors in separate tables.
class TestConversions : public QObject {
    Q_OBJECT

private slots:
    void numericValue_data();
    void numericValue();
    void toInteger_data();
    void toInteger();
    void toIntegerOverflows_data();
    void toIntegerOverflows();
    void toText_data();
    void toText();
    void add_data();
    void add();
    void addOverflows_data();
    void addOverflows();
    void equals_data();
    void equals();
    void utf8_data();
    void utf8();
    void fromUtf8_data();
    void fromUtf8();
};

void TestConversions::numericValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("digit") << "7" << 7.0;
    QTest::newRow("zero") << "0" << 0.0;
    QTest::newRow("two digits") << "12" << 12.0;
    QTest::newRow("negative") << "-3" << -3.0;
    QTest::newRow("plus sign") << "+5" << 5.0;
    QTest::newRow("16-bit maximum") << "32767" << 32767.0;
    QTest::newRow("beyond 16 bits") << "40000" << 40000.0;
    QTest::newRow("leading zeros") << "007" << 7.0;
    QTest::newRow("leading blanks") << "  42" << 42.0;
    QTest::newRow("fraction") << "2.5" << 2.5;
    QTest::newRow("fraction without integer part") << ".5" << 0.5;
    // Reading stops at the first character that cannot continue the number and keeps what came
    // before: "12abc" gives 12, "2,5" gives 2 and "1e3" gives 1. Trailing text is no error.
    QTest::newRow("trailing text") << "12abc" << 12.0;
    QTest::newRow("trailing blank") << "9 " << 9.0;
    // Text without a single usable digit gives 0 and raises nothing, so a caller cannot tell it
    // from a real "0" by the result.
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("point alone") << "." << 0.0;
    QTest::newRow("comma is not a decimal point") << "2,5" << 2.0;
    QTest::newRow("no exponent") << "1e3" << 1.0;
    // Only the ASCII digits count, even though Unicode classes this character as a decimal digit
    // too.
    QTest::newRow("non-ASCII digit") << QString::fromUtf8("٣") << 0.0;
    // Four hundred nines are close to 1e400, beyond the largest double of about 1.8e308. The
    // result is an infinity with the sign of the text, and it is toInteger that turns an infinity
    // into an Overflow error.
    QTest::newRow("too large for a double")
        << QString(400, u'9') << std::numeric_limits<double>::infinity();
    QTest::newRow("too large for a double, negative")
        << QLatin1Char('-') + QString(400, u'9') << -std::numeric_limits<double>::infinity();
    // The nearest double to so small a fraction is 0.
    QTest::newRow("too small for a double")
        << QStringLiteral("0.") + QString(400, u'0') + QLatin1Char('1') << 0.0;
    // The result may be -0.0 here; QCOMPARE treats it as equal to 0.0, so the row does not fix the
    // sign of zero.
    QTest::newRow("too small for a double, no integer part")
        << QStringLiteral("-.") + QString(400, u'0') + QLatin1Char('1') << 0.0;
    // The value lies 1e-200 below 1, while neighbouring doubles just below 1 are about 1e-16
    // apart, so 1 is the nearest one.
    QTest::newRow("fraction of nines rounds to 1")
        << QStringLiteral(".") + QString(200, u'9') << 1.0;
    QTest::newRow("too small for a double, leading zeros")
        << QStringLiteral("000.") + QString(400, u'0') + QLatin1Char('1') << 0.0;
}

void TestConversions::numericValue()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    // QCOMPARE on doubles tolerates a relative difference of about 1e-12. Against 0 that tolerance
    // vanishes, so the rows expecting 0 are exact.
    QCOMPARE(rt::numericValue(text.toStdU16String()), value);
}

void TestConversions::toInteger_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("integer");

    QTest::newRow("zero") << 0.0 << 0;
    QTest::newRow("digit") << 9.0 << 9;
    QTest::newRow("maximum") << 32767.0 << 32767;
    QTest::newRow("minimum") << -32768.0 << -32768;
    QTest::newRow("rounds down below half") << 2.4 << 2;
    QTest::newRow("rounds up above half") << 2.6 << 3;
    // A value exactly halfway goes to the even neighbour: 2.5 to 2, 3.5 to 4 and -2.5 to -2.
    // Adding 0.5 and truncating would give 3 for the first.
    QTest::newRow("half to even, down") << 2.5 << 2;
    QTest::newRow("half to even, up") << 3.5 << 4;
    QTest::newRow("negative half to even") << -2.5 << -2;
    // The range applies to the rounded value, not to the input: 32767.4 is above the maximum but
    // rounds to 32767, which fits.
    QTest::newRow("just inside the top") << 32767.4 << 32767;
    QTest::newRow("just inside the bottom") << -32768.4 << -32768;
    // The tie lies between -32769 and -32768; the even one is -32768, so this still fits.
    QTest::newRow("half below the minimum rounds to it") << -32768.5 << -32768;
}

void TestConversions::toInteger()
{
    QFETCH(double, value);
    QFETCH(int, integer);
    QCOMPARE(int(rt::toInteger(value)), integer);
}

void TestConversions::toIntegerOverflows_data()
{
    QTest::addColumn<double>("value");

    QTest::newRow("one above the maximum") << 32768.0;
    QTest::newRow("one below the minimum") << -32769.0;
    // The mirror case at the top does not fit: the tie between 32767 and 32768 goes to the even
    // 32768, one past the maximum.
    QTest::newRow("half above the maximum rounds out") << 32767.5;
    QTest::newRow("just below the minimum") << -32768.6;
    QTest::newRow("far above") << 40000.0;
    QTest::newRow("far below") << -40000.0;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity();
    // Every ordered comparison with NaN is false, so a test of the form "below minimum or above
    // maximum" would let it through. It has to end in the same Overflow error.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
}

void TestConversions::toIntegerOverflows()
{
    QFETCH(double, value);
    try {
        rt::toInteger(value);
        // Reached only if toInteger returned normally. An exception of another type is not caught
        // here and fails the test as well.
        QFAIL("no error raised");
    } catch (const rt::RuntimeError &error) {
        QCOMPARE(error.code(), rt::RuntimeError::Overflow);
    }
}

void TestConversions::toText_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0 << "0";
    QTest::newRow("digit") << 7 << "7";
    QTest::newRow("two digits, no leading blank") << 11 << "11";
    QTest::newRow("negative") << -3 << "-3";
    QTest::newRow("maximum") << 32767 << "32767";
    // The digits of the minimum cannot be found by negating it in 16 bits, since 32768 has no
    // 16-bit form.
    QTest::newRow("minimum") << -32768 << "-32768";
}

void TestConversions::toText()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    // The cast narrows without a check, so table values must stay within -32768 to 32767; the same
    // holds for the operands of add and equals.
    QCOMPARE(QString::fromStdU16String(rt::toText(qint16(value))), text);
}

void TestConversions::add_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("sum");

    QTest::newRow("count") << 1 << 1 << 2;
    // The last sum that still fits; one more is the first row of the overflow table.
    QTest::newRow("to the maximum") << 32766 << 1 << 32767;
    QTest::newRow("from the minimum") << -32768 << 1 << -32767;
    QTest::newRow("negative to zero") << -1 << 1 << 0;
}

void TestConversions::add()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, sum);
    QCOMPARE(int(rt::add(qint16(a), qint16(b))), sum);
}

void TestConversions::addOverflows_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");

    // C++ adds two qint16 values as int, so 32768 is computed without trouble, and storing it back
    // in 16 bits would give -32768. The error has to come from a range test on the wider sum.
    QTest::newRow("past the maximum") << 32767 << 1;
    QTest::newRow("past the minimum") << -32768 << -1;
}

void TestConversions::addOverflows()
{
    QFETCH(int, a);
    QFETCH(int, b);
    try {
        rt::add(qint16(a), qint16(b));
        QFAIL("no error raised");
    } catch (const rt::RuntimeError &error) {
        QCOMPARE(error.code(), rt::RuntimeError::Overflow);
        // The full report is compared, so both the error number and the wording are fixed by this
        // test.
        QCOMPARE(QString::fromStdU16String(error.report()),
                 QStringLiteral("Грешка при изпълнение 6: Препълване"));
    }
}

void TestConversions::equals_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<bool>("equal");

    QTest::newRow("same digit") << 7 << 7.0 << true;
    QTest::newRow("other digit") << 7 << 8.0 << false;
    // The double is compared as it is. Passing 2.4 through toInteger first would give 2 and make
    // the two equal.
    QTest::newRow("fraction is not rounded") << 2 << 2.4 << false;
    QTest::newRow("negative") << -3 << -3.0 << true;
}

void TestConversions::equals()
{
    QFETCH(int, a);
    QFETCH(double, b);
    QFETCH(bool, equal);
    QCOMPARE(rt::equals(qint16(a), b), equal);
}

// What the runtime writes to a terminal: its UTF-16 texts as UTF-8, compared with Qt's own
// conversion; a surrogate without its other half becomes U+FFFD.
void TestConversions::utf8_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("utf8");

    QTest::newRow("ASCII") << "Label2(3)" << QByteArray("Label2(3)");
    QTest::newRow("Cyrillic") << QStringLiteral("Препълване")
                              << QStringLiteral("Препълване").toUtf8();
    // U+1F354 is the surrogate pair D83C DF54 in UTF-16 and four bytes in UTF-8. The literal is
    // split before "b" because b is a hex digit and would otherwise be read as part of the \x94
    // escape.
    QTest::newRow("outside the BMP, a surrogate pair") << QString::fromUcs4(U"a\U0001F354b")
                                                       << QByteArray("a\xF0\x9F\x8D\x94"
                                                                     "b");
    // The x after the lone half must survive: only the surrogate is replaced, by EF BF BD, the
    // UTF-8 form of U+FFFD.
    QTest::newRow("lone high surrogate")
        << QString(QChar(0xD83C)) + QLatin1Char('x') << QByteArray("\xEF\xBF\xBDx");
    // Here the low half comes with no high half before it, and at the very end of the text.
    QTest::newRow("lone low surrogate at the end")
        << QLatin1String("x") + QChar(0xDF54) << QByteArray("x\xEF\xBF\xBD");
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestConversions::utf8()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, utf8);
    QCOMPARE(QByteArray::fromStdString(rt::toUtf8(text.toStdU16String())), utf8);
}

void TestConversions::fromUtf8_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QString>("text");

    QTest::newRow("ASCII") << QByteArray("Label2(3)") << "Label2(3)";
    QTest::newRow("Cyrillic") << QStringLiteral("Промяна цифрите").toUtf8()
                              << QStringLiteral("Промяна цифрите");
    QTest::newRow("three bytes") << QByteArray("\xE2\x80\x9E\xE2\x80\x9C")
                                 << QString::fromUcs4(U"\u201E\u201C");
    QTest::newRow("four bytes, a surrogate pair") << QByteArray("a\xF0\x9F\x8D\x94"
                                                                "b")
                                                  << QString::fromUcs4(U"a\U0001F354b");
    // 0x80 can only continue a character, so on its own it becomes one U+FFFD and reading resumes
    // at z.
    QTest::newRow("stray continuation byte") << QByteArray("a\x80z") << QStringLiteral("a\uFFFDz");
    QTest::newRow("byte that starts nothing") << QByteArray("\xFFz") << QStringLiteral("\uFFFDz");
    // 0xD0 announces a two-byte character, but z is no continuation byte. The z must be read again
    // as a character of its own and not swallowed with the broken one.
    QTest::newRow("character cut short by another")
        << QByteArray("\xD0z") << QStringLiteral("\uFFFDz");
    // Two of three bytes are present, and together they give one U+FFFD, not one for each byte.
    QTest::newRow("character cut short at the end")
        << QByteArray("x\xE2\x80") << QStringLiteral("x\uFFFD");
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestConversions::fromUtf8()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdU16String(rt::fromUtf8(utf8.toStdString())), text);
}

// These functions need neither widgets nor an event loop, so no application object is created.
QTEST_APPLESS_MAIN(TestConversions)
#include "tst_conversions.moc"
