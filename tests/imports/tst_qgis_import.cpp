/*
 * Unit tests for the QGIS CSV import, from its small parts up to whole runs on the sample
 * document. First come number reading, WKT line parsing and column settings stored in an ini file.
 * Then single manhole and pipe rows are imported, and each test checks the stored texts, the point
 * lines and the refusal or note a row causes. Later tests check run options, duplicates, the
 * summary's cut at twenty problems with the log keeping every row, and schema validity after an
 * import. fEnv is created once for all tests; each import test loads its own document and skips
 * when the sample is absent.
 */
#include "ata_text.h"
#include "common/test_env.h"
#include "frame/conversions.h"
#include "frame/ini_file.h"
#include "geometry/geometriedaten.h"
#include "imports/qgis_import.h"
#include "imports/wkt.h"
#include "model/ata_structure.h"
#include "model/xml_document.h"
#include "model/xml_header.h"

#include <QtTest>

#include <memory>

namespace {

// Looks up an object by name and Objektart in the header's collective. Manholes are looked up with
// 2 and pipes with 1 in these tests.
TXMLNode object(const TXMLDocument& doc, const QString& nummer, int objektart)
{
    return FindATA(FindATACollective(HeaderRoot(doc)), nummer, objektart);
}

// The refusals and notes of a run: none when `problem` is empty, else one of them names it.
void checkProblems(const TQGisRunResult& result, const QString& problem)
{
    // Notes and refusals are pooled. Skipped rows are not looked at here; runRules checks those.
    QStringList problems;
    for (const QList<TQGisProblem>* list : {&result.aRefused, &result.aNotes})
        for (const TQGisProblem& p : *list)
            problems << p.Line();
    if (problem.isEmpty())
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    else
        QVERIFY2(problems.join(u'\n').contains(problem), qPrintable(problems.join(u'\n')));
}

// The object is there with each expected "path=text" and each other expected line among its points.
void checkObject(const TXMLNode& ata, const QStringList& expected)
{
    QVERIFY(!ata.isNull());
    const QStringList pts = PointTexts(ata);
    for (const QString& e : expected) {
        if (e.contains(u'='))
            QCOMPARE(e.section(u'=', 0, 0) + u'=' + TextAt(ata, e.section(u'=', 0, 0)), e);
        else
            QVERIFY2(pts.contains(e), qPrintable(pts.join(QStringLiteral(" | "))));
    }
}

// Column orders of the two layers that the default settings expect. For example, the pipe defaults
// put Linestring at 1 and Sohlhoeheablauf at 18, matching WKT and SohleNach here.
const QString csSchachtHeader = QStringLiteral(
    "X,Y,Z,FID,Code,Nummer,Objektart,Knotentyp,Bem,Rechtswert,Hochwert,Punkthoehe,Tiefe,Material,DN,SohleZu");
const QString csHaltungHeader = QStringLiteral(
    "WKT,FID,Code,Nummer,Objektart,Kantentyp,Bem,X,Y,Z,Material,DN,Laenge,Gefaelle,Von,Nach,SohleVon,SohleNach");

} // namespace

class TestQGisImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void readNumber_data();
    void readNumber();
    void wktLine_data();
    void wktLine();
    void settingsInIni();
    void schachtRows_data();
    void schachtRows();
    void haltungRows_data();
    void haltungRows();
    void runRules_data();
    void runRules();
    void summaryListsTwentyRows();
    void importedSampleValidates();

private:
    bool load(TXMLDocument& doc);
    std::unique_ptr<TTestEnvironment> fEnv;
};

void TestQGisImport::initTestCase()
{
    fEnv = std::make_unique<TTestEnvironment>();
    fEnv->CreateEnv();
}

void TestQGisImport::cleanupTestCase()
{
    fEnv.reset();
}

// False when no sample path is configured or the file is gone; every import test then skips.
bool TestQGisImport::load(TXMLDocument& doc)
{
    const QString file = TTestEnvironment::SampleFile();
    if (file.isEmpty() || !QFileInfo::exists(file))
        return false;
    doc.loadFromFile(file);
    return true;
}

void TestQGisImport::readNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("decimal");
    QTest::addColumn<QChar>("thousand");
    QTest::addColumn<bool>("isGiven");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("unreadable");
    // A null QChar means no thousands separator is set.
    const QChar none;
    QTest::newRow("point") << "12.5" << QChar(u'.') << none << true << 12.5 << false;
    QTest::newRow("empty is not given, not 0") << "" << QChar(u'.') << none << false << 0.0 << false;
    QTest::newRow("NULL is not given") << "NULL" << QChar(u'.') << none << false << 0.0 << false;
    QTest::newRow("text is unreadable") << "abc" << QChar(u'.') << none << false << 0.0 << true;
    QTest::newRow("comma decimal") << "12,5" << QChar(u',') << none << true << 12.5 << false;
    QTest::newRow("comma setting still reads a point") << "12.5" << QChar(u',') << none << true << 12.5 << false;
    QTest::newRow("thousands dot stripped") << "1.234.567,25" << QChar(u',') << QChar(u'.') << true << 1234567.25
                                            << false;
    QTest::newRow("thousands blank stripped") << "32 570 396.311" << QChar(u'.') << QChar(u' ') << true << 32570396.311
                                              << false;
    // Without a thousands setting, the '.' in "1.234,5" cannot be placed, so the text is
    // unreadable instead of being guessed.
    QTest::newRow("comma and point without thousands setting")
        << "1.234,5" << QChar(u',') << none << false << 0.0 << true;
    QTest::newRow("negative") << "-3.25" << QChar(u'.') << none << true << -3.25 << false;
    QTest::newRow("infinity is unreadable") << "inf" << QChar(u'.') << none << false << 0.0 << true;
}

void TestQGisImport::readNumber()
{
    QFETCH(QString, text);
    QFETCH(QChar, decimal);
    QFETCH(QChar, thousand);
    QFETCH(bool, isGiven);
    QFETCH(double, value);
    QFETCH(bool, unreadable);
    // The flag starts opposite to the expected result, so the test only passes if ReadQGisNumber
    // writes it in both directions.
    bool bad = !unreadable;
    const std::optional<double> v = ReadQGisNumber(text, {decimal, thousand}, &bad);
    QCOMPARE(v.has_value(), isGiven);
    if (isGiven)
        QCOMPARE(*v, value);
    QCOMPARE(bad, unreadable);
}

void TestQGisImport::wktLine_data()
{
    QTest::addColumn<QString>("wkt");
    QTest::addColumn<QString>("vertices"); // "x y [z]; ..." or "" when refused
    QTest::addColumn<QString>("reasonPart");
    QTest::newRow("linestring") << "LINESTRING (10 20, 40 50)" << "10 20; 40 50" << "";
    QTest::newRow("three vertices") << "LINESTRING (10 20,15 25,40 50)" << "10 20; 15 25; 40 50" << "";
    QTest::newRow("linestring z") << "LINESTRING Z (10 20 30, 40 50 60)" << "10 20 30; 40 50 60" << "";
    QTest::newRow("untagged height") << "LINESTRING (10 20 30, 40 50 60)" << "10 20 30; 40 50 60" << "";
    QTest::newRow("lower case, written together") << "linestringz(1.5 2 3,4 5 6)" << "1.5 2 3; 4 5 6" << "";
    // A third number after M is a measure and is dropped; after ZM only the fourth is dropped.
    QTest::newRow("measure is not a height") << "LINESTRING M (1 2 9, 3 4 9)" << "1 2; 3 4" << "";
    QTest::newRow("height and measure") << "LINESTRING ZM (1 2 3 9, 4 5 6 9)" << "1 2 3; 4 5 6" << "";
    QTest::newRow("multi with one part") << "MULTILINESTRING ((10 20, 40 50))" << "10 20; 40 50" << "";
    QTest::newRow("multi z with one part") << "MultiLineString Z ((1 2 3, 4 5 6))" << "1 2 3; 4 5 6" << "";
    QTest::newRow("scientific notation") << "LINESTRING (1e3 2E-1, 3 4)" << "1000 0.2; 3 4" << "";
    QTest::newRow("multi with two parts") << "MULTILINESTRING ((1 2, 3 4), (5 6, 7 8))" << "" << "2 Teilen";
    QTest::newRow("point") << "POINT (1 2)" << "" << "Typ POINT";
    QTest::newRow("polygon") << "POLYGON ((0 0, 1 0, 1 1, 0 0))" << "" << "Typ POLYGON";
    QTest::newRow("empty line") << "LINESTRING EMPTY" << "" << "leer";
    QTest::newRow("empty text") << "" << "" << "leer";
    QTest::newRow("one vertex") << "LINESTRING (1 2)" << "" << "einen Punkt";
    QTest::newRow("missing parenthesis") << "LINESTRING (1 2, 3 4" << "" << "\")\" erwartet";
    QTest::newRow("text behind") << "LINESTRING (1 2, 3 4) x" << "" << "am Ende";
    // The Z tag demands three numbers per vertex, so two numbers refuse the line.
    QTest::newRow("z with two numbers") << "LINESTRING Z (1 2, 3 4)" << "" << "2 statt 3";
    QTest::newRow("comma decimal") << "LINESTRING (1,5 2, 3 4)" << "" << "Koordinaten erwartet";
    QTest::newRow("no type") << "(1 2, 3 4)" << "" << "Geometrietyp";
}

void TestQGisImport::wktLine()
{
    QFETCH(QString, wkt);
    QFETCH(QString, vertices);
    QFETCH(QString, reasonPart);
    QList<TWktVertex> v;
    QString error;
    const bool ok = ParseWktLine(wkt, v, &error);
    QCOMPARE(ok, !vertices.isEmpty());
    if (!ok) {
        QVERIFY2(error.contains(reasonPart), qPrintable(error));
        QVERIFY(v.isEmpty());
        return;
    }
    QStringList texts;
    for (const TWktVertex& p : v)
        texts << (p.bZ ? QStringLiteral("%1 %2 %3").arg(p.x).arg(p.y).arg(p.z) : QStringLiteral("%1 %2").arg(p.x).arg(p.y));
    QCOMPARE(texts.join(QStringLiteral("; ")), vertices);
}

void TestQGisImport::settingsInIni()
{
    // The file lives in the environment root and starts empty, so the first Read shows the
    // window's defaults.
    TVelaIniFile ini(QDir(fEnv->Root()).filePath(QStringLiteral("cols.ini")));
    // Nothing stored: the defaults of the window.
    TQGisPageSettings s = TQGisPageSettings::Read(ini, qpHaltung);
    QCOMPARE(s.aCols.size(), int(ciQGisHaltungCols));
    QCOMPARE(s.Col(qhLinestring), 1);
    QCOMPARE(s.Col(qhSohlhoeheablauf), 18);
    QCOMPARE(s.sSep, QStringLiteral(","));
    s.aCols[qhObjektbez] = 0;
    s.aCols[qhLinestring] = 7;
    // The separator is stored as the word TAB, under the key CSVHaltungSep in section CSVHaltung.
    s.sSep = QStringLiteral("TAB");
    s.Write(ini, qpHaltung);
    QCOMPARE(ini.ReadInteger(QStringLiteral("CSVHaltung"), QStringLiteral("Linestring"), -1), 7);
    QCOMPARE(ini.ReadString(QStringLiteral("CSVHaltung"), QStringLiteral("CSVHaltungSep"), {}), QStringLiteral("TAB"));
    const TQGisPageSettings back = TQGisPageSettings::Read(ini, qpHaltung);
    QCOMPARE(back.aCols, s.aCols);
    QCOMPARE(back.sSep, s.sSep);
    // A number outside 0..30 is the default again.
    ini.WriteInteger(QStringLiteral("CSVSchacht"), QStringLiteral("X"), 31);
    ini.WriteString(QStringLiteral("CSVSchacht"), QStringLiteral("SchachtdurchmEinheit"), QStringLiteral("km"));
    const TQGisPageSettings schacht = TQGisPageSettings::Read(ini, qpSchacht);
    QCOMPARE(schacht.Col(qsX), 1);
    QCOMPARE(schacht.sDurchmUnit, QStringLiteral("mm"));
}

void TestQGisImport::schachtRows_data()
{
    // Rows follow csSchachtHeader. In the first row, Z=100 is the bottom (SMP), and the lid (DMP)
    // is bottom plus depth: 100 + 2.50 = 102.500. The zeros in Rechtswert/Hochwert/Punkthoehe do
    // not replace X/Y, and DN 1000 mm gives a lid length of 1.00.
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QStringList>("expected"); // path=value of the object, then its points
    QTest::addColumn<QString>("problem");      // part of the refusal or note ("" none)
    // X,Y,Z,FID,Code,Nummer,Objektart,Knotentyp,Bem,Rechtswert,Hochwert,Punkthoehe,Tiefe,Material,DN,SohleZu
    QTest::newRow("lid from X/Y, lid height from Z and depth")
        << "1000.5,2000.25,100.00,1,SCH,S1,2,0,Bem 1,0,0,0,2.50,B,1000,99.5" << "mm"
        << QStringList{"Knoten/Schacht/Schachttiefe=2.50", "Knoten/Schacht/SchachtFunktion=1",
                       "Knoten/Schacht/Abdeckung/LaengeDeckel=1.00", "Kommentar=Bem 1", "Status=0",
                       "AlteObjektbezeichnung=S1", "Geometrie/GeoObjektart=1", "Geometrie/GeoObjekttyp=P",
                       "1000.500 2000.250 102.500 DMP", "1000.500 2000.250 100.000 SMP"}
        << "";
    // With its own lid at 103 and a bottom at 100, the missing depth is derived: 103 - 100 = 3.00.
    QTest::newRow("own lid position and height")
        << "1000,2000,100,1,,S2,,,,1001,2001,103,,,," << "mm"
        << QStringList{"Knoten/Schacht/Schachttiefe=3.00", "1001.000 2001.000 103.000 DMP", "1000.000 2000.000 100.000 SMP"}
        << "";
    QTest::newRow("only the depth empty: no depth, no lid height")
        << "1000,2000,100,1,,S3,,,,,,,,,," << "mm"
        << QStringList{"Knoten/Schacht/Schachttiefe=<none>", "1000.000 2000.000 - DMP", "1000.000 2000.000 100.000 SMP"}
        << "";
    // An unreadable depth does not refuse the row; it is stored as missing and reported as a note.
    QTest::newRow("unreadable depth is missing with a note")
        << "1000,2000,100,1,,S4,,,,,,,abc,,," << "mm"
        << QStringList{"Knoten/Schacht/Schachttiefe=<none>", "1000.000 2000.000 - DMP"} << "Schachttiefe \"abc\"";
    // Without X/Y/Z, the bottom sits under the lid at 50 - 1.5 = 48.5.
    QTest::newRow("bottom from lid and depth")
        << ",,,1,,S5,,,,500,600,50,1.5,,," << "mm"
        << QStringList{"Knoten/Schacht/Schachttiefe=1.50", "500.000 600.000 50.000 DMP", "500.000 600.000 48.500 SMP"}
        << "";
    QTest::newRow("diameter in metres") << "1,2,3,1,,S6,,,,,,,1,,1.2," << "m"
                                        << QStringList{"Knoten/Schacht/Abdeckung/BreiteDeckel=1.20"} << "";
    // Read in metres, 1200 is out of range. The whole Abdeckung is left out with a note, while the
    // row is still kept.
    QTest::newRow("diameter too large for metres")
        << "1,2,3,1,,S7,,,,,,,1,,1200," << "m" << QStringList{"Knoten/Schacht/Abdeckung=<none>"} << "Durchmesser 1200.000 m";
    // The CSV field """S8""" unescapes to "S8", and those remaining quotes are stripped from the
    // name.
    QTest::newRow("quoted name loses its quotes") << "1,2,3,1,,\"\"\"S8\"\"\",,,,,,,1,,," << "mm"
                                                  << QStringList{"AlteObjektbezeichnung=S8"} << "";
    QTest::newRow("no position is refused") << ",,100,1,,S9,,,,,,,1,,," << "mm" << QStringList{} << "keine Lage";
    QTest::newRow("no name is refused") << "1,2,3,1,,,,,,,,,1,,," << "mm" << QStringList{} << "Nummer";
    QTest::newRow("name of 31 characters is refused")
        << "1,2,3,1,," + QString(31, u'A') + ",,,,,,,1,,," << "mm" << QStringList{} << "länger als 30";
    QTest::newRow("easting beyond the schema is refused")
        << "123456789,2,3,1,,S10,,,,,,,1,,," << "mm" << QStringList{} << "Wertebereich";
    // A coordinate out of range refuses the row, while an out-of-range height only drops that
    // value.
    QTest::newRow("height beyond the schema is left out")
        << "1,2,12000,1,,S11,,,,,,,1,,," << "mm" << QStringList{"1.000 2.000 - SMP"} << "Sohlhöhe 12000.000";
}

void TestQGisImport::schachtRows()
{
    QFETCH(QString, row);
    QFETCH(QString, unit);
    QFETCH(QStringList, expected);
    QFETCH(QString, problem);
    TXMLDocument doc;
    if (!load(doc))
        QSKIP("Die ISYBAU-Beispieldaten (../shared) fehlen.");
    TQGisPageSettings settings = TQGisPageSettings::Defaults(qpSchacht);
    settings.sDurchmUnit = unit;
    const TQGisRunResult result =
        ImportQGisLines(doc, qpSchacht, {csSchachtHeader, row}, settings, TQGisNumberFormat{}, TQGisRunOptions{});
    QCOMPARE(result.iRows, 1);
    checkProblems(result, problem);
    // Stops here so that a wrong problem text does not also cascade into object checks.
    if (QTest::currentTestFailed())
        return;
    if (expected.isEmpty()) {
        QCOMPARE(result.iInserted, 0);
        QCOMPARE(result.aRefused.size(), 1);
        QCOMPARE(result.aRefused.first().iLine, 2);
        return;
    }
    QCOMPARE(result.iInserted, 1);
    QCOMPARE(result.Complete(), problem.isEmpty());
    // Nummer is field 5 (0-based); the quotes are removed as the import removes them.
    const QString nummer = row.section(u',', 5, 5).remove(u'"');
    checkObject(object(doc, nummer, 2), expected);
}

void TestQGisImport::haltungRows_data()
{
    // Rows follow csHaltungHeader. In the first, the WKT's heights 30/60 give way to
    // SohleVon/SohleNach 37.59/37.20, and Laenge 42.123 is stored as 42.12.
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("problem");
    // WKT,FID,Code,Nummer,Objektart,Kantentyp,Bem,X,Y,Z,Material,DN,Laenge,Gefaelle,Von,Nach,SohleVon,SohleNach
    QTest::newRow("quoted linestring, nodes of the sample")
        << "\"LINESTRING (10 20 30, 40 50 60)\",1,,H1,,,,,,,B,300,42.123,,119001,119002,37.59,37.20" << ","
        << QStringList{"Kante/KnotenZulauf=119001", "Kante/KnotenAblauf=119002", "Kante/KnotenZulaufTyp=0",
                       "Kante/SohlhoeheZulauf=37.590", "Kante/Material=B", "Kante/Haltung/DMPLaenge=42.12",
                       "Kante/Haltung/Rohrlaenge=42.12", "Geometrie/GeoObjekttyp=L", "Status=0",
                       "10.000 20.000 37.590 SMP > 40.000 50.000 37.200 SMP"}
        << "";
    // The comma inside the unquoted WKT matches the separator, so the line's text has to stay
    // whole up to its closing parenthesis.
    QTest::newRow("unquoted linestring with the comma separator")
        << "LINESTRING (10 20 30, 40 50 60),1,,H2,,,,,,,,,,,119001,119002,1,2" << ","
        << QStringList{"10.000 20.000 1.000 SMP > 40.000 50.000 2.000 SMP"} << "";
    // An opening parenthesis in a later field does not pull the following fields into that field.
    QTest::newRow("unquoted linestring and a remark with a parenthesis")
        << "LINESTRING (10 20, 40 50),1,,H13,,,Nord (alt,,,,,,,,119001,119002,1,2" << ","
        << QStringList{"Kommentar=Nord (alt", "10.000 20.000 1.000 SMP > 40.000 50.000 2.000 SMP"} << "";
    // The segments are 30 and 40 long, 70 in all. The bend lies 30/70 along the 10 to 3 drop: 10 -
    // 3 = 7.000.
    QTest::newRow("bent pipe ends at its last vertex")
        << "\"LINESTRING (0 0, 30 0, 30 40)\",1,,H3,,,,,,,,,,,119001,119002,10,3" << ","
        << QStringList{"0.000 0.000 10.000 SMP > 30.000 0.000 7.000 LHP",
                       "30.000 0.000 7.000 LHP > 30.000 40.000 3.000 SMP"}
        << "";
    QTest::newRow("multilinestring z with one part, semicolon")
        << "MULTILINESTRING Z ((1 2 3, 4 5 6));1;;H4;;;;;;;;;;;119001;119002;1;2" << ";"
        << QStringList{"1.000 2.000 1.000 SMP > 4.000 5.000 2.000 SMP"} << "";
    QTest::newRow("tab separator named TAB")
        << "LINESTRING (1 2, 4 5)\t1\t\tH5\t\t\t\t\t\t\t\t\t\t\t119001\t119002\t1\t2" << "TAB"
        << QStringList{"1.000 2.000 1.000 SMP > 4.000 5.000 2.000 SMP"} << "";
    QTest::newRow("missing invert heights stay missing")
        << "\"LINESTRING (1 2, 4 5, 7 8)\",1,,H6,,,,,,,,,,,119001,119002,," << ","
        << QStringList{"Kante/SohlhoeheZulauf=<none>", "1.000 2.000 - SMP > 4.000 5.000 - LHP"} << "";
    // An unknown end node keeps the row and the name as given, with a note.
    QTest::newRow("unknown node is kept and named")
        << "\"LINESTRING (1 2, 4 5)\",1,,H7,,,,,,,,,,,119001,S999,1,2" << "," << QStringList{"Kante/KnotenAblauf=S999"}
        << "Knoten Ablauf S999 ist nicht im Projekt";
    // The material's label is mapped to its code: Beton becomes B.
    QTest::newRow("material by its label") << "\"LINESTRING (1 2, 4 5)\",1,,H8,,,,,,,Beton,,,,119001,119002,1,2" << ","
                                           << QStringList{"Kante/Material=B"} << "";
    QTest::newRow("unknown material is left out")
        << "\"LINESTRING (1 2, 4 5)\",1,,H9,,,,,,,Gold,,,,119001,119002,1,2" << "," << QStringList{"Kante/Material=<none>"}
        << "Material \"Gold\"";
    QTest::newRow("multi-part line is refused")
        << "\"MULTILINESTRING ((1 2, 3 4), (5 6, 7 8))\",1,,H10,,,,,,,,,,,119001,119002,1,2" << "," << QStringList{}
        << "2 Teilen";
    QTest::newRow("point geometry is refused") << "\"POINT (1 2)\",1,,H11,,,,,,,,,,,119001,119002,1,2" << ","
                                               << QStringList{} << "POINT";
    QTest::newRow("missing end node is refused") << "\"LINESTRING (1 2, 4 5)\",1,,H12,,,,,,,,,,,119001,,1,2" << ","
                                                 << QStringList{} << "Knoten Ablauf fehlt";
}

void TestQGisImport::haltungRows()
{
    QFETCH(QString, row);
    QFETCH(QString, separator);
    QFETCH(QStringList, expected);
    QFETCH(QString, problem);
    TXMLDocument doc;
    if (!load(doc))
        QSKIP("Die ISYBAU-Beispieldaten (../shared) fehlen.");
    TQGisPageSettings settings = TQGisPageSettings::Defaults(qpHaltung);
    settings.sSep = separator;
    TQGisRunOptions options;
    options.bIgnoreFirst = false;
    const TQGisRunResult result = ImportQGisLines(doc, qpHaltung, {row}, settings, TQGisNumberFormat{}, options);
    checkProblems(result, problem);
    if (QTest::currentTestFailed())
        return;
    if (expected.isEmpty()) {
        QCOMPARE(result.iInserted, 0);
        QCOMPARE(result.aRefused.first().iLine, 1);
        return;
    }
    QCOMPARE(result.iInserted, 1);
    // The name is the fourth field.
    const QChar sep = separator == QLatin1String("TAB") ? QChar(u'\t') : separator.at(0);
    // Takes the first 'H' after the geometry's last ')' and reads up to the separator. New rows
    // must keep their names starting with H and keep any 'H' out of FID and Code.
    const QString nummer = row.mid(row.indexOf(QStringLiteral("H"), row.lastIndexOf(u')'))).section(sep, 0, 0);
    checkObject(object(doc, nummer, 1), expected);
}

void TestQGisImport::runRules_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("ignoreFirst");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<bool>("noCheck");
    QTest::addColumn<int>("inserted");
    QTest::addColumn<int>("changed");
    QTest::addColumn<QStringList>("problems"); // Line() of skipped and refused rows
    const QString s1 = QStringLiteral("1,2,3,1,,N1,,,,,,,1.5,,,");
    QTest::newRow("header skipped, blank lines ignored")
        << QStringList{csSchachtHeader, "", s1, "   "} << true << true << true << 1 << 0 << QStringList{};
    QTest::newRow("header read when not ignored")
        << QStringList{csSchachtHeader, s1} << false << true << true << 1 << 0
        << QStringList{"Zeile 1 (Nummer): Der Schacht hat keine Lage (X/Y oder Rechtswert/Hochwert)."};
    // 119001 is a manhole of the sample, so this row changes an existing object instead of
    // inserting one.
    QTest::newRow("existing manhole overwritten")
        << QStringList{csSchachtHeader, "1,2,3,1,,119001,,,,,,,1.5,,,"} << true << true << true << 0 << 1 << QStringList{};
    QTest::newRow("existing manhole skipped")
        << QStringList{csSchachtHeader, "1,2,3,1,,119001,,,,,,,1.5,,,"} << true << false << true << 0 << 0
        << QStringList{"Zeile 2 (119001): Das Objekt existiert bereits (\"Vorhandene Daten überschreiben\" ist aus)."};
    // The first N1 is inserted and the second overwrites it: 1 inserted, 1 changed.
    QTest::newRow("same name twice in the file: the second overwrites")
        << QStringList{csSchachtHeader, s1, s1} << true << true << true << 1 << 1 << QStringList{};
    // With field checks on, a manhole whose depth is neither given nor derivable is refused.
    QTest::newRow("field checks: a manhole without depth is refused")
        << QStringList{csSchachtHeader, "1,2,3,1,,N2,,,,,,,,,,"} << true << true << false << 0 << 0
        << QStringList{"Zeile 2 (N2): Die Schachttiefe fehlt (weder angegeben noch aus den Höhen ableitbar)."};
    QTest::newRow("row without separator")
        << QStringList{csSchachtHeader, "nur Text"} << true << true << true << 0 << 0
        << QStringList{"Zeile 2: Die Zeile enthält das Trennzeichen \",\" nicht."};
    QTest::newRow("quote left open")
        << QStringList{csSchachtHeader, "1,2,3,1,,\"N3,,,,,,,1.5,,,"} << true << true << true << 0 << 0
        << QStringList{"Zeile 2: Ein Anführungszeichen wird nicht geschlossen."};
    // The name already belongs to an object of another kind, so it cannot be taken as a manhole.
    QTest::newRow("name of a connection point is no manhole")
        << QStringList{csSchachtHeader, "1,2,3,1,,120015AP01,,,,,,,1.5,,,"} << true << true << true << 0 << 0
        << QStringList{"Zeile 2 (120015AP01): Die Objektbezeichnung gehört schon einem Objekt anderer Art."};
}

void TestQGisImport::runRules()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, ignoreFirst);
    QFETCH(bool, overwrite);
    QFETCH(bool, noCheck);
    QFETCH(int, inserted);
    QFETCH(int, changed);
    QFETCH(QStringList, problems);
    TXMLDocument doc;
    if (!load(doc))
        QSKIP("Die ISYBAU-Beispieldaten (../shared) fehlen.");
    // Baujahr is read before the run, to prove later that overwriting keeps fields the row does
    // not give.
    const TXMLNode before = object(doc, QStringLiteral("119001"), 2);
    const QString baujahr = TextAt(before, QStringLiteral("Baujahr"));
    TQGisRunOptions options;
    options.bIgnoreFirst = ignoreFirst;
    options.bOverwrite = overwrite;
    options.bNoCheck = noCheck;
    const TQGisRunResult result = ImportQGisLines(doc, qpSchacht, lines, TQGisPageSettings::Defaults(qpSchacht),
                                                  TQGisNumberFormat{}, options);
    QCOMPARE(result.iInserted, inserted);
    QCOMPARE(result.iChanged, changed);
    QStringList got;
    // Skipped rows come before refused ones, so expected lists must follow that order.
    for (const QList<TQGisProblem>* list : {&result.aSkipped, &result.aRefused})
        for (const TQGisProblem& p : *list)
            got << p.Line();
    QCOMPARE(got, problems);
    QCOMPARE(result.Errors(), int(problems.size()));
    // The summary says "erfolgreich" exactly when no row was skipped or refused.
    QCOMPARE(result.Summary().contains(QStringLiteral("erfolgreich")), problems.isEmpty());
    // Overwriting keeps what the row does not give.
    const TXMLNode after = object(doc, QStringLiteral("119001"), 2);
    QCOMPARE(TextAt(after, QStringLiteral("Baujahr")), baujahr);
    // The depth check only applies when 119001 itself was written, which is when it is the last
    // line.
    if (changed > 0 && lines.last().contains(QStringLiteral("119001")))
        QCOMPARE(TextAt(after, QStringLiteral("Knoten/Schacht/Schachttiefe")), QStringLiteral("1.50"));
}

void TestQGisImport::summaryListsTwentyRows()
{
    TXMLDocument doc;
    if (!load(doc))
        QSKIP("Die ISYBAU-Beispieldaten (../shared) fehlen.");
    QStringList lines{csSchachtHeader};
    for (int i = 0; i < 25; ++i)
        lines << QStringLiteral(",,,%1,,X%1,,,,,,,,,,").arg(i);
    lines << QStringLiteral("1,2,3,1,,OK1,,,,,,,1,,,");
    const TQGisRunResult result = ImportQGisLines(doc, qpSchacht, lines, TQGisPageSettings::Defaults(qpSchacht),
                                                  TQGisNumberFormat{}, TQGisRunOptions{});
    QCOMPARE(result.iInserted, 1);
    QCOMPARE(result.Errors(), 25);
    const QString text = result.Summary();
    QVERIFY(text.startsWith(QStringLiteral("Das Einlesen ist beendet. Es wurden 1 Schächte eingefügt, 0 wurden geändert. "
                                           "Es sind 25 Fehler aufgetreten!")));
    // The header is not counted, so there are 26 rows.
    QVERIFY(text.contains(QStringLiteral("Von 26 Zeilen wurden 1 übernommen, 0 übersprungen und 25 abgelehnt.")));
    QVERIFY(text.contains(QStringLiteral("Zeile 21 (X19):")));
    QVERIFY(!text.contains(QStringLiteral("Zeile 22 (X20):")));
    QVERIFY(text.contains(QStringLiteral("... und 5 weitere")));
    QVERIFY(!text.contains(QStringLiteral("erfolgreich")));
    // The log has every row.
    const QStringList log = fEnv->LogLines();
    // The log keeps even the problems cut from the summary. A closing line gives inserted, changed
    // and error counts.
    QVERIFY(std::any_of(log.cbegin(), log.cend(), [](const QString& l) { return l.contains(QStringLiteral("Zeile 26 (X24)")); }));
    QVERIFY(std::any_of(log.cbegin(), log.cend(), [](const QString& l) { return l.contains(QStringLiteral("ImportSchachtFile 1 0 25")); }));
}

void TestQGisImport::importedSampleValidates()
{
    TXMLDocument doc;
    if (!load(doc))
        QSKIP("Die ISYBAU-Beispieldaten (../shared) fehlen.");
    TQGisRunOptions options;
    // Manholes are imported first because the pipes name Q1 and Q2 as their nodes. The last row
    // overwrites the sample's 119001.
    const TQGisRunResult schacht = ImportQGisLines(
        doc, qpSchacht,
        {csSchachtHeader, "1000.5,2000.25,100,1,,Q1,,,Neu,0,0,0,2.50,B,1000,", "1010,2000,99,2,,Q2,,,,,,,2.1,,,",
         "1,2,3,3,,119001,,,,,,,1.5,,,"},
        TQGisPageSettings::Defaults(qpSchacht), TQGisNumberFormat{}, options);
    QVERIFY2(schacht.Complete(), qPrintable(schacht.Summary()));
    const TQGisRunResult haltung = ImportQGisLines(
        doc, qpHaltung,
        {csHaltungHeader, "\"LINESTRING (1000.5 2000.25, 1005 2003, 1010 2000)\",1,,QH1,,,,,,,B,300,10.5,,Q1,Q2,97.5,96.9",
         "\"LINESTRING Z (1000.5 2000.25 1, 1010 2000 2)\",2,,QH2,,,,,,,,,,,Q1,Q2,97.5,96.9"},
        TQGisPageSettings::Defaults(qpHaltung), TQGisNumberFormat{}, options);
    QVERIFY2(haltung.Complete(), qPrintable(haltung.Summary()));
    // Both runs together must still leave a schema-valid document.
    const QStringList problems = SchemaProblems(doc);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestQGisImport)
#include "tst_qgis_import.moc"
