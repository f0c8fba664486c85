#pragma once

#include "geometry/geometriedaten.h"
#include "model/ata_structure.h"
#include "model/xml_dom.h"

#include <QHash>
#include <QString>

class TXMLDocument;

// Stores many objects into the document at once, as the imports do: the objects are found by
// kind and name from an index built once for the run and kept up to date by it, and a new
// object follows the last one (its schema place) without a search among its siblings. The
// values are written as the object editor's store writes them; tree, name lists and plan are
// for the caller to bring up to date once at the end.
class TATABatchStore
{
public:
    // `refused` gets the reason when the document takes no objects (no root, another format).
    TATABatchStore(TXMLDocument& doc, QString& refused);

    bool Ok() const { return !fRoot.isNull(); }
    TXMLNode Root() const { return fRoot; }

    struct TFound
    {
        TXMLNode element;
        TATAKind kind;
    };
    // The object of that name and Objektart (names compare exactly, as the schema's keys do).
    const TFound* Find(const QString& nummer, int objektart) const;
    // The KnotenTyp of a node of that name; -1 when there is none.
    int KnotenTyp(const QString& nummer) const;

    // Writes the values (catalogue row -> document text; a row not given leaves its element
    // alone) and the geometry into the object `existing`, or a new one of `kind`.
    TXMLNode Store(const TFound* existing, const QString& nummer, const TATAKind& kind, const QHash<int, QString>& values,
                   const TGeometriedaten& geometrie);

private:
    static QString key(const QString& nummer, int objektart);

    TXMLDocument& fDoc;
    TXMLNode fRoot;
    TXMLNode fStamm;
    TXMLNode fLast; // the last object element; new ones follow it
    QHash<QString, TFound> fObjects;
};
