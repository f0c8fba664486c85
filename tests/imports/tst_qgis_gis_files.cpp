// The QGIS import on files written by a real GIS tool: GeoJSON layers made here are turned
// into CSV by ogr2ogr (GDAL), as QGIS's own CSV export writes them, and imported.

#include "ata_text.h"
#include "common/test_env.h"
#include "imports/delimited_rows.h"
#include "imports/qgis_import.h"
#include "model/ata_structure.h"
#include "model/xml_document.h"
#include "model/xml_header.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

// Checks the QGIS CSV import on CSV written by ogr2ogr rather than on hand-made rows. Two GeoJSON
// layers, manhole points and pipe lines, are written into the test environment's root and
// converted by the ogr2ogr found on the PATH. The resulting lines go to ImportQGisLines, manholes
// first and then pipes, into one loaded sample document. That document is schema-checked at the
// end. Each data row repeats the whole run with another separator. G1's remark holds a comma, so
// the CSV has to quote it, and G2's nulls come out as empty fields.
const char* const csSchachtLayer = R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"Nummer":"G1","Tiefe":2.5,"Bem":"Nord, am Weg"},"geometry":{"type":"Point","coordinates":[1000.5,2000.25,95.0]}},
{"type":"Feature","properties":{"Nummer":"G2","Tiefe":null,"Bem":null},"geometry":{"type":"Point","coordinates":[1010,2000,94.4]}}
]})";

// Three vertices, a 3D line, a single-part and a two-part MultiLineString.
const char* const csHaltungLayer = R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"Nummer":"GH1","Von":"G1","Nach":"G2","SohleVon":95.0,"SohleNach":94.4,"Material":"B","Laenge":10.5},"geometry":{"type":"LineString","coordinates":[[1000.5,2000.25],[1005,2003],[1010,2000]]}},
{"type":"Feature","properties":{"Nummer":"GH2","Von":"G1","Nach":"G2","SohleVon":95.0,"SohleNach":null,"Material":null,"Laenge":null},"geometry":{"type":"LineString","coordinates":[[1000.5,2000.25,1],[1010,2000,2]]}},
{"type":"Feature","properties":{"Nummer":"GH3","Von":"G1","Nach":"G2","SohleVon":95.0,"SohleNach":94.4,"Material":"B","Laenge":9.55},"geometry":{"type":"MultiLineString","coordinates":[[[1000.5,2000.25],[1010,2000]]]}},
{"type":"Feature","properties":{"Nummer":"GH4","Von":"G1","Nach":"G2","SohleVon":95.0,"SohleNach":94.4,"Material":"B","Laenge":1},"geometry":{"type":"MultiLineString","coordinates":[[[1000,2000],[1001,2001]],[[1002,2002],[1003,2003]]]}}
]})";

} // namespace

class TestQGisGisFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void ogrCsv_data();
    void ogrCsv();

private:
    // Converts a GeoJSON text with ogr2ogr; the CSV's lines, empty on failure.
    QStringList convert(const QByteArray& geojson, const QString& name, const QStringList& options);
    std::unique_ptr<TTestEnvironment> fEnv;
    // Full path of ogr2ogr, or empty when QStandardPaths finds none on the PATH; ogrCsv then
    // skips.
    QString sOgr;
};

void TestQGisGisFiles::initTestCase()
{
    fEnv = std::make_unique<TTestEnvironment>();
    fEnv->CreateEnv();
    sOgr = QStandardPaths::findExecutable(QStringLiteral("ogr2ogr"));
}

void TestQGisGisFiles::cleanupTestCase()
{
    fEnv.reset();
}

QStringList TestQGisGisFiles::convert(const QByteArray& geojson, const QString& name, const QStringList& options)
{
    const QDir dir(fEnv->Root());
    const QString in = dir.filePath(name + QStringLiteral(".geojson"));
    const QString out = dir.filePath(name + QStringLiteral(".csv"));
    // Clears the CSV of the previous data row, so each row reads only what this run of ogr2ogr
    // writes.
    QFile::remove(out);
    if (!WriteAll(in, geojson))
        return {};
    QProcess ogr;
    ogr.start(sOgr, QStringList{QStringLiteral("-f"), QStringLiteral("CSV"), out, in} + options);
    // A run longer than 60 s, or one that exits non-zero, logs ogr2ogr's stderr and returns an
    // empty list. That list then fails the line-count checks in ogrCsv.
    if (!ogr.waitForFinished(60000) || ogr.exitCode() != 0) {
        qWarning() << ogr.readAllStandardError();
        return {};
    }
    return DecodeTextLines(ReadAll(out));
}

void TestQGisGisFiles::ogrCsv_data()
{
    // lcoSeparator holds the extra ogr2ogr arguments. separator is the character those arguments
    // make ogr2ogr write; it is used for the expected header and for the import settings.
    QTest::addColumn<QStringList>("lcoSeparator");
    QTest::addColumn<QString>("separator");
    QTest::newRow("comma") << QStringList{} << QStringLiteral(",");
    QTest::newRow("semicolon") << QStringList{QStringLiteral("-lco"), QStringLiteral("SEPARATOR=SEMICOLON")}
                               << QStringLiteral(";");
}

void TestQGisGisFiles::ogrCsv()
{
    QFETCH(QStringList, lcoSeparator);
    QFETCH(QString, separator);
    if (sOgr.isEmpty())
        QSKIP("ogr2ogr (gdal-bin) ist nicht installiert.");
    const QString sample = TTestEnvironment::SampleFile();
    if (sample.isEmpty())
        QSKIP("Die ISYBAU-Beispieldaten (../shared) fehlen.");
    TXMLDocument doc;
    doc.loadFromFile(sample);

    // Manholes: X,Y,Z,Nummer,Tiefe,Bem
    const QStringList schachtLines =
        convert(csSchachtLayer, QStringLiteral("schacht"),
                QStringList{QStringLiteral("-lco"), QStringLiteral("GEOMETRY=AS_XYZ")} + lcoSeparator);
    QCOMPARE(schachtLines.size(), 3);
    // GEOMETRY=AS_XYZ puts X, Y and Z ahead of the attributes, which keep the order of the GeoJSON
    // properties.
    QCOMPARE(schachtLines.first(), QStringList({"X", "Y", "Z", "Nummer", "Tiefe", "Bem"}).join(separator));
    TQGisPageSettings schacht = TQGisPageSettings::Defaults(qpSchacht);
    // Every column index is cleared before the six real ones are set, because the defaults
    // describe a different, wider layout. Indices are 1-based, so X is field 1.
    for (int& c : schacht.aCols)
        c = 0;
    schacht.aCols[qsX] = 1;
    schacht.aCols[qsY] = 2;
    schacht.aCols[qsZ] = 3;
    schacht.aCols[qsObjektbez] = 4;
    schacht.aCols[qsSchachttiefe] = 5;
    schacht.aCols[qsBem] = 6;
    schacht.sSep = separator;
    // The default run options skip the header line, so the two feature lines are read.
    const TQGisRunResult s = ImportQGisLines(doc, qpSchacht, schachtLines, schacht, TQGisNumberFormat{}, TQGisRunOptions{});
    QVERIFY2(s.Complete(), qPrintable(s.Summary()));
    QCOMPARE(s.iInserted, 2);

    // Pipes: WKT,Nummer,Von,Nach,SohleVon,SohleNach,Material,Laenge
    const QStringList haltungLines =
        convert(csHaltungLayer, QStringLiteral("haltung"),
                QStringList{QStringLiteral("-lco"), QStringLiteral("GEOMETRY=AS_WKT")} + lcoSeparator);
    QCOMPARE(haltungLines.size(), 5);
    TQGisPageSettings haltung = TQGisPageSettings::Defaults(qpHaltung);
    for (int& c : haltung.aCols)
        c = 0;
    // GEOMETRY=AS_WKT writes the whole geometry as WKT into the first column, ahead of the
    // attributes.
    haltung.aCols[qhLinestring] = 1;
    haltung.aCols[qhObjektbez] = 2;
    haltung.aCols[qhKnotenzulauf] = 3;
    haltung.aCols[qhKnotenablauf] = 4;
    haltung.aCols[qhSohlhoehezulauf] = 5;
    haltung.aCols[qhSohlhoeheablauf] = 6;
    haltung.aCols[qhHaltungmaterial] = 7;
    haltung.aCols[qhHaltungslaenge] = 8;
    haltung.sSep = separator;
    const TQGisRunResult h = ImportQGisLines(doc, qpHaltung, haltungLines, haltung, TQGisNumberFormat{}, TQGisRunOptions{});
    QCOMPARE(h.iInserted, 3);
    QCOMPARE(h.aRefused.size(), 1);
    QCOMPARE(h.aRefused.first().iLine, 5);
    QCOMPARE(h.aRefused.first().sName, QStringLiteral("GH4"));
    QVERIFY(h.Summary().contains(QStringLiteral("Zeile 5 (GH4): Die Linie besteht aus 2 Teilen")));

    const TXMLNode stamm = FindATACollective(HeaderRoot(doc));
    const TXMLNode g1 = FindATA(stamm, QStringLiteral("G1"), 2);
    QCOMPARE(TextAt(g1, QStringLiteral("Knoten/Schacht/Schachttiefe")), QStringLiteral("2.50"));
    QCOMPARE(TextAt(g1, QStringLiteral("Kommentar")), QStringLiteral("Nord, am Weg"));
    // G2's null depth arrives as an empty field and leaves no Schachttiefe at all, rather than 0.
    QCOMPARE(TextAt(FindATA(stamm, QStringLiteral("G2"), 2), QStringLiteral("Knoten/Schacht/Schachttiefe")),
             QStringLiteral("<none>"));
    const TXMLNode gh1 = FindATA(stamm, QStringLiteral("GH1"), 1);
    // Heights come from SohleVon/SohleNach, and the middle vertex is interpolated by 2D length.
    // The segments are about 5.274 and 5.831 long, so the 0.6 drop falls 0.285 before it: 95.0 -
    // 0.285 = 94.715.
    QCOMPARE(PointTexts(gh1), (QStringList{"1000.500 2000.250 95.000 SMP > 1005.000 2003.000 94.715 LHP",
                                      "1005.000 2003.000 94.715 LHP > 1010.000 2000.000 94.400 SMP"}));
    // DMPLaenge is the Laenge attribute, 10.5, not the geometry's length of about 11.10.
    QCOMPARE(TextAt(gh1, QStringLiteral("Kante/Haltung/DMPLaenge")), QStringLiteral("10.50"));
    // GH2's geometry heights 1 and 2 are not used. Its end height stays missing ('-') because
    // SohleNach is null.
    QCOMPARE(PointTexts(FindATA(stamm, QStringLiteral("GH2"), 1)),
             (QStringList{"1000.500 2000.250 95.000 SMP > 1010.000 2000.000 - SMP"}));
    // A MultiLineString with a single part is taken like a LineString.
    QCOMPARE(PointTexts(FindATA(stamm, QStringLiteral("GH3"), 1)),
             (QStringList{"1000.500 2000.250 95.000 SMP > 1010.000 2000.000 94.400 SMP"}));
    QVERIFY(FindATA(stamm, QStringLiteral("GH4"), 1).isNull());

    const QStringList problems = SchemaProblems(doc);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestQGisGisFiles)
#include "tst_qgis_gis_files.moc"
