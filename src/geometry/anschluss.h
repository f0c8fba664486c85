#pragma once

#include "geometry/geometriedaten.h"
#include "model/xml_dom.h"

#include <QList>
#include <QString>

// The way along a pipe section, as its geometry describes it: the edges of its Kanten in
// order, each a straight line from its start to its end, or, with a circle centre, the arc
// around that centre that runs counter-clockwise from the start to the end (the way the plan
// draws it). Distances along the pipe are horizontal, as a surveyor measures a connection
// point from the upper manhole; heights follow the way linearly between the points that
// have one.
//
// Here lie the length of that way (which the content checks compare with the lengths the
// file states) and the placing of a connection point on it by its distance from the pipe's
// start ("AP auf Haltung einrechnen"). Nothing here changes the document; a value that
// cannot be computed is crFloatEmpty (IsGivenValue false), never 0 and never NaN.

// The length of the edges in order: each edge's horizontal length, with the height
// difference of its start and end where both heights are given (the slope length).
// crFloatEmpty for no edges or an edge without start or end.
double KantenLaenge(const QList<TKante>& kanten);
// The same, horizontal only.
double KantenLaenge2D(const QList<TKante>& kanten);

// The edges of the Kanten of an object's Geometrie/Geometriedaten (null: none); points
// without their coordinate numbers.
QList<TKante> ReadKanten(const TXMLNode& ata);
// The edges of the pipe section (Objektart 1) of that Objektbezeichnung; empty when the
// document has none. Positions only: the tests place points with it; the window reads its
// pipe through ReadGeometriedaten for the point numbers.
QList<TKante> HaltungKanten(const TXMLNode& root, const QString& name);

// A connection point placed on a pipe.
struct TAPAufHaltung
{
    bool bOk = false;  // a position was found; else sFehler says why
    QString sFehler;   // German, for the user
    double dLaenge = -1e10;   // horizontal length of the pipe (crFloatEmpty when unknown)
    double dAbstand = -1e10;  // the distance from the start that was placed
    double dX = -1e10;
    double dY = -1e10;
    double dZ = -1e10;        // crFloatEmpty: no height (an end of the way without one)
    int iKante = -1;          // the edge (from 0) the point lies on
};

// Places the point `abstandOben` metres (horizontal, along the edges) from the pipe's start,
// its height interpolated between the nearest points before and after it that have a height,
// plus `hoehenKorrektur`. No edges, an edge without start or end, a pipe of length 0, a
// distance outside 0 … length and a distance or correction that is not a number give no
// position and a message; a missing height only no height.
TAPAufHaltung CalcAPAufHaltung(const QList<TKante>& kanten, double abstandOben, double hoehenKorrektur = 0.0);

// Where on the straight segment from a to b (horizontal) the point nearest to (x, y) lies:
// 0 at a, 1 at b; 0 when a and b coincide.
double NearestOnSegment(double x, double y, const TKoord& a, const TKoord& b);
// The distance from the pipe's start of the point on the way nearest to (x, y), for a
// connection point that sits on the pipe already; crFloatEmpty when the pipe has no way.
double AbstandAufHaltung(const QList<TKante>& kanten, double x, double y);

// "Übernehmen": puts the placed point into the first Knoten point of the connection point's
// geometry (easting, northing, the height when one was computed, point attribute "AP"); the
// point's number and accuracy codes and every other point stay. Without a position nothing
// changes and the result is false with the reason in `error`.
bool ApplyAPAufHaltung(TGeometriedaten& geo, const TAPAufHaltung& ap, QString& error);
