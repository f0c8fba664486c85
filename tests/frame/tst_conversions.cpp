/*
 * Unit tests for the frame's conversion helpers. They cover rounding and number texts under a
 * changeable decimal separator, integer parsing with hex forms, cutting and cleaning strings,
 * tokenising with and without quotes, and dotted dates with a two-digit-year rule on a floating
 * day count. They also cover colour numbers with red in the low byte, paths, file copying with its
 * messages and log lines, GUIDs and the user name. init gives each test a fresh temporary folder
 * holding the log, a scripted handler that records messages instead of showing them, default
 * format settings and 2026 as the date epoch; cleanup undoes all of these. logLines reads the log
 * back without its time column, so tests compare lines exactly.
 */
#include <QtTest>

#include "frame/conversions.h"
#include "frame/log.h"
#include "frame/messages.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

class TstConversions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // numbers
    void floatRound_data();
    void floatRound();
    void floatToString_data();
    void floatToString();
    void stringToFloat_data();
    void stringToFloat();
    void stringToFloatPoints_data();
    void stringToFloatPoints();
    void fileNumbersSurviveAnyWorkingSeparator();
    void stringToInteger_data();
    void stringToInteger();
    void zeroPadding();
    void separatorScopeRestores();

    // text
    void cleaningNumbers_data();
    void cleaningNumbers();
    void substrings();
    void makeValidFileName_data();
    void makeValidFileName();

    // tokens
    void tokenAt_data();
    void tokenAt();
    void tokenConsumesText();
    void protectedSplitting_data();
    void protectedSplitting();
    void keyValue();

    // dates
    void stringToDate_data();
    void stringToDate();
    void centuryRule_data();
    void centuryRule();
    void dateTexts_data();
    void dateTexts();
    void qtRoundTrip_data();
    void qtRoundTrip();

    // colours
    void colorNumToColor_data();
    void colorNumToColor();
    void komplementaerColor_data();
    void komplementaerColor();
    void qColorConversion();

    // files, paths, identifiers
    void paths_data();
    void paths();
    void copyFile_data();
    void copyFile();
    void copyFileLogs();
    void copyFileKeepsDates();
    void newGuid();
    void userAndComputer();

private:
    // Log lines as "<level>;<message>"; empty when the log cannot be opened.
    QStringList logLines() const;

    // Fresh per test; holds the log and every file the copy tests create.
    std::unique_ptr<QTemporaryDir> fDir;
    // Records messages instead of showing them; it is the global handler from init until cleanup
    // unsets it before it is destroyed.
    std::unique_ptr<TScriptedMessageHandler> fHandler;
};

namespace {

// How copyFile prepares its source path; the data table carries it as an int.
enum TFileState
{
    fsMissing,
    fsFile,
    fsFolder
};

// Fails the running test if the file cannot be created or fully written.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(content), content.size());
}

// A marker text for an unreadable file makes a content comparison fail instead of matching an
// empty expectation.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

} // namespace

// These checks run once, before init sets an epoch, so they see the values the constants start
// with.
void TstConversions::initTestCase()
{
    // The two-digit-year constants must be usable before anybody calls InitDateEpoch.
    int expected = QDate::currentDate().year() - 1900 + 6;
    // The epoch wraps to two digits. For 2026: 2026 - 1900 + 6 = 132, which becomes 32.
    if (expected >= 100)
        expected -= 100;
    QCOMPARE(DateEpochBase, 19);
    QCOMPARE(DateEpochYear, expected);
}

void TstConversions::init()
{
    fDir = std::make_unique<QTemporaryDir>();
    QVERIFY(fDir->isValid());
    // The log lives in the test's own folder, so each test reads only its own lines.
    InitLog(fDir->filePath(QStringLiteral("log")));
    fHandler = std::make_unique<TScriptedMessageHandler>();
    SetMessageHandler(fHandler.get());
    // The format settings are global and several tests change the separator, so each test starts
    // from the defaults.
    FormatSettings() = TFormatSettings();
    // A fixed epoch makes the two-digit years in the date rows independent of the day the tests
    // run.
    InitDateEpoch(2026);
}

void TstConversions::cleanup()
{
    // The handler is unset before it is destroyed, so no message reaches a deleted object.
    SetMessageHandler(nullptr);
    fHandler.reset();
    DoneLog();
    fDir.reset();
    FormatSettings() = TFormatSettings();
    // Puts back the epoch for the current year.
    InitDateEpoch(QDate::currentDate().year());
}

QStringList TstConversions::logLines() const
{
    QFile file(GetProt0File());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The log is decoded as Windows-1252 and split at CR LF; empty lines are dropped.
    QStringDecoder decoder("windows-1252");
    QString text = decoder.decode(file.readAll());
    QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // "<level>;<date time>;<message>" -> "<level>;<message>"
    for (QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char(';'));
        // Only the second column goes; further ';' in the message survive the rejoin, so
        // "2;<time>;a;b" becomes "2;a;b".
        if (parts.size() >= 3)
            line = parts.at(0) + QLatin1Char(';') + parts.mid(2).join(QLatin1Char(';'));
    }
    return lines;
}

// ---- numbers ---------------------------------------------------------------------------

void TstConversions::floatRound_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");

    // Ties round away from zero, positive or negative, at any number of decimals.
    QTest::newRow("tie rounds up") << 1 << 2.25 << 2.3;
    QTest::newRow("negative tie rounds away from zero") << 1 << -2.25 << -2.3;
    QTest::newRow("tie with no decimals") << 0 << 2.5 << 3.0;
    QTest::newRow("negative tie with no decimals") << 0 << -2.5 << -3.0;
    QTest::newRow("below tie rounds down") << 2 << 1.234 << 1.23;
    // 2.675 is held in binary just below the tie, yet must still round up to 2.68 as a decimal tie
    // would.
    QTest::newRow("tie stored just below in binary") << 2 << 2.675 << 2.68;
    // The carry runs into the integer part: 9.995 becomes 10.
    QTest::newRow("carry into integer part") << 2 << 9.995 << 10.0;
    // Rows expecting zero are also checked for their sign below, so -0.0004 must give +0.
    QTest::newRow("tiny result is zero") << 3 << 0.0000000001 << 0.0;
    QTest::newRow("negative tiny result is zero") << 3 << -0.0004 << 0.0;
    QTest::newRow("nine decimals") << 9 << 0.1234567895 << 0.12345679;
    // NaN and infinity both give 0.
    QTest::newRow("not a number") << 2 << std::numeric_limits<double>::quiet_NaN() << 0.0;
    QTest::newRow("infinite") << 2 << std::numeric_limits<double>::infinity() << 0.0;
    // A value this large comes back unchanged.
    QTest::newRow("huge value unchanged") << 2 << 3e20 << 3e20;
}

void TstConversions::floatRound()
{
    QFETCH(int, decimals);
    QFETCH(double, value);
    QFETCH(double, expected);

    const double result = FloatRound(decimals, value);
    QCOMPARE(result, expected);
    // -0.0 == 0.0 holds, so the comparison cannot catch a negative zero; the sign bit is checked
    // on its own.
    if (expected == 0.0)
        QVERIFY2(!std::signbit(result), "zero must be exactly 0, not -0");
}

void TstConversions::floatToString_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("working");
    QTest::addColumn<QString>("points");

    // Each row gives the text under the working separator and the text that always uses a point.
    QTest::newRow("comma separator") << QChar(',') << 2 << 1234.5 << "1234,50"
                                     << "1234.50";
    QTest::newRow("point separator") << QChar('.') << 2 << 1234.5 << "1234.50"
                                     << "1234.50";
    // With no decimals neither separator appears, and 2.5 rounds up to 3.
    QTest::newRow("no decimals, no separator") << QChar(',') << 0 << 2.5 << "3"
                                               << "3";
    QTest::newRow("negative tie") << QChar(',') << 1 << -2.25 << "-2,3"
                                  << "-2.3";
    // -0.001 rounds to zero and must lose its sign.
    QTest::newRow("rounds to zero without sign") << QChar('.') << 2 << -0.001 << "0.00"
                                                 << "0.00";
    QTest::newRow("tiny value") << QChar('.') << 3 << 1e-10 << "0.000"
                                << "0.000";
    QTest::newRow("coordinate") << QChar('.') << 3 << 5432109.8765 << "5432109.877"
                                << "5432109.877";
    QTest::newRow("no thousands separators") << QChar(',') << 1 << 1234567.0 << "1234567,0"
                                             << "1234567.0";
    // Below 1e18 numbers are written out in full. From 1e18 on they use exponent form with an
    // upper-case E and the separator of each form.
    QTest::newRow("below exponent limit") << QChar('.') << 0 << 5e17 << "500000000000000000"
                                          << "500000000000000000";
    QTest::newRow("exponent from 1e18") << QChar(',') << 2 << 1.5e18 << "1,5E18"
                                        << "1.5E18";
    // NaN gives a zero with the requested decimals in the working form, but "0.0" in the point
    // form.
    QTest::newRow("not a number") << QChar('.') << 2 << std::numeric_limits<double>::quiet_NaN() << "0.00"
                                  << "0.0";
}

void TstConversions::floatToString()
{
    QFETCH(QChar, separator);
    QFETCH(int, decimals);
    QFETCH(double, value);
    QFETCH(QString, working);
    QFETCH(QString, points);

    // The scope sets the working separator for this row only.
    TDecimalSeparatorScope scope(separator);
    QCOMPARE(FloatToString(decimals, value), working);
    QCOMPARE(FloatToStringPoints(decimals, value), points);
}

void TstConversions::stringToFloat_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    // StringToFloat returns this default for every text it rejects.
    const double def = -99.0;
    // Under a comma separator both ',' and '.' act as the decimal point. A point with a comma
    // together is rejected, as is a blank used for thousands.
    QTest::newRow("comma: point text") << QChar(',') << "1.5" << 1.5;
    QTest::newRow("comma: comma text") << QChar(',') << "1,5" << 1.5;
    QTest::newRow("comma: thousands and comma") << QChar(',') << "1.234,5" << def;
    QTest::newRow("comma: blank thousands") << QChar(',') << "1 234,5" << def;
    // Under a point separator a comma is not accepted.
    QTest::newRow("point: comma text") << QChar('.') << "1,5" << def;
    QTest::newRow("point: blanks around") << QChar('.') << "  -2.5\t" << -2.5;
    QTest::newRow("exponent") << QChar('.') << "1.5E3" << 1500.0;
    QTest::newRow("comma: exponent") << QChar(',') << "2,5e-1" << 0.25;
    QTest::newRow("leading point") << QChar('.') << ".5" << 0.5;
    QTest::newRow("plus sign") << QChar('.') << "+7" << 7.0;
    QTest::newRow("empty") << QChar('.') << "" << def;
    QTest::newRow("blank") << QChar('.') << "   " << def;
    // The whole text must be the number; only blanks and tabs around it are allowed.
    QTest::newRow("trailing text") << QChar('.') << "12 m" << def;
    QTest::newRow("lone sign") << QChar('.') << "-" << def;
    QTest::newRow("lone point") << QChar('.') << "." << def;
    QTest::newRow("exponent without digits") << QChar('.') << "1e" << def;
    // Overflow and "nan" are rejected like any other text that is no number.
    QTest::newRow("overflow") << QChar('.') << "1e999" << def;
    QTest::newRow("not a number text") << QChar('.') << "nan" << def;
}

void TstConversions::stringToFloat()
{
    QFETCH(QChar, separator);
    QFETCH(QString, text);
    QFETCH(double, expected);

    TDecimalSeparatorScope scope(separator);
    QCOMPARE(StringToFloat(text, -99.0), expected);
}

void TstConversions::stringToFloatPoints_data()
{
    QTest::addColumn<QChar>("working");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("expectedExt"); // read with ',' turned into '.'

    // StringToFloatPoints reads with the given point whatever the working separator; the Ext form
    // swaps ',' for '.' before reading.
    QTest::newRow("empty gives default") << QChar('.') << "" << 7.0 << 7.0;
    QTest::newRow("blanks around") << QChar('.') << "  12.5  " << 12.5 << 12.5;
    // The Ext form reads the swapped text with the working separator. Under ',' the point text
    // "12.5" is rejected; under '.' the comma text "12,5" becomes "12.5" and reads as 12.5.
    QTest::newRow("comma working, point text") << QChar(',') << "12.5" << 12.5 << 7.0;
    QTest::newRow("point working, comma text") << QChar('.') << "12,5" << 7.0 << 12.5;
    // A blank inside the number is never taken as a thousands separator.
    QTest::newRow("thousands not accepted") << QChar('.') << "1 234.5" << 7.0 << 7.0;
    QTest::newRow("negative coordinate") << QChar('.') << "-5432109.877" << -5432109.877 << -5432109.877;
    QTest::newRow("garbage") << QChar('.') << "x12" << 7.0 << 7.0;
}

void TstConversions::stringToFloatPoints()
{
    QFETCH(QChar, working);
    QFETCH(QString, text);
    QFETCH(double, expected);
    QFETCH(double, expectedExt);

    TDecimalSeparatorScope scope(working);
    QCOMPARE(StringToFloatPoints(text, QStringLiteral("."), 7.0), expected);
    QCOMPARE(StringToFloatPointsExt(text, QLatin1Char(','), QLatin1Char('.'), 7.0), expectedExt);
}

void TstConversions::fileNumbersSurviveAnyWorkingSeparator()
{
    // A value written into a file on one machine must read back identically on another
    // whose working separator differs.
    const double values[] = {0.0, -0.5, 1234.567, 5432109.877, -12.3456789, 1e17};
    // Every pairing of writer and reader separator, four in all.
    for (QChar writer : {QChar('.'), QChar(',')}) {
        for (QChar reader : {QChar('.'), QChar(',')}) {
            for (double value : values) {
                QString text;
                {
                    TDecimalSeparatorScope scope(writer);
                    // FloatToStringPoints writes a point whatever the writer's separator, and the
                    // reader reads it with an explicit point.
                    text = FloatToStringPoints(3, value);
                }
                TDecimalSeparatorScope scope(reader);
                // The value read back equals the value rounded to the three decimals written.
                QCOMPARE(StringToFloatPoints(text, QStringLiteral("."), -1.0), FloatRound(3, value));
            }
        }
    }
}

void TstConversions::stringToInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("decimal") << "42" << 42;
    QTest::newRow("blanks around") << "  -17 " << -17;
    QTest::newRow("plus sign") << "+5" << 5;
    // Hex is marked by '$' or "0x"/"0X" and takes digits of either case.
    QTest::newRow("dollar hex") << "$1F" << 31;
    QTest::newRow("0x hex") << "0x1F" << 31;
    QTest::newRow("0X hex lower digits") << "0Xff" << 255;
    // The sign stands before the '$'.
    QTest::newRow("negative hex") << "-$10" << -16;
    // Up to eight hex digits fill a 32-bit word, so $FFFFFFFF is -1; a ninth digit makes the text
    // invalid.
    QTest::newRow("32-bit hex word") << "$FFFFFFFF" << -1;
    QTest::newRow("hex too long") << "$1FFFFFFFF" << -99;
    QTest::newRow("trailing letter") << "12a" << -99;
    QTest::newRow("empty") << "" << -99;
    QTest::newRow("dollar only") << "$" << -99;
    QTest::newRow("sign only") << "-" << -99;
    // Only an optional sign with digits, or a hex form, is accepted; anything else gives the
    // default.
    QTest::newRow("decimal point") << "1.5" << -99;
    QTest::newRow("inner blank") << "1 2" << -99;
    // The whole int range is accepted; one past the largest value is overflow and gives the
    // default.
    QTest::newRow("largest") << "2147483647" << 2147483647;
    QTest::newRow("smallest") << "-2147483648" << std::numeric_limits<int>::min();
    QTest::newRow("overflow") << "2147483648" << -99;
    // Without a hex mark, hex digits are invalid.
    QTest::newRow("hex digit in decimal") << "1F" << -99;
}

void TstConversions::stringToInteger()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(StringToInteger(text, -99), expected);
}

void TstConversions::zeroPadding()
{
    QCOMPARE(IntegerToZeroString(5, 3), QStringLiteral("005"));
    // The width is a minimum: longer numbers are never cut.
    QCOMPARE(IntegerToZeroString(12345, 3), QStringLiteral("12345")); // never cut
    // The sign counts toward the width: -5 padded to 4 gives "-005".
    QCOMPARE(IntegerToZeroString(-5, 4), QStringLiteral("-005"));
    // FillWithZero trims first; blank text gives an empty string rather than zeros.
    QCOMPARE(FillWithZero(QStringLiteral(" 7 "), 3), QStringLiteral("007"));
    QCOMPARE(FillWithZero(QStringLiteral("1234"), 3), QStringLiteral("1234"));
    QCOMPARE(FillWithZero(QStringLiteral("   "), 3), QString());
    // The middle part is always two digits; the others are written as they are.
    QCOMPARE(VersionStr(11, 0, 71), QStringLiteral("11.00.71"));
    QCOMPARE(VersionStr(2, 5, 123), QStringLiteral("2.05.123"));
}

void TstConversions::separatorScopeRestores()
{
    // Set directly, so the scope below has a separator to put back.
    FormatSettings().DecimalSeparator = QLatin1Char(',');
    {
        TDecimalSeparatorScope scope(QLatin1Char('.'));
        QCOMPARE(FloatToString(1, 0.5), QStringLiteral("0.5"));
    }
    // Leaving the scope restores the separator that was set before.
    QCOMPARE(FormatSettings().DecimalSeparator, QChar(','));
    QCOMPARE(FloatToString(1, 0.5), QStringLiteral("0,5"));
}

// ---- text ------------------------------------------------------------------------------

void TstConversions::cleaningNumbers_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digits");     // StringToDigits
    QTest::addColumn<QString>("digitsOnly"); // StringToDigitsOnly / MakeValidNumStr
    QTest::addColumn<QString>("floatText");  // MakeValidFloatStr (thousands: blank)

    // Traced on "-12.50 m": StringToDigits keeps the leading minus, digits and working separator
    // ("-12.50"). StringToDigitsOnly and MakeValidNumStr keep digits only ("1250").
    // MakeValidFloatStr keeps digits, separator and blanks but drops the minus ("12.50 ").
    QTest::newRow("negative with unit") << QChar('.') << "-12.50 m"
                                        << "-12.50"
                                        << "1250"
                                        << "12.50 ";
    // A minus inside the text is dropped by every function.
    QTest::newRow("inner minus dropped") << QChar('.') << "1-2"
                                         << "12"
                                         << "12"
                                         << "12";
    // Leading blanks do not stop the minus from counting as leading, and MakeValidFloatStr keeps
    // those blanks.
    QTest::newRow("minus after blanks") << QChar('.') << "  -3"
                                        << "-3"
                                        << "3"
                                        << "  3";
    QTest::newRow("comma working") << QChar(',') << "-1 234,5 kg"
                                   << "-1234,5"
                                   << "12345"
                                   << "1 234,5 ";
    // The point is not the working separator here, so every function drops it.
    QTest::newRow("comma working drops point") << QChar(',') << "3.5"
                                               << "35"
                                               << "35"
                                               << "35";
    // Text without digits gives an empty string everywhere.
    QTest::newRow("letters only") << QChar('.') << "abc"
                                  << ""
                                  << ""
                                  << "";
}

void TstConversions::cleaningNumbers()
{
    QFETCH(QChar, separator);
    QFETCH(QString, text);
    QFETCH(QString, digits);
    QFETCH(QString, digitsOnly);
    QFETCH(QString, floatText);

    TDecimalSeparatorScope scope(separator);
    QCOMPARE(StringToDigits(text), digits);
    QCOMPARE(StringToDigitsOnly(text), digitsOnly);
    QCOMPARE(MakeValidNumStr(text), digitsOnly);
    QCOMPARE(MakeValidFloatStr(text), floatText);
}

void TstConversions::substrings()
{
    // StrTran replaces the first match only: "abab" becomes "acab".
    QCOMPARE(StrTran(QStringLiteral("abX"), QStringLiteral("b"), QStringLiteral("yy")),
             QStringLiteral("ayyX"));
    QCOMPARE(StrTran(QStringLiteral("abab"), QStringLiteral("b"), QStringLiteral("c")),
             QStringLiteral("acab"));
    // No match leaves the text as it is.
    QCOMPARE(StrTran(QStringLiteral("abc"), QStringLiteral("z"), QStringLiteral("y")), QStringLiteral("abc"));

    // LeftStr and RightStr take at most as many characters as there are.
    QCOMPARE(LeftStr(QStringLiteral("abc"), 5), QStringLiteral("abc"));
    QCOMPARE(LeftStr(QStringLiteral("abc"), 0), QString());
    QCOMPARE(RightStr(QStringLiteral("abc"), 2), QStringLiteral("bc"));
    QCOMPARE(RightStr(QStringLiteral("abc"), 9), QStringLiteral("abc"));
    // SubStr counts from 1: start 2, length 3 of "abcdef" gives "bcd". A length past the end stops
    // at the end, and a start past the end gives "".
    QCOMPARE(SubStr(QStringLiteral("abcdef"), 2, 3), QStringLiteral("bcd"));
    QCOMPARE(SubStr(QStringLiteral("abcdef"), 5, 9), QStringLiteral("ef"));
    QCOMPARE(SubStr(QStringLiteral("abc"), 4, 1), QString());
    // RestStr returns everything from the 1-based position on.
    QCOMPARE(RestStr(QStringLiteral("abcdef"), 3), QStringLiteral("cdef"));
    QCOMPARE(RestStr(QStringLiteral("abc"), 4), QString());

    // AllTrim removes tabs and line ends as well as blanks.
    QCOMPARE(AllTrim(QStringLiteral("\t a b \r\n")), QStringLiteral("a b"));
    // SameString ignores blanks around the text and letter case.
    QVERIFY(SameString(QStringLiteral(" Schacht "), QStringLiteral("SCHACHT")));
    QVERIFY(!SameString(QStringLiteral("Schacht"), QStringLiteral("Schächte")));
    // Empty is true for text made only of white space.
    QVERIFY(Empty(QStringLiteral(" \t")));
    QVERIFY(!Empty(QStringLiteral(" x")));

    QCOMPARE(ReplaceSigns(QStringLiteral("a.b.c"), QLatin1Char('.'), QLatin1Char(',')),
             QStringLiteral("a,b,c"));
    QCOMPARE(DelChars(QStringLiteral("a-b-c"), QLatin1Char('-')), QStringLiteral("abc"));
    // DelSpace removes every blank, not just those at the ends.
    QCOMPARE(DelSpace(QStringLiteral(" a b ")), QStringLiteral("ab"));
    QCOMPARE(Replicate(QLatin1Char('-'), 3), QStringLiteral("---"));
    // A negative count gives an empty string.
    QCOMPARE(Space(-1), QString());
}

void TstConversions::makeValidFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    // Blanks count as forbidden too; the letters and the point before the extension remain.
    QTest::newRow("every forbidden character")
        << QString::fromUtf8("a <>?\":|\\/*&%$§!´`=(){}[]+~#;,^°b.xml") << "ab.xml";
    // Umlauts, digits, minus and underscore are kept.
    QTest::newRow("umlauts, digits, point, minus, underscore stay")
        << QString::fromUtf8("Schächte_Ölweg-12.xmlprj") << QString::fromUtf8("Schächte_Ölweg-12.xmlprj");
    QTest::newRow("object name with blanks") << "Haltung 12/3 (alt).dxf"
                                             << "Haltung123alt.dxf";
    // When nothing is left the name becomes "_" instead of empty.
    QTest::newRow("nothing left") << "<>"
                                  << "_";
}

void TstConversions::makeValidFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(MakeValidFileName(name), expected);
}

// ---- tokens ----------------------------------------------------------------------------

void TstConversions::tokenAt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");

    // Fields count from 0, and an empty field still takes an index.
    QTest::newRow("after empty field") << "a;;c" << 2 << "c";
    QTest::newRow("empty field") << "a;;c" << 1 << "";
    // An index outside the fields, negative ones included, gives "".
    QTest::newRow("beyond last field") << "a;;c" << 3 << "";
    QTest::newRow("first field") << "a;;c" << 0 << "a";
    QTest::newRow("trailing empty field") << "a;b;" << 2 << "";
    QTest::newRow("negative index") << "a;b" << -1 << "";
    QTest::newRow("no separator") << "abc" << 0 << "abc";
}

void TstConversions::tokenAt()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(QString, expected);
    QCOMPARE(TokenAt(text, QLatin1Char(';'), index), expected);
}

void TstConversions::tokenConsumesText()
{
    QString text = QStringLiteral("P1;100.5;;x");
    // Token returns the first field and removes it and its separator from the text.
    QCOMPARE(Token(text, QLatin1Char(';')), QStringLiteral("P1"));
    QCOMPARE(text, QStringLiteral("100.5;;x"));
    QCOMPARE(Token(text, QLatin1Char(';')), QStringLiteral("100.5"));
    // An empty field comes back as "", and the text moves past it.
    QCOMPARE(Token(text, QLatin1Char(';')), QString());
    QCOMPARE(text, QStringLiteral("x"));
    // The last field has no separator after it; taking it empties the text.
    QCOMPARE(Token(text, QLatin1Char(';')), QStringLiteral("x"));
    QCOMPARE(text, QString());

    // an empty field ends the list
    QStringList list{QStringLiteral("alt")};
    // The list is replaced, not appended to: "alt" is gone, and "c" after the empty field is never
    // reached.
    TokenToStrings(QStringLiteral("a;b;;c"), QLatin1Char(';'), list);
    QCOMPARE(list, QStringList({QStringLiteral("a"), QStringLiteral("b")}));

    // TokenPos gives the 0-based field index and counts empty fields, so "Bauwerk" is field 3.
    QCOMPARE(
        TokenPos(QStringLiteral("Schacht;Haltung;;Bauwerk"), QStringLiteral("Bauwerk"), QLatin1Char(';')), 3);
    // The match is case-sensitive; a field not found gives -1.
    QCOMPARE(TokenPos(QStringLiteral("Schacht;Haltung"), QStringLiteral("haltung"), QLatin1Char(';')), -1);
}

void TstConversions::protectedSplitting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minItems");
    QTest::addColumn<QStringList>("tokens"); // TokenToStringList with ','
    QTest::addColumn<QStringList>("css");    // CSStoStringList

    // Quotes protect separators. TokenToStringList keeps the quotes in the field, CSStoStringList
    // removes them, and both fill up to minItems with empty fields.
    QTest::newRow("quoted comma, padded") << "a,\"b,c\",d" << 5 << QStringList{"a", "\"b,c\"", "d", "", ""}
                                          << QStringList{"a", "b,c", "d", "", ""};
    // Even empty text gives one field.
    QTest::newRow("empty text gives one field") << "" << 0 << QStringList{""} << QStringList{""};
    // A trailing separator adds an empty last field.
    QTest::newRow("trailing separator") << "a," << 0 << QStringList{"a", ""} << QStringList{"a", ""};
    QTest::newRow("more fields than minimum")
        << "1,2,3" << 2 << QStringList{"1", "2", "3"} << QStringList{"1", "2", "3"};
    // An unclosed quote protects everything after it.
    QTest::newRow("unclosed quote protects the rest")
        << "a,\"b,c" << 0 << QStringList{"a", "\"b,c"} << QStringList{"a", "b,c"};
}

void TstConversions::protectedSplitting()
{
    QFETCH(QString, text);
    QFETCH(int, minItems);
    QFETCH(QStringList, tokens);
    QFETCH(QStringList, css);
    QCOMPARE(TokenToStringList(text, QLatin1Char(','), minItems), tokens);
    QCOMPARE(CSStoStringList(text, minItems), css);
}

void TstConversions::keyValue()
{
    // Both split at the first '='; later '=' belong to the value.
    QCOMPARE(GetIdent(QStringLiteral("Formel=a=b")), QStringLiteral("Formel"));
    QCOMPARE(GetValue(QStringLiteral("Formel=a=b")), QStringLiteral("a=b"));
    // Without '=' the whole text is the ident and the value is empty.
    QCOMPARE(GetIdent(QStringLiteral("ohne")), QStringLiteral("ohne"));
    QCOMPARE(GetValue(QStringLiteral("ohne")), QString());
    QCOMPARE(GetValue(QStringLiteral("leer=")), QString());
}

// ---- dates -----------------------------------------------------------------------------

void TstConversions::stringToDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected"); // invalid: result 0

    // Day and month take one or two digits, the year two or four. With the epoch at 32, the year
    // 26 lands in the 2000s.
    QTest::newRow("short form") << "7.3.26" << QDate(2026, 3, 7);
    QTest::newRow("long form") << "07.03.2026" << QDate(2026, 3, 7);
    QTest::newRow("blanks around") << " 07.03.2026 " << QDate(2026, 3, 7);
    // 31 is the last two-digit year mapped into the 2000s, 32 the first into the 1900s.
    QTest::newRow("last 2000s year") << "31.12.31" << QDate(2031, 12, 31);
    QTest::newRow("first 1900s year") << "1.1.32" << QDate(1932, 1, 1);
    // 00 maps to 2000, so its leap day is valid.
    QTest::newRow("year 00") << "29.2.00" << QDate(2000, 2, 29);
    // Only the dotted form is read; anything else gives 0.
    QTest::newRow("ISO form") << "2026-03-07" << QDate();
    QTest::newRow("no such day") << "31.02.2026" << QDate();
    QTest::newRow("month 13") << "1.13.2026" << QDate();
    QTest::newRow("one separator") << "07.03" << QDate();
    QTest::newRow("three separators") << "7.3.20.26" << QDate();
    // A first separator after three digits is rejected, as is a four-digit month, even when the
    // value would fit.
    QTest::newRow("first separator too late") << "007.03.26" << QDate();
    QTest::newRow("month too long") << "07.0003.26" << QDate();
    QTest::newRow("no year") << "7.3." << QDate();
    QTest::newRow("letter in day") << "a.3.26" << QDate();
    // Nothing may follow the year.
    QTest::newRow("time appended") << "07.03.2026 12:00" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TstConversions::stringToDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);

    // 0 means "no date"; every rejected text gives it.
    const TDateTime result = StringToDate(text);
    if (!expected.isValid()) {
        QCOMPARE(result, 0.0);
        return;
    }
    // A valid text gives the day number EncodeDate produces, and that number maps back to the same
    // Qt date.
    QCOMPARE(result, EncodeDate(expected.year(), expected.month(), expected.day()));
    QCOMPARE(DateTimeToQt(result).date(), expected);
}

void TstConversions::centuryRule_data()
{
    QTest::addColumn<int>("currentYear");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("year");

    // For 2026 the epoch is 132, wrapped to 32. Two-digit years below it go to the 2000s, the
    // others to the 1900s.
    QTest::newRow("2026: 31") << 2026 << "1.1.31" << 2031;
    QTest::newRow("2026: 32") << 2026 << "1.1.32" << 1932;
    QTest::newRow("2026: 99") << 2026 << "1.1.99" << 1999;
    // For 1995: 95 + 6 = 101, wrapped to 1, so only 00 lands in the 2000s.
    QTest::newRow("1995: 00") << 1995 << "1.1.00" << 2000;
    QTest::newRow("1995: 01") << 1995 << "1.1.01" << 1901;
    // For 2090: 190 + 6 = 196, wrapped to 96, so 95 is 2095 and 96 is 1996.
    QTest::newRow("2090: 95") << 2090 << "1.1.95" << 2095;
    QTest::newRow("2090: 96") << 2090 << "1.1.96" << 1996;
    // Four-digit years are taken as written.
    QTest::newRow("four digits untouched") << 2026 << "1.1.1931" << 1931;
}

void TstConversions::centuryRule()
{
    QFETCH(int, currentYear);
    QFETCH(QString, text);
    QFETCH(int, year);

    // Overrides init's epoch for this row; cleanup restores the current one.
    InitDateEpoch(currentYear);
    QCOMPARE(DateTimeToQt(StringToDate(text)).date().year(), year);
}

void TstConversions::dateTexts_data()
{
    QTest::addColumn<TDateTime>("value");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("mysql");
    QTest::addColumn<QString>("time");

    const TDateTime day = EncodeDate(2026, 3, 7);
    // Day number 0 gives empty date texts, while its time still reads 00:00:00.
    QTest::newRow("no date") << 0.0 << ""
                             << ""
                             << "00:00:00";
    QTest::newRow("date only") << day << "07.03.2026"
                               << "2026-03-07"
                               << "00:00:00";
    // The fraction of the day is the time: seconds since midnight over 86400.
    QTest::newRow("afternoon") << day + (15 * 3600 + 30 * 60 + 12) / 86400.0 << "07.03.2026"
                               << "2026-03-07"
                               << "15:30:12";
    QTest::newRow("noon") << day + 0.5 << "07.03.2026"
                          << "2026-03-07"
                          << "12:00:00";
    // Times round to whole seconds. A fraction that rounds to 24:00:00 moves both date texts to
    // the next day.
    QTest::newRow("last millisecond rounds into next day") << day + (86400 - 0.0001) / 86400.0 << "08.03.2026"
                                                           << "2026-03-08"
                                                           << "00:00:00";
    // DateToString shows years before 1910 a century later, while the MySQL form keeps the real
    // year.
    QTest::newRow("year before 1910 shown a century later") << EncodeDate(1905, 6, 1) << "01.06.2005"
                                                            << "1905-06-01"
                                                            << "00:00:00";
    QTest::newRow("1910 as it is") << EncodeDate(1910, 1, 2) << "02.01.1910"
                                   << "1910-01-02"
                                   << "00:00:00";
    // -1.25 is the day before the base with a quarter day as time, giving 06:00:00. That year is
    // before 1910, so DateToString shifts it by a century.
    QTest::newRow("before 1899 with time") << -1.25 << "29.12.1999"
                                           << "1899-12-29"
                                           << "06:00:00";
}

void TstConversions::dateTexts()
{
    QFETCH(TDateTime, value);
    QFETCH(QString, date);
    QFETCH(QString, mysql);
    QFETCH(QString, time);

    QCOMPARE(DateToString(value), date);
    QCOMPARE(DateToStrMySQL2(value), mysql);
    QCOMPARE(TimeToStrSec(value), time);
}

void TstConversions::qtRoundTrip_data()
{
    QTest::addColumn<QDateTime>("dateTime");
    QTest::addColumn<TDateTime>("value");

    // The base row's day is 0.0 with the time as the fraction of a day; the first day of 1900 is
    // day 2.
    QTest::newRow("base") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
    QTest::newRow("1 January 1900") << QDateTime(QDate(1900, 1, 1), QTime(0, 0)) << 2.0;
    QTest::newRow("noon") << QDateTime(QDate(1900, 1, 1), QTime(12, 0)) << 2.5;
    // Before the base the whole days are negative while the time is still added as a positive
    // fraction.
    QTest::newRow("before base") << QDateTime(QDate(1899, 12, 29), QTime(6, 0)) << -1.25;
    QTest::newRow("recent") << QDateTime(QDate(2026, 3, 7), QTime(18, 0)) << 46088.75;
}

void TstConversions::qtRoundTrip()
{
    QFETCH(QDateTime, dateTime);
    QFETCH(TDateTime, value);

    QCOMPARE(DateTimeFromQt(dateTime), value);
    QCOMPARE(DateTimeToQt(value), dateTime);
    // An invalid QDateTime maps to 0, and NaN maps to an invalid QDateTime.
    QCOMPARE(DateTimeFromQt(QDateTime()), 0.0);
    QVERIFY(!DateTimeToQt(std::numeric_limits<double>::quiet_NaN()).isValid());
}

// ---- colours ---------------------------------------------------------------------------

void TstConversions::colorNumToColor_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<quint32>("color");

    // Numbers 0 to 15 pick a fixed 16-colour palette. Colour values hold red in the lowest byte,
    // so red is 0x0000FF and navy 0x800000.
    QTest::newRow("0 black") << 0 << quint32(0x000000);
    QTest::newRow("1 maroon") << 1 << quint32(0x000080);
    QTest::newRow("4 navy") << 4 << quint32(0x800000);
    QTest::newRow("7 silver") << 7 << quint32(0xC0C0C0);
    QTest::newRow("9 red") << 9 << quint32(0x0000FF);
    QTest::newRow("11 yellow") << 11 << quint32(0x00FFFF);
    QTest::newRow("12 blue") << 12 << quint32(0xFF0000);
    QTest::newRow("14 aqua") << 14 << quint32(0xFFFF00);
    QTest::newRow("15 white") << 15 << quint32(0xFFFFFF);
    // From 16 on, the number itself is the colour value.
    QTest::newRow("16 is a colour value") << 16 << quint32(0x000010);
    // The highest byte is dropped, leaving 24 bits of colour.
    QTest::newRow("high byte dropped") << 0x7F123456 << quint32(0x123456);
    // -1 has every bit set; without its high byte it is white.
    QTest::newRow("minus one") << -1 << quint32(0xFFFFFF);
}

void TstConversions::colorNumToColor()
{
    QFETCH(int, number);
    QFETCH(quint32, color);
    QCOMPARE(ColorNumToColor(number), color);
}

void TstConversions::komplementaerColor_data()
{
    QTest::addColumn<quint32>("background");
    QTest::addColumn<quint32>("text");

    // The rows bear out one rule. A grey whose equal channels lie from 11 to 244 gets black text;
    // every other colour gets its inverse, 255 minus each channel, which for white is black.
    QTest::newRow("silver gives black") << quint32(0xC0C0C0) << quint32(0x000000);
    QTest::newRow("red gives aqua") << quint32(0x0000FF) << quint32(0xFFFF00);
    QTest::newRow("grey 11 gives black") << quint32(0x0B0B0B) << quint32(0x000000);
    QTest::newRow("grey 244 gives black") << quint32(0xF4F4F4) << quint32(0x000000);
    QTest::newRow("grey 10 inverted") << quint32(0x0A0A0A) << quint32(0xF5F5F5);
    QTest::newRow("grey 245 inverted") << quint32(0xF5F5F5) << quint32(0x0A0A0A);
    QTest::newRow("white gives black") << quint32(0xFFFFFF) << quint32(0x000000);
    QTest::newRow("black gives white") << quint32(0x000000) << quint32(0xFFFFFF);
    // Channels differing by one already make it no grey, so it is inverted.
    QTest::newRow("almost grey inverted") << quint32(0x808081) << quint32(0x7F7F7E);
}

void TstConversions::komplementaerColor()
{
    QFETCH(quint32, background);
    QFETCH(quint32, text);
    QCOMPARE(KomplementaerColor(background), text);
}

void TstConversions::qColorConversion()
{
    // Red is the low byte and blue the high byte: 0x804020 is red 0x20, green 0x40, blue 0x80.
    QCOMPARE(ColorToQColor(0x0000FF), QColor(Qt::red));
    QCOMPARE(ColorToQColor(0x804020), QColor(0x20, 0x40, 0x80));
    QCOMPARE(QColorToColor(QColor(0x20, 0x40, 0x80)), quint32(0x804020));
    QCOMPARE(QColorToColor(QColor(Qt::blue)), quint32(0xFF0000));
    // An invalid QColor converts to 0.
    QCOMPARE(QColorToColor(QColor()), quint32(0));
    QCOMPARE(QColorToColor(ColorToQColor(ColorNumToColor(3))), ColorNumToColor(3));
}

// ---- files, paths and identifiers ------------------------------------------------------

void TstConversions::paths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("appended");   // AppendPath(path, "a.txt")
    QTest::addColumn<QString>("normalized"); // NormalizeDirectory(path)

    // AppendPath adds '/' only when the path ends in no separator; a trailing backslash counts as
    // one too.
    QTest::newRow("plain") << "/tmp/x"
                           << "/tmp/x/a.txt"
                           << "/tmp/x/";
    QTest::newRow("trailing slash") << "/tmp/x/"
                                    << "/tmp/x/a.txt"
                                    << "/tmp/x/";
    QTest::newRow("trailing backslash") << "C:\\Daten\\"
                                        << "C:\\Daten\\a.txt"
                                        << "C:\\Daten\\";
    // An empty path gives the name alone, and NormalizeDirectory leaves it empty instead of making
    // it a root.
    QTest::newRow("empty") << ""
                           << "a.txt"
                           << "";
    QTest::newRow("root") << "/"
                          << "/a.txt"
                          << "/";
}

void TstConversions::paths()
{
    QFETCH(QString, path);
    QFETCH(QString, appended);
    QFETCH(QString, normalized);
    QCOMPARE(AppendPath(path, QStringLiteral("a.txt")), appended);
    QCOMPARE(NormalizeDirectory(path), normalized);
}

void TstConversions::copyFile_data()
{
    QTest::addColumn<int>("sourceState");
    QTest::addColumn<QString>("sourceName");
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<QString>("targetName"); // relative to the temporary folder
    QTest::addColumn<bool>("failIfExists");
    QTest::addColumn<bool>("report");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("messages"); // "%1" = source path, "%2" = target path

    const QString missingSource =
        QStringLiteral("Fehler beim Kopieren der Datei! Die Quelldatei \"%1\" existiert nicht!");
    const QString existingTarget =
        QStringLiteral("Fehler beim Kopieren der Datei! Die Zieldatei \"%2\" existiert bereits!");
    const QString unknown = QStringLiteral("Unbekannter Fehler beim Kopieren der Datei!");

    // Each row sets the source's state and name, whether an old target exists, the target name,
    // failIfExists, report, the expected result and the expected messages.
    QTest::newRow("new target") << int(fsFile) << "quelle.xml" << false << "ziel.xml" << true << true << true
                                << QStringList{};
    QTest::newRow("overwrites when allowed")
        << int(fsFile) << "quelle.xml" << true << "ziel.xml" << false << true << true << QStringList{};
    // With failIfExists an existing target stops the copy and stays as it was.
    QTest::newRow("keeps existing target") << int(fsFile) << "quelle.xml" << true << "ziel.xml" << true
                                           << true << false << QStringList{existingTarget};
    QTest::newRow("missing source") << int(fsMissing) << "quelle.xml" << false << "ziel.xml" << false << true
                                    << false << QStringList{missingSource};
    // The '%' characters must appear literally in the message, with the path inserted as it is.
    QTest::newRow("percent in missing source name") << int(fsMissing) << "100%%_%s.xml" << false << "ziel.xml"
                                                    << false << true << false << QStringList{missingSource};
    // A missing target folder gives the generic error, as does a folder as source in the next row.
    QTest::newRow("missing target folder") << int(fsFile) << "quelle.xml" << false << "fehlt/ziel.xml"
                                           << false << true << false << QStringList{unknown};
    QTest::newRow("folder as source keeps target")
        << int(fsFolder) << "ordner" << true << "ziel.xml" << false << true << false << QStringList{unknown};
    // With report off nothing is shown, even for a missing source.
    QTest::newRow("silent without report")
        << int(fsMissing) << "quelle.xml" << true << "ziel.xml" << true << false << false << QStringList{};
}

void TstConversions::copyFile()
{
    QFETCH(int, sourceState);
    QFETCH(QString, sourceName);
    QFETCH(bool, targetExists);
    QFETCH(QString, targetName);
    QFETCH(bool, failIfExists);
    QFETCH(bool, report);
    QFETCH(bool, ok);
    QFETCH(QStringList, messages);

    // Both paths lie inside fDir, so "fehlt/ziel.xml" names a folder that does not exist.
    const QString source = fDir->filePath(sourceName);
    const QString target = fDir->filePath(targetName);
    // Distinct contents show whether the target was replaced or kept.
    const QByteArray newContent("<neu/>\r\n");
    const QByteArray oldContent("<alt>bleibt</alt>");
    if (sourceState == fsFile)
        writeFile(source, newContent);
    else if (sourceState == fsFolder)
        QVERIFY(QDir().mkpath(source));
    if (targetExists)
        writeFile(target, oldContent);

    // The fourth argument controls the "Datei kopiert" log line, as copyFileLogs shows; here it is
    // on.
    QCOMPARE(VelaCopyFile(source, target, failIfExists, true, report), ok);

    // On success the target holds the new bytes. On failure an old target is unchanged and a
    // missing one is still missing.
    if (ok)
        QCOMPARE(readFile(target), newContent);
    else if (targetExists)
        QCOMPARE(readFile(target), oldContent);
    else
        QVERIFY(!QFileInfo::exists(target));

    // Every reported message is an information, whatever went wrong.
    QStringList shown;
    for (const auto& message : fHandler->Messages()) {
        QCOMPARE(message.typ, mtInformation);
        shown.append(message.sText);
    }
    QStringList expected;
    // The placeholders become the actual paths.
    for (const QString& text : messages)
        expected.append(
            QString(text).replace(QLatin1String("%1"), source).replace(QLatin1String("%2"), target));
    QCOMPARE(shown, expected);

    // every message shown is also in the log, at program level
    const QStringList lines = logLines();
    // The "2;" prefix is the level column logLines leaves in place.
    for (const QString& text : expected)
        QVERIFY2(lines.contains(QStringLiteral("2;") + text), qPrintable(text));

    // no temporary file is left beside the target
    const QStringList leftovers = QDir(QFileInfo(target).absolutePath())
                                      .entryList(QDir::Files | QDir::Hidden)
                                      .filter(QRegularExpression(QStringLiteral("^ziel\\.xml.+")));
    // Any file whose name starts with "ziel.xml" and goes on, hidden ones included, fails the
    // test.
    QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(QLatin1Char(' '))));
}

void TstConversions::copyFileLogs()
{
    const QString source = fDir->filePath(QStringLiteral("a.xml"));
    const QString target = fDir->filePath(QStringLiteral("b.xml"));
    writeFile(source, "x");

    // With logging off, a successful copy writes no "Datei kopiert" line.
    QVERIFY(VelaCopyFile(source, target, false, false, true));
    QVERIFY(!logLines().join(QLatin1Char('\n')).contains(QStringLiteral("Datei kopiert")));

    QVERIFY(VelaCopyFile(source, target, false, true, true));
    // The line names the source, " -->" and the target, at level 2.
    QVERIFY(
        logLines().contains(QStringLiteral("2;Datei kopiert: ") + source + QStringLiteral(" -->") + target));
    // A successful copy shows no message, even with report on.
    QVERIFY(fHandler->Messages().isEmpty());
}

void TstConversions::copyFileKeepsDates()
{
    const QString source = fDir->filePath(QStringLiteral("a.xml"));
    const QString target = fDir->filePath(QStringLiteral("b.xml"));
    writeFile(source, "x");
    // A modification time far from the present shows whether the copy carried it over.
    const QDateTime stamp(QDate(2020, 5, 17), QTime(8, 30, 15));
    {
        QFile file(source);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    // GetFileDate gives the modification time as a TDateTime, and 0 for a missing file.
    QVERIFY(VelaCopyFile(source, target, true, false, false));
    QCOMPARE(GetFileDate(target), DateTimeFromQt(stamp));
    QCOMPARE(GetFileDate(fDir->filePath(QStringLiteral("fehlt.xml"))), 0.0);
}

void TstConversions::newGuid()
{
    const QString first = NewGUID();
    const QString second = NewGUID();
    // 32 upper-case hex digits, without braces or dashes.
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(first).hasMatch(), qPrintable(first));
    QVERIFY(first != second);
    // Each new GUID is logged at level 4.
    QVERIFY(logLines().contains(QStringLiteral("4;NewGUID ") + first));
}

void TstConversions::userAndComputer()
{
    const QByteArray savedUser = qgetenv("USER");
    const QByteArray savedUserName = qgetenv("USERNAME");
    // Whether each variable existed is kept apart from its value, so a variable that was unset
    // stays unset afterwards instead of becoming empty.
    const bool hadUser = qEnvironmentVariableIsSet("USER");
    const bool hadUserName = qEnvironmentVariableIsSet("USERNAME");

    // USER comes before USERNAME; with neither set the result is empty.
    qputenv("USER", "meier");
    QCOMPARE(GetWinUser(), QStringLiteral("meier"));
    qunsetenv("USER");
    qputenv("USERNAME", "schulze");
    QCOMPARE(GetWinUser(), QStringLiteral("schulze"));
    qunsetenv("USERNAME");
    QCOMPARE(GetWinUser(), QString());

    if (hadUser)
        qputenv("USER", savedUser);
    if (hadUserName)
        qputenv("USERNAME", savedUserName);

    // The computer name comes from the system, so only its presence is checked.
    QVERIFY(!GetComputerNetName().isEmpty());
}

QTEST_MAIN(TstConversions)
#include "tst_conversions.moc"
