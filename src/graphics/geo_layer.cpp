/*
 * Keeps the drawing layers as an ordered list of owned layers, each holding points, polylines,
 * three-vertex arcs and its colours, font, pen and flags, where a layer's handle is its position
 * in that list. Every setter and add looks the handle up first, does nothing for an invalid one,
 * and calls changed() after a mutation. Adds drop elements with non-finite coordinates and log an
 * error, while the fAddNoPoints and fAddNoLines flags drop them silently. Extents gather the x and
 * y of every stored vertex, per layer or over all layers.
 */
#include "graphics/geo_layer.h"

#include "frame/log.h"

#include <algorithm>
#include <cmath>

namespace {

// A NaN or infinite z rejects the point as well, even though extents only use x and y.
bool finitePoint(const TPnt& p)
{
    return std::isfinite(p.dX) && std::isfinite(p.dY) && std::isfinite(p.dZ);
}

// An empty vertex list passes, so callers check the vertex count themselves.
bool finiteLine(const TLine& line)
{
    for (const TPnt& p : line.arrPnt) {
        if (!finitePoint(p))
            return false;
    }
    return true;
}

// Takes each vertex as it is stored. An arc's three vertices are its centre, start and end, so its
// bulge between them is not covered.
void addVertices(TGeoExtent& e, const QList<TLine>& lines)
{
    for (const TLine& line : lines) {
        for (const TPnt& p : line.arrPnt)
            e.Add(p.dX, p.dY);
    }
}

} // namespace

// ---- TGeoLayer ------------------------------------------------------------------------

TGeoLayer::TGeoLayer(const QString& name)
    : fName(name)
{
    // This is the default label font of a new layer; SetLayerFont replaces it as a whole.
    fFont.setFamily(QStringLiteral("Arial"));
    fFont.setPointSize(7);
}

// On an index out of range, `out` keeps its previous value and false is returned.
bool TGeoLayer::GetPoint(int index, TPnt& out) const
{
    if (index < 0 || index >= fPoints.size())
        return false;
    out = fPoints.at(index);
    return true;
}

bool TGeoLayer::GetLine(int index, TLine& out) const
{
    if (index < 0 || index >= fLines.size())
        return false;
    out = fLines.at(index);
    return true;
}

bool TGeoLayer::GetArc(int index, TLine& out) const
{
    if (index < 0 || index >= fArcs.size())
        return false;
    out = fArcs.at(index);
    return true;
}

// Only x and y are used, taken from points, then polyline vertices, then arc vertices.
TGeoExtent TGeoLayer::Extent() const
{
    TGeoExtent e;
    for (const TPnt& p : fPoints)
        e.Add(p.dX, p.dY);
    addVertices(e, fLines);
    addVertices(e, fArcs);
    return e;
}

// ---- TGeoLayers -----------------------------------------------------------------------

TGeoLayers::TGeoLayers() = default;
TGeoLayers::~TGeoLayers() = default;

const TGeoLayer* TGeoLayers::Layer(int handle) const
{
    // The handle is a plain index into fLayers, so it stays valid only until a layer before it is
    // inserted or deleted.
    return IsHandle(handle) ? fLayers[std::size_t(handle)].get() : nullptr;
}

TGeoLayer* TGeoLayers::mutableLayer(int handle)
{
    return IsHandle(handle) ? fLayers[std::size_t(handle)].get() : nullptr;
}

int TGeoLayers::MakeLayer(const QString& aName, const QColor& aColor, const QColor& aTextColor, int aLineWidth,
                          Qt::PenStyle aPenStyle, bool aChecked, int index)
{
    auto layer = std::make_unique<TGeoLayer>(aName);
    layer->fColor = aColor;
    layer->fTextColor = aTextColor;
    // The width is clamped to 1..255, so 0 becomes 1 and 300 becomes 255.
    layer->fLineWidth = std::clamp(aLineWidth, 1, 255);
    layer->fPenStyle = aPenStyle;
    layer->fEnabled = aChecked;
    changed();
    // A negative or too large index appends. With 3 layers, index 5 returns handle 3, while index
    // 1 inserts there and the old layers 1 and 2 become handles 2 and 3.
    if (index < 0 || index >= LayerCount()) {
        fLayers.push_back(std::move(layer));
        return LayerCount() - 1;
    }
    fLayers.insert(fLayers.begin() + index, std::move(layer));
    return index;
}

void TGeoLayers::DeleteLayer(int handle)
{
    if (!IsHandle(handle))
        return;
    // Every later layer moves down one handle, so a stored handle to one of them now names its
    // successor.
    fLayers.erase(fLayers.begin() + handle);
    changed();
}

void TGeoLayers::DeleteAllLayers()
{
    fLayers.clear();
    changed();
}

bool TGeoLayers::GetLayerHandle(const QString& name, int& handle) const
{
    for (int i = 0; i < LayerCount(); ++i) {
        // The comparison ignores case, and the first match in list order wins. When nothing
        // matches, the handle is set to -1.
        if (fLayers[std::size_t(i)]->fName.compare(name, Qt::CaseInsensitive) == 0) {
            handle = i;
            return true;
        }
    }
    handle = -1;
    return false;
}

QString TGeoLayers::GetLayerName(int handle) const
{
    const TGeoLayer* layer = Layer(handle);
    return layer ? layer->fName : QString();
}

void TGeoLayers::SetLayerEnabled(int handle, bool enabled)
{
    if (TGeoLayer* layer = mutableLayer(handle)) {
        layer->fEnabled = enabled;
        changed();
    }
}

bool TGeoLayers::GetLayerEnabled(int handle) const
{
    const TGeoLayer* layer = Layer(handle);
    return layer && layer->fEnabled;
}

void TGeoLayers::SetLayerShowText(int handle, bool show)
{
    if (TGeoLayer* layer = mutableLayer(handle)) {
        layer->fTextEnabled = show;
        changed();
    }
}

bool TGeoLayers::GetLayerShowText(int handle) const
{
    const TGeoLayer* layer = Layer(handle);
    return layer && layer->fTextEnabled;
}

void TGeoLayers::SetLayerColor(int handle, const QColor& color)
{
    if (TGeoLayer* layer = mutableLayer(handle)) {
        layer->fColor = color;
        changed();
    }
}

void TGeoLayers::SetLayerTextColor(int handle, const QColor& color)
{
    if (TGeoLayer* layer = mutableLayer(handle)) {
        layer->fTextColor = color;
        changed();
    }
}

void TGeoLayers::SetPntStyle(int handle, TPntType style)
{
    if (TGeoLayer* layer = mutableLayer(handle)) {
        layer->fPntStyle = style;
        changed();
    }
}

void TGeoLayers::SetLayerFont(int handle, const QString& name, int styles, int size)
{
    TGeoLayer* layer = mutableLayer(handle);
    if (!layer)
        return;
    // The font is built afresh from the family name. A size of 0 or less keeps QFont's default
    // size, and each missing gfs flag clears that style.
    QFont font(name);
    if (size > 0)
        font.setPointSize(size);
    font.setBold((styles & gfsBold) != 0);
    font.setItalic((styles & gfsItalic) != 0);
    font.setUnderline((styles & gfsUnderline) != 0);
    font.setStrikeOut((styles & gfsStrikeOut) != 0);
    layer->fFont = font;
    changed();
}

void TGeoLayers::SetAllLayersEnabled(bool enabled)
{
    // changed() fires once for the whole list, even when the list is empty.
    for (auto& layer : fLayers)
        layer->fEnabled = enabled;
    changed();
}

void TGeoLayers::AddPnt(int handle, const TPnt& point)
{
    TGeoLayer* layer = mutableLayer(handle);
    // A blocked add returns without a log entry; only non-finite coordinates are logged.
    if (!layer || fAddNoPoints)
        return;
    if (!finitePoint(point)) {
        Prot0(QStringLiteral("Curve.AddPoint: Error"), esErr);
        return;
    }
    layer->fPoints.append(point);
    changed();
}

void TGeoLayers::AddPoint(int handle, double x, double y)
{
    // This is a bare pixel point; z, number, attribute and colour stay at their TPnt defaults.
    TPnt p;
    p.dX = x;
    p.dY = y;
    p.PntType = ptPixel;
    AddPnt(handle, p);
}

void TGeoLayers::AddPointText(int handle, double x, double y, double z, TPntType type, const QString& text,
                              const QString& attribute)
{
    const TGeoLayer* layer = Layer(handle);
    if (!layer)
        return;
    // The point takes the layer's line colour, not its text colour.
    AddPointTextColor(handle, x, y, z, type, text, attribute, layer->fColor);
}

void TGeoLayers::AddPointTextColor(int handle, double x, double y, double z, TPntType type, const QString& text,
                                   const QString& attribute, const QColor& color)
{
    const TGeoLayer* layer = Layer(handle);
    if (!layer)
        return;
    TPnt p;
    p.sNr = text;
    p.sAttribut = attribute;
    p.dX = x;
    p.dY = y;
    p.dZ = z;
    p.PntType = type;
    p.cColor = color;
    // The text offset is copied at add time, so a later change to the layer's offsets does not
    // move labels that already exist.
    p.iOffsX = layer->fOffsTextX;
    p.iOffsY = layer->fOffsTextY;
    AddPnt(handle, p);
}

void TGeoLayers::AddLine(int handle, const TPnt& start, const TPnt& end, const QString& text)
{
    AddLine(handle, start, end, text, QColor(), QColor(), false);
}

void TGeoLayers::AddLine(int handle, const TPnt& start, const TPnt& end, const QString& text,
                         const QColor& colorLine, const QColor& colorNr, bool active)
{
    const TGeoLayer* layer = Layer(handle);
    if (!layer)
        return;
    TLine line;
    line.sNr = text;
    line.arrPnt = {start, end};
    // An invalid QColor means the layer colour. The four-argument overload therefore gives both
    // the line and its label the layer colour and leaves the line inactive.
    line.cColor = colorLine.isValid() ? colorLine : layer->fColor;
    line.cNr = colorNr.isValid() ? colorNr : layer->fColor;
    line.iOffsX = layer->fOffsTextX;
    line.iOffsY = layer->fOffsTextY;
    line.bActive = active;
    AddPolyline(handle, line);
}

void TGeoLayers::AddPolyline(int handle, const TLine& line)
{
    TGeoLayer* layer = mutableLayer(handle);
    if (!layer || fAddNoLines)
        return;
    // A line with fewer than two vertices, or with any non-finite coordinate, is logged and
    // dropped.
    if (line.arrPnt.size() < 2 || !finiteLine(line)) {
        Prot0(QStringLiteral("Curve.AddLine: Error"), esErr);
        return;
    }
    layer->fLines.append(line);
    changed();
}

void TGeoLayers::AddArc(int handle, const TPnt& start, const TPnt& end, const TPnt& centre, const QString& text)
{
    const TGeoLayer* layer = Layer(handle);
    if (!layer)
        return;
    TLine arc;
    arc.sNr = text;
    // The vertex order is centre, start, end. AddArc(handle, arc) requires exactly these three
    // vertices.
    arc.arrPnt = {centre, start, end};
    arc.cColor = layer->fColor;
    arc.cNr = layer->fColor;
    arc.iOffsX = layer->fOffsTextX;
    arc.iOffsY = layer->fOffsTextY;
    AddArc(handle, arc);
}

void TGeoLayers::AddArc(int handle, const TLine& arc)
{
    TGeoLayer* layer = mutableLayer(handle);
    if (!layer || fAddNoLines)
        return;
    // Any other vertex count is rejected, not truncated.
    if (arc.arrPnt.size() != 3 || !finiteLine(arc)) {
        Prot0(QStringLiteral("Curve.AddArc: Error"), esErr);
        return;
    }
    layer->fArcs.append(arc);
    changed();
}

bool TGeoLayers::GetPoint(int handle, int index, double& x, double& y) const
{
    const TGeoLayer* layer = Layer(handle);
    if (!layer || index < 0 || index >= layer->fPoints.size())
        return false;
    x = layer->fPoints.at(index).dX;
    y = layer->fPoints.at(index).dY;
    return true;
}

void TGeoLayers::ChangePoint(int handle, int index, double x, double y)
{
    TGeoLayer* layer = mutableLayer(handle);
    // Non-finite coordinates make the call return silently, without the log entry InsertPoint
    // writes.
    if (!layer || index < 0 || index >= layer->fPoints.size() || !std::isfinite(x) || !std::isfinite(y))
        return;
    TPnt& p = layer->fPoints[index];
    p.dX = x;
    p.dY = y;
    changed();
}

void TGeoLayers::InsertPoint(int handle, int index, double x, double y)
{
    TGeoLayer* layer = mutableLayer(handle);
    // An index equal to the point count appends. An empty layer takes no insert, because the new
    // point copies its fields from an existing one.
    if (!layer || fAddNoPoints || index < 0 || index > layer->fPoints.size() || layer->fPoints.isEmpty())
        return;
    if (!std::isfinite(x) || !std::isfinite(y)) {
        Prot0(QStringLiteral("Curve.AddPoint: Error"), esErr);
        return;
    }
    // Number, type, colour, z and offsets are copied from the point at the index, or from the last
    // point when appending. With 4 points and index 4, point 3 is copied and the copy is appended.
    TPnt p = layer->fPoints.at(std::min(index, int(layer->fPoints.size()) - 1));
    p.dX = x;
    p.dY = y;
    layer->fPoints.insert(index, p);
    changed();
}

void TGeoLayers::DeletePoint(int handle, int index)
{
    TGeoLayer* layer = mutableLayer(handle);
    if (!layer || index < 0 || index >= layer->fPoints.size())
        return;
    layer->fPoints.removeAt(index);
    changed();
}

void TGeoLayers::DeleteAllLayerPoints(int handle)
{
    TGeoLayer* layer = mutableLayer(handle);
    if (!layer)
        return;
    // Lines and arcs are cleared too, while the layer and its settings stay.
    layer->fPoints.clear();
    layer->fLines.clear();
    layer->fArcs.clear();
    changed();
}

void TGeoLayers::DeleteAllLayersLayerPoints()
{
    // changed() fires once per layer, through DeleteAllLayerPoints.
    for (int i = 0; i < LayerCount(); ++i)
        DeleteAllLayerPoints(i);
}

TGeoExtent TGeoLayers::LayerExtent(int handle) const
{
    const TGeoLayer* layer = Layer(handle);
    return layer ? layer->Extent() : TGeoExtent();
}

// With enabledOnly false, disabled layers are included as well.
TGeoExtent TGeoLayers::Extent(bool enabledOnly) const
{
    TGeoExtent e;
    for (const auto& layer : fLayers) {
        if (!enabledOnly || layer->fEnabled)
            e.Add(layer->Extent());
    }
    return e;
}
