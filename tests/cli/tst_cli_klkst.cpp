// drenova-cli import-klkst: K-LK-ST files into a project, run as a user runs it.

#include "common/cli_run.h"
#include "common/fixed_columns.h"
#include "common/test_env.h"

#include <QDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QString data(const QString& name)
{
    // All K-LK-ST inputs are read from the klkst folder under the build-configured test data
    // directory.
    return QStringLiteral(DRENOVA_TEST_DATA "/klkst/") + name;
}

// A line with texts at their columns (counted from 1), blanks between.
QByteArray fixed(std::initializer_list<std::pair<int, QString>> fields)
{
    // FixedColumns places each text at its 1-based column. The line is encoded as Latin-1 and ends
    // in CRLF.
    return FixedColumns(fields).toLatin1() + "\r\n";
}

// A manhole with a lid height.
QByteArray schacht(const QString& name, const QString& lid)
{
    // The KS 1 line carries the name at column 5, two fixed coordinate texts at 25 and 36, and the
    // lid height at column 49. Empty KS 2 and KS 3 lines complete the manhole.
    return fixed({{1, u"KS 1"_s}, {5, name}, {25, u"3512345.12"_s}, {36, u"5812345.34"_s}, {49, lid}}) + "KS 2\r\nKS 3\r\n";
}

} // namespace

class TestCliKLKST : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void importIntoNewProject();
    void exitCodes_data();
    void exitCodes();
    void noOverwrite();

private:
    std::unique_ptr<TCliFolder> fCli;
};

void TestCliKLKST::initTestCase()
{
    // The whole class is skipped without the shared folder, because every import here ends with a
    // schema check against its XSD files.
    if (TTestEnvironment::SharedDir().isEmpty())
        QSKIP("../shared/isybau is not there: the saved files are checked against the schema");
    QVERIFY(QFileInfo(QStringLiteral(DRENOVA_BIN_DIR "/drenova-cli")).isExecutable());
}

void TestCliKLKST::init()
{
    // A new folder for each test function and each row. The ini written next points SchemaPath at
    // the shared 2013 XSD folder, so every saved Netz.XML is validated and its problems show up in
    // stdout.
    fCli = std::make_unique<TCliFolder>();
    // The schema check after saving names every problem of the written file.
    fCli->WriteIni(
        u"[Path]\r\nSchemaPath=%1\r\n"_s.arg(TTestEnvironment::SharedFile(u"isybau/xsd-2013-02"_s)).toUtf8());
}

void TestCliKLKST::importIntoNewProject()
{
    const QString projekt = fCli->NewProjekt(u"Netz.xmlprj"_s);
    QVERIFY(QFileInfo::exists(projekt));
    const TRun r = fCli->Run({u"import-klkst"_s, projekt, data(u"netz.k"_s), data(u"netz.lk"_s)});
    // Exit 1 although all 11 objects are created: a Haltung and a Leitung reference nodes (S9999,
    // FEHLT01) that neither input file defines, and these are reported on stderr.
    QCOMPARE(r.iExit, 1);
    QVERIFY2(r.sOut.startsWith(u"Angelegt: 11, übergangen (schon vorhanden): 0, abgewiesen: 0\n"_s), qPrintable(r.sOut));
    QVERIFY2(r.sErr.contains(u"Haltung H1002: Schacht 2 S9999 nicht vorhanden"_s), qPrintable(r.sErr));
    QVERIFY(r.sErr.contains(u"Leitung L2: AP2 FEHLT01 nicht vorhanden"_s));
    // The schema check names exactly the two missing nodes.
    const QStringList schema = r.sOut.split(u'\n', Qt::SkipEmptyParts).filter(u"keyref"_s);
    QCOMPARE(schema.size(), 2);

    const QByteArray xml = ReadAll(fCli->Path(u"Netz.XML"_s));
    // No element in the written XML may hold -1 or a value starting with -1.0.
    QVERIFY(!xml.contains(">-1<") && !xml.contains(">-1.0"));
    QVERIFY(xml.contains("<Liegenschaftsnummer>4711</Liegenschaftsnummer>"));
    QVERIFY(xml.contains("<Aktenzeichen>AZ-17/3</Aktenzeichen>"));
    QVERIFY(xml.contains("<Schachttiefe>2.50</Schachttiefe>"));

    // A second run passes over every name the project holds.
    const TRun again = fCli->Run({u"import-klkst"_s, projekt, data(u"netz.k"_s), data(u"netz.lk"_s)});
    // The project saved by the first run already holds all 11 names, so nothing is created and all
    // 11 are counted as passed over.
    QVERIFY2(again.sOut.startsWith(u"Angelegt: 0, übergangen (schon vorhanden): 11, abgewiesen: 0\n"_s),
             qPrintable(again.sOut));
}

void TestCliKLKST::exitCodes_data()
{
    QTest::addColumn<QStringList>("files"); // after the project; "@name" is a file written by the test
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected"); // in stdout for 0, in stderr otherwise
    QTest::addColumn<bool>("saved");
    // clean.k alone yields three objects, exit 0 and a saved file. The summary is looked for on
    // stdout.
    QTest::newRow("clean") << QStringList{data(u"clean.k"_s)} << 0 << u"Angelegt: 3, übergangen (schon vorhanden): 0, abgewiesen: 0"_s
                           << true;
    QTest::newRow("missing node") << QStringList{data(u"netz.k"_s)} << 1 << u"Schacht 2 S9999 nicht vorhanden"_s << true;
    // cut.k ends right after a KH 1 line, so the import fails. saved=false then requires Netz.XML
    // to stay byte for byte unchanged, so clean.k's objects are not saved either.
    QTest::newRow("cut off") << QStringList{data(u"clean.k"_s), u"@cut"_s} << 1
                             << u"Fehler beim Import: ISYBAU-Datei ist nicht korrekt aufgebaut"_s << false;
    QTest::newRow("empty file") << QStringList{u"@empty"_s} << 1 << u"die Datei ist leer"_s << false;
    // fehlt.k is neither written by the test nor prefixed with "@", so the CLI gets a file it
    // cannot read and exits with 2.
    QTest::newRow("no such file") << QStringList{u"fehlt.k"_s} << 2 << u"kann nicht gelesen werden"_s << false;
    QTest::newRow("no file at all") << QStringList() << 2 << u"eine bis drei K-LK-ST-Dateien"_s << false;
    // Four files fail the same way as none: the command accepts one to three.
    QTest::newRow("four files") << QStringList{u"@cut"_s, u"@cut"_s, u"@cut"_s, u"@cut"_s} << 2
                                << u"eine bis drei K-LK-ST-Dateien"_s << false;
}

void TestCliKLKST::exitCodes()
{
    QFETCH(QStringList, files);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    QFETCH(bool, saved);
    const QString projekt = fCli->NewProjekt(u"Netz.xmlprj"_s);
    // Snapshot of the freshly created project's XML. The saved column is checked against it after
    // the run.
    const QByteArray before = ReadAll(fCli->Path(u"Netz.XML"_s));
    // Both helper files are written for every row, so any "@" entry in the table resolves to an
    // existing file.
    WriteAll(fCli->Path(u"cut.k"_s), "KS 1S7\r\nKS 2\r\nKS 3\r\nKH 1H7\r\n");
    WriteAll(fCli->Path(u"empty.k"_s), QByteArray());
    QStringList arguments{u"import-klkst"_s, projekt};
    for (const QString& file : files)
        arguments.append(file.startsWith(u'@') ? fCli->Path(file.mid(1) + u".k"_s) : file);
    const TRun r = fCli->Run(arguments);
    QCOMPARE(r.iExit, exitCode);
    // The expected text is searched in stdout for exit 0 and in stderr otherwise, and both streams
    // are printed on failure.
    QVERIFY2((exitCode == 0 ? r.sOut : r.sErr).contains(expected), qPrintable(r.sOut + r.sErr));
    QCOMPARE(ReadAll(fCli->Path(u"Netz.XML"_s)) != before, saved);
}

void TestCliKLKST::noOverwrite()
{
    // The same manhole twice: the later record wins unless --no-overwrite keeps the first.
    const QString projekt = fCli->NewProjekt(u"Netz.xmlprj"_s);
    WriteAll(fCli->Path(u"a.k"_s), schacht(u"S1"_s, u"  102.50"_s));
    WriteAll(fCli->Path(u"b.k"_s), schacht(u"S1"_s, u"  109.50"_s));
    // b.k repeats S1, so only one object is created. With --no-overwrite the later record does not
    // replace the first.
    QVERIFY(fCli->Run({u"import-klkst"_s, projekt, fCli->Path(u"a.k"_s), fCli->Path(u"b.k"_s), u"--no-overwrite"_s}).sOut.startsWith(
        u"Angelegt: 1,"_s));
    const QByteArray xml = ReadAll(fCli->Path(u"Netz.XML"_s));
    // The lid height from a.k is written with three decimals (102.50 becomes 102.500), and no
    // trace of b.k's 109.5 may appear.
    QVERIFY2(xml.contains("<Punkthoehe>102.500</Punkthoehe>"), xml.constData());
    QVERIFY(!xml.contains("109.5"));
}

QTEST_GUILESS_MAIN(TestCliKLKST)
#include "tst_cli_klkst.moc"
