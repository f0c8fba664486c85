/*
 * Qt Test cases that drive a TGeoGraph widget with synthetic mouse and wheel events, then check
 * its view transform, picking, point editing, picture renders, toolbar buttons, legend and
 * callbacks. init builds a fresh widget for each test function. It has a 600 x 400 paint box,
 * layer A (red) with points P and Q 4 m apart, layer B (green) with one point at (300, 200), and a
 * full extent that fits the plot at one metre per pixel. The helpers turn world metres into
 * paint-box pixels with at() and deliver events straight to the paint box, so each assertion sees
 * the widget's state right after the event. Results are read from the transform, the layers, the
 * callbacks and pixel colours of Picture() or grab().
 */
#include "common/test_env.h"
#include "frame/conversions.h"
#include "graphics/ui/geo_graph.h"

#include <QApplication>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <cmath>

// Registers TMode with Qt's meta-type system, which QTest::addColumn<TMode> and QFETCH in
// picksByMode need.
Q_DECLARE_METATYPE(TMode)

namespace {

// Paint box 600 x 400 with the default margins: plot (60, 30) 525 x 320 over the world
// 0..525 x 0..320, one metre per pixel: world (x, y) at column 60 + x, row 350 - y.
QPoint at(double x, double y)
{
    // Rounds to the nearest pixel: at(100, 100) is (160, 250) and at(101, 92) is (161, 258).
    return QPoint(int(std::lround(60 + x)), int(std::lround(350 - y)));
}

void mouse(QWidget* w, QEvent::Type type, const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The event carries the local position and its global mapping; `button` is the button that
    // changed, and `buttons` are the ones held after the event.
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, modifiers);
    // sendEvent delivers synchronously, so the widget has handled the event before the helper
    // returns and no event loop has to run.
    QApplication::sendEvent(w, &e);
}

void moveTo(QWidget* w, const QPoint& pos, Qt::MouseButtons buttons = Qt::NoButton,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // A move changes no button, so only the held buttons and modifiers tell the widget that a drag
    // is under way or Shift is down.
    mouse(w, QEvent::MouseMove, pos, Qt::NoButton, buttons, modifiers);
}

void drag(QWidget* w, Qt::MouseButton button, const QPoint& from, const QPoint& to)
{
    mouse(w, QEvent::MouseButtonPress, from, button, button);
    // Two moves, the first to the midpoint, reach the end position while the button is held; the
    // release then comes at that same point.
    moveTo(w, (from + to) / 2, button);
    moveTo(w, to, button);
    mouse(w, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

TPnt pnt(double x, double y, TPntType type = ptUnknown)
{
    // Fields other than position and type keep the values of a default TPnt.
    TPnt p;
    p.dX = x;
    p.dY = y;
    p.PntType = type;
    return p;
}

bool near(double a, double b, double eps = 1e-6)
{
    // Absolute tolerance for the doubles the transform computes, far below one pixel at the scales
    // these tests use.
    return std::abs(a - b) <= eps;
}

} // namespace

// Qt Test calls init before and cleanup after each test function and each data row, so every test
// starts from the same freshly built graph.
class TestGeoGraph : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void startsAtTheFullExtent();
    void rubberBand_data();
    void rubberBand();
    void panFollowsTheMouse_data();
    void panFollowsTheMouse();
    void onlyViewChangesRenderThePicture();
    void wheelZoomsAboutTheCursor();
    void picksByMode_data();
    void picksByMode();
    void shiftFreezesThePick();
    void draggingMovesThePickedPoint();
    void insertAndDeleteModes();
    void paintingWaitsForEndUpdate();
    void getPointAndDoubleClick();
    void positionText();
    void toolbar();
    void legendSwitchesLayers();
    void screenshot();

private:
    // Owns the test environment; its Messages() list is where rubberBand finds the notice that a
    // too-small band produces.
    std::unique_ptr<TTestEnvironment> fEnv;
    std::unique_ptr<TGeoGraph> fGraph;
    // The graph's paint box, which receives all synthetic mouse events; it belongs to fGraph and
    // is only valid while fGraph lives.
    QWidget* fBox = nullptr;
    int fA = -1; // layer "A": points P (100, 100) and Q (104, 100)
    // Layer "B": the single point (300, 200), drawn in green.
    int fB = -1;
};

void TestGeoGraph::init()
{
    fEnv = std::make_unique<TTestEnvironment>();
    fGraph = std::make_unique<TGeoGraph>();
    // Layer titles and the cross start switched off; legendSwitchesLayers and screenshot switch
    // them on where they need them.
    fGraph->Style().bShowLayerTitles = false;
    fGraph->Style().bShowCross = false;
    // The widget is 24 rows taller than its paint box; at() and every pixel check assume the box
    // is exactly 600 x 400, which the QCOMPARE below checks.
    fGraph->resize(600, 424);
    fGraph->show();
    // Waiting for exposure lets the layout settle, so the paint box has its final size before it
    // is compared.
    QVERIFY(QTest::qWaitForWindowExposed(fGraph.get()));
    fBox = fGraph->GraphPB();
    QCOMPARE(fBox->size(), QSize(600, 400));
    TGeoLayers& layers = fGraph->Layers();
    fA = layers.MakeLayer(QStringLiteral("A"), Qt::red, Qt::white);
    fB = layers.MakeLayer(QStringLiteral("B"), Qt::green, Qt::white);
    layers.SetLayerShowText(fA, false);
    layers.SetLayerShowText(fB, false);
    // P and Q lie 4 m, and so 4 pixels, apart, so one cursor position is within pick range of
    // both; picksByMode uses this to check that the nearer one wins.
    layers.AddPnt(fA, pnt(100, 100, ptCross3));
    layers.AddPnt(fA, pnt(104, 100, ptCross3));
    layers.AddPnt(fB, pnt(300, 200, ptCross3));
    // The extent is the plot's own 525 x 320 pixels, so the view starts at one metre per pixel
    // with world (0, 0) at the plot's lower left corner.
    fGraph->SetFullExtent(TGeoExtent::FromBounds(0, 0, 525, 320));
    // Renders the picture for this view before the tests sample it.
    fGraph->Refresh();
}

void TestGeoGraph::cleanup()
{
    // Released in reverse order of creation: the graph before the environment made ahead of it.
    fGraph.reset();
    fEnv.reset();
}

void TestGeoGraph::startsAtTheFullExtent()
{
    // Scale is metres per pixel: 1.0 here, and smaller after zooming in.
    QVERIFY(near(fGraph->Transform().Scale(), 1.0));
    QCOMPARE(fGraph->Transform().WorldToPixel(100, 100), at(100, 100));
    const QImage picture = fGraph->Picture();
    // The pixel 3 to the lower right of a point's centre lies on its ptCross3 mark; the tests
    // sample that offset, or 3 to the lower left, to tell whether a point is drawn.
    QCOMPARE(QColor(picture.pixel(at(100, 100) + QPoint(3, 3))), QColor(Qt::red));
    QCOMPARE(QColor(picture.pixel(at(300, 200) + QPoint(-3, 3))), QColor(Qt::green));

    // The full extent from the layers: one point alone is a 10 m window around it.
    fGraph->CalcMinMax(fB, true);
    QVERIFY(near(fGraph->Transform().CentreX(), 300) && near(fGraph->Transform().CentreY(), 200));
    QVERIFY(near(fGraph->Transform().Scale(), 10.0 / 320.0));
    // With false, layer A's bounds widen the extent instead, giving the union 100..300 x 100..200;
    // the stored extent keeps B's bare point bounds, not the window shown around it, or dMaxX
    // would exceed 300.
    fGraph->CalcMinMax(fA, false);
    const TGeoExtent full = fGraph->Transform().FullExtent();
    QCOMPARE(full.dMinX, 100.0);
    QCOMPARE(full.dMaxX, 300.0);
    QCOMPARE(full.dMinY, 100.0);
    QCOMPARE(full.dMaxY, 200.0);
    // The view now shows the whole widened extent.
    QVERIFY(fGraph->Transform().ShowsAll());
}

void TestGeoGraph::rubberBand_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("tooSmall");
    // The rows pin the minimum band: width 5 fails while 6 passes, and height 4 fails while 5
    // passes, however long the other side is.
    QTest::newRow("5 x 10 is too small") << QPoint(200, 100) << QPoint(205, 110) << true;
    QTest::newRow("6 x 5 zooms") << QPoint(200, 100) << QPoint(206, 105) << false;
    QTest::newRow("20 x 4 is too small") << QPoint(200, 100) << QPoint(220, 104) << true;
    // Drawn from lower right to upper left, so the band has to be normalized.
    QTest::newRow("drawn towards the top left") << QPoint(300, 250) << QPoint(200, 150) << false;
}

void TestGeoGraph::rubberBand()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, tooSmall);
    const double scale = fGraph->Transform().Scale();
    QSignalSpy viewSpy(fGraph.get(), &TGeoGraph::ViewChanged);
    // The right button draws the rubber band; drag() ends it with the release at `to`.
    drag(fBox, Qt::RightButton, from, to);
    const auto& messages = fEnv->Messages().Messages();
    // A too-small band leaves the view as it was: one information message, the old scale and no
    // ViewChanged.
    if (tooSmall) {
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().sText, QStringLiteral("Der Zoombereich ist zu klein gewählt!"));
        QCOMPARE(messages.first().typ, mtInformation);
        QVERIFY(near(fGraph->Transform().Scale(), scale));
        QCOMPARE(viewSpy.count(), 0);
        return;
    }
    QVERIFY(messages.isEmpty());
    // The band supplies only its top-left corner; w and h come from coordinate differences because
    // QRect's own size counts both end pixels, so the 6 x 5 band would read 7 x 6.
    const QRect band = QRect(from, to).normalized();
    const double w = std::abs(to.x() - from.x());
    const double h = std::abs(to.y() - from.y());
    // One scale for both axes: the band fits, the other side is centred.
    QVERIFY(near(fGraph->Transform().Scale(), std::max(w / 525.0, h / 320.0)));
    // The band centre in world metres, by the at() mapping, which still holds because the band is
    // drawn at one metre per pixel: the 6 x 5 band from (200, 100) gives (203 - 60, 350 - 102.5) =
    // (143, 247.5).
    const QPointF centre(band.left() + w / 2.0 - 60, 350 - (band.top() + h / 2.0));
    QVERIFY(near(fGraph->Transform().CentreX(), centre.x()) && near(fGraph->Transform().CentreY(), centre.y()));
    QCOMPARE(viewSpy.count(), 1);
}

void TestGeoGraph::panFollowsTheMouse_data()
{
    QTest::addColumn<QPoint>("by");
    QTest::newRow("right by 100") << QPoint(100, 0);
    QTest::newRow("left by 100") << QPoint(-100, 0);
    QTest::newRow("up and right") << QPoint(40, -70);
}

void TestGeoGraph::panFollowsTheMouse()
{
    QFETCH(QPoint, by);
    fGraph->ZoomIn(); // panning inside the drawing
    const QPoint from(300, 200);
    // The world point under the pressed pixel is the anchor that must stay under the cursor during
    // and after the pan.
    const QPointF world = fGraph->Transform().PixelToWorld(from);
    mouse(fBox, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    moveTo(fBox, from + by / 2, Qt::LeftButton);
    moveTo(fBox, from + by, Qt::LeftButton);
    // While dragging, the world moves along already.
    const QPointF under = fGraph->Transform().PixelToWorld(from + by);
    QVERIFY(near(under.x(), world.x()) && near(under.y(), world.y()));
    mouse(fBox, QEvent::MouseButtonRelease, from + by, Qt::LeftButton, Qt::NoButton);
    // After release the anchor maps back exactly to the end pixel.
    QCOMPARE(fGraph->Transform().WorldToPixel(world.x(), world.y()), from + by);
    // The picture is the new view's: point P where the transform puts it now.
    const QPoint p = fGraph->Transform().WorldToPixel(100, 100);
    // After zooming in and panning, P can lie outside the plot for some rows; its colour is
    // checked only when the sampled pixel is inside.
    if (fGraph->Transform().PlotRect().contains(p + QPoint(3, 3)))
        QCOMPARE(QColor(fGraph->Picture().pixel(p + QPoint(3, 3))), QColor(Qt::red));
}

// Marks, the rubber band and the pan in progress are painted over the kept picture; the
// layers themselves are never rebuilt by zooming or panning.
void TestGeoGraph::onlyViewChangesRenderThePicture()
{
    // grab() paints the widget, so the picture exists before the render counter is read.
    fGraph->grab();
    const int renders = fGraph->PictureRenders();
    // An unchanged layer generation at the end shows that no layer data was rebuilt.
    const quint64 generation = fGraph->Layers().Generation();
    fGraph->SetMode(gmMove);
    moveTo(fBox, at(100, 100)); // pick: mark box
    fGraph->grab();
    moveTo(fBox, at(200, 200)); // pick dropped
    fGraph->grab();
    // (300, 200) is world (240, 150), with no point near, so the right press starts a band and the
    // later left press starts a pan, not a point drag.
    mouse(fBox, QEvent::MouseButtonPress, QPoint(300, 200), Qt::RightButton, Qt::RightButton);
    moveTo(fBox, QPoint(320, 230), Qt::RightButton); // rubber band
    fGraph->grab();
    // Released at (302, 202), not where the last move went: the band ends as 2 x 2, which is too
    // small, so the view stays as it was.
    mouse(fBox, QEvent::MouseButtonRelease, QPoint(302, 202), Qt::RightButton, Qt::NoButton); // too small
    fGraph->grab();
    mouse(fBox, QEvent::MouseButtonPress, QPoint(300, 200), Qt::LeftButton, Qt::LeftButton);
    moveTo(fBox, QPoint(280, 200), Qt::LeftButton);
    fGraph->grab();
    moveTo(fBox, QPoint(260, 190), Qt::LeftButton);
    const QImage during = fGraph->grab().toImage();
    QCOMPARE(fGraph->PictureRenders(), renders);
    // The kept picture follows the mouse: P is 40 pixels left and 10 up already.
    QCOMPARE(QColor(during.pixel(at(100, 100) + QPoint(-40 + 3, -10 + 3))), QColor(Qt::red));
    mouse(fBox, QEvent::MouseButtonRelease, QPoint(260, 190), Qt::LeftButton, Qt::NoButton);
    fGraph->grab();
    // The pan's release renders once and the zoom once more: each finished view change costs
    // exactly one render.
    QCOMPARE(fGraph->PictureRenders(), renders + 1);
    fGraph->ZoomIn();
    fGraph->grab();
    QCOMPARE(fGraph->PictureRenders(), renders + 2);
    QCOMPARE(fGraph->Layers().Generation(), generation);
}

void TestGeoGraph::wheelZoomsAboutTheCursor()
{
    const QPointF pos(200, 120);
    const QPointF world = fGraph->Transform().PixelToWorld(pos);
    // One wheel notch: angleDelta 120 upward, no pixel delta, not inverted.
    QWheelEvent e(pos, fBox->mapToGlobal(pos), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(fBox, &e);
    // One notch zooms in by a factor of 1.25, from 1 to 0.8 m per pixel.
    QVERIFY(near(fGraph->Transform().Scale(), 1.0 / 1.25));
    const QPointF after = fGraph->Transform().PixelToWorld(pos);
    // The world point under the cursor is unchanged, so the zoom centres on the cursor.
    QVERIFY(near(after.x(), world.x()) && near(after.y(), world.y()));
}

void TestGeoGraph::picksByMode_data()
{
    QTest::addColumn<TMode>("mode");
    QTest::addColumn<bool>("picks");
    // Only gmNone and gmCursor leave hovering without a pick; the other four modes pick the
    // nearest point.
    QTest::newRow("none") << gmNone << false;
    QTest::newRow("move") << gmMove << true;
    QTest::newRow("insert") << gmInsert << true;
    QTest::newRow("delete") << gmDelete << true;
    QTest::newRow("cursor") << gmCursor << false;
    QTest::newRow("get point") << gmGetPnt << true;
}

void TestGeoGraph::picksByMode()
{
    QFETCH(TMode, mode);
    QFETCH(bool, picks);
    fGraph->SetMode(mode);
    QSignalSpy spy(fGraph.get(), &TGeoGraph::PickChanged);
    // Nearer to P (100, 100) than to Q (104, 100), 8 pixels below: inside the 10-pixel box.
    moveTo(fBox, at(101, 92));
    QCOMPARE(fGraph->CurrentPick().bMatch, picks);
    QCOMPARE(spy.count(), picks ? 1 : 0);
    if (picks) {
        QCOMPARE(fGraph->CurrentPick().iLayer, fA);
        QCOMPARE(fGraph->CurrentPick().iIndex, 0);
        // PickChanged carries the picked layer, and -1 once the pick is dropped.
        QCOMPARE(spy.first().at(0).toInt(), fA);
        // Nearer to Q now.
        moveTo(fBox, at(103, 101));
        QCOMPARE(fGraph->CurrentPick().iIndex, 1);
        // 11 pixels away from everything: the pick is dropped.
        moveTo(fBox, at(115, 100));
        QVERIFY(!fGraph->CurrentPick().bMatch);
        QCOMPARE(spy.last().at(0).toInt(), -1);
    }
}

void TestGeoGraph::shiftFreezesThePick()
{
    fGraph->SetMode(gmMove);
    moveTo(fBox, at(100, 100));
    QCOMPARE(fGraph->CurrentPick().iIndex, 0);
    // With Shift held, the pick stays on P although the cursor sits on Q.
    moveTo(fBox, at(104, 100), Qt::NoButton, Qt::ShiftModifier);
    QCOMPARE(fGraph->CurrentPick().iIndex, 0);
    // A move without Shift picks anew and now finds Q.
    moveTo(fBox, at(104, 100));
    QCOMPARE(fGraph->CurrentPick().iIndex, 1);
}

void TestGeoGraph::draggingMovesThePickedPoint()
{
    fGraph->SetMode(gmMove);
    moveTo(fBox, at(100, 100));
    QVERIFY(fGraph->CurrentPick().bMatch);
    const double scale = fGraph->Transform().Scale();
    // The press lands on the picked P, so in gmMove the left drag moves the point instead of
    // panning.
    mouse(fBox, QEvent::MouseButtonPress, at(100, 100), Qt::LeftButton, Qt::LeftButton);
    moveTo(fBox, at(100, 100) + QPoint(10, -5), Qt::LeftButton);
    moveTo(fBox, at(100, 100) + QPoint(20, -10), Qt::LeftButton);
    mouse(fBox, QEvent::MouseButtonRelease, at(100, 100) + QPoint(20, -10), Qt::LeftButton, Qt::NoButton);
    double x = 0;
    double y = 0;
    QVERIFY(fGraph->Layers().GetPoint(fA, 0, x, y));
    // The drag went 20 pixels right and 10 up, and rows grow downward, so P moves by 20 * scale
    // metres in x and +10 * scale in y; at scale 1 it ends at (120, 110).
    QVERIFY(near(x, 100 + 20 * scale) && near(y, 100 + 10 * scale));
    // The view did not pan, and the picture shows the point at its new place.
    QVERIFY(near(fGraph->Transform().Scale(), scale));
    QCOMPARE(fGraph->Transform().WorldToPixel(100, 100), at(100, 100));
    QCOMPARE(QColor(fGraph->Picture().pixel(at(120, 110) + QPoint(3, 3))), QColor(Qt::red));
}

void TestGeoGraph::insertAndDeleteModes()
{
    fGraph->SetMode(gmInsert);
    moveTo(fBox, at(101, 101));
    // The hover picks P, which the click below copies.
    QCOMPARE(fGraph->CurrentPick().iIndex, 0);
    mouse(fBox, QEvent::MouseButtonPress, at(101, 101), Qt::LeftButton, Qt::LeftButton);
    mouse(fBox, QEvent::MouseButtonRelease, at(101, 101), Qt::LeftButton, Qt::NoButton);
    // A copy of the picked point at the pressed position, in front of it.
    const QList<TPnt>& points = fGraph->Layers().Layer(fA)->Points();
    // The copy goes to index 0 and keeps P's type, so P moves to index 1 and Q to 2.
    QCOMPARE(points.size(), 3);
    QCOMPARE(QPointF(points.at(0).dX, points.at(0).dY), QPointF(101, 101));
    QCOMPARE(points.at(0).PntType, ptCross3);
    QCOMPARE(QPointF(points.at(1).dX, points.at(1).dY), QPointF(100, 100));

    fGraph->SetMode(gmDelete);
    moveTo(fBox, at(104, 99));
    // Q is index 2 now because of the inserted copy.
    QCOMPARE(fGraph->CurrentPick().iIndex, 2);
    mouse(fBox, QEvent::MouseButtonPress, at(104, 99), Qt::LeftButton, Qt::LeftButton);
    mouse(fBox, QEvent::MouseButtonRelease, at(104, 99), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(fGraph->Layers().Layer(fA)->Points().size(), 2);
    // Deleting drops the pick as well, and Q's mark pixel is now background black.
    QVERIFY(!fGraph->CurrentPick().bMatch);
    QCOMPARE(QColor(fGraph->Picture().pixel(at(104, 100) + QPoint(3, 3))), QColor(Qt::black));
}

void TestGeoGraph::paintingWaitsForEndUpdate()
{
    const QPoint spot = at(400, 50) + QPoint(3, 3);
    // Between BeginUpdate and EndUpdate the point added meanwhile is not drawn.
    fGraph->BeginUpdate();
    fGraph->Layers().AddPnt(fB, pnt(400, 50, ptCross3));
    QCOMPARE(QColor(fGraph->grab().toImage().pixel(spot)), QColor(Qt::black));
    fGraph->EndUpdate();
    QCOMPARE(QColor(fGraph->grab().toImage().pixel(spot)), QColor(Qt::green));

    // A pan that ends while painting is held back is rendered once painting resumes: a
    // point just right of the plot comes into view (a shifted old picture would not show it).
    fGraph->Layers().AddPnt(fB, pnt(528, 100, ptCross3));
    // Renders a picture that holds the new point at (528, 100), 3 m right of the 525 m plot edge
    // and so outside the plot.
    fGraph->Refresh();
    fGraph->BeginUpdate();
    // A 10-pixel drag to the left at one metre per pixel moves the view 10 m right, so every point
    // appears 10 pixels further left.
    drag(fBox, Qt::LeftButton, QPoint(300, 200), QPoint(290, 200));
    fGraph->EndUpdate();
    const QImage after = fGraph->grab().toImage();
    QCOMPARE(QColor(after.pixel(spot + QPoint(-10, 0))), QColor(Qt::green));
    // at(518, 100) is where (528, 100) lands after the pan, just inside the plot.
    QCOMPARE(QColor(after.pixel(at(518, 100) + QPoint(-3, 3))), QColor(Qt::green));
}

void TestGeoGraph::getPointAndDoubleClick()
{
    fGraph->SetMode(gmGetPnt);
    QPointF got(-1, -1);
    // In gmGetPnt a click reports the world position of the press through OnGetPntClick.
    fGraph->OnGetPntClick = [&](double& x, double& y) { got = QPointF(x, y); };
    QPoint clickedPixel;
    QPointF clickedWorld;
    // A double-click reports both the pixel and its world position.
    fGraph->OnMouseDblClickEvent = [&](const QPoint& pixel, double x, double y) {
        clickedPixel = pixel;
        clickedWorld = QPointF(x, y);
    };
    const QPoint pos = at(200, 150);
    mouse(fBox, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    mouse(fBox, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(got, QPointF(200, 150));
    // The double-click event is sent alone, without its own press and release.
    mouse(fBox, QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(clickedPixel, pos);
    QCOMPARE(clickedWorld, QPointF(200, 150));
}

void TestGeoGraph::positionText()
{
    moveTo(fBox, at(100, 100));
    // Without a callback the text is both world coordinates with two decimals.
    QCOMPARE(fGraph->PositionText(), QStringLiteral("100.00 100.00"));
    // The callback replaces the text; only the world x is used here.
    fGraph->OnTextMouseMove = [](const QPoint&, double x, double, QString& text) {
        text = QStringLiteral("R %1").arg(x, 0, 'f', 1);
    };
    moveTo(fBox, at(250, 100));
    QCOMPARE(fGraph->PositionText(), QStringLiteral("R 250.0"));
    // Clearing the callback returns to the default format.
    fGraph->OnTextMouseMove = nullptr;
    // Measuring: offsets from the pressed reference.
    fGraph->SetMode(gmCursor);
    mouse(fBox, QEvent::MouseButtonPress, at(100, 100), Qt::LeftButton, Qt::LeftButton);
    mouse(fBox, QEvent::MouseButtonRelease, at(100, 100), Qt::LeftButton, Qt::NoButton);
    moveTo(fBox, at(110, 105));
    QCOMPARE(fGraph->PositionText(), QStringLiteral("10.00 5.00"));
}

void TestGeoGraph::toolbar()
{
    // Buttons are found by object name; findChild also finds hidden children, so a null result
    // means no such button exists at all.
    auto button = [&](const char* name) { return fGraph->findChild<QToolButton*>(QLatin1String(name)); };
    QVERIFY(button("btnZoomIn") && button("btnZoomOut") && button("btnZoomAll") && button("btnDXF"));
    QVERIFY(!button("btnRefresh"));
    QTest::mouseClick(button("btnZoomIn"), Qt::LeftButton);
    // The zoom-in button halves the metres per pixel from 1.0 to 0.5; zoom-all returns to the full
    // extent's 1.0.
    QVERIFY(near(fGraph->Transform().Scale(), 0.5));
    QTest::mouseClick(button("btnZoomAll"), Qt::LeftButton);
    QVERIFY(near(fGraph->Transform().Scale(), 1.0));

    QString exported;
    // The DXF button asks OnDXFClick for a file name and hands that name to OnDXFExport.
    fGraph->OnDXFClick = [](QString& name) { name = QStringLiteral("plan.dxf"); };
    fGraph->OnDXFExport = [&](const QString& name) { exported = name; };
    QTest::mouseClick(button("btnDXF"), Qt::LeftButton);
    QCOMPARE(exported, QStringLiteral("plan.dxf"));

    int refreshed = 0;
    fGraph->OnRefresh = [&]() { ++refreshed; };
    // After this call the zoom-in and DXF buttons no longer exist, while a visible refresh button
    // does and calls OnRefresh.
    fGraph->SetToolbarItems(true, false, false, true);
    QVERIFY(!button("btnZoomIn") && !button("btnDXF"));
    QVERIFY(button("btnRefresh")->isVisible());
    QVERIFY(button("btnRefresh")->geometry().left() <= 2); // laid out at once, from the left
    QTest::mouseClick(button("btnRefresh"), Qt::LeftButton);
    QCOMPARE(refreshed, 1);
}

void TestGeoGraph::legendSwitchesLayers()
{
    // The all-layers-off button exists only while layer titles are shown, and it appears at the
    // next Refresh.
    QVERIFY(!fGraph->findChild<QToolButton*>(QStringLiteral("btnAllLayersOff")));
    fGraph->Style().bShowLayerTitles = true;
    fGraph->Refresh();
    QVERIFY(fGraph->findChild<QToolButton*>(QStringLiteral("btnAllLayersOff")));
    // The legend layout for this box size has one item per layer; the clicks below hit item 1's
    // check box, which switches layer B.
    const QList<TGeoLegendItem> items = fGraph->Renderer().LegendLayout(fBox->size(), fGraph->Layers());
    QCOMPARE(items.size(), 2);
    const QPoint box = items.at(1).rCheckBox.center();
    mouse(fBox, QEvent::MouseButtonPress, box, Qt::LeftButton, Qt::LeftButton);
    mouse(fBox, QEvent::MouseButtonRelease, box, Qt::LeftButton, Qt::NoButton);
    QVERIFY(!fGraph->Layers().GetLayerEnabled(fB));
    // With B disabled, its mark pixel is background black.
    QCOMPARE(QColor(fGraph->Picture().pixel(at(300, 200) + QPoint(-3, 3))), QColor(Qt::black));
    // A press alone switches B back on, with no release sent.
    mouse(fBox, QEvent::MouseButtonPress, box, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(fGraph->Layers().GetLayerEnabled(fB));
    QCOMPARE(QColor(fGraph->Picture().pixel(at(300, 200) + QPoint(-3, 3))), QColor(Qt::green));
    // This button disables every layer at once.
    QTest::mouseClick(fGraph->findChild<QToolButton*>(QStringLiteral("btnAllLayersOff")), Qt::LeftButton);
    QVERIFY(!fGraph->Layers().GetLayerEnabled(fA) && !fGraph->Layers().GetLayerEnabled(fB));
}

// A plan with every kind of element, grabbed as the user sees it. Set DRENOVA_SCREENSHOT_DIR
// to keep the pictures for looking at them.
void TestGeoGraph::screenshot()
{
    TGeoLayers& layers = fGraph->Layers();
    // Starts from no layers, replacing A and B.
    layers.DeleteAllLayers();
    const int koord = layers.MakeLayer(QStringLiteral("Koord"), QColor(128, 128, 128), QColor(160, 160, 160));
    const int schacht = layers.MakeLayer(QStringLiteral("Schacht"), QColor(38, 36, 210), QColor(120, 120, 255));
    const int haltung = layers.MakeLayer(QStringLiteral("Haltung"), QColor(214, 26, 30), QColor(255, 200, 120));
    const int bauwerk = layers.MakeLayer(QStringLiteral("Bauwerk"), QColor(40, 220, 16), QColor(40, 220, 16));
    layers.SetPntStyle(koord, ptPlus3);
    layers.SetPntStyle(schacht, ptDMP);
    layers.SetPntStyle(bauwerk, ptRect3);
    // Six manholes: lines join the first five in order, and the sixth is reached only by H9 from
    // S102.
    const QList<QPointF> manholes = {{60, 60}, {160, 80}, {260, 70}, {330, 170}, {420, 240}, {180, 220}};
    for (int i = 0; i < manholes.size(); ++i) {
        TPnt p = pnt(manholes.at(i).x(), manholes.at(i).y(), ptDMP);
        p.sNr = QStringLiteral("S%1").arg(101 + i);
        p.sAttribut = QStringLiteral("DMP");
        // Only the sixth gets GeoObjektArt 2 and only the third (S103) is active, so the picture
        // also holds these variants.
        p.GeoObjektArt = i == 5 ? 2 : 1;
        p.bActive = i == 2;
        layers.AddPnt(schacht, p);
        // Each manhole gets a number label on layer "Koord", 6 m to its right and 4 m below it,
        // counting from 5001.
        layers.AddPointText(koord, p.dX + 6, p.dY - 4, 100, ptPlus3, QStringLiteral("%1").arg(5001 + i), QString());
    }
    // i + 1 < 5 gives four lines, H1 to H4, each labelled with its length (H1: hypot(100, 20) ≈
    // 101.98 m); only the second passes true as the last argument.
    for (int i = 0; i + 1 < 5; ++i) {
        const QPointF a = manholes.at(i);
        const QPointF b = manholes.at(i + 1);
        const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
        layers.AddLine(haltung, pnt(a.x(), a.y()), pnt(b.x(), b.y()),
                       QStringLiteral("H%1 %2m").arg(i + 1).arg(FloatToString(2, len)), QColor(), QColor(), i == 1);
    }
    layers.AddLine(haltung, pnt(160, 80), pnt(180, 220), QStringLiteral("H9 1.20%"));
    layers.AddArc(bauwerk, pnt(480, 120), pnt(440, 120), pnt(460, 120), QString());
    layers.AddPnt(bauwerk, pnt(460, 120, ptRect3));
    fGraph->Style().sGraphTitle = QStringLiteral("Lageplan");
    fGraph->Style().XAxis.sTitle = QStringLiteral("Rechtswert [m]");
    fGraph->Style().YAxis.sTitle = QStringLiteral("Hochwert [m]");
    fGraph->Style().bShowCross = true;
    fGraph->Style().bShowLayerTitles = true;
    // The full extent comes from the layers' own extent, so the view fits the plan.
    fGraph->SetFullExtent(layers.Extent(false));
    fGraph->SetMode(gmMove);
    // Hovering 2 pixels off S104 picks it in gmMove and draws the mark box.
    moveTo(fBox, fGraph->Transform().WorldToPixel(330, 170) + QPoint(2, 2)); // mark box on S104
    QVERIFY(fGraph->CurrentPick().bMatch);

    const QPixmap shot = fGraph->grab();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("geo_graph.png"));
    QVERIFY(shot.save(file));
    // A file over 1000 bytes rules out an empty image.
    QVERIFY(QFileInfo(file).size() > 1000);
    const QImage img = shot.toImage();
    // The grab covers the whole 600 x 424 widget, not just the paint box.
    QCOMPARE(img.size(), QSize(600, 424));
    // The manhole S101 as the transform places it (on the plot's left edge): the outer ring.
    const QPoint s101 = fGraph->Transform().WorldToPixel(60, 60);
    const double pxPerMetre = fGraph->Transform().PixelsPerMetre();
    // Expected ring radius: 0.65 m in pixels, raised to 7 when it is under 8; at 10 pixels per
    // metre lround(6.5) = 7 stays 7, and at 20 it is 13.
    const int d = int(std::lround(0.65 * pxPerMetre));
    const int r2 = d < 8 ? 7 : d;
    QCOMPARE(QColor(img.pixel(s101 + QPoint(r2, 0))), QColor(38, 36, 210));
    // The mark box: white corners 3 pixels around the picked point.
    const QPoint s104 = fGraph->Transform().WorldToPixel(330, 170);
    // The picked S104 gets the white mark box, with a corner 3 pixels right of and below the
    // point.
    QCOMPARE(QColor(img.pixel(s104 + QPoint(3, 3))), QColor(Qt::white));

    // New margins: the plot rectangle follows at the next refresh.
    fGraph->Style().Positions.iXAxisLeft = 2;
    fGraph->Refresh();
    // Margins are read at Refresh: the plot's left edge moves to 2, then back to 60 after the next
    // Refresh.
    QCOMPARE(fGraph->Transform().PlotRect().left(), 2);
    fGraph->Style().Positions.iXAxisLeft = 60;
    fGraph->Refresh();

    // The pictures are kept only when the variable is set; the second one shows the same layers
    // with the plan-view settings.
    const QByteArray keep = qgetenv("DRENOVA_SCREENSHOT_DIR");
    if (!keep.isEmpty()) {
        shot.save(QDir(QString::fromLocal8Bit(keep)).filePath(QStringLiteral("geo_graph.png")));
        // The plan view's settings: no axes, crosses or legend, narrow margins, white plot.
        TGeoGraphStyle& s = fGraph->Style();
        s.bShowTicks = s.bShowCross = s.bShowLayerTitles = false;
        s.sGraphTitle.clear();
        s.Positions.iXAxisLeft = s.Positions.iXAxisRight = s.Positions.iYAxisBottom = 2;
        s.Positions.iYAxisTop = 0;
        s.Colors.cGraphBkGnd = Qt::white;
        fGraph->SetToolbarItems(true, true, true, true);
        layers.SetLayerShowText(koord, false);
        layers.SetLayerShowText(schacht, false);
        fGraph->Refresh();
        fGraph->grab().save(QDir(QString::fromLocal8Bit(keep)).filePath(QStringLiteral("geo_graph_plan.png")));
    }
}

QTEST_MAIN(TestGeoGraph)
#include "tst_geo_graph.moc"
