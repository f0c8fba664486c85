#include "imports/koord_csv.h"

#include "frame/ini_file.h"
#include "imports/delimited_rows.h"
#include "model/xml_document.h"
#include "settings/para.h"

namespace {

constexpr double crMaxXY = 100000000.0;
constexpr double crMaxZ = 10000.0;

const QString& secCSV()
{
    static const QString s = QStringLiteral("CSV");
    return s;
}

QString shown(const QString& text)
{
    return text.size() > 40 ? text.left(40) + QStringLiteral("...") : text;
}

} // namespace

const QList<TKoordCSVOptions::TField>& TKoordCSVOptions::Fields()
{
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

TKoordCSVOptions TKoordCSVOptions::FromIni(const TVelaIniFile& ini, const TPara& para)
{
    TKoordCSVOptions o;
    for (const TField& f : Fields()) {
        const int v = ini.ReadInteger(secCSV(), QLatin1String(f.sKey), o.*f.pField);
        o.*f.pField = qBound(0, v, 999);
    }
    const QChar sep =
        DelimiterFromText(ini.ReadString(secCSV(), QStringLiteral("CSVSep"), QStringLiteral(";")));
    o.cSep = sep.isNull() ? QLatin1Char(';') : sep;
    o.uFormat = TKoordNumberFormat::FromPara(para);
    o.uCodes = TPunktCodes::FromPara(para);
    return o;
}

void TKoordCSVOptions::WriteIni(TVelaIniFile& ini) const
{
    for (const TField& f : Fields())
        ini.WriteInteger(secCSV(), QLatin1String(f.sKey), this->*f.pField);
    ini.WriteString(secCSV(), QStringLiteral("CSVSep"),
                    cSep == QLatin1Char('\t') ? QStringLiteral("TAB") : QString(cSep));
}

TKoordReadResult ReadKoordCSV(const QByteArray& bytes, const TKoordCSVOptions& o)
{
    TKoordReadResult result;
    const QList<TDelimitedRecord> records = SplitDelimitedRecords(DecodeTextLines(bytes), o.cSep);
    const int needed = qMax(o.iNr, qMax(o.iX, o.iY));
    const QString sepName = o.cSep == QLatin1Char('\t') ? QStringLiteral("TAB") : QString(o.cSep);
    result.arrKoord.reserve(records.size());
    result.arrLine.reserve(records.size());
    bool first = true;
    for (const TDelimitedRecord& r : records) {
        if (first && o.bIgnore1) {
            first = false;
            continue;
        }
        first = false;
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
        auto coordinate = [&](int n, const QString& label, double bound, double& value, bool required) {
            const QString t = field(n);
            if (t.isEmpty()) {
                if (required)
                    problem = QStringLiteral("%1 fehlt").arg(label);
                return !required;
            }
            if (!ReadKoordNumber(t, o.uFormat, value)) {
                problem = QStringLiteral("%1 '%2' ist keine Zahl").arg(label, shown(t));
                return false;
            }
            if (value < -bound || value > bound) {
                problem = QStringLiteral("%1 %2 ist nicht plausibel (Betrag über %3)")
                              .arg(label, shown(t), QString::number(bound, 'f', 0));
                return false;
            }
            return true;
        };
        if (!coordinate(o.iX, QStringLiteral("Rechtswert"), crMaxXY, k.dX, true) ||
            !coordinate(o.iY, QStringLiteral("Hochwert"), crMaxXY, k.dY, true) ||
            !coordinate(o.iZ, QStringLiteral("Höhe"), crMaxZ, k.dZ, false)) {
            result.Skip(line, problem);
            continue;
        }
        k.sNummerImp = k.sNummer;
        k.sPCodeImp = field(o.iPC);
        k.sBem = field(o.iBem);
        o.uCodes.SetFlags(k, k.sPCodeImp);
        QStringList warnings;
        const QString tiefe = field(o.iST);
        if (!tiefe.isEmpty() && !ReadKoordNumber(tiefe, o.uFormat, k.dTiefe)) {
            k.dTiefe = 0.0;
            warnings.append(QStringLiteral("Schachttiefe '%1' ist keine Zahl").arg(shown(tiefe)));
        }
        k.sSM = field(o.iSM);
        k.sNummerFS = field(o.iFS);
        k.sHM = field(o.iHM);
        auto integer = [&](int n, qint32& target, const QString& label) {
            const QString t = field(n);
            if (t.isEmpty())
                return;
            bool ok = false;
            const int v = t.toInt(&ok);
            target = ok ? v : -1;
            if (!ok)
                warnings.append(QStringLiteral("%1 '%2' ist keine ganze Zahl").arg(label, shown(t)));
        };
        integer(o.iSD, k.iDM, QStringLiteral("Schachtdurchmesser"));
        integer(o.iHD, k.iHD, QStringLiteral("Haltungsdurchmesser"));
        if (!warnings.isEmpty())
            result.Warn(line, warnings.join(QStringLiteral("; ")));
        result.Add(std::move(k), line);
    }
    return result;
}
