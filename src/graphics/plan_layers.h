#pragma once

#include "graphics/geo_layer.h"
#include "graphics/geo_render.h"
#include "model/xml_dom.h"
#include "project/koord.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <utility>

class TPara;

// The plan of the network as drawing layers: the project's surveyed coordinates and the
// geometry of every object of the ISYBAU document (node points, edges, arcs and polygons),
// each object kind on its own layer with its own colour and label colour. This is the one
// place that decides what the plan shows: the plan view paints these layers, the DXF export
// writes them and drenova-cli renders them into a PNG or PDF.
//
// The layers describe themselves: one layer per kind, in the fixed order of TPlanLayer, named
// "Koord", "Schacht", "AP", "Haltung", "Leitung", "Rinne", "Gerinne", "Bauwerk",
// "Unbekannt", each with its colour, label colour and point symbol. An element drawn in an
// own colour (the object being edited, an edge that does not fall) carries it in cColor.
//
// Values that are not given are never drawn as numbers: a point without easting or northing
// is not drawn and does not count for the extent, and a label leaves out a length, slope or
// height it cannot compute. Nothing here changes the document.

// Layer handles of the plan, in the order the layers are made.
enum TPlanLayer : int
{
    plKoord = 0,
    plSchacht,
    plAP,
    plHaltung,
    plLeitung,
    plRinne,
    plGerinne,
    plBauwerk,
    plUnknown,
    ciPlanLayerCount
};

// The layer name of a handle ("Koord" ... "Unbekannt"); empty outside the range.
QString PlanLayerName(int layer);

// What the plan takes from the settings, and the object being edited.
struct TPlanSettings
{
    QColor cGraphBK = Qt::white;
    QColor cGraphFrame = QColor(221, 221, 221);
    QColor cActive = QColor(255, 0, 255);              // the object being edited
    QColor cKanteErr = Qt::red;                        // an edge that does not fall from start to end
    std::array<QColor, ciPlanLayerCount> acLayer{};    // stroke and symbol colour per layer
    std::array<QColor, ciPlanLayerCount> acLayerNum{}; // label colour per layer
    bool bGrafikNummer = true;
    bool bGrafikLaenge3D = true;
    bool bGrafikLaenge2D = true;
    bool bGrafikGefaelle = true;
    bool bGrafikGefaellePromille = false;
    bool bGrafikMaterial = false;
    bool bGrafikDimension = false;
    double dGraphBorder = 10.0; // margin around the fitted view, metres
    // The object being edited: its name and Objektart (1 edge, 2 node, -1 none).
    QString sActNr;
    int iActObjektArt = -1;
    // Objects the content checks found a Fehler in (trimmed Objektbezeichnung, Objektart):
    // drawn in cKanteErr, unless they are being edited.
    QSet<std::pair<QString, int>> setFehler;

    TPlanSettings();
    static TPlanSettings FromPara(const TPara& para);
};

// The extent of the drawn positions. Far-off positions (more than ciPlanFarOff metres, or the
// network's own span if larger, outside the range where 90 per cent of the network lies) are
// drawn but do not widen it: one stray survey point must not shrink the network to a dot.
inline constexpr double ciPlanFarOff = 10000.0;
struct TPlanExtent
{
    bool bEmpty = true;
    double dMin_X = 0.0;
    double dMax_X = 0.0;
    double dMin_Y = 0.0;
    double dMax_Y = 0.0;
};

// An object the plan can pick: name and Objektart (2 node, 1 edge, -1 none).
struct TPlanObject
{
    QString sObjektbezeichnung;
    int iObjektart = -1;
};

// What one object adds to the plan, kept so that storing one object redraws only that one.
struct TPlanObjectDraw
{
    QString sName;
    int iObjektart = -1;
    int iLayer = plUnknown;
    QList<TPnt> arrPoints;
    QList<TLine> arrLines;
    QList<TLine> arrArcs;      // three vertices: centre, start, end
    QList<TPnt> arrPickPnts;   // node points that carry the object's name
    QList<TLine> arrPickLines; // one two-vertex line per edge (start, end), sNr = object name
    // Every drawn position of the object: the rectangle and one of them for the median.
    TGeoExtent uBox;
    double dRefX = 0.0;
    double dRefY = 0.0;
};

// What a plan pass leaves besides the layers: the picking lists, the extent and the
// counts per kind.
struct TPlanIndex
{
    // Every object of the document in document order, as last drawn.
    QList<TPlanObjectDraw> uObjects;
    // Positions of the drawn coordinates (number, x, y), for the extent with those of the objects.
    QList<TPnt> uKoordPositions;
    TPlanExtent uExtent;
    // Objects found per kind in the last geometry pass.
    int iCntSchacht = 0;
    int iCntAP = 0;
    int iCntSB = 0;
    int iCntHaltung = 0;
    int iCntLeitung = 0;
    int iCntRinne = 0;
    int iCntGerinne = 0;
    int iCntUnknown = 0;
    bool bGeometrieOk = true; // false: the geometry pass stopped on a failure
};

// Empties `layers` and makes the nine plan layers with the settings' colours.
void MakePlanLayers(TGeoLayers& layers, const TPlanSettings& settings);
// Applies the layer colours and label colours of the settings to existing plan layers.
void ApplyPlanColors(TGeoLayers& layers, const TPlanSettings& settings);

// THE plan: makes the layers when `layers` does not hold the nine plan layers yet, then
// draws the coordinate list and the geometry of the document (a null root: none) and
// computes the extent. Returns the picking lists, the extent and the counts.
TPlanIndex BuildPlanLayers(TGeoLayers& layers, const TXMLNode& root, const TKoordArray& koords,
                           const TPlanSettings& settings);

// The two halves of BuildPlanLayers, for the view that keeps the coordinates when an object
// was stored. Each empties its layers first and recomputes index.uExtent.
void PaintPlanKoord(TGeoLayers& layers, const TKoordArray& koords, TPlanIndex& index);
void PaintPlanGeometrie(TGeoLayers& layers, const TXMLNode& root, const TPlanSettings& settings,
                        TPlanIndex& index);

// Draws again only the objects named in `names` and those whose name changed, keeping the
// others as drawn; with objects added or removed (or no earlier pass) the whole geometry
// pass. Returns the number of objects read again.
int UpdatePlanGeometrie(TGeoLayers& layers, const TXMLNode& root, const TPlanSettings& settings,
                        TPlanIndex& index, const QStringList& names);

// Recomputes index.uExtent from the positions of the index (the far-off rule above; each far-off
// position is logged once as "Fehler bei Koordinate %s").
void CalcPlanExtent(TPlanIndex& index);
// The view range of an extent: whole metres outward, widened by the border.
TGeoExtent PlanViewExtent(const TPlanExtent& extent, double border);

// ---- the picture

// The look of the plan: plot background and frame colour of the settings, margins of two
// pixels (none on top), no axes, grid crosses or layer legend.
void ApplyPlanStyle(TGeoGraphStyle& style, const TPlanSettings& settings);
// The picture of the plan as the view shows it after a fresh paint ("Zoom all" of the
// extent with the border), headless: into an image of `size`, or as a vector PDF page of
// that shape. The PDF is written safely (a failed write leaves an older file as it was);
// false with a German message in `error`.
QImage RenderPlanImage(const TGeoLayers& layers, const TPlanIndex& index, const TPlanSettings& settings,
                       const QSize& size);
bool WritePlanPdf(const QString& file, const TGeoLayers& layers, const TPlanIndex& index,
                  const TPlanSettings& settings, const QSize& size, QString& error);

// ---- edge labels and the slope rule, open for tests

// Whether a coordinate or height is given (finite and above the "not given" value).
bool PlanValueGiven(double value);

// An edge as the label sees it: start and end (x, y, z; z may be not given) and the heights
// the slope is taken from.
struct TPlanEdgeLabel
{
    QString sText;       // the label
    bool bSlope = false; // a slope could be computed (length above 0, both heights given)
    double dSlope = 0.0; // percent, positive when the edge falls from start to end
    bool bError = false; // drawn in the error colour: zero length or a slope that does not fall
};
// `hStart`/`hEnde`: the heights for the slope (the object's invert heights for a single
// straight edge when both are given, else the edge's own point heights).
TPlanEdgeLabel PlanEdgeLabel(const QString& name, const TPnt& start, const TPnt& end, double hStart,
                             double hEnde, const QString& material, const QString& dimension,
                             const TPlanSettings& settings);

// ---- picking

// The object nearest to the world position: the nearest named node point, or an edge within
// 3 metres when no node point lies within 2 metres and the edge is nearer than that point.
TPlanObject GetNextObject(const TPlanIndex& index, double x, double y);
// Distance of (x, y) to the segment a-b (to a when they coincide).
double PlanSegmentDistance(double x, double y, double ax, double ay, double bx, double by);
