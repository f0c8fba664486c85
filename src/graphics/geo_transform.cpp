/*
 * Maps world coordinates in metres to pixels of a plot rectangle and back, using a centre point
 * and a scale in metres per pixel, with the y axis turned so north is up. Fit, ZoomAll and SetZoom
 * pick the scale from an extent. ZoomIn, ZoomOut, ZoomAbout and Pan change the view from there and
 * clamp it against the full extent. fShowsAll marks a view that was made by ZoomAll, so that
 * SetPlotRect fits it again whenever the plot size changes.
 */
#include "graphics/geo_transform.h"

#include <algorithm>
#include <cmath>

namespace {

// Sides below this many metres count as zero (a single point, a north-south line).
constexpr double crZeroSpan = 1e-9;
// A pixel position farther than this from the plot is not a pixel any more.
constexpr double crFarPixel = 1e9;

TGeoExtent defaultWindow()
{
    return TGeoExtent::FromBounds(0.0, 0.0, crGeoDefaultSpan, crGeoDefaultSpan);
}

bool usable(const TGeoExtent& e)
{
    // Width and height are checked too, since finite bounds far apart can still overflow to
    // infinity.
    return !e.bEmpty && std::isfinite(e.dMinX) && std::isfinite(e.dMaxX) && std::isfinite(e.dMinY) &&
           std::isfinite(e.dMaxY) && std::isfinite(e.Width()) && std::isfinite(e.Height());
}

} // namespace

TGeoTransform::TGeoTransform()
{
    // A nonzero plot size, so the first fit divides by real pixel counts.
    fPlot = QRect(0, 0, 200, 200);
    ZoomAll();
}

double TGeoTransform::plotW() const
{
    // At least one pixel, so an empty plot rectangle never divides by zero.
    return std::max(1, fPlot.width());
}

double TGeoTransform::plotH() const
{
    return std::max(1, fPlot.height());
}

QPointF TGeoTransform::plotCentre() const
{
    return QPointF(fPlot.x() + plotW() / 2.0, fPlot.y() + plotH() / 2.0);
}

void TGeoTransform::SetPlotRect(const QRect& plot)
{
    fPlot = plot;
    if (fShowsAll)
        ZoomAll();
}

void TGeoTransform::SetFullExtent(const TGeoExtent& extent, bool fit)
{
    fFull = usable(extent) ? extent : TGeoExtent();
    if (fit)
        ZoomAll();
}

TGeoExtent TGeoTransform::VisibleExtent() const
{
    const QPointF topLeft = PixelToWorld(QPointF(fPlot.x(), fPlot.y()));
    const QPointF bottomRight = PixelToWorld(QPointF(fPlot.x() + plotW(), fPlot.y() + plotH()));
    // The top-left pixel gives the smallest x and the largest y, because pixel y grows downwards.
    return TGeoExtent::FromBounds(topLeft.x(), bottomRight.y(), bottomRight.x(), topLeft.y());
}

double TGeoTransform::fitScale(const TGeoExtent& extent) const
{
    const TGeoExtent e = usable(extent) ? extent : defaultWindow();
    double w = e.Width();
    double h = e.Height();
    if (w < crZeroSpan && h < crZeroSpan)
        w = h = crGeoDefaultSpan;
    // The larger ratio lets the extent fit both ways: 1000 x 500 m in a 200 x 200 plot gives
    // max(5, 2.5) = 5 m per pixel.
    const double scale = std::max(w / plotW(), h / plotH());
    return std::clamp(scale, crGeoMinScale, crGeoMaxScale);
}

void TGeoTransform::Fit(const TGeoExtent& extent)
{
    const TGeoExtent e = usable(extent) ? extent : defaultWindow();
    fCentreX = e.CentreX();
    fCentreY = e.CentreY();
    fScale = fitScale(e);
    fShowsAll = false;
}

double TGeoTransform::FullScale() const
{
    return fitScale(fFull);
}

void TGeoTransform::SetMaxZoom(double maxZoom)
{
    if (std::isfinite(maxZoom) && maxZoom >= 1.0)
        fMaxZoom = maxZoom;
}

void TGeoTransform::ZoomAll()
{
    Fit(fFull);
    // Fit and SetZoom clear fShowsAll, so it is set only after the saved zoom has been applied.
    if (fZoomSave != 1.0)
        SetZoom(fZoomSave);
    fShowsAll = true;
}

void TGeoTransform::setScaleAbout(double scale, const QPointF& pixel)
{
    const QPointF w = PixelToWorld(pixel);
    fScale = std::clamp(scale, crGeoMinScale, crGeoMaxScale);
    const QPointF c = plotCentre();
    // Moves the centre so that the world point under `pixel` stays under that pixel at the new
    // scale.
    fCentreX = w.x() - (pixel.x() - c.x()) * fScale;
    fCentreY = w.y() + (pixel.y() - c.y()) * fScale;
    fShowsAll = false;
}

void TGeoTransform::keepInsideFull()
{
    if (fFull.bEmpty)
        return;
    const double hx = plotW() * fScale / 2.0;
    const double hy = plotH() * fScale / 2.0;
    // When the view is narrower than the extent, the centre is clamped so no view edge passes an
    // extent edge. When it is wider, the view is centred on the extent.
    if (2.0 * hx <= fFull.Width())
        fCentreX = std::clamp(fCentreX, fFull.dMinX + hx, fFull.dMaxX - hx);
    else
        fCentreX = fFull.CentreX();
    if (2.0 * hy <= fFull.Height())
        fCentreY = std::clamp(fCentreY, fFull.dMinY + hy, fFull.dMaxY - hy);
    else
        fCentreY = fFull.CentreY();
}

void TGeoTransform::keepOverlappingFull()
{
    if (fFull.bEmpty)
        return;
    const double hx = plotW() * fScale / 2.0;
    const double hy = plotH() * fScale / 2.0;
    // The centre may lie up to half a view beyond the extent, so at worst the view's edge still
    // touches the extent.
    fCentreX = std::clamp(fCentreX, fFull.dMinX - hx, fFull.dMaxX + hx);
    fCentreY = std::clamp(fCentreY, fFull.dMinY - hy, fFull.dMaxY + hy);
}

void TGeoTransform::ZoomIn()
{
    const double scale = fScale / 2.0;
    // The small tolerance keeps rounding from sending a view already at full scale back to
    // ZoomAll.
    if (scale > FullScale() * (1.0 + 1e-9)) {
        // Still wider than the full extent after halving: back to the whole drawing.
        ZoomAll();
        return;
    }
    setScaleAbout(scale, plotCentre());
    keepInsideFull();
}

void TGeoTransform::ZoomOut()
{
    const double scale = fScale * 2.0;
    if (scale > FullScale() * (1.0 + 1e-9)) {
        ZoomAll();
        return;
    }
    setScaleAbout(scale, plotCentre());
    keepInsideFull();
}

bool TGeoTransform::ZoomAbout(const QPointF& pixel, double factor)
{
    if (!std::isfinite(factor) || factor <= 0.0 || !std::isfinite(pixel.x()) || !std::isfinite(pixel.y()))
        return false;
    const double widest = std::min(crGeoMaxScale, FullScale() * fMaxZoom);
    // A factor above 1 zooms in. The view can widen only to fMaxZoom times the full scale.
    const double scale = std::clamp(fScale / factor, crGeoMinScale, std::max(widest, crGeoMinScale));
    // The scale did not change because it was already at a limit, so there is nothing to repaint.
    if (scale == fScale)
        return false;
    setScaleAbout(scale, pixel);
    return true;
}

bool TGeoTransform::SetZoom(double f)
{
    if (!std::isfinite(f) || f > fMaxZoom || f < 1.0 / fMaxZoom)
        return false;
    // f = 2 halves the metres per pixel of the full view, showing the drawing twice as close.
    setScaleAbout(FullScale() / f, plotCentre());
    return true;
}

void TGeoTransform::ZoomToPixelRect(const QRectF& rect)
{
    const QRectF r = rect.normalized();
    const QPointF a = PixelToWorld(r.topLeft());
    const QPointF b = PixelToWorld(r.bottomRight());
    Fit(TGeoExtent::FromBounds(a.x(), b.y(), b.x(), a.y()));
}

QPointF TGeoTransform::Pan(double dx, double dy)
{
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return QPointF();
    const double oldX = fCentreX;
    const double oldY = fCentreY;
    // Dragging right by dx pixels moves the centre left by dx * scale metres, so the drawing
    // follows the drag.
    fCentreX -= dx * fScale;
    fCentreY += dy * fScale;
    keepOverlappingFull();
    // The pixel shift that remains after clamping: (0, 0) when the view was already stopped at the
    // extent.
    const QPointF moved((oldX - fCentreX) / fScale, (fCentreY - oldY) / fScale);
    if (moved.x() != 0.0 || moved.y() != 0.0)
        fShowsAll = false;
    return moved;
}

QPointF TGeoTransform::WorldToPixelF(double x, double y) const
{
    const QPointF c = plotCentre();
    return QPointF(c.x() + (x - fCentreX) / fScale, c.y() - (y - fCentreY) / fScale);
}

QPoint TGeoTransform::WorldToPixel(double x, double y) const
{
    const QPointF p = WorldToPixelF(x, y);
    // Non-finite or very distant positions return (0, 0) instead of overflowing the int
    // conversion.
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || std::abs(p.x()) > crFarPixel ||
        std::abs(p.y()) > crFarPixel)
        return QPoint(0, 0);
    return QPoint(int(std::nearbyint(p.x())), int(std::nearbyint(p.y())));
}

QPointF TGeoTransform::PixelToWorld(const QPointF& pixel) const
{
    const QPointF c = plotCentre();
    return QPointF(fCentreX + (pixel.x() - c.x()) * fScale, fCentreY - (pixel.y() - c.y()) * fScale);
}
