#pragma once

#include "geometry/geometriedaten.h"
#include "model/ata_structure.h"
#include "model/xml_dom.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What must hold before an object is stored, so that the document stays valid against the
// schema: the values every object needs (name, GeoObjektart, GeoObjekttyp, Status), the
// nodes and invert heights of an edge and at least one edge of points, the Punktkennung of a
// connection point, the function and depth of a manhole, the mandatory values of the groups
// that are written, one alternative of every choice, and geometry records the schema takes.
// The object editor asks these before "Speichern", the imports before they store an object;
// whether the name is taken already is for the caller, who knows the document.

struct TATACheckInput
{
    TATAKind kind;
    // The text of a field by catalogue row; "" (or the "-1" of an empty drop-down) is not given.
    std::function<QString(int row)> value;
    // Whether a field can be filled; a field switched off is never asked for.
    std::function<bool(int row)> hasControl;
    TGeometriedaten geometrie;
    // The Knoten points as the grid shows them, with the height differences the manhole depth
    // may come from (GeoGridLines of the points when there is no grid).
    QList<TGeoGridLine> knotenLines;
    // The object as the document holds it (not set or null for a new one): a choice it holds
    // counts even when its values are not among the fields. Asked only when a required
    // choice has no values.
    std::function<TXMLNode()> stored;
};

// One German message per finding, in the editor's order; empty when the object may be stored.
QStringList ATAStoreProblems(const TATACheckInput& input);

// What a new object of the kind starts with besides its kind codes: GeoObjekttyp "P" for a
// node, "L" for an edge, and the GeoObjektart of pipe sections (4), lines (5) and channels
// (32); -1 where there is none.
struct TATAGeoDefaults
{
    QString sGeoObjekttyp;
    int iGeoObjektart = -1;
};
TATAGeoDefaults ATAGeoDefaults(const TATAKind& kind);
