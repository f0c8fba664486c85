#pragma once

#include "graphics/geo_types.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>

// The world <-> pixel transform of a plot. Easting and northing share one scale (metres per
// pixel), so a circle stays a circle and an angle stays the angle it has on the ground; a
// plot whose shape differs from the extent shows more of the world in the other direction,
// centred.
//
// Pixels are device pixels of the picture: the plot rectangle is where the world is shown,
// the y axis grows downwards on the screen and upwards in the world. The view is held as the
// world position of the plot's centre and the scale, so resizing keeps what is in the middle.
//
// The full extent is what "Zoom all" shows. An empty extent shows the default window (0, 0)
// to (10, 10); an extent of zero width or height (one point, a north-south line) is shown
// around its centre at the scale of its other side, or in a 10-metre window when both sides
// are zero, never by dividing by zero.

inline constexpr double crGeoDefaultSpan = 10.0;    // metres of the default window
inline constexpr double crGeoMinScale = 1e-4;       // metres per pixel at the deepest zoom
inline constexpr double crGeoMaxScale = 1e7;        // metres per pixel at the widest
inline constexpr double crGeoDefaultMaxZoom = 5.0;  // limit of SetZoom

class TGeoTransform
{
public:
    TGeoTransform();

    // ---- plot and extent
    // The plot rectangle in pixels (a width or height below 1 counts as 1).
    void SetPlotRect(const QRect& plot);
    const QRect& PlotRect() const { return fPlot; }
    // Makes `extent` the full extent; with `fit` the view shows it at once.
    void SetFullExtent(const TGeoExtent& extent, bool fit = true);
    const TGeoExtent& FullExtent() const { return fFull; }
    // The part of the world inside the plot rectangle.
    TGeoExtent VisibleExtent() const;

    // ---- view
    double Scale() const { return fScale; } // metres per pixel, both axes
    double PixelsPerMetre() const { return 1.0 / fScale; }
    double CentreX() const { return fCentreX; }
    double CentreY() const { return fCentreY; }
    // Shows `extent` as large as it fits: the smaller of the two fits, the other axis centred.
    void Fit(const TGeoExtent& extent);
    // The scale at which the full extent fits the plot.
    double FullScale() const;
    // Full scale / current scale: 1 at "Zoom all", 2 after one step in.
    double Zoom() const { return FullScale() / fScale; }
    double MaxZoom() const { return fMaxZoom; }
    void SetMaxZoom(double maxZoom);
    // True until the view is zoomed or panned away from "Zoom all"; such a view follows the
    // plot when it is resized.
    bool ShowsAll() const { return fShowsAll; }

    // "Zoom all": the full extent, then the saved zoom factor (1 normally).
    void ZoomAll();
    void SetZoomSave(double zoom) { fZoomSave = zoom; }
    // Halve / double the visible span about the plot's centre. The view is then kept inside
    // the full extent where it is smaller than it; zooming out beyond the full extent shows
    // the full extent ("Zoom all").
    void ZoomIn();
    void ZoomOut();
    // Zoom by `factor` (> 1 in) keeping the world position under `pixel` where it is. The
    // scale stays between crGeoMinScale and MaxZoom times the full scale. False when nothing
    // changed.
    bool ZoomAbout(const QPointF& pixel, double factor);
    // Scale = full scale / f about the current centre. Ignored (false) when f is not within
    // [1 / MaxZoom, MaxZoom].
    bool SetZoom(double f);
    // Shows the world inside a rectangle of pixels (the rubber band), fitted as above.
    void ZoomToPixelRect(const QRectF& rect);
    // Moves the picture by (dx, dy) pixels (the world follows the mouse). The view keeps
    // overlapping the full extent: a pan beyond it stops at its edge. Returns the pixels the
    // picture really moved.
    QPointF Pan(double dx, double dy);

    // ---- mapping
    QPointF WorldToPixelF(double x, double y) const;
    // Rounded to the nearest pixel (ties to even); (0, 0) for a non-finite or far-off result.
    QPoint WorldToPixel(double x, double y) const;
    QPointF PixelToWorld(const QPointF& pixel) const;
    // Single axes: the column of an easting, the row of a northing.
    int XAxisPixel(double x) const { return WorldToPixel(x, fCentreY).x(); }
    int YAxisPixel(double y) const { return WorldToPixel(fCentreX, y).y(); }

private:
    double fitScale(const TGeoExtent& extent) const;
    void setScaleAbout(double scale, const QPointF& pixel);
    void keepInsideFull();
    void keepOverlappingFull();
    double plotW() const;
    double plotH() const;
    QPointF plotCentre() const;

    QRect fPlot;
    TGeoExtent fFull;
    double fCentreX = crGeoDefaultSpan / 2.0;
    double fCentreY = crGeoDefaultSpan / 2.0;
    double fScale = 1.0;
    double fMaxZoom = crGeoDefaultMaxZoom;
    double fZoomSave = 1.0;
    bool fShowsAll = true;
};
