#pragma once

#include "project/koord.h"

#include <QColor>
#include <QList>
#include <QString>


// The drawing records of the plan: points, polylines and arcs in world coordinates (metres;
// x the easting, y the northing, z the height). They are plain values: the plan view builds
// them from the ISYBAU document, the canvas draws them, the DXF writer writes them, all from
// the same layers (graphics/geo_layer.h).

// The point symbol TPntType is the one of the coordinate record (project/koord.h): a surveyed
// point and a drawn point share their codes.
inline constexpr int ciPntTypeCount = ptGP + 1;

// The name of a point type as StrToPntType recognises it ("Unknown", "Pixel", ..., "DMP").
QString PntTypeText(TPntType type);
// Trimmed text compared without regard to case with the names in table order; ptUnknown
// when none matches.
TPntType StrToPntType(const QString& text);

// Role of a point on an edge (KantePnt).
inline constexpr qint32 ciKantePntStart = 0;
inline constexpr qint32 ciKantePntEnde = 1;
inline constexpr qint32 ciKantePntMitte = 2;
inline constexpr qint32 ciKantePntKnoten = -1;

// A point. An invalid cColor means "the layer's colour".
struct TPnt
{
    QString sNr;       // number or name: the first part of the label
    QString sParentNr; // name of the owning object
    double dX = 0.0;
    double dY = 0.0;
    double dZ = 0.0;
    TPntType PntType = ptUnknown;
    quint32 GeoObjektArt = 0; // ISYBAU GeoObjektart of the owning object
    quint32 ObjektArt = 0;    // 1 edge object, 2 node object
    quint32 KnotenTyp = 0;    // 0 manhole, 1 connection point, 2 structure
    quint32 KantenTyp = 0;    // 0 Haltung, 1 Leitung, 2 Rinne, 3 Gerinne
    qint32 KantePnt = ciKantePntKnoten;
    QString sBem1;
    QString sBem2;
    QString sAttribut; // the second part of the label
    bool bMark = false;
    bool bBreak = false;
    QColor cColor; // own pen colour; invalid = layer colour
    quint32 iOffsX = 0;
    quint32 iOffsY = 0;
    bool bActive = false; // belongs to the object being edited: drawn thicker
};

// A polyline (vertices in order) or an arc (exactly three vertices: centre, start, end).
struct TLine
{
    QString sNr; // label text of a polyline
    QList<TPnt> arrPnt;
    QString sBem1;
    QString sBem2;
    bool bMark = false;
    bool bBreak = false;
    QColor cColor; // stroke; invalid = layer colour
    QColor cNr;    // meant for the label (the label takes the layer's label colour)
    quint32 iOffsX = 0;
    quint32 iOffsY = 0;
    bool bActive = false; // drawn with width 3
};

// Direction from (x1, y1) to (x2, y2) in degrees 0 <= a < 360, counter-clockwise from east.
// Angle takes pixel positions (y grows downwards), AngleNoInvert world positions (y grows
// upwards). A vertical direction (dx exactly 0) gives 0, so that a label along it reads
// horizontally.
double Angle(double x1, double y1, double x2, double y2);
double AngleNoInvert(double x1, double y1, double x2, double y2);
// The angle a label along a direction is written at, so that it never stands upside down:
// turned by 180 when strictly between 90 and 270, then brought below 360.
double LabelAngle(double angle);

// A rectangle in world coordinates; empty until the first finite position is added.
struct TGeoExtent
{
    double dMinX = 0.0;
    double dMinY = 0.0;
    double dMaxX = 0.0;
    double dMaxY = 0.0;
    bool bEmpty = true;

    static TGeoExtent FromBounds(double minX, double minY, double maxX, double maxY);
    // Widens the extent; non-finite positions are ignored.
    void Add(double x, double y);
    void Add(const TGeoExtent& other);
    double Width() const { return bEmpty ? 0.0 : dMaxX - dMinX; }
    double Height() const { return bEmpty ? 0.0 : dMaxY - dMinY; }
    double CentreX() const { return (dMinX + dMaxX) / 2.0; }
    double CentreY() const { return (dMinY + dMaxY) / 2.0; }
    bool Contains(double x, double y) const
    {
        return !bEmpty && x >= dMinX && x <= dMaxX && y >= dMinY && y <= dMaxY;
    }
};
