/*
 * Exercises TVelaIniFile against real files in a temporary folder that TTestEnvironment provides
 * for each test. Each check writes raw bytes with writeFile, opens the file through TVelaIniFile,
 * and compares either typed reads or the exact bytes that readFile returns. The tests show that
 * reads see changes made by other instances and by other programs. They also show that writes edit
 * the text in place, keep comments and other sections, and report a failed write through the log.
 */
#include "common/test_env.h"
#include "frame/conversions.h"
#include "frame/ini_file.h"
#include "frame/log.h"

#include <QFile>
#include <QtTest>

namespace {

// Bytes are written verbatim with no newline conversion; QVERIFY inside this void helper only
// returns from the helper, so the calling test goes on after a failed open.
void writeFile(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Returns an empty array when the file cannot be opened, and that never equals a non-empty
// expected content.
QByteArray readFile(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typedReads_data();
    void typedReads();
    void writesAreSeenAtOnceByOtherInstances();
    void writeReplacesKeyInPlaceAndKeepsTheRest();
    void floatsAlwaysUseThePoint_data();
    void floatsAlwaysUseThePoint();
    void windowsIniWithUmlautsReads();
    void failedIntegerWriteIsLogged();
    void missingFileGivesDefaults();
};

void TestIniFile::typedReads_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("def");
    QTest::addColumn<QVariant>("expected");

    // Every row reads key Key in section S; def comes back when the key is absent or its text does
    // not convert to the requested type.
    QTest::newRow("string") << QByteArray("[S]\nKey=Wert\n") << "string" << QVariant("x") << QVariant("Wert");
    QTest::newRow("string missing key") << QByteArray("[S]\nOther=1\n") << "string" << QVariant("x") << QVariant("x");
    QTest::newRow("section and key ignore case") << QByteArray("[s]\nkEY=Wert\n") << "string" << QVariant("x") << QVariant("Wert");
    QTest::newRow("blanks around value dropped") << QByteArray("[S]\nKey = Wert \n") << "string" << QVariant("x") << QVariant("Wert");
    // Outer blanks are trimmed, yet a value made of one blank comes back as that blank, and an
    // empty value is returned as empty instead of the default.
    QTest::newRow("blank value stays a blank") << QByteArray("[S]\nKey= \n") << "string" << QVariant("x") << QVariant(" ");
    QTest::newRow("empty value is empty, not default") << QByteArray("[S]\nKey=\n") << "string" << QVariant("x") << QVariant("");
    QTest::newRow("key of another section") << QByteArray("[A]\nKey=1\n[S]\n") << "string" << QVariant("x") << QVariant("x");
    QTest::newRow("crlf lines") << QByteArray("[S]\r\nKey=Wert\r\n") << "string" << QVariant("x") << QVariant("Wert");
    QTest::newRow("integer") << QByteArray("[S]\nKey=-42\n") << "int" << QVariant(7) << QVariant(-42);
    QTest::newRow("integer not a number") << QByteArray("[S]\nKey=abc\n") << "int" << QVariant(7) << QVariant(7);
    QTest::newRow("bool 1") << QByteArray("[S]\nKey=1\n") << "bool" << QVariant(false) << QVariant(true);
    QTest::newRow("bool 0") << QByteArray("[S]\nKey=0\n") << "bool" << QVariant(true) << QVariant(false);
    // Booleans are read as integers: 0 is false, any other number is true, and non-numeric text
    // keeps the default.
    QTest::newRow("bool any other number is true") << QByteArray("[S]\nKey=2\n") << "bool" << QVariant(false) << QVariant(true);
    QTest::newRow("bool not a number keeps default") << QByteArray("[S]\nKey=ja\n") << "bool" << QVariant(true) << QVariant(true);
    QTest::newRow("float with point") << QByteArray("[S]\nKey=2.50\n") << "float" << QVariant(1.0) << QVariant(2.5);
    QTest::newRow("float unreadable") << QByteArray("[S]\nKey=zwei\n") << "float" << QVariant(1.5) << QVariant(1.5);
    QTest::newRow("float missing") << QByteArray("[S]\n") << "float" << QVariant(10.0) << QVariant(10.0);
}

void TestIniFile::typedReads()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, type);
    QFETCH(QVariant, def);
    QFETCH(QVariant, expected);
    // A fresh environment for each row keeps files from earlier rows out of the way.
    TTestEnvironment env;
    const QString name = env.Root() + QStringLiteral("/t.ini");
    writeFile(name, content);
    const TVelaIniFile ini(name);
    const QString s = QStringLiteral("S"), k = QStringLiteral("Key");
    // The type column picks the typed reader; anything other than string, int or bool falls to
    // ReadFloat with two digits.
    if (type == QLatin1String("string"))
        QCOMPARE(ini.ReadString(s, k, def.toString()), expected.toString());
    else if (type == QLatin1String("int"))
        QCOMPARE(ini.ReadInteger(s, k, def.toInt()), expected.toInt());
    else if (type == QLatin1String("bool"))
        QCOMPARE(ini.ReadBool(s, k, def.toBool()), expected.toBool());
    else
        QCOMPARE(ini.ReadFloat(s, k, 2, def.toDouble()), expected.toDouble());
}

void TestIniFile::writesAreSeenAtOnceByOtherInstances()
{
    TTestEnvironment env;
    const QString name = env.Root() + QStringLiteral("/t.ini");
    TVelaIniFile a(name);
    const TVelaIniFile b(name);
    QVERIFY(a.WriteString(QStringLiteral("Main"), QStringLiteral("LastProjekt"), QStringLiteral("/p/a.xmlprj")));
    QCOMPARE(b.ReadString(QStringLiteral("Main"), QStringLiteral("LastProjekt"), QString()), QStringLiteral("/p/a.xmlprj"));
    // A change made by another program is seen by the next read, too.
    writeFile(name, "[Main]\nLastProjekt=/p/b.xmlprj\n");
    // a now returns the text the outside write put there, not the value it wrote itself at the
    // start.
    QCOMPARE(a.ReadString(QStringLiteral("Main"), QStringLiteral("LastProjekt"), QString()), QStringLiteral("/p/b.xmlprj"));
    QVERIFY(a.WriteInteger(QStringLiteral("frmMain"), QStringLiteral("Left"), 12));
    QVERIFY(a.WriteBool(QStringLiteral("Main"), QStringLiteral("SnglWindows"), true));
    QCOMPARE(b.ReadInteger(QStringLiteral("FRMMAIN"), QStringLiteral("left"), 0), 12);
    // An added key goes to the end of its existing section, and a new section is appended after a
    // blank line, spelled as the writer gave it.
    QCOMPARE(readFile(name), QByteArray("[Main]\nLastProjekt=/p/b.xmlprj\nSnglWindows=1\n\n[frmMain]\nLeft=12\n"));
}

void TestIniFile::writeReplacesKeyInPlaceAndKeepsTheRest()
{
    TTestEnvironment env;
    const QString name = env.Root() + QStringLiteral("/t.ini");
    writeFile(name, "; Kommentar\n[A]\nx=1\ny=2\n\n[B]\nz=3\n");
    TVelaIniFile ini(name);
    // Lowercase a still finds [A], and the matching key line is rewritten with the writer's
    // spelling X, as the comparison below shows.
    QVERIFY(ini.WriteString(QStringLiteral("a"), QStringLiteral("X"), QStringLiteral("neu")));
    QVERIFY(ini.WriteString(QStringLiteral("A"), QStringLiteral("w"), QStringLiteral("4")));
    // A line break inside a value is stored as a blank, so the entry stays on one line.
    QVERIFY(ini.WriteString(QStringLiteral("B"), QStringLiteral("text"), QStringLiteral("Zeile 1\nZeile 2")));
    QCOMPARE(readFile(name), QByteArray("; Kommentar\n[A]\nX=neu\ny=2\nw=4\n\n[B]\nz=3\ntext=Zeile 1 Zeile 2\n"));
    // Keys come back in file order, including the one that was just appended.
    QCOMPARE(ini.ReadSection(QStringLiteral("A")), QStringList({"X", "y", "w"}));
    QVERIFY(ini.DeleteKey(QStringLiteral("A"), QStringLiteral("y")));
    QVERIFY(ini.EraseSection(QStringLiteral("B")));
    QCOMPARE(ini.ReadSections(), QStringList({"A"}));
    QVERIFY(!ini.ValueExists(QStringLiteral("A"), QStringLiteral("y")));
}

void TestIniFile::floatsAlwaysUseThePoint_data()
{
    QTest::addColumn<QChar>("workingSeparator");
    QTest::newRow("point") << QChar(QLatin1Char('.'));
    QTest::newRow("comma") << QChar(QLatin1Char(','));
}

void TestIniFile::floatsAlwaysUseThePoint()
{
    QFETCH(QChar, workingSeparator);
    TTestEnvironment env;
    // In the comma row the global decimal separator is a comma, yet the file must hold 2.50 and
    // the setting must be unchanged afterwards.
    FormatSettings().DecimalSeparator = workingSeparator;
    const QString name = env.Root() + QStringLiteral("/t.ini");
    TVelaIniFile ini(name);
    QVERIFY(ini.WriteFloat(QStringLiteral("Graph"), QStringLiteral("GraphBorder"), 2, 2.5));
    QCOMPARE(ini.ReadString(QStringLiteral("Graph"), QStringLiteral("GraphBorder"), QString()), QStringLiteral("2.50"));
    QCOMPARE(ini.ReadFloat(QStringLiteral("Graph"), QStringLiteral("GraphBorder"), 2, 0), 2.5);
    // A missing key returns the default exactly as given, unaffected by the digits argument.
    QCOMPARE(ini.ReadFloat(QStringLiteral("Graph"), QStringLiteral("Missing"), 3, 1.25), 1.25);
    QCOMPARE(FormatSettings().DecimalSeparator, workingSeparator);
}

void TestIniFile::windowsIniWithUmlautsReads()
{
    TTestEnvironment env;
    const QString name = env.Root() + QStringLiteral("/t.ini");
    // The file has CRLF lines and a single-byte umlaut rather than UTF-8.
    writeFile(name, "[Path]\r\nProjektPath=C:\\Eigene Dateien\\M\xFCller\r\n");
    TVelaIniFile ini(name);
    QCOMPARE(ini.ReadString(QStringLiteral("Path"), QStringLiteral("ProjektPath"), QString()),
             QStringLiteral("C:\\Eigene Dateien\\Müller"));
    // After this write the earlier single-byte value must still read back the same, so rewriting
    // the file must not alter existing lines.
    QVERIFY(ini.WriteString(QStringLiteral("Path"), QStringLiteral("KoordPath"), QStringLiteral("Größe")));
    QCOMPARE(ini.ReadString(QStringLiteral("Path"), QStringLiteral("ProjektPath"), QString()),
             QStringLiteral("C:\\Eigene Dateien\\Müller"));
    QCOMPARE(ini.ReadString(QStringLiteral("Path"), QStringLiteral("KoordPath"), QString()), QStringLiteral("Größe"));
}

void TestIniFile::failedIntegerWriteIsLogged()
{
    TTestEnvironment env;
    // The parent folder does not exist, so the write cannot create the file.
    TVelaIniFile ini(env.Root() + QStringLiteral("/missing-folder/t.ini"));
    QVERIFY(!ini.WriteInteger(QStringLiteral("frmMain"), QStringLiteral("Left"), 17));
    const QStringList lines = env.LogLines();
    QVERIFY(!lines.isEmpty());
    // The entry is logged at the error level, digit 3, and names the section, key and value.
    QVERIFY(lines.last().startsWith(QLatin1String("3;")));
    QVERIFY(lines.last().endsWith(QLatin1String(";Error on write INI frmMain Left 17")));
}

void TestIniFile::missingFileGivesDefaults()
{
    TTestEnvironment env;
    const TVelaIniFile ini(env.Root() + QStringLiteral("/none.ini"));
    // For a missing file, Exists is false, every read falls back to its default and ReadSections
    // is empty.
    QVERIFY(!ini.Exists());
    QCOMPARE(ini.ReadString(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("d")), QStringLiteral("d"));
    QCOMPARE(ini.ReadInteger(QStringLiteral("A"), QStringLiteral("b"), 5), 5);
    QVERIFY(ini.ReadSections().isEmpty());
}

QTEST_MAIN(TestIniFile)
#include "tst_ini_file.moc"
