#pragma once

#include "graphics/geo_layer.h"
#include "graphics/geo_pick.h"
#include "graphics/geo_render.h"
#include "graphics/geo_transform.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;
class TGeoPaintBox;

// Interaction mode of the canvas: what a move and a left press do with the points of the
// layers. gmNone picks nothing; gmMove picks points and drags them; gmInsert and gmDelete
// pick and insert a copy at the press position or delete the picked point; gmCursor measures
// from the last pressed position; gmGetPnt reports the pressed position (OnGetPntClick).
enum TMode { gmNone, gmMove, gmInsert, gmDelete, gmCursor, gmGetPnt };

// The geo canvas: the drawing layers in a plot that zooms (rubber band with the right button,
// the wheel about the cursor, the toolbar's buttons), pans (dragging with the left button),
// picks layer points and shows the cursor's world position.
//
// The canvas holds no drawing code of its own: the layers, the transform and the renderer
// are core objects (graphics/), and the picture is the renderer's picture of them. It is
// rendered once per change of layers, view, style or size and kept; a pick mark, the rubber
// band and a pan in progress (the kept picture, shifted) are painted over it without
// rendering the layers again.
class TGeoGraph : public QWidget
{
    Q_OBJECT

public:
    explicit TGeoGraph(QWidget* parent = nullptr);
    ~TGeoGraph() override;

    // ---- the drawing. After changing layers or style, call Refresh() (or let EndUpdate); a
    // changed margin, legend switch or colour takes effect then.
    TGeoLayers& Layers() { return fLayers; }
    const TGeoLayers& Layers() const { return fLayers; }
    TGeoGraphStyle& Style() { return fRenderer.Style(); }
    const TGeoTransform& Transform() const { return fTransform; }
    TGeoRenderer& Renderer() { return fRenderer; }
    int LayerCount() const { return fLayers.LayerCount(); }

    // ---- view
    // The full extent ("Zoom all") and, with `fit`, showing it.
    void SetFullExtent(const TGeoExtent& extent, bool fit = true);
    // Widens the full extent by every point of one layer (with `reset`, starts from that
    // layer alone) and shows it.
    void CalcMinMax(int handle, bool reset);
    void Reset(); // "Zoom all"
    void ZoomIn();
    void ZoomOut();
    bool SetZoom(double factor);
    double Zoom() const { return fTransform.Zoom(); }
    void SetMaxZoom(double maxZoom) { fTransform.SetMaxZoom(maxZoom); }
    int XAxisPixel(double x) const { return fTransform.XAxisPixel(x); }
    int YAxisPixel(double y) const { return fTransform.YAxisPixel(y); }

    // ---- painting
    void BeginUpdate();
    void EndUpdate();
    // Renders the picture again (new layer data, new style).
    void Refresh();
    // The picture of the current layers and view, rendered when out of date (for saving or
    // looking at it).
    QImage Picture();
    // How often the picture was rendered (marks, the rubber band and a pan in progress are
    // painted over the kept picture and do not count).
    int PictureRenders() const { return fPictureRenders; }
    // Which toolbar items exist: refresh button, the three zoom buttons, the DXF button, the
    // coordinate display.
    void SetToolbarItems(bool refresh, bool zoom, bool dxf, bool coordinates);

    // ---- interaction
    TMode Mode() const { return fMode; }
    void SetMode(TMode mode);
    // While set, a left drag does not pan.
    void SetPanLayers(bool panLayers) { bPanLayers = panLayers; }
    // The picked point (bMatch false when none).
    const TGeoPick& CurrentPick() const { return fPick; }
    // What the coordinate display shows.
    QString PositionText() const;
    QWidget* GraphPB() const;

    // Events. OnTextMouseMove may change the position text before it is shown; OnDXFClick
    // answers the file name of a DXF export, OnDXFExport writes it.
    std::function<void()> OnRefresh;
    std::function<void(const QPoint& pixel, double x, double y)> OnMouseDblClickEvent;
    std::function<void(const QPoint& pixel, double x, double y, QString& text)> OnTextMouseMove;
    std::function<void(QString& fileName)> OnDXFClick;
    std::function<void(const QString& fileName)> OnDXFExport;
    std::function<void(double& x, double& y)> OnGetPntClick;

Q_SIGNALS:
    // The pick changed (layer -1 when nothing is picked any more).
    void PickChanged(int layer, int index, double x, double y);
    // Zoom or pan changed the visible part of the world.
    void ViewChanged();

private:
    friend class TGeoPaintBox;

    void paintBox(QPainter& painter);
    void boxResized(const QSize& size);
    void boxPress(QMouseEvent* event);
    void boxMove(QMouseEvent* event);
    void boxRelease(QMouseEvent* event);
    void boxDoubleClick(QMouseEvent* event);
    void boxWheel(QWheelEvent* event);
    void boxLeave();

    void invalidate();
    void viewChanged();
    void renderPicture();
    void updatePick(const QPointF& pixel, bool frozen);
    void setPick(const TGeoPick& pick);
    void showPosition(const QPoint& pixel);
    void buildToolbar();
    void dxfClicked();

    TGeoLayers fLayers;
    TGeoTransform fTransform;
    TGeoRenderer fRenderer;
    TGeoPickIndex fPickIndex;

    TGeoPaintBox* pbGraph = nullptr;
    QWidget* XYToolBar = nullptr;
    QLabel* lblPosition = nullptr;
    QList<QToolButton*> fButtons;
    bool bRefresh = false;
    bool bShowZoom = true;
    bool bShowDXF = true;
    bool bShowFree = true;
    bool bToolbarLegend = false; // the toolbar has the legend's buttons

    QImage fPicture;
    bool fPictureValid = false;
    quint64 fPictureGeneration = 0;
    QPointF fPanShift; // pixels the kept picture is shifted by during a pan
    int fUpdateCount = 0;
    int fPictureRenders = 0;

    TMode fMode = gmNone;
    bool bPanLayers = false;
    TGeoPick fPick;
    bool bFreeze = false;
    QPoint fMouse{-1, -1};
    QPoint fMouseDown{-1, -1};
    QPoint fMouseUp{-1, -1};
    QPoint fLastMove{-1, -1};
    QPointF fMouseDownWorld;
    QPointF fCursorRef; // world reference of gmCursor
    bool bCursorRef = false;
    bool bPanning = false;
    bool bDragPoint = false;
    bool bZoomRun = false;
    QPoint OrgPnt;
    QPoint MovPnt;
    QString fPositionText;
};
