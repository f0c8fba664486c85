/*
 * Checks the derivations that read positions, heights and depths out of an ISYBAU-style document
 * or out of grid lines. These cover a node's lid, bottom point and depth; an edge's length and
 * invert heights; node types; the bottom point near a cover; coordinate lookups by number;
 * differences between grid rows; manhole depth; and Strang. Document tests build XML from compact
 * strings through document, objekt and punkt and load it into fDoc. Pure functions get TKoord
 * arrays from koord or TGeoGridLine lists from gridLines. The shared TTestEnvironment collects
 * messages, which init clears before every row, and values not given are shown as "-" so they
 * never compare as 0.
 */
#include <QtTest>

#include "common/test_env.h"
#include "frame/conversions.h"
#include "geometry/ata_references.h"
#include "geometry/derivations.h"
#include "model/xml_document.h"
#include "model/xml_dom.h"

#include <cmath>
#include <memory>

namespace {

// Objects of a document, written compactly:
//   S:<nr>[:<depth>]   a manhole (KnotenTyp 0), with Schachttiefe when given
//   A:<nr>             a connection point (KnotenTyp 1)
//   B:<nr>             a structure (KnotenTyp 2)
//   K:<nr>             an edge (Objektart 1)
//   X:<nr>             a node with an unknown KnotenTyp
// followed by its Knoten points "|x/y/z/attribute" (attribute may be empty). Objects are
// separated by ";".
QString punkt(const QString& desc)
{
    // A point "x/y/z/attribute" such as "30/40//DMP" splits into four parts, and a missing part
    // reads as empty.
    const QStringList p = desc.split(QLatin1Char('/'));
    QString xml = QStringLiteral("<Punkt><Rechtswert>%1</Rechtswert><Hochwert>%2</Hochwert>")
                      .arg(p.value(0), p.value(1));
    // Height and attribute are written only when given, so a lid without Punkthoehe can be
    // described.
    if (!p.value(2).isEmpty())
        xml += QStringLiteral("<Punkthoehe>%1</Punkthoehe>").arg(p.value(2));
    if (!p.value(3).isEmpty())
        xml += QStringLiteral("<PunktattributAbwasser>%1</PunktattributAbwasser>").arg(p.value(3));
    // Every point carries Lagegenauigkeitsstufe 1 and Hoehengenauigkeitsstufe 2, which
    // schachtKoords expects to see copied.
    xml += QStringLiteral("<Lagegenauigkeitsstufe>1</Lagegenauigkeitsstufe><Hoehengenauigkeitsstufe>2</"
                          "Hoehengenauigkeitsstufe>");
    return xml + QStringLiteral("</Punkt>");
}

QString objekt(const QString& desc)
{
    // For "S:C:2.5|30/40/100/DMP" the head "S:C:2.5" is taken off, leaving one point description
    // in parts.
    QStringList parts = desc.split(QLatin1Char('|'));
    const QStringList head = parts.takeFirst().split(QLatin1Char(':'));
    const QString kind = head.value(0);
    QString xml = QStringLiteral("<AbwassertechnischeAnlage><Objektbezeichnung>%1</Objektbezeichnung>")
                      .arg(head.value(1));
    // An edge carries only KantenTyp 0 and no node data, but its points still go into Geometrie.
    if (kind == QLatin1String("K")) {
        xml += QStringLiteral("<Objektart>1</Objektart><Kante><KantenTyp>0</KantenTyp></Kante>");
    } else {
        // X: a node whose KnotenTyp is none of the standard's.
        const int typ = kind == QLatin1String("S")   ? 0
                        : kind == QLatin1String("A") ? 1
                        : kind == QLatin1String("B") ? 2
                                                     : 7;
        xml += QStringLiteral("<Objektart>2</Objektart><Knoten><KnotenTyp>%1</KnotenTyp>").arg(typ);
        // Only manholes get a Schacht element, with SchachtFunktion 1 and a Schachttiefe whenever
        // a third head field is present, even when that field is unreadable or negative.
        if (typ == 0) {
            xml += QStringLiteral("<Schacht><SchachtFunktion>1</SchachtFunktion>");
            if (!head.value(2).isEmpty())
                xml += QStringLiteral("<Schachttiefe>%1</Schachttiefe>").arg(head.value(2));
            xml += QStringLiteral("</Schacht>");
        }
        xml += QStringLiteral("</Knoten>");
    }
    // Geometrie is written only for objects with points, so "S:S2" is a manhole without any.
    if (!parts.isEmpty()) {
        xml += QStringLiteral("<Geometrie><Geometriedaten><Knoten>");
        for (const QString& p : std::as_const(parts))
            xml += punkt(p);
        xml += QStringLiteral("</Knoten></Geometriedaten></Geometrie>");
    }
    return xml + QStringLiteral("</AbwassertechnischeAnlage>");
}

QString document(const QString& objects)
{
    QString xml =
        QStringLiteral("<Identifikation><Datenkollektive><Stammdatenkollektiv><Kennung>STA01</Kennung>");
    const QStringList descs = objects.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& desc : descs)
        xml += objekt(desc);
    return xml + QStringLiteral("</Stammdatenkollektiv></Datenkollektive></Identifikation>");
}

// Builds a bare coordinate: z defaults to 0 and the other TKoord fields keep their defaults.
TKoord koord(const QString& nummer, double x, double y, double z = 0.0)
{
    TKoord k;
    k.sNummer = nummer;
    k.dX = x;
    k.dY = y;
    k.dZ = z;
    return k;
}

// A value of a derivation as the tests compare it: "-" when not found.
QString shown(double value)
{
    // Uses three decimals, so 97.5 shows as "97.500".
    return IsGivenValue(value) ? QString::number(value, 'f', 3) : QStringLiteral("-");
}

} // namespace

class TestDerivations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void koordFromKnoten_data();
    void koordFromKnoten();
    void kanteLaenge_data();
    void kanteLaenge();
    void kanteLaengeWithCommaSeparator();
    void knotenTyp_data();
    void knotenTyp();
    void findSMP_data();
    void findSMP();
    void schachtKoords();
    void koordByNummer_data();
    void koordByNummer();
    void apKoordNr();
    void lookupsLeaveDocumentAlone();
    void schachtTiefeDiff_data();
    void schachtTiefeDiff();
    void haltungHoehenDiff_data();
    void haltungHoehenDiff();
    void deriveSchachttiefe_data();
    void deriveSchachttiefe();
    void strang();

private:
    // Replaces the whole document, so each row starts with only its own objects.
    void load(const QString& objects) { fDoc.setXml(document(objects)); }

    // Created with the test object and shared by all test functions; the message checks read its
    // message list.
    std::unique_ptr<TTestEnvironment> fEnv = std::make_unique<TTestEnvironment>();
    TXMLDocument fDoc;
};

void TestDerivations::init()
{
    // Qt calls this before each test function and each data row, so message counts are per row.
    fEnv->Messages().ClearMessages();
}

void TestDerivations::koordFromKnoten_data()
{
    QTest::addColumn<QString>("objects");
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("lid");    // x y z
    QTest::addColumn<QString>("bottom"); // x y z
    QTest::addColumn<QString>("depth");
    QTest::addColumn<bool>("message");

    // Manhole S1 has depth 2.50, a DMP point as lid and an SMP point as bottom. There is no
    // message because a depth can be found.
    QTest::newRow("manhole lid and bottom") << "S:S1:2.50|1/2/100/DMP|1.1/2.1/97.5/SMP"
                                            << "S1"
                                            << "1.000 2.000 100.000"
                                            << "1.100 2.100 97.500"
                                            << "2.500" << false;
    // Later DMP and SMP points replace the earlier ones. Depth stays "-" since none is written,
    // yet there is no message because a bottom point exists.
    QTest::newRow("later points of an attribute replace earlier ones")
        << "S:S1|0/0/100/DMP|0/0/98/SMP|5/5/101/DMP|5/5/97/SMP"
        << "S1"
        << "5.000 5.000 101.000"
        << "5.000 5.000 97.000"
        << "-" << false;
    // Neither an empty attribute nor AP marks a lid or bottom on a manhole, but the written depth
    // alone keeps the message away.
    QTest::newRow("points without a manhole attribute are no lid") << "S:S1:1.5|0/0/100/|0/0/99/AP"
                                                                   << "S1"
                                                                   << "- - -"
                                                                   << "- - -"
                                                                   << "1.500" << false;
    // No depth and no bottom point give the message, while the lid is still returned.
    QTest::newRow("manhole with neither depth nor bottom point") << "S:S1|0/0/100/DMP"
                                                                 << "S1"
                                                                 << "0.000 0.000 100.000"
                                                                 << "- - -"
                                                                 << "-" << true;
    // A depth that is not given stays not given; it never reads as 0.
    QTest::newRow("depth -1 is not given") << "S:S1:-1|0/0/100/DMP"
                                           << "S1"
                                           << "0.000 0.000 100.000"
                                           << "- - -"
                                           << "-" << true;
    // An unreadable depth counts as not given, but the SMP point keeps the message away.
    QTest::newRow("unreadable depth is not given") << "S:S1:tief|0/0/100/DMP|0/0/98/SMP"
                                                   << "S1"
                                                   << "0.000 0.000 100.000"
                                                   << "0.000 0.000 98.000"
                                                   << "-" << false;
    // A negative depth is returned as written and, being given, raises no message.
    QTest::newRow("negative depth kept as given") << "S:S1:-2.5|0/0/100/DMP"
                                                  << "S1"
                                                  << "0.000 0.000 100.000"
                                                  << "- - -"
                                                  << "-2.500" << false;
    // A connection point takes its highest point (z 12) as lid and its lowest (z 8) as bottom,
    // whatever their attributes.
    QTest::newRow("connection point: highest and lowest point") << "A:AP1|1/1/10/|2/2/12/|3/3/8/"
                                                                << "AP1"
                                                                << "2.000 2.000 12.000"
                                                                << "3.000 3.000 8.000"
                                                                << "-" << false;
    // A structure gives neither points nor depth, so the message is raised.
    QTest::newRow("structure gives no points") << "B:BW1|1/1/10/DMP"
                                               << "BW1"
                                               << "- - -"
                                               << "- - -"
                                               << "-" << true;
    QTest::newRow("unknown number") << "S:S1:2|0/0/100/DMP"
                                    << "S2"
                                    << "- - -"
                                    << "- - -"
                                    << "-" << true;
    QTest::newRow("number compared exactly") << "S:S1:2|0/0/100/DMP"
                                             << "s1"
                                             << "- - -"
                                             << "- - -"
                                             << "-" << true;
    // With two manholes named S1, the second one's points and depth 3 are returned.
    QTest::newRow("last object of a number wins") << "S:S1:2|0/0/100/DMP;S:S1:3|7/7/50/DMP|7/7/47/SMP"
                                                  << "S1"
                                                  << "7.000 7.000 50.000"
                                                  << "7.000 7.000 47.000"
                                                  << "3.000" << false;
    // The edge named S1 is not a node, so its SMP point does not become the manhole's bottom.
    QTest::newRow("an edge of the same number is no node") << "S:S1:2|0/0/100/DMP;K:S1|9/9/9/SMP"
                                                           << "S1"
                                                           << "0.000 0.000 100.000"
                                                           << "- - -"
                                                           << "2.000" << false;
}

void TestDerivations::koordFromKnoten()
{
    QFETCH(QString, objects);
    QFETCH(QString, nummer);
    QFETCH(QString, lid);
    QFETCH(QString, bottom);
    QFETCH(QString, depth);
    QFETCH(bool, message);
    load(objects);
    const TTempATA t = GetKoordFromKnoten(fDoc.root(), nummer);
    QCOMPARE(QStringList({shown(t.Geo.dX), shown(t.Geo.dY), shown(t.Geo.dZ)}).join(QLatin1Char(' ')), lid);
    QCOMPARE(QStringList({shown(t.GeoSMP.dX), shown(t.GeoSMP.dY), shown(t.GeoSMP.dZ)}).join(QLatin1Char(' ')),
             bottom);
    QCOMPARE(shown(t.dSchachttiefe), depth);
    // The expected message names the number that was asked for, including unknown or differently
    // cased ones.
    const QString text =
        QStringLiteral("Die Schachttiefe für das Objekt %1 ist nicht aus den Knotendaten ermittelbar. "
                       "Der Datensatz kann so nicht gespeichert werden!")
            .arg(nummer);
    QCOMPARE(fEnv->MessageTexts(), message ? QStringList{text} : QStringList());
}

void TestDerivations::kanteLaenge_data()
{
    QTest::addColumn<QString>("zulauf");
    QTest::addColumn<QString>("ablauf");
    QTest::addColumn<QString>("sohleZulauf");
    QTest::addColumn<QString>("sohleAblauf");
    QTest::addColumn<QString>("newZulauf");
    QTest::addColumn<QString>("newAblauf");
    QTest::addColumn<QString>("laenge");
    QTest::addColumn<int>("messageCount");

    // A at (0,0) has bottom 98.2 and B at (30,40) has 97.9. The plan distance is 50, and the
    // length sqrt(50² + 0.3²) = 50.0009 is shown with two decimals as "50.00"; derived inverts
    // come back with three decimals.
    QTest::newRow("both ends from bottom points") << "A"
                                                  << "B"
                                                  << ""
                                                  << ""
                                                  << "98.200"
                                                  << "97.900"
                                                  << "50.00" << 0;
    // C has depth 2.5 and no bottom point, so its invert is the lid height minus the depth, 100 -
    // 2.5 = 97.5.
    QTest::newRow("lid height minus manhole depth") << "A"
                                                    << "C"
                                                    << ""
                                                    << ""
                                                    << "98.200"
                                                    << "97.500"
                                                    << "50.00" << 0;
    // A typed inlet invert is not derived again, so newZulauf stays empty, but it still enters the
    // length: dz = 99 - 97.9 = 1.1 gives sqrt(2501.21) = 50.012, shown as "50.01".
    QTest::newRow("typed heights are kept") << "A"
                                            << "B"
                                            << "99.000"
                                            << ""
                                            << ""
                                            << "97.900"
                                            << "50.01" << 0;
    // The comma is read as a decimal point: 99.5 - 97.9 = 1.6 gives sqrt(2502.56) = 50.026, shown
    // as "50.03".
    QTest::newRow("comma typed for the point") << "A"
                                               << "B"
                                               << "99,5"
                                               << ""
                                               << ""
                                               << "97.900"
                                               << "50.03" << 0;
    QTest::newRow("unreadable height counts as not given") << "A"
                                                           << "B"
                                                           << "x"
                                                           << ""
                                                           << "98.200"
                                                           << "97.900"
                                                           << "50.00" << 0;
    // P is a connection point whose only point, at height 99, serves as its invert; dz 0.8 gives
    // 50.006, shown as "50.01".
    QTest::newRow("connection point as outlet") << "A"
                                                << "P"
                                                << ""
                                                << ""
                                                << "98.200"
                                                << "99.000"
                                                << "50.01" << 0;
    // Without an outlet, only the inlet invert is derived, with no length and no message.
    QTest::newRow("only an inlet node") << "A"
                                        << ""
                                        << ""
                                        << ""
                                        << "98.200"
                                        << ""
                                        << "" << 0;
    // D has neither depth nor bottom point, so the outlet stays empty and one message is counted.
    QTest::newRow("node without depth or bottom point") << "A"
                                                        << "D"
                                                        << ""
                                                        << ""
                                                        << "98.200"
                                                        << ""
                                                        << "" << 1;
    // A depth of 0 derives no invert and is treated as missing, with a message.
    QTest::newRow("manhole depth 0 derives nothing") << "A"
                                                     << "E"
                                                     << ""
                                                     << ""
                                                     << "98.200"
                                                     << ""
                                                     << "" << 1;
    // Z is not in the document, so the outlet stays empty with one message.
    QTest::newRow("unknown node") << "A"
                                  << "Z"
                                  << ""
                                  << ""
                                  << "98.200"
                                  << ""
                                  << "" << 1;
    // Values that are not given never enter as 0: the invert is derived anew or not at all.
    QTest::newRow("invert typed as -1 is derived") << "A"
                                                   << "B"
                                                   << "-1"
                                                   << ""
                                                   << "98.200"
                                                   << "97.900"
                                                   << "50.00" << 0;
    // An outlet invert typed as the empty-height marker is derived anew as 97.900. Likewise, an
    // inlet typed as -1 in the row before is derived as 98.200.
    QTest::newRow("invert typed as the empty height is derived") << "A"
                                                                 << "B"
                                                                 << ""
                                                                 << "-10000000000"
                                                                 << "98.200"
                                                                 << "97.900"
                                                                 << "50.00" << 0;
    // F's depth -1 is no depth, so there is no invert from the lid and a message is raised.
    QTest::newRow("depth -1 gives no invert from the lid") << "A"
                                                           << "F"
                                                           << ""
                                                           << ""
                                                           << "98.200"
                                                           << ""
                                                           << "" << 1;
    // H has depth 2.5 but a lid without height, so no invert follows, and the given depth keeps
    // the message away.
    QTest::newRow("lid without height gives no invert") << "A"
                                                        << "H"
                                                        << ""
                                                        << ""
                                                        << "98.200"
                                                        << ""
                                                        << "" << 0;
    // Even with the outlet invert typed, H yields no length and no message.
    QTest::newRow("typed outlet invert with a node of no points") << "A"
                                                                  << "H"
                                                                  << ""
                                                                  << "97.5"
                                                                  << "98.200"
                                                                  << ""
                                                                  << "" << 0;
    // N's depth -2.5 is used by its size: 100 - 2.5 = 97.5.
    QTest::newRow("negative depth counts by its size") << "A"
                                                       << "N"
                                                       << ""
                                                       << ""
                                                       << "98.200"
                                                       << "97.500"
                                                       << "50.00" << 0;
    // Inlet and outlet at the same position give zero distance, so no length is produced.
    QTest::newRow("same position gives no length") << "A"
                                                   << "A"
                                                   << ""
                                                   << ""
                                                   << "98.200"
                                                   << "98.200"
                                                   << "" << 0;
}

void TestDerivations::kanteLaenge()
{
    QFETCH(QString, zulauf);
    QFETCH(QString, ablauf);
    QFETCH(QString, sohleZulauf);
    QFETCH(QString, sohleAblauf);
    QFETCH(QString, newZulauf);
    QFETCH(QString, newAblauf);
    QFETCH(QString, laenge);
    QFETCH(int, messageCount);
    // This network is shared by every row: A and B have bottom points; C, E, F, H and N are
    // manholes with depths 2.5, 0, -1, 2.5 (lid without height) and -2.5; D has no depth; P is a
    // connection point at 99. Every node except A lies at (30,40).
    load(QStringLiteral("S:A|0/0/100/DMP|0/0/98.2/SMP;S:B|30/40/100/DMP|30/40/97.9/SMP;S:C:2.5|30/40/100/DMP;"
                        "S:D|30/40/100/DMP;S:E:0|30/40/100/DMP;A:P|30/40/99/;S:F:-1|30/40/100/DMP;"
                        "S:H:2.5|30/40//DMP;S:N:-2.5|30/40/100/DMP"));
    const TKanteLaengeResult r =
        CalcKanteLaenge(fDoc.root(), TKanteLaengeInput{zulauf, ablauf, sohleZulauf, sohleAblauf});
    QCOMPARE(r.sSohlhoeheZulauf, newZulauf);
    QCOMPARE(r.sSohlhoeheAblauf, newAblauf);
    QCOMPARE(r.sLaenge, laenge);
    QCOMPARE(fEnv->MessageTexts().size(), messageCount);
}

void TestDerivations::kanteLaengeWithCommaSeparator()
{
    // Derived values go into fields, so they carry the working separator; a point typed in
    // its place still counts.
    const TDecimalSeparatorScope comma(QLatin1Char(','));
    load(QStringLiteral("S:A|0/0/100/DMP|0/0/98.2/SMP;S:B|30/40/100/DMP|30/40/97.9/SMP"));
    TKanteLaengeResult r = CalcKanteLaenge(fDoc.root(), TKanteLaengeInput{"A", "B", "", ""});
    // While the scope object lives, derived values come back with a comma.
    QCOMPARE(r.sSohlhoeheZulauf, QStringLiteral("98,200"));
    QCOMPARE(r.sSohlhoeheAblauf, QStringLiteral("97,900"));
    QCOMPARE(r.sLaenge, QStringLiteral("50,00"));
    // A typed "99.5" with a point is still read as 99.5. It is kept, so the inlet is not derived
    // again, and the length is 50.03 as in the point case.
    r = CalcKanteLaenge(fDoc.root(), TKanteLaengeInput{"A", "B", "99.5", ""});
    QCOMPARE(r.sSohlhoeheZulauf, QString());
    QCOMPARE(r.sLaenge, QStringLiteral("50,03"));
}

void TestDerivations::knotenTyp_data()
{
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("typ");

    QTest::newRow("manhole") << "S1"
                             << "0";
    QTest::newRow("connection point") << "A1"
                                      << "1";
    QTest::newRow("structure") << "B1"
                               << "2";
    // An edge, KnotenTyp 7, an absent number and an empty number all give an empty type.
    QTest::newRow("edge") << "K1"
                          << "";
    QTest::newRow("unknown KnotenTyp") << "X1"
                                       << "";
    QTest::newRow("no such object") << "S9"
                                    << "";
    QTest::newRow("empty number") << ""
                                  << "";
    // D1 exists as a manhole and then as a connection point; the later one gives "1".
    QTest::newRow("the last of a number decides") << "D1"
                                                  << "1";
}

void TestDerivations::knotenTyp()
{
    QFETCH(QString, nummer);
    QFETCH(QString, typ);
    // S1, A1 and B1 carry the three known KnotenTyp values, K1 is an edge and X1 has KnotenTyp 7.
    load(QStringLiteral("S:S1;A:A1;B:B1;K:K1;X:X1;S:D1;A:D1"));
    QCOMPARE(GetKnotenZulaufTyp(fDoc.root(), nummer), typ);
}

void TestDerivations::findSMP_data()
{
    // The cover point 100 lies at (0, 0); the catch radius is 1 m. A listed point
    // "nr@x/y" carries "s" when it is flagged as bottom point.
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("found");

    // The point at (0.5, 0.5) is about 0.71 m from the cover, within reach.
    QTest::newRow("one bottom point in reach") << "101@0.5/0.5s"
                                               << "101";
    // Two flagged points in reach leave the choice open, so none is returned.
    QTest::newRow("two bottom points in reach") << "101@0.5/0.5s;102@-0.3/0s"
                                                << "";
    QTest::newRow("own number is not taken") << "100@0.2/0s"
                                             << "";
    QTest::newRow("own number beside another") << "100@0.2/0s;101@0.5/0s"
                                               << "101";
    // The distance sqrt(1.0² + 0.5²) ≈ 1.118 exceeds the radius.
    QTest::newRow("out of reach") << "101@1.0/0.5s"
                                  << "";
    // The distance sqrt(0.36 + 0.64) is exactly 1.0, which still counts as in reach.
    QTest::newRow("exactly at the radius") << "101@0.6/0.8s"
                                           << "101";
    QTest::newRow("not flagged as bottom point") << "101@0.5/0.5"
                                                 << "";
    // 102 is flagged but out of reach, so 101 stays the only candidate.
    QTest::newRow("one far away does not count") << "101@0.5/0s;102@5/5s"
                                                 << "101";
}

void TestDerivations::findSMP()
{
    QFETCH(QString, list);
    QFETCH(QString, found);
    TKoordArray koords;
    // The cover 100 at (0,0), height 100, is flagged IstDeckel, and FindSMP searches the other
    // points around it.
    TKoord cover = koord(QStringLiteral("100"), 0, 0, 100);
    cover.IstDeckel = true;
    koords << cover;
    const QStringList descs = list.split(QLatin1Char(';'));
    for (const QString& desc : descs) {
        QString pos = desc.section(QLatin1Char('@'), 1);
        // A trailing "s" flags a bottom point and is stripped before the coordinates are parsed;
        // every listed point sits at z 98.
        const bool sohle = pos.endsWith(QLatin1Char('s'));
        pos.remove(QLatin1Char('s'));
        TKoord k = koord(desc.section(QLatin1Char('@'), 0, 0), pos.section(QLatin1Char('/'), 0, 0).toDouble(),
                         pos.section(QLatin1Char('/'), 1).toDouble(), 98.0);
        k.IstSohle = sohle;
        koords << k;
    }
    // An empty optional is compared as an empty number.
    const std::optional<TKoord> smp = FindSMP(koords, cover, 1.0);
    QCOMPARE(smp ? smp->sNummer : QString(), found);
}

void TestDerivations::schachtKoords()
{
    // S1 has a DMP point at z 100 and an SMP point at z 97.5, S2 has no points, and A1 is a
    // connection point.
    load(QStringLiteral("S:S1|1/2/100/DMP|1/2/97.5/SMP;S:S2;A:A1|1/2/100/"));
    // The list holds P2 before P1. The test expects the lid first with the list's number P1 and
    // the attribute DMP, and the bottom second with height 97.5 and the accuracy levels 1 and 2
    // that punkt writes.
    const TKoordArray list = {koord(QStringLiteral("P2"), 1, 2, 97.5),
                              koord(QStringLiteral("P1"), 1, 2, 100)};

    std::array<TKoord, 2> koords;
    QVERIFY(GetSchachtKoords(fDoc.root(), list, QStringLiteral("S1"), koords));
    QCOMPARE(koords[0].sNummer, QStringLiteral("P1"));
    QCOMPARE(koords[0].sPunktattributAbwasser, QStringLiteral("DMP"));
    QCOMPARE(koords[1].sNummer, QStringLiteral("P2"));
    QCOMPARE(koords[1].dZ, 97.5);
    QCOMPARE(koords[1].iLagegenauigkeitsstufe, 1);
    QCOMPARE(koords[1].iHoehengenauigkeitsstufe, 2);

    // Not a manhole, or one without points: the array is left as it was.
    for (const QString& nummer : {QStringLiteral("A1"), QStringLiteral("S2"), QStringLiteral("S9")}) {
        koords[0].sNummer = QStringLiteral("unverändert");
        QVERIFY(!GetSchachtKoords(fDoc.root(), list, nummer, koords));
        QCOMPARE(koords[0].sNummer, QStringLiteral("unverändert"));
    }

    // For a manhole, GetSchachtKoord returns the manhole's number with the bottom height 97.5. For
    // a connection point it returns an empty number, while GetAPKoord finds it.
    const TKoord last = GetSchachtKoord(fDoc.root(), QStringLiteral("S1"));
    QCOMPARE(last.sNummer, QStringLiteral("S1"));
    QCOMPARE(last.dZ, 97.5);
    QVERIFY(GetSchachtKoord(fDoc.root(), QStringLiteral("A1")).sNummer.isEmpty());
    QCOMPARE(GetAPKoord(fDoc.root(), QStringLiteral("A1")).sNummer, QStringLiteral("A1"));
}

void TestDerivations::koordByNummer_data()
{
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("height");

    // The list entry 10 at z 1 wins over manhole 10 at z 9.
    QTest::newRow("coordinate list first") << "10"
                                           << "1.000";
    // The number asked for is trimmed before it is matched against the list.
    QTest::newRow("listed number trimmed") << " 10 "
                                           << "1.000";
    QTest::newRow("then a manhole") << "20"
                                    << "2.000";
    QTest::newRow("then a connection point") << "30"
                                             << "3.000";
    QTest::newRow("unknown") << "40"
                             << "-";
    QTest::newRow("empty") << ""
                           << "-";
}

void TestDerivations::koordByNummer()
{
    QFETCH(QString, nummer);
    QFETCH(QString, height);
    load(QStringLiteral("S:10|9/9/9/DMP;S:20|2/2/2/DMP;A:30|3/3/3/"));
    const TKoordArray list = {koord(QStringLiteral("10"), 1, 1, 1)};
    QCOMPARE(shown(GetKoordByNummer(fDoc.root(), list, nummer).dZ), height);
}

void TestDerivations::apKoordNr()
{
    load(QStringLiteral("A:AP1|1/1/1/;A:AP2|5/5/5/|1/1/1/;S:S9|1/1/1/DMP"));
    // AP1, AP2 and manhole S9 all have a point at (1,1,1); the test expects AP2, not AP1 or the
    // manhole.
    QCOMPARE(GetAPKoordNr(fDoc.root(), koord(QString(), 1, 1, 1)), QStringLiteral("AP2"));
    // A height difference of 1e-9 still matches, while 0.001 does not.
    QCOMPARE(GetAPKoordNr(fDoc.root(), koord(QString(), 1, 1, 1 + 1e-9)), QStringLiteral("AP2"));
    QCOMPARE(GetAPKoordNr(fDoc.root(), koord(QString(), 1, 1, 1.001)), QString());
    QCOMPARE(GetAPKoordNr(fDoc.root(), koord(QString(), 5, 5, 5)), QStringLiteral("AP2"));

    // The reference index keeps the same points without walking the document, and forgets
    // those of a connection point it is told is gone.
    const auto shownPoints = [](const QList<TAPPunkt>& points) {
        QStringList list;
        for (const TAPPunkt& p : points)
            list << QStringLiteral("%1@%2").arg(p.sNummer).arg(p.uKoord.dX);
        return list;
    };
    TATAReferences index;
    index.Build(FindStammdatenkollektiv(fDoc.root()));
    QCOMPARE(shownPoints(index.APPunkte()), shownPoints(APPunkte(fDoc.root())));
    // There is one entry per connection point's point, in document order: AP1's point, then AP2's
    // two points.
    QCOMPARE(shownPoints(index.APPunkte()), (QStringList{"AP1@1", "AP2@5", "AP2@1"}));
    // Objektart 2 is passed because AP2 is a node.
    index.RemoveObject(QStringLiteral("AP2"), 2);
    QCOMPARE(shownPoints(index.APPunkte()), QStringList{"AP1@1"});
}

void TestDerivations::lookupsLeaveDocumentAlone()
{
    // A document without collectives holds no objects; looking for one must not add any
    // element (an empty Stammdatenkollektiv is not valid ISYBAU).
    fDoc.setXml(QStringLiteral("<Identifikation><Admindaten/></Identifikation>"));
    // The serialized XML before and after the lookups must be identical.
    const QString before = fDoc.toXml();
    QCOMPARE(GetKnotenZulaufTyp(fDoc.root(), QStringLiteral("S1")), QString());
    GetKoordFromKnoten(fDoc.root(), QStringLiteral("S1"));
    CalcKanteLaenge(fDoc.root(), TKanteLaengeInput{"S1", "S2", "", ""});
    QCOMPARE(fDoc.toXml(), before);
}

namespace {

// Grid lines written compactly: "height/attribute/difference" per line, lines separated by
// ";"; an empty part is an empty cell.
QList<TGeoGridLine> gridLines(const QString& desc)
{
    // Only lines with a height get Rechtswert 1.000 and Hochwert 2.000, so an empty height also
    // leaves the position empty. "98/SMP/-2" gives height 98, attribute SMP and difference -2.
    QList<TGeoGridLine> lines;
    const QStringList parts = desc.split(QLatin1Char(';'));
    for (const QString& part : parts) {
        const QStringList cells = part.split(QLatin1Char('/'));
        TGeoGridLine line;
        line.sPunkthoehe = cells.value(0);
        line.sPunktattributAbwasser = cells.value(1);
        line.sHoehendifferenz = cells.value(2);
        if (!line.sPunkthoehe.isEmpty()) {
            line.sRechtswert = QStringLiteral("1.000");
            line.sHochwert = QStringLiteral("2.000");
        }
        lines.append(line);
    }
    return lines;
}

} // namespace

void TestDerivations::schachtTiefeDiff_data()
{
    QTest::addColumn<QString>("lines");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("text");

    // Lines pair up as rows 1 and 2, then 3 and 4. Either row of a pair targets its second row,
    // whose text is lower minus upper height with two decimals: 97.660 - 100.000 = -2.34.
    QTest::newRow("chosen in the first line") << "100.000;97.660" << 1 << 2 << "-2.34";
    QTest::newRow("chosen in the second line") << "100.000;97.660" << 2 << 2 << "-2.34";
    QTest::newRow("row below 1 counts as 1") << "100.000;98" << 0 << 2 << "-2.00";
    // Row 3 pairs with row 4, which does not exist, so the target is 0 and the text empty.
    QTest::newRow("no line below the third") << "100;98;97.5" << 3 << 0 << "";
    QTest::newRow("the line below the third") << "100;98;97.5;96.25" << 3 << 4 << "-1.25";
    // With a height missing, the target row is still named but no difference is written.
    QTest::newRow("missing height: no difference") << "100.000;" << 1 << 2 << "";
    QTest::newRow("upper height missing") << ";97.5" << 1 << 2 << "";
    // The empty-height marker counts as no height.
    QTest::newRow("empty height marker is not a height") << "-10000000000;97.5" << 1 << 2 << "";
    QTest::newRow("one line only") << "100.000" << 1 << 0 << "";
}

void TestDerivations::schachtTiefeDiff()
{
    QFETCH(QString, lines);
    QFETCH(int, row);
    QFETCH(int, target);
    QFETCH(QString, text);
    const TGridDiff d = CalcSchachtTiefe(gridLines(lines), row);
    QCOMPARE(d.iRow, target);
    QCOMPARE(d.sText, text);
}

void TestDerivations::haltungHoehenDiff_data()
{
    // Three lines per edge: start, end, circle centre (empty for a straight edge).
    QTest::addColumn<QString>("lines");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("text");

    // Rows 1 to 3 target row 2 and rows 4 to 6 target row 5. The text is end minus start height
    // with three decimals, 97.900 - 98.200 = -0.300.
    QTest::newRow("straight: chosen at the start") << "98.200;97.900;" << 1 << 2 << "-0.300";
    QTest::newRow("straight: chosen at the end") << "98.200;97.900;" << 2 << 2 << "-0.300";
    QTest::newRow("arc: centre height does not count") << "98.200;97.900;120.000" << 3 << 2 << "-0.300";
    QTest::newRow("arc: chosen at the end") << "98.200;97.900;120.000" << 2 << 2 << "-0.300";
    QTest::newRow("second edge") << "98.200;97.900;;97.900;97.100;" << 4 << 5 << "-0.800";
    QTest::newRow("second edge, arc centre chosen")
        << "98.200;97.900;;97.900;97.100;50" << 6 << 5 << "-0.800";
    // A rising edge gives a positive difference, written without a sign.
    QTest::newRow("rising edge") << "97.000;97.250;" << 1 << 2 << "0.250";
    QTest::newRow("end height missing") << "98.200;;" << 1 << 2 << "";
    QTest::newRow("start height missing, arc") << ";97.900;99" << 2 << 2 << "";
    QTest::newRow("no end line") << "98.200" << 1 << 0 << "";
    // Row 7 lies beyond the three lines, so the target is 0.
    QTest::newRow("row outside the grid") << "98.200;97.900;" << 7 << 0 << "";
}

void TestDerivations::haltungHoehenDiff()
{
    QFETCH(QString, lines);
    QFETCH(int, row);
    QFETCH(int, target);
    QFETCH(QString, text);
    const TGridDiff d = CalcHaltungHoehenDiff(gridLines(lines), row);
    QCOMPARE(d.iRow, target);
    QCOMPARE(d.sText, text);
}

void TestDerivations::deriveSchachttiefe_data()
{
    QTest::addColumn<QString>("depth");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<bool>("given");
    QTest::addColumn<bool>("fromGrid");
    QTest::addColumn<QString>("text");

    // A positive depth is given as typed, so no text replaces it.
    QTest::newRow("positive depth stays") << "2.5"
                                          << "" << true << false << "";
    // A negative depth counts as given and is rewritten by its size with two decimals.
    QTest::newRow("negative depth turned positive") << "-2.5"
                                                    << "" << true << false << "2.50";
    // The comma is read as a decimal point, and 2.345 comes back as "2.35".
    QTest::newRow("comma typed") << "-2,345"
                                 << "" << true << false << "2.35";
    // With no usable depth, the value comes from the Hoehendifferenz of the SMP line with its sign
    // dropped, so -1.87 gives "1.87" and bFromGrid is set.
    QTest::newRow("empty depth from the SMP line") << ""
                                                   << "100/DMP/;98.13/SMP/-1.87" << true << true << "1.87";
    QTest::newRow("-1 is no depth") << "-1"
                                    << "100/DMP/;98.13/SMP/-1.87" << true << true << "1.87";
    QTest::newRow("unreadable is no depth") << "tief"
                                            << "100/DMP/;98.13/SMP/-1.87" << true << true << "1.87";
    // Of two SMP lines the last counts: -3.004 gives "3.00".
    QTest::newRow("last SMP line wins") << ""
                                        << "100/DMP/;98/SMP/-2;97/SMP/-3.004" << true << true << "3.00";
    QTest::newRow("SMP without difference") << ""
                                            << "100/DMP/;98/SMP/" << false << false << "";
    // A difference on a line of another attribute is not used.
    QTest::newRow("difference of another attribute") << ""
                                                     << "100/DMP/;98/AP/-2" << false << false << "";
    QTest::newRow("nothing at all") << ""
                                    << "" << false << false << "";
}

void TestDerivations::deriveSchachttiefe()
{
    QFETCH(QString, depth);
    QFETCH(QString, lines);
    QFETCH(bool, given);
    QFETCH(bool, fromGrid);
    QFETCH(QString, text);
    // An empty description stands for an empty list rather than a list with one empty line.
    const TSchachttiefe r =
        DeriveSchachttiefe(depth, lines.isEmpty() ? QList<TGeoGridLine>() : gridLines(lines));
    QCOMPARE(r.bGiven, given);
    QCOMPARE(r.bFromGrid, fromGrid);
    QCOMPARE(r.sText, text);
}

void TestDerivations::strang()
{
    // With only a manhole, GetStrang gives an empty result for ST1. After the connection point A1
    // is added it returns ST1, and an empty name gives an empty result.
    load(QStringLiteral("S:S1|0/0/100/DMP"));
    QCOMPARE(GetStrang(fDoc.root(), QStringLiteral("ST1")), QString());
    load(QStringLiteral("S:S1|0/0/100/DMP;A:A1|1/1/1/"));
    QCOMPARE(GetStrang(fDoc.root(), QStringLiteral("ST1")), QStringLiteral("ST1"));
    QCOMPARE(GetStrang(fDoc.root(), QString()), QString());
}

QTEST_GUILESS_MAIN(TestDerivations)
#include "tst_derivations.moc"
