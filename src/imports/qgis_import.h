#pragma once

#include "imports/wkt.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <span>

class TVelaIniFile;
class TXMLDocument;

// The import of GIS exports: a delimited text file of manholes (one point per row) and one of
// pipe sections (one row per pipe, its line as WKT in one column), as QGIS writes them with
// "Layer exportieren - CSV". Every row becomes a Schacht or a Haltung of the project's ISYBAU
// document.
//
// The steps are plain functions, so the window, the command line, the tests and the fuzzer
// run the same code:
// - the column assignment (1-based field numbers, 0 = not in the file) with its ini keys;
// - cutting a row into its record (InterpretCSVSchachtFields / InterpretCSVHaltungFields);
// - the run over a file's lines (ImportQGisLines), which stores each record into the
//   document with the values the store of the object editor writes, at their schema places.
//
// A run never changes the tree, the name lists or the plan: the caller rebuilds them once at
// the end. What the run did not take is never dropped silently: every skipped or refused row
// and every value left out is in the result with its line number and reason.

enum TQGisPage
{
    qpSchacht,
    qpHaltung
};

// The fields of a manhole row, in the order of the window's spin edits.
enum TQGisSchachtCol
{
    qsX,
    qsY,
    qsZ,
    qsFID,
    qsCode,
    qsObjektbez,
    qsObjektart,
    qsKnotentyp,
    qsBem,
    qsRechtswert,
    qsHochwert,
    qsPunkthoehe,
    qsSchachttiefe,
    qsSchachtmaterial,
    qsSchachtdurchm,
    qsSohlhoehezulauf,
    ciQGisSchachtCols
};

// The fields of a pipe row.
enum TQGisHaltungCol
{
    qhLinestring,
    qhFID,
    qhCode,
    qhObjektbez,
    qhObjektart,
    qhKantentyp,
    qhBem,
    qhRechtswert,
    qhHochwert,
    qhPunkthoehe,
    qhHaltungmaterial,
    qhHaltungdurchm,
    qhHaltungslaenge,
    qhHaltungsgefaelle,
    qhKnotenzulauf,
    qhKnotenablauf,
    qhSohlhoehezulauf,
    qhSohlhoeheablauf,
    ciQGisHaltungCols
};

// One input field of a page: its ini key, its label, the name of its spin edit and its
// default field number.
struct TQGisColumnDef
{
    QStringView svKey;
    QStringView svLabel;
    QStringView svSpin;
    int iDefault;
};
std::span<const TQGisColumnDef> QGisColumnDefs(TQGisPage page);

// The highest field number a column can be given.
inline constexpr int ciQGisMaxColumn = 30;
// The ini sections and the keys that are no column.
inline constexpr QStringView csQGisSchachtSection = u"CSVSchacht";
inline constexpr QStringView csQGisHaltungSection = u"CSVHaltung";
inline constexpr QStringView csQGisSchachtSepKey = u"CSVSchachtSep";
inline constexpr QStringView csQGisHaltungSepKey = u"CSVHaltungSep";
inline constexpr QStringView csQGisDurchmUnitKey = u"SchachtdurchmEinheit";

// What one page remembers: the field number of each column (by TQGisSchachtCol or
// TQGisHaltungCol), the separator text as typed ("TAB" is the tab) and, for manholes, the
// unit of the diameter column ("mm" or "m").
struct TQGisPageSettings
{
    QList<int> aCols;
    QString sSep = QStringLiteral(",");
    QString sDurchmUnit = QStringLiteral("mm");

    static TQGisPageSettings Defaults(TQGisPage page);
    // Missing or out-of-range keys give the default.
    static TQGisPageSettings Read(const TVelaIniFile& ini, TQGisPage page);
    void Write(TVelaIniFile& ini, TQGisPage page) const;
    // The field number of a column (0 = not in the file).
    int Col(int column) const { return column >= 0 && column < aCols.size() ? aCols.at(column) : 0; }
};

// The separators of the number columns: the coordinate separators of the settings (KoordSep,
// KoordThSep). A null or blank thousands separator means none.
struct TQGisNumberFormat
{
    QChar cDecimal = u'.';
    QChar cThousand;
};

// Reads a number field: empty (also "NULL") is not given (no value and `unreadable` false);
// the thousands separator is dropped, the decimal separator read (a point is read as decimal
// too when it is not the thousands separator). A text that is no number is not given and
// sets `unreadable`.
std::optional<double> ReadQGisNumber(const QString& text, const TQGisNumberFormat& format, bool* unreadable = nullptr);

// A manhole row. Numbers that are not given are empty optionals.
struct TCSVSchacht
{
    std::optional<double> dX, dY, dZ;
    int iFID = -1;
    QString sCode;
    QString sObjektbez;
    QString sObjektart;
    QString sKnotentyp;
    QString sBem;
    std::optional<double> dRechtswert, dHochwert, dPunkthoehe;
    std::optional<double> dSchachttiefe;
    QString sSchachtmaterial;
    std::optional<double> dSchachtdurchm;
    std::optional<double> dSohhlhoehezulauf;
};

// A pipe row; the line's vertices in order (start first, end last).
struct TCSVHaltung
{
    QString sLinestring;
    QList<TWktVertex> aVertices;
    int iFID = -1;
    QString sCode;
    QString sObjektbez;
    QString sObjektart;
    QString sKantentyp;
    QString sBem;
    std::optional<double> dRechtswert, dHochwert, dPunkthoehe;
    QString sHaltungmaterial;
    std::optional<double> dHaltungdurchm, dHaltungslaenge, dHaltungsgefaelle;
    QString sKnotenzulauf;
    QString sKnotenablauf;
    std::optional<double> dSohlhoehezulauf, dSohlhoeheablauf;
};

// Cuts a row's fields into its record. False with the reason in `refusal` when the row cannot
// become an object (no name, a name too long, no readable line); `notes` gets a line for every
// number field that held no number.
bool InterpretCSVSchachtFields(const QStringList& fields, const TQGisPageSettings& settings,
                               const TQGisNumberFormat& format, TCSVSchacht& record, QStringList& notes,
                               QString& refusal);
bool InterpretCSVHaltungFields(const QStringList& fields, const TQGisPageSettings& settings,
                               const TQGisNumberFormat& format, TCSVHaltung& record, QStringList& notes,
                               QString& refusal);

// How a run treats the document.
struct TQGisRunOptions
{
    bool bIgnoreFirst = true; // "Zeile 1 ignorieren": the first line is the header
    // "Vorhandene Daten überschreiben": a row whose name is already an object of its kind
    // stores into that object (values the row does not give stay); otherwise it is skipped.
    bool bOverwrite = true;
    // "Feldprüfungen ignorieren": without it a manhole needs a depth and a pipe both invert
    // heights, as when the user stores one. What the schema requires is always checked.
    bool bNoCheck = true;
};

// A row not taken, or taken with something left out.
struct TQGisProblem
{
    int iLine = 0; // line of the file, from 1
    QString sName; // the object's name when the row gave one
    QString sText;

    QString Line() const;
};

struct TQGisRunResult
{
    TQGisPage uPage = qpSchacht;
    int iRows = 0; // data rows (without the header line and blank lines)
    int iInserted = 0;
    int iChanged = 0;
    QList<TQGisProblem> aSkipped; // rows passed over (the object exists, no overwriting)
    QList<TQGisProblem> aRefused; // rows that could not become an object
    QList<TQGisProblem> aNotes;   // rows taken with a value left out or a reference to check
    QString sRefused;             // why the run did nothing at all (no document, read-only)

    int Errors() const { return int(aSkipped.size() + aRefused.size()); }
    // The count line of the program log: "ImportSchachtFile 3 1 2" (inserted, changed, errors).
    QString CountLine() const;
    // Every row taken and nothing left out.
    bool Complete() const { return sRefused.isEmpty() && aSkipped.isEmpty() && aRefused.isEmpty() && aNotes.isEmpty(); }
    // The closing text for the user: the counts, then the rows not taken and the notes (the
    // first 20 of each, then how many more).
    QString Summary() const;
};

// Stores the rows of a file (its lines as DecodeTextLines gives them) into the document.
// A document without the ISYBAU root refuses the run (sRefused). Logs every problem and the
// counts ("ImportSchachtFile %d %d %d").
TQGisRunResult ImportQGisLines(TXMLDocument& doc, TQGisPage page, const QStringList& lines,
                               const TQGisPageSettings& settings, const TQGisNumberFormat& format,
                               const TQGisRunOptions& options);
