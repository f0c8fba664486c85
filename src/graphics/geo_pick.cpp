/*
 * Builds a uniform-grid index over the points and polyline segments of the enabled layers and
 * answers nearest-element picks from it. Update copies each point and each segment, with its
 * layer, element and segment numbers, into flat lists in list order, then sorts their list
 * positions into the cells of one grid for points and one for segments. PickPoint and PickLine
 * visit only the cells under the tolerance box; PickLine also tests the segments too long to be
 * filed in cells. The index holds copies of the coordinates, so picks show the layers as they were
 * at the last Update. Arcs are not indexed.
 */
#include "graphics/geo_pick.h"

#include <algorithm>
#include <cmath>

namespace {

// Grid limits: enough cells for a few elements each, never an absurd number.
constexpr int ciMaxGridSide = 2048;
// A segment over more cells than this is kept in a list tested on every pick.
constexpr int ciMaxSegmentCells = 64;

// Cell number of coordinate v, clamped into 0 ... n - 1; a negative or NaN quotient gives 0. With
// min 0, cell 10 and n 5: v 37 gives 3, v 80 gives 4 and v -3 gives 0.
int cellOf(double v, double min, double cell, int n)
{
    const double c = std::floor((v - min) / cell);
    if (!(c >= 0.0))
        return 0;
    return c >= double(n) ? n - 1 : int(c);
}

} // namespace

// Needs x1 <= x2 and y1 <= y2; a box that is only partly on the grid is clamped to its edge cells.
bool TGeoPickIndex::TGrid::CellRange(double x1, double y1, double x2, double y2, int& c1, int& r1, int& c2,
                                     int& r2) const
{
    if (iCols <= 0 || iRows <= 0)
        return false;
    const double maxX = dMinX + iCols * dCell;
    const double maxY = dMinY + iRows * dCell;
    // The far edge belongs to the grid, so a box touching maxX or maxY still maps to the last
    // column or row.
    if (x2 < dMinX || y2 < dMinY || x1 > maxX || y1 > maxY)
        return false;
    c1 = cellOf(x1, dMinX, dCell, iCols);
    c2 = cellOf(x2, dMinX, dCell, iCols);
    r1 = cellOf(y1, dMinY, dCell, iRows);
    r2 = cellOf(y2, dMinY, dCell, iRows);
    return true;
}

void TGeoPickIndex::makeGrid(TGrid& grid, const TGeoExtent& extent, std::size_t count)
{
    // An empty extent or no elements leaves iCols at 0, which Update and CellRange both treat as
    // no grid.
    grid = TGrid();
    if (extent.bEmpty || count == 0)
        return;
    // The 1e-6 floor gives a one-cell grid when every coordinate is the same.
    const double w = std::max(extent.Width(), 1e-6);
    const double h = std::max(extent.Height(), 1e-6);
    // About two elements per cell on an even spread.
    double cell = std::sqrt(w * h * 2.0 / double(count));
    // The lower bounds keep each side at most ciMaxGridSide cells. Example: w 1000, h 500 and 1000
    // elements give a cell of about 31.6, so 32 columns by 16 rows, 512 cells.
    cell = std::max({cell, w / ciMaxGridSide, h / ciMaxGridSide, 1e-6});
    grid.dMinX = extent.dMinX;
    grid.dMinY = extent.dMinY;
    grid.dCell = cell;
    grid.iCols = std::clamp(int(std::ceil(w / cell)), 1, ciMaxGridSide);
    grid.iRows = std::clamp(int(std::ceil(h / cell)), 1, ciMaxGridSide);
}

void TGeoPickIndex::Clear()
{
    fLayers = nullptr;
    fBuilt = false;
    fPointRefs.clear();
    fSegmentRefs.clear();
    fSegmentCount = 0;
    fPointGrid = TGrid();
    fSegmentGrid = TGrid();
    fLongSegments.clear();
}

void TGeoPickIndex::Update(const TGeoLayers& layers)
{
    if (IsBuiltFor(layers))
        return;
    Clear();
    fLayers = &layers;
    fGeneration = layers.Generation();
    fBuilt = true;

    TGeoExtent pointExtent;
    TGeoExtent segmentExtent;
    // Refs are appended layer by layer, element by element and segment by segment, so a ref's
    // position is its list order, which the picks use to break ties. Disabled layers are left out.
    for (int h = 0; h < layers.LayerCount(); ++h) {
        const TGeoLayer* layer = layers.Layer(h);
        if (!layer->Enabled())
            continue;
        const QList<TPnt>& points = layer->Points();
        for (int i = 0; i < points.size(); ++i) {
            const TPnt& p = points.at(i);
            fPointRefs.push_back({p.dX, p.dY, h, i});
            pointExtent.Add(p.dX, p.dY);
        }
        const QList<TLine>& lines = layer->Lines();
        for (int i = 0; i < lines.size(); ++i) {
            const QList<TPnt>& v = lines.at(i).arrPnt;
            // A polyline of n vertices gives n - 1 segments; one with fewer than two vertices
            // gives none.
            for (int s = 0; s + 1 < v.size(); ++s) {
                fSegmentRefs.push_back({v.at(s).dX, v.at(s).dY, v.at(s + 1).dX, v.at(s + 1).dY, h, i, s});
                segmentExtent.Add(v.at(s).dX, v.at(s).dY);
                segmentExtent.Add(v.at(s + 1).dX, v.at(s + 1).dY);
            }
        }
    }
    fSegmentCount = int(fSegmentRefs.size());

    // Points: counting sort into cells, each cell in list order.
    makeGrid(fPointGrid, pointExtent, fPointRefs.size());
    if (fPointGrid.iCols > 0) {
        const std::size_t cells = std::size_t(fPointGrid.iCols) * std::size_t(fPointGrid.iRows);
        std::vector<int> cellOfRef(fPointRefs.size());
        // cellStart[c + 1] first counts the points of cell c; the prefix sum turns that into the
        // end of cell c and the start of c + 1, so cell c holds items[cellStart[c]] up to
        // items[cellStart[c + 1] - 1].
        fPointGrid.cellStart.assign(cells + 1, 0);
        for (std::size_t i = 0; i < fPointRefs.size(); ++i) {
            const int c = cellOf(fPointRefs[i].dX, fPointGrid.dMinX, fPointGrid.dCell, fPointGrid.iCols);
            const int r = cellOf(fPointRefs[i].dY, fPointGrid.dMinY, fPointGrid.dCell, fPointGrid.iRows);
            cellOfRef[i] = r * fPointGrid.iCols + c;
            ++fPointGrid.cellStart[std::size_t(cellOfRef[i]) + 1];
        }
        for (std::size_t c = 0; c < cells; ++c)
            fPointGrid.cellStart[c + 1] += fPointGrid.cellStart[c];
        // fill holds each cell's next free slot; taking refs in ascending order keeps each cell in
        // list order.
        std::vector<int> fill(fPointGrid.cellStart.begin(), fPointGrid.cellStart.end() - 1);
        fPointGrid.items.resize(fPointRefs.size());
        for (std::size_t i = 0; i < fPointRefs.size(); ++i)
            fPointGrid.items[std::size_t(fill[std::size_t(cellOfRef[i])]++)] = int(i);
    }

    // Segments: every cell their bounding box touches, long ones in a list of their own.
    makeGrid(fSegmentGrid, segmentExtent, fSegmentRefs.size());
    if (fSegmentGrid.iCols > 0) {
        const std::size_t cells = std::size_t(fSegmentGrid.iCols) * std::size_t(fSegmentGrid.iRows);
        fSegmentGrid.cellStart.assign(cells + 1, 0);
        // Visits every cell of the segment's bounding box; returns false and visits nothing when
        // the box is off the grid or covers more than ciMaxSegmentCells cells. A box over 9 by 8
        // cells (72) is long; 8 by 8 (64) is not.
        auto forCells = [this](const TSegmentRef& s, auto&& visit) {
            int c1, r1, c2, r2;
            if (!fSegmentGrid.CellRange(std::min(s.dX1, s.dX2), std::min(s.dY1, s.dY2), std::max(s.dX1, s.dX2),
                                        std::max(s.dY1, s.dY2), c1, r1, c2, r2))
                return false;
            if ((c2 - c1 + 1) * (r2 - r1 + 1) > ciMaxSegmentCells)
                return false;
            for (int r = r1; r <= r2; ++r) {
                for (int c = c1; c <= c2; ++c)
                    visit(r * fSegmentGrid.iCols + c);
            }
            return true;
        };
        std::vector<char> isLong(fSegmentRefs.size(), 0);
        // The first pass counts entries per cell and sets long segments aside. A segment may
        // occupy several cells, so items gets one entry per cell touched, not per segment.
        for (std::size_t i = 0; i < fSegmentRefs.size(); ++i) {
            if (!forCells(fSegmentRefs[i], [this](int cell) { ++fSegmentGrid.cellStart[std::size_t(cell) + 1]; })) {
                isLong[i] = 1;
                fLongSegments.push_back(int(i));
            }
        }
        for (std::size_t c = 0; c < cells; ++c)
            fSegmentGrid.cellStart[c + 1] += fSegmentGrid.cellStart[c];
        std::vector<int> fill(fSegmentGrid.cellStart.begin(), fSegmentGrid.cellStart.end() - 1);
        fSegmentGrid.items.resize(std::size_t(fSegmentGrid.cellStart.back()));
        // The second pass calls forCells with the same inputs, so it visits exactly the cells
        // counted in the first.
        for (std::size_t i = 0; i < fSegmentRefs.size(); ++i) {
            if (isLong[i])
                continue;
            forCells(fSegmentRefs[i], [&](int cell) {
                fSegmentGrid.items[std::size_t(fill[std::size_t(cell)]++)] = int(i);
            });
        }
    }
}

TGeoPick TGeoPickIndex::PickPoint(double x, double y, double tolX, double tolY) const
{
    TGeoPick best;
    int bestRef = -1;
    int c1, r1, c2, r2;
    // A non-finite position, or a box off the grid, finds nothing.
    if (!std::isfinite(x) || !std::isfinite(y) ||
        !fPointGrid.CellRange(x - tolX, y - tolY, x + tolX, y + tolY, c1, r1, c2, r2))
        return best;
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            const std::size_t cell = std::size_t(r * fPointGrid.iCols + c);
            for (int k = fPointGrid.cellStart[cell]; k < fPointGrid.cellStart[cell + 1]; ++k) {
                const int ref = fPointGrid.items[std::size_t(k)];
                const TPointRef& p = fPointRefs[std::size_t(ref)];
                const double dx = p.dX - x;
                const double dy = p.dY - y;
                // Cells at the edge of the box can hold points outside it, so the box is tested
                // again per point.
                if (std::abs(dx) > tolX || std::abs(dy) > tolY)
                    continue;
                const double d = std::hypot(dx, dy);
                // Cells are visited row by row rather than in list order, so equal distances fall
                // back to the smaller ref, which is the earlier element in list order.
                if (bestRef < 0 || d < best.dDistance || (d == best.dDistance && ref < bestRef)) {
                    bestRef = ref;
                    best = {true, p.iLayer, p.iIndex, -1, p.dX, p.dY, d};
                }
            }
        }
    }
    return best;
}

TGeoPick TGeoPickIndex::PickLine(double x, double y, double tolX, double tolY) const
{
    TGeoPick best;
    int bestRef = -1;
    if (!std::isfinite(x) || !std::isfinite(y))
        return best;
    auto test = [&](int ref) {
        const TSegmentRef& s = fSegmentRefs[std::size_t(ref)];
        const double vx = s.dX2 - s.dX1;
        const double vy = s.dY2 - s.dY1;
        const double len2 = vx * vx + vy * vy;
        // t is the projection of the pick position onto the segment as a fraction of its length,
        // clamped to the segment; a zero-length segment uses its first vertex. Segment
        // (0,0)-(10,0) picked at (4,3): t 0.4, nearest position (4,0), distance 3.
        double t = len2 > 0.0 ? ((x - s.dX1) * vx + (y - s.dY1) * vy) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const double qx = s.dX1 + t * vx;
        const double qy = s.dY1 + t * vy;
        if (std::abs(qx - x) > tolX || std::abs(qy - y) > tolY)
            return;
        const double d = std::hypot(qx - x, qy - y);
        // A segment filed in several cells is tested once per cell; a repeat has the same distance
        // and the same ref, so it never replaces itself.
        if (bestRef < 0 || d < best.dDistance || (d == best.dDistance && ref < bestRef)) {
            bestRef = ref;
            best = {true, s.iLayer, s.iIndex, s.iSegment, qx, qy, d};
        }
    };
    int c1, r1, c2, r2;
    if (fSegmentGrid.CellRange(x - tolX, y - tolY, x + tolX, y + tolY, c1, r1, c2, r2)) {
        for (int r = r1; r <= r2; ++r) {
            for (int c = c1; c <= c2; ++c) {
                const std::size_t cell = std::size_t(r * fSegmentGrid.iCols + c);
                for (int k = fSegmentGrid.cellStart[cell]; k < fSegmentGrid.cellStart[cell + 1]; ++k)
                    test(fSegmentGrid.items[std::size_t(k)]);
            }
        }
    }
    // Long segments are tested on every pick, whether or not the box hit the grid.
    for (int ref : fLongSegments)
        test(ref);
    return best;
}
