/*
 * Table-driven checks of VelaFormat, which fills %-placeholders in a format string from a
 * QVariantList and reports whether it succeeded, and of VelaFormatOrText, which falls back to the
 * format text when filling fails. formats_data lists the format, arguments, expected success and
 * expected text, and formats runs each row through VelaFormat. The two further slots pin down what
 * a failed call leaves behind.
 */
#include <QtTest>

#include "frame/format.h"

#include <limits>

class TstFormat : public QObject
{
    Q_OBJECT

private slots:
    void formats_data();
    void formats();
    void failureLeavesResultUntouched();
    void orTextFallsBackToFormat();
};

void TstFormat::formats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");

    QTest::newRow("text") << "Create %s" << QVariantList{QStringLiteral("frmMain")} << true
                          << "Create frmMain";
    QTest::newRow("text precision cuts") << "%.3s" << QVariantList{QStringLiteral("abcdef")} << true << "abc";
    QTest::newRow("integer") << "%d Objekte" << QVariantList{42} << true << "42 Objekte";
    QTest::newRow("integer for text fails") << "%d" << QVariantList{QStringLiteral("abc")} << false << "";
    QTest::newRow("text for integer fails") << "%s" << QVariantList{5} << false << "";
    QTest::newRow("float for integer fails") << "%d" << QVariantList{2.5} << false << "";
    // Precision on %d pads with zeros to that many digits: 0 under %.2d gives "00" and 71 stays
    // "71", so the row yields 11.00.71.
    QTest::newRow("zero padding") << "%d.%.2d.%.2d" << QVariantList{11, 0, 71} << true << "11.00.71";
    // The sign comes before the padding, so -5 under %.3d becomes "-005", not "0-5".
    QTest::newRow("zero padding keeps sign first") << "%.3d" << QVariantList{-5} << true << "-005";
    QTest::newRow("smallest 64-bit") << "%d" << QVariantList{std::numeric_limits<qlonglong>::min()} << true
                                     << "-9223372036854775808";
    QTest::newRow("argument index") << "%1:s %0:s" << QVariantList{QStringLiteral("a"), QStringLiteral("b")}
                                    << true << "b a";
    // An index placeholder also moves the running position: %1:s takes "b", and the plain %s after
    // it takes index 2, "c".
    QTest::newRow("index sets the next argument")
        << "%1:s %s" << QVariantList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")} << true
        << "b c";
    // Width 8 with precision 3 rounds 3.14159 to 3.142, which is five characters, so three blanks
    // are added on the left.
    QTest::newRow("width and precision") << "[%8.3f]" << QVariantList{3.14159} << true << "[   3.142]";
    QTest::newRow("float default two places") << "%f" << QVariantList{2.5} << true << "2.50";
    QTest::newRow("left aligned") << "[%-5s]" << QVariantList{QStringLiteral("ab")} << true << "[ab   ]";
    QTest::newRow("width never cuts") << "[%2s]" << QVariantList{QStringLiteral("abcd")} << true << "[abcd]";
    QTest::newRow("percent") << "100%% fertig" << QVariantList{} << true << "100% fertig";
    QTest::newRow("percent between placeholders")
        << "%d%%%s" << QVariantList{5, QStringLiteral("x")} << true << "5%x";
    QTest::newRow("missing argument") << "%s und %s" << QVariantList{QStringLiteral("a")} << false << "";
    QTest::newRow("index beyond arguments") << "%3:s" << QVariantList{QStringLiteral("a")} << false << "";
    QTest::newRow("trailing percent") << "50%" << QVariantList{} << false << "";
    QTest::newRow("unknown type") << "%k" << QVariantList{1} << false << "";
    QTest::newRow("hex") << "%x" << QVariantList{255} << true << "FF";
    QTest::newRow("hex zero padded") << "%.4x" << QVariantList{255} << true << "00FF";
    // A negative int is shown as its 32-bit pattern, so -1 gives eight F digits under %x and 2^32
    // - 1 under %u.
    QTest::newRow("hex of negative int is 32-bit") << "%x" << QVariantList{-1} << true << "FFFFFFFF";
    QTest::newRow("unsigned of negative int") << "%u" << QVariantList{-1} << true << "4294967295";
    // %n groups the integer part in threes with commas and keeps two decimals, so .891 rounds to
    // .89.
    QTest::newRow("thousands groups") << "%n" << QVariantList{1234567.891} << true << "1,234,567.89";
    QTest::newRow("upper-case type") << "%S" << QVariantList{QStringLiteral("x")} << true << "x";
    QTest::newRow("no placeholders") << "Show Splash ..." << QVariantList{} << true << "Show Splash ...";
}

void TstFormat::formats()
{
    QFETCH(QString, format);
    QFETCH(QVariantList, args);
    QFETCH(bool, ok);
    QFETCH(QString, expected);

    QString result;
    QCOMPARE(VelaFormat(format, args, result), ok);
    // Text is compared only on success; the empty expected strings of failure rows are never
    // checked.
    if (ok)
        QCOMPARE(result, expected);
}

void TstFormat::failureLeavesResultUntouched()
{
    QString result = QStringLiteral("vorher");
    // The %d placeholder gets text, so the call fails, and result must keep its earlier value
    // rather than be cleared.
    QVERIFY(!VelaFormat(QStringLiteral("Wert %d"), {QStringLiteral("kein Integer")}, result));
    QCOMPARE(result, QStringLiteral("vorher"));
}

void TstFormat::orTextFallsBackToFormat()
{
    // On failure the format string itself comes back, placeholder and all.
    QCOMPARE(VelaFormatOrText(QStringLiteral("%d"), {QStringLiteral("abc")}), QStringLiteral("%d"));
    QCOMPARE(VelaFormatOrText(QStringLiteral("NewGUID %s"), {QStringLiteral("AB")}),
             QStringLiteral("NewGUID AB"));
}

QTEST_MAIN(TstFormat)
#include "tst_format.moc"
