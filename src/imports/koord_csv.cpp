/*
 * Reads delimited coordinate files row by row into a TKoordReadResult, and loads and saves the
 * field assignment in the ini file's CSV section. Fields() is the one table tying each ini key to
 * a member field number, so FromIni and WriteIni walk it alike. ReadKoordCSV splits the decoded
 * text by the options' separator and names or drops unusable rows. From each remaining row it cuts
 * the number, coordinates and hints by their 1-based field numbers.
 */
#include "imports/koord_csv.h"

#include "frame/ini_file.h"
#include "imports/delimited_rows.h"
#include "model/xml_document.h"
#include "settings/para.h"

namespace {

const QString& secCSV()
{
    // One shared section name for every key read or written here.
    static const QString s = QStringLiteral("CSV");
    return s;
}

} // namespace

const QList<TKoordCSVOptions::TField>& TKoordCSVOptions::Fields()
{
    // Entries stand in the order of the window's spin edits; each points at the member holding its
    // field number.
    static const QList<TField> fields{
        {"Nr1", "Nummer", &TKoordCSVOptions::iNr},
        {"X1", "X Rechtswert", &TKoordCSVOptions::iX},
        {"Y1", "Y Hochwert", &TKoordCSVOptions::iY},
        {"Z1", "Z Höhe", &TKoordCSVOptions::iZ},
        {"PC1", "Punktcode", &TKoordCSVOptions::iPC},
        {"Bem1", "Bemerkung", &TKoordCSVOptions::iBem},
        {"seST", "Schachttiefe", &TKoordCSVOptions::iST},
        {"seSM", "Material Schacht", &TKoordCSVOptions::iSM},
        {"seSD", "Durchmesser Schacht", &TKoordCSVOptions::iSD},
        {"seFS", "Folgeschacht", &TKoordCSVOptions::iFS},
        {"seHM", "Material Haltung", &TKoordCSVOptions::iHM},
        {"seHD", "Durchmesser Haltung", &TKoordCSVOptions::iHD},
    };
    return fields;
}

TKoordCSVOptions TKoordCSVOptions::FromIni(const TVelaIniFile& ini)
{
    TKoordCSVOptions o;
    for (const TField& f : Fields()) {
        // A missing key keeps the member's default; any stored number is clamped to 0..999, e.g.
        // -3 becomes 0 (no such field) and 1500 becomes 999.
        const int v = ini.ReadInteger(secCSV(), QLatin1String(f.sKey), o.*f.pField);
        o.*f.pField = qBound(0, v, 999);
    }
    const QChar sep =
        DelimiterFromText(ini.ReadString(secCSV(), QStringLiteral("CSVSep"), QStringLiteral(";")));
    // A separator text that DelimiterFromText returns as a null QChar falls back to ';'.
    o.cSep = sep.isNull() ? QLatin1Char(';') : sep;
    return o;
}

void TKoordCSVOptions::WriteIni(TVelaIniFile& ini) const
{
    for (const TField& f : Fields())
        ini.WriteInteger(secCSV(), QLatin1String(f.sKey), this->*f.pField);
    // A tab is written as the word TAB, any other separator as its own character.
    ini.WriteString(secCSV(), QStringLiteral("CSVSep"),
                    cSep == QLatin1Char('\t') ? QStringLiteral("TAB") : QString(cSep));
}

TKoordReadResult ReadKoordCSV(const QByteArray& bytes, const TKoordCSVOptions& o)
{
    TKoordReadResult result;
    const QList<TDelimitedRecord> records = SplitDelimitedRecords(DecodeTextLines(bytes), o.cSep);
    // Only number, easting and northing must exist in a row. With the defaults 1, 2, 3, the row
    // "P1;100" has 2 fields and is named with "nur 2 Spalten, erwartet mindestens 3".
    const int needed = qMax(o.iNr, qMax(o.iX, o.iY));
    const QString sepName = o.cSep == QLatin1Char('\t') ? QStringLiteral("TAB") : QString(o.cSep);
    result.arrKoord.reserve(records.size());
    result.arrLine.reserve(records.size());
    bool first = true;
    for (const TDelimitedRecord& r : records) {
        // With bIgnore1 the first record is dropped whatever it holds, even when it is blank.
        if (first && o.bIgnore1) {
            first = false;
            continue;
        }
        first = false;
        // A blank row splits into one empty field and is passed over without being named.
        if (r.slFields.size() == 1 && r.slFields.first().trimmed().isEmpty())
            continue;
        const int line = r.iLine;
        if (r.bUnclosedQuote) {
            result.Skip(line, QStringLiteral("ein Anführungszeichen wird nicht geschlossen"));
            continue;
        }
        if (r.slFields.size() < 2) {
            result.Skip(line, QStringLiteral("kein Trennzeichen '%1'").arg(sepName));
            continue;
        }
        // This check runs for each row, so with an unset column every remaining row is named with
        // the same reason.
        if (o.iNr < 1 || o.iX < 1 || o.iY < 1) {
            result.Skip(line, QStringLiteral("Nummer, Rechtswert und Hochwert brauchen eine Spalte"));
            continue;
        }
        if (r.slFields.size() < needed) {
            result.Skip(
                line,
                QStringLiteral("nur %1 Spalten, erwartet mindestens %2").arg(r.slFields.size()).arg(needed));
            continue;
        }
        // Field numbers count from 1; 0, or a number past the row's end, yields an empty string,
        // so optional values missing from a short row read as empty.
        auto field = [&r](int n) {
            return n >= 1 && n <= r.slFields.size() ? r.slFields.at(n - 1).trimmed() : QString();
        };
        TKoord k;
        EmptyKoord(k);
        k.sNummer = field(o.iNr);
        if (k.sNummer.isEmpty()) {
            result.Skip(line, QStringLiteral("keine Punktnummer"));
            continue;
        }
        QString problem;
        const QString z = field(o.iZ);
        // The reads short-circuit, so `problem` names the first value that fails; the height is
        // read only when its field has text.
        if (!ReadKoordCoordinate(field(o.iX), QStringLiteral("Rechtswert"), crKoordMaxXY, o.uFormat, k.dX,
                                 problem) ||
            !ReadKoordCoordinate(field(o.iY), QStringLiteral("Hochwert"), crKoordMaxXY, o.uFormat, k.dY,
                                 problem) ||
            (!z.isEmpty() &&
             !ReadKoordCoordinate(z, QStringLiteral("Höhe"), crKoordMaxZ, o.uFormat, k.dZ, problem))) {
            result.Skip(line, problem);
            continue;
        }
        k.sNummerImp = k.sNummer;
        k.sPCodeImp = field(o.iPC);
        k.sBem = field(o.iBem);
        o.uCodes.SetFlags(k, k.sPCodeImp);
        k.sSM = field(o.iSM);
        k.sNummerFS = field(o.iFS);
        k.sHM = field(o.iHM);
        // Unreadable hints become warnings for the row, but the point is still added.
        QStringList warnings;
        ReadKoordDepthHint(field(o.iST), o.uFormat, k, warnings);
        ReadKoordIntHint(field(o.iSD), QStringLiteral("Schachtdurchmesser"), k.iDM, warnings);
        ReadKoordIntHint(field(o.iHD), QStringLiteral("Haltungsdurchmesser"), k.iHD, warnings);
        if (!warnings.isEmpty())
            result.Warn(line, warnings.join(QStringLiteral("; ")));
        result.Add(std::move(k), line);
    }
    return result;
}
