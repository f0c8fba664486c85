/*
 * Builds small ISYBAU-style XML documents from compact text descriptions, runs BuildPlanLayers to
 * turn them into TGeoLayers and a TPlanIndex, and checks the result. The checks cover layer setup,
 * edge labels from PlanEdgeLabel, error and highlight colours, which points count as placed, the
 * extent, picking with GetNextObject, and the partial refresh by UpdatePlanGeometrie. The text
 * helpers add cdOrigin to every x and y they write, so the expected values in the tests carry that
 * offset. A fresh TTestEnvironment before each test function keeps the counted log lines separate.
 */
#include "common/test_env.h"
#include "frame/conversions.h"
#include "graphics/plan_layers.h"
#include "model/xml_document.h"
#include "model/xml_dom.h"

#include <QtTest>

#include <QSet>

namespace {

// Positions of the fixtures are written relative to this point (0/0 is no surveyed place).
constexpr double cdOrigin = 1000.0;

// A point element of an edge or a node: "x/y/z/attribute", parts may be empty.
QString pointXml(const QString& tag, const QString& desc)
{
    // "100/200/50/DMP" becomes Rechtswert 1100, Hochwert 1200, Punkthoehe 50 and attribute DMP. An
    // empty part leaves its element out, so "/300/50/DMP" has no Rechtswert. The height gets no
    // offset.
    const QStringList p = desc.split(QLatin1Char('/'));
    QString xml = QLatin1Char('<') + tag + QLatin1Char('>');
    if (!p.value(0).isEmpty())
        xml += QStringLiteral("<Rechtswert>%1</Rechtswert>").arg(p.value(0).toDouble() + cdOrigin);
    if (!p.value(1).isEmpty())
        xml += QStringLiteral("<Hochwert>%1</Hochwert>").arg(p.value(1).toDouble() + cdOrigin);
    if (!p.value(2).isEmpty())
        xml += QStringLiteral("<Punkthoehe>%1</Punkthoehe>").arg(p.value(2));
    // With no attribute given, RR is written, so the element is always present.
    xml += QStringLiteral("<PunktattributAbwasser>%1</PunktattributAbwasser>")
               .arg(p.value(3).isEmpty() ? QStringLiteral("RR") : p.value(3));
    return xml + QStringLiteral("</") + tag + QLatin1Char('>');
}

// Edges "start;end[;centre]" separated by "|".
QString kantenXml(const QString& edges)
{
    QString xml;
    // SkipEmptyParts makes an empty description produce no Kante at all. A third point adds a
    // Mitte element, which the tests use to make an arc.
    const QStringList list = edges.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString& e : list) {
        const QStringList pts = e.split(QLatin1Char(';'));
        xml += QStringLiteral("<Kante>") + pointXml(QStringLiteral("Start"), pts.value(0)) +
               pointXml(QStringLiteral("Ende"), pts.value(1));
        if (pts.size() > 2)
            xml += pointXml(QStringLiteral("Mitte"), pts.value(2));
        xml += QStringLiteral("</Kante>");
    }
    return xml;
}

// A pipe (KantenTyp 0) with optional invert heights and edges.
QString haltung(const QString& name, const QString& zulauf, const QString& ablauf, const QString& edges,
                const QString& extra = QString())
{
    // An object with Objektart 1 and KantenTyp 0. Each invert height element is written only when
    // given. The extra text goes inside the Kante element, after the heights.
    QString xml = QStringLiteral("<AbwassertechnischeAnlage><Objektbezeichnung>%1</Objektbezeichnung>"
                                 "<Objektart>1</Objektart><Kante><KantenTyp>0</KantenTyp>")
                      .arg(name);
    if (!zulauf.isEmpty())
        xml += QStringLiteral("<SohlhoeheZulauf>%1</SohlhoeheZulauf>").arg(zulauf);
    if (!ablauf.isEmpty())
        xml += QStringLiteral("<SohlhoeheAblauf>%1</SohlhoeheAblauf>").arg(ablauf);
    xml += extra +
           QStringLiteral("</Kante><Geometrie><GeoObjektart>1</GeoObjektart><Geometriedaten><Kanten>") +
           kantenXml(edges) +
           QStringLiteral("</Kanten></Geometriedaten></Geometrie></AbwassertechnischeAnlage>");
    return xml;
}

// A node object of KnotenTyp `typ` with Knoten points ("|"-separated) and polygons
// ("art:edges" separated by "#").
QString knoten(const QString& name, int typ, const QString& points, const QString& polygons = QString())
{
    // An object with Objektart 2. Polygons look like "2:edges#1:edges", where the part before the
    // colon becomes the Polygonart.
    QString xml = QStringLiteral("<AbwassertechnischeAnlage><Objektbezeichnung>%1</Objektbezeichnung>"
                                 "<Objektart>2</Objektart><Knoten><KnotenTyp>%2</KnotenTyp></Knoten>"
                                 "<Geometrie><GeoObjektart>1</GeoObjektart><Geometriedaten>")
                      .arg(name)
                      .arg(typ);
    if (!points.isEmpty()) {
        xml += QStringLiteral("<Knoten>");
        for (const QString& p : points.split(QLatin1Char('|')))
            xml += pointXml(QStringLiteral("Punkt"), p);
        xml += QStringLiteral("</Knoten>");
    }
    if (!polygons.isEmpty()) {
        xml += QStringLiteral("<Polygone>");
        for (const QString& poly : polygons.split(QLatin1Char('#'))) {
            const int colon = poly.indexOf(QLatin1Char(':'));
            xml += QStringLiteral("<Polygon><Polygonart>%1</Polygonart>").arg(poly.left(colon)) +
                   kantenXml(poly.mid(colon + 1)) + QStringLiteral("</Polygon>");
        }
        xml += QStringLiteral("</Polygone>");
    }
    return xml + QStringLiteral("</Geometriedaten></Geometrie></AbwassertechnischeAnlage>");
}

std::unique_ptr<TXMLDocument> document(const QString& objects)
{
    auto doc = std::make_unique<TXMLDocument>();
    // Objects are wrapped in the Identifikation, Datenkollektive and Stammdatenkollektiv path that
    // BuildPlanLayers and the later tests walk. The load result is not checked.
    doc->loadFromBytes((QStringLiteral("<Identifikation><Datenkollektive><Stammdatenkollektiv>") + objects +
                        QStringLiteral("</Stammdatenkollektiv></Datenkollektive></Identifikation>"))
                           .toUtf8());
    return doc;
}

TKoord koord(const QString& nummer, double x, double y, double z = 0.0)
{
    TKoord k;
    k.sNummer = nummer;
    k.dX = x;
    k.dY = y;
    k.dZ = z;
    return k;
}

TPnt pnt(double x, double y, double z)
{
    TPnt p;
    p.dX = x;
    p.dY = y;
    p.dZ = z;
    return p;
}

TPlanSettings allLabels()
{
    TPlanSettings s;
    // Every label part is switched on, so edgeLabel sees the full text.
    s.bGrafikNummer = s.bGrafikLaenge3D = s.bGrafikLaenge2D = s.bGrafikGefaelle = true;
    s.bGrafikGefaellePromille = s.bGrafikMaterial = s.bGrafikDimension = true;
    return s;
}

// Every object name drawn on a layer (points, line and arc vertices).
QSet<QString> drawnNames(const TGeoLayer& layer)
{
    QSet<QString> names;
    for (const TPnt& p : layer.Points())
        names.insert(p.sParentNr);
    for (const QList<TLine>* lines : {&layer.Lines(), &layer.Arcs()})
        for (const TLine& l : *lines)
            for (const TPnt& p : l.arrPnt)
                if (!p.sParentNr.isEmpty())
                    names.insert(p.sParentNr);
    return names;
}

int countLog(const TTestEnvironment& env, const QString& text)
{
    int n = 0;
    for (const QString& line : env.LogLines())
        n += line.contains(text) ? 1 : 0;
    return n;
}

} // namespace

class TestPlanLayers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each test function gets a new environment, so log lines from earlier tests do not count.
    void init() { fEnv = std::make_unique<TTestEnvironment>(); }
    void cleanup() { fEnv.reset(); }

    void layersDescribeThemselves();
    void edgeLabel_data();
    void edgeLabel();
    void slopeRule_data();
    void slopeRule();
    void pointsWithoutPositionAreNotDrawn();
    void extentFromAllValidPoints();
    void polygons_data();
    void polygons();
    void objectBeingEditedIsHighlighted();
    void arcsTakeTheObjectsColour();
    void nextObject_data();
    void nextObject();
    void officialSampleDrawsEveryObjectWithCoordinates();
    void storeReadsOnlyTheChangedObjects();

private:
    std::unique_ptr<TTestEnvironment> fEnv;
};

// An empty root and no coordinates still produce all ciPlanLayerCount layers, in the listed order,
// with colours taken from the settings.
void TestPlanLayers::layersDescribeThemselves()
{
    TPlanSettings s;
    s.acLayer[plHaltung] = QColor(1, 2, 3);
    s.acLayerNum[plHaltung] = QColor(4, 5, 6);
    TGeoLayers layers;
    BuildPlanLayers(layers, TXMLNode(), {}, s);
    QCOMPARE(layers.LayerCount(), int(ciPlanLayerCount));
    const QStringList names{"Koord", "Schacht", "AP",      "Haltung",  "Leitung",
                            "Rinne", "Gerinne", "Bauwerk", "Unbekannt"};
    for (int i = 0; i < ciPlanLayerCount; ++i)
        QCOMPARE(layers.GetLayerName(i), names.at(i));
    QCOMPARE(layers.Layer(plHaltung)->Color(), QColor(1, 2, 3));
    QCOMPARE(layers.Layer(plHaltung)->TextColor(), QColor(4, 5, 6));
    QCOMPARE(layers.Layer(plSchacht)->PntStyle(), ptDMP);
    QVERIFY(layers.Layer(plHaltung)->TextEnabled());
    QVERIFY(!layers.Layer(plSchacht)->TextEnabled());
}

// crFloatEmpty marks a missing height. First row: a 0.2 m fall over 20 m is 1.00% and 10.00‰, and
// the 3D length √400.04 ≈ 20.001 still prints as 20.00m. The rows show the 3D length needs both z
// values and the slope needs both invert heights. A rising, level or zero-length edge gets the
// error flag.
void TestPlanLayers::edgeLabel_data()
{
    QTest::addColumn<double>("zStart");
    QTest::addColumn<double>("zEnde");
    QTest::addColumn<double>("hStart");
    QTest::addColumn<double>("hEnde");
    QTest::addColumn<double>("length");
    QTest::addColumn<QString>("material");
    QTest::addColumn<QString>("dimension");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("error");
    const double no = crFloatEmpty;
    QTest::newRow("falls 1 percent over 20 m")
        << 100.0 << 99.8 << 100.0 << 99.8 << 20.0 << ""
        << "" << QStringLiteral("H1 20.00m 20.00m 1.00% 10.00‰") << false;
    QTest::newRow("rises: error colour") << 100.0 << 100.1 << 100.0 << 100.1 << 20.0 << ""
                                         << "" << QStringLiteral("H1 20.00m 20.00m -0.50% -5.00‰") << true;
    QTest::newRow("level: error colour") << 100.0 << 100.0 << 100.0 << 100.0 << 20.0 << ""
                                         << "" << QStringLiteral("H1 20.00m 20.00m 0.00% 0.00‰") << true;
    QTest::newRow("no heights: no 3D length, no slope, no error")
        << no << no << no << no << 20.0 << ""
        << "" << QStringLiteral("H1 20.00m") << false;
    QTest::newRow("one height missing") << 100.0 << no << 100.0 << no << 20.0 << ""
                                        << "" << QStringLiteral("H1 20.00m") << false;
    QTest::newRow("invert heights without point heights")
        << no << no << 100.0 << 99.0 << 20.0 << ""
        << "" << QStringLiteral("H1 20.00m 5.00% 50.00‰") << false;
    QTest::newRow("zero length: no numbers, error colour") << 100.0 << 99.0 << 100.0 << 99.0 << 0.0 << ""
                                                           << "" << QStringLiteral("H1") << true;
    QTest::newRow("material and dimension") << no << no << no << no << 20.0 << "B"
                                            << "300/200" << QStringLiteral("H1 20.00m B 300/200") << false;
    QTest::newRow("blank material left out") << no << no << no << no << 20.0 << "  "
                                             << "" << QStringLiteral("H1 20.00m") << false;
}

void TestPlanLayers::edgeLabel()
{
    QFETCH(double, zStart);
    QFETCH(double, zEnde);
    QFETCH(double, hStart);
    QFETCH(double, hEnde);
    QFETCH(double, length);
    QFETCH(QString, material);
    QFETCH(QString, dimension);
    QFETCH(QString, text);
    QFETCH(bool, error);
    // The decimal separator is fixed to '.' so the expected strings do not depend on the locale.
    const TDecimalSeparatorScope point(QLatin1Char('.'));
    const TPlanSettings s = allLabels();
    // The 3D length of a 20 m edge falling 0.2 m rounds to 20.00 as well.
    const TPlanEdgeLabel label = PlanEdgeLabel(QStringLiteral("H1"), pnt(0, 0, zStart), pnt(length, 0, zEnde),
                                               hStart, hEnde, material, dimension, s);
    QCOMPARE(label.sText, text);
    QCOMPARE(label.bError, error);
    QVERIFY(!label.sText.contains(QStringLiteral("10000000000")));
    QVERIFY(!label.sText.contains(QStringLiteral("-1.00")));
}

// Only name and slope are printed. A single straight edge uses its invert heights when both are
// given, for example 100 to 99.8 over 20 m is 1.00%. Otherwise it uses the point heights: 100 to
// 99.6 gives 2.00%. With two edges each uses its own point heights, so the rising second edge,
// from 99.9 to 100, gets the error colour. An arc edge adds no entry to Lines.
void TestPlanLayers::slopeRule_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<bool>>("errors");
    // Labels with name and slope only.
    QTest::newRow("single straight edge: invert heights")
        << haltung("H1", "100.00", "99.80", "0/0/101;20/0/101") << QStringList{"H1 1.00%"}
        << QList<bool>{false};
    QTest::newRow("single straight edge without invert heights: point heights")
        << haltung("H1", "", "", "0/0/100;20/0/99.6") << QStringList{"H1 2.00%"} << QList<bool>{false};
    QTest::newRow("single edge, one invert height: point heights")
        << haltung("H1", "100.00", "", "0/0/100;20/0/99.6") << QStringList{"H1 2.00%"} << QList<bool>{false};
    QTest::newRow("two edges: each its own heights, never the invert heights")
        << haltung("H1", "100.00", "90.00", "0/0/100;10/0/99.9|10/0/99.9;20/0/100")
        << QStringList{"H1 1.00%", "H1 -1.00%"} << QList<bool>{false, true};
    QTest::newRow("edge and arc: the straight edge has its own heights")
        << haltung("H1", "100.00", "90.00", "0/0/100;10/0/99.9|10/0/99.9;20/0/99.8;15/5/99.85")
        << QStringList{"H1 1.00%"} << QList<bool>{false};
    QTest::newRow("no heights at all: no slope, layer colour")
        << haltung("H1", "", "", "0/0/;20/0/") << QStringList{"H1"} << QList<bool>{false};
    QTest::newRow("zero length: no slope, error colour")
        << haltung("H1", "100.00", "99.00", "5/5/100;5/5/99") << QStringList{"H1"} << QList<bool>{true};
}

void TestPlanLayers::slopeRule()
{
    QFETCH(QString, object);
    QFETCH(QStringList, labels);
    QFETCH(QList<bool>, errors);
    const TDecimalSeparatorScope point(QLatin1Char('.'));
    TPlanSettings s;
    s.bGrafikNummer = s.bGrafikGefaelle = true;
    s.bGrafikLaenge2D = s.bGrafikLaenge3D = false;
    // A distinct error colour lets the check tell error lines from the others.
    s.cKanteErr = QColor(255, 0, 0);
    const auto doc = document(object);
    TGeoLayers layers;
    BuildPlanLayers(layers, doc->root(), {}, s);
    const QList<TLine>& lines = layers.Layer(plHaltung)->Lines();
    QCOMPARE(lines.size(), labels.size());
    for (int i = 0; i < lines.size(); ++i) {
        QCOMPARE(lines.at(i).sNr, labels.at(i));
        // Error lines carry cKanteErr, while other lines carry an invalid colour, which stands for
        // the layer's colour when painted.
        QCOMPARE(lines.at(i).cColor == s.cKanteErr, errors.at(i));
        // Not in error: the layer's colour, whatever it is when painted.
        QCOMPARE(lines.at(i).cColor.isValid(), errors.at(i));
    }
}

// Only S1's first point has both x and y, and S2 and H1's end have no x, so one manhole point and
// no line are drawn. P0 at 0/0 and P2 with crXEmpty are dropped. Undrawn objects still enter the
// index and the counts. The extent spans S1 (1100, 1200) to P1 (1110, 1210). S1 is picked from 100
// m away because it is the only pickable point.
void TestPlanLayers::pointsWithoutPositionAreNotDrawn()
{
    const auto doc = document(knoten("S1", 0, "100/200/50/DMP|/200/49/SMP|100//48/SMP") +
                              knoten("S2", 0, "/300/50/DMP") + haltung("H1", "", "", "100/200/;/300/"));
    TGeoLayers layers;
    const TKoordArray koords{koord("P1", 1110, 1210, 10), koord("P0", 0, 0, 0), koord("P2", crXEmpty, 5)};
    const TPlanIndex index = BuildPlanLayers(layers, doc->root(), koords, TPlanSettings());
    QCOMPARE(layers.Layer(plSchacht)->Points().size(), 1);
    QCOMPARE(layers.Layer(plKoord)->Points().size(), 1);
    QCOMPARE(layers.Layer(plHaltung)->Lines().size(), 0);
    QCOMPARE(index.uObjects.size(), 3);
    QCOMPARE(index.uObjects.at(0).arrPickPnts.size(), 1);
    QCOMPARE(index.uObjects.at(2).arrPickLines.size(), 0);
    QCOMPARE(index.iCntSchacht, 2);
    QCOMPARE(index.iCntHaltung, 1);
    QVERIFY(!index.uExtent.bEmpty);
    QCOMPARE(index.uExtent.dMin_X, 1100.0);
    QCOMPARE(index.uExtent.dMax_X, 1110.0);
    QCOMPARE(index.uExtent.dMin_Y, 1200.0);
    QCOMPARE(index.uExtent.dMax_Y, 1210.0);
    QCOMPARE(GetNextObject(index, 1100, 1300).sObjektbezeichnung, QStringLiteral("S1"));
}

// FAR is drawn, logged once and kept out of the extent, which spans S1 (1000, 2000), S2 (1100,
// 1900) and P1 (1050, 2050).
void TestPlanLayers::extentFromAllValidPoints()
{
    // The far-off coordinate comes first: the view still fits the network.
    const auto doc = document(knoten("S1", 0, "0/1000/50/DMP") + knoten("S2", 0, "100/900/50/DMP"));
    const TKoordArray koords{koord("FAR", 16000, 2000), koord("P1", 1050, 2050)};
    TGeoLayers layers;
    const TPlanIndex index = BuildPlanLayers(layers, doc->root(), koords, TPlanSettings());
    QCOMPARE(layers.Layer(plKoord)->Points().size(), 2); // drawn all the same
    QCOMPARE(index.uExtent.dMin_X, 1000.0);
    QCOMPARE(index.uExtent.dMax_X, 1100.0);
    QCOMPARE(index.uExtent.dMin_Y, 1900.0);
    QCOMPARE(index.uExtent.dMax_Y, 2050.0);
    QCOMPARE(countLog(*fEnv, QStringLiteral("Fehler bei Koordinate FAR")), 1);
    const TGeoExtent view = PlanViewExtent(index.uExtent, 10.0);
    QCOMPARE(view.dMinX, 990.0);
    QCOMPARE(view.dMaxX, 1111.0);

    // A network of 30 km keeps its far ends.
    QString chain;
    // 21 nodes 1500 m apart span x = 1000..31000. None is logged, so a wide network keeps its
    // ends. The same layers object is filled again.
    for (int i = 0; i <= 20; ++i)
        chain += knoten(QStringLiteral("L%1").arg(i), 0, QStringLiteral("%1/0/50/DMP").arg(i * 1500));
    const auto large = document(chain);
    const TPlanIndex wide = BuildPlanLayers(layers, large->root(), {}, TPlanSettings());
    QCOMPARE(wide.uExtent.dMin_X, 1000.0);
    QCOMPARE(wide.uExtent.dMax_X, 31000.0);
    QCOMPARE(countLog(*fEnv, QStringLiteral("Fehler bei Koordinate L")), 0);
}

// The triangle is three edges. Polygonart 2 adds a closing fourth line, while 1 and the unknown 7
// stay open. The edge with a Mitte counts as an arc and not as a line.
void TestPlanLayers::polygons_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<int>("layer");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("arcs");
    QTest::addColumn<bool>("anyError");
    const QString triangle = QStringLiteral("0/0/1;10/0/1|10/0/1;10/10/1|10/10/1;0/10/1");
    QTest::newRow("Polygonart 2 closes: four lines")
        << knoten("B1", 2, "", "2:" + triangle) << int(plBauwerk) << 4 << 0 << false;
    QTest::newRow("Polygonart 1 stays open: three lines")
        << knoten("B1", 2, "", "1:" + triangle) << int(plBauwerk) << 3 << 0 << false;
    QTest::newRow("arc in an outline")
        << knoten("B1", 2, "", "2:0/0/;10/0/|10/0/;0/0/;5/0/") << int(plBauwerk) << 2 << 1 << false;
    QTest::newRow("unknown Polygonart drawn all the same")
        << knoten("B1", 2, "", "7:" + triangle) << int(plBauwerk) << 3 << 0 << false;
}

void TestPlanLayers::polygons()
{
    QFETCH(QString, object);
    QFETCH(int, layer);
    QFETCH(int, lines);
    QFETCH(int, arcs);
    QFETCH(bool, anyError);
    TPlanSettings s;
    const auto doc = document(object);
    TGeoLayers layers;
    BuildPlanLayers(layers, doc->root(), {}, s);
    QCOMPARE(layers.Layer(layer)->Lines().size(), lines);
    QCOMPARE(layers.Layer(layer)->Arcs().size(), arcs);
    // cKanteErr keeps its default from TPlanSettings, and no outline line may carry it.
    bool error = false;
    for (const TLine& l : layers.Layer(layer)->Lines())
        error = error || l.cColor == s.cKanteErr;
    // A structure's outline has no flow direction: never in the error colour.
    QCOMPARE(error, anyError);
}

// sActNr together with iActObjektArt picks the highlighted object. H1, of kind 1, gets cActive. H2
// rises from 100 to 101 and gets the error colour. Building again into the same layers replaces
// their contents, so Points().at(0) is S1 both times.
void TestPlanLayers::objectBeingEditedIsHighlighted()
{
    const auto doc = document(knoten("S1", 0, "0/0/50/DMP") + haltung("H1", "100", "99", "0/0/;20/0/") +
                              haltung("H2", "100", "101", "0/10/;20/10/"));
    TPlanSettings s;
    s.cActive = QColor(1, 1, 1);
    s.sActNr = QStringLiteral("H1");
    s.iActObjektArt = 1;
    TGeoLayers layers;
    BuildPlanLayers(layers, doc->root(), {}, s);
    const QList<TLine>& l = layers.Layer(plHaltung)->Lines();
    QVERIFY(l.at(0).bActive);
    QCOMPARE(l.at(0).cColor, s.cActive);
    QVERIFY(!l.at(1).bActive);
    QCOMPARE(l.at(1).cColor, s.cKanteErr);
    QVERIFY(!layers.Layer(plSchacht)->Points().at(0).bActive);

    s.sActNr = QStringLiteral("S1");
    s.iActObjektArt = 2;
    BuildPlanLayers(layers, doc->root(), {}, s);
    QVERIFY(layers.Layer(plSchacht)->Points().at(0).bActive);
    QCOMPARE(layers.Layer(plSchacht)->Points().at(0).cColor, s.cActive);
    QVERIFY(!layers.Layer(plHaltung)->Lines().at(0).bActive);
}

void TestPlanLayers::arcsTakeTheObjectsColour()
{
    // A structure whose outline has an arc: the arc follows its object like the lines do.
    const auto doc = document(knoten("B1", 2, "", "2:0/0/;10/0/|10/0/;0/0/;5/0/"));
    const auto arcColour = [&doc](const TPlanSettings& s) {
        TGeoLayers layers;
        BuildPlanLayers(layers, doc->root(), {}, s);
        const QList<TLine>& arcs = layers.Layer(plBauwerk)->Arcs();
        // Qt::transparent is a valid colour, so when there is not exactly one arc the later
        // isValid check fails too.
        return arcs.size() == 1 ? arcs.first().cColor : QColor(Qt::transparent);
    };
    TPlanSettings s;
    s.cKanteErr = QColor(250, 0, 0);
    QVERIFY(!arcColour(s).isValid()); // the layer's colour at drawing time
    // Listing {B1, 2} in setFehler puts the object in error, and its arc then takes cKanteErr like
    // its lines.
    s.setFehler.insert({QStringLiteral("B1"), 2});
    QCOMPARE(arcColour(s), s.cKanteErr);
}

// At (0, 1.5) the manhole wins although the pipe is only 0.5 m away, while at (0, 2.5) the pipe
// wins. At (11, 2), 1 m past the pipe's end, H1 is still picked. At (30, 30) the manhole is picked
// however far it is.
void TestPlanLayers::nextObject_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    // Manhole S1 at (0, 0); pipe H1 from (-10, 2) to (10, 2); pipe N1 runs north-south at x = 50.
    QTest::newRow("1.5 m from manhole, 0.5 m from pipe: manhole") << 0.0 << 1.5 << "S1" << 2;
    QTest::newRow("2.5 m from manhole, 0.5 m from pipe: pipe") << 0.0 << 2.5 << "H1" << 1;
    QTest::newRow("on the manhole") << 0.0 << 0.0 << "S1" << 2;
    QTest::newRow("beside a north-south pipe") << 50.4 << 5.0 << "N1" << 1;
    QTest::newRow("beyond the pipe's end, pipe within 3 m") << 11.0 << 2.0 << "H1" << 1;
    QTest::newRow("far from everything but a point: the point") << 30.0 << 30.0 << "S1" << 2;
}

void TestPlanLayers::nextObject()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, name);
    QFETCH(int, kind);
    const auto doc = document(knoten("S1", 0, "0/0/50/DMP") + haltung("H1", "", "", "-10/2/;10/2/") +
                              haltung("N1", "", "", "50/0/;50/10/"));
    TGeoLayers layers;
    const TPlanIndex index = BuildPlanLayers(layers, doc->root(), {}, TPlanSettings());
    // The row positions are relative, so the origin is added here as in the XML.
    const TPlanObject o = GetNextObject(index, x + cdOrigin, y + cdOrigin);
    QCOMPARE(o.sObjektbezeichnung, name);
    QCOMPARE(o.iObjektart, kind);
}

// The expected layer for each object is worked out straight from the sample XML, independently of
// BuildPlanLayers. It then checks that every layer draws exactly those names and that the object
// counters add up to the number of objects.
void TestPlanLayers::officialSampleDrawsEveryObjectWithCoordinates()
{
    if (TTestEnvironment::SharedDir().isEmpty())
        QSKIP("shared ISYBAU data not found");
    TXMLDocument doc;
    doc.loadFromFile(TTestEnvironment::SampleFile());
    // Which objects have a drawable position, read straight from the document.
    const auto given = [](const TXMLNode& p) {
        return !p.firstChildElement(QStringLiteral("Rechtswert")).text().trimmed().isEmpty() &&
               !p.firstChildElement(QStringLiteral("Hochwert")).text().trimmed().isEmpty();
    };
    QHash<int, QSet<QString>> expected;
    int objects = 0;
    const TXMLNode stamm = doc.root()
                               .firstChildElement(QStringLiteral("Datenkollektive"))
                               .firstChildElement(QStringLiteral("Stammdatenkollektiv"));
    for (const TXMLNode& ata : stamm.childElements(QStringLiteral("AbwassertechnischeAnlage"))) {
        ++objects;
        const QString name = ata.firstChildElement(QStringLiteral("Objektbezeichnung")).text().trimmed();
        int layer = plUnknown;
        // Knoten is checked before Kante. QList::value maps types beyond the list to plUnknown.
        if (const TXMLNode k = ata.firstChildElement(QStringLiteral("Knoten")))
            layer = QList<int>{plSchacht, plAP, plBauwerk}.value(
                k.firstChildElement(QStringLiteral("KnotenTyp")).text().toInt(), plUnknown);
        else if (const TXMLNode k = ata.firstChildElement(QStringLiteral("Kante")))
            layer = QList<int>{plHaltung, plLeitung, plRinne, plGerinne}.value(
                k.firstChildElement(QStringLiteral("KantenTyp")).text().toInt(), plUnknown);
        const TXMLNode daten = ata.firstChildElement(QStringLiteral("Geometrie"))
                                   .firstChildElement(QStringLiteral("Geometriedaten"));
        // An object counts as drawable if any Knoten point has both Rechtswert and Hochwert, or
        // any edge, plain or in a polygon, has both its Start and its Ende given.
        bool drawable = false;
        for (const TXMLNode& p :
             daten.firstChildElement(QStringLiteral("Knoten")).childElements(QStringLiteral("Punkt")))
            drawable = drawable || given(p);
        QList<TXMLNode> edges =
            daten.firstChildElement(QStringLiteral("Kanten")).childElements(QStringLiteral("Kante"));
        for (const TXMLNode& poly :
             daten.firstChildElement(QStringLiteral("Polygone")).childElements(QStringLiteral("Polygon")))
            edges += poly.childElements(QStringLiteral("Kante"));
        for (const TXMLNode& e : std::as_const(edges))
            drawable = drawable || (given(e.firstChildElement(QStringLiteral("Start"))) &&
                                    given(e.firstChildElement(QStringLiteral("Ende"))));
        if (drawable)
            expected[layer].insert(name);
    }
    QVERIFY(objects > 100);

    TGeoLayers layers;
    const TPlanIndex index = BuildPlanLayers(layers, doc.root(), {}, TPlanSettings());
    QVERIFY(index.bGeometrieOk);
    for (int layer : {int(plSchacht), int(plAP), int(plHaltung), int(plLeitung), int(plRinne), int(plGerinne),
                      int(plBauwerk), int(plUnknown)}) {
        const QSet<QString> drawn = drawnNames(*layers.Layer(layer));
        QCOMPARE(drawn.size(), expected.value(layer).size());
        QCOMPARE(drawn, expected.value(layer));
    }
    QVERIFY(!expected.value(plSchacht).isEmpty());
    QVERIFY(!expected.value(plHaltung).isEmpty());
    QVERIFY(!expected.value(plAP).isEmpty());
    QCOMPARE(index.iCntSchacht + index.iCntAP + index.iCntSB + index.iCntHaltung + index.iCntLeitung +
                 index.iCntRinne + index.iCntGerinne + index.iCntUnknown,
             objects);
}

// BuildPlanLayers first, then three edits: a named change, an unnamed rename and a removal. The
// expected return of UpdatePlanGeometrie is 1 after the first two and 2 after the removal.
void TestPlanLayers::storeReadsOnlyTheChangedObjects()
{
    auto doc = document(knoten("S1", 0, "0/0/50/DMP") + knoten("S2", 0, "10/0/50/DMP") +
                        haltung("H1", "", "", "0/0/;10/0/"));
    TGeoLayers layers;
    TPlanIndex index = BuildPlanLayers(layers, doc->root(), {}, TPlanSettings());
    const auto objects = [&doc] {
        return doc->root()
            .firstChildElement(QStringLiteral("Datenkollektive"))
            .firstChildElement(QStringLiteral("Stammdatenkollektiv"))
            .childElements(QStringLiteral("AbwassertechnischeAnlage"));
    };
    // S2 stored with a new position.
    TXMLNode x = objects()
                     .at(1)
                     .firstChildElement(QStringLiteral("Geometrie"))
                     .firstChildElement(QStringLiteral("Geometriedaten"))
                     .firstChildElement(QStringLiteral("Knoten"))
                     .firstChildElement(QStringLiteral("Punkt"))
                     .firstChildElement(QStringLiteral("Rechtswert"));
    // Set as raw text, so 1020 is already in the offset coordinates the other positions use.
    x.setText(QStringLiteral("1020"));
    QCOMPARE(UpdatePlanGeometrie(layers, doc->root(), TPlanSettings(), index, {QStringLiteral("S2")}), 1);
    QCOMPARE(layers.Layer(plSchacht)->Points().at(1).dX, 1020.0);
    // The extent grows from S2's old 1010 to 1020.
    QCOMPARE(index.uExtent.dMax_X, 1020.0);
    // A renamed object is read again though nobody named it.
    objects().at(0).firstChildElement(QStringLiteral("Objektbezeichnung")).setText(QStringLiteral("S9"));
    QCOMPARE(UpdatePlanGeometrie(layers, doc->root(), TPlanSettings(), index, {}), 1);
    // Picking at S1's old place (1000, 1000) finds the renamed object under its new name.
    QCOMPARE(GetNextObject(index, 1000, 1000).sObjektbezeichnung, QStringLiteral("S9"));
    // An object removed: everything is drawn again.
    TXMLNode stamm = objects().at(2).parent();
    stamm.removeChild(objects().at(2));
    // With H1 removed, its line and its count are gone, and both manholes remain.
    QCOMPARE(UpdatePlanGeometrie(layers, doc->root(), TPlanSettings(), index, {}), 2);
    QCOMPARE(layers.Layer(plHaltung)->Lines().size(), 0);
    QCOMPARE(index.iCntHaltung, 0);
    QCOMPARE(index.iCntSchacht, 2);
}

QTEST_GUILESS_MAIN(TestPlanLayers)
#include "tst_plan_layers.moc"
