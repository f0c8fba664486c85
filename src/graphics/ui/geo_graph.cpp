/*
 * Shows a set of drawing layers in a widget and lets the mouse zoom, pan and edit their points.
 * TGeoPaintBox only forwards paint, resize, mouse, wheel and leave events to TGeoGraph. TGeoGraph
 * renders the layers through fRenderer and fTransform into a cached image, and draws the pick
 * marker, cursor reference and zoom band over it. The image is rendered again only when it is
 * invalidated, when the layers' generation changes or when the box changes size, and never while
 * an update block or a pan is running. A right-button drag zooms to a rubber band; a left click
 * toggles a legend layer, acts by mode (move, insert, delete, cursor, get point) or starts a pan.
 */
#include "graphics/ui/geo_graph.h"

#include "frame/conversions.h"
#include "frame/messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {

// Pixels around the cursor within which a point is picked.
constexpr int ciPickTolerance = 10;
// A rubber band this narrow or this low is too small to zoom into.
constexpr int ciMinZoomWidth = 5;
constexpr int ciMinZoomHeight = 4;
// Fixed height of the tool bar in pixels, enough for the 22-pixel buttons and the 20-pixel label
// inside one-pixel margins.
constexpr int ciToolBarHeight = 24;

// Icons of the tool bar buttons, drawn in code rather than loaded from resources.
enum TIcon { icRefresh, icZoomAll, icZoomOut, icZoomIn, icDXF, icAllOn, icAllOff };

// Draws a 16x16 icon on a transparent pixmap with a thin navy pen; each case adds its own strokes.
QIcon makeIcon(TIcon icon)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPen pen(QColor(0, 0, 128), 1.6);
    p.setPen(pen);
    auto magnifier = [&]() {
        p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
        // The thicker pen is for the handle only; the thin pen is set back so later strokes of the
        // same icon use it.
        p.setPen(QPen(QColor(0, 0, 128), 2.5));
        p.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
        p.setPen(pen);
    };
    switch (icon) {
    case icRefresh: {
        // Qt arc angles are in sixteenths of a degree: the arc starts at 60° and spans 280°, which
        // leaves a gap at the top right where the arrow head is filled in.
        p.drawArc(QRectF(2.5, 2.5, 11, 11), 60 * 16, 280 * 16);
        QPainterPath head;
        head.moveTo(10.5, 0.5);
        head.lineTo(14.5, 4.0);
        head.lineTo(9.5, 5.5);
        head.closeSubpath();
        p.fillPath(head, QColor(0, 0, 128));
        break;
    }
    case icZoomAll:
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        p.drawLine(QPointF(5, 8), QPointF(11, 8));
        p.drawLine(QPointF(8, 5), QPointF(8, 11));
        break;
    case icZoomOut:
        magnifier();
        // A minus inside the lens; zoom in adds the vertical stroke to make a plus.
        p.drawLine(QPointF(3.5, 6), QPointF(8.5, 6));
        break;
    case icZoomIn:
        magnifier();
        p.drawLine(QPointF(3.5, 6), QPointF(8.5, 6));
        p.drawLine(QPointF(6, 3.5), QPointF(6, 8.5));
        break;
    case icDXF: {
        // A 7-pixel bold font makes the three letters fit inside the 15x11 frame.
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(7);
        f.setBold(true);
        p.setFont(f);
        p.drawRect(QRectF(0.5, 2.5, 15, 11));
        p.drawText(QRectF(0, 2, 16, 12), Qt::AlignCenter, QStringLiteral("DXF"));
        break;
    }
    case icAllOn:
    // Both icons share the box; only "all on" gets the check mark.
    case icAllOff:
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        if (icon == icAllOn) {
            p.drawLine(QPointF(4.5, 8), QPointF(7, 11));
            p.drawLine(QPointF(7, 11), QPointF(11.5, 4.5));
        }
        break;
    }
    return QIcon(pm);
}

} // namespace

// The plot area: paints the canvas's picture and hands mouse events to the canvas.
class TGeoPaintBox : public QWidget
{
public:
    // Mouse tracking delivers moves with no button held, which the hover pick and the position
    // label need. The opaque-paint attribute holds because paintBox either draws the picture from
    // the origin or fills the whole rect.
    explicit TGeoPaintBox(TGeoGraph* graph)
        : QWidget(graph)
        , fGraph(graph)
    {
        setObjectName(QStringLiteral("pbGraph"));
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::ClickFocus);
        setMinimumSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        fGraph->paintBox(painter);
    }
    // The new size goes to the graph, so the transform's plot rect follows the box.
    void resizeEvent(QResizeEvent*) override { fGraph->boxResized(size()); }
    void mousePressEvent(QMouseEvent* e) override { fGraph->boxPress(e); }
    void mouseMoveEvent(QMouseEvent* e) override { fGraph->boxMove(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { fGraph->boxRelease(e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { fGraph->boxDoubleClick(e); }
    void wheelEvent(QWheelEvent* e) override { fGraph->boxWheel(e); }
    void leaveEvent(QEvent*) override { fGraph->boxLeave(); }

private:
    // The graph is the Qt parent of the box, so it outlives the pointer.
    TGeoGraph* fGraph;
};

// The paint box takes all spare height above the fixed tool bar. The label must exist before
// buildToolbar, which appends it at the right end.
TGeoGraph::TGeoGraph(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TGeoGraph"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pbGraph = new TGeoPaintBox(this);
    layout->addWidget(pbGraph, 1);
    XYToolBar = new QWidget(this);
    XYToolBar->setObjectName(QStringLiteral("XYToolBar"));
    XYToolBar->setFixedHeight(ciToolBarHeight);
    XYToolBar->setAutoFillBackground(true);
    XYToolBar->setBackgroundRole(QPalette::Window);
    auto* bar = new QHBoxLayout(XYToolBar);
    bar->setContentsMargins(1, 1, 1, 1);
    bar->setSpacing(1);
    layout->addWidget(XYToolBar);
    lblPosition = new QLabel(XYToolBar);
    lblPosition->setObjectName(QStringLiteral("lblPosition"));
    lblPosition->setFixedSize(158, 20);
    lblPosition->setFrameShape(QFrame::StyledPanel);
    lblPosition->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    buildToolbar();
    // The box still has its default size here, so this first plot rect and ZoomAll only give a
    // defined view until boxResized sets the real one.
    fTransform.SetPlotRect(fRenderer.PlotRect(pbGraph->size()));
    fTransform.ZoomAll();
}

TGeoGraph::~TGeoGraph() = default;

QWidget* TGeoGraph::GraphPB() const
{
    return pbGraph;
}

// Stores which groups the bar shows and rebuilds it; the coordinates flag only hides or shows the
// position label.
void TGeoGraph::SetToolbarItems(bool refresh, bool zoom, bool dxf, bool coordinates)
{
    bRefresh = refresh;
    bShowZoom = zoom;
    bShowDXF = dxf;
    bShowFree = coordinates;
    buildToolbar();
}

void TGeoGraph::buildToolbar()
{
    // The layout is the QHBoxLayout made in the constructor.
    auto* bar = static_cast<QHBoxLayout*>(XYToolBar->layout());
    while (QLayoutItem* item = bar->takeAt(0))
        delete item; // the layout item only; buttons are deleted below, the label is kept
    // Deleting the old buttons also drops their connections, so a rebuild never leaves duplicate
    // slots.
    qDeleteAll(fButtons);
    fButtons.clear();
    // Each button gets `this` as the connection context, so its slot is disconnected when the
    // graph is destroyed.
    auto add = [&](const QString& name, const QString& hint, TIcon icon, auto&& slot) {
        auto* b = new QToolButton(XYToolBar);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setIcon(makeIcon(icon));
        b->setFixedSize(22, 22);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, slot);
        bar->addWidget(b);
        b->show(); // a rebuilt bar of a visible canvas would keep new buttons hidden
        fButtons.append(b);
    };
    if (bRefresh)
        add(QStringLiteral("btnRefresh"), QStringLiteral("Refresh Graph"), icRefresh, [this]() {
            if (OnRefresh)
                OnRefresh();
            Refresh();
        });
    if (bShowZoom) {
        add(QStringLiteral("btnZoomAll"), QStringLiteral("Zoom all"), icZoomAll, [this]() { Reset(); });
        add(QStringLiteral("btnZoomOut"), QStringLiteral("Zoom out"), icZoomOut, [this]() { ZoomOut(); });
        add(QStringLiteral("btnZoomIn"), QStringLiteral("Zoom in"), icZoomIn, [this]() { ZoomIn(); });
    }
    if (bShowDXF)
        add(QStringLiteral("btnDXF"), QStringLiteral("DXF-Export"), icDXF, [this]() { dxfClicked(); });
    // Records the legend state the bar was built for; invalidate compares against it to add or
    // drop the two layer buttons.
    bToolbarLegend = fRenderer.Style().bShowLayerTitles;
    if (bToolbarLegend) {
        add(QStringLiteral("btnAllLayersOn"), QStringLiteral("Show all layers"), icAllOn, [this]() {
            fLayers.SetAllLayersEnabled(true);
            Refresh();
        });
        add(QStringLiteral("btnAllLayersOff"), QStringLiteral("Show no layers"), icAllOff, [this]() {
            fLayers.SetAllLayersEnabled(false);
            Refresh();
        });
    }
    // The stretch pushes the position label to the right end.
    bar->addStretch(1);
    bar->addWidget(lblPosition);
    lblPosition->setVisible(bShowFree);
    // Applies the new geometry at once instead of at the next layout pass.
    bar->activate();
}

// The file name starts empty and is passed by reference: OnDXFClick may fill it in, and
// OnDXFExport then receives that name. Either callback may be unset.
void TGeoGraph::dxfClicked()
{
    QString fileName;
    if (OnDXFClick)
        OnDXFClick(fileName);
    if (OnDXFExport)
        OnDXFExport(fileName);
}

// ---- view ---------------------------------------------------------------------------------

void TGeoGraph::SetFullExtent(const TGeoExtent& extent, bool fit)
{
    fTransform.SetFullExtent(extent, fit);
    viewChanged();
}

// Without reset the layer's extent widens the current full extent, e.g. 0..100 and a layer at
// 50..200 give 0..200. With reset the layer's extent alone is used. An unknown handle changes
// nothing.
void TGeoGraph::CalcMinMax(int handle, bool reset)
{
    if (!fLayers.IsHandle(handle))
        return;
    TGeoExtent e = reset ? TGeoExtent() : fTransform.FullExtent();
    e.Add(fLayers.LayerExtent(handle));
    SetFullExtent(e, true);
}

void TGeoGraph::Reset()
{
    fTransform.ZoomAll();
    viewChanged();
}

void TGeoGraph::ZoomIn()
{
    fTransform.ZoomIn();
    viewChanged();
}

void TGeoGraph::ZoomOut()
{
    fTransform.ZoomOut();
    viewChanged();
}

// When the transform refuses the factor, nothing is repainted and ViewChanged is not emitted.
bool TGeoGraph::SetZoom(double factor)
{
    if (!fTransform.SetZoom(factor))
        return false;
    viewChanged();
    return true;
}

// Listeners are told after the picture has been marked stale, so a Picture() call from them
// renders the new view.
void TGeoGraph::viewChanged()
{
    invalidate();
    Q_EMIT ViewChanged();
}

// ---- painting -----------------------------------------------------------------------------

void TGeoGraph::BeginUpdate()
{
    // Nests: painting keeps showing the old picture until every BeginUpdate has its EndUpdate.
    ++fUpdateCount;
}

// An extra EndUpdate never goes below zero, and each call that leaves the count at zero refreshes.
// Begin, Begin, End, End refreshes once, on the last call.
void TGeoGraph::EndUpdate()
{
    if (fUpdateCount > 0)
        --fUpdateCount;
    if (fUpdateCount == 0)
        Refresh();
}

void TGeoGraph::Refresh()
{
    invalidate();
}

// Renders nothing itself: it marks the picture stale and schedules a paint, and paintBox or
// Picture renders it lazily.
void TGeoGraph::invalidate()
{
    // The margins may have changed with the style.
    const QRect plot = fRenderer.PlotRect(pbGraph->size());
    if (plot != fTransform.PlotRect())
        fTransform.SetPlotRect(plot);
    // The legend's two buttons come and go with the legend.
    if (fRenderer.Style().bShowLayerTitles != bToolbarLegend)
        buildToolbar();
    fPictureValid = false;
    pbGraph->update();
}

// The size is kept at least 1x1 so the image is never null. The image is reallocated only when the
// size changes. The pan shift is reset because a fresh render already shows the panned view.
void TGeoGraph::renderPicture()
{
    const QSize size = pbGraph->size().expandedTo(QSize(1, 1));
    if (fPicture.size() != size)
        fPicture = QImage(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&fPicture);
    fRenderer.Render(painter, size, fLayers, fTransform);
    painter.end();
    fPictureValid = true;
    ++fPictureRenders;
    // Storing the generation lets later changes to the layers be noticed without an explicit
    // invalidate.
    fPictureGeneration = fLayers.Generation();
    fPanShift = QPointF();
}

// Unlike paintBox, this renders even inside an update block or a pan, so a caller always gets the
// current layers.
QImage TGeoGraph::Picture()
{
    if (!fPictureValid || fPictureGeneration != fLayers.Generation() || fPicture.size() != pbGraph->size())
        renderPicture();
    return fPicture;
}

// Paint order: the cached picture, the shifted picture during a pan, the pick and cursor marks
// clipped to the plot, and the zoom band unclipped.
void TGeoGraph::paintBox(QPainter& painter)
{
    const bool stale = !fPictureValid || fPictureGeneration != fLayers.Generation();
    // During a pan the old picture is shifted instead of being rendered at every mouse move.
    if (fUpdateCount == 0 && !bPanning && (stale || fPicture.size() != pbGraph->size()))
        renderPicture();
    if (fPicture.isNull()) {
        painter.fillRect(pbGraph->rect(), fRenderer.Style().Colors.cAxisBkGnd);
        return;
    }
    // Drawn unshifted first, so the margins and legend outside the plot stay in place during a
    // pan.
    painter.drawImage(0, 0, fPicture);
    const QRect plot = fTransform.PlotRect();
    if (!fPanShift.isNull()) {
        // A pan in progress: the kept picture follows the mouse, the rest is background.
        painter.save();
        painter.setClipRect(plot);
        painter.fillRect(plot, fRenderer.Style().Colors.cGraphBkGnd);
        // Rounding puts the shifted image on whole pixels.
        painter.drawImage(QPointF(std::round(fPanShift.x()), std::round(fPanShift.y())), fPicture);
        painter.restore();
    }
    painter.save();
    // One extra pixel keeps marks on the right and bottom edge of the plot visible.
    painter.setClipRect(plot.adjusted(0, 0, 1, 1));
    if (fPick.bMatch) {
        const QPoint p = fTransform.WorldToPixel(fPick.dX, fPick.dY);
        painter.setPen(Qt::white);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(p.x() - 3, p.y() - 3, 6, 6);
    }
    if (fMode == gmCursor && bCursorRef) {
        const QPoint p = fTransform.WorldToPixel(fCursorRef.x(), fCursorRef.y());
        painter.setPen(Qt::white);
        painter.drawLine(p.x() - 3, p.y() - 3, p.x() + 3, p.y() + 3);
        painter.drawLine(p.x() - 3, p.y() + 3, p.x() + 3, p.y() - 3);
    }
    painter.restore();
    if (bZoomRun) {
        // Black and white dashes show on any background.
        const QRect band = QRect(OrgPnt, MovPnt).normalized();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(band);
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(band);
    }
}

void TGeoGraph::boxResized(const QSize& size)
{
    fTransform.SetPlotRect(fRenderer.PlotRect(size));
    invalidate();
}

// ---- mouse --------------------------------------------------------------------------------

void TGeoGraph::SetMode(TMode mode)
{
    // Neither none nor cursor mode highlights points, so any pick is dropped. A cursor reference
    // is always discarded on a mode change.
    fMode = mode;
    if (mode == gmNone || mode == gmCursor)
        setPick(TGeoPick());
    bCursorRef = false;
    pbGraph->update();
}

void TGeoGraph::setPick(const TGeoPick& pick)
{
    // Only match, layer and index count as a change; a new position of the same point emits
    // nothing. Without a match the signal carries -1, -1.
    const bool changed = pick.bMatch != fPick.bMatch || pick.iLayer != fPick.iLayer || pick.iIndex != fPick.iIndex;
    fPick = pick;
    if (changed) {
        pbGraph->update();
        Q_EMIT PickChanged(pick.bMatch ? pick.iLayer : -1, pick.bMatch ? pick.iIndex : -1, pick.dX, pick.dY);
    }
}

// When frozen (Shift held) and a point is already matched, the pick stays. The tolerance is 10
// pixels in world units, e.g. 5 at a scale of 0.5 per pixel.
void TGeoGraph::updatePick(const QPointF& pixel, bool frozen)
{
    if (frozen && fPick.bMatch)
        return;
    fPickIndex.Update(fLayers);
    const QPointF w = fTransform.PixelToWorld(pixel);
    const double tol = ciPickTolerance * fTransform.Scale();
    TGeoPick pick = fPickIndex.PickPoint(w.x(), w.y(), tol, tol);
    setPick(pick);
}

QString TGeoGraph::PositionText() const
{
    return fPositionText;
}

// In cursor mode with a reference, the label shows the offset from it: reference (100, 200) and
// mouse at (103.5, 198) give 3.5 and -2. OnTextMouseMove may rewrite the text before it is shown.
void TGeoGraph::showPosition(const QPoint& pixel)
{
    const QPointF w = fTransform.PixelToWorld(pixel);
    double x = w.x();
    double y = w.y();
    if (fMode == gmCursor && bCursorRef) {
        x -= fCursorRef.x();
        y -= fCursorRef.y();
    }
    QString text = FloatToString(2, x) + QLatin1Char(' ') + FloatToString(2, y);
    if (OnTextMouseMove)
        OnTextMouseMove(pixel, x, y, text);
    fPositionText = text;
    lblPosition->setText(text);
}

void TGeoGraph::boxPress(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    fMouse = pos;
    fLastMove = pos;
    fMouseDownWorld = fTransform.PixelToWorld(pos);
    // The right button starts a rubber band in every mode, before the legend and mode checks.
    if (event->button() == Qt::RightButton) {
        fMouseDown = pos;
        bZoomRun = true;
        OrgPnt = MovPnt = pos;
        pbGraph->update();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    fMouseDown = pos;

    // A click on a legend check box switches its layer.
    const QList<TGeoLegendItem> legend = fRenderer.LegendLayout(pbGraph->size(), fLayers);
    // Legend check boxes take precedence over the mode, so a click on one never edits or pans.
    for (const TGeoLegendItem& item : legend) {
        if (item.rCheckBox.contains(pos)) {
            fLayers.SetLayerEnabled(item.iLayer, !fLayers.GetLayerEnabled(item.iLayer));
            setPick(TGeoPick());
            Refresh();
            return;
        }
    }

    switch (fMode) {
    case gmMove:
        if (fPick.bMatch) {
            bDragPoint = true;
            return;
        }
        break;
    case gmInsert:
        if (fPick.bMatch) {
            fLayers.InsertPoint(fPick.iLayer, fPick.iIndex, fMouseDownWorld.x(), fMouseDownWorld.y());
            setPick(TGeoPick());
            Refresh();
            return;
        }
        break;
    case gmDelete:
        if (fPick.bMatch) {
            fLayers.DeletePoint(fPick.iLayer, fPick.iIndex);
            setPick(TGeoPick());
            Refresh();
            return;
        }
        break;
    case gmCursor:
        fCursorRef = fMouseDownWorld;
        bCursorRef = true;
        showPosition(pos);
        pbGraph->update();
        break;
    case gmGetPnt:
        if (OnGetPntClick) {
            double x = fMouseDownWorld.x();
            double y = fMouseDownWorld.y();
            OnGetPntClick(x, y);
        }
        break;
    case gmNone:
        break;
    }
    // Reached by cursor, get point, none, and move or insert or delete without a match, so any of
    // these presses also starts a pan unless bPanLayers is set.
    bPanning = !bPanLayers;
}

void TGeoGraph::boxMove(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // A negative x in fLastMove yields a zero delta rather than a jump.
    const QPoint delta = fLastMove.x() < 0 ? QPoint() : pos - fLastMove;
    fLastMove = pos;
    fMouse = pos;
    bFreeze = (event->modifiers() & Qt::ShiftModifier) != 0;
    const Qt::MouseButtons buttons = event->buttons();

    if (bZoomRun && (buttons & Qt::RightButton)) {
        MovPnt = pos;
        pbGraph->update();
    } else if (bDragPoint && (buttons & Qt::LeftButton)) {
        // Screen y grows downward and world y upward, so the pixel delta is subtracted from y.
        fPick.dX += delta.x() * fTransform.Scale();
        fPick.dY -= delta.y() * fTransform.Scale();
        fLayers.ChangePoint(fPick.iLayer, fPick.iIndex, fPick.dX, fPick.dY);
        Refresh();
    } else if (bPanning && (buttons & Qt::LeftButton)) {
        if (!delta.isNull()) {
            // Pan returns the pixel shift to add up for the kept picture. ViewChanged is emitted
            // without invalidate; the new picture is rendered on release.
            fPanShift += fTransform.Pan(delta.x(), delta.y());
            pbGraph->update();
            Q_EMIT ViewChanged();
        }
    } else if (buttons == Qt::NoButton) {
        switch (fMode) {
        case gmMove:
        case gmInsert:
        case gmDelete:
        case gmGetPnt:
            updatePick(pos, bFreeze);
            break;
        case gmNone:
            setPick(TGeoPick());
            break;
        case gmCursor:
            break;
        }
    }
    showPosition(pos);
}

void TGeoGraph::boxRelease(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    fMouseUp = pos;
    if (event->button() == Qt::RightButton && bZoomRun) {
        bZoomRun = false;
        MovPnt = pos;
        const QRect band = QRect(OrgPnt, MovPnt).normalized();
        pbGraph->update();
        const int w = std::abs(MovPnt.x() - OrgPnt.x());
        const int h = std::abs(MovPnt.y() - OrgPnt.y());
        // Bands up to 5 pixels wide or 4 high are rejected, so the smallest accepted band is 6x5
        // pixels.
        if (w <= ciMinZoomWidth || h <= ciMinZoomHeight) {
            Meldung(QStringLiteral("Der Zoombereich ist zu klein gewählt!"), mtInformation, mbOK);
            return;
        }
        fTransform.ZoomToPixelRect(QRectF(band.topLeft(), QSizeF(w, h)));
        viewChanged();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (bDragPoint) {
        bDragPoint = false;
        // The dragged point has moved, so the pick index is cleared before the next pick.
        fPickIndex.Clear();
    }
    if (bPanning) {
        bPanning = false;
        if (!fPanShift.isNull())
            viewChanged(); // the picture of the new view replaces the shifted one
    }
}

// Reports where the last press happened, not the double-click event's own position.
void TGeoGraph::boxDoubleClick(QMouseEvent* event)
{
    Q_UNUSED(event);
    if (OnMouseDblClickEvent)
        OnMouseDblClickEvent(fMouseDown, fMouseDownWorld.x(), fMouseDownWorld.y());
}

void TGeoGraph::boxWheel(QWheelEvent* event)
{
    // One wheel notch is 120 units, so the factor is 1.25 per notch forward and 0.8 backward; the
    // transform decides which way that zooms.
    const int steps = event->angleDelta().y();
    if (steps == 0)
        return;
    if (fTransform.ZoomAbout(event->position(), std::pow(1.25, steps / 120.0)))
        viewChanged();
    event->accept();
}

void TGeoGraph::boxLeave()
{
    // A cursor reference or a point being dragged keeps its pick when the mouse leaves the box.
    if (fMode != gmCursor && !bDragPoint)
        setPick(TGeoPick());
}
