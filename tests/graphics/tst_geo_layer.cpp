/*
 * Qt Test cases for the geo-layer module: turning point-type text into `TPntType` and back, the
 * screen and world direction angles, the label angle, and the `TGeoLayers` container. Each layer
 * test builds a fresh `TGeoLayers`, creates layers with `MakeLayer` and uses the returned handle
 * for every add, change and read. `Generation()` is read before and after calls to check which of
 * them count as a change. Logged errors are read back through a `TTestEnvironment` created at the
 * start of the test.
 */
#include "common/test_env.h"
#include "graphics/geo_layer.h"

#include <QtTest>

#include <limits>

// Needed so `TPntType` can be a data column in `addColumn` and be read with `QFETCH`.
Q_DECLARE_METATYPE(TPntType)

namespace {

// Sets only the coordinates; every other `TPnt` field keeps its default. `z` defaults to 0 so
// plain 2D calls stay short.
TPnt pnt(double x, double y, double z = 0.0)
{
    TPnt p;
    p.dX = x;
    p.dY = y;
    p.dZ = z;
    return p;
}

// Matches by `endsWith`, so a log line carrying a prefix before the text still counts, e.g. a line
// ending in ";Curve.AddPoint: Error".
int countLog(const TTestEnvironment& env, const QString& text)
{
    int n = 0;
    const QStringList lines = env.LogLines();
    for (const QString& line : lines)
        n += line.endsWith(text) ? 1 : 0;
    return n;
}

} // namespace

class TestGeoLayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void strToPntType_data();
    void strToPntType();
    void pntTypeNamesRoundTrip();
    void angles_data();
    void angles();
    void labelAngle_data();
    void labelAngle();

    void layerHandles();
    void outOfRangeHandlesChangeNothing();
    void addedElementsTakeTheLayerAtThatMoment();
    void addingIsSwitchedOff();
    void nonFiniteElementsAreRefusedAndLogged();
    void pointsChangeInsertDelete();
    void extentOfLayers();
};

void TestGeoLayer::strToPntType_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TPntType>("type");
    // " dmp " giving `ptDMP` means the parser trims blanks and ignores case.
    QTest::newRow("blanks and case") << QStringLiteral(" dmp ") << ptDMP;
    QTest::newRow("unknown text") << QStringLiteral("XYZ") << ptUnknown;
    QTest::newRow("empty") << QString() << ptUnknown;
    QTest::newRow("style name") << QStringLiteral("circle5") << ptCircle5;
    QTest::newRow("last code") << QStringLiteral("GP") << ptGP;
    // The name "Unknown" and an unmatched name both map to `ptUnknown`. The "Cross" row shows that
    // only part of a type's name is not enough.
    QTest::newRow("name of ptUnknown") << QStringLiteral("Unknown") << ptUnknown;
    QTest::newRow("part of a name") << QStringLiteral("Cross") << ptUnknown;
}

void TestGeoLayer::strToPntType()
{
    QFETCH(QString, text);
    QFETCH(TPntType, type);
    QCOMPARE(StrToPntType(text), type);
}

void TestGeoLayer::pntTypeNamesRoundTrip()
{
    // Each type from 0 to `ciPntTypeCount - 1` must survive text and back, so every name has to be
    // distinct and parseable.
    for (int i = 0; i < ciPntTypeCount; ++i)
        QCOMPARE(int(StrToPntType(PntTypeText(TPntType(i)))), i);
    QCOMPARE(PntTypeText(ptSMP), QStringLiteral("SMP"));
}

void TestGeoLayer::angles_data()
{
    QTest::addColumn<bool>("pixels"); // Angle (y down) or AngleNoInvert (y up)
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<double>("angle");
    // `Angle` works in screen coordinates with y growing downwards, so (10, -10) is up-right at 45
    // and (10, 10) is down-right at 315. A straight-up move with dx 0 is expected as 0, not 90.
    QTest::newRow("east") << true << QPointF(0, 0) << QPointF(10, 0) << 0.0;
    QTest::newRow("up the screen is not vertical 90 but 0 (dx 0)") << true << QPointF(5, 10) << QPointF(5, 0) << 0.0;
    QTest::newRow("up-right on screen") << true << QPointF(0, 0) << QPointF(10, -10) << 45.0;
    QTest::newRow("west") << true << QPointF(0, 0) << QPointF(-10, 0) << 180.0;
    QTest::newRow("down-right on screen") << true << QPointF(0, 0) << QPointF(10, 10) << 315.0;
    // `AngleNoInvert` takes y upwards, so (10, 10) is 45 and (-10, -10) is 225.
    QTest::newRow("world north-east") << false << QPointF(0, 0) << QPointF(10, 10) << 45.0;
    QTest::newRow("world south-west") << false << QPointF(0, 0) << QPointF(-10, -10) << 225.0;
}

void TestGeoLayer::angles()
{
    QFETCH(bool, pixels);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(double, angle);
    const double a = pixels ? Angle(from.x(), from.y(), to.x(), to.y())
                            : AngleNoInvert(from.x(), from.y(), to.x(), to.y());
    QCOMPARE(a, angle);
}

void TestGeoLayer::labelAngle_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("written");
    // Expected results: 120 becomes 300 and 269 becomes 89, i.e. turned by 180. 180 becomes 0
    // after wrapping past 360. The bounds 90 and 270 are kept, as are 45 and 315.
    QTest::newRow("120 is turned") << 120.0 << 300.0;
    QTest::newRow("180 reads as 0") << 180.0 << 0.0;
    QTest::newRow("90 stays") << 90.0 << 90.0;
    QTest::newRow("270 stays") << 270.0 << 270.0;
    QTest::newRow("269 is turned") << 269.0 << 89.0;
    QTest::newRow("45 stays") << 45.0 << 45.0;
    QTest::newRow("315 stays") << 315.0 << 315.0;
}

void TestGeoLayer::labelAngle()
{
    QFETCH(double, angle);
    QFETCH(double, written);
    QCOMPARE(LabelAngle(angle), written);
}

void TestGeoLayer::layerHandles()
{
    TGeoLayers layers;
    // Handles are positions in the layer list, so the first layer gets 0 and the second 1.
    QCOMPARE(layers.MakeLayer(QStringLiteral("Koord"), Qt::gray, Qt::gray), 0);
    QCOMPARE(layers.MakeLayer(QStringLiteral("Haltung"), Qt::red, Qt::red), 1);
    // Inserted in front: the handles behind it move on.
    QCOMPARE(layers.MakeLayer(QStringLiteral("Schacht"), Qt::blue, Qt::blue, 1, Qt::SolidLine, false, 0), 0);
    // The sixth argument is the enabled flag and the seventh the insert position. Position 99 lies
    // past the end, so the layer is appended as handle 3 of four.
    QCOMPARE(layers.MakeLayer(QStringLiteral("Beyond"), Qt::blue, Qt::blue, 1, Qt::SolidLine, true, 99), 3);
    QCOMPARE(layers.LayerCount(), 4);
    QCOMPARE(layers.GetLayerName(1), QStringLiteral("Koord"));
    QVERIFY(!layers.GetLayerEnabled(0));

    int handle = 7;
    // The name lookup ignores case. `handle` starts at 7 to prove that a failed lookup overwrites
    // it with -1.
    QVERIFY(layers.GetLayerHandle(QStringLiteral("koord"), handle));
    QCOMPARE(handle, 1);
    QVERIFY(!layers.GetLayerHandle(QStringLiteral("Rinne"), handle));
    QCOMPARE(handle, -1);

    // Deleting handle 0 moves "Koord" from 1 to 0. Any handle kept elsewhere is stale after a
    // delete or an insert in front.
    layers.DeleteLayer(0);
    QCOMPARE(layers.GetLayerName(0), QStringLiteral("Koord"));
    layers.DeleteAllLayers();
    QCOMPARE(layers.LayerCount(), 0);
}

void TestGeoLayer::outOfRangeHandlesChangeNothing()
{
    TGeoLayers layers;
    layers.MakeLayer(QStringLiteral("A"), Qt::red, Qt::red);
    // Every call below uses handle -1, 1 (one past the only layer) or 100. None of them may add,
    // change or delete anything, so the generation has to stay the same.
    const quint64 generation = layers.Generation();
    for (int handle : {-1, 1, 100}) {
        layers.AddPoint(handle, 1, 2);
        layers.AddLine(handle, pnt(0, 0), pnt(1, 1), QStringLiteral("x"));
        layers.AddArc(handle, pnt(0, 0), pnt(1, 1), pnt(0, 1), QString());
        layers.SetLayerEnabled(handle, false);
        layers.SetLayerColor(handle, Qt::blue);
        layers.ChangePoint(handle, 0, 1, 1);
        layers.DeletePoint(handle, 0);
        layers.DeleteAllLayerPoints(handle);
        layers.DeleteLayer(handle);
        QCOMPARE(layers.GetLayerName(handle), QString());
        QVERIFY(!layers.GetLayerShowText(handle));
        QVERIFY(!layers.GetLayerEnabled(handle));
        // Preset values show that `GetPoint` leaves its output arguments untouched when the handle
        // is bad.
        double x = 42;
        double y = 43;
        QVERIFY(!layers.GetPoint(handle, 0, x, y));
        QCOMPARE(x, 42.0);
        QCOMPARE(y, 43.0);
    }
    QCOMPARE(layers.Generation(), generation);
    QCOMPARE(layers.LayerCount(), 1);
    QVERIFY(layers.Layer(0)->IsEmpty());
}

void TestGeoLayer::addedElementsTakeTheLayerAtThatMoment()
{
    TGeoLayers layers;
    // The layer's first colour, blue, is the one the checks expect on points and lines. Green is
    // not expected on any element here.
    const int h = layers.MakeLayer(QStringLiteral("Haltung"), Qt::blue, Qt::green);
    layers.AddPoint(h, 1, 2);
    layers.AddPointText(h, 3, 4, 5, ptDMP, QStringLiteral("S1"), QStringLiteral("DMP"));
    layers.AddLine(h, pnt(0, 0), pnt(10, 0), QStringLiteral("H1"));
    layers.AddLine(h, pnt(0, 0), pnt(0, 10), QStringLiteral("H2"), QColor(), QColor(), true);
    layers.AddLine(h, pnt(0, 0), pnt(5, 5), QStringLiteral("H3"), Qt::red, Qt::yellow, false);
    // Argument order is start, end, centre: the third point (0, 0) is the one stored first.
    layers.AddArc(h, pnt(1, 0), pnt(-1, 0), pnt(0, 0), QStringLiteral("B"));
    layers.SetLayerColor(h, Qt::magenta); // later colour changes leave the elements as they were

    const TGeoLayer* layer = layers.Layer(h);
    QCOMPARE(layer->Points().size(), 2);
    const TPnt& plain = layer->Points().at(0);
    // A plain `AddPoint` gives a `ptPixel` point with no colour, no number and Z 0.
    QCOMPARE(plain.PntType, ptPixel);
    QCOMPARE(plain.dZ, 0.0);
    QVERIFY(!plain.cColor.isValid());
    QVERIFY(plain.sNr.isEmpty());
    const TPnt& text = layer->Points().at(1);
    QCOMPARE(text.PntType, ptDMP);
    QCOMPARE(text.sNr, QStringLiteral("S1"));
    QCOMPARE(text.sAttribut, QStringLiteral("DMP"));
    QCOMPARE(text.dZ, 5.0);
    // `AddPointText` stores the layer's colour at the time of adding. The `SetLayerColor` to
    // magenta afterwards leaves it blue.
    QCOMPARE(text.cColor, QColor(Qt::blue));
    QCOMPARE(text.iOffsX, 3u);
    QCOMPARE(text.iOffsY, 3u);

    QCOMPARE(layer->Lines().size(), 3);
    QCOMPARE(layer->Lines().at(0).cColor, QColor(Qt::blue));
    QCOMPARE(layer->Lines().at(0).cNr, QColor(Qt::blue));
    // `bActive` is off unless passed.
    QVERIFY(!layer->Lines().at(0).bActive);
    // No colours given: the layer's for both.
    QCOMPARE(layer->Lines().at(1).cColor, QColor(Qt::blue));
    QCOMPARE(layer->Lines().at(1).cNr, QColor(Qt::blue));
    QVERIFY(layer->Lines().at(1).bActive);
    // Explicit colours are kept as given; only invalid or missing ones are filled from the layer.
    QCOMPARE(layer->Lines().at(2).cColor, QColor(Qt::red));
    QCOMPARE(layer->Lines().at(2).cNr, QColor(Qt::yellow));

    QCOMPARE(layer->Arcs().size(), 1);
    const TLine& arc = layer->Arcs().at(0);
    QCOMPARE(arc.arrPnt.size(), 3);
    QCOMPARE(arc.arrPnt.at(0).dX, 0.0); // centre first, then start and end
    QCOMPARE(arc.arrPnt.at(1).dX, 1.0);
    QCOMPARE(arc.arrPnt.at(2).dX, -1.0);

    TLine copy;
    QVERIFY(layer->GetLine(2, copy));
    QCOMPARE(copy.sNr, QStringLiteral("H3"));
    // An index past the end returns false and leaves the output line as it was, still "H3".
    QVERIFY(!layer->GetLine(3, copy));
    QCOMPARE(copy.sNr, QStringLiteral("H3"));
}

void TestGeoLayer::addingIsSwitchedOff()
{
    TGeoLayers layers;
    const int h = layers.MakeLayer(QStringLiteral("A"), Qt::red, Qt::red);
    // Switching off points leaves lines still being added.
    layers.SetNoAddPoints(true);
    layers.AddPoint(h, 1, 1);
    layers.AddLine(h, pnt(0, 0), pnt(1, 1), QString());
    QCOMPARE(layers.Layer(h)->Points().size(), 0);
    QCOMPARE(layers.Layer(h)->Lines().size(), 1);
    layers.SetNoAddPoints(false);
    // Switching off lines also stops arcs, as the arc count stays 0.
    layers.SetNoAddLines(true);
    layers.AddPoint(h, 1, 1);
    layers.AddLine(h, pnt(0, 0), pnt(1, 1), QString());
    layers.AddArc(h, pnt(0, 0), pnt(1, 1), pnt(0, 1), QString());
    QCOMPARE(layers.Layer(h)->Points().size(), 1);
    QCOMPARE(layers.Layer(h)->Lines().size(), 1);
    QCOMPARE(layers.Layer(h)->Arcs().size(), 0);
}

void TestGeoLayer::nonFiniteElementsAreRefusedAndLogged()
{
    TTestEnvironment env;
    TGeoLayers layers;
    const int h = layers.MakeLayer(QStringLiteral("A"), Qt::red, Qt::red);
    // One valid point, line and arc first, so the counts below show that only the bad elements
    // were refused.
    layers.AddPoint(h, 1, 1);
    layers.AddLine(h, pnt(0, 0), pnt(1, 1), QString());
    layers.AddArc(h, pnt(0, 0), pnt(1, 1), pnt(0, 1), QString());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    layers.AddPoint(h, nan, 1);
    layers.AddPointText(h, 1, 1, inf, ptDMP, QStringLiteral("S"), QString());
    layers.AddLine(h, pnt(0, 0), pnt(inf, 1), QString());
    TLine single;
    single.arrPnt = {pnt(0, 0)};
    // A polyline of a single point is refused like a line with a non-finite coordinate.
    layers.AddPolyline(h, single);
    layers.AddArc(h, pnt(0, nan), pnt(1, 1), pnt(0, 1), QString());
    // `ChangePoint` with NaN is refused too: point 0 keeps its X of 1.
    layers.ChangePoint(h, 0, nan, 2);

    const TGeoLayer* layer = layers.Layer(h);
    QCOMPARE(layer->Points().size(), 1);
    QCOMPARE(layer->Points().at(0).dX, 1.0);
    QCOMPARE(layer->Lines().size(), 1);
    QCOMPARE(layer->Arcs().size(), 1);
    // Expected log counts: two `AddPoint` errors (the NaN point and the infinite-Z text point),
    // two `AddLine` errors and one `AddArc` error.
    QCOMPARE(countLog(env, QStringLiteral(";Curve.AddPoint: Error")), 2);
    QCOMPARE(countLog(env, QStringLiteral(";Curve.AddLine: Error")), 2);
    QCOMPARE(countLog(env, QStringLiteral(";Curve.AddArc: Error")), 1);
    QVERIFY(env.LogLines().filter(QStringLiteral(";Curve.")).first().startsWith(QLatin1Char('3')));
}

void TestGeoLayer::pointsChangeInsertDelete()
{
    TGeoLayers layers;
    const int h = layers.MakeLayer(QStringLiteral("A"), Qt::red, Qt::red);
    layers.AddPointText(h, 1, 1, 0, ptPlus3, QStringLiteral("P1"), QString());
    layers.AddPointText(h, 2, 2, 0, ptPlus3, QStringLiteral("P2"), QString());
    quint64 generation = layers.Generation();

    // Changing a point counts as a change and raises the generation.
    layers.ChangePoint(h, 1, 20, 30);
    QVERIFY(layers.Generation() > generation);
    double x = 0;
    double y = 0;
    QVERIFY(layers.GetPoint(h, 1, x, y));
    QCOMPARE(QPointF(x, y), QPointF(20, 30));
    // Only indexes 0 and 1 exist, so index 2 returns false.
    QVERIFY(!layers.GetPoint(h, 2, x, y));

    layers.InsertPoint(h, 1, 7, 8); // a copy of point 1 at the new place, before it
    QCOMPARE(layers.Layer(h)->Points().size(), 3);
    // The inserted copy keeps the number "P2" of the point it was copied from, but takes the new
    // coordinates (7, 8). The original, moved to (20, 30) earlier, shifts to index 2.
    QCOMPARE(layers.Layer(h)->Points().at(1).sNr, QStringLiteral("P2"));
    QCOMPARE(layers.Layer(h)->Points().at(1).dX, 7.0);
    QCOMPARE(layers.Layer(h)->Points().at(2).dX, 20.0);
    // Deleting point 0 moves every later point down one place.
    layers.DeletePoint(h, 0);
    QCOMPARE(layers.Layer(h)->Points().size(), 2);
    QCOMPARE(layers.Layer(h)->Points().at(0).dX, 7.0);

    layers.AddLine(h, pnt(0, 0), pnt(1, 1), QString());
    generation = layers.Generation();
    // Clears lines as well as points in every layer, since the layer must be fully empty
    // afterwards, and counts as a change.
    layers.DeleteAllLayersLayerPoints();
    QVERIFY(layers.Layer(h)->IsEmpty());
    QVERIFY(layers.Generation() > generation);
}

void TestGeoLayer::extentOfLayers()
{
    TGeoLayers layers;
    const int a = layers.MakeLayer(QStringLiteral("A"), Qt::red, Qt::red);
    const int b = layers.MakeLayer(QStringLiteral("B"), Qt::red, Qt::red);
    // Layers without any elements give an empty extent.
    QVERIFY(layers.Extent(false).bEmpty);
    layers.AddPoint(a, 10, 20);
    layers.AddArc(a, pnt(11, 20), pnt(9, 20), pnt(10, 25), QString());
    layers.AddLine(b, pnt(-5, 0), pnt(0, 100), QString());
    // The arc's three stored points are what count: X runs 9 to 11, and the maximum Y of 25 is the
    // third point's Y.
    const TGeoExtent ea = layers.LayerExtent(a);
    QCOMPARE(ea.dMinX, 9.0);
    QCOMPARE(ea.dMaxX, 11.0);
    QCOMPARE(ea.dMaxY, 25.0);
    layers.SetLayerEnabled(b, false);
    // `Extent(true)` takes only enabled layers, so disabled B's line at X -5 is left out.
    // `Extent(false)` takes every layer.
    QCOMPARE(layers.Extent(true).dMinX, 9.0);
    QCOMPARE(layers.Extent(false).dMinX, -5.0);
    QCOMPARE(layers.Extent(false).dMaxY, 100.0);
}

QTEST_MAIN(TestGeoLayer)
#include "tst_geo_layer.moc"
