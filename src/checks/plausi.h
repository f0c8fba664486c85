#pragma once

#include "model/ata_structure.h"
#include "model/xml_dom.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <span>

// The content checks of a delivery ("Plausibilitätsprüfung"): what the schema cannot see —
// an edge that names a node the file does not hold, invert heights above the lid or below the
// bottom of their manhole, a pipe that rises, lengths that do not fit the geometry, edge
// geometry that misses its nodes, a manhole depth that does not fit its heights, two nodes on
// top of each other, objects without coordinates, a Haltung without profile height, a
// connection point that no Leitung reaches.
//
// The checks are plain functions over the objects of the document's first
// Stammdatenkollektiv, one function per check, listed in a table (PlausiChecks) so that a
// new check is one more row. The objects are read once into an index (names of the node
// objects included: the last of a name in document order counts, as for every other lookup
// of a node by its number), so a network of tens of thousands of objects is checked at once.
//
// A value that is not given (a missing or empty element, text that is no number, a depth or
// code of "-1") never makes a finding of its own: a check that needs it is skipped for that
// object. Numbers in the document are read with the point. Nothing here changes the document.

enum TPlausiStufe : int {
    stFehler = 0, // the delivery is wrong
    stHinweis = 1 // worth a look; may be right
};
// "Fehler" / "Hinweis".
QString PlausiStufeText(TPlausiStufe stufe);

// The tolerances of the checks, in metres unless said otherwise (settings "Plausi…").
struct TPlausiTol
{
    double dSohleUnterSMP = 0.05;  // an invert height may lie this far below the manhole's bottom point
    double dGegengefaelle = 0.01;  // a Haltung may rise this much from inlet to outlet
    double dLaengeProzent = 1.0;   // a stated length may differ this many per cent from the geometry …
    double dLaengeMin = 0.10;      // … but at least this much
    double dKnotenAbstand = 0.50;  // an edge's geometry may start or end this far from its node
    double dSchachttiefe = 0.05;   // Schachttiefe against lid height minus bottom height
    double dKnotenNah = 0.01;      // two different nodes closer than this lie on each other

    bool operator==(const TPlausiTol&) const = default;
};

class TVelaIniFile;

// The tolerances as the program's ini file keeps them: section "Plausi", one key per field
// (PlausiKeys). A key that is missing, no number or negative gives the default.
struct TPlausiKey
{
    const char* sKey;
    double TPlausiTol::*pField;
    const char* sLabel; // the settings window's text (UTF-8)
    const char* sUnit;  // "m" or "%"
};
std::span<const TPlausiKey> PlausiKeys();
inline constexpr const char* csPlausiSection = "Plausi";
TPlausiTol ReadPlausiTol(const TVelaIniFile& ini);
void WritePlausiTol(TVelaIniFile& ini, const TPlausiTol& tol);
// The tolerances of the program's ini file (Env); the defaults without one.
TPlausiTol PlausiTolFromEnv();

// One finding.
struct TPlausiFund
{
    QString sCode;              // "P01" …, the row of the check table
    TPlausiStufe Stufe = stHinweis;
    QString sObjektbezeichnung;
    TATAKind uKind;             // the object's kind
    QString sArt;               // its name: "Schacht", "Haltung", …
    int iLine = 0;              // line of the object element in the file (0: not from a file)
    QString sMeldung;           // German, with the values involved

    bool operator==(const TPlausiFund&) const = default;
};

struct TPlausiNetz;
using TPlausiFn = void (*)(const TPlausiNetz& netz, const TPlausiTol& tol, QList<TPlausiFund>& out);

// One check of the table.
struct TPlausiCheck
{
    QStringView svCode;
    TPlausiStufe Stufe;
    QStringView svTitel; // what it checks, for the window
    TPlausiFn fn;
};
std::span<const TPlausiCheck> PlausiChecks();

// Runs every check over the document whose root is `root` (null: no findings). The findings
// come per check in table order, within a check in document order.
QList<TPlausiFund> RunPlausiChecks(const TXMLNode& root, const TPlausiTol& tol = TPlausiTol());

// Whether a finding is a Fehler.
bool PlausiHatFehler(const QList<TPlausiFund>& funde);
// "line: Objektbezeichnung: code level message", the line of the command line.
QString PlausiLine(const TPlausiFund& fund);
// Objects with a Fehler, each once: Objektbezeichnung and Objektart.
QList<std::pair<QString, int>> PlausiFehlerObjekte(const QList<TPlausiFund>& funde);

// The findings as CSV (";"-separated, a header row, texts in quotes where needed, UTF-8 with
// byte-order mark so that a spreadsheet shows the umlauts).
QByteArray PlausiCSV(const QList<TPlausiFund>& funde);
// Writes it safely; false with a German reason.
bool WritePlausiCSV(const QString& path, const QList<TPlausiFund>& funde, QString& error);
