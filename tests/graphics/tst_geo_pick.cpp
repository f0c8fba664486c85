/*
 * Qt tests for `TGeoPickIndex`, which `Update` builds from a `TGeoLayers` and which then finds the
 * nearest point (`PickPoint`) or line segment (`PickLine`) to a cursor. A candidate is considered
 * only inside a tolerance box in x and y, and among those the smallest straight distance wins. The
 * tests cover tie order, disabled layers, and `IsBuiltFor` turning false after the layers change
 * until `Update` runs again. A final test compares the index with a plain scan over thousands of
 * random elements.
 */
#include "graphics/geo_pick.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Sets only X and Y; other `TPnt` fields keep their defaults.
TPnt pnt(double x, double y)
{
    TPnt p;
    p.dX = x;
    p.dY = y;
    return p;
}

// Every candidate looked at, for comparing with the index.
TGeoPick bruteForcePoint(const TGeoLayers& layers, double x, double y, double tol)
{
    // Starts with `bMatch` false, so an empty scan reports no match.
    TGeoPick best;
    for (int h = 0; h < layers.LayerCount(); ++h) {
        const TGeoLayer* layer = layers.Layer(h);
        if (!layer->Enabled())
            continue;
        for (int i = 0; i < layer->Points().size(); ++i) {
            const TPnt& p = layer->Points().at(i);
            // Box test first: (10, -10) against a tolerance of 10 passes here even though its
            // distance is about 14.1.
            if (std::abs(p.dX - x) > tol || std::abs(p.dY - y) > tol)
                continue;
            const double d = std::hypot(p.dX - x, p.dY - y);
            // The strict `<` keeps the first candidate in layer, then point, order on a tie. The
            // index has to follow the same rule.
            if (!best.bMatch || d < best.dDistance)
                best = {true, h, i, -1, p.dX, p.dY, d};
        }
    }
    return best;
}

} // namespace

class TestGeoPick : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pointRules_data();
    void pointRules();
    void indexFollowsTheLayers();
    void lineRules_data();
    void lineRules();
    void indexAgreesWithLookingAtEverything();
};

// Two layers "A" and "B"; tolerance 10 (ten pixels at one metre per pixel).
void TestGeoPick::pointRules_data()
{
    QTest::addColumn<QList<QPointF>>("pointsA");
    QTest::addColumn<QList<QPointF>>("pointsB");
    QTest::addColumn<bool>("enabledB");
    QTest::addColumn<QPointF>("cursor");
    QTest::addColumn<int>("layer"); // -1: nothing picked
    QTest::addColumn<int>("index");

    const QList<QPointF> none;
    QTest::newRow("nothing there") << none << none << true << QPointF(0, 0) << -1 << -1;
    // B's (2, 1) at about 2.24 beats A's (5, 5) at about 7.07.
    QTest::newRow("the nearer of two layers") << QList<QPointF>{{5, 5}} << QList<QPointF>{{2, 1}} << true
                                              << QPointF(0, 0) << 1 << 0;
    // (3, 4) and (-4, 3) are both 5 away, so layer 0 wins as the first in list order.
    QTest::newRow("equally near: first in list order")
        << QList<QPointF>{{3, 4}} << QList<QPointF>{{-4, 3}} << true << QPointF(0, 0) << 0 << 0;
    // (0, 5) and (5, 0) tie at 5. (9, 9) is inside the box but about 12.7 away, so index 1 wins.
    QTest::newRow("equally near in one layer: first point")
        << QList<QPointF>{{9, 9}, {0, 5}, {5, 0}} << none << true << QPointF(0, 0) << 0 << 1;
    // Nearer in X but farther away: the nearest point wins, whatever the order.
    QTest::newRow("nearer in x only does not win") << QList<QPointF>{{1, 9}} << QList<QPointF>{{3, 3}} << true
                                                   << QPointF(0, 0) << 1 << 0;
    QTest::newRow("nearer in x only does not win, other order")
        << QList<QPointF>{{3, 3}} << QList<QPointF>{{1, 9}} << true << QPointF(0, 0) << 0 << 0;
    // The box includes its edge: the corner at exactly 10, 10 is picked.
    QTest::newRow("box corner is inside (10, 10)") << QList<QPointF>{{10, -10}} << none << true << QPointF(0, 0)
                                                   << 0 << 0;
    QTest::newRow("just outside the box in x") << QList<QPointF>{{10.01, 0}} << none << true << QPointF(0, 0) << -1
                                               << -1;
    QTest::newRow("just outside the box in y") << QList<QPointF>{{0, -10.01}} << none << true << QPointF(0, 0)
                                               << -1 << -1;
    // B's (1, 1) is nearer, but B is disabled, so A's (8, 8) is picked.
    QTest::newRow("disabled layer is not picked") << QList<QPointF>{{8, 8}} << QList<QPointF>{{1, 1}} << false
                                                  << QPointF(0, 0) << 0 << 0;
    QTest::newRow("far from every point") << QList<QPointF>{{100, 100}} << QList<QPointF>{{-100, 50}} << true
                                          << QPointF(0, 0) << -1 << -1;
    // A NaN cursor matches nothing, even with a point at the origin.
    QTest::newRow("cursor not a number") << QList<QPointF>{{0, 0}} << none << true
                                         << QPointF(std::numeric_limits<double>::quiet_NaN(), 0) << -1 << -1;
}

void TestGeoPick::pointRules()
{
    QFETCH(QList<QPointF>, pointsA);
    QFETCH(QList<QPointF>, pointsB);
    QFETCH(bool, enabledB);
    QFETCH(QPointF, cursor);
    QFETCH(int, layer);
    QFETCH(int, index);
    TGeoLayers layers;
    const int a = layers.MakeLayer(QStringLiteral("A"), Qt::red, Qt::red);
    const int b = layers.MakeLayer(QStringLiteral("B"), Qt::blue, Qt::blue, 1, Qt::SolidLine, enabledB);
    for (const QPointF& p : pointsA)
        layers.AddPoint(a, p.x(), p.y());
    for (const QPointF& p : pointsB)
        layers.AddPoint(b, p.x(), p.y());
    TGeoPickIndex index_;
    index_.Update(layers);
    // Both tolerance arguments get the same value here.
    const TGeoPick pick = index_.PickPoint(cursor.x(), cursor.y(), 10, 10);
    QCOMPARE(pick.bMatch, layer >= 0);
    QCOMPARE(pick.iLayer, layer);
    QCOMPARE(pick.iIndex, index);
    if (pick.bMatch) {
        double x = 0;
        double y = 0;
        // The picked coordinates must be those of the stored point.
        QVERIFY(layers.GetPoint(layer, index, x, y));
        QCOMPARE(QPointF(pick.dX, pick.dY), QPointF(x, y));
    }
}

void TestGeoPick::indexFollowsTheLayers()
{
    TGeoLayers layers;
    const int a = layers.MakeLayer(QStringLiteral("A"), Qt::red, Qt::red);
    layers.AddPoint(a, 0, 0);
    layers.AddPoint(a, 100, 100);
    TGeoPickIndex index;
    index.Update(layers);
    QVERIFY(index.IsBuiltFor(layers));
    // Both points are about 70.7 away from (50, 50), far beyond 10.
    QCOMPARE(index.PickPoint(50, 50, 10, 10).bMatch, false);

    layers.ChangePoint(a, 1, 52, 48);
    // The index is not updated by itself. After a change it reports as stale until `Update` runs.
    QVERIFY(!index.IsBuiltFor(layers));
    index.Update(layers);
    TGeoPick pick = index.PickPoint(50, 50, 10, 10);
    QVERIFY(pick.bMatch);
    QCOMPARE(pick.iIndex, 1);

    layers.SetLayerEnabled(a, false);
    index.Update(layers);
    QVERIFY(!index.PickPoint(50, 50, 10, 10).bMatch);
    // A disabled layer's points are not put into the index at all.
    QCOMPARE(index.PointCount(), 0);
}

void TestGeoPick::lineRules_data()
{
    QTest::addColumn<QPointF>("cursor");
    QTest::addColumn<int>("line"); // -1: nothing
    QTest::addColumn<int>("segment");
    QTest::addColumn<double>("distance");
    // Line 0: (0,0)-(100,0)-(100,100); line 1: (0,20)-(50,20); tolerance 10.
    QTest::newRow("on the first segment") << QPointF(30, 3) << 0 << 0 << 3.0;
    QTest::newRow("between two lines, nearer the second") << QPointF(30, 12) << 1 << 0 << 8.0;
    // (95, 60) is 5 left of the segment (100, 0)-(100, 100), which is segment 1.
    QTest::newRow("beside the second segment") << QPointF(95, 60) << 0 << 1 << 5.0;
    // Past the end (50, 20) the distance is measured to the end point: sqrt(6² + 4²) = sqrt(52) ≈
    // 7.2111.
    QTest::newRow("past the end: distance to the end point") << QPointF(56, 24) << 1 << 0 << 7.2111025509279782;
    QTest::newRow("outside the tolerance") << QPointF(50, 50) << -1 << -1 << 0.0;
}

void TestGeoPick::lineRules()
{
    QFETCH(QPointF, cursor);
    QFETCH(int, line);
    QFETCH(int, segment);
    QFETCH(double, distance);
    TGeoLayers layers;
    const int a = layers.MakeLayer(QStringLiteral("A"), Qt::red, Qt::red);
    TLine poly;
    poly.arrPnt = {pnt(0, 0), pnt(100, 0), pnt(100, 100)};
    layers.AddPolyline(a, poly);
    layers.AddLine(a, pnt(0, 20), pnt(50, 20), QStringLiteral("H"));
    TGeoPickIndex index;
    index.Update(layers);
    // The three-point polyline gives two segments and the single line one.
    QCOMPARE(index.SegmentCount(), 3);
    const TGeoPick pick = index.PickLine(cursor.x(), cursor.y(), 10, 10);
    QCOMPARE(pick.bMatch, line >= 0);
    QCOMPARE(pick.iIndex, line);
    QCOMPARE(pick.iSegment, segment);
    if (pick.bMatch)
        QVERIFY(std::abs(pick.dDistance - distance) < 1e-9);
}

// Random points and segments in a surveyed area, some clustered, some far apart: every pick
// of the index is the one a look at every element gives.
void TestGeoPick::indexAgreesWithLookingAtEverything()
{
    // A fixed seed makes every run use the same data.
    QRandomGenerator rnd(4711);
    TGeoLayers layers;
    for (int h = 0; h < 3; ++h)
        layers.MakeLayer(QStringLiteral("L%1").arg(h), Qt::red, Qt::red);
    // Layer 1 is disabled, so both the index and the scans must skip it.
    layers.SetLayerEnabled(1, false);
    auto coord = [&](double lo, double span) { return lo + rnd.generateDouble() * span; };
    for (int i = 0; i < 3000; ++i) {
        const int h = int(rnd.bounded(3));
        // Every tenth point falls in a 5 by 5 square, giving dense spots with near-equal
        // distances.
        if (i % 10 == 0) // a cluster
            layers.AddPoint(h, coord(3512100, 5), coord(5810100, 5));
        else
            layers.AddPoint(h, coord(3512000, 2000), coord(5810000, 1000));
        layers.AddLine(h, pnt(coord(3512000, 2000), coord(5810000, 1000)),
                       pnt(coord(3512000, 2000), coord(5810000, 1000)), QString());
    }
    layers.AddLine(0, pnt(3500000, 5800000), pnt(3530000, 5830000), QString()); // over every cell
    TGeoPickIndex index;
    index.Update(layers);
    for (int q = 0; q < 500; ++q) {
        // Every fifth query lands near the cluster. Tolerance alternates between 0.5 and 20.
        const double x = q % 5 == 0 ? coord(3512098, 9) : coord(3511900, 2200);
        const double y = q % 5 == 0 ? coord(5810098, 9) : coord(5809900, 1200);
        const double tol = q % 2 == 0 ? 0.5 : 20.0;
        const TGeoPick got = index.PickPoint(x, y, tol, tol);
        const TGeoPick want = bruteForcePoint(layers, x, y, tol);
        QCOMPARE(got.bMatch, want.bMatch);
        QCOMPARE(got.iLayer, want.iLayer);
        // Layer and index are compared, not just distance, so the tie order has to agree as well.
        QCOMPARE(got.iIndex, want.iIndex);

        // Lines: the same nearest distance as testing every segment.
        const TGeoPick line = index.PickLine(x, y, tol, tol);
        double best = std::numeric_limits<double>::infinity();
        for (int h = 0; h < layers.LayerCount(); ++h) {
            if (!layers.GetLayerEnabled(h))
                continue;
            for (const TLine& l : layers.Layer(h)->Lines()) {
                // Every line here was added with two points, so these two make the whole segment.
                const TPnt& s = l.arrPnt.at(0);
                const TPnt& e = l.arrPnt.at(1);
                const double vx = e.dX - s.dX;
                const double vy = e.dY - s.dY;
                // `t` is the cursor's projection onto the segment. Clamping it to [0, 1] moves the
                // closest point onto the segment's end when the projection falls beyond.
                double t = ((x - s.dX) * vx + (y - s.dY) * vy) / (vx * vx + vy * vy);
                t = std::clamp(t, 0.0, 1.0);
                const double qx = s.dX + t * vx;
                const double qy = s.dY + t * vy;
                // The closest point must lie inside the same tolerance box as for points.
                if (std::abs(qx - x) <= tol && std::abs(qy - y) <= tol)
                    best = std::min(best, std::hypot(qx - x, qy - y));
            }
        }
        // No segment in reach leaves `best` infinite, which has to mean no match.
        QCOMPARE(line.bMatch, std::isfinite(best));
        if (line.bMatch)
            QVERIFY(std::abs(line.dDistance - best) < 1e-6);
    }
}

QTEST_GUILESS_MAIN(TestGeoPick)
#include "tst_geo_pick.moc"
