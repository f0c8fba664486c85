/*
 * Turns the text lines of a GSI file into coordinate records, one point per non-empty line. Each
 * line is split at blanks into words. splitWord cuts a word into its index, information
 * characters, sign and data. withoutLeadingZeros cleans the number and code data, and readLength
 * turns a length word into metres, reporting whether its unit was feet. ReadKoordGSI tracks per
 * line whether a number, easting, northing or station word was seen. It either skips the line with
 * a reason or sets the code flags and adds the point, and it ends with one note for all points
 * converted from feet.
 */
#include "imports/koord_gsi.h"

#include "imports/delimited_rows.h"
#include "model/xml_document.h"

namespace {

// The US survey foot: GSI instruments set to feet measure in it.
constexpr double crUSFoot = 1200.0 / 3937.0;

// Views into the line being split; they stay valid while the decoded line list lives, which covers
// the whole read loop.
struct TGsiWord
{
    QStringView sIndex;
    QStringView sInfo;
    QChar cSign;
    QStringView sData;
};

// Splits a word; false for one that is too short to be a GSI word.
bool splitWord(QStringView token, TGsiWord& w)
{
    // Eight characters are the two-digit index, four information characters, the sign and at least
    // one data digit; e.g. "81..00+00012345" gives "81", "..00", '+' and "00012345".
    if (token.size() < 8)
        return false;
    w.sIndex = token.left(2);
    w.sInfo = token.mid(2, 4);
    w.cSign = token.at(6);
    w.sData = token.mid(7);
    return true;
}

QString withoutLeadingZeros(QStringView data)
{
    qsizetype i = 0;
    // Stops one short of the end, so an all-zero field keeps its last digit: "0000" gives "0",
    // "00012" gives "12".
    while (i + 1 < data.size() && data.at(i) == QLatin1Char('0'))
        ++i;
    return data.mid(i).trimmed().toString();
}

// A length word in metres; false with the reason.
bool readLength(const TGsiWord& w, const QString& label, double& value, QString& problem, bool& feet)
{
    if (w.cSign != QLatin1Char('+') && w.cSign != QLatin1Char('-')) {
        problem = QStringLiteral("%1: Vorzeichen '%2' ist ungültig").arg(label, w.cSign);
        return false;
    }
    // At most 16 digits, the GSI-16 data width, so the accumulated qint64 cannot overflow.
    if (w.sData.isEmpty() || w.sData.size() > 16) {
        problem = QStringLiteral("%1 '%2' ist keine Zahl").arg(label, w.sData.toString());
        return false;
    }
    qint64 digits = 0;
    for (const QChar c : w.sData) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            problem = QStringLiteral("%1 '%2' ist keine Zahl").arg(label, w.sData.toString());
            return false;
        }
        digits = digits * 10 + (c.unicode() - '0');
    }
    // The last information character is the unit of the last digit; e.g. data "00012345" with unit
    // '6' gives 12345 × 0.0001 = 1.2345 m, and digits 1000 with unit '1' give 1000 × 0.001 ×
    // 1200/3937 ≈ 0.3048 m.
    const QChar unit = w.sInfo.size() == 4 ? w.sInfo.at(3) : QLatin1Char('?');
    double factor = 0.0;
    switch (unit.unicode()) {
    case '0':
    case '.': // instruments that leave the unit open write millimetres
        factor = 0.001;
        break;
    case '6':
        factor = 0.0001;
        break;
    case '8':
        factor = 0.00001;
        break;
    case '1':
        factor = 0.001 * crUSFoot;
        // The flag is only ever set here, never cleared, so one foot word marks the whole block as
        // measured in feet.
        feet = true;
        break;
    case '7':
        factor = 0.0001 * crUSFoot;
        feet = true;
        break;
    default:
        problem = QStringLiteral("%1: Einheit '%2' ist keine Längeneinheit").arg(label, unit);
        return false;
    }
    value = double(digits) * factor;
    if (w.cSign == QLatin1Char('-'))
        value = -value;
    return true;
}

} // namespace

TKoordReadResult ReadKoordGSI(const QByteArray& bytes, const TPunktCodes& codes)
{
    TKoordReadResult result;
    const QStringList lines = DecodeTextLines(bytes);
    int feetBlocks = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringView line = QStringView(lines.at(i)).trimmed();
        if (line.isEmpty())
            continue;
        // One-based index into all lines, empty ones included, so reported lines match the file.
        const int lineNo = int(i + 1);
        // GSI-16 lines start with "*"; dropping it lets the first word split like the others.
        if (line.startsWith(QLatin1Char('*')))
            line = line.mid(1);
        TKoord k;
        // Words the block lacks, such as 83, keep the values EmptyKoord gives.
        EmptyKoord(k);
        bool hasNumber = false, hasX = false, hasY = false, feet = false, station = false;
        QString problem;
        for (QStringView token : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            TGsiWord w;
            // Tokens too short to be a word are passed over without a problem entry.
            if (!splitWord(token, w))
                continue;
            if (w.sIndex == QLatin1String("11")) {
                k.sNummer = withoutLeadingZeros(w.sData);
                hasNumber = !k.sNummer.isEmpty();
            } else if (w.sIndex == QLatin1String("71")) {
                k.sPCodeImp = withoutLeadingZeros(w.sData);
            } else if (w.sIndex == QLatin1String("81")) {
                // A bad length ends the word loop with `problem` set, so the checks below leave it
                // as it is and the line is skipped.
                if (!readLength(w, QStringLiteral("Rechtswert"), k.dX, problem, feet))
                    break;
                hasX = true;
            } else if (w.sIndex == QLatin1String("82")) {
                if (!readLength(w, QStringLiteral("Hochwert"), k.dY, problem, feet))
                    break;
                hasY = true;
            } else if (w.sIndex == QLatin1String("84") || w.sIndex == QLatin1String("85")) {
                // Station words only choose the message given when the position is missing.
                station = true;
            } else if (w.sIndex == QLatin1String("83")) {
                if (!readLength(w, QStringLiteral("Höhe"), k.dZ, problem, feet))
                    break;
            }
        }
        // Precedence of reasons: an unreadable length first, then a missing number, then a missing
        // easting or northing.
        if (problem.isEmpty() && !hasNumber)
            problem = QStringLiteral("keine Punktnummer (Wort 11)");
        if (problem.isEmpty() && (!hasX || !hasY))
            problem = station
                          ? QStringLiteral("Standpunkt %1 (Wörter 84 bis 86), kein Zielpunkt").arg(k.sNummer)
                          : QStringLiteral("keine Koordinaten (Wörter 81 und 82)");
        if (!problem.isEmpty()) {
            result.Skip(lineNo, problem);
            continue;
        }
        // Counted only for points actually taken, so the note matches the added records.
        if (feet)
            ++feetBlocks;
        k.sNummerImp = k.sNummer;
        // The code is compared exactly; an empty code clears all eight flags.
        codes.SetFlags(k, k.sPCodeImp);
        result.Add(std::move(k), lineNo);
    }
    if (feetBlocks > 0)
        result.slNotes.append(
            QStringLiteral("%1 Punkte waren in Fuß gemessen und wurden in Meter umgerechnet.")
                .arg(feetBlocks));
    return result;
}
