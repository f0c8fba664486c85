#pragma once

#include "model/xml_dom.h"
#include "model/xml_header.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class TdmXML;

// Taking header data from a foreign ISYBAU file: its administrative data (Liegenschaft,
// Verwaltung, Geometrie), the collection-wide values of Datenkollektive and its list of
// collectives (Kennungen). The objects of the file are counted and shown, never taken.
//
// Reading gives a summary of what the file holds; the import then copies the chosen sections
// into the project's document by these rules:
// - every element goes to its schema position (the document's ordered insertion);
// - a value the foreign file leaves out (or leaves empty) keeps the project's value: the import
//   only sets, it never removes;
// - the project's Version stays as it is (2013-02 for a document that has none); a file of
//   another version (2017-07, namespace http://www.bfr-abwasser.de) is read, but whatever the
//   2013-02 schema does not know, or a value it does not allow, is not copied and is listed;
// - a collective is added only when the project has none of its Kollektivart; it keeps its
//   properties (Kollektiveigenschaft) in schema order and gets the required values it lacks.

// The sections that can be taken, as bit flags.
enum TImportSection : unsigned
{
    isLiegenschaft = 1u << 0,
    isVerwaltung = 1u << 1,
    isGeometrie = 1u << 2,
    isDatenkollektive = 1u << 3, // Datenstatus, Erstellungsdatum, Kommentar
    isKennungen = 1u << 4,       // the collectives
    isAdmindaten = isLiegenschaft | isVerwaltung | isGeometrie,
    isKollektive = isDatenkollektive | isKennungen,
    isAllSections = isAdmindaten | isKollektive,
};

// The sections in their order with their names ("Liegenschaft", "Verwaltung", "Geometrie",
// "Datenkollektive", "Kennungen").
QList<std::pair<TImportSection, QString>> ImportSections();
// Sections from names as above (case-insensitive; "Admindaten" and "Kollektive" name their
// groups, "alle" all of them). An unknown name gives false with the name in `unknown`.
bool ImportSectionsFromNames(const QStringList& names, unsigned& sections, QString* unknown = nullptr);

// The counts of a read file, as the read log shows them.
struct TImportCounts
{
    int iNodes = 0; // elements with content (the tree's nodes)
    int iDK = 0, iK = 0, iKenn = 0, iSK = 0, iZK = 0, iHK = 0, iBK = 0;
    int iAA = 0;
    int iKnoten = 0, iKante = 0, iSchacht = 0, iHaltung = 0, iAP = 0, iBauwerk = 0, iRinne = 0, iGerinne = 0,
        iPunkt = 0;
};
// Label and count in the order of the read log ("Zeilen insgesamt" … "Geometrie-Punkte").
QList<std::pair<QString, int>> ImportCountList(const TImportCounts& counts);

// One collective of the foreign file.
struct TImportKollektiv
{
    QString sKennung;
    int iKollektivart = 0; // a missing or unreadable Kollektivart counts as 0
    QString sKommentar;
};

// A read foreign file and what it holds.
struct TXMLImportFile
{
    QString sFile;
    TXMLDocument Doc;
    TIsyFormat Format;
    TImportCounts Counts;
    unsigned uSections = 0; // the sections that hold at least one value
    QList<TImportKollektiv> Kollektive;
    // Element paths of the header the 2013-02 schema does not know; they are never copied.
    QStringList slUnknown;
    // "path = value" of header values the 2013-02 schema does not allow; never copied.
    QStringList slInvalid;

    bool IsEmpty() const { return sFile.isEmpty(); }
    // True when the file is not of the version the program writes.
    bool ForeignVersion() const;
};

// Reads a foreign ISYBAU file. A file that cannot be read leaves `file` as it was, logs the
// failure and gives false with the German reason (file, line, parser message) in `error`
// and the line in `errorLine` (0 without a position).
bool ReadImportFile(const QString& fileName, TXMLImportFile& file, QString* error = nullptr,
                    int* errorLine = nullptr);

// The summary of a read file for the user: version, sections with their values, collectives,
// what is not taken.
QStringList ImportSummary(const TXMLImportFile& file);

// What an import did.
struct TImportResult
{
    bool bDone = false;
    QString sRefused;      // why nothing was done (read-only project, nothing read)
    QStringList slChanged; // "path = value" of every value set or added
    QStringList slSkipped; // what was given but not taken, and why
};

// Copies the chosen sections of `file` into `doc` (see the rules above). Does nothing for an
// empty `file`.
TImportResult ImportXMLHeader(TXMLDocument& doc, const TXMLImportFile& file, unsigned sections);
// The same into the program's document; a document shown read-only (another format) or one
// whose file could not be read refuses with the reason, logged and told to the user.
TImportResult ImportXMLHeader(TdmXML& dm, const TXMLImportFile& file, unsigned sections);
