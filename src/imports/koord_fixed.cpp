#include "imports/koord_fixed.h"

#include "model/xml_document.h"

namespace {

// Positions beyond any line: a layout that names them reads empty fields, never memory.
constexpr int ciMaxColumn = 100000;

// Eastings and northings beyond this are no survey values (Gauss-Krüger and UTM with zone
// stay well below); heights beyond the height bound neither.
constexpr double crMaxXY = 100000000.0;
constexpr double crMaxZ = 10000.0;

QString shown(QStringView text)
{
    return text.size() > 40 ? text.left(40).toString() + QStringLiteral("...") : text.toString();
}

// A coordinate value: false with the reason for an empty or unreadable text or one beyond
// the bound.
bool readCoordinate(QStringView text, const QString& label, double bound, const TKoordNumberFormat& format,
                    double& value, QString& problem)
{
    if (text.isEmpty()) {
        problem = QStringLiteral("%1 fehlt").arg(label);
        return false;
    }
    if (!ReadKoordNumber(text, format, value)) {
        problem = QStringLiteral("%1 '%2' ist keine Zahl").arg(label, shown(text));
        return false;
    }
    if (value < -bound || value > bound) {
        problem = QStringLiteral("%1 %2 ist nicht plausibel (Betrag über %3)")
                      .arg(label, shown(text), QString::number(bound, 'f', 0));
        return false;
    }
    return true;
}

void addWarning(QString& warning, const QString& text)
{
    if (!warning.isEmpty())
        warning += QStringLiteral("; ");
    warning += text;
}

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
    if (first < 1 || last < first || first > ciMaxColumn)
        return QString();
    const qsizetype from = first - 1;
    if (from >= line.size())
        return QString();
    const qsizetype count = qMin<qsizetype>(qsizetype(last) - first + 1, line.size() - from);
    return line.mid(from, count).trimmed().toString();
}

bool InterpretKoordLine(QStringView line, const TKoordFixedOptions& options, TKoord& k, QString& problem,
                        QString& warning)
{
    const TKoordCol& c = options.uCols;
    k = TKoord();
    EmptyKoord(k);
    k.sNummer = KoordColText(line, c.iNr1Org, c.iNr2Org);
    if (k.sNummer.isEmpty()) {
        problem = QStringLiteral("keine Punktnummer");
        return false;
    }
    k.sNummerImp = k.sNummer;
    k.sPCodeImp = KoordColText(line, c.iPC1, c.iPC2);
    k.sBem = KoordColText(line, c.iBem1, c.iBem2);
    options.uCodes.SetFlags(k, k.sPCodeImp);

    if (!readCoordinate(KoordColText(line, c.iX1, c.iX2), QStringLiteral("Rechtswert"), crMaxXY,
                        options.uFormat, k.dX, problem) ||
        !readCoordinate(KoordColText(line, c.iY1, c.iY2), QStringLiteral("Hochwert"), crMaxXY,
                        options.uFormat, k.dY, problem))
        return false;
    const QString z = KoordColText(line, c.iZ1, c.iZ2);
    if (z.isEmpty())
        k.dZ = crFloatEmpty; // no height is "not given", never 0
    else if (!readCoordinate(z, QStringLiteral("Höhe"), crMaxZ, options.uFormat, k.dZ, problem))
        return false;

    k.sNummerFS = KoordColText(line, c.iNrFSch1, c.iNrFSch2);
    k.sKSTyp = KoordColText(line, c.iKSTyp1, c.iKSTyp2);
    if (c.iST1 > 0) {
        const QString t = KoordColText(line, c.iST1, c.iST2);
        if (!t.isEmpty() && !ReadKoordNumber(t, options.uFormat, k.dTiefe)) {
            k.dTiefe = 0.0;
            addWarning(warning, QStringLiteral("Schachttiefe '%1' ist keine Zahl").arg(shown(t)));
        }
    }
    if (c.iSM1 > 0)
        k.sSM = KoordColText(line, c.iSM1, c.iSM2);
    if (c.iHM1 > 0)
        k.sHM = KoordColText(line, c.iHM1, c.iHM2);
    auto readInt = [&](int first, int last, qint32& target, const QString& label) {
        if (first <= 0)
            return;
        const QString t = KoordColText(line, first, last);
        if (t.isEmpty())
            return;
        bool ok = false;
        const int v = t.toInt(&ok);
        if (ok) {
            target = v;
        } else {
            target = -1;
            addWarning(warning, QStringLiteral("%1 '%2' ist keine ganze Zahl").arg(label, shown(t)));
        }
    };
    readInt(c.iSD1, c.iSD2, k.iDM, QStringLiteral("Schachtdurchmesser"));
    readInt(c.iHD1, c.iHD2, k.iHD, QStringLiteral("Haltungsdurchmesser"));
    return true;
}

TKoordReadResult ReadKoordFixed(const QByteArray& bytes, const TKoordFixedOptions& options)
{
    TKoordReadResult result;
    const QStringList lines = KoordTextLines(DecodeKoordText(bytes));
    int tabLines = 0;
    result.arrKoord.reserve(lines.size());
    result.arrLine.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.trimmed().isEmpty())
            continue;
        const int lineNo = int(i + 1);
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
