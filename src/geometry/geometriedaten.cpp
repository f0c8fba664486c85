/*
 * Reads and writes the Geometriedaten element of an object (Knoten points, Kanten with start, end
 * and centre point, Polygone of edges) as TGeometriedaten records, turns records into geometry
 * grid lines and back, and lists what a record set lacks before it is stored. Reading walks the
 * element once, parses each Punkt with ReadGeoPunkt and numbers it through one TGeoNummern, which
 * builds hash indexes of the coordinate list and, for edge points only, of the connection points,
 * each on first need. Writing reuses existing elements in their order, appends or removes the rest
 * and drops empty records. A decimal whose text already reads as the value is not rewritten.
 */
#include "geometry/geometriedaten.h"

#include "frame/conversions.h"
#include "geometry/derivations.h"
#include "model/xml_document.h"

#include <QUuid>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <unordered_map>

namespace {

const QString csGeometriedaten = QStringLiteral("Geometriedaten");
const QString csKnoten = QStringLiteral("Knoten");
const QString csPunkt = QStringLiteral("Punkt");
const QString csKanten = QStringLiteral("Kanten");
const QString csKante = QStringLiteral("Kante");
const QString csPolygone = QStringLiteral("Polygone");
const QString csPolygon = QStringLiteral("Polygon");
const QString csPolygonart = QStringLiteral("Polygonart");
const QString csStart = QStringLiteral("Start");
const QString csEnde = QStringLiteral("Ende");
const QString csMitte = QStringLiteral("Mitte");
const QString csRechtswert = QStringLiteral("Rechtswert");
const QString csHochwert = QStringLiteral("Hochwert");
const QString csPunkthoehe = QStringLiteral("Punkthoehe");
const QString csPunktattributAbwasser = QStringLiteral("PunktattributAbwasser");
const QString csLagegenauigkeitsstufe = QStringLiteral("Lagegenauigkeitsstufe");
const QString csHoehengenauigkeitsstufe = QStringLiteral("Hoehengenauigkeitsstufe");
const QString csPoint = QStringLiteral(".");

// Half the last written decimal: a value closer than this to the text in the document is
// the value that text stands for.
constexpr double crSameWritten = 0.0005;

// An integer code from text: empty text gives -1, and text StringToInteger cannot read gives its
// fallback -1, the value the records use for a code that is not given.
int textCode(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? -1 : StringToInteger(trimmed, -1);
}

// Grid cell text of a value with ciXYPrec decimals; a value that is not given gives an empty cell.
QString valueText(double value)
{
    return IsGivenValue(value) ? FloatToStringPoints(ciXYPrec, value) : QString();
}

// A decimal child: kept when its text already reads as the value, removed when the value is
// not given.
void writeNumber(TXMLNode parent, const QString& name, double value)
{
    // A value that is not given goes through SetChildStr with empty text.
    if (!IsGivenValue(value)) {
        SetChildStr(parent, name, QString());
        return;
    }
    const TXMLNode child = parent.firstChildElement(name);
    // The stored text is parsed and compared within crSameWritten, so a document value of "12.345"
    // stays as written for 12.3454 (difference 0.0004) instead of being formatted anew with
    // ciXYPrec decimals.
    if (!child.isNull() && std::fabs(DocumentNumber(child.text()) - value) < crSameWritten)
        return;
    SetChildStr(parent, name, FloatToStringPoints(ciXYPrec, value));
}

// The same rule for integer codes: a negative code is not given and is cleared; a child whose
// trimmed text already reads as the code is left as it is.
void writeCode(TXMLNode parent, const QString& name, int value)
{
    if (value < 0) {
        SetChildStr(parent, name, QString());
        return;
    }
    const TXMLNode child = parent.firstChildElement(name);
    if (!child.isNull() && textCode(child.text()) == value)
        return;
    SetChildStr(parent, name, QString::number(value));
}

void writePunkt(TXMLNode punkt, const TKoord& koord)
{
    writeNumber(punkt, csRechtswert, koord.dX);
    writeNumber(punkt, csHochwert, koord.dY);
    writeNumber(punkt, csPunkthoehe, koord.dZ);
    // The attribute is always written, trimmed, with no comparison against the stored text.
    SetChildStr(punkt, csPunktattributAbwasser, koord.sPunktattributAbwasser.trimmed());
    writeCode(punkt, csLagegenauigkeitsstufe, koord.iLagegenauigkeitsstufe);
    writeCode(punkt, csHoehengenauigkeitsstufe, koord.iHoehengenauigkeitsstufe);
}

// The k-th record into the k-th element `name` of `parent`: existing elements are reused in
// their order, missing ones appended after the last of them, surplus ones removed.
void writeList(TXMLNode parent, const QString& name, qsizetype count, const std::function<void(TXMLNode, qsizetype)>& write)
{
    // `child` walks the existing elements of that name; `last` is the element written for the
    // previous record, so a new one can be placed right after it.
    TXMLNode child = parent.firstChildElement(name);
    TXMLNode last;
    for (qsizetype i = 0; i < count; ++i) {
        if (child.isNull()) {
            // Past the existing elements, a new one goes before the sibling that follows the last
            // written one, keeping the records together; the very first one is placed by
            // AddChildInOrder. Example: two Punkt elements and four records reuse both and insert
            // records 2 and 3 after the second.
            const TXMLNode next = last.isNull() ? TXMLNode() : last.nextSiblingElement();
            child = last.isNull() ? AddChildInOrder(parent, name) : parent.insertChildBefore(name, next);
        }
        write(child, i);
        last = child;
        child = child.nextSiblingElement(name);
    }
    // With fewer records than elements the rest are removed; the next sibling is taken before each
    // removal, because a removed node has no siblings to walk on from.
    while (!child.isNull()) {
        const TXMLNode surplus = child;
        child = child.nextSiblingElement(name);
        parent.removeChild(surplus);
    }
}

// A list element (Knoten, Kanten, Polygone) holding `count` records; without records it goes.
void writeListElement(TXMLNode parent, const QString& listName, const QString& name, qsizetype count,
                      const std::function<void(TXMLNode, qsizetype)>& write)
{
    TXMLNode list = parent.firstChildElement(listName);
    // No records removes the whole list element, so no empty Knoten, Kanten or Polygone element is
    // left.
    if (count == 0) {
        if (!list.isNull())
            parent.removeChild(list);
        return;
    }
    if (list.isNull())
        list = AddChildInOrder(parent, listName);
    writeList(list, name, count, write);
}

void writeEdgePoint(TXMLNode kante, const QString& name, const TKoord& koord)
{
    TXMLNode point = kante.firstChildElement(name);
    // An empty point removes its element, which is how a straight edge loses a former Mitte.
    if (IsEmptyGeoKoord(koord)) {
        if (!point.isNull())
            kante.removeChild(point);
        return;
    }
    if (point.isNull())
        point = AddChildInOrder(kante, name);
    writePunkt(point, koord);
}

void writeKante(TXMLNode kante, const TKante& k)
{
    writeEdgePoint(kante, csStart, k);
    writeEdgePoint(kante, csEnde, k.uKaEnde);
    writeEdgePoint(kante, csMitte, k.uKaMitte);
}

// Drops edges whose three points are all empty, so blank grid blocks never become empty Kante
// elements.
QList<TKante> filledKanten(const QList<TKante>& kanten)
{
    QList<TKante> filled;
    for (const TKante& k : kanten)
        if (!IsEmptyKante(k))
            filled.append(k);
    return filled;
}

// An edge of the document with the coordinate numbers of its points; a record that is
// missing or holds nothing gets none.
TKante readKante(const TXMLNode& kante, TGeoNummern& nummern)
{
    // Edge points are numbered with edgePoint true, so a point missing from the coordinate list
    // can still get a connection point's number.
    TKante k = ReadKante(kante);
    for (TKoord* point : {static_cast<TKoord*>(&k), &k.uKaEnde, &k.uKaMitte})
        if (!IsEmptyGeoKoord(*point))
            point->sNummer = nummern.Nummer(*point, true);
    return k;
}

// The point-attribute and edge checks of one list of edges; `where` names an edge
// ("Kante 2", "Polygon 1, Kante 2"), `row` a grid line.
void checkKanten(const QList<TKante>& kanten, const std::function<QString(qsizetype)>& where,
                 const std::function<QString(qsizetype)>& row, QStringList& missingPA, QStringList& problems)
{
    for (qsizetype i = 0; i < kanten.size(); ++i) {
        const TKante& k = kanten.at(i);
        if (IsEmptyKante(k))
            continue;
        const TKoord* points[3] = {&k, &k.uKaEnde, &k.uKaMitte};
        for (int p = 0; p < 3; ++p)
            if (!IsEmptyGeoKoord(*points[p]) && points[p]->sPunktattributAbwasser.trimmed().isEmpty())
                missingPA << row(3 * i + p + 1);
        // Only start and end are required; the centre exists for arcs alone.
        if (IsEmptyGeoKoord(k))
            problems << QStringLiteral("%1: Start fehlt").arg(where(i));
        if (IsEmptyGeoKoord(k.uKaEnde))
            problems << QStringLiteral("%1: Ende fehlt").arg(where(i));
    }
}

QString paMessage(const QString& grid, const QStringList& rows)
{
    return QStringLiteral("Punktattribute (PA-Abwasser) in den %1-Geometriedaten dürfen nicht leer sein. Betroffen: %2.")
        .arg(grid, rows.join(QStringLiteral(", ")));
}

} // namespace

// ---- records ------------------------------------------------------------------------------

int GeoValueDigits(TGeoValue value)
{
    // Total digits a field may hold: 11 for the easting, 10 for the northing, 7 for the height.
    return value == gvRechtswert ? 11 : value == gvHochwert ? 10 : 7;
}

bool GeoValueFits(TGeoValue value, double x)
{
    const int digits = GeoValueDigits(value);
    // Three of the digits are decimals, so the bound passed is 10^(digits - 3): 1e8 for an
    // easting, 1e7 for a northing, 1e4 for a height.
    return DecimalFits(x, digits, 3, std::pow(10.0, digits - 3));
}

TKoord EmptyGeoKoord()
{
    TKoord k;
    EmptyKoordNotFound(k);
    // crFloatEmpty is not above itself, so IsGivenValue is false for all three values.
    k.dX = k.dY = k.dZ = crFloatEmpty;
    return k;
}

bool IsEmptyGeoKoord(const TKoord& koord)
{
    // Empty only when all seven parts are not given; a point with nothing but an attribute or a
    // code counts as filled.
    return koord.sNummer.trimmed().isEmpty() && !IsGivenValue(koord.dX) && !IsGivenValue(koord.dY) &&
           !IsGivenValue(koord.dZ) && koord.sPunktattributAbwasser.trimmed().isEmpty() &&
           koord.iLagegenauigkeitsstufe < 0 && koord.iHoehengenauigkeitsstufe < 0;
}

TKante EmptyKante()
{
    TKante k;
    // Assigning the base part replaces its KanteType as well, so each type is set after its point.
    static_cast<TKoord&>(k) = EmptyGeoKoord();
    k.KanteType = ktStart;
    k.uKaEnde = EmptyGeoKoord();
    k.uKaEnde.KanteType = ktEnde;
    k.uKaMitte = EmptyGeoKoord();
    k.uKaMitte.KanteType = ktMitte;
    return k;
}

TKante KanteFrom(const TKoord& start, const TKoord& end)
{
    TKante k = EmptyKante();
    static_cast<TKoord&>(k) = start;
    k.KanteType = ktStart;
    k.uKaEnde = end;
    k.uKaEnde.KanteType = ktEnde;
    return k;
}

bool IsEmptyKante(const TKante& kante)
{
    return IsEmptyGeoKoord(kante) && IsEmptyGeoKoord(kante.uKaEnde) && IsEmptyGeoKoord(kante.uKaMitte);
}

bool IsEmptyGeometriedaten(const TGeometriedaten& data)
{
    // Any polygon, even one without edges, counts as data.
    return std::all_of(data.arrKnoten.begin(), data.arrKnoten.end(), IsEmptyGeoKoord) &&
           std::all_of(data.arrKanten.begin(), data.arrKanten.end(), IsEmptyKante) && data.arrPoly.isEmpty();
}

QString NewPolygonUID()
{
    // The uid is not written to the document, so each read gives every polygon a new one.
    return QUuid::createUuid().toString();
}

TGeoGridLine GeoGridLine(const TKoord& koord)
{
    TGeoGridLine line;
    line.sNummer = koord.sNummer;
    line.sRechtswert = valueText(koord.dX);
    line.sHochwert = valueText(koord.dY);
    line.sPunkthoehe = valueText(koord.dZ);
    line.sPunktattributAbwasser = koord.sPunktattributAbwasser;
    if (koord.iLagegenauigkeitsstufe >= 0)
        line.sLagegenauigkeitsstufe = QString::number(koord.iLagegenauigkeitsstufe);
    if (koord.iHoehengenauigkeitsstufe >= 0)
        line.sHoehengenauigkeitsstufe = QString::number(koord.iHoehengenauigkeitsstufe);
    return line;
}

TKoord GeoKoord(const TGeoGridLine& line)
{
    TKoord k = EmptyGeoKoord();
    k.sNummer = line.sNummer.trimmed();
    k.dX = DocumentNumber(line.sRechtswert);
    k.dY = DocumentNumber(line.sHochwert);
    k.dZ = DocumentNumber(line.sPunkthoehe);
    // "-1" is what a drop-down holds when nothing was chosen.
    const QString attribute = line.sPunktattributAbwasser.trimmed();
    k.sPunktattributAbwasser = attribute == QLatin1String("-1") ? QString() : attribute;
    k.iLagegenauigkeitsstufe = textCode(line.sLagegenauigkeitsstufe);
    k.iHoehengenauigkeitsstufe = textCode(line.sHoehengenauigkeitsstufe);
    return k;
}

QString GeoHeightDiffText(double z, double zAbove)
{
    // Empty when either height is not given; z 101.20 under zAbove 100.00 gives 1.2 with ciZPrec
    // decimals.
    return IsGivenValue(z) && IsGivenValue(zAbove) ? FloatToStringPoints(ciZPrec, z - zAbove) : QString();
}

QList<TGeoGridLine> GeoGridLines(const QList<const TKoord*>& koords)
{
    QList<TGeoGridLine> lines;
    lines.reserve(koords.size());
    // `above` takes the previous line's height even when it is not given, so the line after a
    // height gap gets an empty difference; the first line gets none.
    double above = crFloatEmpty;
    for (qsizetype i = 0; i < koords.size(); ++i) {
        TGeoGridLine line = GeoGridLine(*koords.at(i));
        if (i > 0)
            line.sHoehendifferenz = GeoHeightDiffText(koords.at(i)->dZ, above);
        above = koords.at(i)->dZ;
        lines.append(line);
    }
    return lines;
}

double DocumentNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return crFloatEmpty;
    // The plain number of a file first (fast); anything else as the program reads numbers.
    bool ok = false;
    double v = trimmed.toDouble(&ok);
    if (!ok)
        v = StringToFloatPoints(trimmed, csPoint, crFloatEmpty);
    // Infinite values and those at or below crFloatEmpty all become crFloatEmpty, so callers test
    // a single value.
    return IsGivenValue(v) ? v : crFloatEmpty;
}

bool HasPosition(const TKoord& koord)
{
    return IsGivenValue(koord.dX) && IsGivenValue(koord.dY);
}

TKoord ReadGeoPunkt(const TXMLNode& punkt)
{
    TKoord k = EmptyGeoKoord();
    // One pass over the children, the first of each name counting (as for GetChildStr): a
    // large network has hundreds of thousands of points.
    bool seen[6] = {};
    for (TXMLNode c = punkt.firstChildElement(); c; c = c.nextSiblingElement()) {
        const QString name = c.localName();
        int i = -1;
        if (name == csRechtswert)
            i = 0;
        else if (name == csHochwert)
            i = 1;
        else if (name == csPunkthoehe)
            i = 2;
        else if (name == csPunktattributAbwasser)
            i = 3;
        else if (name == csLagegenauigkeitsstufe)
            i = 4;
        else if (name == csHoehengenauigkeitsstufe)
            i = 5;
        // Unknown children are skipped, and for a repeated name only the first counts.
        if (i < 0 || seen[i])
            continue;
        seen[i] = true;
        switch (i) {
        case 0: k.dX = DocumentNumber(c.text()); break;
        case 1: k.dY = DocumentNumber(c.text()); break;
        case 2: k.dZ = DocumentNumber(c.text()); break;
        case 3: k.sPunktattributAbwasser = c.text(); break;
        case 4: k.iLagegenauigkeitsstufe = textCode(c.text()); break;
        default: k.iHoehengenauigkeitsstufe = textCode(c.text()); break;
        }
    }
    return k;
}

TKante ReadKante(const TXMLNode& kante)
{
    TKante k = EmptyKante();
    // ReadGeoPunkt starts from EmptyGeoKoord, so the lambda keeps the start, end or centre type
    // the slot already had.
    const auto read = [](const TXMLNode& point, TKoord& into) {
        const TKanteType type = into.KanteType;
        into = ReadGeoPunkt(point);
        into.KanteType = type;
    };
    read(kante.firstChildElement(csStart), k);
    read(kante.firstChildElement(csEnde), k.uKaEnde);
    read(kante.firstChildElement(csMitte), k.uKaMitte);
    return k;
}

// ---- numbers of points --------------------------------------------------------------------

// Positions keyed by easting, northing and height in micrometres: the document and the
// coordinate list carry millimetres, so equal points fall on the same key.
struct TGeoNummern::TIndex
{
    struct TKey
    {
        qint64 iX;
        qint64 iY;
        qint64 iZ;
        bool operator==(const TKey&) const = default;
    };
    struct THash
    {
        std::size_t operator()(const TKey& k) const noexcept
        {
            // The three parts are mixed with two odd multipliers; positions whose hashes collide
            // are still told apart by operator==.
            return std::size_t(k.iX) * 1000003u ^ std::size_t(k.iY) * 10007u ^ std::size_t(k.iZ);
        }
    };
    std::unordered_map<TKey, QString, THash> hNummer;

    // 12.3456 m becomes the key part 12345600; llround puts 12.3455999999 on the same key.
    static TKey key(const TKoord& k)
    {
        // A value that is not given keys apart from every real one.
        const auto part = [](double v) {
            // qint64's minimum is no llround result of a millimetre coordinate, so a missing value
            // never meets a real one.
            return IsGivenValue(v) ? qint64(std::llround(v * 1e6)) : std::numeric_limits<qint64>::min();
        };
        return {part(k.dX), part(k.dY), part(k.dZ)};
    }
    // The first entry of a position wins, as a search from the top finds it.
    void add(const TKoord& k, const QString& nummer) { hNummer.try_emplace(key(k), nummer); }
    // The last entry of a position wins.
    void set(const TKoord& k, const QString& nummer) { hNummer.insert_or_assign(key(k), nummer); }
    QString find(const TKoord& k) const
    {
        const auto it = hNummer.find(key(k));
        return it == hNummer.end() ? QString() : it->second;
    }
};

TGeoNummern::TGeoNummern(const TKoordArray& list, const TXMLNode& root, const QList<TAPPunkt>* apPunkte)
    : fList(list), fRoot(root), pAPPunkte(apPunkte)
{
}

TGeoNummern::~TGeoNummern() = default;

QString TGeoNummern::Nummer(const TKoord& point, bool edgePoint)
{
    // The list index is built once on the first call; for a position held twice, the first number
    // is kept.
    if (!fCoords) {
        fCoords = std::make_unique<TIndex>();
        fCoords->hNummer.reserve(std::size_t(fList.size()));
        for (const TKoord& k : fList)
            fCoords->add(k, k.sNummer);
    }
    const QString nummer = fCoords->find(point);
    // Knot points and points found in the list return here, so the connection-point index, which
    // may walk the whole document through APPunkte, is built only for an edge point missing from
    // the list.
    if (!nummer.isEmpty() || !edgePoint)
        return nummer;
    if (!fAPs) {
        fAPs = std::make_unique<TIndex>();
        // A list passed by the caller saves that walk; a run over many objects can share one list.
        for (const TAPPunkt& ap : pAPPunkte ? *pAPPunkte : APPunkte(fRoot))
            fAPs->set(ap.uKoord, ap.sNummer); // the last object wins
    }
    return fAPs->find(point);
}

// ---- reading and writing -----------------------------------------------------------------

TGeometriedaten ReadGeometriedaten(const TXMLNode& geometriedaten, const TKoordArray& list, const TXMLNode& root,
                                   const QList<TAPPunkt>* apPunkte)
{
    TGeometriedaten data;
    if (geometriedaten.isNull())
        return data;
    // One TGeoNummern for all points of the element builds each index at most once per call.
    TGeoNummern nummern(list, root, apPunkte);
    // Children are taken in document order; two Knoten elements would append their points one
    // after the other.
    for (TXMLNode child = geometriedaten.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString name = child.localName();
        if (name == csKnoten) {
            for (TXMLNode punkt = child.firstChildElement(csPunkt); !punkt.isNull(); punkt = punkt.nextSiblingElement(csPunkt)) {
                TKoord k = ReadGeoPunkt(punkt);
                k.sNummer = nummern.Nummer(k, false);
                k.KanteType = ktUnkown;
                data.arrKnoten.append(k);
            }
        } else if (name == csKanten) {
            for (TXMLNode kante = child.firstChildElement(csKante); !kante.isNull(); kante = kante.nextSiblingElement(csKante))
                data.arrKanten.append(readKante(kante, nummern));
        } else if (name == csPolygone) {
            for (TXMLNode polygon = child.firstChildElement(csPolygon); !polygon.isNull();
                 polygon = polygon.nextSiblingElement(csPolygon)) {
                TPolygon p;
                p.sUID = NewPolygonUID();
                // Polygonart comes through GetChildInt; GeometriedatenProblems reports values
                // outside 1 to 3.
                p.PolygonArt = GetChildInt(polygon, csPolygonart);
                for (TXMLNode kante = polygon.firstChildElement(csKante); !kante.isNull();
                     kante = kante.nextSiblingElement(csKante))
                    p.arrKanten.append(readKante(kante, nummern));
                data.arrPoly.append(p);
            }
        }
    }
    return data;
}

void WriteGeometriedaten(TXMLNode geometrie, const TGeometriedaten& data)
{
    if (geometrie.isNull())
        return;
    TXMLNode daten = geometrie.firstChildElement(csGeometriedaten);
    // The Geometriedaten element is created even when every list comes out empty.
    if (daten.isNull())
        daten = AddChildInOrder(geometrie, csGeometriedaten);

    // Empty knot records are dropped, so grid lines without data leave no Punkt.
    QList<TKoord> knoten;
    for (const TKoord& k : data.arrKnoten)
        if (!IsEmptyGeoKoord(k))
            knoten.append(k);
    writeListElement(daten, csKnoten, csPunkt, knoten.size(),
                     [&knoten](TXMLNode punkt, qsizetype i) { writePunkt(punkt, knoten.at(i)); });

    const QList<TKante> kanten = filledKanten(data.arrKanten);
    writeListElement(daten, csKanten, csKante, kanten.size(),
                     [&kanten](TXMLNode kante, qsizetype i) { writeKante(kante, kanten.at(i)); });

    // Every polygon is written, also one without edges, which then keeps only its Polygonart.
    writeListElement(daten, csPolygone, csPolygon, data.arrPoly.size(), [&data](TXMLNode polygon, qsizetype i) {
        const TPolygon& p = data.arrPoly.at(i);
        writeCode(polygon, csPolygonart, p.PolygonArt);
        const QList<TKante> edges = filledKanten(p.arrKanten);
        writeList(polygon, csKante, edges.size(), [&edges](TXMLNode kante, qsizetype k) { writeKante(kante, edges.at(k)); });
    });
}

QStringList GeometriedatenProblems(const TGeometriedaten& data)
{
    QStringList problems;
    QStringList missing;
    // Lines count every record, empty ones too, so "Zeile n" matches line n of the grid.
    for (qsizetype i = 0; i < data.arrKnoten.size(); ++i)
        if (!IsEmptyGeoKoord(data.arrKnoten.at(i)) && data.arrKnoten.at(i).sPunktattributAbwasser.trimmed().isEmpty())
            missing << QStringLiteral("Zeile %1").arg(i + 1);
    if (!missing.isEmpty())
        problems << paMessage(QStringLiteral("Knoten"), missing);

    missing.clear();
    QStringList edges;
    checkKanten(
        data.arrKanten, [](qsizetype i) { return QStringLiteral("Kante %1").arg(i + 1); },
        [](qsizetype row) { return QStringLiteral("Zeile %1").arg(row); }, missing, edges);
    if (!missing.isEmpty())
        problems << paMessage(QStringLiteral("Kanten"), missing);
    // Each grid's attribute message comes before the problems of its edges.
    problems << edges;

    missing.clear();
    edges.clear();
    for (qsizetype p = 0; p < data.arrPoly.size(); ++p) {
        const TPolygon& polygon = data.arrPoly.at(p);
        const QString name = QStringLiteral("Polygon %1").arg(p + 1);
        // The schema knows the arts 1 to 3 only.
        if (polygon.PolygonArt < 1 || polygon.PolygonArt > 3)
            edges << QStringLiteral("%1: Polygonart fehlt").arg(name);
        // A polygon needs at least one edge that is not empty.
        if (filledKanten(polygon.arrKanten).isEmpty())
            edges << QStringLiteral("%1: Kante fehlt").arg(name);
        checkKanten(
            polygon.arrKanten, [&name](qsizetype i) { return QStringLiteral("%1, Kante %2").arg(name).arg(i + 1); },
            [&name](qsizetype row) { return QStringLiteral("%1 Zeile %2").arg(name).arg(row); }, missing, edges);
    }
    if (!missing.isEmpty())
        problems << paMessage(QStringLiteral("Polygon"), missing);
    problems << edges;
    return problems;
}
