#pragma once

#include "model/xml_dom.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>

// The header of an ISYBAU document: the root Identifikation with the format version, the
// administrative data (Admindaten) and the collection-wide part of Datenkollektive (status,
// creation date, comment and the list Kennungen with one Kollektiv per data collective).
//
// The header frames of the editor show and post these values; saving the project uses the
// completion steps below. Every element created here goes to its schema position, and
// writing a value that is already there leaves the document as it was, so a header that is
// loaded and posted unchanged stays byte for byte the same.

// The format version this program writes.
inline constexpr QStringView csIsyVersion = u"2013-02";

// Today's date as the document writes dates (yyyy-mm-dd).
QString TodayIso();
// A date as typed by the user or read from a file ("2026-03-05", "5.3.2026", "05.03.26") as
// the document writes it. Empty text gives empty text; a text that is no valid date gives
// an empty text and false in `ok`.
QString DocDate(const QString& typed, bool* ok);

// The namespace settings (WriteXMLNS, XMLPrefix, XMLNamespaceURI), with the format's
// namespace when no settings are loaded.
struct TXMLNamespaceSetting
{
    bool bWrite = true;
    QString sPrefix;
    QString sURI;
};
TXMLNamespaceSetting XMLNamespaceSetting();

// ---- finding and creating -------------------------------------------------------------

// The root Identifikation (in any namespace); null when the document has none.
TXMLNode HeaderRoot(const TXMLDocument& doc);
// A new root Identifikation for an empty document, in the namespace of the settings.
TXMLNode CreateHeaderRoot(TXMLDocument& doc);
// The first child `name` of `parent`. A missing one is created at its schema position when
// `create` is set (and logged as "AddNode %s"); otherwise the result is null.
TXMLNode HeaderChild(TXMLNode parent, const QString& name, bool create);
// Sets the text of the child `name`: an existing child gets the new text (an empty text
// removes it); a missing one is created only for a non-empty text.
void SetHeaderValue(TXMLNode parent, const QString& name, const QString& value);

// ---- format version ----------------------------------------------------------------------

// What a loaded document is, by its root element, the root's namespace and Version. The
// program edits 2013-02 and the 2006 files it is backward compatible with (same namespace,
// or none); anything else is shown but never changed, because writing our header into it
// would make a file that neither its own format nor ours accepts.
struct TIsyFormat
{
    bool bEditable = true;
    QString sRoot;      // local name of the root element
    QString sNamespace; // the root's namespace URI
    QString sVersion;   // text of Identifikation/Version
};
TIsyFormat IsyFormatOf(const TXMLDocument& doc);
// The format in words for a message: "das ISYBAU-Format 2017-07", with the namespace when it
// is not ours.
QString IsyFormatText(const TIsyFormat& format);
// Why the file is shown read-only, for the user and the log.
QString ForeignFormatMessage(const QString& fileName, const TIsyFormat& format);

// ---- Identifikation --------------------------------------------------------------------

// The text of Identifikation/Version; empty when there is none.
QString ReadVersion(const TXMLDocument& doc);
// Creates the root when missing, declares the namespace when the setting WriteXMLNS is on,
// writes Version (an empty text writes the program's version) and removes one duplicate
// Version element ("Doppelten Node %s [%i] gelöscht").
void WriteIdentifikation(TXMLDocument& doc, const QString& version);

// ---- Admindaten ------------------------------------------------------------------------

enum TMetaParent { mpLiegenschaft, mpVerwaltung, mpGeometrie };

// One value of the administrative data: the edit that shows it, its label, the element and
// its parent below Admindaten, and what the help panel shows.
struct TMetaFieldDef
{
    QStringView svEdit;
    QStringView svLabel;
    QStringView svElement;
    TMetaParent uParent;
    QStringView svType;
    int iLen;
    QStringView svRefList; // a reference list: the edit is a drop-down of its values
    QStringView svBem;
    bool bPflicht; // the schema requires the value
    bool bDate;    // a date: typed as dd.mm.yyyy or yyyy-mm-dd, written as yyyy-mm-dd
};

// In the order in which the document holds them.
std::span<const TMetaFieldDef> MetaFieldDefs();
int MetaFieldIndex(QStringView element);

// The values of MetaFieldDefs() from the document, in their order (missing ones empty).
// Adds an empty Admindaten when the root has none (with `create`).
QStringList ReadMeta(TXMLDocument& doc, bool create);
// Writes the values (in the order of MetaFieldDefs()): a filled value sets its element, an
// emptied one removes it. Liegenschaft, which the schema requires, is always there;
// Verwaltung is created only for a value; Geometrie goes away with its CRSHoehe.
void WriteMeta(TXMLDocument& doc, const QStringList& values);

// ---- Datenkollektive: collection-wide values -------------------------------------------

struct TDatenkollektiveValues
{
    QString sDatenstatus;
    QString sErstellungsdatum;
    QString sKommentar;
};

TDatenkollektiveValues ReadDatenkollektive(const TXMLDocument& doc);
// An empty Datenstatus is written as "1", an empty Erstellungsdatum as today. Does nothing
// without a root.
void WriteDatenkollektive(TXMLDocument& doc, const TDatenkollektiveValues& values);

// ---- Kennungen: the collectives --------------------------------------------------------

// The kinds: 1 master data, 2 condition data, 3 hydraulic data, 4 operating data.
inline constexpr int ciKollektivStamm = 1;
inline constexpr int ciKollektivZustand = 2;
inline constexpr int ciKollektivHydraulik = 3;
inline constexpr int ciKollektivBetrieb = 4;

// "STA01", "ZUS01", "HYD01", "BET01"; empty for another kind.
QString DefaultKennung(int kind);
// The element of the properties of a kind ("Stammdaten" …) and of the data collective
// itself ("Stammdatenkollektiv" …); empty for another kind.
QString KollektivPropertyName(int kind);
QString KollektivDataName(int kind);
// The children of a group in schema order: "Kollektiv" (Kennung, Kollektivart, Regelwerk,
// Bearbeitungsstand, Kommentar; Kollektiveigenschaft is not a value) or a property group.
QStringList KollektivChildren(QStringView group);

// Values of one collective by "group/name" ("Kollektiv/Kennung", "Stammdaten/Bautechnik"),
// as the document writes them.
using TKollektivValues = QHash<QString, QString>;

// The first Kollektiv of Kennungen whose Kollektivart is `kind` (a missing Kollektivart
// counts as 0); with `anyBelowOne`, one whose Kollektivart is below 1 matches every kind.
TXMLNode FindKollektiv(const TXMLDocument& doc, int kind, bool anyBelowOne = false);
// Every value of the collective, including the children of each property element present.
TKollektivValues ReadKollektiv(const TXMLNode& kollektiv);
// Whether the collective holds any property element.
bool HasKollektivProperty(const TXMLNode& kollektiv);
// Makes sure a master-data collective with its properties exists: appends the default one
// (Kennung "STA01" or the next free one, Regelwerk 2, today, Stammdaten 1/1/1/0/0) when there
// is no collective of kind 1; gives an existing one without any property element the default
// Stammdaten. Returns that collective; null without a root.
TXMLNode EnsureStammdatenKollektiv(TXMLDocument& doc);
// The Stammdatenkollektiv objects are stored into: the namespace declared as the settings
// ask, Datenkollektive and the collective created at their schema places when missing, the
// collective's Kennung (that of the first master-data Kollektiv, else the default) when it has
// none, and for a new collective that Kollektiv's description. Null without a root.
TXMLNode StammdatenkollektivForObjects(TXMLDocument& doc);
// Stores the collective of `kind`: the first of that kind (or one without kind) or a new
// one. Empty values take the defaults: Kennung of the kind, Kollektivart the kind, Regelwerk
// "2", Bearbeitungsstand today, the first property "1" and every other property "0" (the
// schema requires them all). Returns the Kollektiv element.
TXMLNode WriteKollektiv(TXMLDocument& doc, int kind, TKollektivValues values);

// True when Kennungen holds at least one Kollektiv.
bool HasKollektiv(const TXMLDocument& doc);
// The Kennung and the comment of the first collective of `kind`; "STA01" and empty when
// there is none. Returns false.
bool GetStammdatenKollektivKennung(const TXMLDocument& doc, int kind, QString& kennung, QString& beschreibung);

// Adds what a valid header needs and the document lacks, derived from the document itself:
// Version, Admindaten/Liegenschaft, Datenstatus ("1"), Erstellungsdatum (today) and, with
// `fillKollektive`, Kennungen with a Kollektiv for every data collective whose Kennung is not
// listed, a default master-data collective when there is none at all, and the missing
// mandatory children of each Kollektiv. Nothing that is there is changed. Does nothing for
// a document without a root. Returns a line per addition (for the log).
QStringList CompleteHeader(TXMLDocument& doc, bool fillKollektive);
