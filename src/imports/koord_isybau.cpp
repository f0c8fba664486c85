/*
 * Reads the geometry points of an ISYBAU XML document as coordinates. A load error becomes a file
 * error. Otherwise, WalkKoordXML calls back for nodes, and the callback counts each node with
 * children by its local name. It returns true for elements other than Punkt and false for Punkt,
 * which it handles itself. For a point it builds a name from the enclosing
 * AbwassertechnischeAnlage and the attribute or position within the object, reads three
 * coordinates with a fixed format, and makes the number unique through one set shared across the
 * file. After the walk it notes points with only a height and writes the element counts to slLog
 * in caCounted order.
 */
#include "imports/koord_isybau.h"

#include "graphics/geo_types.h"
#include "imports/koord_xml_walk.h"
#include "model/xml_document.h"

#include <QHash>
#include <QSet>

namespace {

// A default format: '.' as decimal point and a blank thousands separator, which ReadKoordNumber
// treats as none.
const TKoordNumberFormat cfXMLNumbers;

// The counted elements and their labels, in the order the log shows them.
const char* const caCounted[][2] = {
    {"Datenkollektive", "Datenkollektive"},
    {"Kollektiv", "Kollektive"},
    {"Kennung", "Kennungen"},
    {"Stammdatenkollektiv", "Stammdatenkollektive"},
    {"Zustandsdatenkollektiv", "Zustandsdatenkollektive"},
    {"Hydraulikdatenkollektiv", "Hydraulikdatenkollektiv"},
    {"Betriebsdatenkollektiv", "Betriebsdatenkollektiv"},
    {"AbwassertechnischeAnlage", "Abwassertechnische Anlagen"},
    {"Knoten", "Knoten"},
    {"Kante", "Kanten"},
    {"Schacht", "Schächte"},
    {"Anschlusspunkt", "APs"},
    {"Haltung", "Haltungen"},
    {"Rinne", "Rinnen"},
    {"Gerinne", "Gerinne"},
    {"Bauwerk", "Bauwerke"},
    {"Punkt", "Geometrie-Punkte"},
};

QString childText(const TXMLNode& node, const char* name)
{
    return node.firstChildElement(QLatin1String(name)).text().trimmed();
}

// The name of the object a point belongs to.
QString objectName(const TXMLNode& punkt)
{
    // The nearest enclosing AbwassertechnischeAnlage names the point; with none, the name is empty
    // and the point's number is just its suffix.
    for (TXMLNode n = punkt.parent(); n; n = n.parent()) {
        if (n.localName() != QLatin1String("AbwassertechnischeAnlage"))
            continue;
        QString name = childText(n, "Objektbezeichnung");
        if (name.isEmpty())
            name = childText(n.firstChildElement(QStringLiteral("Geometrie")), "VorlaeufigeBezeichnung");
        return name;
    }
    return QString();
}

} // namespace

TKoordReadResult ReadKoordISYBAU(const QByteArray& bytes)
{
    TKoordReadResult result;
    TXMLDocument doc;
    try {
        doc.loadFromBytes(bytes, QStringLiteral("ISYBAU-XML"));
    } catch (const EXMLError& e) {
        result.bFileError = true;
        result.sFileError = QStringLiteral("Die ISYBAU-Datei kann nicht gelesen werden: %1").arg(e.text());
        return result;
    }
    QHash<QString, int> counts;
    int elements = 0;
    QSet<QString> used;
    QHash<QString, int> pointsPerObject;
    int heightOnly = 0;
    WalkKoordXML(doc.root(), [&](const TXMLNode& node) {
        // A node without children is neither counted nor handled and gets false.
        if (!node.hasChildNodes())
            return false;
        ++elements;
        const QString name = node.localName();
        ++counts[name];
        if (name != QLatin1String("Punkt"))
            return true;
        const int line = node.lineNumber();
        const QString object = objectName(node);
        // One-based position per object name in document order, counted before the point can be
        // skipped; objects sharing a name share one counter.
        const int position = ++pointsPerObject[object];
        TKoord k;
        EmptyKoord(k);
        k.sPunktattributAbwasser = childText(node, "PunktattributAbwasser");
        const QString suffix =
            k.sPunktattributAbwasser.isEmpty() ? QString::number(position) : k.sPunktattributAbwasser;
        // E.g. object "S1001" with no attribute on its second point gives "S1001.2"; with
        // attribute "DMP", "S1001.DMP".
        const QString base = object.isEmpty() ? suffix : object + QLatin1Char('.') + suffix;
        auto coordinate = [&](const char* child, const QString& label, double& value) {
            const QString text = childText(node, child);
            // An empty field keeps the value EmptyKoord gave; only text that is no number skips
            // the point.
            if (text.isEmpty())
                return true; // stays "not given"
            if (ReadKoordNumber(text, cfXMLNumbers, value))
                return true;
            result.Skip(line,
                        QStringLiteral("Punkt %1: %2 '%3' ist keine Zahl").arg(base, label, text.left(40)));
            return false;
        };
        // Short-circuits, so the first unreadable coordinate ends the point with a single problem
        // entry.
        if (!coordinate("Rechtswert", QStringLiteral("Rechtswert"), k.dX) ||
            !coordinate("Hochwert", QStringLiteral("Hochwert"), k.dY) ||
            !coordinate("Punkthoehe", QStringLiteral("Punkthöhe"), k.dZ))
            return false;
        const bool hasX = !childText(node, "Rechtswert").isEmpty();
        const bool hasY = !childText(node, "Hochwert").isEmpty();
        // Exactly one of easting and northing present is half a position and is skipped; neither
        // present is a height-only point and is kept.
        if (hasX != hasY) {
            result.Skip(line,
                        QStringLiteral("Punkt %1: %2 fehlt")
                            .arg(base, hasX ? QStringLiteral("Hochwert") : QStringLiteral("Rechtswert")));
            return false;
        }
        if (!hasX)
            ++heightOnly; // a ground level (GOK) and the like: a height without position
        bool ok = false;
        // A class that is no whole number leaves the value EmptyKoord gave.
        const int lage = childText(node, "Lagegenauigkeitsstufe").toInt(&ok);
        if (ok)
            k.iLagegenauigkeitsstufe = lage;
        const int hoehe = childText(node, "Hoehengenauigkeitsstufe").toInt(&ok);
        if (ok)
            k.iHoehengenauigkeitsstufe = hoehe;
        k.PntType = StrToPntType(k.sPunktattributAbwasser);
        // Types ordered before ptDMP are turned into ptUnknown.
        if (k.PntType < ptDMP)
            k.PntType = ptUnknown;
        k.KanteType = ktUnkown;
        k.IstAll = true;
        // `used` spans the whole file, so a name met again gets 1, 2, … appended.
        k.sNummer = UniqueKoordNummer(base, used);
        k.sNummerImp = k.sNummer;
        result.Add(std::move(k), line);
        return false;
    });
    if (heightOnly > 0)
        result.slNotes.append(
            QStringLiteral("%1 Punkte haben nur eine Höhe und keine Lage; sie erscheinen nicht im Plan.")
                .arg(heightOnly));
    // The "lines" figure is the count of elements with children, not of text lines.
    result.slLog.append(QStringLiteral("Zeilen insgesamt : %1").arg(elements));
    for (const auto& c : caCounted)
        result.slLog.append(
            QStringLiteral("%1 : %2").arg(QString::fromUtf8(c[1])).arg(counts.value(QLatin1String(c[0]))));
    return result;
}
