#pragma once

#include "graphics/geo_layer.h"

#include <QByteArray>
#include <QColor>
#include <QString>

// The plan as a DXF drawing. The writer takes the same drawing layers the canvas paints
// (graphics/geo_layer.h) and nothing else, so the file shows what the plan shows.
//
// The file is an ASCII DXF of release 12 (AC1009), the form every CAD program and GIS reads:
// one group code and one value per line, CR LF, texts in Windows-1252 as the header's
// $DWGCODEPAGE says, characters beyond it as \U+XXXX. Numbers are written with a point and a
// fixed number of decimals whatever the locale.
//
// What goes where, for every enabled layer in list order (disabled layers write nothing):
// - a point: a POINT on "<layer><kind>[_<attribute>]", where <kind> is "_Knoten_Schacht",
//   "_Knoten_AP", "_Knoten_Bauwerk", "_Kante_Haltung", "_Kante_Leitung", "_Kante_Rinne",
//   "_Kante_Gerinne" after the point's ObjektArt and KnotenTyp/KantenTyp (nothing for other
//   values). A manhole symbol (ptDMP) adds its outline on the same layer: two circles of
//   0.52 m and 0.65 m radius, or two squares of those half sizes for a point whose
//   GeoObjektArt is 2 (an area object). With the layer's labels on, the point's number is a
//   TEXT on the same name + "_Text", beside the point.
// - a polyline: a LINE (two vertices) or a 3D POLYLINE (more) on the plain layer name, with
//   the heights of its vertices. With labels on, every segment carries the line's text as a
//   TEXT on "<layer><kind of the first vertex>_Text" at its midpoint, turned along it as on
//   the plan and never upside down.
// - an arc: an ARC on the plain layer name, centre and radius from its centre and start
//   vertex, counter-clockwise from the start to the end direction.
// An empty label writes no TEXT. Every DXF layer used is declared in the layer table with the colour index nearest to the
// plan layer's colour (its label colour for the "_Text" layers); an element with its own
// colour carries it. Layer names keep only characters a DXF layer name may hold (others
// become "_"); names that differ only in case share one layer.

struct TDXFOptions
{
    double dTextHeight = 1.0; // metres
    int iDecimals = 3;        // decimals of every number
    // The drawing limits written into the header; empty: the extent of the enabled layers.
    TGeoExtent Limits;
};

// What a DXF colour index (1 ... 255) looks like, and the index nearest to a colour. White and
// black give 7, the colour a CAD program shows in contrast to its background.
QColor AciColor(int aci);
int NearestAci(const QColor& color);

// A text as DXF bytes: Windows-1252 for ASCII and Latin-1, \U+XXXX for every other
// character; line breaks and other control characters become blanks.
QByteArray DXFTextBytes(const QString& text);
// A DXF layer name made of a name: blanks at the ends dropped, characters a layer name must
// not hold (<>/\":;?*|=` and control characters) and characters outside Latin-1 replaced by
// "_"; "0" when nothing is left.
QString DXFLayerName(const QString& name);

// The whole drawing as DXF bytes.
QByteArray DXFText(const TGeoLayers& layers, const TDXFOptions& options = {});

// Why `fileName` cannot take a DXF file (German, naming the file), or empty when it can be
// tried: the name must be absolute (a name without a folder would land in whatever folder the
// program runs in), must have a base name, its folder must exist and it must not be a folder
// or a write-protected file.
QString DXFTargetError(const QString& fileName);

// Writes the drawing to `fileName` through a temporary file in the same folder that replaces
// an earlier file only when it is complete. True after the rename. On failure the earlier
// file is untouched, `error` says why in German with the file name, and the reason is logged.
bool MakeDXF(const QString& fileName, const TGeoLayers& layers, const TDXFOptions& options, QString& error);
