#include <QtTest>

#include "common/test_env.h"
#include "frame/conversions.h"
#include "geometry/derivations.h"
#include "geometry/geometriedaten.h"
#include "model/xml_document.h"
#include "model/xml_export.h"
#include "model/xml_header.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace {

// A point written compactly: "nummer@x/y/z:attribute:lage:hoehe"; an empty part is not given.
TKoord pt(const QString& desc)
{
    TGeoGridLine line;
    line.sNummer = desc.contains(QLatin1Char('@')) ? desc.section(QLatin1Char('@'), 0, 0) : QString();
    const QString rest = desc.contains(QLatin1Char('@')) ? desc.section(QLatin1Char('@'), 1) : desc;
    const QString xyz = rest.section(QLatin1Char(':'), 0, 0);
    line.sRechtswert = xyz.section(QLatin1Char('/'), 0, 0);
    line.sHochwert = xyz.section(QLatin1Char('/'), 1, 1);
    line.sPunkthoehe = xyz.section(QLatin1Char('/'), 2, 2);
    line.sPunktattributAbwasser = rest.section(QLatin1Char(':'), 1, 1);
    line.sLagegenauigkeitsstufe = rest.section(QLatin1Char(':'), 2, 2);
    line.sHoehengenauigkeitsstufe = rest.section(QLatin1Char(':'), 3, 3);
    return GeoKoord(line);
}

TKante kante(const QString& start, const QString& ende, const QString& mitte = QString())
{
    TKante k = EmptyKante();
    if (!start.isEmpty())
        static_cast<TKoord&>(k) = pt(start);
    if (!ende.isEmpty())
        k.uKaEnde = pt(ende);
    if (!mitte.isEmpty())
        k.uKaMitte = pt(mitte);
    return k;
}

// A Geometrie with the given content between GeoObjekttyp and CRSLage, in an object of a
// document, so that new elements find their schema places.
struct TGeoDoc
{
    TXMLDocument doc;
    explicit TGeoDoc(const QString& geometriedaten = QString())
    {
        doc.setXml(QStringLiteral("<Identifikation><Datenkollektive><Stammdatenkollektiv><AbwassertechnischeAnlage>"
                                  "<Geometrie><GeoObjekttyp>L</GeoObjekttyp>%1<CRSLage>x</CRSLage></Geometrie>"
                                  "</AbwassertechnischeAnlage></Stammdatenkollektiv></Datenkollektive></Identifikation>")
                       .arg(geometriedaten));
    }
    TXMLNode Geometrie() const
    {
        return FindStammdatenkollektiv(doc.root())
            .firstChildElement(QStringLiteral("AbwassertechnischeAnlage"))
            .firstChildElement(QStringLiteral("Geometrie"));
    }
    TXMLNode Daten() const { return Geometrie().firstChildElement(QStringLiteral("Geometriedaten")); }
    // The Geometrie element without line breaks.
    QString Xml() const
    {
        QString xml = doc.toXml();
        xml.remove(QRegularExpression(QStringLiteral("\\n *")));
        const qsizetype from = xml.indexOf(QLatin1String("<Geometrie>"));
        const qsizetype to = xml.indexOf(QLatin1String("</Geometrie>")) + qsizetype(strlen("</Geometrie>"));
        return xml.mid(from, to - from);
    }
};

} // namespace

Q_DECLARE_METATYPE(TGeometriedaten)

class TestGeometriedaten : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void officialObjectsStoredUnchanged();
    void write_data();
    void write();
    void writeKeepsWhatTheGridsDoNotShow();
    void numbersOfPoints();
    void readPoint_data();
    void readPoint();
    void problems_data();
    void problems();
    void newGeometryOfEveryKindValidates();

private:
    std::unique_ptr<TTestEnvironment> fEnv;
};

void TestGeometriedaten::initTestCase()
{
    fEnv = std::make_unique<TTestEnvironment>();
}

void TestGeometriedaten::cleanup()
{
    FormatSettings().DecimalSeparator = QLatin1Char('.');
}

void TestGeometriedaten::officialObjectsStoredUnchanged()
{
    // Every object of every official master-data sample: read, written back, the same bytes,
    // with the working separator a comma as many users have it.
    if (TTestEnvironment::SharedDir().isEmpty())
        QSKIP("../shared/isybau is not there");
    FormatSettings().DecimalSeparator = QLatin1Char(',');
    const QDir folder(TTestEnvironment::SharedFile(QStringLiteral("isybau/samples/official-2013")));
    const QStringList names = folder.entryList({QStringLiteral("*Stammdaten*.xml")});
    QVERIFY(names.size() >= 2);
    for (const QString& name : names) {
        TXMLDocument doc;
        doc.loadFromFile(folder.filePath(name));
        const QByteArray before = doc.toBytes();
        const TXMLNode stamm = FindStammdatenkollektiv(HeaderRoot(doc));
        int objects = 0;
        int points = 0;
        for (TXMLNode ata = stamm.firstChildElement(QStringLiteral("AbwassertechnischeAnlage")); !ata.isNull();
             ata = ata.nextSiblingElement(QStringLiteral("AbwassertechnischeAnlage"))) {
            const TXMLNode geometrie = ata.firstChildElement(QStringLiteral("Geometrie"));
            const TGeometriedaten data =
                ReadGeometriedaten(geometrie.firstChildElement(QStringLiteral("Geometriedaten")), {}, HeaderRoot(doc));
            QVERIFY(GeometriedatenProblems(data).isEmpty());
            WriteGeometriedaten(geometrie, data);
            ++objects;
            points += int(data.arrKnoten.size() + data.arrKanten.size() * 2);
        }
        QVERIFY2(doc.toBytes() == before, qPrintable(name));
        QVERIFY(objects > 300);
        QVERIFY(points > 500);
    }
}

void TestGeometriedaten::write_data()
{
    QTest::addColumn<TGeometriedaten>("data");
    QTest::addColumn<QString>("xml"); // the Geometriedaten element written into an empty Geometrie
    const QString empty = QStringLiteral("<Geometriedaten/>");
    QTest::newRow("nothing: the element the schema requires")
        << TGeometriedaten() << empty;
    QTest::newRow("manhole: lid and bottom, three decimals")
        << TGeometriedaten{{pt("1@100.5/200/100:DMP:1:2"), pt("2@100.5/200/97.5:SMP:1:2")}, {}, {}}
        << "<Geometriedaten><Knoten><Punkt><Rechtswert>100.500</Rechtswert><Hochwert>200.000</Hochwert>"
           "<Punkthoehe>100.000</Punkthoehe><PunktattributAbwasser>DMP</PunktattributAbwasser>"
           "<Lagegenauigkeitsstufe>1</Lagegenauigkeitsstufe><Hoehengenauigkeitsstufe>2</Hoehengenauigkeitsstufe>"
           "</Punkt><Punkt><Rechtswert>100.500</Rechtswert><Hochwert>200.000</Hochwert><Punkthoehe>97.500</Punkthoehe>"
           "<PunktattributAbwasser>SMP</PunktattributAbwasser><Lagegenauigkeitsstufe>1</Lagegenauigkeitsstufe>"
           "<Hoehengenauigkeitsstufe>2</Hoehengenauigkeitsstufe></Punkt></Knoten></Geometriedaten>";
    QTest::newRow("values not given, codes -1 and empty lines are left out")
        << TGeometriedaten{{pt(""), pt("//97.25:SMP:-1:-1")}, {}, {}}
        << "<Geometriedaten><Knoten><Punkt><Punkthoehe>97.250</Punkthoehe>"
           "<PunktattributAbwasser>SMP</PunktattributAbwasser></Punkt></Knoten></Geometriedaten>";
    QTest::newRow("edges with and without Mitte; empty edges are not written")
        << TGeometriedaten{{}, {kante("1/2/3:SMP", "4/5/6:SMP"), EmptyKante(), kante("1/1:RAP", "3/3:RAP", "2/2:RAP")}, {}}
        << "<Geometriedaten><Kanten><Kante><Start><Rechtswert>1.000</Rechtswert><Hochwert>2.000</Hochwert>"
           "<Punkthoehe>3.000</Punkthoehe><PunktattributAbwasser>SMP</PunktattributAbwasser></Start>"
           "<Ende><Rechtswert>4.000</Rechtswert><Hochwert>5.000</Hochwert><Punkthoehe>6.000</Punkthoehe>"
           "<PunktattributAbwasser>SMP</PunktattributAbwasser></Ende></Kante>"
           "<Kante><Start><Rechtswert>1.000</Rechtswert><Hochwert>1.000</Hochwert>"
           "<PunktattributAbwasser>RAP</PunktattributAbwasser></Start><Ende><Rechtswert>3.000</Rechtswert>"
           "<Hochwert>3.000</Hochwert><PunktattributAbwasser>RAP</PunktattributAbwasser></Ende>"
           "<Mitte><Rechtswert>2.000</Rechtswert><Hochwert>2.000</Hochwert>"
           "<PunktattributAbwasser>RAP</PunktattributAbwasser></Mitte></Kante></Kanten></Geometriedaten>";
    QTest::newRow("polygons in order, Polygonart first")
        << TGeometriedaten{{}, {}, {{NewPolygonUID(), 2, {kante("0/0:GA", "1/0:GA")}}, {NewPolygonUID(), 3, {kante("5/5:GA", "6/6:GA")}}}}
        << "<Geometriedaten><Polygone><Polygon><Polygonart>2</Polygonart><Kante><Start><Rechtswert>0.000</Rechtswert>"
           "<Hochwert>0.000</Hochwert><PunktattributAbwasser>GA</PunktattributAbwasser></Start><Ende>"
           "<Rechtswert>1.000</Rechtswert><Hochwert>0.000</Hochwert><PunktattributAbwasser>GA</PunktattributAbwasser>"
           "</Ende></Kante></Polygon><Polygon><Polygonart>3</Polygonart><Kante><Start><Rechtswert>5.000</Rechtswert>"
           "<Hochwert>5.000</Hochwert><PunktattributAbwasser>GA</PunktattributAbwasser></Start><Ende>"
           "<Rechtswert>6.000</Rechtswert><Hochwert>6.000</Hochwert><PunktattributAbwasser>GA</PunktattributAbwasser>"
           "</Ende></Kante></Polygon></Polygone></Geometriedaten>";
}

void TestGeometriedaten::write()
{
    QFETCH(TGeometriedaten, data);
    QFETCH(QString, xml);
    // The working separator never reaches the file.
    FormatSettings().DecimalSeparator = QLatin1Char(',');
    TGeoDoc doc;
    WriteGeometriedaten(doc.Geometrie(), data);
    QCOMPARE(doc.Xml(), QStringLiteral("<Geometrie><GeoObjekttyp>L</GeoObjekttyp>%1<CRSLage>x</CRSLage></Geometrie>").arg(xml));
    // And what was written reads back as the same records, numbers aside.
    const TGeometriedaten back = ReadGeometriedaten(doc.Daten(), {}, TXMLNode());
    TGeoDoc again;
    WriteGeometriedaten(again.Geometrie(), back);
    QCOMPARE(again.Xml(), doc.Xml());
}

void TestGeometriedaten::writeKeepsWhatTheGridsDoNotShow()
{
    // A point with a child the grids do not edit, written with two decimals, and a second
    // point; the first is changed in its height only, the second removed, a third added.
    TGeoDoc doc(QStringLiteral(
        "<Geometriedaten><Sonder>s</Sonder><Knoten><Punkt><Rechtswert>1.5</Rechtswert><Hochwert>2.25</Hochwert>"
        "<Punkthoehe>3</Punkthoehe><PunktattributAbwasser>DMP</PunktattributAbwasser><Zusatz>z</Zusatz></Punkt>"
        "<Punkt><Rechtswert>9</Rechtswert><Hochwert>9</Hochwert><PunktattributAbwasser>SMP</PunktattributAbwasser>"
        "</Punkt></Knoten></Geometriedaten>"));
    TGeometriedaten data = ReadGeometriedaten(doc.Daten(), {}, TXMLNode());
    QCOMPARE(data.arrKnoten.size(), qsizetype(2));
    data.arrKnoten[0].dZ = 2.5;
    data.arrKnoten[1] = pt("7/8:SMP");
    data.arrKnoten.append(pt("//1:GA"));
    WriteGeometriedaten(doc.Geometrie(), data);
    QCOMPARE(doc.Xml(),
             QStringLiteral("<Geometrie><GeoObjekttyp>L</GeoObjekttyp><Geometriedaten><Sonder>s</Sonder><Knoten><Punkt>"
                            "<Rechtswert>1.5</Rechtswert><Hochwert>2.25</Hochwert><Punkthoehe>2.500</Punkthoehe>"
                            "<PunktattributAbwasser>DMP</PunktattributAbwasser><Zusatz>z</Zusatz></Punkt><Punkt>"
                            "<Rechtswert>7.000</Rechtswert><Hochwert>8.000</Hochwert><PunktattributAbwasser>SMP"
                            "</PunktattributAbwasser></Punkt><Punkt><Punkthoehe>1.000</Punkthoehe>"
                            "<PunktattributAbwasser>GA</PunktattributAbwasser></Punkt></Knoten></Geometriedaten>"
                            "<CRSLage>x</CRSLage></Geometrie>"));
    // An empty list takes its element along.
    data.arrKnoten.clear();
    WriteGeometriedaten(doc.Geometrie(), data);
    QVERIFY(doc.Xml().contains(QLatin1String("<Geometriedaten><Sonder>s</Sonder></Geometriedaten>")));
}

void TestGeometriedaten::numbersOfPoints()
{
    // Knoten points are numbered from the coordinate list only (the first entry at the
    // position); edge points from the list, then from the connection points.
    TKoordArray list;
    for (const QString& d : {QStringLiteral("K1@1/1/1"), QStringLiteral("K2@1/1/1"), QStringLiteral("K3@2/2")}) {
        TKoord k = pt(d);
        list.append(k);
    }
    TXMLDocument doc;
    doc.setXml(QStringLiteral(
        "<Identifikation><Datenkollektive><Stammdatenkollektiv><AbwassertechnischeAnlage>"
        "<Objektbezeichnung>AP9</Objektbezeichnung><Objektart>2</Objektart><Knoten><KnotenTyp>1</KnotenTyp></Knoten>"
        "<Geometrie><Geometriedaten><Knoten><Punkt><Rechtswert>5</Rechtswert><Hochwert>5</Hochwert>"
        "<Punkthoehe>5</Punkthoehe></Punkt></Knoten></Geometriedaten></Geometrie></AbwassertechnischeAnlage>"
        "</Stammdatenkollektiv></Datenkollektive></Identifikation>"));
    TGeoDoc geo(QStringLiteral(
        "<Geometriedaten><Knoten><Punkt><Rechtswert>1.000</Rechtswert><Hochwert>1</Hochwert><Punkthoehe>1</Punkthoehe>"
        "</Punkt><Punkt><Rechtswert>2</Rechtswert><Hochwert>2</Hochwert></Punkt><Punkt><Rechtswert>5</Rechtswert>"
        "<Hochwert>5</Hochwert><Punkthoehe>5</Punkthoehe></Punkt></Knoten><Kanten><Kante><Start><Rechtswert>5"
        "</Rechtswert><Hochwert>5</Hochwert><Punkthoehe>5</Punkthoehe></Start><Ende><Rechtswert>2</Rechtswert>"
        "<Hochwert>2</Hochwert><Punkthoehe>0</Punkthoehe></Ende></Kante></Kanten></Geometriedaten>"));
    const TGeometriedaten data = ReadGeometriedaten(geo.Daten(), list, doc.root());
    QCOMPARE(data.arrKnoten.at(0).sNummer, QStringLiteral("K1"));
    QCOMPARE(data.arrKnoten.at(1).sNummer, QStringLiteral("K3"));
    QCOMPARE(data.arrKnoten.at(2).sNummer, QString());
    QCOMPARE(data.arrKanten.at(0).sNummer, QStringLiteral("AP9"));
    QCOMPARE(data.arrKanten.at(0).KanteType, ktStart);
    QCOMPARE(data.arrKanten.at(0).uKaEnde.sNummer, QString()); // a height of 0 is not "no height"
}

void TestGeometriedaten::readPoint_data()
{
    QTest::addColumn<QString>("children");
    QTest::addColumn<QList<double>>("xyz"); // crFloatEmpty: not given
    QTest::addColumn<QString>("attribut");
    QTest::addColumn<QList<int>>("codes");
    const double no = crFloatEmpty;
    QTest::newRow("plain") << "<Rechtswert>1.5</Rechtswert><Hochwert> 2 </Hochwert><Punkthoehe>3e1</Punkthoehe>"
                              "<PunktattributAbwasser>SMP</PunktattributAbwasser><Lagegenauigkeitsstufe>2"
                              "</Lagegenauigkeitsstufe><Hoehengenauigkeitsstufe>1</Hoehengenauigkeitsstufe>"
                           << QList<double>{1.5, 2.0, 30.0} << "SMP" << QList<int>{2, 1};
    QTest::newRow("not finite") << "<Rechtswert>inf</Rechtswert><Hochwert>nan</Hochwert><Punkthoehe>-inf</Punkthoehe>"
                                << QList<double>{no, no, no} << "" << QList<int>{-1, -1};
    QTest::newRow("unreadable") << "<Rechtswert>1.2.3</Rechtswert><Hochwert>abc</Hochwert><Punkthoehe/>"
                                   "<Lagegenauigkeitsstufe>x</Lagegenauigkeitsstufe>"
                                << QList<double>{no, no, no} << "" << QList<int>{-1, -1};
    QTest::newRow("the first of a name counts") << "<Rechtswert>7</Rechtswert><Hochwert>8</Hochwert>"
                                                   "<Rechtswert>9</Rechtswert>"
                                                << QList<double>{7.0, 8.0, no} << "" << QList<int>{-1, -1};
}

void TestGeometriedaten::readPoint()
{
    QFETCH(QString, children);
    QFETCH(QList<double>, xyz);
    QFETCH(QString, attribut);
    QFETCH(QList<int>, codes);
    TXMLDocument doc;
    doc.setXml(QStringLiteral("<Punkt>%1</Punkt>").arg(children));
    const TKoord k = ReadGeoPunkt(doc.root());
    QCOMPARE(QList<double>({k.dX, k.dY, k.dZ}), xyz);
    QCOMPARE(k.sPunktattributAbwasser, attribut);
    QCOMPARE(QList<int>({k.iLagegenauigkeitsstufe, k.iHoehengenauigkeitsstufe}), codes);
    QVERIFY(k.sNummer.isEmpty());
}

void TestGeometriedaten::problems_data()
{
    QTest::addColumn<TGeometriedaten>("data");
    QTest::addColumn<QStringList>("expected");
    const QString pa = QStringLiteral("Punktattribute (PA-Abwasser) in den %1-Geometriedaten dürfen nicht leer sein. "
                                      "Betroffen: %2.");
    QTest::newRow("complete") << TGeometriedaten{{pt("1/1:DMP"), pt("")},
                                                 {kante("1/1:SMP", "2/2:SMP"), EmptyKante()},
                                                 {{NewPolygonUID(), 1, {kante("1/1:GA", "2/2:GA", "1/2:GA")}}}}
                              << QStringList();
    QTest::newRow("points without attribute, named by line")
        << TGeometriedaten{{pt("1/1:"), pt("1/1:DMP"), pt("//5:-1")}, {}, {}}
        << QStringList{pa.arg("Knoten", "Zeile 1, Zeile 3")};
    QTest::newRow("edge points without attribute, by grid line")
        << TGeometriedaten{{}, {kante("1/1:SMP", "2/2:SMP"), kante("1/1:SMP", "2/2:", "3/3:")}, {}}
        << QStringList{pa.arg("Kanten", "Zeile 5, Zeile 6")};
    QTest::newRow("edge with one end")
        << TGeometriedaten{{}, {kante("1/1:SMP", ""), kante("", "2/2:SMP"), kante("", "", "3/3:SMP")}, {}}
        << QStringList{"Kante 1: Ende fehlt", "Kante 2: Start fehlt", "Kante 3: Start fehlt", "Kante 3: Ende fehlt"};
    QTest::newRow("polygon without art, without edges, with a bad edge")
        << TGeometriedaten{{},
                           {},
                           {{NewPolygonUID(), 2, {kante("1/1:GA", "2/2:GA")}},
                            {NewPolygonUID(), -1, {kante("1/1:GA", "2/2:GA")}},
                            {NewPolygonUID(), 0, {EmptyKante()}},
                            {NewPolygonUID(), 4, {kante("1/1:", "")}}}}
        << QStringList{pa.arg("Polygon", "Polygon 4 Zeile 1"), "Polygon 2: Polygonart fehlt",
                       "Polygon 3: Polygonart fehlt", "Polygon 3: Kante fehlt", "Polygon 4: Polygonart fehlt",
                       "Polygon 4, Kante 1: Ende fehlt"};
}

void TestGeometriedaten::problems()
{
    QFETCH(TGeometriedaten, data);
    QFETCH(QStringList, expected);
    QCOMPARE(GeometriedatenProblems(data), expected);
}

void TestGeometriedaten::newGeometryOfEveryKindValidates()
{
    // Objects of the official sample get new geometry of each GeoObjekttyp: a manhole points
    // ("P"), a pipe edges with and without circle centre and an open polyline ("L"), a
    // structure points, edges and polygons of each art ("F"). The file validates.
    if (TTestEnvironment::SharedDir().isEmpty())
        QSKIP("../shared/isybau is not there");
    TXMLDocument doc;
    doc.loadFromFile(TTestEnvironment::SampleFile());
    const TXMLNode stamm = FindStammdatenkollektiv(HeaderRoot(doc));
    const auto firstOf = [&stamm](int objektart, const QString& typElement, int typ) {
        for (TXMLNode ata = stamm.firstChildElement(QStringLiteral("AbwassertechnischeAnlage")); !ata.isNull();
             ata = ata.nextSiblingElement(QStringLiteral("AbwassertechnischeAnlage"))) {
            const TXMLNode kind = ata.firstChildElement(objektart == 1 ? QStringLiteral("Kante") : QStringLiteral("Knoten"));
            if (GetChildInt(ata, QStringLiteral("Objektart")) == objektart && GetChildInt(kind, typElement) == typ)
                return ata;
        }
        return TXMLNode();
    };
    const TXMLNode schacht = firstOf(2, QStringLiteral("KnotenTyp"), 0);
    const TXMLNode haltung = firstOf(1, QStringLiteral("KantenTyp"), 0);
    const TXMLNode bauwerk = firstOf(2, QStringLiteral("KnotenTyp"), 2);
    QVERIFY(!schacht.isNull() && !haltung.isNull() && !bauwerk.isNull());
    const QList<std::pair<TXMLNode, TGeometriedaten>> cases{
        {schacht, {{pt("3500000.1/5800000.2/100:DMP:1:1"), pt("3500000.1/5800000.2/97.5:SMP")}, {}, {}}},
        {haltung,
         {{},
          {kante("3500000/5800000/97.5:SMP:2:2", "3500010/5800000/97.4:SMP"),
           kante("3500010/5800000:RAP", "3500020/5800010:RAP", "3500010/5800010:RAP")},
          {{NewPolygonUID(), 3, {kante("3500000/5800000:GA", "3500005/5800000:GA")}}}}},
        {bauwerk,
         {{pt("3500100/5800100/101:DMP")},
          {kante("3500100/5800100:GA", "3500110/5800100:GA")},
          {{NewPolygonUID(), 2, {kante("3500100/5800100:GA", "3500110/5800100:GA"), kante("3500110/5800100:GA", "3500100/5800100:GA", "3500105/5800105:GA")}},
           {NewPolygonUID(), 1, {kante("3500102/5800102:GA", "3500104/5800102:GA")}},
           {NewPolygonUID(), 3, {kante("3500100/5800090:GA", "3500120/5800090:GA")}}}}}};
    for (const auto& [ata, data] : cases) {
        QCOMPARE(GeometriedatenProblems(data), QStringList());
        WriteGeometriedaten(ata.firstChildElement(QStringLiteral("Geometrie")), data);
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("neu.xml"));
    QVERIFY(doc.saveToFile(file));
    QStringList problems;
    for (const TSchemaProblem& p : CheckSchema(
             file, SchemaEntryFile(TTestEnvironment::SharedFile(QStringLiteral("isybau/xsd-2013-02")))))
        problems << p.text();
    QCOMPARE(problems, QStringList());
    // xmllint, the reference, agrees.
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        QSKIP("xmllint is not installed");
    const QStringList errors = XmllintErrors(file, TTestEnvironment::SchemaFile());
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestGeometriedaten)
#include "tst_geometriedaten.moc"
