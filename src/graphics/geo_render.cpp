/*
 * Draws TGeoLayers and the chart around them with a QPainter. Render fills the background and
 * writes the title, then paints the axes and grid, the coordinate crosses, the layers, the plot
 * frame and the legend, in that order. PaintLayers walks the enabled, non-empty layers in handle
 * order, and each one paints its polylines, arcs and point symbols. Labels are only collected
 * during that pass and are written after every layer; each takes its place in a shared TLabelGrid,
 * so earlier labels win over later ones that overlap them. Two caches persist across calls:
 * character widths per font (fWidths) and pre-drawn symbol images (fSprites).
 */
#include "graphics/geo_render.h"

#include "frame/conversions.h"
#include "frame/log.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Point symbols as the renderer draws them.
enum TShape : int { shPixel, shCross, shPlus, shCircle, shManholeRound, shManholeSquare };

// Symbols larger than this many pixels from their centre are drawn directly, not as sprites.
constexpr int ciMaxSpriteExtent = 40;
// Sprites kept at most (circular manholes grow with the zoom).
constexpr int ciMaxSprites = 512;
// Cells of the label declutter grid, in pixels.
constexpr int ciLabelCell = 4;

// Rounds to the nearest integer in the current floating-point rounding mode; in the default mode
// halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
int roundPixel(double v)
{
    return int(std::nearbyint(v));
}

// Liang-Barsky: clips the segment to `r`; false when nothing of it lies inside.
bool clipSegment(double& x1, double& y1, double& x2, double& y2, const QRectF& r)
{
    // The segment is start + t·(dx, dy) for t in 0 ... 1, and t0 and t1 narrow to the part inside
    // r. For each edge, a negative p means the segment enters across it and a positive p means it
    // leaves; q is how far inside that edge the start lies.
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    double t0 = 0.0;
    double t1 = 1.0;
    const std::array<double, 4> p = {-dx, dx, -dy, dy};
    const std::array<double, 4> q = {x1 - r.left(), r.right() - x1, y1 - r.top(), r.bottom() - y1};
    for (std::size_t i = 0; i < 4; ++i) {
        // Parallel to this edge: wholly outside when the start is outside it; otherwise this edge
        // sets no bound.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        // Example: r runs from x 0 to 10 and the segment from (-5, 5) to (5, 5). The left edge
        // gives t 0.5, which is entering, so t0 becomes 0.5; the right edge gives 1.5, so t1 stays
        // 1. The result runs from (0, 5) to (5, 5).
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
    }
    // The start is saved because x1 and y1 are overwritten before the end is computed from it.
    const double ox = x1;
    const double oy = y1;
    x1 = ox + t0 * dx;
    y1 = oy + t0 * dy;
    x2 = ox + t1 * dx;
    y2 = oy + t1 * dy;
    return true;
}

// Size of a cross, plus or circle on a layer of point style `style`.
int crossSize(TPntType style)
{
    // The size follows the layer's point style, not the point's own type; any other style gives 3.
    switch (style) {
    case ptCross5:
        return 5;
    case ptCross9:
        return 9;
    default:
        return 3;
    }
}

int plusSize(TPntType style)
{
    switch (style) {
    case ptPlus5:
        return 5;
    case ptPlus9:
        return 9;
    default:
        return 3;
    }
}

int circleSize(TPntType style)
{
    // ptCircle1 is the only style smaller than the default of 3.
    switch (style) {
    case ptCircle1:
        return 1;
    case ptCircle5:
        return 5;
    case ptCircle9:
        return 9;
    default:
        return 3;
    }
}

// Draws a symbol centred on (0, 0) with the painter's pen.
void drawShape(QPainter& painter, int shape, int size, int size2)
{
    // size and size2 are half-extents in pixels: a cross of size 3 spans from -3 to 3. Manholes
    // draw two outlines, at size and at size2, each filled with the painter's brush.
    switch (shape) {
    case shPixel:
        painter.drawPoint(0, 0);
        break;
    case shCross:
        painter.drawLine(-size, -size, size, size);
        painter.drawLine(-size, size, size, -size);
        break;
    case shPlus:
        painter.drawLine(0, -size, 0, size);
        painter.drawLine(-size, 0, size, 0);
        break;
    case shCircle:
        painter.drawEllipse(QPoint(0, 0), size, size);
        break;
    case shManholeRound:
        painter.drawEllipse(QPoint(0, 0), size, size);
        painter.drawEllipse(QPoint(0, 0), size2, size2);
        break;
    case shManholeSquare:
        painter.drawRect(QRect(-size, -size, 2 * size, 2 * size));
        painter.drawRect(QRect(-size2, -size2, 2 * size2, 2 * size2));
        break;
    default:
        break;
    }
}

QPen symbolPen(const QColor& color, int width)
{
    // Square caps and mitre joins give crosses and square manholes sharp ends and corners.
    QPen pen(color, width);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

} // namespace

QFont GeoFont(const QString& family, double pointSize, bool bold)
{
    QFont font(family);
    // Converts points to pixels at 96 per inch and fixes the pixel size, so the font does not
    // follow the device's resolution. Example: 10 points give 13.33, rounded to 13 pixels; the
    // size is never below 1 pixel.
    font.setPixelSize(std::max(1, roundPixel(pointSize * 96.0 / 72.0)));
    font.setBold(bold);
    return font;
}

double GeoCrossRaster(double meanSpan)
{
    // Example: a span of 250 has log10 2.4 and ceiling 3, so the raster is 100; a span of exactly
    // 100 gives 10.
    if (!std::isfinite(meanSpan) || meanSpan <= 10.0)
        return 1.0;
    // 10 for spans up to 100, 100 up to 1000, ...: the decade just below the span.
    return std::pow(10.0, std::ceil(std::log10(meanSpan)) - 1.0);
}

// ---- text widths ------------------------------------------------------------------------

// Advance widths of single characters, summed: a label's width without laying it out.
class TGeoRenderer::TTextWidths
{
public:
    // The sum ignores kerning and ligatures, so it can differ a little from the width of the
    // laid-out string.
    explicit TTextWidths(const QFont& font)
        : fMetrics(font)
    {
        // -1 marks a Latin-1 character not yet measured, so each is measured once per font; other
        // UTF-16 units are measured one by one and kept in fOther.
        fLatin.fill(-1.0);
        dAscent = fMetrics.ascent();
        dDescent = fMetrics.descent();
    }

    double Width(const QString& text)
    {
        double w = 0.0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u < 256) {
                double& a = fLatin[u];
                if (a < 0.0)
                    a = fMetrics.horizontalAdvance(c);
                w += a;
            } else {
                auto it = fOther.find(u);
                if (it == fOther.end())
                    it = fOther.insert(u, fMetrics.horizontalAdvance(c));
                w += it.value();
            }
        }
        return w;
    }

    double dAscent = 0.0;
    double dDescent = 0.0;

private:
    QFontMetricsF fMetrics;
    std::array<double, 256> fLatin{};
    QHash<char16_t, double> fOther;
};

// Which parts of the plot labels already cover.
class TGeoRenderer::TLabelGrid
{
public:
    // The area is split into ciLabelCell-pixel cells, rounded up: a 100 by 42 plot gets 25 by 11
    // cells. Without declutter no grid is made, and Place only checks that a label touches the
    // area.
    TLabelGrid(const QRect& area, bool declutter)
        : fArea(area)
        , bDeclutter(declutter)
    {
        if (!bDeclutter)
            return;
        fCols = std::max(1, (area.width() + ciLabelCell - 1) / ciLabelCell);
        fRows = std::max(1, (area.height() + ciLabelCell - 1) / ciLabelCell);
        fUsed.assign(std::size_t(fCols) * std::size_t(fRows), 0);
    }

    // Whether a label may go into `r`; takes the place when it may.
    bool Place(const QRectF& r)
    {
        if (!r.intersects(QRectF(fArea)))
            return false;
        if (!bDeclutter)
            return true;
        // These are the cells r covers, clamped into the grid, so a label hanging over the edge
        // claims the edge cells. Example: a label from x 10 to 30 and y 0 to 12, in an area at (0,
        // 0), covers columns 2 to 7 and rows 0 to 3.
        const int c1 = std::clamp(int(std::floor((r.left() - fArea.left()) / ciLabelCell)), 0, fCols - 1);
        const int c2 = std::clamp(int(std::floor((r.right() - fArea.left()) / ciLabelCell)), 0, fCols - 1);
        const int r1 = std::clamp(int(std::floor((r.top() - fArea.top()) / ciLabelCell)), 0, fRows - 1);
        const int r2 = std::clamp(int(std::floor((r.bottom() - fArea.top()) / ciLabelCell)), 0, fRows - 1);
        // Every cell is checked before any is taken, so a refused label marks nothing, and a place
        // goes to whichever label asks for it first.
        for (int y = r1; y <= r2; ++y) {
            const std::size_t row = std::size_t(y) * std::size_t(fCols);
            for (int x = c1; x <= c2; ++x) {
                if (fUsed[row + std::size_t(x)])
                    return false;
            }
        }
        for (int y = r1; y <= r2; ++y) {
            const std::size_t row = std::size_t(y) * std::size_t(fCols);
            std::fill(fUsed.begin() + std::ptrdiff_t(row) + c1, fUsed.begin() + std::ptrdiff_t(row) + c2 + 1, 1);
        }
        return true;
    }

private:
    QRect fArea;
    bool bDeclutter;
    int fCols = 0;
    int fRows = 0;
    std::vector<quint8> fUsed;
};

struct TGeoRenderer::TPaintState
{
    struct TLineLabel
    {
        QPointF centre;
        double dAngle;
        // text and point point into the layers' element lists, so the layers must stay unchanged
        // until PaintLayers returns.
        const QString* text;
    };
    struct TPointLabel
    {
        QPoint topLeft;
        const TPnt* point;
        double dWidth;
    };
    // Labels are written after every stroke and symbol, so no later layer covers them.
    struct TLayerLabels
    {
        const TGeoLayer* layer;
        std::vector<TLineLabel> lines;
        std::vector<TPointLabel> points;
    };

    QRect rPlot;
    QRectF rClip; // the plot widened by the widest symbol
    std::unique_ptr<TLabelGrid> labels;
    std::vector<TLayerLabels> layerLabels;
};

// ---- renderer ---------------------------------------------------------------------------

TGeoRenderer::TGeoRenderer() = default;
TGeoRenderer::~TGeoRenderer() = default;

QRect TGeoRenderer::PlotRect(const QSize& size) const
{
    // The plot is the widget size less the four axis margins, and never smaller than 1 by 1 pixel.
    const TGeoPositions& p = fStyle.Positions;
    const int w = std::max(1, size.width() - p.iXAxisLeft - p.iXAxisRight);
    const int h = std::max(1, size.height() - p.iYAxisTop - p.iYAxisBottom);
    return QRect(p.iXAxisLeft, p.iYAxisTop, w, h);
}

TGeoRenderer::TTextWidths& TGeoRenderer::widths(const QFont& font)
{
    // Widths are cached per font key for the renderer's lifetime. Each entry is a shared_ptr, so
    // the returned reference keeps pointing at the same object when the hash grows.
    const QString key = font.key();
    auto it = fWidths.find(key);
    if (it == fWidths.end())
        it = fWidths.insert(key, std::make_shared<TTextWidths>(font));
    return *it.value();
}

const QImage& TGeoRenderer::sprite(int shape, int size, int size2, const QColor& pen, int width, const QColor& fill)
{
    // The key is the raw bytes of seven 32-bit values (28 bytes); the last value tells an invalid
    // fill from a valid fill with the same rgba.
    QByteArray key;
    key.reserve(28);
    const std::array<qint32, 7> parts = {shape, size, size2, width, qint32(pen.rgba()), qint32(fill.rgba()),
                                          fill.isValid() ? 1 : 0};
    key.append(reinterpret_cast<const char*>(parts.data()), qsizetype(sizeof(parts)));
    auto it = fSprites.constFind(key);
    if (it != fSprites.constEnd())
        return it.value();
    // A full cache is emptied as a whole before the new sprite goes in; a QImage copied from an
    // earlier sprite keeps its pixels.
    if (fSprites.size() >= ciMaxSprites)
        fSprites.clear();
    // The image has room for the larger outline plus the pen and one pixel, and the symbol's
    // centre sits at pixel (e, e). Example: a cross of size 3 and width 1 gives e 5 and an 11 by
    // 11 image.
    const int e = std::max(size, size2) + width + 1;
    QImage image(2 * e + 1, 2 * e + 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.translate(e, e);
        p.setPen(symbolPen(pen, width));
        p.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
        drawShape(p, shape, size, size2);
    }
    // The returned reference points into the hash and stays good only until the next sprite is
    // added.
    return fSprites.insert(key, image).value();
}

void TGeoRenderer::PaintLayers(QPainter& painter, const TGeoLayers& layers, const TGeoTransform& transform)
{
    // The label counters cover this call only.
    fLabelsDrawn = 0;
    fLabelsSkipped = 0;
    TPaintState state;
    state.rPlot = transform.PlotRect();
    // Segments are clipped to the plot widened by 8 pixels. The ends the clip creates, with their
    // round caps, then lie outside the plot, where the painter's clip rectangle hides them, and
    // pixel coordinates stay small enough for QLine's ints.
    state.rClip = QRectF(state.rPlot).adjusted(-8, -8, 8, 8);
    state.labels = std::make_unique<TLabelGrid>(state.rPlot, fStyle.bDeclutterLabels);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setClipRect(state.rPlot, Qt::IntersectClip);
    for (int h = 0; h < layers.LayerCount(); ++h) {
        const TGeoLayer* layer = layers.Layer(h);
        // Disabled and empty layers get no entry in state.layerLabels, so an index into it is not
        // a layer handle.
        if (!layer->Enabled() || layer->IsEmpty())
            continue;
        Prot0(QStringLiteral("Layers %s %d"), {layer->Name(), int(QColorToColor(layer->Color()))}, esDebug);
        try {
            paintLayer(painter, state, *layer, transform);
        } catch (const std::exception& e) {
            // One broken layer must not cost the others their drawing.
            Prot0(QStringLiteral("Layers %s: %s"), {layer->Name(), QString::fromLocal8Bit(e.what())}, esErr);
        }
    }
    // Labels go on only now, layer by layer in handle order, with lines before points. TLabelGrid
    // gives a place to the first label that asks, so earlier layers win where labels overlap.
    for (std::size_t i = 0; i < state.layerLabels.size(); ++i) {
        drawLineLabels(painter, state, i);
        drawPointLabels(painter, state, i);
    }
    painter.restore();
}

void TGeoRenderer::paintLayer(QPainter& painter, TPaintState& state, const TGeoLayer& layer,
                              const TGeoTransform& transform)
{
    // The label entry has to come first because paintLines and paintPoints append to
    // state.layerLabels.back(). Points are painted last, on top of the layer's lines and arcs.
    state.layerLabels.push_back({&layer, {}, {}});
    paintLines(painter, state, layer, transform);
    paintArcs(painter, layer, transform);
    paintPoints(painter, state, layer, transform);
}

void TGeoRenderer::paintLines(QPainter& painter, TPaintState& state, const TGeoLayer& layer,
                              const TGeoTransform& transform)
{
    const QList<TLine>& lines = layer.Lines();
    if (lines.isEmpty())
        return;
    const bool withLabels = layer.TextEnabled();
    std::vector<TPaintState::TLineLabel>& labels = state.layerLabels.back().lines;
    // Active lines are at least 3 pixels wide.
    const int baseWidth = std::max(1, layer.LineWidth());
    QVector<QLine> batch;
    batch.reserve(1024);
    QPen pen;
    bool havePen = false;
    // Consecutive segments with the same pen are drawn in one call. A change of colour or width
    // flushes the batch before the pen changes, so the drawing order is kept.
    auto flush = [&]() {
        if (!batch.isEmpty()) {
            painter.setPen(pen);
            painter.drawLines(batch);
            batch.clear();
        }
    };
    std::vector<QPointF> pix;
    for (const TLine& line : lines) {
        const QColor color = line.cColor.isValid() ? line.cColor : layer.Color();
        const int width = line.bActive ? std::max(3, baseWidth) : baseWidth;
        if (!havePen || pen.color() != color || pen.width() != width) {
            flush();
            pen = QPen(color, width, layer.PenStyle(), Qt::RoundCap, Qt::RoundJoin);
            havePen = true;
        }
        pix.clear();
        for (const TPnt& p : line.arrPnt)
            pix.push_back(transform.WorldToPixelF(p.dX, p.dY));
        for (std::size_t i = 0; i + 1 < pix.size(); ++i) {
            double x1 = pix[i].x();
            double y1 = pix[i].y();
            double x2 = pix[i + 1].x();
            double y2 = pix[i + 1].y();
            // A segment wholly outside the widened plot is skipped together with its label.
            if (!clipSegment(x1, y1, x2, y2, state.rClip))
                continue;
            batch.append(QLine(roundPixel(x1), roundPixel(y1), roundPixel(x2), roundPixel(y2)));
            if (withLabels && !line.sNr.isEmpty()) {
                // Midpoint and direction of the whole segment in whole pixels.
                const double ax = std::nearbyint(pix[i].x());
                const double ay = std::nearbyint(pix[i].y());
                const double bx = std::nearbyint(pix[i + 1].x());
                const double by = std::nearbyint(pix[i + 1].y());
                // Example: ends (10, 20) and (15, 31) give the centre (12, 25), truncated from
                // (12.5, 25.5). Each visible segment of a labelled polyline gets its own label.
                labels.push_back({QPointF(std::trunc((ax + bx) / 2.0), std::trunc((ay + by) / 2.0)),
                                  LabelAngle(Angle(ax, ay, bx, by)), &line.sNr});
            }
        }
    }
    flush();
}

void TGeoRenderer::drawLineLabels(QPainter& painter, TPaintState& state, std::size_t index)
{
    const TGeoLayer& layer = *state.layerLabels[index].layer;
    const std::vector<TPaintState::TLineLabel>& labels = state.layerLabels[index].lines;
    if (labels.empty())
        return;
    // The layer gives the family and style, and the style's FLine font gives the pixel size.
    QFont font = layer.Font();
    font.setPixelSize(std::max(1, fStyle.Fonts.FLine.font.pixelSize()));
    TTextWidths& tw = widths(font);
    painter.setFont(font);
    painter.setPen(layer.TextColor());
    const QTransform base = painter.transform();
    const double h = tw.dAscent + tw.dDescent;
    for (const TPaintState::TLineLabel& l : labels) {
        const double w = tw.Width(*l.text);
        const double rad = l.dAngle * std::numbers::pi / 180.0;
        // This is the axis-aligned box of the rotated text: w 40 and h 12 give 12 by 40 at 90
        // degrees and 40 by 12 at 0 degrees.
        const double bw = std::abs(w * std::cos(rad)) + std::abs(h * std::sin(rad));
        const double bh = std::abs(w * std::sin(rad)) + std::abs(h * std::cos(rad));
        if (!state.labels->Place(QRectF(l.centre.x() - bw / 2.0, l.centre.y() - bh / 2.0, bw, bh))) {
            ++fLabelsSkipped;
            continue;
        }
        // The text is drawn around its centre. Translate to the centre, rotate by the negative
        // angle (on screen Qt turns positive angles clockwise), and set the baseline at (ascent -
        // descent) / 2; the text then spans from -(ascent + descent) / 2 to +(ascent + descent) /
        // 2 vertically.
        QTransform t = base;
        t.translate(l.centre.x(), l.centre.y());
        if (l.dAngle != 0.0)
            t.rotate(-l.dAngle);
        painter.setTransform(t);
        painter.drawText(QPointF(-w / 2.0, (tw.dAscent - tw.dDescent) / 2.0), *l.text);
        ++fLabelsDrawn;
    }
    // The painter's own transform is put back for the labels that follow.
    painter.setTransform(base);
}

void TGeoRenderer::paintArcs(QPainter& painter, const TGeoLayer& layer, const TGeoTransform& transform)
{
    const QList<TLine>& arcs = layer.Arcs();
    if (arcs.isEmpty())
        return;
    painter.setBrush(Qt::NoBrush);
    const QRectF plot(transform.PlotRect());
    for (const TLine& arc : arcs) {
        // An arc needs exactly three vertices: centre, start and end. The radius is taken from the
        // start alone.
        if (arc.arrPnt.size() != 3)
            continue;
        const TPnt& c = arc.arrPnt.at(0);
        const TPnt& s = arc.arrPnt.at(1);
        const TPnt& e = arc.arrPnt.at(2);
        const double r = std::hypot(s.dX - c.dX, s.dY - c.dY);
        // The box corners assume the world's y axis points up, so the top-left pixel comes from
        // the centre's upper-left world corner.
        const QPointF tl = transform.WorldToPixelF(c.dX - r, c.dY + r);
        const QPointF br = transform.WorldToPixelF(c.dX + r, c.dY - r);
        const QRectF box(QPointF(std::nearbyint(tl.x()), std::nearbyint(tl.y())),
                         QPointF(std::nearbyint(br.x()), std::nearbyint(br.y())));
        // An arc is skipped when its box, grown by 2 pixels, misses the plot, or when the box is
        // more than 1e7 pixels wide.
        if (!box.adjusted(-2, -2, 2, 2).intersects(plot) || box.width() > 1e7)
            continue;
        const double a0 = std::atan2(s.dY - c.dY, s.dX - c.dX) * 180.0 / std::numbers::pi;
        const double a1 = std::atan2(e.dY - c.dY, e.dX - c.dX) * 180.0 / std::numbers::pi;
        // Both angles run counter-clockwise from the x axis, as drawArc expects, and the span
        // always runs counter-clockwise from start to end. Example: a0 170 and a1 -170 give (-340
        // + 720) mod 360 = 20 degrees. drawArc takes sixteenths of a degree.
        double span = std::fmod(a1 - a0 + 720.0, 360.0);
        if (span <= 1e-9)
            span = 360.0; // start on the end: the whole circle
        const QColor color = arc.cColor.isValid() ? arc.cColor : layer.Color();
        // Arcs get no labels and are not batched; active ones are at least 3 pixels wide.
        const int width = arc.bActive ? std::max(3, layer.LineWidth()) : std::max(1, layer.LineWidth());
        painter.setPen(QPen(color, width, layer.PenStyle(), Qt::RoundCap, Qt::RoundJoin));
        painter.drawArc(box, int(std::lround(a0 * 16.0)), int(std::lround(span * 16.0)));
    }
}

void TGeoRenderer::paintPoints(QPainter& painter, TPaintState& state, const TGeoLayer& layer,
                               const TGeoTransform& transform)
{
    const QList<TPnt>& points = layer.Points();
    if (points.isEmpty())
        return;
    const bool withLabels = layer.TextEnabled();
    const TPntType style = layer.PntStyle();
    const QColor background = fStyle.Colors.cGraphBkGnd;
    const QRect plot = transform.PlotRect();
    std::vector<TPaintState::TPointLabel>& labels = state.layerLabels.back().points;
    TTextWidths& tw = widths(fStyle.Fonts.FPnt.font);
    const double blank = tw.Width(QStringLiteral(" "));

    // Circular manholes follow the scale: 0.65 m across.
    const int manholeD = roundPixel(0.65 * transform.PixelsPerMetre());
    // Below 8 pixels the rings keep radii 5 and 7. At 40 pixels per metre manholeD is 26, which
    // gives radii 21 and 26.
    const int manholeR1 = manholeD < 8 ? 5 : roundPixel(0.8 * manholeD);
    const int manholeR2 = manholeD < 8 ? 7 : manholeD;

    struct TSymbol
    {
        int iShape, iSize, iSize2, iWidth;
        QRgb pen, fill;
        bool bFill;
        bool operator==(const TSymbol&) const = default;
    };
    // Compared field by field with each new symbol; fill is 0 and bFill false when the symbol has
    // no fill.
    TSymbol lastSymbol{};
    QImage lastSprite; // shares the cached sprite's pixels
    // Sprites are pixels: on a scaled painter (a PDF or printer page) symbols stay vectors.
    const bool useSprites = painter.transform().type() <= QTransform::TxTranslate;
    for (const TPnt& p : points) {
        const QPointF pf = transform.WorldToPixelF(p.dX, p.dY);
        int shape = shCross;
        int size = 3;
        int size2 = 0;
        int width = 1;
        QColor fill;
        QPoint labelOffset(6, 3);
        // The point's type chooses the shape. The sizes of crosses, pluses and circles come from
        // the layer's style through crossSize, plusSize and circleSize.
        switch (p.PntType) {
        case ptPixel:
        case ptSMP:
        case ptRAP:
        case ptLHP:
            shape = shPixel;
            size = 0;
            break;
        case ptCross3:
        case ptCross5:
        case ptCross9:
            size = crossSize(style);
            width = p.bActive ? 3 : 1;
            break;
        case ptPlus3:
        case ptPlus5:
        case ptPlus9:
            shape = shPlus;
            size = plusSize(style);
            labelOffset = QPoint(3, 3);
            break;
        case ptCircle1:
        case ptCircle5:
        case ptCircle9:
        case ptKOP:
            shape = shCircle;
            size = circleSize(style);
            fill = background;
            labelOffset = QPoint(3, 3);
            break;
        case ptDMP:
            width = p.bActive ? 3 : 1;
            if (p.GeoObjektArt == 2) {
                shape = shManholeSquare;
                size = 5;
                size2 = 7;
                labelOffset = QPoint(9, 9);
            } else {
                shape = shManholeRound;
                size = manholeR1;
                size2 = manholeR2;
                labelOffset = QPoint(9, -11);
            }
            break;
        default:
            // Types from ptAP to ptGP become pluses of size 3 whatever the layer's style; any
            // other type becomes a cross of size 3.
            if (p.PntType >= ptAP && p.PntType <= ptGP) {
                shape = shPlus;
                size = 3;
                labelOffset = QPoint(3, 3);
            } else {
                size = 3;
                width = p.bActive ? 3 : 1;
            }
            break;
        }
        // An active plus grows by 4 pixels and is 3 wide; an active circle is filled with its own
        // colour.
        if (p.bActive && shape == shPlus) {
            width = 3;
            size += 4;
        }
        // Pixels always take the layer's colour; other symbols take the point's colour when it is
        // valid.
        const QColor color = (shape == shPixel || !p.cColor.isValid()) ? layer.Color() : p.cColor;
        if (p.bActive && shape == shCircle) {
            width = 2;
            fill = color;
        }
        // A point whose symbol cannot reach into the plot is skipped, and so is its label.
        const int extent = std::max(size, size2) + width + 1;
        if (pf.x() < plot.left() - extent || pf.x() > plot.right() + extent || pf.y() < plot.top() - extent ||
            pf.y() > plot.bottom() + extent)
            continue;
        const QPoint px(roundPixel(pf.x()), roundPixel(pf.y()));
        if (extent <= ciMaxSpriteExtent && useSprites) {
            // Neighbouring points mostly share their symbol: look it up only when it changes.
            const TSymbol symbol{shape, size, size2, width, color.rgba(), fill.isValid() ? fill.rgba() : 0u,
                                 fill.isValid()};
            if (lastSprite.isNull() || !(symbol == lastSymbol)) {
                // lastSprite holds a QImage copy that shares the sprite's pixels, so it stays
                // valid after fSprites is emptied.
                lastSprite = sprite(shape, size, size2, color, width, fill);
                lastSymbol = symbol;
            }
            // e is the sprite's half-size, so the sprite's centre pixel lands on px.
            const int e = (lastSprite.width() - 1) / 2;
            painter.drawImage(QPoint(px.x() - e, px.y() - e), lastSprite);
        } else {
            // Large symbols, and any symbol on a scaled painter, are drawn as vectors around px;
            // the transform is restored afterwards.
            const QTransform base = painter.transform();
            painter.translate(px);
            painter.setPen(symbolPen(color, width));
            painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
            drawShape(painter, shape, size, size2);
            painter.setTransform(base);
        }
        // A label needs a number or an attribute. Its width is the number's, plus a blank and the
        // attribute's when there is an attribute, which matches the text drawPointLabels writes.
        if (withLabels && !(p.sNr.isEmpty() && p.sAttribut.isEmpty()))
            labels.push_back({px + labelOffset, &p,
                              tw.Width(p.sNr) + (p.sAttribut.isEmpty() ? 0.0 : blank + tw.Width(p.sAttribut))});
    }
}

void TGeoRenderer::drawPointLabels(QPainter& painter, TPaintState& state, std::size_t index)
{
    const TGeoLayer& layer = *state.layerLabels[index].layer;
    const std::vector<TPaintState::TPointLabel>& labels = state.layerLabels[index].points;
    if (labels.empty())
        return;
    TTextWidths& tw = widths(fStyle.Fonts.FPnt.font);
    painter.setFont(fStyle.Fonts.FPnt.font);
    painter.setPen(layer.TextColor());
    const double h = tw.dAscent + tw.dDescent;
    for (const TPaintState::TPointLabel& l : labels) {
        // The label box reaches down from topLeft by ascent plus descent, and the baseline sits
        // ascent below its top.
        if (!state.labels->Place(QRectF(l.topLeft.x(), l.topLeft.y(), l.dWidth, h))) {
            ++fLabelsSkipped;
            continue;
        }
        const QString text = l.point->sAttribut.isEmpty() ? l.point->sNr
                                                           : l.point->sNr + QLatin1Char(' ') + l.point->sAttribut;
        painter.drawText(QPointF(l.topLeft.x(), l.topLeft.y() + tw.dAscent), text);
        ++fLabelsDrawn;
    }
}

// ---- the rest of the picture --------------------------------------------------------------

namespace {

// A round step near span / count: 1, 2 or 5 times a power of ten.
double niceStep(double span, int count)
{
    // Example: a span of 730 over 5 steps gives raw 146, magnitude 100 and norm 1.46, so the step
    // is 100; over 3 steps, raw 243 and norm 2.43 give 200. A raw value that is not positive or
    // not finite gives 1.
    const double raw = span / std::max(1, count);
    if (!(raw > 0.0) || !std::isfinite(raw))
        return 1.0;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / mag;
    const double step = norm < 1.5 ? 1.0 : norm < 3.5 ? 2.0 : norm < 7.5 ? 5.0 : 10.0;
    return step * mag;
}

} // namespace

void TGeoRenderer::paintAxes(QPainter& painter, const QSize& size, const TGeoTransform& transform)
{
    const QRect plot = transform.PlotRect();
    const TGeoExtent visible = transform.VisibleExtent();
    const TGeoColors& colors = fStyle.Colors;
    QPen tickPen(colors.cTickColor, 1, Qt::DotLine);
    painter.setFont(fStyle.Fonts.FAxisScale.font);
    const QFontMetrics fm(fStyle.Fonts.FAxisScale.font);

    auto axis = [&](const TGeoAxisStyle& style, bool isX) {
        const double lo = isX ? visible.dMinX : visible.dMinY;
        const double hi = isX ? visible.dMaxX : visible.dMaxY;
        // Ticks fall on whole multiples of sub, and every subs-th one is a main tick. Example:
        // main 100 with 4 sub ticks gives sub 25; from 130 to 420, k runs from 6 to 16, and k 8,
        // 12 and 16 (200, 300 and 400) are main ticks.
        const double main = niceStep(hi - lo, style.iMainTicks);
        const int subs = std::max(1, style.iSubTicks);
        const double sub = main / subs;
        const qint64 k1 = qint64(std::ceil(lo / sub));
        const qint64 k2 = qint64(std::floor(hi / sub));
        // An axis with more than 5000 ticks is not drawn at all.
        if (k2 - k1 > 5000)
            return;
        for (qint64 k = k1; k <= k2; ++k) {
            const double v = double(k) * sub;
            // k % subs is 0 for negative multiples too, so main ticks below zero are found the
            // same way.
            const bool isMain = (k % subs) == 0;
            const int len = isMain ? style.iMainTickLen : style.iSubTickLen;
            const bool grid = isMain ? style.bShowMainGrid : style.bShowSubGrid;
            const QColor gridColor = isMain ? colors.cMainGridColor : colors.cSubGridColor;
            if (isX) {
                const int c = transform.XAxisPixel(v);
                if (grid) {
                    painter.setPen(QPen(gridColor, 1, Qt::DotLine));
                    painter.drawLine(c, plot.top(), c, plot.bottom());
                }
                painter.setPen(tickPen);
                painter.drawLine(c, plot.bottom() + 1, c, plot.bottom() + len);
                if (isMain && style.bShowScale) {
                    const QString t = FloatToString(style.iDecimals, v);
                    painter.setPen(fStyle.Fonts.FAxisScale.color);
                    // The scale text is centred in a 120-pixel box under its tick.
                    painter.drawText(QRect(c - 60, plot.bottom() + len + 1, 120, fm.height()), Qt::AlignHCenter, t);
                }
            } else {
                const int r = transform.YAxisPixel(v);
                if (grid) {
                    painter.setPen(QPen(gridColor, 1, Qt::DotLine));
                    painter.drawLine(plot.left(), r, plot.right(), r);
                }
                painter.setPen(tickPen);
                painter.drawLine(plot.left() - len, r, plot.left() - 1, r);
                if (isMain && style.bShowScale) {
                    const QString t = FloatToString(style.iDecimals, v);
                    painter.setPen(fStyle.Fonts.FAxisScale.color);
                    // Y scale text is right-aligned in the left margin and ends 2 pixels before
                    // the tick.
                    painter.drawText(QRect(0, r - fm.height() / 2, plot.left() - len - 2, fm.height()),
                                     Qt::AlignRight | Qt::AlignVCenter, t);
                }
            }
        }
    };
    // Grid lines stay inside the plot, tick marks and scale in the margins.
    painter.save();
    axis(fStyle.XAxis, true);
    axis(fStyle.YAxis, false);
    painter.restore();

    painter.setFont(fStyle.Fonts.FAxisTitle.font);
    painter.setPen(fStyle.Fonts.FAxisTitle.color);
    const QFontMetrics tm(fStyle.Fonts.FAxisTitle.font);
    if (!fStyle.XAxis.sTitle.isEmpty())
        painter.drawText(QRect(plot.left(), size.height() - fStyle.Positions.iXAxisTitle, plot.width(), tm.height()),
                         Qt::AlignHCenter, fStyle.XAxis.sTitle);
    if (!fStyle.YAxis.sTitle.isEmpty()) {
        painter.save();
        // The Y title is turned a quarter turn counter-clockwise so it reads upwards, centred on
        // the plot's height at iYAxisTitle from the left.
        painter.translate(fStyle.Positions.iYAxisTitle, plot.top() + plot.height() / 2);
        painter.rotate(-90);
        painter.drawText(QRect(-plot.height() / 2, 0, plot.height(), tm.height()), Qt::AlignHCenter,
                         fStyle.YAxis.sTitle);
        painter.restore();
    }
}

void TGeoRenderer::paintCrosses(QPainter& painter, const TGeoTransform& transform)
{
    const TGeoExtent v = transform.VisibleExtent();
    // The raster comes from the mean of the visible width and height. Example: x from 1234 to 1734
    // and y from 500 to 900 give a mean of 450 and a raster of 100; x then runs from 1100 to 1800,
    // and crosses fall at x 1300 to 1700.
    const double r = GeoCrossRaster(std::round(v.Width() + v.Height()) / 2.0);
    // trunc rounds toward zero, and the extra raster on each side covers both signs.
    const double x1 = std::trunc(v.dMinX / r) * r - r;
    const double x2 = std::trunc(v.dMaxX / r) * r + r;
    const double y1 = std::trunc(v.dMinY / r) * r - r;
    const double y2 = std::trunc(v.dMaxY / r) * r + r;
    // More than 2000 raster steps in either direction means no crosses are drawn.
    if ((x2 - x1) / r > 2000 || (y2 - y1) / r > 2000)
        return;
    painter.save();
    painter.setClipRect(transform.PlotRect(), Qt::IntersectClip);
    painter.setPen(QPen(fStyle.Colors.cMainGridColor, 1));
    painter.setBrush(Qt::NoBrush);
    for (double x = x1; x <= x2; x += r) {
        // Only crosses strictly inside the visible extent are drawn.
        if (x <= v.dMinX || x >= v.dMaxX)
            continue;
        for (double y = y1; y <= y2; y += r) {
            if (y <= v.dMinY || y >= v.dMaxY)
                continue;
            const QPoint p = transform.WorldToPixel(x, y);
            // Each cross is a 3 by 3 pixel square with arms reaching 10 pixels each way.
            painter.drawRect(p.x() - 1, p.y() - 1, 2, 2);
            painter.drawLine(p.x() - 10, p.y(), p.x() + 10, p.y());
            painter.drawLine(p.x(), p.y() - 10, p.x(), p.y() + 10);
        }
    }
    painter.restore();
}

QList<TGeoLegendItem> TGeoRenderer::LegendLayout(const QSize& size, const TGeoLayers& layers) const
{
    QList<TGeoLegendItem> items;
    if (!fStyle.bShowLayerTitles || layers.LayerCount() == 0)
        return items;
    const QFontMetrics fm(fStyle.Fonts.FAxisTitle.font);
    int nameW = 0;
    // Every row shares one box width, set by the longest layer name.
    for (int h = 0; h < layers.LayerCount(); ++h)
        nameW = std::max(nameW, fm.horizontalAdvance(layers.GetLayerName(h)));
    const int rowH = std::max(18, fm.height() + 4);
    // From the left: a 4-pixel margin, a 20-pixel line sample, a 6-pixel gap, the name, a 6-pixel
    // gap, a 15-pixel check box and a 4-pixel margin.
    const int boxW = 4 + 20 + 6 + nameW + 6 + 15 + 4;
    // The box sits iXLayerTitle pixels in from the right edge, and its rows stack downwards from
    // iYLayerTitle.
    const int right = size.width() - fStyle.Positions.iXLayerTitle - 1;
    const int left = right - boxW;
    int top = fStyle.Positions.iYLayerTitle + 1;
    for (int h = 0; h < layers.LayerCount(); ++h) {
        TGeoLegendItem item;
        item.iLayer = h;
        item.rRow = QRect(left, top, boxW, rowH);
        // The check box is 15 by 15, 4 pixels from the row's right end and centred in the row's
        // height.
        item.rCheckBox = QRect(right - 4 - 15, top + (rowH - 15) / 2, 15, 15);
        items.append(item);
        top += rowH;
    }
    return items;
}

void TGeoRenderer::paintLegend(QPainter& painter, const QSize& size, const TGeoLayers& layers)
{
    // Nothing is drawn when LegendLayout gives no rows, either because layer titles are off or
    // because there are no layers.
    const QList<TGeoLegendItem> items = LegendLayout(size, layers);
    if (items.isEmpty())
        return;
    QRect box = items.front().rRow;
    box.setBottom(items.back().rRow.bottom());
    painter.save();
    painter.setPen(fStyle.Colors.cFrameColor);
    painter.setBrush(fStyle.Colors.cAxisBkGnd);
    painter.drawRect(box);
    painter.setFont(fStyle.Fonts.FAxisTitle.font);
    for (const TGeoLegendItem& item : items) {
        const TGeoLayer* layer = layers.Layer(item.iLayer);
        const int mid = item.rRow.center().y();
        painter.setPen(QPen(layer->Color(), 3));
        painter.drawLine(item.rRow.left() + 4, mid, item.rRow.left() + 24, mid);
        painter.setPen(fStyle.Fonts.FAxisTitle.color);
        // The name is clipped to the space between the line sample and the check box.
        painter.drawText(QRect(item.rRow.left() + 30, item.rRow.top(), item.rCheckBox.left() - item.rRow.left() - 36,
                               item.rRow.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, layer->Name());
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        // The box is shrunk by one so that its one-pixel outline stays inside the 15 by 15
        // rectangle.
        painter.drawRect(item.rCheckBox.adjusted(0, 0, -1, -1));
        // A check mark means the layer is enabled.
        if (layer->Enabled()) {
            const QRect c = item.rCheckBox.adjusted(3, 3, -4, -4);
            painter.setPen(QPen(Qt::black, 2));
            painter.drawLine(c.left(), c.center().y(), c.center().x(), c.bottom());
            painter.drawLine(c.center().x(), c.bottom(), c.right(), c.top());
        }
    }
    painter.restore();
}

void TGeoRenderer::Render(QPainter& painter, const QSize& size, const TGeoLayers& layers,
                          const TGeoTransform& transform)
{
    const QRect plot = transform.PlotRect();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The whole size is filled first, so the image from RenderImage needs no fill of its own.
    painter.fillRect(QRect(QPoint(0, 0), size), fStyle.Colors.cAxisBkGnd);
    painter.fillRect(plot, fStyle.Colors.cGraphBkGnd);
    if (!fStyle.sGraphTitle.isEmpty()) {
        painter.setFont(fStyle.Fonts.FGraphTitle.font);
        painter.setPen(fStyle.Fonts.FGraphTitle.color);
        const QFontMetrics fm(fStyle.Fonts.FGraphTitle.font);
        const TGeoPositions& p = fStyle.Positions;
        // With iTitleLeft at 0 the title is centred across the full width; otherwise it starts at
        // that x.
        if (p.iTitleLeft == 0)
            painter.drawText(QRect(0, p.iTitleTop, size.width(), fm.height()), Qt::AlignHCenter, fStyle.sGraphTitle);
        else
            painter.drawText(QPoint(p.iTitleLeft, p.iTitleTop + fm.ascent()), fStyle.sGraphTitle);
    }
    if (fStyle.bShowTicks)
        paintAxes(painter, size, transform);
    if (fStyle.bShowCross)
        paintCrosses(painter, transform);
    PaintLayers(painter, layers, transform);
    // The frame is drawn after the layers so that no stroke covers it.
    painter.setPen(fStyle.Colors.cFrameColor);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot.adjusted(0, 0, -1, -1));
    if (fStyle.bShowLayerTitles)
        paintLegend(painter, size, layers);
    painter.restore();
}

QImage TGeoRenderer::RenderImage(const QSize& size, const TGeoLayers& layers, const TGeoTransform& transform)
{
    // The image is at least 1 by 1 pixel, and painter.end() finishes painting before the image is
    // returned.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    Render(painter, image.size(), layers, transform);
    painter.end();
    return image;
}

void TGeoRenderer::RenderScaled(QPainter& painter, const QRectF& target, const QSize& size, const TGeoLayers& layers,
                                const TGeoTransform& transform)
{
    if (size.isEmpty() || target.isEmpty())
        return;
    painter.save();
    painter.translate(target.topLeft());
    // Render works in the unscaled size, and the scale maps that onto target. Any scale other than
    // 1 makes paintPoints draw symbols as vectors rather than sprites.
    painter.scale(target.width() / size.width(), target.height() / size.height());
    Render(painter, size, layers, transform);
    painter.restore();
}
