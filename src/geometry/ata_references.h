#pragma once

#include "geometry/geometriedaten.h"
#include "model/ata_structure.h"
#include "model/xml_dom.h"

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

// Which objects of the master-data collective name which others, and which Objektbezeichnungen
// are taken, kept as an index so that deleting, duplicating and storing in a network of tens
// of thousands of objects never walk the whole document.
//
// The references are exactly those the ISYBAU schema checks as key references inside a
// Stammdatenkollektiv; an object that one of them names cannot go without making the file
// invalid:
//   - Kante/KnotenZulauf + KnotenZulaufTyp and Kante/KnotenAblauf + KnotenAblaufTyp name a node
//     (Objektbezeichnung with Knoten/KnotenTyp);
//   - Haltung/Anschlussdaten and Leitung/Anschlussdaten (Objektbezeichnung + Kantentyp) name an
//     edge (Objektbezeichnung with Kante/KantenTyp);
//   - UebergeordnetesBauwerk of a Pumpe, Wehr_Ueberlauf, Drossel, Schieber, Sieb or Rechen
//     (Objektbezeichnung + Anlagentyp) names an object by Objektbezeichnung and Objektart.
// A reference whose type is missing or unreadable counts for every object of that name (of the
// Objektart it names; of any, when the Anlagentyp is missing): it is better to refuse a
// deletion once too often than to write a broken file.
//
// It sits beside the derivations, which answer the other questions of how the objects of the
// network hang together.
//
// The index knows the document only through the elements it is given. Whoever changes objects
// tells it (Build after loading or a bulk change, Add/Remove around storing and deleting);
// its answers are then those a walk through the document would give.

// One reference from an object to another.
struct TATARef
{
    QString sVon;      // Objektbezeichnung of the object that names another
    TATAKind uVonKind; // its kind
    QString
        sRolle; // the element that names: KnotenZulauf, KnotenAblauf, Anschlussdaten, UebergeordnetesBauwerk
    QString sZiel;      // the Objektbezeichnung named
    int iZielObjektart; // 1 Kante, 2 Knoten
    int iZielTyp;       // KantenTyp / KnotenTyp named; -1: any object of that Objektart

    bool operator==(const TATARef&) const = default;
};

// The name of an object's kind as the user knows it: "Schacht", "Haltung", "Bauwerk", …;
// "Knoten" / "Kante" / "Objekt" when the type is not one of the standard's.
QString ATAKindName(const TATAKind& kind);

// The references the object element makes, in document order.
QList<TATARef> ReadATARefs(const TXMLNode& ata);

class TATAReferences
{
public:
    // Forgets everything and indexes every object of the collective (null: none).
    void Build(const TXMLNode& collective);
    void Clear();
    // Indexes one object element (after it was stored or added).
    void AddObject(const TXMLNode& ata);
    // Forgets the object of that Objektbezeichnung and Objektart: its name and the references
    // it makes (before it is deleted, or before a stored object is indexed again).
    void RemoveObject(const QString& nummer, int objektart);

    // Whether an object of that Objektbezeichnung (exact) and Objektart exists.
    bool Contains(const QString& nummer, int objektart) const;
    // How many elements carry that Objektbezeichnung and Objektart (more than one only in a
    // broken file).
    int Occurrences(const QString& nummer, int objektart) const
    {
        return fNames.value(TKey{nummer, objektart});
    }
    // The number of objects indexed.
    int Count() const { return iCount; }
    // The references of other objects to the object of that Objektbezeichnung and kind, in the
    // order the objects were indexed. References of the object to itself do not count: they
    // go with it.
    QList<TATARef> Referrers(const QString& nummer, const TATAKind& kind) const;

    // The number a copy of object `nummer` gets: the next whole number after it that no
    // object of that Objektart carries (gaps are filled, a taken number is skipped). Empty
    // when `nummer` is not a whole number of 0 or more (blanks around it and leading zeros
    // are allowed).
    QString NextFreeNummer(const QString& nummer, int objektart) const;

    // The Knoten points of the connection points indexed, in the order they were indexed: what
    // APPunkte gives for the document, without walking it.
    const QList<TAPPunkt>& APPunkte() const { return fAPPunkte; }

private:
    using TKey = std::pair<QString, int>; // Objektbezeichnung, Objektart
    QHash<TKey, int> fNames;              // how many elements carry the pair
    QHash<QString, QList<TATARef>> fIn;   // by the name referenced
    QHash<TKey, QList<TATARef>> fOut;     // by the object referencing
    QList<TAPPunkt> fAPPunkte;
    int iCount = 0;
};

// The message that refuses deleting `nummer` of `kind` because of `refs`: every referencing
// object with what it names, at most `maxListed` lines, then "… und N weitere".
QString DeleteRefusalText(const QString& nummer, const TATAKind& kind, const QList<TATARef>& refs,
                          int maxListed = 20);
