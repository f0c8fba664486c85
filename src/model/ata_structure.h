#pragma once

#include "model/xml_dom.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>
#include <span>

// The element structure of one abwassertechnische Anlage (ATA) as the object editor reads and
// writes it: which element group below the object element holds which catalogue group, when
// a missing group is created on storing, and for which kind of object a group counts.
//
// Element names and places are those of the 2013-02 schema. Files of older programs keep some
// groups and values under other names or in other places (Bauwerk/Auslaufwerk,
// Haltung/RohrLaenge, the object's own ArtMassnahme, …): reading finds them there too, and
// storing moves what it writes to the schema's place and drops the old element once it holds
// nothing more.
//
// The values of a group are the rows of the field catalogue (model/field_catalogue.h) whose
// parent is the group's catalogue group, each in the element the row names; a field is passed
// around by its row index, which is also its index in the catalogue of the editor.

// The path of the object element from the document's root (model/schema_order.h).
inline constexpr QStringView csATASchemaPath =
    u"Identifikation/Datenkollektive/Stammdatenkollektiv/AbwassertechnischeAnlage";

// The kind of an object: Objektart 1 (Kante) or 2 (Knoten), the KantenTyp or KnotenTyp and the
// Bauwerkstyp; -1 where not set.
struct TATAKind
{
    int iObjektart = -1;
    int iKantenTyp = -1;
    int iKnotenTyp = -1;
    int iBauwerksTyp = -1;

    bool operator==(const TATAKind&) const = default;
};

// When storing creates a missing group element.
enum TATACreate
{
    acAlways,  // whenever an object of the group's kind is stored (the schema requires it)
    acAnyField // only when one of the group's fields holds a value
};

// One element group of the object.
struct TATAGroupDef
{
    QStringView svPath;  // below the object element, local names joined by '/'; "" = the object element
    QStringView svGroup; // the catalogue group whose fields it holds
    TATACreate uCreate;
    int iObjektart;   // the object kind it belongs to; -1: every object
    int iTyp;         // KantenTyp (Objektart 1) or KnotenTyp (Objektart 2); -1: any
    int iBauwerksTyp; // -1: any
    // Groups that are alternatives of one schema choice chosen by their values (not by the
    // kind) share this name: an element holds at most one of them.
    QStringView svChoice;
    // Where older files keep the group ("" none; "." the object element itself).
    QStringView svLegacyPath;
};

// The groups in the order the editor reads and stores them (parents before their children).
std::span<const TATAGroupDef> ATAGroupDefs();
// Whether the group counts for an object of that kind.
bool ATAGroupApplies(const TATAGroupDef& group, const TATAKind& kind);
// The catalogue rows of a catalogue group, in catalogue order.
const QList<int>& ATAGroupFields(QStringView group);
// The name older files give the value of a row in its group ("" when none).
QStringView ATALegacyElement(QStringView group, QStringView element);
// A boolean the schema requires whenever its group exists; storing writes "0" for it when it
// is not given.
bool ATAMandatoryBoolean(QStringView group, QStringView element);

// The choices whose alternatives the user fills: their name ("Versickerungsanlage", "Anlage"),
// whether the schema requires one alternative, and the groups of each alternative.
struct TATAChoice
{
    QString sName;
    bool bRequired = false;
    QList<const TATAGroupDef*> aGroups;
};
QList<TATAChoice> ATAValueChoices(const TATAKind& kind);

// ---- finding the objects --------------------------------------------------------------------

// The first Stammdatenkollektiv of the document (also below a Datenkollektive without
// namespace); null when there is none. Never changes the document.
TXMLNode FindATACollective(const TXMLNode& root);

// "Die Schachttiefe darf nicht leer sein." with the article the field takes ("Der Status …");
// `of` follows the field name ("der Anschlussdaten"). A field the table does not know is
// named as "Das Feld <name>".
QString EmptyFieldMessage(const QString& field, const QString& of = QString());
// The first object element with this Objektbezeichnung (exact) and Objektart below the
// collective; null when there is none.
TXMLNode FindATA(const TXMLNode& collective, const QString& nummer, int objektart);
// A new object element with its Objektbezeichnung and Objektart right after `after` (the last
// object of `stamm`, which is its schema place), or at its place in `stamm` when there is no
// object yet (`after` null).
TXMLNode AppendATA(TXMLNode stamm, const TXMLNode& after, const QString& nummer, int objektart);
// The kind the object element declares: Objektart, the integer of Kante/KantenTyp or
// Knoten/KnotenTyp (0 when the element is empty or missing, -1 without Kante or Knoten) and of
// Knoten/Bauwerk/Bauwerkstyp (-1 without Bauwerk).
TATAKind ReadATAKind(const TXMLNode& ata);

// The Objektbezeichnungen of the objects by kind, each list sorted (ATANameLess).
inline constexpr int ciATANameLists = 7;
struct TATANameLists
{
    QStringList slSchacht;
    QStringList slAP;
    QStringList slBauwerk;
    QStringList slHaltung;
    QStringList slLeitung;
    QStringList slRinne;
    QStringList slGerinne;

    // The lists by ATANameListIndex.
    QStringList& List(int index);
};
// Objects without Objektbezeichnung, without Kante or Knoten element or of another type go
// into no list.
TATANameLists ReadATANameLists(const TXMLNode& collective);
// The list an object of that kind goes into, in the order of TATANameLists (Schacht 0, AP 1,
// Bauwerk 2, Haltung 3, Leitung 4, Rinne 5, Gerinne 6); -1 for no list.
int ATANameListIndex(const TATAKind& kind);
// The order of the name lists: case-insensitive, then by the exact text.
bool ATANameLess(const QString& a, const QString& b);
// Puts a name into / takes one copy of a name out of a sorted list.
void InsertATAName(QStringList& list, const QString& name);
bool RemoveATAName(QStringList& list, const QString& name);

// ---- reading and writing ----------------------------------------------------------------------

// Reads the values of the groups that count for `kind`: put(row, element text, legacy) for
// every value element found; `legacy` tells that it came from a place of older files.
void ReadATAValues(const TXMLNode& ata, const TATAKind& kind,
                   const std::function<void(int row, const QString& text, bool legacy)>& put);

// A field as the store sees it: whether it has a control (a field switched off has none and
// leaves its element alone), its value in the document's notation ("" = not given) and
// whether it changed since the object was read.
struct TATAFieldValue
{
    bool bControl = false;
    QString sValue;
    bool bChanged = true;
};

// Writes the groups that count for `kind` into the object element, in table order:
// - a missing group is created when the table says so, with its missing parents, each at its
//   schema position; a group whose element exists (or was created) gets its fields;
// - a field without control, or one that did not change, leaves its element as it is (in a
//   group created now every value is written); otherwise a value sets the element and an
//   empty one removes it; the element under an older name goes;
// - KantenTyp and KnotenTyp follow the kind; a mandatory boolean missing in its group is
//   written as "0"; Geometrie always has its Geometriedaten;
// - a group or parent whose last child element was removed here goes too, unless the table
//   creates it always; a group of older files left empty goes.
// Returns the log lines of the elements created ("AddNode …").
QStringList WriteATAValues(TXMLNode ata, const TATAKind& kind,
                           const std::function<TATAFieldValue(int row)>& value);
