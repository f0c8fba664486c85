/*
 * Renders a small fixed drawing through TGeoRenderer into a 220 x 220 image and checks single
 * pixels, pixel counts inside rectangles, and the renderer's label counters. The expected
 * positions come from the fixed 10 px margins and the 2 px per metre mapping. Shared helpers set a
 * plain style, build the fixture layers and fit a TGeoTransform, while each test creates its own
 * renderer and TTestEnvironment. Other tests cover shifted surveyed coordinates, scaled output to
 * an image and a PDF page, arc direction, label placement and decluttering, the layer log line,
 * and GeoCrossRaster.
 */
#include "common/test_env.h"
#include "frame/conversions.h"
#include "graphics/geo_render.h"

#include <QPainter>
#include <QPdfWriter>
#include <QtTest>

namespace {

// Picture 220 x 220, margins 10: plot (10, 10) 200 x 200 over the world 0..100, i.e. two
// pixels per metre; world (x, y) lies at column 10 + 2x, row 210 - 2y.
const QSize csSize(220, 220);
// Margin, plot and frame each get a distinct colour, so a sampled pixel shows which area covers
// it.
const QColor ccMargin(192, 192, 192);
const QColor ccPlot(0, 0, 40);
const QColor ccFrame(128, 128, 128);

// int() truncates toward zero, so fractional metres land on the lower column. For example, at(25,
// 80) is (60, 50) and at(20.5, 80) is (51, 50).
QPoint at(double x, double y)
{
    return QPoint(int(10 + 2 * x), int(210 - 2 * y));
}

// Fields not set here keep TPnt's defaults.
TPnt pnt(double x, double y, TPntType type = ptUnknown)
{
    TPnt p;
    p.dX = x;
    p.dY = y;
    p.PntType = type;
    return p;
}

// Setting all four axis positions to 10 makes PlotRect give the 200 x 200 plot the mapping above
// assumes. With ticks, cross and layer titles off, the plot holds only the drawn elements on its
// background.
void plainStyle(TGeoRenderer& r)
{
    TGeoGraphStyle& s = r.Style();
    s.Positions.iXAxisLeft = s.Positions.iXAxisRight = s.Positions.iYAxisTop = s.Positions.iYAxisBottom = 10;
    s.Colors.cAxisBkGnd = ccMargin;
    s.Colors.cGraphBkGnd = ccPlot;
    s.Colors.cFrameColor = ccFrame;
    s.bShowTicks = false;
    s.bShowCross = false;
    s.bShowLayerTitles = false;
}

// The small fixed drawing, shifted by (dx, dy) metres.
void buildFixture(TGeoLayers& layers, double dx, double dy)
{
    // Every fixture coordinate goes through this shift, so surveyedCoordinatesDrawTheSame can
    // compare a shifted copy against the unshifted one.
    auto p = [&](double x, double y, TPntType type = ptUnknown) { return pnt(x + dx, y + dy, type); };
    const int lines = layers.MakeLayer(QStringLiteral("Haltung"), Qt::red, Qt::white);
    // Text is off in each fixture layer so that names such as "H1" put no white pixels over the
    // sampled positions.
    layers.SetLayerShowText(lines, false);
    layers.AddLine(lines, p(10, 80), p(40, 80), QStringLiteral("H1"));
    // The trailing true makes H2 the active line, which sampledPixels expects to be three pixels
    // wide instead of one.
    layers.AddLine(lines, p(10, 70), p(40, 70), QStringLiteral("H2"), QColor(), QColor(), true);

    const int crosses = layers.MakeLayer(QStringLiteral("Punkte"), Qt::blue, Qt::white);
    layers.SetLayerShowText(crosses, false);
    // The layer style is ptCross3, and each point also carries its own type. The rows check which
    // of the two decides the symbol.
    layers.SetPntStyle(crosses, ptCross3);
    layers.AddPnt(crosses, p(60, 80, ptCross3));
    layers.AddPnt(crosses, p(80, 80, ptRect5)); // no square: a diagonal cross of 3
    TPnt smp = p(60, 60, ptSMP);
    smp.cColor = Qt::red; // one pixel, and always in the layer colour
    layers.AddPnt(crosses, smp);
    // StrToPntType of an unlisted name gives a type that the rows expect to draw as a cross of 3.
    layers.AddPnt(crosses, p(80, 60, StrToPntType(QStringLiteral("XYZ"))));
    // at(0, 50) is column 10, so the left arms of this cross fall into the margin and are expected
    // to be painted over.
    layers.AddPnt(crosses, p(0, 50, ptCross3)); // on the plot's left edge

    const int plus = layers.MakeLayer(QStringLiteral("Plus"), Qt::green, Qt::white);
    layers.SetLayerShowText(plus, false);
    layers.SetPntStyle(plus, ptPlus5);
    layers.AddPnt(plus, p(60, 40, ptPlus5));
    TPnt active = p(80, 40, ptAP);
    active.bActive = true;
    // An active ptAP point; the rows expect its plus to reach 7 px and be 3 px wide, against 5 px
    // and 1 px for the inactive one.
    layers.AddPnt(plus, active);

    const int circles = layers.MakeLayer(QStringLiteral("Kreise"), Qt::yellow, Qt::white);
    layers.SetLayerShowText(circles, false);
    layers.SetPntStyle(circles, ptCircle5);
    // The line is added before the circle so the circle's fill can be checked to cover it. Pixels
    // inside radius 5 show the plot colour, and pixels outside show the line.
    layers.AddLine(circles, p(50, 20), p(70, 20), QString()); // under the circle
    layers.AddPnt(circles, p(60, 20, ptCircle5));
    TPnt activeCircle = p(80, 20, ptCircle5);
    activeCircle.bActive = true;
    layers.AddPnt(circles, activeCircle);

    const int manholes = layers.MakeLayer(QStringLiteral("Schacht"), Qt::magenta, Qt::white);
    layers.SetLayerShowText(manholes, false);
    layers.SetPntStyle(manholes, ptDMP);
    layers.AddPnt(manholes, p(20, 20, ptDMP));
    TPnt square = p(20, 40, ptDMP);
    // GeoObjektArt 2 turns the manhole symbol into the square variant with corners at 5 and 7,
    // instead of two rings.
    square.GeoObjektArt = 2;
    layers.AddPnt(manholes, square);

    const int arcs = layers.MakeLayer(QStringLiteral("Bogen"), Qt::cyan, Qt::white);
    // The centre is (40, 55) and the radius is 5 m, which is 10 px. (45, 55) lies east of the
    // centre and (35, 55) west, so a counter-clockwise sweep from east covers only the upper half.
    layers.AddArc(arcs, p(45, 55), p(35, 55), p(40, 55), QStringLiteral("no label")); // upper half

    // The trailing false leaves this layer switched off. The ptCross9 at (50, 50) must leave its 9
    // px corner in the plot colour.
    const int off = layers.MakeLayer(QStringLiteral("Aus"), Qt::white, Qt::white, 1, Qt::SolidLine, false);
    layers.AddPnt(off, p(50, 50, ptCross9));
}

// The plot rect comes from the renderer's own style, so the margins set by plainStyle apply. The
// extent is shifted by (dx, dy), so a fixture built with the same shift maps to the same pixels. A
// 100 m extent in a 200 px plot gives 2 px per metre.
QImage render(TGeoRenderer& renderer, const TGeoLayers& layers, double dx = 0, double dy = 0)
{
    TGeoTransform t;
    t.SetPlotRect(renderer.PlotRect(csSize));
    t.SetFullExtent(TGeoExtent::FromBounds(dx, dy, 100 + dx, 100 + dy));
    return renderer.RenderImage(csSize, layers, t);
}

// QColor built from a QRgb ignores alpha, so comparisons cover only red, green and blue.
QColor pixel(const QImage& img, const QPoint& p)
{
    return QColor(img.pixel(p));
}

// Pixels of a colour inside a rectangle.
int countColour(const QImage& img, const QRect& r, const QColor& c)
{
    // QRect's right() and bottom() are inclusive, so exactly width x height pixels are counted.
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            n += QColor(img.pixel(x, y)) == c ? 1 : 0;
    }
    return n;
}

// Pixels of light text (white, smoothed at its edges) inside a rectangle.
int countText(const QImage& img, const QRect& r)
{
    // All three channels must exceed 128. This catches the smoothed edges of white text while the
    // dark plot colour and the saturated layer colours used with labels stay below.
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c(img.pixel(x, y));
            n += (c.red() > 128 && c.green() > 128 && c.blue() > 128) ? 1 : 0;
        }
    }
    return n;
}

} // namespace

// Each slot builds its own environment, renderer and layers, so no state carries over between
// tests.
class TestGeoRender : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sampledPixels_data();
    void sampledPixels();
    void surveyedCoordinatesDrawTheSame();
    void scaledPictureForPages();
    void arcRunsCounterClockwise();
    void labels();
    void verticalSegmentGetsAHorizontalLabel();
    void declutter();
    void layersAreLogged();
    void crossRaster_data();
    void crossRaster();
};

// Each row is one pixel and its expected colour. For example, "one pixel above the line" is at(25,
// 80) = (60, 50) moved to (60, 49).
void TestGeoRender::sampledPixels_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QColor>("colour");

    // (2, 2) lies inside the 10 px margin.
    QTest::newRow("margin") << QPoint(2, 2) << ccMargin;
    // Column 10 is the plot's left border, where the frame is drawn.
    QTest::newRow("frame") << QPoint(10, 100) << ccFrame;
    QTest::newRow("empty plot") << at(50, 90) << ccPlot;

    QTest::newRow("line") << at(25, 80) << QColor(Qt::red);
    QTest::newRow("one pixel above the line") << at(25, 80) + QPoint(0, -1) << ccPlot;
    QTest::newRow("active line is 3 wide (above)") << at(25, 70) + QPoint(0, -1) << QColor(Qt::red);
    QTest::newRow("active line is 3 wide (below)") << at(25, 70) + QPoint(0, 1) << QColor(Qt::red);
    QTest::newRow("active line is not 5 wide") << at(25, 70) + QPoint(0, 2) << ccPlot;

    const QPoint cross = at(60, 80);
    QTest::newRow("cross arm") << cross + QPoint(3, 3) << QColor(Qt::blue);
    QTest::newRow("cross other arm") << cross + QPoint(-3, 3) << QColor(Qt::blue);
    QTest::newRow("cross centre") << cross << QColor(Qt::blue);
    // The diagonal arms reach 3 px, so (4, 4) from the centre is background. The straight offset
    // (0, 3) is empty because a cross has no vertical arm.
    QTest::newRow("cross ends at 3") << cross + QPoint(4, 4) << ccPlot;
    QTest::newRow("cross has no plus") << cross + QPoint(0, 3) << ccPlot;
    QTest::newRow("Rect5 is a cross of 3") << at(80, 80) + QPoint(3, -3) << QColor(Qt::blue);
    QTest::newRow("Rect5 is no square") << at(80, 80) + QPoint(5, 0) << ccPlot;
    QTest::newRow("SMP: one pixel in the layer colour") << at(60, 60) << QColor(Qt::blue);
    QTest::newRow("SMP: only one pixel") << at(60, 60) + QPoint(1, 0) << ccPlot;
    QTest::newRow("unknown type: a cross of 3") << at(80, 60) + QPoint(-3, -3) << QColor(Qt::blue);
    QTest::newRow("edge point inside") << at(0, 50) + QPoint(3, 3) << QColor(Qt::blue);
    // at(0, 50) is (10, 110), so (-3, -3) is (7, 107). That pixel is in the margin, which covers
    // the clipped arm.
    QTest::newRow("edge point clipped off the margin") << at(0, 50) + QPoint(-3, -3) << ccMargin;

    const QPoint plus = at(60, 40);
    QTest::newRow("plus by layer style 5, top") << plus + QPoint(0, -5) << QColor(Qt::green);
    QTest::newRow("plus by layer style 5, right") << plus + QPoint(5, 0) << QColor(Qt::green);
    QTest::newRow("plus ends at 5") << plus + QPoint(6, 0) << ccPlot;
    QTest::newRow("plus has no diagonal") << plus + QPoint(2, 2) << ccPlot;
    const QPoint ap = at(80, 40);
    QTest::newRow("active AP plus grows by 4") << ap + QPoint(7, 0) << QColor(Qt::green);
    QTest::newRow("active AP plus is 3 wide") << ap + QPoint(1, -5) << QColor(Qt::green);
    // The active plus reaches 7 px, so 9 px out is background again.
    QTest::newRow("active AP plus ends at 7") << ap + QPoint(9, 0) << ccPlot;

    const QPoint circle = at(60, 20);
    QTest::newRow("circle of 5") << circle + QPoint(5, 0) << QColor(Qt::yellow);
    // 2 px from the centre the fill covers the yellow line. At 8 px, outside radius 5, the line
    // shows.
    QTest::newRow("circle filled with the plot colour over the line") << circle + QPoint(2, 0) << ccPlot;
    QTest::newRow("line outside the circle") << circle + QPoint(8, 0) << QColor(Qt::yellow);
    QTest::newRow("active circle filled in its colour") << at(80, 20) << QColor(Qt::yellow);

    const QPoint round = at(20, 20);
    QTest::newRow("round manhole inner ring 5") << round + QPoint(5, 0) << QColor(Qt::magenta);
    QTest::newRow("round manhole outer ring 7") << round + QPoint(0, -7) << QColor(Qt::magenta);
    // The rings are at radius 5 and 7, so 6 px lies between them and the centre stays open.
    QTest::newRow("round manhole between the rings") << round + QPoint(6, 0) << ccPlot;
    QTest::newRow("round manhole open inside") << round << ccPlot;
    const QPoint square = at(20, 40);
    QTest::newRow("square manhole corner 5") << square + QPoint(5, 5) << QColor(Qt::magenta);
    QTest::newRow("square manhole corner 7") << square + QPoint(-7, -7) << QColor(Qt::magenta);
    QTest::newRow("square manhole between") << square + QPoint(6, 6) << ccPlot;

    QTest::newRow("disabled layer draws nothing") << at(50, 50) + QPoint(9, 9) << ccPlot;
}

// The whole image is rendered again for every row, and only the one pixel is compared.
void TestGeoRender::sampledPixels()
{
    QFETCH(QPoint, pos);
    QFETCH(QColor, colour);
    TTestEnvironment env;
    TGeoRenderer renderer;
    plainStyle(renderer);
    TGeoLayers layers;
    buildFixture(layers, 0, 0);
    const QImage img = render(renderer, layers);
    QCOMPARE(pixel(img, pos), colour);
}

// The fixture is shifted by millions of metres, as with surveyed coordinates. Comparing whole
// images requires the mapping to keep sub-pixel precision at that magnitude.
void TestGeoRender::surveyedCoordinatesDrawTheSame()
{
    TTestEnvironment env;
    TGeoRenderer renderer;
    plainStyle(renderer);
    TGeoLayers near;
    buildFixture(near, 0, 0);
    TGeoLayers far;
    buildFixture(far, 3512345, 5810678);
    QCOMPARE(render(renderer, far, 3512345, 5810678), render(renderer, near));
}

// A page painter scales the same picture: at twice the size every sample sits at twice its
// position, symbols drawn as vectors with twice the pen width.
void TestGeoRender::scaledPictureForPages()
{
    TTestEnvironment env;
    TGeoRenderer renderer;
    plainStyle(renderer);
    TGeoLayers layers;
    buildFixture(layers, 0, 0);
    TGeoTransform t;
    t.SetPlotRect(renderer.PlotRect(csSize));
    t.SetFullExtent(TGeoExtent::FromBounds(0, 0, 100, 100));
    QImage page(csSize * 2, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    QPainter painter(&page);
    renderer.RenderScaled(painter, QRectF(QPointF(0, 0), QSizeF(csSize * 2)), csSize, layers, t);
    painter.end();
    auto at2 = [](double x, double y, int dx = 0, int dy = 0) { return (at(x, y) + QPoint(dx, dy)) * 2; };
    QCOMPARE(QColor(page.pixel(QPoint(3, 3))), ccMargin);
    QCOMPARE(QColor(page.pixel(at2(25, 80))), QColor(Qt::red));
    // The 1 px line becomes 2 px wide at double scale. Row -1 is red and row -2 is background.
    QCOMPARE(QColor(page.pixel(at2(25, 80) + QPoint(0, -1))), QColor(Qt::red)); // two pixels wide
    QCOMPARE(QColor(page.pixel(at2(25, 80, 0, -2))), ccPlot);
    QCOMPARE(QColor(page.pixel(at2(60, 80, 2, 2))), QColor(Qt::blue));   // cross arm
    QCOMPARE(QColor(page.pixel(at2(60, 80, 0, 3))), ccPlot);              // no plus
    QCOMPARE(QColor(page.pixel(at2(60, 40, 0, -5))), QColor(Qt::green));  // plus of 5
    QCOMPARE(QColor(page.pixel(at2(60, 20, 2, 0))), ccPlot);              // filled circle
    // At double scale the outer ring sits at 7 px and the gap at 6 px, because rings are drawn as
    // vectors and not as scaled pixels.
    QCOMPARE(QColor(page.pixel(at2(20, 20, 6, 0))), ccPlot);              // between the rings
    QCOMPARE(QColor(page.pixel(at2(20, 20, 7, 0))), QColor(Qt::magenta)); // outer ring

    // The same call writes a PDF page.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plan.pdf"));
    {
        QPdfWriter pdf(file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        QPainter pdfPainter(&pdf);
        // The height keeps csSize's aspect ratio across the page width. For the square csSize it
        // equals the width.
        const QRect pageRect(QPoint(0, 0), QSize(pdf.width(), pdf.width() * csSize.height() / csSize.width()));
        renderer.RenderScaled(pdfPainter, pageRect, csSize, layers, t);
    }
    const QByteArray bytes = ReadAll(file);
    QVERIFY(bytes.startsWith("%PDF"));
    // The file must start with the PDF header and hold more than 1000 bytes, so an empty page
    // fails.
    QVERIFY(bytes.size() > 1000);
    // If this variable is set, a copy of the PDF is written to that directory for viewing.
    const QByteArray keep = qgetenv("DRENOVA_SCREENSHOT_DIR"); // to look at it
    if (!keep.isEmpty())
        WriteAll(QDir(QString::fromLocal8Bit(keep)).filePath(QStringLiteral("geo_render.pdf")), bytes);
}

// c = at(40, 55) = (90, 100). The arc passes 10 px above and 10 px to the left of the centre, so
// the rectangles around row 90 and column 80 must hold cyan. The mirrored rectangles below must
// stay empty.
void TestGeoRender::arcRunsCounterClockwise()
{
    TTestEnvironment env;
    TGeoRenderer renderer;
    plainStyle(renderer);
    TGeoLayers layers;
    buildFixture(layers, 0, 0);
    const QImage img = render(renderer, layers);
    // Centre (40, 55), radius 5 m = 10 px; from east over north to west.
    const QPoint c = at(40, 55);
    QVERIFY(countColour(img, QRect(c.x() - 1, c.y() - 12, 3, 4), Qt::cyan) > 0);
    QCOMPARE(countColour(img, QRect(c.x() - 1, c.y() + 8, 3, 4), Qt::cyan), 0);
    QVERIFY(countColour(img, QRect(c.x() - 12, c.y() - 3, 4, 3), Qt::cyan) > 0);
    // Rows c.y + 2 to c.y + 4 lie below the horizontal diameter, which only the lower half would
    // reach.
    QCOMPARE(countColour(img, QRect(c.x() - 12, c.y() + 2, 4, 3), Qt::cyan), 0);
}

// A point label and a line label drawn in white, the layer's second colour. Their placement is
// checked by counting light pixels on each side of the anchor.
void TestGeoRender::labels()
{
    TTestEnvironment env;
    TGeoRenderer renderer;
    plainStyle(renderer);
    TGeoLayers layers;
    const int h = layers.MakeLayer(QStringLiteral("Koord"), Qt::blue, Qt::white);
    layers.AddPointText(h, 20, 80, 0, ptPlus3, QStringLiteral("P100"), QStringLiteral("DMP"));
    layers.AddLine(h, pnt(10, 30), pnt(90, 30), QStringLiteral("HHHHHH"));
    const QImage img = render(renderer, layers);
    // Point label to the right of and below the plus sign: (x + 3, y + 3) onwards.
    const QPoint p = at(20, 80);
    QVERIFY(countText(img, QRect(p.x() + 3, p.y() + 3, 60, 16)) > 10);
    // The area up and to the left of the plus must hold no text. Labels go only to the right and
    // below.
    QCOMPARE(countText(img, QRect(p.x() - 30, p.y() - 20, 30, 19)), 0);
    // Line label centred on the segment's middle.
    const QPoint m = at(50, 30);
    // m = at(50, 30) = (110, 150). Text on both sides of the midpoint shows the label is centred
    // and not started at the midpoint.
    QVERIFY(countText(img, QRect(m.x() - 25, m.y() - 8, 24, 16)) > 5);
    QVERIFY(countText(img, QRect(m.x() + 1, m.y() - 8, 24, 16)) > 5);
    // One point label and one line label.
    QCOMPARE(renderer.LabelsDrawn(), 2);

    // Labels off: not a single white pixel.
    layers.SetLayerShowText(h, false);
    // (11, 11, 198, 198) is the plot just inside the frame. Turning layer text off must leave no
    // light pixel there.
    QCOMPARE(countText(render(renderer, layers), QRect(11, 11, 198, 198)), 0);
}

// m = at(50, 50) = (110, 110). The label counts as horizontal if text appears 15 to 30 px left and
// right of the line, while 20 to 40 px above the midpoint stays empty.
void TestGeoRender::verticalSegmentGetsAHorizontalLabel()
{
    TTestEnvironment env;
    TGeoRenderer renderer;
    plainStyle(renderer);
    TGeoLayers layers;
    const int h = layers.MakeLayer(QStringLiteral("Haltung"), Qt::red, Qt::white);
    layers.AddLine(h, pnt(50, 10), pnt(50, 90), QStringLiteral("HHHHHHHH"));
    const QImage img = render(renderer, layers);
    const QPoint m = at(50, 50);
    // A horizontal text reaches far left and right of the line, but not far up or down.
    QVERIFY(countText(img, QRect(m.x() - 30, m.y() - 6, 15, 12)) > 0);
    QVERIFY(countText(img, QRect(m.x() + 15, m.y() - 6, 15, 12)) > 0);
    QCOMPARE(countText(img, QRect(m.x() - 10, m.y() - 40, 20, 20)), 0);
}

// P2 at 20.5 m maps one column beside P1, so with decluttering on the two labels overlap and one
// is skipped. P4 lies outside the 0..100 extent and is counted in neither counter. Without
// decluttering, P1, P2 and P3 are drawn. Skipped going back to 0 shows both counters start over on
// every render.
void TestGeoRender::declutter()
{
    TTestEnvironment env;
    TGeoRenderer renderer;
    plainStyle(renderer);
    TGeoLayers layers;
    const int h = layers.MakeLayer(QStringLiteral("Koord"), Qt::blue, Qt::white);
    layers.AddPointText(h, 20, 80, 0, ptPlus3, QStringLiteral("P1"), QString());
    layers.AddPointText(h, 20.5, 80, 0, ptPlus3, QStringLiteral("P2"), QString()); // one pixel beside
    layers.AddPointText(h, 70, 20, 0, ptPlus3, QStringLiteral("P3"), QString());
    layers.AddPointText(h, 200, 200, 0, ptPlus3, QStringLiteral("P4"), QString()); // outside the plot
    render(renderer, layers);
    QCOMPARE(renderer.LabelsDrawn(), 2);
    QCOMPARE(renderer.LabelsSkipped(), 1);
    renderer.Style().bDeclutterLabels = false;
    render(renderer, layers);
    QCOMPARE(renderer.LabelsDrawn(), 3);
    QCOMPARE(renderer.LabelsSkipped(), 0);
}

// Only the layer with an element appears in the single ";Layers " line, so the empty layer is left
// out. 1972950 = 30·65536 + 26·256 + 214, which is the colour's blue, green and red bytes from
// high to low.
void TestGeoRender::layersAreLogged()
{
    TTestEnvironment env;
    TGeoRenderer renderer;
    plainStyle(renderer);
    TGeoLayers layers;
    const int a = layers.MakeLayer(QStringLiteral("Haltung"), QColor(214, 26, 30), Qt::white);
    layers.MakeLayer(QStringLiteral("Leer"), Qt::blue, Qt::white); // no elements: not drawn
    layers.AddPoint(a, 5, 5);
    render(renderer, layers);
    const QStringList lines = env.LogLines().filter(QStringLiteral(";Layers "));
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().startsWith(QLatin1Char('4')));
    QVERIFY2(lines.first().endsWith(QStringLiteral(";Layers Haltung 1972950")), qPrintable(lines.first()));
}

// The rows expect the largest power of ten strictly below the span. For example, 10 gives 1, 11
// gives 10 and 101 gives 100.
void TestGeoRender::crossRaster_data()
{
    QTest::addColumn<double>("span");
    QTest::addColumn<double>("raster");
    QTest::newRow("5") << 5.0 << 1.0;
    QTest::newRow("10") << 10.0 << 1.0;
    QTest::newRow("11") << 11.0 << 10.0;
    QTest::newRow("100") << 100.0 << 10.0;
    QTest::newRow("101") << 101.0 << 100.0;
    QTest::newRow("5000") << 5000.0 << 1000.0;
    QTest::newRow("1000000") << 1e6 << 1e5;
    // Beyond a million metres the raster keeps growing instead of falling back to 1 m
    // (a million crosses per row).
    QTest::newRow("2e7") << 2e7 << 1e7;
}

void TestGeoRender::crossRaster()
{
    QFETCH(double, span);
    QFETCH(double, raster);
    QCOMPARE(GeoCrossRaster(span), raster);
}

QTEST_MAIN(TestGeoRender)
#include "tst_geo_render.moc"
