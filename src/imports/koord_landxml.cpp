/*
 * Reads points from a LandXML byte array into a TKoordReadResult: the document is parsed, then
 * WalkKoordXML visits every element. CgPoint elements carry their coordinates as text separated by
 * spaces, while Point elements carry them as attributes of a Coordinates/Local/Grid child chain.
 * Both paths fill a TKoord, apply the point code through setCode and pass the point to the shared
 * take lambda. That lambda makes each number unique against the set `used` and records the points
 * whose numbers it generated. Counters gathered during the walk become one note and three log
 * lines at the end.
 */
#include "imports/koord_landxml.h"

#include "graphics/geo_types.h"
#include "imports/koord_xml_walk.h"
#include "model/xml_document.h"

#include <QSet>

namespace {

const TKoordNumberFormat cfXMLNumbers; // XML numbers: decimal point, no thousands separator

// A coordinate of an attribute or a text; false with the reason.
bool readValue(QStringView text, const QString& label, double& value, QString& problem)
{
    // Numbers are read with the XML format. On failure the reason is "missing" for blank text,
    // otherwise it quotes at most the first 40 characters of the text.
    if (ReadKoordNumber(text, cfXMLNumbers, value))
        return true;
    problem = text.trimmed().isEmpty()
                  ? QStringLiteral("%1 fehlt").arg(label)
                  : QStringLiteral("%1 '%2' ist keine Zahl").arg(label, text.left(40).toString());
    return false;
}

QString attr(const TXMLNode& node, const char* name)
{
    // A missing attribute and an empty one both give an empty, trimmed string, so callers only
    // need to test isEmpty.
    return node.attribute(QLatin1String(name)).value_or(QString()).trimmed();
}

// The raw code is always kept as the import code and handed to the code flags. Only a code whose
// StrToPntType is ptDMP or later also becomes the sewer point attribute, in upper case, and sets
// PntType; a lower type leaves PntType as EmptyKoord set it.
void setCode(TKoord& k, const QString& code, const TPunktCodes& codes)
{
    k.sPCodeImp = code;
    codes.SetFlags(k, code);
    const TPntType type = StrToPntType(code);
    if (type >= ptDMP) {
        k.sPunktattributAbwasser = code.trimmed().toUpper();
        k.PntType = type;
    }
}

} // namespace

TKoordReadResult ReadKoordLandXML(const QByteArray& bytes, const TPunktCodes& codes)
{
    TKoordReadResult result;
    TXMLDocument doc;
    try {
        // A parse error ends the import with only the file error set and no points.
        doc.loadFromBytes(bytes, QStringLiteral("LandXML"));
    } catch (const EXMLError& e) {
        result.bFileError = true;
        result.sFileError = QStringLiteral("Die LandXML-Datei kann nicht gelesen werden: %1").arg(e.text());
        return result;
    }
    QSet<QString> used;
    int elements = 0;
    int cgPoints = 0;
    int gridPoints = 0;
    int references = 0;
    int unnamed = 0;
    // An empty number becomes "LX" plus the running count of unnamed points, made unique against
    // `used`. Its index in arrKoord (the size before Add) goes into `generated`. For example, two
    // unnamed points give LX1 and LX2 unless those are already taken. sNummerImp keeps the file's
    // number, or the generated one when the file had none.
    auto take = [&](TKoord& k, const QString& nummer, int line) {
        k.IstAll = true;
        k.KanteType = ktUnkown;
        if (nummer.isEmpty()) {
            k.sNummer = UniqueKoordNummer(QStringLiteral("LX%1").arg(++unnamed), used);
            result.generated.insert(result.arrKoord.size());
        } else {
            k.sNummer = UniqueKoordNummer(nummer, used);
        }
        k.sNummerImp = nummer.isEmpty() ? k.sNummer : nummer;
        result.Add(std::move(k), line);
    };
    // Returning false after a point is handled stops the walk from entering that element's
    // children. Returning true lets it descend, which is how CgPoints nested in groups or in
    // Survey are reached.
    WalkKoordXML(doc.root(), [&](const TXMLNode& node) {
        ++elements;
        const QString name = node.localName();
        if (name == QLatin1String("CgPoint")) {
            ++cgPoints;
            const int line = node.lineNumber();
            // simplified() collapses line breaks and runs of whitespace to single spaces, so
            // splitting on one space gives one part per number.
            const QString text = node.text().simplified();
            QString nummer = attr(node, "name");
            if (nummer.isEmpty())
                nummer = attr(node, "oID");
            // A CgPoint that only refers to another point through pntRef is counted for the
            // closing note instead of being reported as skipped.
            if (text.isEmpty()) {
                if (!attr(node, "pntRef").isEmpty())
                    ++references;
                else
                    result.Skip(line, QStringLiteral("Punkt %1 ohne Koordinaten").arg(nummer));
                return false;
            }
            TKoord k;
            EmptyKoord(k);
            const QStringList parts = text.split(QLatin1Char(' '));
            QString problem;
            // For example, "5000.1 3000.2" gives two parts and a point without height; "5000.1"
            // alone or four numbers refuse the point.
            if (parts.size() < 2 || parts.size() > 3) {
                result.Skip(line, QStringLiteral("Punkt %1: '%2' sind nicht \"Hochwert Rechtswert [Höhe]\"")
                                      .arg(nummer, text.left(60)));
                return false;
            }
            // The text is northing first, so part 0 goes to dY and part 1 to dX. The || chain
            // stops at the first bad value, whose reason is left in problem.
            if (!readValue(parts.at(0), QStringLiteral("Hochwert"), k.dY, problem) ||
                !readValue(parts.at(1), QStringLiteral("Rechtswert"), k.dX, problem) ||
                (parts.size() == 3 && !readValue(parts.at(2), QStringLiteral("Höhe"), k.dZ, problem))) {
                result.Skip(line, QStringLiteral("Punkt %1: %2").arg(nummer, problem));
                return false;
            }
            setCode(k, attr(node, "code"), codes);
            k.sBem = attr(node, "desc");
            take(k, nummer, line);
            return false;
        }
        if (name == QLatin1String("Point")) {
            const TXMLNode grid = node.firstChildElement(QStringLiteral("Coordinates"))
                                      .firstChildElement(QStringLiteral("Local"))
                                      .firstChildElement(QStringLiteral("Grid"));
            // A Point without the Grid chain is no coordinate point here; returning true keeps
            // walking into its children.
            if (!grid)
                return true;
            ++gridPoints;
            const int line = node.lineNumber();
            const QString nummer = attr(node, "uniqueID");
            TKoord k;
            EmptyKoord(k);
            QString problem;
            // An empty hghthO leaves dZ as EmptyKoord set it, but a non-empty unreadable one
            // refuses the point.
            const QString z = attr(grid, "hghthO");
            if (!readValue(attr(grid, "e"), QStringLiteral("Rechtswert"), k.dX, problem) ||
                !readValue(attr(grid, "n"), QStringLiteral("Hochwert"), k.dY, problem) ||
                (!z.isEmpty() && !readValue(z, QStringLiteral("Höhe"), k.dZ, problem))) {
                result.Skip(line, QStringLiteral("Punkt %1: %2").arg(nummer, problem));
                return false;
            }
            if (const TXMLNode code = node.firstChildElement(QStringLiteral("PointCode")))
                setCode(k, attr(code, "code"), codes);
            // toInt sets ok again on each call. A missing element gives empty text and ok false,
            // so the accuracy level keeps its default.
            bool ok = false;
            const int lage =
                node.firstChildElement(QStringLiteral("Lagegenauigkeitsstufe")).text().trimmed().toInt(&ok);
            if (ok)
                k.iLagegenauigkeitsstufe = lage;
            const int hoehe =
                node.firstChildElement(QStringLiteral("Hoehengenauigkeitsstufe")).text().trimmed().toInt(&ok);
            if (ok)
                k.iHoehengenauigkeitsstufe = hoehe;
            take(k, nummer, line);
            return false;
        }
        return true;
    });
    if (references > 0)
        result.slNotes.append(
            QStringLiteral("%1 Punkte verweisen nur auf andere Punkte (pntRef) und wurden nicht doppelt "
                           "übernommen.")
                .arg(references));
    // This counts every visited element, not lines of text.
    result.slLog.append(QStringLiteral("Zeilen insgesamt : %1").arg(elements));
    result.slLog.append(QStringLiteral("CgPoint : %1").arg(cgPoints));
    result.slLog.append(QStringLiteral("Point class : %1").arg(gridPoints));
    return result;
}
