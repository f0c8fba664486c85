#pragma once

#include "geometry/geometriedaten.h"
#include "model/xml_dom.h"
#include "project/koord.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <limits>
#include <optional>

// Values the object editor derives from the geometry of other objects, so that the user does
// not have to type them: the invert heights and the length of a pipe section from the
// manholes it connects, the node type at either end, the points of a manhole or connection
// point by its number, and the bottom point that belongs to a manhole's cover point.
//
// Everything here reads the ISYBAU document (the objects below
// Identifikation/Datenkollektive/Stammdatenkollektiv) and the project's coordinate list; it
// never changes the document and never touches a window. Numbers in the document are read
// with the point as decimal separator (the working separator is accepted too); numbers meant
// for the editor's fields are written with the working separator.

// Object kind codes, as the ISYBAU elements Objektart, KantenTyp and KnotenTyp hold them.
inline constexpr int ciObjektartKante = 1;
inline constexpr int ciObjektartKnoten = 2;
inline constexpr int ciKantenTypHaltung = 0;
inline constexpr int ciKantenTypLeitung = 1;
inline constexpr int ciKantenTypRinne = 2;
inline constexpr int ciKantenTypGerinne = 3;
inline constexpr int ciKnotenTypSchacht = 0;
inline constexpr int ciKnotenTypAP = 1;
inline constexpr int ciKnotenTypBauwerk = 2;

// "Not found" for the values of a derivation record.
inline constexpr double crNotFound = -std::numeric_limits<double>::infinity();

// Whether a coordinate, height or depth is given: finite and above crFloatEmpty.
bool IsGivenValue(double value);

// What the derivations know of a node object: its cover (lid) point, its bottom point and its
// manhole depth. Coordinates and depth are crNotFound until found.
struct TTempATA
{
    TTempATA();
    TKoord Geo;    // the lid point (for a connection point: its highest point)
    TKoord GeoSMP; // the bottom point (for a connection point: its lowest point)
    double dSchachttiefe = crNotFound;
};

// The first Stammdatenkollektiv below Identifikation/Datenkollektive of the document whose
// root is `root`; null when the document has none.
TXMLNode FindStammdatenkollektiv(const TXMLNode& root);

// The points of the node object `nummer` (Objektart 2 with KnotenTyp 0, 1 or 2; the last one
// of that number in document order). A manhole gives its last "DMP" and "SMP" points and its
// Schachttiefe (crNotFound when missing, unreadable or "-1": a depth that is not given never
// counts as 0); a connection point its highest and lowest point; a structure nothing. When
// neither a usable depth (a non-zero one) nor a bottom height comes out, the user is told
// that the manhole depth cannot be derived.
// Finds a node object by number: its element, and its KnotenTyp in `knotenTyp` (-1 when there
// is none). Without one the derivations walk the document; a run over many objects passes
// the index it keeps.
using TKnotenFinder = std::function<TXMLNode(const QString& nummer, int& knotenTyp)>;

TTempATA GetKoordFromKnoten(const TXMLNode& root, const QString& nummer, const TKnotenFinder& find = {});

// The KnotenTyp of the node object `nummer` as decimal text; empty when there is none.
QString GetKnotenZulaufTyp(const TXMLNode& root, const QString& nummer);

// The last Knoten point of the manhole (GetSchachtKoord) or connection point (GetAPKoord)
// `nummer`, carrying that number; the not-found record (EmptyKoordNotFound) when the object
// is not of that kind or has no points.
TKoord GetSchachtKoord(const TXMLNode& root, const QString& nummer, const TKnotenFinder& find = {});
TKoord GetAPKoord(const TXMLNode& root, const QString& nummer, const TKnotenFinder& find = {});

// For a manhole with points: [0] its last "DMP" point, [1] its last "SMP" point, each
// numbered by the coordinate list entry at its position (empty number when none), and
// true. Otherwise `koords` stays as it is and the result is false.
bool GetSchachtKoords(const TXMLNode& root, const TKoordArray& list, const QString& nummer,
                      std::array<TKoord, 2>& koords);

// Every Knoten point of an object's Geometrie/Geometriedaten, in document order; numbers empty.
QList<TKoord> KnotenPunkte(const TXMLNode& ata);
// Every Knoten point of every connection point with the point's number, in document order.
QList<TAPPunkt> APPunkte(const TXMLNode& root);
// The Knoten points of one object when it is a connection point (none for any other object).
QList<TAPPunkt> APPunkteOf(const TXMLNode& ata);

// The number of the connection point that has a Knoten point at `point` (easting, northing
// and height each within 1e-8; the last such object wins); empty when there is none.
QString GetAPKoordNr(const TXMLNode& root, const TKoord& point);

// The coordinates a geometry grid loads for a number: the first coordinate of the list with
// that number, else the manhole of that number, else the connection point; the not-found
// record for an empty or unknown number.
TKoord GetKoordByNummer(const TXMLNode& root, const TKoordArray& list, const QString& nummer);

// The bottom point that belongs to the cover point `cover`: among the coordinates flagged as
// bottom point (IstSohle) whose number is not the cover's, those at a horizontal distance of
// at most `radius` from it. Exactly one such coordinate is the bottom point; none or several
// give none, as then nobody can say which one is meant.
std::optional<TKoord> FindSMP(const TKoordArray& list, const TKoord& cover, double radius);

// The inputs of the pipe-section derivation, as the editor's fields hold them (heights with
// the working separator; a "," or "." typed in place of it is accepted).
struct TKanteLaengeInput
{
    QString sKnotenZulauf;
    QString sKnotenAblauf;
    QString sSohlhoeheZulauf;
    QString sSohlhoeheAblauf;
};

// The values to write back; an empty text leaves its field as it is.
struct TKanteLaengeResult
{
    QString sSohlhoeheZulauf; // derived invert height, 3 decimals
    QString sSohlhoeheAblauf;
    QString sLaenge; // 3D length, 2 decimals; only a length above 0
};

// The invert heights and the length of an edge from its two nodes: a missing invert height
// becomes the height of the node's bottom point, or its lid height minus the manhole depth;
// the length is the 3D distance between the two node positions (bottom point, else lid
// point) with the invert heights as heights. Nothing is derived from a value that is not
// given (empty, unreadable, "-1" or crFloatEmpty): an invert height typed as "-1" is derived
// anew, and a manhole without depth gives no invert height from its lid.
TKanteLaengeResult CalcKanteLaenge(const TXMLNode& root, const TKanteLaengeInput& input, const TKnotenFinder& find = {});

// A height difference a geometry grid shows after a number was chosen in line `row`: the
// line whose difference cell changes (0: none) and its text (empty when a height is not
// given). Lines count from 1; `lines` holds the data lines in order.
struct TGridDiff
{
    int iRow = 0;
    QString sText;
};

// The Knoten grid (2 decimals): line r+1 gets its height minus that of line r, where a
// number chosen in line 1 or 2 counts as chosen in line 1; needs at least two lines.
TGridDiff CalcSchachtTiefe(const QList<TGeoGridLine>& lines, int row);
// The Kanten grid (3 decimals), three lines per edge (start, end, circle centre of an arc):
// a number chosen in any line of an edge sets the end line's difference, its height minus
// the start's. The centre line never gets one, so an arc edge falls exactly as a straight one.
TGridDiff CalcHaltungHoehenDiff(const QList<TGeoGridLine>& lines, int row);

// The manhole depth before a manhole is stored, from the text of Schacht/Schachttiefe and the
// Knoten grid: a given depth counts (a negative one is turned positive with 2 decimals, as
// sText); without one (empty, unreadable, "-1") the absolute height difference of the last
// "SMP" line that has one, with 2 decimals (bFromGrid). bGiven is false when neither gives
// a depth. sText empty: the field stays as it is.
struct TSchachttiefe
{
    bool bGiven = false;
    bool bFromGrid = false;
    QString sText;
};
TSchachttiefe DeriveSchachttiefe(const QString& text, const QList<TGeoGridLine>& knoten);

// The Strang of the connection point being edited, as the connection-point window uses it:
// `strang` when it is not empty and the document holds at least one connection point; else
// empty.
QString GetStrang(const TXMLNode& root, const QString& strang);
