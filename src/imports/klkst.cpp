/*
 * Reads the fixed-column lines of K, LK and ST files into the reader's lists. Run walks the lines,
 * recognises each group by its first columns and checks that all of the group's lines exist. It
 * then hands the group to an import method that cuts fields with col, dec and integer. Each import
 * method first looks its name up through seek, which may ask whether to overwrite, then fills a
 * fresh record from the lines that carry the right tag. It stores the record with put, which keeps
 * the name index in step. Pipes and lines take their end coordinates from manholes and points that
 * were read before them, in the same file or in an earlier run.
 */
#include "imports/klkst.h"

#include "frame/conversions.h"
#include "frame/log.h"
#include "frame/messages.h"
#include "imports/delimited_rows.h"

#include <QStringDecoder>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// Columns `from` to `to` (counted from 1) as they stand; shorter when the line ends before.
QString col(const QString& line, int from, int to)
{
    // QString::mid is zero-based, hence from - 1. A line that ends early gives a shorter or empty
    // text and never fails: col("KS 1 S1", 5, 14) is mid(4, 10), which gives "S1".
    return line.mid(from - 1, to - from + 1);
}

// Used for names and references that are compared or looked up, where padding blanks would stop a
// match.
QString colTrim(const QString& line, int from, int to)
{
    return col(line, from, to).trimmed();
}

// Passes the point as the decimal separator to StringToFloatPoints, along with crKLKSTNone.
double dec(const QString& line, int from, int to)
{
    return StringToFloatPoints(col(line, from, to), QStringLiteral("."), crKLKSTNone);
}

// Leading blanks, an optional sign and digits that fit 32 bits; anything else gives `def`.
int integer(const QString& text, int def = ciKLKSTNone)
{
    // Example " -12": one blank is skipped, the minus is noted and the digits give 12, so the
    // result is −12. "12 " reaches the trailing blank, which is no digit, and gives def. "", "   "
    // and "-" run out of text before any digit and give def too.
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i >= text.size())
        return def;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return def;
        value = value * 10 + (c.unicode() - '0');
        // The limit is checked after each digit, so the qint64 never overflows. It admits INT_MAX
        // + 1 so that "-2147483648" can still be read.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return def;
    }
    value = negative ? -value : value;
    // This catches a positive 2147483648, which passed the digit loop only because its negation
    // fits.
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return def;
    return int(value);
}

int integer(const QString& line, int from, int to, int def = ciKLKSTNone)
{
    return integer(col(line, from, to), def);
}

// Whether `line` carries the tag of line `n` of a group "KS": columns 1-2, a blank and the
// number of columns 3-4 (n when they give none).
bool hasTag(const QString& line, const QString& kind, int n)
{
    // Example "KS 2 S1": columns 1-2 are "KS" and columns 3-4 " 2" read as 2, so the line matches
    // n = 2 only. Blank columns 3-4, or a line of two characters, make integer return n, so such a
    // line counts as any line of its kind. A line of another kind fails, and the record keeps its
    // defaults.
    return col(line, 1, 2) == kind && integer(line, 3, 4, n) == n;
}

// The kinds that hasTag compares with columns 1-2 of the group's lines.
const QString csKS = QStringLiteral("KS");
const QString csKH = QStringLiteral("KH");
const QString csAP = QStringLiteral("AP");
const QString csAL = QStringLiteral("AL");
const QString csST = QStringLiteral("ST");

void readHersteller(T_ST::THersteller& r, const QString& line)
{
    r.sHersteller = col(line, 24, 63);
    r.sAdresse = col(line, 66, 70);
    r.iBaujahr = integer(line, 72, 75, 2);
}

} // namespace

// When the Qt build has no Windows-1252 decoder, each byte is read as the Latin-1 character of the
// same value. That reading differs from Windows-1252 only in bytes 0x80 to 0x9F.
QStringList KLKSTLines(const QByteArray& bytes)
{
    QStringDecoder decoder("windows-1252");
    return SplitTextLines(decoder.isValid() ? decoder.decode(bytes) : QString::fromLatin1(bytes));
}

int KLKSTSTLineCount(int typ)
{
    // Indexed by typ - 1: type 1 has five lines, types 4 and 7 three, the others four. Returning 0
    // for another type makes Run treat the "ST 1" line as unrecognised.
    static constexpr int counts[] = {5, 4, 4, 3, 4, 4, 3, 4};
    return typ >= 1 && typ <= 8 ? counts[typ - 1] : 0;
}

void TKLKSTReader::prot(const QString& text) const
{
    // Every log line goes to the program log first, then to the caller when fProt is set.
    Prot0(text, esProg);
    if (fProt)
        fProt(text);
}

template <typename T, typename Name>
const TKLKSTReader::TIndex& TKLKSTReader::index(TIndex& idx, const QList<T>& list, Name nameOf) const
{
    // iSize starts at −1, so the first call always builds the index. The index is also rebuilt
    // whenever the list has grown or shrunk since then. Setting iSize to 0 makes indexAppend walk
    // the whole list.
    if (idx.iSize != list.size()) {
        idx.hExact.clear();
        idx.hFolded.clear();
        idx.iSize = 0;
        indexAppend(idx, list, nameOf);
    }
    return idx;
}

// Adds only the records from iSize on, so put appends one entry and pays for no full rebuild.
// Clamping at 0 covers the initial −1.
template <typename T, typename Name>
void TKLKSTReader::indexAppend(TIndex& idx, const QList<T>& list, Name nameOf)
{
    // The first record of a name is the one found, as a walk from the start would find it.
    for (qsizetype i = std::max<qsizetype>(0, idx.iSize); i < list.size(); ++i) {
        // Keys are trimmed, so ST names, which are stored untrimmed, still match the trimmed names
        // seek is given. An empty name is kept in hExact, so a second unnamed group counts as a
        // repeat. Only hFolded skips empty names.
        const QString exact = nameOf(list.at(i)).trimmed();
        if (!idx.hExact.contains(exact))
            idx.hExact.insert(exact, int(i));
        const QString folded = exact.toUpper();
        if (!folded.isEmpty() && !idx.hFolded.contains(folded))
            idx.hFolded.insert(folded, int(i));
    }
    idx.iSize = list.size();
}

template <typename T, typename Name>
int TKLKSTReader::seek(TIndex& idx, const QList<T>& list, Name nameOf, const QString& name, const QString& question,
                       TRunFlags& run)
{
    // The lookup is exact, so "s1" and "S1" are separate records here. K_SeekSchacht, which folds
    // case, finds the first of them. When takeOver answers no or cancel, the result is −2 and the
    // caller drops the group. A cancel also leaves bGlobalCancel set for Run to see.
    const int known = index(idx, list, nameOf).hExact.value(name, -1);
    return known >= 0 && !takeOver(question.arg(name), run) ? -2 : known;
}

template <typename T, typename Name>
void TKLKSTReader::put(QList<T>& list, TIndex& idx, Name nameOf, int known, const QString& tag, QString name,
                       T&& record)
{
    // Only the new record is appended and indexed. A replacement needs no index change, because
    // the new record's trimmed name is the key seek found it under.
    if (known < 0) {
        list.append(std::move(record));
        indexAppend(idx, list, nameOf);
        prot(QStringLiteral("Import: %1 %2 anfügen").arg(tag, name));
    } else {
        list[known] = std::move(record);
        prot(QStringLiteral("Import: %1 %2 %3 überschreiben").arg(tag, QString::number(known), name));
    }
}

namespace {
// Name getters passed to index, seek and put, one per list.
const auto cfSchachtName = [](const T_K_Schacht& r) { return r.sSchachtBezeichnung; };
const auto cfHaltungName = [](const T_K_Haltung& r) { return r.sHaltung; };
const auto cfStammName = [](const T_LK_Stamm& r) { return r.sAnschlBez; };
const auto cfLeitungName = [](const T_LK_Leitung& r) { return r.sAnschlBez; };
const auto cfSTName = [](const T_ST& r) { return r.sBezeichnung; };
} // namespace

int TKLKSTReader::K_SeekSchacht(const QString& name) const
{
    // A blank name gives −1 before the index is touched. Otherwise the first record in list order
    // whose upper-cased trimmed name matches is found.
    const QString folded = name.trimmed().toUpper();
    return folded.isEmpty() ? -1 : index(fSchachtIdx, a_K_ListSchacht, cfSchachtName).hFolded.value(folded, -1);
}

int TKLKSTReader::LK_SeekStamm(const QString& name) const
{
    const QString folded = name.trimmed().toUpper();
    return folded.isEmpty() ? -1 : index(fStammIdx, a_LK_ListStamm, cfStammName).hFolded.value(folded, -1);
}

int TKLKSTReader::ask(const QString& question, TMeldButtons buttons) const
{
    // fAsk lets the command line answer without a window. Without it, the question goes to
    // Meldung.
    return fAsk ? fAsk(question, buttons) : Meldung(question, mtFrage, buttons);
}

bool TKLKSTReader::takeOver(const QString& question, TRunFlags& run)
{
    // With bOverwriteAll set, which is also its initial value, no question is asked. Once "Alle"
    // is answered it stays set for the reader's lifetime, because Run does not reset it.
    if (bOverwriteAll)
        return true;
    switch (ask(question, mbYesNoCancelAll)) {
    case mrYes:
        return true;
    case mrAll:
        bOverwriteAll = true;
        return true;
    case mrCancel:
        run.bGlobalCancel = true;
        return false;
    // "No" and any other answer keep the old record without stopping the run.
    default:
        return false;
    }
}

TKLKSTRunResult TKLKSTReader::Run(const QStringList& lines)
{
    // Counters and the taken flags start over each run, while the record lists and bOverwriteAll
    // carry over from earlier files.
    uCounts = TKLKSTCounts();
    bRecATaken = false;
    bRecBTaken = false;
    TRunFlags run;
    if (lines.isEmpty())
        return krEmpty;
    prot(QStringLiteral("Import: Start"));
    const qsizetype n = lines.size();
    // A group needs all its lines: one cut off by the end of the file makes the file unusable.
    auto complete = [n](qsizetype i, int count) { return i + count <= n; };
    qsizetype i = 0;
    while (i < n) {
        const QString& line = lines.at(i);
        const QString head4 = col(line, 1, 4);
        bool found = false;
        // Empty lines and lines matching no group fall through to the "falschen Parametern" log
        // and advance by one line.
        if (!line.isEmpty()) {
            // Only the first header pair of a run is read. It takes the next line as record B
            // whatever that line holds. A later "K " line is logged as unrecognised.
            if (col(line, 1, 2) == QLatin1String("K ") && !run.bRec) {
                if (!complete(i, 2))
                    return krMalformed;
                importRecAB(line, lines.at(i + 1));
                run.bRec = true;
                i += 2;
                ++uCounts.iRecAB;
                found = true;
            } else if (head4 == QLatin1String("KS 1")) {
                if (!complete(i, 3))
                    return krMalformed;
                // The counter rises even when the user kept the old record, so it counts groups
                // met, not records stored.
                importKS(lines, i, run);
                i += 3;
                ++uCounts.iSchacht;
                found = true;
            } else if (head4 == QLatin1String("KH 1")) {
                if (!complete(i, 3))
                    return krMalformed;
                importKH(lines, i, run);
                i += 3;
                ++uCounts.iHaltung;
                found = true;
            } else if (col(line, 1, 3) == QLatin1String("KT ") && !run.bKT) {
                importTeilEinzug(line);
                run.bKT = true;
                i += 1;
                ++uCounts.iTeileinzug;
                found = true;
            } else if (head4 == QLatin1String("AP 1")) {
                if (!complete(i, 2))
                    return krMalformed;
                importAP(lines, i, run);
                i += 2;
                ++uCounts.iAP;
                found = true;
            } else if (head4 == QLatin1String("AL 1")) {
                if (!complete(i, 2))
                    return krMalformed;
                importAL(lines, i, run);
                i += 2;
                ++uCounts.iAL;
                found = true;
            } else if (head4 == QLatin1String("ST 1")) {
                const QString t = col(line, 24, 24);
                // The type is the digit in column 24. Anything else gives 0, and KLKSTSTLineCount
                // then refuses it.
                const int typ = t.size() == 1 && t.at(0).isDigit() ? t.at(0).digitValue() : 0;
                const int count = KLKSTSTLineCount(typ);
                // An unknown type leaves found false. The "ST 1" line is then skipped alone, and
                // its following lines are logged one by one as unrecognised.
                if (count > 0) {
                    if (!complete(i, count))
                        return krMalformed;
                    importST(lines, i, typ, run);
                    i += count;
                    ++uCounts.iST[typ - 1];
                    found = true;
                }
            }
        }
        if (!found) {
            prot(QStringLiteral("Import: Zeile mit falschen Parametern %1").arg(line));
            ++i;
        }
        // Checked after each group, so every group before the cancelled question stays in the
        // lists. The group whose question was cancelled is not stored.
        if (run.bGlobalCancel)
            return krCancelled;
    }
    return krOk;
}

void TKLKSTReader::importRecAB(const QString& lineA, const QString& lineB)
{
    // Record A is taken without asking while its sLiegenschaft is blank. Record B is decided
    // separately, keyed on its own sLiegenschaftNr. These questions offer no cancel.
    if (a_RecordA.sLiegenschaft.trimmed().isEmpty() || bOverwriteAll ||
        ask(QStringLiteral("Soll der Record A überschrieben werden?"), mbYesNo) == mrYes) {
        prot(QStringLiteral("Import: Record A"));
        T_RecordA& a = a_RecordA;
        a.sSchnitt = col(lineA, 1, 2);
        a.sVersion = col(lineA, 3, 6);
        a.sLiegenschaft = col(lineA, 8, 17);
        a.sLiegenschaftNr = col(lineA, 18, 27);
        a.sAZ = col(lineA, 38, 52);
        a.sZustaendig = col(lineA, 53, 62);
        a.sDatum = col(lineA, 63, 72);
        bRecATaken = true;
    }
    if (a_RecordB.sLiegenschaftNr.trimmed().isEmpty() || bOverwriteAll ||
        ask(QStringLiteral("Soll der Record B überschrieben werden?"), mbYesNo) == mrYes) {
        prot(QStringLiteral("Import: Record B"));
        T_RecordB& b = a_RecordB;
        b.sSchnitt = col(lineB, 1, 2);
        b.sNutzer = col(lineB, 3, 12);
        b.sLiegenschaftNr = col(lineB, 13, 22);
        b.sBearbeitung = col(lineB, 23, 37);
        b.sTAM = col(lineB, 38, 52);
        b.sDienstelle = col(lineB, 53, 62);
        b.sBauamtNr = col(lineB, 63, 67);
        b.sFrei = col(lineB, 68, 80);
        bRecBTaken = true;
    }
}

void TKLKSTReader::importTeilEinzug(const QString& line)
{
    // An existing sub-catchment with a number is kept unless overwriting is allowed or confirmed.
    if (!a_K_TeilEinzug.sTeileinzugNr.trimmed().isEmpty() && !bOverwriteAll &&
        ask(QStringLiteral("Sollen die Teileinzuggebietsdaten überschrieben werden?"), mbYesNo) != mrYes)
        return;
    prot(QStringLiteral("Import: Teileinzuggebietsdaten"));
    T_K_TeilEinzug& t = a_K_TeilEinzug;
    t.sKT = col(line, 1, 2);
    // The record number defaults to 1 when column 3 is blank or unreadable.
    t.iRecordNr = integer(line, 3, 3, 1);
    t.sTeileinzugNr = col(line, 6, 10);
    t.rEinwohnerDichte = dec(line, 12, 17);
    t.rWasserVerbrauch = dec(line, 18, 23);
    t.rStundenMitttel = dec(line, 24, 28);
    t.rFremdWasser = dec(line, 30, 36);
}

void TKLKSTReader::importKS(const QStringList& lines, qsizetype i, TRunFlags& run)
{
    T_K_Schacht s;
    // The name is read and checked before any other field, so a kept group costs no further
    // parsing.
    s.sSchachtBezeichnung = colTrim(lines.at(i), 5, 14);
    const int known = seek(fSchachtIdx, a_K_ListSchacht, cfSchachtName, s.sSchachtBezeichnung,
                           QStringLiteral("Soll der Schacht %1 überschrieben werden?"), run);
    if (known == -2)
        return;
    if (const QString& l = lines.at(i); hasTag(l, csKS, 1)) {
        s.sSchachtBezAlt = col(l, 15, 24);
        s.rRechtsWert = dec(l, 25, 35);
        s.rHochwert = dec(l, 36, 46);
        s.iLageGenauDeckel = integer(l, 47, 47);
        s.rDeckelHoehe = dec(l, 49, 56);
        s.iHoeheGenauDeckel = integer(l, 57, 57);
        s.iStatus = integer(l, 59, 59);
        s.sBemerkung1 = col(l, 61, 80);
    }
    // A second or third line without its tag leaves that part at its defaults, without a log
    // entry.
    if (const QString& l = lines.at(i + 1); hasTag(l, csKS, 2)) {
        s.sDeckelForm = col(l, 15, 16);
        s.sAbdeckungsKlasse = col(l, 17, 17);
        s.rLaengeDeckel = dec(l, 18, 22);
        s.rBreiteDeckel = dec(l, 23, 27);
        s.sSchachtForm = col(l, 28, 28);
        s.rLaengeSchacht = dec(l, 29, 33);
        s.rBreiteSchacht = dec(l, 34, 38);
        s.sSchachthals = col(l, 39, 39);
        s.sSchachtUnterteil = col(l, 40, 40);
        s.rLaengeUnterteil = dec(l, 41, 45);
        s.rBreiteUnterteil = dec(l, 46, 50);
        s.rHoeheUnterteil = dec(l, 51, 55);
        s.rSchachtSohle = dec(l, 56, 63);
        s.iGerinneForm = integer(l, 64, 64);
        s.iZahlAnschluesse = integer(l, 65, 66);
        s.iBaujahr = integer(l, 67, 70);
        s.sBemerkung2 = col(l, 71, 80);
    }
    if (const QString& l = lines.at(i + 2); hasTag(l, csKS, 3)) {
        s.sBSSchachthals = col(l, 15, 18);
        s.sBSSchachtOberteil = col(l, 20, 23);
        s.sBSSchachtUnterteil = col(l, 25, 28);
        s.sBSGerinne = col(l, 30, 33);
        s.iSteigEisen = integer(l, 35, 35);
        s.sEinstiegHilfe = col(l, 36, 36);
        s.sInnenSchutz = col(l, 38, 44);
        s.sSchachtUebergang = col(l, 46, 46);
        s.sAbdeckplatte = col(l, 47, 47);
        s.iHoeheGenauSohle = integer(l, 48, 48);
    }
    // The depth is lid height minus bottom height. Example: 102.50 − 99.80 gives 2.70. The depth
    // stays −1 when either height is missing.
    if (s.rDeckelHoehe != crKLKSTNone && s.rSchachtSohle != crKLKSTNone)
        s.rSchachtTiefe = s.rDeckelHoehe - s.rSchachtSohle;
    put(a_K_ListSchacht, fSchachtIdx, cfSchachtName, known, QStringLiteral("KS"), s.sSchachtBezeichnung, std::move(s));
}

void TKLKSTReader::importKH(const QStringList& lines, qsizetype i, TRunFlags& run)
{
    T_K_Haltung h;
    h.sHaltung = colTrim(lines.at(i), 5, 14);
    const int known = seek(fHaltungIdx, a_K_ListHaltung, cfHaltungName, h.sHaltung,
                           QStringLiteral("Soll die Haltung %1 überschrieben werden?"), run);
    if (known == -2)
        return;
    if (const QString& l = lines.at(i); hasTag(l, csKH, 1)) {
        h.sAlteHaltung = colTrim(l, 15, 24);
        h.sSchacht[0] = colTrim(l, 25, 34);
        h.sSchacht[1] = colTrim(l, 35, 44);
        h.rSohlHoehe[0] = dec(l, 45, 52);
        h.rSohlHoehe[1] = dec(l, 53, 60);
        h.iHoeheGenauDeckel[0] = integer(l, 61, 61);
        h.iHoeheGenauDeckel[1] = integer(l, 62, 62);
        h.iProfilArt = integer(l, 63, 64);
        h.iProfilHoehe = integer(l, 65, 68);
        h.iProfilBreite = integer(l, 69, 72);
        h.rCalcHaltungslaenge = dec(l, 74, 80);
    }
    if (const QString& l = lines.at(i + 1); hasTag(l, csKH, 2)) {
        h.iStatus = integer(l, 15, 15);
        h.sKanalArt = col(l, 16, 17);
        h.iMedium = integer(l, 18, 19);
        h.sMaterialKurzBez = col(l, 21, 24);
        h.iBaujahr = integer(l, 26, 29);
        h.sStrasse = col(l, 31, 60);
        h.iWasserSchutzZone = integer(l, 61, 61);
        h.iBodenArt = integer(l, 62, 62);
        h.iGrundwasserAbstand = integer(l, 63, 63);
    } else {
        // Unlike for KS, a KH line missing its tag is logged with its text.
        prot(QStringLiteral("Import: KH2 %1").arg(lines.at(i + 1)));
    }
    if (const QString& l = lines.at(i + 2); hasTag(l, csKH, 3)) {
        h.sTeilEinzugNr = col(l, 15, 19);
        h.rHaltFlaecheGesamt = dec(l, 20, 25);
        h.rHaltFlaecheFest = dec(l, 26, 31);
        h.rHaltFlaecheDach = dec(l, 32, 37);
        h.iNeigungsklasse = integer(l, 38, 38);
        h.rSchmutzZufluss = dec(l, 46, 50);
        h.rFremdZufluss = dec(l, 51, 55);
        h.rRegenZufluss = dec(l, 56, 60);
        h.rGewerbeZufluss = dec(l, 61, 65);
        h.rHausZufluss = dec(l, 66, 70);
        h.rIndustrieZufluss = dec(l, 71, 75);
        h.rTrockenZufluss = dec(l, 76, 80);
    } else {
        prot(QStringLiteral("Import: KH3 %1").arg(lines.at(i + 2)));
    }
    // Both ends are looked up by folded name among the manholes read so far, in earlier groups or
    // runs. A manhole that is unknown or blank gives crKLKSTMissingKoord, which is distinct from
    // the −1 of a value not given.
    for (int end = 0; end < 2; ++end) {
        const int s = K_SeekSchacht(h.sSchacht[end]);
        if (s >= 0) {
            h.rX[end] = a_K_ListSchacht.at(s).rRechtsWert;
            h.rY[end] = a_K_ListSchacht.at(s).rHochwert;
        } else {
            h.rX[end] = crKLKSTMissingKoord;
            h.rY[end] = crKLKSTMissingKoord;
            prot(QStringLiteral("Import: Haltung %1: Schacht %2 %3 nicht vorhanden")
                     .arg(h.sHaltung)
                     .arg(end + 1)
                     .arg(h.sSchacht[end]));
        }
    }
    put(a_K_ListHaltung, fHaltungIdx, cfHaltungName, known, QStringLiteral("KH"), h.sHaltung, std::move(h));
}

void TKLKSTReader::importAP(const QStringList& lines, qsizetype i, TRunFlags& run)
{
    T_LK_Stamm p;
    p.sAnschlBez = colTrim(lines.at(i), 5, 18);
    const int known = seek(fStammIdx, a_LK_ListStamm, cfStammName, p.sAnschlBez,
                           QStringLiteral("Soll der Anschlußpunkt %1 überschrieben werden?"), run);
    if (known == -2)
        return;
    // The name ends in the point code and a running number: "H1001HR01".
    const QString last4 = p.sAnschlBez.right(4);
    static const QStringList codes = {QStringLiteral("AP"), QStringLiteral("ER"), QStringLiteral("GA"),
                                      QStringLiteral("HR"), QStringLiteral("NN"), QStringLiteral("RR"),
                                      QStringLiteral("SE"), QStringLiteral("SN"), QStringLiteral("SV")};
    // The length check keeps a three-character name such as "HR1" from taking "HR" as its code.
    if (p.sAnschlBez.size() >= 4 && codes.contains(last4.left(2)))
        p.sPunktkennung = last4.left(2);
    // The last two characters must be digits. "H1" gives −1, as integer refuses the letter.
    p.iLfdNr = p.sAnschlBez.size() >= 2 ? integer(p.sAnschlBez.right(2)) : ciKLKSTNone;
    // Names shorter than four characters give an empty sHaltung.
    p.sHaltung = p.sAnschlBez.left(std::max<qsizetype>(0, p.sAnschlBez.size() - 4));
    if (const QString& l = lines.at(i); hasTag(l, csAP, 1)) {
        p.sAnschlBezAlt = col(l, 19, 32);
        p.rRechtsWert = dec(l, 40, 50);
        p.rHochWert = dec(l, 52, 62);
        p.rPunktHoehe = dec(l, 64, 71);
        p.iLageGenau = integer(l, 73, 73);
        p.iHoeheGenau = integer(l, 75, 75);
        p.iBaujahr = integer(l, 77, 80);
    }
    if (const QString& l = lines.at(i + 1); hasTag(l, csAP, 2))
        p.sBemerkung = col(l, 21, 80);
    put(a_LK_ListStamm, fStammIdx, cfStammName, known, QStringLiteral("AP"), p.sAnschlBez, std::move(p));
}

void TKLKSTReader::importAL(const QStringList& lines, qsizetype i, TRunFlags& run)
{
    T_LK_Leitung a;
    a.sAnschlBez = colTrim(lines.at(i), 5, 18);
    const int known = seek(fLeitungIdx, a_LK_ListLeitung, cfLeitungName, a.sAnschlBez,
                           QStringLiteral("Soll die Leitung %1 überschrieben werden?"), run);
    if (known == -2)
        return;
    if (const QString& l = lines.at(i); hasTag(l, csAL, 1)) {
        a.sPunkt[0] = colTrim(l, 19, 32);
        a.sPunkt[1] = colTrim(l, 33, 46);
        a.rSohlHoehe[0] = dec(l, 47, 54);
        a.rSohlHoehe[1] = dec(l, 55, 62);
        a.iDurchmesser = integer(l, 63, 66);
        a.rCalcHaltungslaenge = dec(l, 67, 71);
        a.iStatus = integer(l, 74, 74);
        a.sMaterialKurzBez = col(l, 75, 78);
    }
    if (const QString& l = lines.at(i + 1); hasTag(l, csAL, 2)) {
        a.iBaujahr = integer(l, 19, 22);
        a.sBemerkung = col(l, 26, 80);
    }
    // Ends are looked up among the connection points read before. An unknown point gives −1 here,
    // not the missing-coordinate value used for pipe sections.
    for (int end = 0; end < 2; ++end) {
        const int p = LK_SeekStamm(a.sPunkt[end]);
        if (p >= 0) {
            a.rX[end] = a_LK_ListStamm.at(p).rRechtsWert;
            a.rY[end] = a_LK_ListStamm.at(p).rHochWert;
        } else {
            a.rX[end] = crKLKSTNone;
            a.rY[end] = crKLKSTNone;
            prot(QStringLiteral("Import: Leitung %1: AP%2 %3 nicht vorhanden").arg(a.sAnschlBez).arg(end + 1).arg(a.sPunkt[end]));
        }
    }
    put(a_LK_ListLeitung, fLeitungIdx, cfLeitungName, known, QStringLiteral("AL"), a.sAnschlBez, std::move(a));
}

void TKLKSTReader::importST(const QStringList& lines, qsizetype i, int typ, TRunFlags& run)
{
    T_ST st;
    // The name is kept untrimmed in the record. Only the lookup and the log use its trimmed form.
    st.sBezeichnung = col(lines.at(i), 5, 14);
    const int known = seek(fSTIdx, a_ST_List, cfSTName, st.sBezeichnung.trimmed(),
                           QStringLiteral("Soll das Sonderbauwerk %1 überschrieben werden?"), run);
    if (known == -2)
        return;
    // Run has already limited typ to 1 to 8, so every branch below meets a known layout. Every
    // type has at least three lines, so line(2) and line(3) stay inside the group.
    st.ST1.iTyp = typ;
    if (const QString& l = lines.at(i); hasTag(l, csST, 1)) {
        st.ST1.iArt = integer(l, 28, 29);
        st.ST1.sText = col(l, 41, 80);
    }
    // Line n of the group when it carries its tag; empty otherwise.
    auto line = [&](int n) {
        const QString& l = lines.at(i + n - 1);
        return hasTag(l, csST, n) ? std::optional<QString>(l) : std::nullopt;
    };
    if (const auto l = line(2)) {
        if (typ <= 4) {
            st.ST2_1234.iBaunummer = integer(*l, 25, 33);
            st.ST2_1234.rX = dec(*l, 35, 45);
            st.ST2_1234.rY = dec(*l, 47, 57);
            st.ST2_1234.sBezugspunkt = col(*l, 59, 78);
        } else if (typ == 7) {
            st.ST2_7.sBezUeberBau = col(*l, 25, 34);
            st.ST2_7.iBaunummer = integer(*l, 45, 53, 2);
            st.ST2_7.rNennleistung = dec(*l, 60, 66);
        } else {
            st.ST2_568.sBezUeberBau = col(*l, 25, 34);
            st.ST2_568.iBaunummer = integer(*l, 45, 53);
        }
    }
    if (const auto l = line(3)) {
        switch (typ) {
        case 1:
            st.ST3_1.rGrundflaeche = dec(*l, 25, 31);
            st.ST3_1.rMaxLaenge = dec(*l, 35, 41);
            st.ST3_1.rMaxBreite = dec(*l, 45, 51);
            st.ST3_1.rMaxHoehe = dec(*l, 55, 61);
            st.ST3_1.rVolumen = dec(*l, 65, 74);
            st.ST3_1.iAblauf = integer(*l, 75, 76, 2);
            break;
        case 5:
            st.ST3_5.rFoerderHoehe = dec(*l, 25, 31);
            st.ST3_5.rManFoerderHoehe = dec(*l, 35, 41);
            st.ST3_5.rLeistungsAufnahme = dec(*l, 45, 52);
            st.ST3_5.rLeistung = dec(*l, 55, 62);
            break;
        case 6:
            st.ST3_6.rOeffnungsWeite = dec(*l, 30, 34);
            st.ST3_6.rMinSchwellenHoehe = dec(*l, 37, 43);
            st.ST3_6.rMaxSchwellenHoehe = dec(*l, 50, 56);
            st.ST3_6.rLaengeWehrSchwelle = dec(*l, 60, 66);
            st.ST3_6.iArtWehrkrone = integer(*l, 70, 71, 2);
            st.ST3_6.rVerfahrGeschw = dec(*l, 73, 77);
            break;
        case 8:
            st.ST3_8.rSchieberBreite = dec(*l, 25, 30);
            st.ST3_8.rNullLage = dec(*l, 40, 46);
            st.ST3_8.rMaxHubHoehe = dec(*l, 50, 56);
            st.ST3_8.rVerfahrGeschw = dec(*l, 70, 74);
            break;
        default: // 2, 3, 4, 7
            readHersteller(st.ST3_2347, *l);
            break;
        }
    }
    // Types 4 and 7 have only three lines, so line(4) would fall on the next group, or past the
    // end of the file after a final group.
    if (KLKSTSTLineCount(typ) >= 4) {
        if (const auto l = line(4)) {
            switch (typ) {
            case 1:
                st.ST4_1.rURHochbau = dec(*l, 25, 34);
                st.ST4_1.rURTiefbau = dec(*l, 35, 44);
                st.ST4_1.iAnzZulaeufe = integer(*l, 45, 45, 2);
                st.ST4_1.iAnzAblaeufe = integer(*l, 47, 47, 2);
                st.ST4_1.iAnzKammern = integer(*l, 49, 49, 2);
                st.ST4_1.sBezEinleitstelle = col(*l, 55, 64);
                break;
            case 2:
                st.ST4_2.iBeckenInhalt = integer(*l, 22, 26);
                st.ST4_2.rNennGroessAb = dec(*l, 28, 32);
                st.ST4_2.iWarnAnlage = integer(*l, 33, 33);
                st.ST4_2.sWarnAnlage = col(*l, 34, 63);
                st.ST4_2.rLeistungESA = dec(*l, 64, 69);
                st.ST4_2.sBezEinleitstelle = col(*l, 71, 80);
                break;
            case 3:
                st.ST4_3.iEinwohnerwerte = integer(*l, 24, 30);
                st.ST4_3.sBezEinleitstelle = col(*l, 36, 45);
                break;
            // Types 2 and 3 have their own cases above, so only 5, 6 and 8 reach this default.
            default: // 5, 6, 8
                readHersteller(st.ST4_568, *l);
                break;
            }
        }
    }
    // Only type 1 has a fifth line.
    if (typ == 1)
        if (const auto l = line(5))
            readHersteller(st.ST5_1, *l);
    put(a_ST_List, fSTIdx, cfSTName, known, QStringLiteral("ST%1").arg(typ), st.sBezeichnung.trimmed(), std::move(st));
}
