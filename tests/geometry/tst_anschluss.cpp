/*
 * Tests the placing of a connection point along a pipe's edges. CalcAPAufHaltung walks straight
 * and arc edges to a distance and interpolates the height. KantenLaenge and KantenLaenge2D measure
 * the run, and AbstandAufHaltung projects a point back to a distance. ApplyAPAufHaltung writes a
 * result into a geometry's first node, and HaltungKanten reads edges from an XML document. Edges
 * are written as compact strings parsed by pt and kanten. Heights left out stay not given, which
 * several rows use to check that missing data carries through instead of becoming zero.
 */
#include "common/test_env.h"
#include "geometry/anschluss.h"
#include "geometry/derivations.h"
#include "model/xml_document.h"
#include "model/xml_dom.h"

#include <QtTest>

#include <cmath>
#include <numbers>

namespace {

// "x/y/z" (z may be empty: not given).
TKoord pt(const QString& desc)
{
    // Starts from an empty coordinate, so fields the string does not set keep their empty
    // defaults.
    TKoord k = EmptyGeoKoord();
    const QStringList p = desc.split(QLatin1Char('/'));
    // An empty component becomes crFloatEmpty, the not-given marker, rather than 0; so "1/2/" has
    // no height.
    k.dX = p.value(0).isEmpty() ? crFloatEmpty : p.value(0).toDouble();
    k.dY = p.value(1).isEmpty() ? crFloatEmpty : p.value(1).toDouble();
    k.dZ = p.value(2).isEmpty() ? crFloatEmpty : p.value(2).toDouble();
    return k;
}

// Edges "start>end" or "start>end@centre", separated by ";".
QList<TKante> kanten(const QString& desc)
{
    QList<TKante> result;
    // SkipEmptyParts makes an empty string, or a trailing ';', yield no edge.
    for (const QString& e : desc.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        TKante k = EmptyKante();
        const QString line = e.section(QLatin1Char('@'), 0, 0);
        // The start point is the TKante's own TKoord base, assigned through a base reference.
        static_cast<TKoord&>(k) = pt(line.section(QLatin1Char('>'), 0, 0));
        k.uKaEnde = pt(line.section(QLatin1Char('>'), 1, 1));
        // Without '@' the centre stays as EmptyKante left it, and the edge is straight.
        if (e.contains(QLatin1Char('@')))
            k.uKaMitte = pt(e.section(QLatin1Char('@'), 1, 1));
        result.append(k);
    }
    return result;
}

// Sentinel far outside any test coordinate, used in the data to mean that no height or length is
// expected.
constexpr double crNone = -1e10; // "no height expected"
// The coordinate of the 45° point on a circle of radius 10, about 7.071.
const double crSqrtHalf = 10.0 * std::sqrt(0.5);

} // namespace

class TestAnschluss : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A fresh environment for each test, dropped after it.
    void init() { fEnv = std::make_unique<TTestEnvironment>(); }
    void cleanup() { fEnv.reset(); }

    void place_data();
    void place();
    void refused_data();
    void refused();
    void lengths_data();
    void lengths();
    void distanceOfAPointOnThePipe_data();
    void distanceOfAPointOnThePipe();
    void applyWritesOnlyAResult();
    void haltungKantenFromTheDocument();

private:
    std::unique_ptr<TTestEnvironment> fEnv;
};

void TestAnschluss::place_data()
{
    QTest::addColumn<QString>("edges");
    QTest::addColumn<double>("abstand");
    QTest::addColumn<double>("korrektur");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z"); // crNone: no height
    QTest::addColumn<int>("kante");

    // Length 50 (dx 30, dy 40) with a drop of 2. At 25 the point is halfway: 115/220/49. At 40 it
    // is 0.8 along: 124/232, z 50 − 1.6 = 48.4. The correction is added to the height: 49.5.
    const QString straight = QStringLiteral("100/200/50>130/240/48");
    QTest::newRow("straight at 0") << straight << 0.0 << 0.0 << 100.0 << 200.0 << 50.0 << 0;
    QTest::newRow("straight mid") << straight << 25.0 << 0.0 << 115.0 << 220.0 << 49.0 << 0;
    QTest::newRow("straight mid, correction") << straight << 25.0 << 0.5 << 115.0 << 220.0 << 49.5 << 0;
    QTest::newRow("straight 40") << straight << 40.0 << 0.0 << 124.0 << 232.0 << 48.4 << 0;
    QTest::newRow("straight at the end") << straight << 50.0 << 0.0 << 130.0 << 240.0 << 48.0 << 0;
    // A tiny overshoot is accepted and placed at the end; 50.5 is refused in refused_data.
    QTest::newRow("straight a hair beyond") << straight << 50.0000001 << 0.0 << 130.0 << 240.0 << 48.0 << 0;
    // At 5 of 20 m: z = 5 − 0.25 = 4.75.
    QTest::newRow("north-south") << "10/0/5>10/20/4" << 5.0 << 0.0 << 10.0 << 5.0 << 4.75 << 0;

    // 50 m to the north-east, then 60 m north.
    const QString two = QStringLiteral("0/0/10>30/40/9;30/40/9>30/100/8");
    QTest::newRow("two edges, first") << two << 25.0 << 0.0 << 15.0 << 20.0 << 9.5 << 0;
    // Exactly at the joint the point still belongs to the first edge.
    QTest::newRow("two edges, joint") << two << 50.0 << 0.0 << 30.0 << 40.0 << 9.0 << 0;
    // 80 is 30 m into the 60 m second edge: y = 40 + 30 = 70, z = 9 − 0.5 = 8.5, reported as edge
    // 1 (counted from 0).
    QTest::newRow("two edges, second") << two << 80.0 << 0.0 << 30.0 << 70.0 << 8.5 << 1;
    QTest::newRow("two edges, end") << two << 110.0 << 0.0 << 30.0 << 100.0 << 8.0 << 1;
    // The joint without a height: the height runs from the start to the end.
    QTest::newRow("joint without height") << "0/0/10>30/40/;30/40/>30/100/8" << 55.0 << 0.0 << 30.0 << 45.0
                                          << 9.0 << 1;

    // A quarter circle around the origin, counter-clockwise from east to north: 15.708 m.
    const QString quarter = QStringLiteral("10/0/20>0/10/19@0/0/");
    // q = 10 · π/2 ≈ 15.708, the length of the quarter arc.
    const double q = 10.0 * std::numbers::pi / 2.0;
    QTest::newRow("arc start") << quarter << 0.0 << 0.0 << 10.0 << 0.0 << 20.0 << 0;
    // Halfway along the arc is 45°: x = y ≈ 7.071, z = 19.5.
    QTest::newRow("arc mid") << quarter << q / 2.0 << 0.0 << crSqrtHalf << crSqrtHalf << 19.5 << 0;
    QTest::newRow("arc end") << quarter << q << 0.0 << 0.0 << 10.0 << 19.0 << 0;
    // From north to east counter-clockwise is three quarters: a third of it lies west.
    QTest::newRow("arc three quarters") << "0/10/20>10/0/17@0/0/" << q << 0.0 << -10.0 << 0.0 << 19.0 << 0;
    // A straight edge, then the quarter arc.
    QTest::newRow("line then arc") << "20/0/21>10/0/20;" + quarter << 10.0 + q / 2.0 << 0.0 << crSqrtHalf
                                   << crSqrtHalf << 19.5 << 1;

    // Missing heights give no height, whatever the correction.
    QTest::newRow("no height at the start") << "100/200/>130/240/48" << 25.0 << 0.5 << 115.0 << 220.0 << crNone << 0;
    QTest::newRow("no height at the end") << "100/200/50>130/240/" << 25.0 << 0.0 << 115.0 << 220.0 << crNone << 0;
    QTest::newRow("start itself without height") << "100/200/>130/240/48" << 0.0 << 0.0 << 100.0 << 200.0 << crNone
                                                 << 0;
}

void TestAnschluss::place()
{
    QFETCH(QString, edges);
    QFETCH(double, abstand);
    QFETCH(double, korrektur);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, z);
    QFETCH(int, kante);
    // The tolerance is 1 mm; each failure message prints the value found.
    const TAPAufHaltung r = CalcAPAufHaltung(kanten(edges), abstand, korrektur);
    QVERIFY2(r.bOk, qPrintable(r.sFehler));
    QVERIFY(r.sFehler.isEmpty());
    QVERIFY2(std::fabs(r.dX - x) < 0.001, qPrintable(QString::number(r.dX, 'f', 4)));
    QVERIFY2(std::fabs(r.dY - y) < 0.001, qPrintable(QString::number(r.dY, 'f', 4)));
    if (z == crNone)
        QVERIFY(!IsGivenValue(r.dZ));
    else
        QVERIFY2(std::fabs(r.dZ - z) < 0.001, qPrintable(QString::number(r.dZ, 'f', 4)));
    QCOMPARE(r.iKante, kante);
}

void TestAnschluss::refused_data()
{
    QTest::addColumn<QString>("edges");
    QTest::addColumn<double>("abstand");
    QTest::addColumn<QString>("message");

    const QString straight = QStringLiteral("100/200/50>130/240/48");
    // The message formats both distances to two decimals.
    QTest::newRow("beyond the end") << straight << 50.5 << "Der Abstand 50.50 m liegt nicht auf der Haltung (0 bis 50.00 m).";
    QTest::newRow("before the start") << straight << -0.1 << "liegt nicht auf der Haltung";
    // NaN is refused like an out-of-range distance.
    QTest::newRow("not a number") << straight << std::nan("") << "liegt nicht auf der Haltung";
    QTest::newRow("no edges") << "" << 0.0 << "keine Kanten";
    // ">//" leaves the second edge without an end; the message counts edges from 1.
    QTest::newRow("edge without end") << straight + ";130/240/48>//" << 10.0 << "Kante 2 der Haltung hat keinen Start oder kein Ende";
    QTest::newRow("zero length") << "10/10/5>10/10/4" << 0.0 << "die Länge 0";
    // A centre on the start gives radius 0, so the arc is refused like a zero-length line.
    QTest::newRow("zero length, centre on the start") << "10/10/5>10/10/4@10/10/" << 0.0 << "die Länge 0";
}

void TestAnschluss::refused()
{
    QFETCH(QString, edges);
    QFETCH(double, abstand);
    QFETCH(QString, message);
    const TAPAufHaltung r = CalcAPAufHaltung(kanten(edges), abstand, 0.0);
    QVERIFY(!r.bOk);
    QVERIFY2(r.sFehler.contains(message), qPrintable(r.sFehler));
    // Every refusal starts with the same lead sentence, whatever the reason.
    QVERIFY(r.sFehler.startsWith(QStringLiteral("Der AP kann nicht eingerechnet werden")));
    // No position, and nothing that is not a number.
    QVERIFY(!IsGivenValue(r.dX));
    QVERIFY(!IsGivenValue(r.dY));
    QVERIFY(!IsGivenValue(r.dZ));
}

void TestAnschluss::lengths_data()
{
    QTest::addColumn<QString>("edges");
    QTest::addColumn<double>("laenge");   // with the slope
    QTest::addColumn<double>("laenge2D"); // horizontal; crNone: none
    // A fall of 0.3 over 50 m horizontal: hypot gives the sloped length, while the 2D length stays
    // 50. Without heights both are equal.
    QTest::newRow("straight") << "0/0/10>30/40/9.7" << std::hypot(50.0, 0.3) << 50.0;
    QTest::newRow("without heights") << "0/0/>30/40/" << 50.0 << 50.0;
    QTest::newRow("two edges") << "0/0/>30/40/;30/40/>30/100/" << 110.0 << 110.0;
    // A quarter circle of radius 10 is 5π long.
    QTest::newRow("quarter arc") << "10/0/>0/10/@0/0/" << 5.0 * std::numbers::pi << 5.0 * std::numbers::pi;
    // Start equal to end with a centre is read as a full circle of 20π, not a zero-length edge.
    QTest::newRow("full circle") << "10/0/>10/0/@0/0/" << 20.0 * std::numbers::pi << 20.0 * std::numbers::pi;
    QTest::newRow("no edges") << "" << crNone << crNone;
    // An edge without a start makes both lengths not given.
    QTest::newRow("edge without start") << "//>30/40/" << crNone << crNone;
}

void TestAnschluss::lengths()
{
    QFETCH(QString, edges);
    QFETCH(double, laenge);
    QFETCH(double, laenge2D);
    const QList<TKante> k = kanten(edges);
    if (laenge == crNone) {
        QVERIFY(!IsGivenValue(KantenLaenge(k)));
        QVERIFY(!IsGivenValue(KantenLaenge2D(k)));
        return;
    }
    QVERIFY(std::fabs(KantenLaenge(k) - laenge) < 1e-6);
    QVERIFY(std::fabs(KantenLaenge2D(k) - laenge2D) < 1e-6);
}

void TestAnschluss::distanceOfAPointOnThePipe_data()
{
    QTest::addColumn<QString>("edges");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("abstand");
    QTest::newRow("on a straight pipe") << "100/200/50>130/240/48" << 115.0 << 220.0 << 25.0;
    // The offset (0.8, −0.6) is perpendicular to the direction (0.6, 0.8), so the foot is still 25
    // m along.
    QTest::newRow("beside a straight pipe") << "0/0/>30/40/" << 15.0 + 0.8 << 20.0 - 0.6 << 25.0;
    // A point behind the start is clamped to 0.
    QTest::newRow("before the start") << "0/0/>30/40/" << -5.0 << -5.0 << 0.0;
    QTest::newRow("on the second edge") << "0/0/>30/40/;30/40/>30/100/" << 31.0 << 70.0 << 80.0;
    // The 45° point of the quarter arc lies 2.5π, that is q/2, along.
    QTest::newRow("on an arc") << "10/0/>0/10/@0/0/" << crSqrtHalf << crSqrtHalf << 2.5 * std::numbers::pi;
}

void TestAnschluss::distanceOfAPointOnThePipe()
{
    QFETCH(QString, edges);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, abstand);
    QVERIFY(std::fabs(AbstandAufHaltung(kanten(edges), x, y) - abstand) < 0.001);
    // No edges give no distance.
    QVERIFY(!IsGivenValue(AbstandAufHaltung({}, x, y)));
}

void TestAnschluss::applyWritesOnlyAResult()
{
    // A connection point with a surveyed point and a second point.
    TGeometriedaten geo;
    TKoord p = pt("1/2/77.5");
    p.sNummer = QStringLiteral("P7");
    p.sPunktattributAbwasser = QStringLiteral("AP");
    p.iLagegenauigkeitsstufe = 1;
    geo.arrKnoten = {p, pt("3/4/70")};
    // A copy, so that untouched nodes can be compared later.
    const TGeometriedaten before = geo;
    QString error;

    // No result: nothing changes, the user hears why.
    TAPAufHaltung none = CalcAPAufHaltung(kanten("0/0/1>0/0/1"), 0.0, 0.0);
    QVERIFY(!ApplyAPAufHaltung(geo, none, error));
    QVERIFY(error.contains("Länge 0"));
    QCOMPARE(GeoGridLine(geo.arrKnoten.first()), GeoGridLine(before.arrKnoten.first()));
    // A default-built result carries no position and is refused with its own message.
    QVERIFY(!ApplyAPAufHaltung(geo, TAPAufHaltung(), error));
    QVERIFY(error.contains("keine Lage"));

    // A position without height: the point keeps its height.
    const TAPAufHaltung noHeight = CalcAPAufHaltung(kanten("100/200/>130/240/48"), 25.0, 0.0);
    QVERIFY(ApplyAPAufHaltung(geo, noHeight, error));
    QCOMPARE(geo.arrKnoten.first().dX, 115.0);
    QCOMPARE(geo.arrKnoten.first().dY, 220.0);
    QCOMPARE(geo.arrKnoten.first().dZ, 77.5);
    // The moved point names no listed coordinate any more; the other points stay.
    QVERIFY(geo.arrKnoten.first().sNummer.isEmpty());
    QCOMPARE(geo.arrKnoten.first().sPunktattributAbwasser, QStringLiteral("AP"));
    // Only the first node is written; the second still matches its copy through its grid line.
    QCOMPARE(GeoGridLine(geo.arrKnoten.at(1)), GeoGridLine(before.arrKnoten.at(1)));

    // With a height, rounded to millimetres as the file keeps them.
    const TAPAufHaltung full = CalcAPAufHaltung(kanten("0/0/10>3/0/9"), 1.0, 0.0);
    QVERIFY(ApplyAPAufHaltung(geo, full, error));
    QCOMPARE(GeoGridLine(geo.arrKnoten.first()).sPunkthoehe, QStringLiteral("9.667"));
    // An empty geometry gets its first point.
    TGeometriedaten empty;
    QVERIFY(ApplyAPAufHaltung(empty, full, error));
    QCOMPARE(empty.arrKnoten.size(), 1);
    QCOMPARE(GeoGridLine(empty.arrKnoten.first()).sRechtswert, QStringLiteral("1.000"));
}

void TestAnschluss::haltungKantenFromTheDocument()
{
    TXMLDocument doc;
    // The first H1 has no geometry; only the second, with Objektart 1, carries an edge.
    doc.setXml(QStringLiteral(
        "<Identifikation><Datenkollektive><Stammdatenkollektiv>"
        "<AbwassertechnischeAnlage><Objektbezeichnung>H1</Objektbezeichnung><Objektart>2</Objektart></AbwassertechnischeAnlage>"
        "<AbwassertechnischeAnlage><Objektbezeichnung>H1</Objektbezeichnung><Objektart>1</Objektart>"
        "<Geometrie><Geometriedaten><Kanten><Kante><Start><Rechtswert>0</Rechtswert><Hochwert>0</Hochwert>"
        "<Punkthoehe>5.5</Punkthoehe></Start><Ende><Rechtswert>3</Rechtswert><Hochwert>4</Hochwert></Ende>"
        "<Mitte><Rechtswert>9</Rechtswert><Hochwert>9</Hochwert></Mitte></Kante></Kanten></Geometriedaten></Geometrie>"
        "</AbwassertechnischeAnlage></Stammdatenkollektiv></Datenkollektive></Identifikation>"));
    const QList<TKante> k = HaltungKanten(doc.root(), QStringLiteral("H1"));
    QCOMPARE(k.size(), 1);
    QCOMPARE(k.first().dZ, 5.5);
    QCOMPARE(k.first().uKaEnde.dY, 4.0);
    // The end has no Punkthoehe, so its height stays not given.
    QVERIFY(!IsGivenValue(k.first().uKaEnde.dZ));
    QCOMPARE(k.first().uKaMitte.dX, 9.0);
    // Unknown and empty names give no edges.
    QVERIFY(HaltungKanten(doc.root(), QStringLiteral("H2")).isEmpty());
    QVERIFY(HaltungKanten(doc.root(), QString()).isEmpty());
}

// Runs without a GUI.
QTEST_GUILESS_MAIN(TestAnschluss)
#include "tst_anschluss.moc"
