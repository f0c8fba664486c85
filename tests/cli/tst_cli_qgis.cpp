/*
 * Drives the built drenova-cli through its import-qgis command, run as a user would run it. Each
 * test function gets a fresh TCliFolder from init(), writes the program's ini file and a project
 * on a copy of the official sample, puts the CSV files beside it, and runs the program in that
 * folder. Each run is checked on its exit code, the summary lines on standard output and the
 * standard error. It is also checked on texts in the saved XML and, when xmllint is on the PATH,
 * on schema validity. The whole class is skipped when the shared ISYBAU folder is absent.
 */
#include "common/cli_run.h"
#include "common/test_env.h"

#include <QDir>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Two manholes, Q1 and Q2, comma-separated under a header row, so that the pipe below can run from
// one to the other.
const QByteArray csSchacht = "X,Y,Z,FID,Code,Nummer,Objektart,Knotentyp,Bem,Rechtswert,Hochwert,Punkthoehe,Tiefe,Mat,DN,Sohle\n"
                             "1000,2000,95,1,,Q1,,,,,,,2.5,,1000,\n"
                             "1010,2000,94.4,2,,Q2,,,,,,,2,,,\n";
// One pipe, QH1, from Q1 to Q2; the quotes keep the commas inside the LINESTRING geometry from
// splitting it into fields.
const QByteArray csHaltung = "WKT,FID,Code,Nummer,Objektart,Kantentyp,Bem,X,Y,Z,Mat,DN,Laenge,Gef,Von,Nach,SV,SN\n"
                             "\"LINESTRING (1000 2000,1005 2003,1010 2000)\",1,,QH1,,,,,,,B,,10.5,,Q1,Q2,95,94.4\n";

} // namespace

// drenova-cli import-qgis on a copy of the official sample, as a user runs it.
class TestCliQGis : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void usage_data();
    void usage();
    void import_data();
    void import();
    void nothingTakenLeavesTheFile();

private:
    QString projekt();
    void writeIni(const QByteArray& extra);

    // Made anew in init(), so every test function starts in an empty temporary folder that holds
    // only home/ and tmp/.
    std::unique_ptr<TCliFolder> fCli;
};

void TestCliQGis::initTestCase()
{
    // SharedDir() is empty unless the shared folder holds isybau/; a QSKIP in initTestCase skips
    // every test function of the class.
    if (TTestEnvironment::SharedDir().isEmpty())
        QSKIP("../shared/isybau is not there: the import is checked on the official sample");
    // Without an executable binary, every Run would give exit code -1 and empty output.
    QVERIFY(QFileInfo(QStringLiteral(DRENOVA_BIN_DIR "/drenova-cli")).isExecutable());
}

void TestCliQGis::init()
{
    fCli = std::make_unique<TCliFolder>();
}

// A project on a copy of the official master-data sample.
QString TestCliQGis::projekt()
{
    // Project "P": P.xml gets the sample's bytes and P.xmlprj names it; the .xmlprj path is
    // returned.
    return fCli->WriteProjekt(QStringLiteral("P"), ReadAll(TTestEnvironment::SampleFile()));
}

// The program's ini file with the schema folder (so saving checks the file) and `extra`.
void TestCliQGis::writeIni(const QByteArray& extra)
{
    // Writes the ini file whole, as a [Path] section with CR LF line ends followed by `extra`, so
    // extra sections come after it.
    fCli->WriteIni(QStringLiteral("[Path]\r\nSchemaPath=%1\r\n")
                       .arg(TTestEnvironment::SharedFile(QStringLiteral("isybau/xsd-2013-02")))
                       .toUtf8() +
                   extra);
}

void TestCliQGis::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected");
    // CheckUsage looks for `expected` on standard output for exit code 0 and on standard error
    // otherwise; argument errors end with 2.
    QTest::newRow("help") << QStringList{"import-qgis", "--help"} << 0 << "--haltung DATEI";
    QTest::newRow("no file to import") << QStringList{"import-qgis", "P.xmlprj"} << 2 << "braucht --schacht";
    QTest::newRow("option of another command") << QStringList{"stats", "--sep", ";", "P.xmlprj"} << 2
                                               << "gehört nicht zum Befehl stats";
    QTest::newRow("missing csv file") << QStringList{"import-qgis", "P.xmlprj", "--schacht", "fehlt.csv"} << 2
                                      << "kann nicht gelesen werden";
}

void TestCliQGis::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    // P.xmlprj has to exist in the working folder, because the arguments name it relatively.
    projekt();
    fCli->CheckUsage(arguments, exitCode, expected);
}

void TestCliQGis::import_data()
{
    QTest::addColumn<QByteArray>("schacht");
    QTest::addColumn<QByteArray>("haltung");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("outLines");
    QTest::addColumn<QString>("errPart");
    QTest::addColumn<QStringList>("inFile"); // texts the saved file holds
    // The summaries when every row goes in: 2 manholes and 1 pipe, nothing refused and no hints.
    const QStringList done{"Schächte: 2 Zeilen, 2 eingefügt, 0 geändert, 0 übersprungen, 0 abgelehnt, 0 Hinweise",
                           "Haltungen: 1 Zeilen, 1 eingefügt, 0 geändert, 0 übersprungen, 0 abgelehnt, 0 Hinweise"};
    // The names of both objects, the pipe's lower node Q2, and the value LHP for
    // PunktattributAbwasser must all be in the saved file.
    const QStringList inFile{"<Objektbezeichnung>Q1</Objektbezeichnung>", "<Objektbezeichnung>QH1</Objektbezeichnung>",
                             "<KnotenAblauf>Q2</KnotenAblauf>", "<PunktattributAbwasser>LHP</PunktattributAbwasser>"};
    QTest::newRow("manholes and pipes") << csSchacht << csHaltung << QStringList{} << QByteArray() << 0 << done << ""
                                        << inFile;
    QByteArray semicolon = csSchacht;
    // The manhole file has no quoted field, so every comma can become a semicolon.
    semicolon.replace(',', ';');
    QByteArray haltungSemicolon = csHaltung;
    haltungSemicolon.replace("\",", "\";").replace(",,", ";;");
    // Written out in full, so that the separators become semicolons while the commas inside the
    // quoted LINESTRING stay.
    haltungSemicolon = "WKT;FID;Code;Nummer;Objektart;Kantentyp;Bem;X;Y;Z;Mat;DN;Laenge;Gef;Von;Nach;SV;SN\n"
                       "\"LINESTRING (1000 2000,1005 2003,1010 2000)\";1;;QH1;;;;;;;B;;10.5;;Q1;Q2;95;94.4\n";
    // A single --sep ";" must serve both files.
    QTest::newRow("--sep for both files") << semicolon << haltungSemicolon << QStringList{"--sep", ";"} << QByteArray() << 0
                                          << done << "" << inFile;
    // A tab-separated manhole file whose columns the ini file assigns by number (Objektbez=1 …
    // Schachttiefe=5, every other field 0); the expected results are the same as in the first row.
    QTest::newRow("separator and columns from the ini file")
        << QByteArray("Nummer\tX\tY\tZ\tTiefe\nQ1\t1000\t2000\t95\t2.5\nQ2\t1010\t2000\t94.4\t2\n") << csHaltung
        << QStringList{}
        << QByteArray("[CSVSchacht]\r\nCSVSchachtSep=TAB\r\nObjektbez=1\r\nX=2\r\nY=3\r\nZ=4\r\nSchachttiefe=5\r\nFID=0\r\n"
                      "Code=0\r\nObjektart=0\r\nKnotentyp=0\r\nBem=0\r\nRechtswert=0\r\nHochwert=0\r\nPunkthoehe=0\r\n"
                      "Schachtmaterial=0\r\nSchachtdurchm=0\r\nSohhlhoehezulauf=0\r\n")
        << 0 << done << "" << inFile;
    QTest::newRow("a refused row is named, the others are saved")
        << csSchacht + "1020,2000,94,3,,,,,,,,,1,,,\n" << csHaltung << QStringList{} << QByteArray() << 1
        << QStringList{"Schächte: 3 Zeilen, 2 eingefügt, 0 geändert, 0 übersprungen, 1 abgelehnt, 0 Hinweise", done.at(1)}
        << "s.csv: abgelehnt: Zeile 4: Die Nummer (Objektbezeichnung) fehlt." << inFile;
    // No manhole file, and the pipe's lower node is changed to X9. Neither Q1 nor X9 is in the
    // sample, which gives 2 hints and exit code 1, even though the pipe is inserted.
    QTest::newRow("pipes only, to a manhole not in the project")
        << QByteArray() << QByteArray(csHaltung).replace(",Q2,", ",X9,") << QStringList{} << QByteArray() << 1
        << QStringList{"Haltungen: 1 Zeilen, 1 eingefügt, 0 geändert, 0 übersprungen, 0 abgelehnt, 2 Hinweise"}
        << "h.csv: Hinweis: Zeile 2 (QH1): Knoten Zulauf Q1 ist nicht im Projekt." << QStringList{"<KnotenAblauf>X9</KnotenAblauf>"};
}

void TestCliQGis::import()
{
    QFETCH(QByteArray, schacht);
    QFETCH(QByteArray, haltung);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, ini);
    QFETCH(int, exitCode);
    QFETCH(QStringList, outLines);
    QFETCH(QString, errPart);
    QFETCH(QStringList, inFile);
    writeIni(ini);
    const QString file = projekt();
    QStringList arguments{QStringLiteral("import-qgis"), file};
    // An empty file in the table leaves out both the file and its option, so one-file runs are
    // tested too.
    if (!schacht.isEmpty()) {
        WriteAll(fCli->Path(QStringLiteral("s.csv")), schacht);
        arguments << QStringLiteral("--schacht") << QStringLiteral("s.csv");
    }
    if (!haltung.isEmpty()) {
        WriteAll(fCli->Path(QStringLiteral("h.csv")), haltung);
        arguments << QStringLiteral("--haltung") << QStringLiteral("h.csv");
    }
    // Options follow the files on the command line.
    const TRun r = fCli->Run(arguments + options);
    // Only the summary lines (those with "Zeilen,") are compared, and in their order.
    QCOMPARE(r.sOut.split(u'\n', Qt::SkipEmptyParts).filter(QStringLiteral("Zeilen,")), outLines);
    // An empty errPart is contained in any text, so rows without an expected message pass this
    // check.
    QVERIFY2(r.sErr.contains(errPart), qPrintable(r.sErr));
    const QString xml = QString::fromLatin1(ReadAll(fCli->Path(QStringLiteral("P.xml"))));
    for (const QString& text : inFile)
        QVERIFY2(xml.contains(text), qPrintable(text));
    // Only the reference to a manhole that is not there keeps the file from validating.
    if (!QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) {
        const QString lintErr =
            XmllintErrors(fCli->Path(QStringLiteral("P.xml")), TTestEnvironment::SchemaFile()).join(u'\n');
        // Only the X9 row lists X9 first in inFile; for that row xmllint must complain about X9.
        if (inFile.first().contains(QStringLiteral("X9")))
            QVERIFY2(lintErr.contains(QStringLiteral("X9")), qPrintable(lintErr));
        else
            QVERIFY2(lintErr.isEmpty(), qPrintable(lintErr));
    }
    // Compared last, so that wrong output or file content is reported even when the exit code is
    // wrong as well.
    QCOMPARE(r.iExit, exitCode);
}

void TestCliQGis::nothingTakenLeavesTheFile()
{
    writeIni(QByteArray());
    const QString file = projekt();
    const QByteArray before = ReadAll(fCli->Path(QStringLiteral("P.xml")));
    // The header has no Von column, so row 2 has no upper node and is refused, which leaves
    // nothing to import.
    WriteAll(fCli->Path(QStringLiteral("h.csv")), "WKT,FID,Code,Nummer\n\"POINT (1 2)\",1,,H1\n");
    const TRun r = fCli->Run({QStringLiteral("import-qgis"), file, QStringLiteral("--haltung"), QStringLiteral("h.csv")});
    QCOMPARE(r.iExit, 1);
    QVERIFY2(r.sErr.contains(QStringLiteral("Zeile 2 (H1): Der Knoten Zulauf fehlt.")), qPrintable(r.sErr));
    // When no row is taken, P.xml must stay byte for byte as it was before the run.
    QCOMPARE(ReadAll(fCli->Path(QStringLiteral("P.xml"))), before);
}

QTEST_GUILESS_MAIN(TestCliQGis)
#include "tst_cli_qgis.moc"
