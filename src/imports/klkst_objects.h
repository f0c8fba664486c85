#pragma once

#include "geometry/geometriedaten.h"
#include "imports/klkst.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the records of the K-LK-ST reader become in the ISYBAU document: for each manhole,
// pipe section, connection point and connection line the catalogue values (parent and field
// name, the text as the document writes it) and the geometry rows of the object editor.
//
// The old format and the 2013-02 schema do not meet one to one, so every value is checked
// before it is offered: a value that is not given (−1, blank) is left out and never written
// as "-1"; a code that is not in its reference list, a text longer than its field and a
// number with more digits than the schema allows are left out too and named in slNotes, so
// the import can say what it did not take. Special structures and sub-catchment data are not
// transferred.

// One value of the field catalogue (model/field_catalogue.h): parent, field name, document text.
struct TKLKSTValue
{
    QString sParent;
    QString sName;
    QString sValue;

    bool operator==(const TKLKSTValue&) const = default;
};

struct TKLKSTObject
{
    QString sKindName; // "Schacht", "Haltung", "Anschlusspunkt", "Leitung"
    QString sName;     // Objektbezeichnung
    int iObjektart = -1;
    int iKantenTyp = -1;
    int iKnotenTyp = -1;
    QList<TKLKSTValue> values;
    TGeometriedaten uGeo;
    // Values the file gives that are not taken, with the reason ("Status 9: kein Wert der Liste G105").
    QStringList slNotes;
    // Nodes the object names that are neither among the records nor in the document
    // ("Schacht 2 S9999 nicht vorhanden").
    QStringList slMissing;

    // The document text of a value; empty when it is not set.
    QString Value(const QString& parent, const QString& name) const;
};

// Finds a node that the document already holds (a pipe of the LK run ending at a manhole of an
// earlier project): its Knoten point, or nothing.
using TKLKSTDocNode = std::function<std::optional<TKoord>(const QString& name)>;

TKLKSTObject KLKSTSchachtObject(const T_K_Schacht& s);
TKLKSTObject KLKSTHaltungObject(const T_K_Haltung& h, const TKLKSTReader& reader, const TKLKSTDocNode& docSchacht = {});
TKLKSTObject KLKSTAPObject(const T_LK_Stamm& p);
TKLKSTObject KLKSTLeitungObject(const T_LK_Leitung& l, const TKLKSTReader& reader, const TKLKSTDocNode& docNode = {});

// The point code a connection point is written with (list G310): its own when the list holds
// it, else "AP". And the GeoObjektart of the old code ("" for none).
QString KLKSTPunktkennung(const QString& code);
QString KLKSTGeoObjektartAP(const QString& code);

// The administrative data the header pair gives: element name (model/xml_header.h, MetaFieldDefs)
// and value, for the records the last run took. Values that do not fit their element are
// named in `notes` and left out.
struct TKLKSTMetaValue
{
    QString sElement;
    QString sValue;
};
QList<TKLKSTMetaValue> KLKSTMetaValues(const TKLKSTReader& reader, QStringList* notes);
