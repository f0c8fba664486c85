#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "frame/messages.h"

#include <array>
#include <functional>

// Reading the fixed-column ISYBAU files of the 1996/2001 "K-LK-ST" family: type K (a header
// pair, manholes "KS", pipe sections "KH", a sub-catchment line "KT"), type LK (connection
// points "AP", connection lines "AL") and type ST (special structures "ST" of eight types).
//
// Everything here works on text lines and never touches the document or a window. The
// reader keeps its record lists across runs (first the K file, then the LK file), so a
// later run can find the manholes of an earlier one. Columns count from 1; a line may end
// before its last field. Texts are taken as they stand unless a field is marked trimmed;
// a decimal or integer that is blank or unreadable is −1 (ciKLKSTNone), the value that is
// not given. Integers are read as the old format wrote them: leading blanks, a sign and
// digits; anything else, trailing blanks included, is unreadable.

inline constexpr int ciKLKSTNone = -1;
inline constexpr double crKLKSTNone = -1.0;
// The coordinate of a pipe end whose manhole is not among the records read.
inline constexpr double crKLKSTMissingKoord = -10000000000.0;

// The bytes of a file as lines: Windows-1252, CR LF, LF or CR, a final line break starts no line.
QStringList KLKSTLines(const QByteArray& bytes);

// ---- the records ------------------------------------------------------------------------

struct T_RecordA
{
    QString sSchnitt, sVersion, sLiegenschaft, sLiegenschaftNr, sAZ, sZustaendig, sDatum;
};

struct T_RecordB
{
    QString sSchnitt, sNutzer, sLiegenschaftNr, sBearbeitung, sTAM, sDienstelle, sBauamtNr, sFrei;
};

struct T_K_Schacht
{
    // KS 1
    QString sSchachtBezeichnung, sSchachtBezAlt;
    double rRechtsWert = crKLKSTNone, rHochwert = crKLKSTNone;
    int iLageGenauDeckel = ciKLKSTNone;
    double rDeckelHoehe = crKLKSTNone;
    int iHoeheGenauDeckel = ciKLKSTNone;
    int iStatus = ciKLKSTNone;
    QString sBemerkung1;
    // KS 2
    QString sDeckelForm, sAbdeckungsKlasse;
    double rLaengeDeckel = crKLKSTNone, rBreiteDeckel = crKLKSTNone;
    QString sSchachtForm;
    double rLaengeSchacht = crKLKSTNone, rBreiteSchacht = crKLKSTNone;
    QString sSchachthals, sSchachtUnterteil;
    double rLaengeUnterteil = crKLKSTNone, rBreiteUnterteil = crKLKSTNone, rHoeheUnterteil = crKLKSTNone;
    double rSchachtSohle = crKLKSTNone;
    int iGerinneForm = ciKLKSTNone, iZahlAnschluesse = ciKLKSTNone, iBaujahr = ciKLKSTNone;
    QString sBemerkung2;
    // KS 3
    QString sBSSchachthals, sBSSchachtOberteil, sBSSchachtUnterteil, sBSGerinne;
    int iSteigEisen = ciKLKSTNone;
    QString sEinstiegHilfe, sInnenSchutz, sSchachtUebergang, sAbdeckplatte;
    int iHoeheGenauSohle = ciKLKSTNone;
    // Derived: lid height − bottom height when both are given.
    double rSchachtTiefe = crKLKSTNone;
};

struct T_K_Haltung
{
    // KH 1; two entries: [0] start (upstream), [1] end (downstream)
    QString sHaltung, sAlteHaltung;
    std::array<QString, 2> sSchacht;
    std::array<double, 2> rSohlHoehe{crKLKSTNone, crKLKSTNone};
    std::array<int, 2> iHoeheGenauDeckel{ciKLKSTNone, ciKLKSTNone};
    int iProfilArt = ciKLKSTNone, iProfilHoehe = ciKLKSTNone, iProfilBreite = ciKLKSTNone;
    double rCalcHaltungslaenge = crKLKSTNone;
    // Looked up from the manhole records: crKLKSTMissingKoord for a manhole not read.
    std::array<double, 2> rX{crKLKSTNone, crKLKSTNone};
    std::array<double, 2> rY{crKLKSTNone, crKLKSTNone};
    // KH 2
    int iStatus = ciKLKSTNone;
    QString sKanalArt;
    int iMedium = ciKLKSTNone;
    QString sMaterialKurzBez;
    int iBaujahr = ciKLKSTNone;
    QString sStrasse;
    int iWasserSchutzZone = ciKLKSTNone, iBodenArt = ciKLKSTNone, iGrundwasserAbstand = ciKLKSTNone;
    // KH 3
    QString sTeilEinzugNr;
    double rHaltFlaecheGesamt = crKLKSTNone, rHaltFlaecheFest = crKLKSTNone, rHaltFlaecheDach = crKLKSTNone;
    int iNeigungsklasse = ciKLKSTNone;
    double rSchmutzZufluss = crKLKSTNone, rFremdZufluss = crKLKSTNone, rRegenZufluss = crKLKSTNone,
           rGewerbeZufluss = crKLKSTNone, rHausZufluss = crKLKSTNone, rIndustrieZufluss = crKLKSTNone,
           rTrockenZufluss = crKLKSTNone;
};

struct T_K_TeilEinzug
{
    QString sKT;
    int iRecordNr = 1;
    QString sTeileinzugNr;
    double rEinwohnerDichte = crKLKSTNone, rWasserVerbrauch = crKLKSTNone, rStundenMitttel = crKLKSTNone,
           rFremdWasser = crKLKSTNone;
};

struct T_LK_Stamm
{
    QString sAnschlBez;    // trimmed
    QString sPunktkennung; // one of the known codes or empty
    int iLfdNr = ciKLKSTNone;
    QString sHaltung;
    QString sAnschlBezAlt;
    double rRechtsWert = crKLKSTNone, rHochWert = crKLKSTNone, rPunktHoehe = crKLKSTNone;
    int iLageGenau = ciKLKSTNone, iHoeheGenau = ciKLKSTNone, iBaujahr = ciKLKSTNone;
    QString sBemerkung;
};

struct T_LK_Leitung
{
    QString sAnschlBez;
    std::array<QString, 2> sPunkt;
    std::array<double, 2> rSohlHoehe{crKLKSTNone, crKLKSTNone};
    int iDurchmesser = ciKLKSTNone;
    double rCalcHaltungslaenge = crKLKSTNone;
    int iStatus = ciKLKSTNone;
    QString sMaterialKurzBez;
    int iBaujahr = ciKLKSTNone;
    QString sBemerkung;
    // Looked up from the connection-point records: −1 for a point not read.
    std::array<double, 2> rX{crKLKSTNone, crKLKSTNone};
    std::array<double, 2> rY{crKLKSTNone, crKLKSTNone};
};

// A special structure: one sub-record per line layout; what no line set stays empty / −1.
struct T_ST
{
    QString sBezeichnung;
    struct { int iTyp = ciKLKSTNone; int iArt = ciKLKSTNone; QString sText; } ST1;
    struct { int iBaunummer = ciKLKSTNone; double rX = crKLKSTNone, rY = crKLKSTNone; QString sBezugspunkt; } ST2_1234;
    struct { QString sBezUeberBau; int iBaunummer = ciKLKSTNone; } ST2_568;
    struct { QString sBezUeberBau; int iBaunummer = 2; double rNennleistung = crKLKSTNone; } ST2_7;
    struct { double rGrundflaeche = crKLKSTNone, rMaxLaenge = crKLKSTNone, rMaxBreite = crKLKSTNone,
             rMaxHoehe = crKLKSTNone, rVolumen = crKLKSTNone; int iAblauf = 2; } ST3_1;
    struct THersteller { QString sHersteller, sAdresse; int iBaujahr = 2; };
    THersteller ST3_2347;
    struct { double rFoerderHoehe = crKLKSTNone, rManFoerderHoehe = crKLKSTNone, rLeistungsAufnahme = crKLKSTNone,
             rLeistung = crKLKSTNone; } ST3_5;
    struct { double rOeffnungsWeite = crKLKSTNone, rMinSchwellenHoehe = crKLKSTNone, rMaxSchwellenHoehe = crKLKSTNone,
             rLaengeWehrSchwelle = crKLKSTNone; int iArtWehrkrone = 2; double rVerfahrGeschw = crKLKSTNone; } ST3_6;
    struct { double rSchieberBreite = crKLKSTNone, rNullLage = crKLKSTNone, rMaxHubHoehe = crKLKSTNone,
             rVerfahrGeschw = crKLKSTNone; } ST3_8;
    struct { double rURHochbau = crKLKSTNone, rURTiefbau = crKLKSTNone; int iAnzZulaeufe = 2, iAnzAblaeufe = 2,
             iAnzKammern = 2; QString sBezEinleitstelle; } ST4_1;
    struct { int iBeckenInhalt = ciKLKSTNone; double rNennGroessAb = crKLKSTNone; int iWarnAnlage = ciKLKSTNone;
             QString sWarnAnlage; double rLeistungESA = crKLKSTNone; QString sBezEinleitstelle; } ST4_2;
    struct { int iEinwohnerwerte = ciKLKSTNone; QString sBezEinleitstelle; } ST4_3;
    THersteller ST4_568;
    THersteller ST5_1;
};

// The number of lines of a special structure of type 1 … 8; 0 for another type.
int KLKSTSTLineCount(int typ);

// ---- the reader -------------------------------------------------------------------------

// The record groups met in one run, in the order of the window's counters.
struct TKLKSTCounts
{
    int iRecAB = 0, iSchacht = 0, iHaltung = 0, iTeileinzug = 0, iAP = 0, iAL = 0;
    std::array<int, 8> iST{};

    bool operator==(const TKLKSTCounts&) const = default;
};

// How one run ended.
enum TKLKSTRunResult
{
    krOk,        // every line walked
    krCancelled, // the user cancelled an overwrite question; the records before it are kept
    krEmpty,     // the file holds no line
    krMalformed  // a group was cut off at the end of the file; nothing of this run is to be transferred
};

// The reader and its record lists. One instance lives as long as the import window (or one
// command-line run), so that successive files add to the same lists.
class TKLKSTReader
{
public:
    // Reads the lines of one file into the lists. Every group's name is looked up in its
    // list; a name read before is replaced after the question "Soll der Schacht … überschrieben
    // werden?" (Meldung) unless bOverwriteAll is set, which "Alle" sets for good. Every line
    // of the run's log goes to fProt (and to the program's log).
    TKLKSTRunResult Run(const QStringList& lines);

    // Position of the manhole / connection point of that name (case and surrounding blanks do
    // not matter), −1 when none or the name is blank.
    int K_SeekSchacht(const QString& name) const;
    int LK_SeekStamm(const QString& name) const;

    // The counters of the last run.
    const TKLKSTCounts& Counts() const { return uCounts; }

    bool bOverwriteAll = true;
    // Asks a question of the reader; absent: Meldung (type mtFrage). The command line answers
    // itself.
    std::function<int(const QString& question, TMeldButtons buttons)> fAsk;
    // Each line of the run's log ("Import: KS S1 anfügen"); also written with Prot0.
    std::function<void(const QString&)> fProt;

    QList<T_K_Schacht> a_K_ListSchacht;
    QList<T_K_Haltung> a_K_ListHaltung;
    QList<T_LK_Stamm> a_LK_ListStamm;
    QList<T_LK_Leitung> a_LK_ListLeitung;
    QList<T_ST> a_ST_List;
    T_RecordA a_RecordA;
    T_RecordB a_RecordB;
    T_K_TeilEinzug a_K_TeilEinzug;
    // Whether a run took a header line into a_RecordA / a_RecordB (they may be answered "Nein").
    bool bRecATaken = false;
    bool bRecBTaken = false;

private:
    // The flags of one run.
    struct TRunFlags
    {
        bool bRec = false;
        bool bKT = false;
        bool bGlobalCancel = false;
    };
    void prot(const QString& text) const;
    int ask(const QString& question, TMeldButtons buttons) const;
    // Asks whether a record read before is to be replaced; false drops the new one.
    bool takeOver(const QString& question, TRunFlags& run);
    void importRecAB(const QString& lineA, const QString& lineB);
    void importTeilEinzug(const QString& line);
    void importKS(const QStringList& lines, qsizetype i, TRunFlags& run);
    void importKH(const QStringList& lines, qsizetype i, TRunFlags& run);
    void importAP(const QStringList& lines, qsizetype i, TRunFlags& run);
    void importAL(const QStringList& lines, qsizetype i, TRunFlags& run);
    void importST(const QStringList& lines, qsizetype i, int typ, TRunFlags& run);

    TKLKSTCounts uCounts;
    // Name indices of the lists, so that a file of thousands of groups is not read in quadratic
    // time: exact (trimmed) names for the overwrite check, upper-cased ones for the lookups.
    // Rebuilt when a list no longer has the size they were built for.
    struct TIndex
    {
        QHash<QString, int> hExact;
        QHash<QString, int> hFolded;
        qsizetype iSize = -1;
    };
    template <typename T, typename Name>
    const TIndex& index(TIndex& idx, const QList<T>& list, Name nameOf) const;
    template <typename T, typename Name>
    static void indexAppend(TIndex& idx, const QList<T>& list, Name nameOf);
    // Where a group's record of that name goes: -1 new, the index of the record read before
    // that it replaces, or -2 when the user keeps that one (the question holds %1 for the name).
    template <typename T, typename Name>
    int seek(TIndex& idx, const QList<T>& list, Name nameOf, const QString& name, const QString& question,
             TRunFlags& run);
    // Appends the record (`known` -1) or replaces the one at `known`, and logs it under `tag`.
    template <typename T, typename Name>
    void put(QList<T>& list, TIndex& idx, Name nameOf, int known, const QString& tag, QString name, T&& record);
    mutable TIndex fSchachtIdx, fHaltungIdx, fStammIdx, fLeitungIdx, fSTIdx;
};
