/*
 * Checks TGeoTransform, which maps world metres to plot pixels with one scale for both axes, y
 * pointing north in the world and down on screen. The tests cover fitting an extent into a plot
 * rect, the cases of empty, degenerate or non-finite input, round trips, tie rounding, and failed
 * mappings. They also cover zooming about a pixel, the zoom buttons and their limits, panning
 * bounded by the drawing, rubber-band zoom, and plot resizing. fitted() sets the plot rect before
 * the full extent. Each test builds its own transform, and scale is read as metres per pixel.
 */
#include "graphics/geo_transform.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Registering TGeoExtent as a metatype lets it be a QTest data column.
Q_DECLARE_METATYPE(TGeoExtent)

namespace {

TGeoExtent box(double x1, double y1, double x2, double y2)
{
    return TGeoExtent::FromBounds(x1, y1, x2, y2);
}

TGeoTransform fitted(const QRect& plot, const TGeoExtent& extent)
{
    TGeoTransform t;
    t.SetPlotRect(plot);
    t.SetFullExtent(extent);
    return t;
}

// The tolerance is relative to the larger magnitude and absolute below 1. At surveyed coordinates
// near 3.5e6, eps 1e-9 allows about 3.5e-3.
bool near(double a, double b, double eps = 1e-9)
{
    return std::abs(a - b) <= eps * std::max(1.0, std::max(std::abs(a), std::abs(b)));
}

} // namespace

class TestGeoTransform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fit_data();
    void fit();
    void fitKeepsOneScaleAndTheExtentInside_data();
    void fitKeepsOneScaleAndTheExtentInside();
    void roundTrip_data();
    void roundTrip();
    void roundingTiesToEven_data();
    void roundingTiesToEven();
    void failedMappingIsPixelZero();
    void zoomAboutAPoint_data();
    void zoomAboutAPoint();
    void zoomButtons_data();
    void zoomButtons();
    void setZoom_data();
    void setZoom();
    void pan_data();
    void pan();
    void rubberBand();
    void resizeKeepsOrFollows();
};

// Wide: 200 m over 100 px needs 2 m/px, while 50 m would need only 0.5, so the width decides.
// Empty: a 0..10 window on 200 x 100 px needs 0.05 across and 0.1 up, so 0.1 wins. A zero-sized
// plot counts as 1 x 1 px, so a 4 x 2 m box gives 4.
void TestGeoTransform::fit_data()
{
    QTest::addColumn<QRect>("plot");
    QTest::addColumn<TGeoExtent>("extent");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPointF>("centre");
    const QRect square(0, 0, 100, 100);
    QTest::newRow("wide extent, square plot: width decides, y centred")
        << square << box(0, 0, 200, 50) << 2.0 << QPointF(100, 25);
    QTest::newRow("tall extent, wide plot: height decides, x centred")
        << QRect(10, 20, 200, 100) << box(0, 0, 10, 100) << 1.0 << QPointF(5, 50);
    QTest::newRow("one point: 10 m window around it") << square << box(5, 7, 5, 7) << 0.1 << QPointF(5, 7);
    QTest::newRow("north-south line: its length decides")
        << QRect(0, 0, 100, 200) << box(3, 0, 3, 50) << 0.25 << QPointF(3, 25);
    QTest::newRow("east-west line: its length decides")
        << QRect(0, 0, 200, 100) << box(0, 7, 40, 7) << 0.2 << QPointF(20, 7);
    QTest::newRow("empty: default window 0..10") << QRect(0, 0, 200, 100) << TGeoExtent() << 0.1 << QPointF(5, 5);
    QTest::newRow("not finite: default window")
        << square << box(std::numeric_limits<double>::quiet_NaN(), 0, std::numeric_limits<double>::infinity(), 5)
        << 0.1 << QPointF(5, 5);
    QTest::newRow("plot of no size counts as one pixel") << QRect(0, 0, 0, 0) << box(0, 0, 4, 2) << 4.0
                                                         << QPointF(2, 1);
    QTest::newRow("surveyed coordinates") << QRect(0, 0, 1000, 500) << box(3512000, 5810000, 3513000, 5810200)
                                          << 1.0 << QPointF(3512500, 5810100);
}

// Every fit, including the fallbacks, must give a positive finite scale, zoom 1 and ShowsAll.
void TestGeoTransform::fit()
{
    QFETCH(QRect, plot);
    QFETCH(TGeoExtent, extent);
    QFETCH(double, scale);
    QFETCH(QPointF, centre);
    const TGeoTransform t = fitted(plot, extent);
    QVERIFY2(near(t.Scale(), scale), qPrintable(QString::number(t.Scale())));
    QVERIFY(near(t.CentreX(), centre.x()));
    QVERIFY(near(t.CentreY(), centre.y()));
    QVERIFY(std::isfinite(t.Scale()) && t.Scale() > 0);
    QVERIFY(near(t.Zoom(), 1.0));
    QVERIFY(t.ShowsAll());
}

void TestGeoTransform::fitKeepsOneScaleAndTheExtentInside_data()
{
    QTest::addColumn<QRect>("plot");
    QTest::addColumn<TGeoExtent>("extent");
    QTest::newRow("wide") << QRect(5, 5, 300, 300) << box(0, 0, 1000, 10);
    QTest::newRow("tall") << QRect(5, 5, 300, 300) << box(0, 0, 10, 1000);
    QTest::newRow("matching shape") << QRect(0, 0, 400, 200) << box(100, 100, 300, 200);
    QTest::newRow("network") << QRect(60, 30, 1525, 920) << box(3512345.2, 5801234.7, 3515987.1, 5803001.9);
}

// East and north deltas from the centre must have equal pixel length. Their signs show that pixel
// y grows downward as world y grows northward.
void TestGeoTransform::fitKeepsOneScaleAndTheExtentInside()
{
    QFETCH(QRect, plot);
    QFETCH(TGeoExtent, extent);
    const TGeoTransform t = fitted(plot, extent);
    // A metre east and a metre north are the same number of pixels: circles stay circles.
    const QPointF o = t.WorldToPixelF(extent.CentreX(), extent.CentreY());
    const QPointF east = t.WorldToPixelF(extent.CentreX() + 1, extent.CentreY());
    const QPointF north = t.WorldToPixelF(extent.CentreX(), extent.CentreY() + 1);
    QVERIFY(near(east.x() - o.x(), o.y() - north.y(), 1e-6));
    QVERIFY(near(east.y(), o.y(), 1e-6));
    // The whole extent is inside the plot, centred, and touches it on one axis.
    const QPointF tl = t.WorldToPixelF(extent.dMinX, extent.dMaxY);
    const QPointF br = t.WorldToPixelF(extent.dMaxX, extent.dMinY);
    QVERIFY(tl.x() >= plot.left() - 1e-6 && br.x() <= plot.left() + plot.width() + 1e-6);
    QVERIFY(tl.y() >= plot.top() - 1e-6 && br.y() <= plot.top() + plot.height() + 1e-6);
    // Equal gaps on the left and right, and on the top and bottom, mean the extent is centred.
    QVERIFY(near(tl.x() - plot.left(), plot.left() + plot.width() - br.x(), 1e-6));
    QVERIFY(near(tl.y() - plot.top(), plot.top() + plot.height() - br.y(), 1e-6));
    // On the deciding axis the extent fills the plot exactly.
    const bool touchesX = near(br.x() - tl.x(), plot.width(), 1e-6);
    const bool touchesY = near(br.y() - tl.y(), plot.height(), 1e-6);
    QVERIFY(touchesX || touchesY);
}

// The zoom is applied about pixel (17, 23) after the fit. The test raises the maximum zoom so that
// factors up to 5000 are accepted.
void TestGeoTransform::roundTrip_data()
{
    QTest::addColumn<QRect>("plot");
    QTest::addColumn<TGeoExtent>("extent");
    QTest::addColumn<double>("zoom"); // applied about pixel (17, 23) after the fit
    QTest::newRow("small plan") << QRect(60, 30, 500, 300) << box(0, 0, 120, 80) << 1.0;
    QTest::newRow("zoomed deep") << QRect(60, 30, 500, 300) << box(0, 0, 120, 80) << 5000.0;
    QTest::newRow("surveyed coordinates") << QRect(2, 0, 1596, 998) << box(3512000, 5810000, 3518000, 5813000)
                                          << 1.0;
    QTest::newRow("surveyed, zoomed to millimetres") << QRect(2, 0, 1596, 998)
                                                     << box(3512000, 5810000, 3518000, 5813000) << 4000.0;
    QTest::newRow("odd plot size") << QRect(0, 0, 333, 777) << box(-50, -20, 70, 10) << 0.5;
}

void TestGeoTransform::roundTrip()
{
    QFETCH(QRect, plot);
    QFETCH(TGeoExtent, extent);
    QFETCH(double, zoom);
    TGeoTransform t = fitted(plot, extent);
    t.SetMaxZoom(1e6);
    t.ZoomAbout(QPointF(17, 23), zoom);
    // Steps of 37 and 29 sample the plot, including its left and top edges.
    for (int x = plot.left(); x <= plot.left() + plot.width(); x += 37) {
        for (int y = plot.top(); y <= plot.top() + plot.height(); y += 29) {
            const QPointF w = t.PixelToWorld(QPointF(x, y));
            const QPointF back = t.WorldToPixelF(w.x(), w.y());
            QVERIFY2(std::abs(back.x() - x) < 0.5 && std::abs(back.y() - y) < 0.5,
                     qPrintable(QStringLiteral("%1,%2 -> %3,%4").arg(x).arg(y).arg(back.x()).arg(back.y())));
            // The integer mapping must round the round-tripped position back to exactly the
            // starting pixel.
            QCOMPARE(t.WorldToPixel(w.x(), w.y()), QPoint(x, y));
        }
    }
}

// Halves go to the even neighbour: 10.5 gives 10, 11.5 gives 12, and -0.5 gives 0, not -1.
// YAxisPixel is fed 100 - v so that the same column is expected.
void TestGeoTransform::roundingTiesToEven_data()
{
    // Plot 0..100, extent 0..100: one metre per pixel, x = v, y = 100 - v.
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("column");
    QTest::newRow("10.5 to 10") << 10.5 << 10;
    QTest::newRow("11.5 to 12") << 11.5 << 12;
    QTest::newRow("11.49 to 11") << 11.49 << 11;
    QTest::newRow("-0.5 to 0") << -0.5 << 0;
}

void TestGeoTransform::roundingTiesToEven()
{
    QFETCH(double, value);
    QFETCH(int, column);
    const TGeoTransform t = fitted(QRect(0, 0, 100, 100), box(0, 0, 100, 100));
    QCOMPARE(t.XAxisPixel(value), column);
    QCOMPARE(t.YAxisPixel(100.0 - value), column);
}

// NaN and 1e300 give pixel (0, 0). (50, 50) gives (60, 60): column 10 + 50, row 10 + (100 - 50).
void TestGeoTransform::failedMappingIsPixelZero()
{
    const TGeoTransform t = fitted(QRect(10, 10, 100, 100), box(0, 0, 100, 100));
    QCOMPARE(t.WorldToPixel(std::numeric_limits<double>::quiet_NaN(), 5), QPoint(0, 0));
    QCOMPARE(t.WorldToPixel(1e300, 5), QPoint(0, 0));
    QCOMPARE(t.WorldToPixel(50, 50), QPoint(60, 60));
}

// The full fit is 1 m/px, so factor f gives scale 1/f until a limit applies. Factor 0.01 would
// give 100 but stops at 5, the default maximum zoom times the full scale. Factor 1e9 stops at
// crGeoMinScale.
void TestGeoTransform::zoomAboutAPoint_data()
{
    QTest::addColumn<QPointF>("pixel");
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("scale"); // expected metres per pixel; full fit is 1
    QTest::newRow("in by 2 at the centre") << QPointF(250, 150) << 2.0 << 0.5;
    QTest::newRow("in by 2 at a corner") << QPointF(3, 7) << 2.0 << 0.5;
    QTest::newRow("in by 1.25 off centre") << QPointF(400, 50) << 1.25 << 0.8;
    QTest::newRow("out by 2") << QPointF(100, 100) << 0.5 << 2.0;
    QTest::newRow("out stops at max zoom times the full scale") << QPointF(100, 100) << 0.01 << 5.0;
    QTest::newRow("in stops at a tenth of a millimetre") << QPointF(100, 100) << 1e9 << crGeoMinScale;
}

void TestGeoTransform::zoomAboutAPoint()
{
    QFETCH(QPointF, pixel);
    QFETCH(double, factor);
    QFETCH(double, scale);
    TGeoTransform t = fitted(QRect(0, 0, 500, 300), box(0, 0, 500, 300));
    // The world point under the pixel must stay under it after zooming.
    const QPointF before = t.PixelToWorld(pixel);
    QVERIFY(t.ZoomAbout(pixel, factor));
    QVERIFY(near(t.Scale(), scale));
    const QPointF after = t.PixelToWorld(pixel);
    QVERIFY(near(after.x(), before.x(), 1e-9) && near(after.y(), before.y(), 1e-9));
    QVERIFY(!t.ShowsAll());
    // Beyond the limit nothing changes any more.
    if (factor > 1e6 || factor < 0.1)
        QVERIFY(!t.ZoomAbout(pixel, factor));
}

// Full scale is 1. ZoomIn halves the scale and ZoomOut doubles it, and only the fit or ZoomAll
// restore ShowsAll, so "io" returns to scale 1 but not to ShowsAll. "4" sets scale 4, and the next
// ZoomIn jumps to the full view instead of scale 2.
void TestGeoTransform::zoomButtons_data()
{
    QTest::addColumn<QString>("steps"); // i = ZoomIn, o = ZoomOut, a = ZoomAll, 4 = SetZoom(0.25)
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<bool>("showsAll");
    // Plot 400 x 200, extent 0..400 x 0..200: full scale 1, centre (200, 100).
    QTest::newRow("in halves about the centre") << QStringLiteral("i") << 0.5 << QPointF(200, 100) << false;
    QTest::newRow("in, in") << QStringLiteral("ii") << 0.25 << QPointF(200, 100) << false;
    QTest::newRow("in, out") << QStringLiteral("io") << 1.0 << QPointF(200, 100) << false;
    QTest::newRow("out at the full extent stays at it") << QStringLiteral("o") << 1.0 << QPointF(200, 100) << true;
    QTest::newRow("in on a view wider than twice the full extent: all")
        << QStringLiteral("4i") << 1.0 << QPointF(200, 100) << true;
    QTest::newRow("in, all") << QStringLiteral("iia") << 1.0 << QPointF(200, 100) << true;
}

void TestGeoTransform::zoomButtons()
{
    QFETCH(QString, steps);
    QFETCH(double, scale);
    QFETCH(QPointF, centre);
    QFETCH(bool, showsAll);
    TGeoTransform t = fitted(QRect(0, 0, 400, 200), box(0, 0, 400, 200));
    // A maximum of 5 lets SetZoom(0.25), which gives scale 4, through.
    t.SetMaxZoom(5);
    for (const QChar c : steps) {
        if (c == QLatin1Char('i'))
            t.ZoomIn();
        else if (c == QLatin1Char('o'))
            t.ZoomOut();
        else if (c == QLatin1Char('a'))
            t.ZoomAll();
        else if (c == QLatin1Char('4'))
            QVERIFY(t.SetZoom(0.25));
    }
    QVERIFY(near(t.Scale(), scale));
    QVERIFY(near(t.CentreX(), centre.x()) && near(t.CentreY(), centre.y()));
    QCOMPARE(t.ShowsAll(), showsAll);
}

// With the default maximum of 5 the accepted factors run from 0.2 to 5, giving scales from 5 down
// to 0.2. A rejected factor, NaN included, leaves scale 1.
void TestGeoTransform::setZoom_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<double>("scale");
    QTest::newRow("6 beyond max zoom 5") << 6.0 << false << 1.0;
    QTest::newRow("5 at the limit") << 5.0 << true << 0.2;
    QTest::newRow("2 zooms in") << 2.0 << true << 0.5;
    QTest::newRow("0.5 zooms out") << 0.5 << true << 2.0;
    QTest::newRow("0.2 at the limit") << 0.2 << true << 5.0;
    QTest::newRow("0.19 beyond") << 0.19 << false << 1.0;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false << 1.0;
}

void TestGeoTransform::setZoom()
{
    QFETCH(double, factor);
    QFETCH(bool, taken);
    QFETCH(double, scale);
    TGeoTransform t = fitted(QRect(0, 0, 400, 200), box(0, 0, 400, 200));
    QCOMPARE(t.SetZoom(factor), taken);
    QVERIFY(near(t.Scale(), scale));
    // Taken or not, SetZoom keeps the centre.
    QVERIFY(near(t.CentreX(), 200) && near(t.CentreY(), 100));
    if (taken)
        QVERIFY(near(t.Zoom(), factor));
}

// Two ZoomIn steps give 0.25 m/px, so the view covers 100 x 50 m of the 400 x 200 m drawing.
void TestGeoTransform::pan_data()
{
    QTest::addColumn<QPointF>("drag");  // pixels
    QTest::addColumn<bool>("stops");    // the view reaches the drawing's edge first
    // Plot 400 x 200 at 1 m per pixel over 0..400 x 0..200, zoomed in twice (0.25 m/px).
    QTest::newRow("right by 100") << QPointF(100, 0) << false;
    QTest::newRow("left by 100") << QPointF(-100, 0) << false;
    QTest::newRow("down by 30") << QPointF(0, 30) << false;
    QTest::newRow("fraction") << QPointF(0.5, -0.25) << false;
    // The view may leave the drawing only until its edge.
    QTest::newRow("far right stops at the extent") << QPointF(1e6, 0) << true;
    QTest::newRow("far up stops at the extent") << QPointF(0, -1e6) << true;
}

void TestGeoTransform::pan()
{
    QFETCH(QPointF, drag);
    QFETCH(bool, stops);
    TGeoTransform t = fitted(QRect(0, 0, 400, 200), box(0, 0, 400, 200));
    t.ZoomIn();
    t.ZoomIn();
    const QPointF anchor(123, 77);
    const QPointF world = t.PixelToWorld(anchor);
    // Pan returns the pixel shift actually applied, which is smaller than the drag when an edge
    // stops it.
    const QPointF done = t.Pan(drag.x(), drag.y());
    const TGeoExtent v = t.VisibleExtent();
    // After any pan the visible extent still overlaps the drawing.
    QVERIFY(v.dMinX <= 400.0 + 1e-9 && v.dMaxX >= 0.0 - 1e-9);
    QVERIFY(v.dMinY <= 200.0 + 1e-9 && v.dMaxY >= 0.0 - 1e-9);
    if (stops) {
        // The edge of the drawing lies on the edge of the plot.
        QVERIFY(near(v.dMaxX + 1.0, 1.0) || near(v.dMaxY + 1.0, 1.0));
        QVERIFY(std::abs(done.x()) < std::abs(drag.x()) || std::abs(done.y()) < std::abs(drag.y()));
        return;
    }
    QVERIFY(near(done.x(), drag.x(), 1e-9) && near(done.y(), drag.y(), 1e-9));
    // The world point that was under the anchor is now under anchor + drag.
    const QPointF p = t.WorldToPixelF(world.x(), world.y());
    QVERIFY(std::abs(p.x() - (anchor.x() + drag.x())) < 1e-6);
    QVERIFY(std::abs(p.y() - (anchor.y() + drag.y())) < 1e-6);
}

void TestGeoTransform::rubberBand()
{
    // At 1 m/px the band is 40 x 100 m. Fitting it into 400 x 200 px needs 0.1 across and 0.5 up,
    // so 0.5 wins. The band's centre pixel (120, 100) is world (120, 100), and the view spans 200
    // x 100 m, from 20..220 by 50..150.
    TGeoTransform t = fitted(QRect(0, 0, 400, 200), box(0, 0, 400, 200));
    // A tall band 40 x 100 pixels: its height decides, x centred.
    t.ZoomToPixelRect(QRectF(100, 50, 40, 100));
    QVERIFY(near(t.Scale(), 0.5));
    QVERIFY(near(t.CentreX(), 120) && near(t.CentreY(), 100));
    const TGeoExtent v = t.VisibleExtent();
    QVERIFY(v.dMinX <= 100 && v.dMaxX >= 140 && near(v.dMinY, 50) && near(v.dMaxY, 150));
}

void TestGeoTransform::resizeKeepsOrFollows()
{
    // In the "Zoom all" state a new plot rect refits: the 400 m extent in 200 px gives 2 m/px.
    // After a zoom, resizing keeps scale and centre.
    TGeoTransform t = fitted(QRect(0, 0, 400, 200), box(0, 0, 400, 200));
    t.SetPlotRect(QRect(0, 0, 200, 200)); // at "Zoom all" the view follows the plot
    QVERIFY(near(t.Scale(), 2.0));
    t.ZoomIn();
    const double scale = t.Scale();
    const QPointF centre(t.CentreX(), t.CentreY());
    t.SetPlotRect(QRect(0, 0, 800, 600)); // zoomed: scale and centre stay
    QVERIFY(near(t.Scale(), scale));
    QVERIFY(near(t.CentreX(), centre.x()) && near(t.CentreY(), centre.y()));
}

QTEST_GUILESS_MAIN(TestGeoTransform)
#include "tst_geo_transform.moc"
