#pragma once

#include "project/koord.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

class TPara;

// What every coordinate reader shares: the result of reading a survey file, the reading of
// numbers with the coordinate separators, the point-code lists, taking the points into the
// project's list and the closing report.
//
// The readers (koord_fixed.h, koord_csv.h, koord_gsi.h, koord_landxml.h, koord_isybau.h) are
// plain functions over bytes. They never ask and never show anything: a row they cannot take
// is left out and named in `problems` with its line, so the window or the command line can
// say what was skipped and why. Nothing is dropped without a problem entry.

// A row the reader left out, or a remark on the file (line 0: the file as a whole).
struct TKoordProblem
{
    int iLine = 0;
    QString sText; // German, e.g. "Rechtswert '35704x0.1' ist keine Zahl"
    // False for a point that was taken without one of its hints (a depth that is no number):
    // the value is named, the point is not lost.
    bool bRowSkipped = true;
};

struct TKoordReadResult
{
    TKoordArray arrKoord;          // the points read, in file order
    QList<int> arrLine;            // the line (or element line) each point came from
    QList<TKoordProblem> problems; // rows left out, with their reason
    QStringList slNotes;           // remarks that skip nothing (tabs replaced, units converted)
    QStringList slLog;             // what the reader counted, "label : value" (the windows' log view)
    QSet<qsizetype> generated;     // points whose file gave no number: theirs is made up
    bool bFileError = false;       // the file could not be read at all
    QString sFileError;            // why (German)

    void Add(TKoord koord, int line);
    void Skip(int line, const QString& text) { problems.append({line, text, true}); }
    void Warn(int line, const QString& text) { problems.append({line, text, false}); }
};

// The separators of numbers in survey files (settings KoordSep, KoordThSep). A blank
// thousands separator means "none".
struct TKoordNumberFormat
{
    QChar cDecimal = QLatin1Char('.');
    QChar cThousand = QLatin1Char(' ');

    static TKoordNumberFormat FromPara(const TPara& para);
};

// Reads a number of a survey file: the thousands separator is taken out, then the decimal
// separator read as the decimal point. Blanks around the number are ignored. False for an
// empty text, for text that is no number and for infinities and NaN.
bool ReadKoordNumber(QStringView text, const TKoordNumberFormat& format, double& value);

// Eastings and northings beyond this are no survey values (Gauss-Krüger and UTM with zone
// stay well below); heights beyond the height bound neither.
inline constexpr double crKoordMaxXY = 100000000.0;
inline constexpr double crKoordMaxZ = 10000.0;

// The values of a text reader's row, each with the reason the row or hint cannot be taken.
// A coordinate: false with the reason ("fehlt", "ist keine Zahl", "nicht plausibel") for an
// empty or unreadable text or one beyond `bound`.
bool ReadKoordCoordinate(QStringView text, const QString& label, double bound,
                         const TKoordNumberFormat& format, double& value, QString& problem);
// The manhole depth hint: a text that is no number gives 0 and a warning; empty is left alone.
void ReadKoordDepthHint(QStringView text, const TKoordNumberFormat& format, TKoord& koord,
                        QStringList& warnings);
// A whole-number hint (a diameter): a text that is no whole number gives -1 and a warning;
// empty is left alone.
void ReadKoordIntHint(QStringView text, const QString& label, qint32& target, QStringList& warnings);

// The eight point-code lists of the settings (SchachtDeckelCodes ... GerinneCodes), each split
// at ";" with its entries trimmed and empty entries dropped.
class TPunktCodes
{
public:
    enum TKind
    {
        pcDeckel,
        pcSohle,
        pcAP,
        pcBauwerk,
        pcHaltung,
        pcLeitung,
        pcRinne,
        pcGerinne,
        pcCount
    };

    TPunktCodes() = default;
    static TPunktCodes FromPara(const TPara& para);
    void SetList(TKind kind, const QString& codes);
    const QStringList& List(TKind kind) const { return slCodes[kind]; }

    bool Contains(TKind kind, const QString& code, Qt::CaseSensitivity cs) const;
    // The imports: the eight flags from the code, the code compared exactly; all eight false
    // for an empty code. IstAll is left alone.
    void SetFlags(TKoord& koord, const QString& code) const;
    // "Punktcodes zuordnen": for a non-empty code the eight flags anew (without regard to
    // case) and IstAll cleared when one of them is set. Returns the number of flags set.
    int AssignFlags(TKoord& koord, const QString& code) const;

    // The flag of a kind in a record.
    static bool TKoord::*Flag(TKind kind);

private:
    QStringList slCodes[pcCount];
};

// How the points of a file go into the project's list.
struct TKoordMergeResult
{
    int iInserted = 0;
    int iChanged = 0;
    // Points left out because their number is in the list already (without overwriting).
    QList<TKoordProblem> existing;
    // Points without a number of their own and the number they got, "Zeile %d: ...".
    QStringList slNumbered;
};

// Takes the points into `list`. A point whose number (trimmed, without regard to case, the
// rule the coordinate window saves by) is not in the list yet is appended; one that is
// replaces that entry when `overwrite` is set and is otherwise left out and named. Two
// points of the same file with the same number are handled the same way: the first one is
// in the list when the second comes. A point whose number was made up by the reader never
// replaces anything: it gets a number that is free in the list.
TKoordMergeResult MergeKoord(TKoordArray& list, const TKoordReadResult& read, bool overwrite);
// The same, moving the records out of `read` instead of copying them (the reading keeps its
// size, problems and lines; its records are left empty).
TKoordMergeResult MergeKoordTake(TKoordArray& list, TKoordReadResult& read, bool overwrite);

// The closing report of an import. The first line is the program's classic summary
// ("Das Einlesen ist beendet. Es wurden %d Koordinaten eingefügt, ..."), the %d errors being
// every row left out; then, when anything was left out or taken incompletely, the reasons of
// the first 20 with their lines and the count of the rest; otherwise "Der Import war
// erfolgreich."
struct TKoordImportReport
{
    QString sText;       // for the message
    QStringList slAll;   // every problem, for the log and stderr
    int iSkipped = 0;    // rows left out for any reason
    int iIncomplete = 0; // points taken without a value that could not be read
    bool bSuccess = false;
};
TKoordImportReport KoordImportReport(const TKoordReadResult& read, const TKoordMergeResult& merge);

// Logs the report: the counts as "ImportKoordFile %d %d %d" and every problem line.
void LogKoordImport(const QString& file, const TKoordImportReport& report, const TKoordMergeResult& merge);

// Makes `nummer` unique among `used` (upper-case numbers) by appending 1, 2, ... and records it.
QString UniqueKoordNummer(const QString& nummer, QSet<QString>& used);
