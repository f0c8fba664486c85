/*
 * Cuts fixed-column coordinate lines into points. KoordColText takes the text between two 1-based
 * inclusive positions. InterpretKoordLine builds one TKoord from a line by the TKoordCol layout.
 * ReadKoordFixed feeds every non-blank line of a decoded file through it into a TKoordReadResult.
 * FromPara takes layout, number format and point codes from the settings, and KoordColDemo gives a
 * fixed sample layout.
 */
#include "imports/koord_fixed.h"

#include "imports/delimited_rows.h"
#include "model/xml_document.h"

namespace {

// Positions beyond any line: a layout that names them reads empty fields, never memory.
constexpr int ciMaxColumn = 100000;

} // namespace

TKoordFixedOptions TKoordFixedOptions::FromPara(const TPara& para)
{
    TKoordFixedOptions o;
    o.uCols = para.uKoordCol;
    o.uFormat = TKoordNumberFormat::FromPara(para);
    o.uCodes = TPunktCodes::FromPara(para);
    return o;
}

TKoordCol KoordColDemo()
{
    TKoordCol c;
    c.iNr1Org = 1;
    c.iNr2Org = 10;
    c.iX1 = 11;
    c.iX2 = 21;
    c.iY1 = 23;
    c.iY2 = 33;
    c.iZ1 = 36;
    c.iZ2 = 42;
    c.iPC1 = 44;
    c.iPC2 = 45;
    c.iBem1 = 47;
    c.iBem2 = 52;
    c.iNrFSch1 = 50;
    c.iNrFSch2 = 50;
    c.iKSTyp1 = 51;
    c.iKSTyp2 = 52;
    c.iST1 = 71;
    c.iST2 = 75;
    c.iSM1 = 76;
    c.iSM2 = 80;
    c.iSD1 = 81;
    c.iSD2 = 85;
    c.iHM1 = 86;
    c.iHM2 = 90;
    c.iHD1 = 91;
    c.iHD2 = 95;
    return c;
}

QString KoordColText(QStringView line, int first, int last)
{
    // A first position below 1, a last before the first, or a first beyond ciMaxColumn reads as
    // empty.
    if (first < 1 || last < first || first > ciMaxColumn)
        return QString();
    const qsizetype from = first - 1;
    if (from >= line.size())
        return QString();
    // Example: first 4 and last 10 on a six-character line give from 3 and count min(7, 3) = 3, so
    // the last three characters, trimmed.
    const qsizetype count = qMin<qsizetype>(qsizetype(last) - first + 1, line.size() - from);
    return line.mid(from, count).trimmed().toString();
}

bool InterpretKoordLine(QStringView line, const TKoordFixedOptions& options, TKoord& k, QString& problem,
                        QString& warning)
{
    const TKoordCol& c = options.uCols;
    // The record is reset first so that no value from a previous call survives into this line's
    // point.
    k = TKoord();
    EmptyKoord(k);
    k.sNummer = KoordColText(line, c.iNr1Org, c.iNr2Org);
    // Without a number the line fails before any coordinate is read.
    if (k.sNummer.isEmpty()) {
        problem = QStringLiteral("keine Punktnummer");
        return false;
    }
    k.sNummerImp = k.sNummer;
    k.sPCodeImp = KoordColText(line, c.iPC1, c.iPC2);
    k.sBem = KoordColText(line, c.iBem1, c.iBem2);
    options.uCodes.SetFlags(k, k.sPCodeImp);

    // Easting is read before northing, and the first that fails leaves its reason in `problem`.
    if (!ReadKoordCoordinate(KoordColText(line, c.iX1, c.iX2), QStringLiteral("Rechtswert"), crKoordMaxXY,
                             options.uFormat, k.dX, problem) ||
        !ReadKoordCoordinate(KoordColText(line, c.iY1, c.iY2), QStringLiteral("Hochwert"), crKoordMaxXY,
                             options.uFormat, k.dY, problem))
        return false;
    const QString z = KoordColText(line, c.iZ1, c.iZ2);
    if (!z.isEmpty() &&
        !ReadKoordCoordinate(z, QStringLiteral("Höhe"), crKoordMaxZ, options.uFormat, k.dZ, problem))
        return false; // no height stays "not given", never 0

    k.sNummerFS = KoordColText(line, c.iNrFSch1, c.iNrFSch2);
    k.sKSTyp = KoordColText(line, c.iKSTyp1, c.iKSTyp2);
    k.sSM = KoordColText(line, c.iSM1, c.iSM2);
    k.sHM = KoordColText(line, c.iHM1, c.iHM2);
    // Hints that cannot be read are collected and joined with "; " into `warning`, and the
    // function still returns true.
    QStringList warnings;
    ReadKoordDepthHint(KoordColText(line, c.iST1, c.iST2), options.uFormat, k, warnings);
    ReadKoordIntHint(KoordColText(line, c.iSD1, c.iSD2), QStringLiteral("Schachtdurchmesser"), k.iDM,
                     warnings);
    ReadKoordIntHint(KoordColText(line, c.iHD1, c.iHD2), QStringLiteral("Haltungsdurchmesser"), k.iHD,
                     warnings);
    warning = warnings.join(QStringLiteral("; "));
    return true;
}

TKoordReadResult ReadKoordFixed(const QByteArray& bytes, const TKoordFixedOptions& options)
{
    TKoordReadResult result;
    const QStringList lines = DecodeTextLines(bytes);
    int tabLines = 0;
    result.arrKoord.reserve(lines.size());
    result.arrLine.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.trimmed().isEmpty())
            continue;
        // Line numbers are the position in the decoded list counted from 1, taken whether or not
        // earlier lines were blank, so skipped blanks do not shift later numbers.
        const int lineNo = int(i + 1);
        // A tab becomes five blanks before the columns are cut, which moves every position after
        // it; lines with tabs are counted for a single note at the end.
        if (line.contains(QLatin1Char('\t'))) {
            line.replace(QLatin1Char('\t'), QStringLiteral("     "));
            ++tabLines;
        }
        TKoord k;
        QString problem;
        QString warning;
        if (!InterpretKoordLine(line, options, k, problem, warning)) {
            result.Skip(lineNo, problem);
            continue;
        }
        if (!warning.isEmpty())
            result.Warn(lineNo, warning);
        result.Add(std::move(k), lineNo);
    }
    if (tabLines > 0)
        result.slNotes.append(
            QStringLiteral("Achtung: %1 Zeilen enthielten Tabs statt Leerzeichen; jeder Tab wurde als "
                           "fünf Leerzeichen gelesen. Bitte prüfen Sie die Spaltenzuordnung.")
                .arg(tabLines));
    return result;
}
