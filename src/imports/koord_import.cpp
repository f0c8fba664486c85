/*
 * Holds what the coordinate readers share: parsing numbers with the configured separators, and
 * reading coordinates and hints so that bad text becomes a skip reason or a warning. Point-code
 * lists are mapped onto TKoord flags through member pointers. A reader fills a TKoordReadResult.
 * MergeKoord or MergeKoordTake then takes it into the project list, matching numbers without
 * regard to case, and returns a TKoordMergeResult. KoordImportReport needs both results, so it
 * runs after the merge, and LogKoordImport writes the report and the renumbering to the log.
 */
#include "imports/koord_import.h"

#include "frame/first_lines.h"
#include "frame/log.h"
#include "settings/para.h"

#include <QHash>

#include <charconv>
#include <cmath>

// Keeps arrKoord and arrLine in step, index for index; mergeKoord uses this to name the line of
// each point.
void TKoordReadResult::Add(TKoord koord, int line)
{
    arrKoord.append(std::move(koord));
    arrLine.append(line);
}

TKoordNumberFormat TKoordNumberFormat::FromPara(const TPara& para)
{
    TKoordNumberFormat f;
    // A null character from the settings falls back to '.' and ' '.
    f.cDecimal = para.sKoordDecSeparator.isNull() ? QLatin1Char('.') : para.sKoordDecSeparator;
    f.cThousand = para.sKoordThSeparator.isNull() ? QLatin1Char(' ') : para.sKoordThSeparator;
    return f;
}

bool ReadKoordNumber(QStringView text, const TKoordNumberFormat& format, double& value)
{
    text = text.trimmed();
    // The 64-character limit keeps the copy inside the 72-byte buffer.
    if (text.isEmpty() || text.size() > 64)
        return false;
    // A blank thousands separator means none, and one equal to the decimal separator is ignored so
    // the decimal point is not thrown away.
    const bool hasThousand = !format.cThousand.isSpace() && format.cThousand != format.cDecimal;
    char buffer[72];
    int n = 0;
    for (const QChar c : text) {
        if (hasThousand && c == format.cThousand)
            continue;
        char b;
        // E.g. decimal ',' and thousands '.': "1.234,5" becomes "1234.5", giving 1234.5; with the
        // default format "1,5" fails at ','.
        if (c == format.cDecimal)
            b = '.';
        else if (c.unicode() < 128 && (c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') ||
                                       c == QLatin1Char('e') || c == QLatin1Char('E')))
            b = char(c.unicode());
        else
            return false; // a point that is not the decimal separator is as wrong as a letter
        buffer[n++] = b;
    }
    const char* first = buffer;
    const char* last = buffer + n;
    bool negative = false;
    // The sign is taken off by hand because std::from_chars does not accept a leading '+'; a
    // second sign after it ("+-3", "--3") is rejected.
    if (first != last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    if (first == last || *first == '+' || *first == '-')
        return false;
    double v = 0.0;
    const auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
    // Trailing text such as "1e" or "3-4" fails the end check; a value beyond double range fails
    // with an error code.
    if (ec != std::errc() || end != last || !std::isfinite(v))
        return false;
    // `value` is written only on success, so callers see it unchanged after a false return.
    value = negative ? -v : v;
    return true;
}

namespace {

QString shown(QStringView text)
{
    // Quoted input is cut to 40 characters plus "..." so a long bad field cannot swamp the
    // message.
    return text.size() > 40 ? text.left(40).toString() + QStringLiteral("...") : text.toString();
}

} // namespace

bool ReadKoordCoordinate(QStringView text, const QString& label, double bound,
                         const TKoordNumberFormat& format, double& value, QString& problem)
{
    if (text.isEmpty()) {
        problem = QStringLiteral("%1 fehlt").arg(label);
        return false;
    }
    if (!ReadKoordNumber(text, format, value)) {
        problem = QStringLiteral("%1 '%2' ist keine Zahl").arg(label, shown(text));
        return false;
    }
    // The bound itself is allowed: with 10000, a value of 10000 passes and 10000.5 does not; the
    // message quotes the text, not the parsed value.
    if (value < -bound || value > bound) {
        problem = QStringLiteral("%1 %2 ist nicht plausibel (Betrag über %3)")
                      .arg(label, shown(text), QString::number(bound, 'f', 0));
        return false;
    }
    return true;
}

void ReadKoordDepthHint(QStringView text, const TKoordNumberFormat& format, TKoord& koord,
                        QStringList& warnings)
{
    // A readable number goes straight into dTiefe; ReadKoordNumber leaves it untouched on failure,
    // so 0 is set here.
    if (text.isEmpty() || ReadKoordNumber(text, format, koord.dTiefe))
        return;
    koord.dTiefe = 0.0;
    warnings.append(QStringLiteral("Schachttiefe '%1' ist keine Zahl").arg(shown(text)));
}

void ReadKoordIntHint(QStringView text, const QString& label, qint32& target, QStringList& warnings)
{
    if (text.isEmpty())
        return;
    bool ok = false;
    const int v = text.toInt(&ok);
    // -1 marks an unreadable whole number, so the point is still taken, with a warning.
    target = ok ? v : -1;
    if (!ok)
        warnings.append(QStringLiteral("%1 '%2' ist keine ganze Zahl").arg(label, shown(text)));
}

// ---- point codes ---------------------------------------------------------------------------

TPunktCodes TPunktCodes::FromPara(const TPara& para)
{
    TPunktCodes codes;
    codes.SetList(pcDeckel, para.sSchachtDeckelCodes);
    codes.SetList(pcSohle, para.sSchachtSohleCodes);
    codes.SetList(pcAP, para.sAPCodes);
    codes.SetList(pcBauwerk, para.sBauwerkCodes);
    codes.SetList(pcHaltung, para.sHaltungCodes);
    codes.SetList(pcLeitung, para.sLeitungCodes);
    codes.SetList(pcRinne, para.sRinneCodes);
    codes.SetList(pcGerinne, para.sGerinneCodes);
    return codes;
}

void TPunktCodes::SetList(TKind kind, const QString& codes)
{
    // Entries are trimmed: "100; 101" names the codes 100 and 101, as the user means it.
    QStringList list;
    // Split at csPCodeSep; entries that are blank after trimming are dropped.
    for (const QString& c : codes.split(csPCodeSep, Qt::SkipEmptyParts)) {
        const QString t = c.trimmed();
        if (!t.isEmpty())
            list.append(t);
    }
    // Replaces the kind's previous list entirely.
    slCodes[kind] = list;
}

bool TPunktCodes::Contains(TKind kind, const QString& code, Qt::CaseSensitivity cs) const
{
    return slCodes[kind].contains(code, cs);
}

bool TKoord::*TPunktCodes::Flag(TKind kind)
{
    // pcGerinne and pcCount both fall through to IstGerinne, so every kind yields a valid member
    // pointer.
    switch (kind) {
    case pcDeckel:
        return &TKoord::IstDeckel;
    case pcSohle:
        return &TKoord::IstSohle;
    case pcAP:
        return &TKoord::IstAP;
    case pcBauwerk:
        return &TKoord::IstBauwerk;
    case pcHaltung:
        return &TKoord::IstHaltung;
    case pcLeitung:
        return &TKoord::IstLeitung;
    case pcRinne:
        return &TKoord::IstRinne;
    case pcGerinne:
    case pcCount:
        break;
    }
    return &TKoord::IstGerinne;
}

void TPunktCodes::SetFlags(TKoord& koord, const QString& code) const
{
    // Writes all eight flags every time, so flags from an earlier code are cleared.
    for (int k = 0; k < pcCount; ++k)
        koord.*Flag(TKind(k)) = !code.isEmpty() && Contains(TKind(k), code, Qt::CaseSensitive);
}

int TPunktCodes::AssignFlags(TKoord& koord, const QString& code) const
{
    // An empty code changes nothing, neither the flags nor IstAll, and counts 0.
    if (code.isEmpty())
        return 0;
    int count = 0;
    for (int k = 0; k < pcCount; ++k) {
        const bool set = Contains(TKind(k), code, Qt::CaseInsensitive);
        koord.*Flag(TKind(k)) = set;
        if (set) {
            // IstAll is cleared only when at least one list holds the code; a code found in none
            // leaves IstAll and returns 0.
            koord.IstAll = false;
            ++count;
        }
    }
    return count;
}

// ---- taking points into the list -----------------------------------------------------------

namespace {

// A message lists the first rows; the log holds all of them.
constexpr qsizetype ciShown = 20;
const QString csMore = QStringLiteral("... und %1 weitere (alle im Protokoll)");

QString NummerKey(const QString& nummer)
{
    // " s1 " and "S1" give the same key "S1", so they count as one number.
    return nummer.trimmed().toUpper();
}

} // namespace

namespace {

// Both entries below: from a reading that is not const the records are moved (it keeps its
// size); from a const one they are copied.
template <typename TRead> TKoordMergeResult mergeKoord(TKoordArray& list, TRead& read, bool overwrite)
{
    TKoordMergeResult result;
    QHash<QString, qsizetype> index;
    index.reserve(list.size() + read.arrKoord.size());
    // If the list already holds two equal keys, the later position overwrites the earlier in the
    // index.
    for (qsizetype i = 0; i < list.size(); ++i)
        index.insert(NummerKey(list.at(i).sNummer), i);
    list.reserve(list.size() + read.arrKoord.size());
    for (qsizetype i = 0; i < read.arrKoord.size(); ++i) {
        auto& k = read.arrKoord[i];
        const int line = i < read.arrLine.size() ? read.arrLine.at(i) : 0;
        QString key = NummerKey(k.sNummer);
        if (read.generated.contains(i)) {
            // A made-up number is copied, even from a reading taken by move, and tried with "_2",
            // "_3", … until free; e.g. with "P" and "P_2" taken it becomes "P_3".
            TKoord numbered = k;
            for (int n = 2; index.contains(key); ++n) {
                numbered.sNummer = k.sNummer + QLatin1Char('_') + QString::number(n);
                key = NummerKey(numbered.sNummer);
            }
            numbered.sNummerImp = numbered.sNummer;
            // Entering each new key lets later points of the same reading meet it as an existing
            // number.
            index.insert(key, list.size());
            list.append(numbered);
            ++result.iInserted;
            result.slNumbered.append(
                line > 0 ? QStringLiteral("Zeile %1: Punkt ohne Nummer erhielt die Nummer %2")
                               .arg(line)
                               .arg(numbered.sNummer)
                         : QStringLiteral("Punkt ohne Nummer erhielt die Nummer %1").arg(numbered.sNummer));
            continue;
        }
        const auto found = index.constFind(key);
        if (found == index.cend()) {
            index.insert(key, list.size());
            // From a const reading `k` is a const reference, so this move is a copy.
            list.append(std::move(k));
            ++result.iInserted;
        } else if (overwrite) {
            // Replaces the whole record in place; its position and index entry stay the same.
            list[found.value()] = std::move(k);
            ++result.iChanged;
        } else {
            result.existing.append(
                {line, QStringLiteral("Punkt %1 ist bereits vorhanden und wurde nicht überschrieben")
                           .arg(k.sNummer)});
        }
    }
    return result;
}

} // namespace

TKoordMergeResult MergeKoord(TKoordArray& list, const TKoordReadResult& read, bool overwrite)
{
    return mergeKoord(list, read, overwrite);
}

TKoordMergeResult MergeKoordTake(TKoordArray& list, TKoordReadResult& read, bool overwrite)
{
    return mergeKoord(list, read, overwrite);
}

TKoordImportReport KoordImportReport(const TKoordReadResult& read, const TKoordMergeResult& merge)
{
    TKoordImportReport report;
    // The merge's "already present" entries are skipped rows, since TKoordProblem defaults
    // bRowSkipped to true.
    QList<TKoordProblem> all = read.problems;
    all.append(merge.existing);
    // Stable sorting keeps reader problems ahead of merge problems on the same line, and keeps
    // each group in its own order.
    std::stable_sort(all.begin(), all.end(),
                     [](const TKoordProblem& a, const TKoordProblem& b) { return a.iLine < b.iLine; });
    for (const TKoordProblem& p : std::as_const(all)) {
        report.slAll.append(p.iLine > 0 ? QStringLiteral("Zeile %1: %2").arg(p.iLine).arg(p.sText) : p.sText);
        (p.bRowSkipped ? report.iSkipped : report.iIncomplete) += 1;
    }
    // Notes and renumbering do not spoil success; only a file error or a problem entry does.
    report.bSuccess = !read.bFileError && all.isEmpty();
    QStringList text;
    if (read.bFileError)
        text.append(read.sFileError);
    // The error count in the summary is iSkipped alone; values read incompletely are reported
    // separately below.
    text.append(
        QStringLiteral("Das Einlesen ist beendet. Es wurden %1 Koordinaten eingefügt, %2 wurden geändert. "
                       "Es sind %3 Fehler aufgetreten!")
            .arg(merge.iInserted)
            .arg(merge.iChanged)
            .arg(report.iSkipped));
    if (!all.isEmpty()) {
        if (report.iSkipped > 0)
            text.append(QStringLiteral("%1 Zeilen wurden nicht übernommen.").arg(report.iSkipped));
        if (report.iIncomplete > 0)
            text.append(QStringLiteral(
                            "%1 Werte konnten nicht gelesen werden; ihre Punkte wurden ohne sie übernommen.")
                            .arg(report.iIncomplete));
        text.append(FirstLines(report.slAll, ciShown, csMore));
    } else if (!read.bFileError) {
        text.append(QStringLiteral("Der Import war erfolgreich."));
    }
    for (const QString& note : read.slNotes)
        text.append(note);
    if (!merge.slNumbered.isEmpty()) {
        text.append(QStringLiteral("%1 Punkte ohne eigene Nummer erhielten neue Nummern:")
                        .arg(merge.slNumbered.size()));
        text.append(FirstLines(merge.slNumbered, ciShown, csMore));
    }
    report.sText = text.join(QLatin1Char('\n'));
    return report;
}

void LogKoordImport(const QString& file, const TKoordImportReport& report, const TKoordMergeResult& merge)
{
    Prot0(QStringLiteral("ImportKoordFile %s"), {file}, esProg);
    Prot0(QStringLiteral("ImportKoordFile %d %d %d"), {merge.iInserted, merge.iChanged, report.iSkipped},
          esProg);
    for (const QString& line : report.slAll)
        Prot0(QStringLiteral("ImportKoordFile übersprungen: %s"), {line}, esProg);
    for (const QString& line : merge.slNumbered)
        Prot0(QStringLiteral("ImportKoordFile %s"), {line}, esProg);
}

// E.g. with "S1.DMP" used, the next gets "S1.DMP1", then "S1.DMP2"; the digit is appended without
// a separator, unlike the "_n" of mergeKoord.
QString UniqueKoordNummer(const QString& nummer, QSet<QString>& used)
{
    // Without regard to case, as the list tells its numbers apart.
    QString candidate = nummer;
    for (int i = 1; used.contains(candidate.toUpper()); ++i)
        candidate = nummer + QString::number(i);
    used.insert(candidate.toUpper());
    return candidate;
}
