#pragma once

#include "model/xml_dom.h"
#include "project/koord.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// The surveyed points of an object: Geometrie/Geometriedaten with its single points (Knoten),
// its edges (Kanten: start, end and an optional circle centre) and its polygons (Polygone:
// a Polygonart and edges). The object editor shows them in three grids and a polygon list;
// this module reads the subtree into records and writes records back.
//
// A point record holds Rechtswert, Hochwert, Punkthoehe, PunktattributAbwasser and the two
// accuracy codes. A coordinate or height that is not given (crFloatEmpty or below) and an
// accuracy code of -1 have no element. Writing works in place: the k-th point of a list
// goes into the k-th element, a value that reads as the value already there leaves its text
// alone (also "12.5" against "12.500"), and children this module does not know stay, so an
// object stored unchanged leaves the document byte for byte as it was.

// One line of a geometry grid as the editor shows it: numbers with three decimals and the
// point, codes as codes; an empty text is an empty cell.
struct TGeoGridLine
{
    QString sNummer;
    QString sRechtswert;
    QString sHochwert;
    QString sPunkthoehe;
    QString sHoehendifferenz;
    QString sPunktattributAbwasser;
    QString sLagegenauigkeitsstufe;
    QString sHoehengenauigkeitsstufe;

    bool operator==(const TGeoGridLine&) const = default;
};

// An edge: the start point is the record itself, then its end and its circle centre.
struct TKante : TKoord
{
    TKoord uKaEnde;
    TKoord uKaMitte;
};

// A polygon of the object: its art (list V105, -1 not chosen) and its edges. The UID is
// new each time the polygon is created or loaded; it finds the polygon behind a list entry.
struct TPolygon
{
    QString sUID;
    int PolygonArt = -1;
    QList<TKante> arrKanten;
};

// One entry of the polygon list: "Polygon %d" and the polygon it stands for.
struct TTreePoly
{
    QString sNodeName;
    int iIdx = -1;
    QString sUID;
};

// The whole subtree in records.
struct TGeometriedaten
{
    QList<TKoord> arrKnoten;
    QList<TKante> arrKanten;
    QList<TPolygon> arrPoly;
};

// The numbers of a point record and the schema's limits on them: Rechtswert 11 digits below
// 1e8, Hochwert 10 digits below 1e7, Punkthoehe 7 digits below 1e4, each with three decimals.
enum TGeoValue
{
    gvRechtswert,
    gvHochwert,
    gvPunkthoehe
};
// The digits the value may have, its three decimals included.
int GeoValueDigits(TGeoValue value);
// Whether x, written with three decimals, is a value the schema takes.
bool GeoValueFits(TGeoValue value, double x);

// A geometry point with nothing given: no number, no position, no height, no attribute,
// accuracy codes -1.
TKoord EmptyGeoKoord();
// True when the record gives nothing that would be written (the number alone counts: it
// names a point the user chose).
bool IsEmptyGeoKoord(const TKoord& koord);
// An edge with all three records empty.
TKante EmptyKante();
// The edge from `start` to `end`, without circle centre.
TKante KanteFrom(const TKoord& start, const TKoord& end);
bool IsEmptyKante(const TKante& kante);
// True when nothing of the records would be written: no point, no edge, no polygon.
bool IsEmptyGeometriedaten(const TGeometriedaten& data);
// A new polygon UID.
QString NewPolygonUID();

// The grid texts of a point, without the height difference.
TGeoGridLine GeoGridLine(const TKoord& koord);
// The point of a grid line: numbers read with the point (the working separator is
// accepted), an empty or unreadable number or code is not given.
TKoord GeoKoord(const TGeoGridLine& line);
// The height difference a grid shows: z minus the height above; empty when one is not given.
QString GeoHeightDiffText(double z, double zAbove);
// The grid lines of points in their order, each with its height below the one above.
QList<TGeoGridLine> GeoGridLines(const QList<const TKoord*>& koords);

// A number of the document: written with the point (the working separator is accepted);
// crFloatEmpty when empty, unreadable or not a finite number.
double DocumentNumber(const QString& text);
// Whether the point has easting and northing.
bool HasPosition(const TKoord& koord);
// One point record of the document (Punkt, Start, Ende, Mitte; null: nothing given); the
// number stays empty.
TKoord ReadGeoPunkt(const TXMLNode& punkt);
// One Kante record of the document (null: nothing given): its Start, Ende and Mitte, the
// numbers empty.
TKante ReadKante(const TXMLNode& kante);

// A Knoten point of a connection point object, with the object's number.
struct TAPPunkt
{
    QString sNummer;
    TKoord uKoord;
};

// Finds the coordinate number of a geometry point: the first coordinate of the project's list
// at the same position (easting, northing and height), for edge points then the connection
// point that has a point there (the last one wins). Built once per object, so that an object
// of thousands of points is read at once in a large network. The connection points come from
// `apPunkte` when the caller keeps them (see TATAReferences::APPunkte), else from a walk
// through the document.
class TGeoNummern
{
public:
    TGeoNummern(const TKoordArray& list, const TXMLNode& root, const QList<TAPPunkt>* apPunkte = nullptr);
    ~TGeoNummern();
    QString Nummer(const TKoord& point, bool edgePoint);

private:
    struct TIndex;
    const TKoordArray& fList;
    TXMLNode fRoot;
    const QList<TAPPunkt>* pAPPunkte;
    std::unique_ptr<TIndex> fCoords;
    std::unique_ptr<TIndex> fAPs; // built on first need
};

// Reads Geometriedaten (null: nothing) with the points numbered as above.
TGeometriedaten ReadGeometriedaten(const TXMLNode& geometriedaten, const TKoordArray& list, const TXMLNode& root,
                                   const QList<TAPPunkt>* apPunkte = nullptr);

// Writes the records into Geometriedaten (created below `geometrie` at its schema place when
// missing; the schema requires it). Empty records and edges are not written; a list without
// any record to write loses its element.
void WriteGeometriedaten(TXMLNode geometrie, const TGeometriedaten& data);

// What keeps the records from being written as the schema wants them, one German message per
// finding, naming the line or the polygon: a point without PunktattributAbwasser, an edge
// without start or end, a polygon without Polygonart or without an edge.
QStringList GeometriedatenProblems(const TGeometriedaten& data);
