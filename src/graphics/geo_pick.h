#pragma once

#include "graphics/geo_layer.h"

#include <QPointF>

#include <vector>

// Finding the drawing element under the mouse without looking at every element: a grid of
// world cells over the points and the polyline segments of the enabled layers. The index is
// built from the layers in one pass and rebuilt when the layers' generation has moved on.
//
// Pick rules (both kinds): only enabled layers; a candidate lies within the tolerance box
// (|dx| <= tolX and |dy| <= tolY, normally 10 pixels of the current scale); of the candidates
// the nearest one (Euclidean distance; to a segment the distance to its nearest point) wins,
// and of equally near ones the first in list order (layer, then element, then segment).

struct TGeoPick
{
    bool bMatch = false;
    int iLayer = -1;
    int iIndex = -1;   // point, or polyline
    int iSegment = -1; // segment of the polyline (vertex iSegment to iSegment + 1)
    double dX = 0.0;   // the point, or the nearest position on the segment
    double dY = 0.0;
    double dDistance = 0.0;
};

class TGeoPickIndex
{
public:
    // Builds the index when it does not match the layers' generation (or was never built).
    void Update(const TGeoLayers& layers);
    void Clear();
    bool IsBuiltFor(const TGeoLayers& layers) const
    {
        return fBuilt && fLayers == &layers && fGeneration == layers.Generation();
    }

    TGeoPick PickPoint(double x, double y, double tolX, double tolY) const;
    TGeoPick PickLine(double x, double y, double tolX, double tolY) const;

    int PointCount() const { return int(fPointRefs.size()); }
    int SegmentCount() const { return fSegmentCount; }

private:
    struct TPointRef
    {
        double dX;
        double dY;
        int iLayer;
        int iIndex;
    };
    struct TSegmentRef
    {
        double dX1, dY1, dX2, dY2;
        int iLayer;
        int iIndex;
        int iSegment;
    };
    struct TGrid
    {
        double dMinX = 0.0;
        double dMinY = 0.0;
        double dCell = 1.0;
        int iCols = 0;
        int iRows = 0;
        std::vector<int> cellStart; // iCols * iRows + 1 entries into `items`
        std::vector<int> items;
        // Cell range covering a world box, clamped; false when the box misses the grid.
        bool CellRange(double x1, double y1, double x2, double y2, int& c1, int& r1, int& c2, int& r2) const;
    };

    static void makeGrid(TGrid& grid, const TGeoExtent& extent, std::size_t count);

    const TGeoLayers* fLayers = nullptr;
    quint64 fGeneration = 0;
    bool fBuilt = false;
    std::vector<TPointRef> fPointRefs;
    std::vector<TSegmentRef> fSegmentRefs;
    int fSegmentCount = 0;
    TGrid fPointGrid;
    TGrid fSegmentGrid;
    std::vector<int> fLongSegments; // segments over too many cells: always tested
};
