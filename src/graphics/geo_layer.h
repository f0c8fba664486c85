#pragma once

#include "graphics/geo_types.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

// Drawing layers: named, coloured collections of points, polylines and arcs. The canvas, the
// plan view, the headless rendering and the DXF writer all read the same TGeoLayers; nothing
// draws from a copy of its own.
//
// A layer's position in the list is its handle. Every operation names the layer by its
// handle first and does nothing for a handle outside 0 ... LayerCount() - 1 (and for an
// element index out of range). Layers are changed only through the list, so that the list
// can count its changes (Generation) and the canvas knows when its picture and its pick index
// are out of date.

// Style flags of a layer font.
enum TGeoFontStyle : int { gfsBold = 1, gfsItalic = 2, gfsUnderline = 4, gfsStrikeOut = 8 };

class TGeoLayer
{
public:
    explicit TGeoLayer(const QString& name);

    const QString& Name() const { return fName; }
    const QList<TPnt>& Points() const { return fPoints; }
    const QList<TLine>& Lines() const { return fLines; }
    const QList<TLine>& Arcs() const { return fArcs; }
    bool Enabled() const { return fEnabled; }
    bool TextEnabled() const { return fTextEnabled; }
    const QColor& Color() const { return fColor; }
    const QColor& TextColor() const { return fTextColor; }
    const QColor& BrushColor() const { return fBrushColor; }
    int LineWidth() const { return fLineWidth; }
    Qt::PenStyle PenStyle() const { return fPenStyle; }
    TPntType PntStyle() const { return fPntStyle; }
    // Label font of polylines (family and style; the size comes from the canvas).
    const QFont& Font() const { return fFont; }
    quint32 OffsTextX() const { return fOffsTextX; }
    quint32 OffsTextY() const { return fOffsTextY; }
    bool IsEmpty() const { return fPoints.isEmpty() && fLines.isEmpty() && fArcs.isEmpty(); }

    // Copies of one element; false (and `out` unchanged) for an index out of range.
    bool GetPoint(int index, TPnt& out) const;
    bool GetLine(int index, TLine& out) const;
    bool GetArc(int index, TLine& out) const;
    // Every finite vertex of points, lines and arcs.
    TGeoExtent Extent() const;

private:
    friend class TGeoLayers;

    QString fName;
    QList<TPnt> fPoints;
    QList<TLine> fLines;
    QList<TLine> fArcs;
    bool fEnabled = true;
    bool fTextEnabled = true;
    QColor fColor = Qt::white;
    QColor fTextColor = Qt::white;
    QColor fBrushColor = QColor(0, 128, 128); // teal
    int fLineWidth = 1;
    Qt::PenStyle fPenStyle = Qt::SolidLine;
    TPntType fPntStyle = ptUnknown;
    QFont fFont;
    quint32 fOffsTextX = 3;
    quint32 fOffsTextY = 3;
};

class TGeoLayers
{
public:
    TGeoLayers();
    ~TGeoLayers();
    TGeoLayers(const TGeoLayers&) = delete;
    TGeoLayers& operator=(const TGeoLayers&) = delete;

    int LayerCount() const { return int(fLayers.size()); }
    bool IsHandle(int handle) const { return handle >= 0 && handle < LayerCount(); }
    // The layer of a handle; null when out of range.
    const TGeoLayer* Layer(int handle) const;
    // Counts every change of layers, elements or styles.
    quint64 Generation() const { return fGeneration; }

    // ---- layers
    // Appends the layer when `index` is negative or beyond the count, else inserts it there;
    // returns its handle. The pen width is kept between 1 and 255.
    int MakeLayer(const QString& aName, const QColor& aColor, const QColor& aTextColor, int aLineWidth = 1,
                  Qt::PenStyle aPenStyle = Qt::SolidLine, bool aChecked = true, int index = -1);
    void DeleteLayer(int handle);
    void DeleteAllLayers();
    // First layer whose name equals `name` ignoring case; handle -1 and false when none.
    bool GetLayerHandle(const QString& name, int& handle) const;
    QString GetLayerName(int handle) const;

    void SetLayerEnabled(int handle, bool enabled);
    bool GetLayerEnabled(int handle) const;
    void SetLayerShowText(int handle, bool show);
    bool GetLayerShowText(int handle) const;
    void SetLayerColor(int handle, const QColor& color);
    void SetLayerTextColor(int handle, const QColor& color);
    void SetPntStyle(int handle, TPntType style);
    // Font family and style flags (TGeoFontStyle) of the layer's polyline labels, and its
    // size in points.
    void SetLayerFont(int handle, const QString& name, int styles, int size);
    void SetAllLayersEnabled(bool enabled);

    // ---- elements. While NoAddPoints (NoAddLines for lines and arcs) is set, adding is
    // ignored. An element with a non-finite coordinate is refused with an error log line
    // ("Curve.AddPoint: Error", "Curve.AddLine: Error", "Curve.AddArc: Error"); the layer
    // keeps what it had.
    void SetNoAddPoints(bool no) { fAddNoPoints = no; }
    bool NoAddPoints() const { return fAddNoPoints; }
    void SetNoAddLines(bool no) { fAddNoLines = no; }
    bool NoAddLines() const { return fAddNoLines; }

    void AddPnt(int handle, const TPnt& point);
    // A ptPixel point at height 0 with the layer's colour.
    void AddPoint(int handle, double x, double y);
    // A point labelled `text` and `attribute`, in the layer's colour at this moment.
    void AddPointText(int handle, double x, double y, double z, TPntType type, const QString& text,
                      const QString& attribute);
    void AddPointTextColor(int handle, double x, double y, double z, TPntType type, const QString& text,
                           const QString& attribute, const QColor& color);
    // A two-vertex line labelled `text`, in the layer's colour at this moment.
    void AddLine(int handle, const TPnt& start, const TPnt& end, const QString& text);
    // The same with own colours (an invalid colour takes the layer's) and activity.
    void AddLine(int handle, const TPnt& start, const TPnt& end, const QString& text, const QColor& colorLine,
                 const QColor& colorNr, bool active);
    // A polyline of two or more vertices as it stands (an invalid cColor keeps meaning the
    // layer's colour at drawing time).
    void AddPolyline(int handle, const TLine& line);
    // An arc from `start` counter-clockwise to `end` around `centre`.
    void AddArc(int handle, const TPnt& start, const TPnt& end, const TPnt& centre, const QString& text);
    // An arc as it stands: arrPnt centre, start, end (an invalid cColor keeps meaning the
    // layer's colour at drawing time).
    void AddArc(int handle, const TLine& arc);

    // Position of a point; x and y unchanged (and false) when out of range.
    bool GetPoint(int handle, int index, double& x, double& y) const;
    void ChangePoint(int handle, int index, double x, double y);
    // Inserts a copy of the point `index` moved to (x, y) before it; appends when `index` is
    // the point count.
    void InsertPoint(int handle, int index, double x, double y);
    void DeletePoint(int handle, int index);
    // Empties points, lines and arcs of one layer, of every layer.
    void DeleteAllLayerPoints(int handle);
    void DeleteAllLayersLayerPoints();

    // Every finite vertex of one layer (of the enabled layers with `enabledOnly`).
    TGeoExtent LayerExtent(int handle) const;
    TGeoExtent Extent(bool enabledOnly) const;

private:
    TGeoLayer* mutableLayer(int handle);
    void changed() { ++fGeneration; }

    std::vector<std::unique_ptr<TGeoLayer>> fLayers;
    quint64 fGeneration = 0;
    bool fAddNoPoints = false;
    bool fAddNoLines = false;
};
