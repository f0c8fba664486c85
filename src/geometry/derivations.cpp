#include "geometry/derivations.h"

#include "frame/conversions.h"
#include "frame/log.h"
#include "frame/messages.h"
#include "geometry/geometriedaten.h"
#include "model/xml_document.h"

#include <cmath>

namespace {

const QString csDatenkollektive = QStringLiteral("Datenkollektive");
const QString csStammdatenkollektiv = QStringLiteral("Stammdatenkollektiv");
const QString csATA = QStringLiteral("AbwassertechnischeAnlage");
const QString csObjektbezeichnung = QStringLiteral("Objektbezeichnung");
const QString csObjektart = QStringLiteral("Objektart");
const QString csKnoten = QStringLiteral("Knoten");
const QString csKnotenTyp = QStringLiteral("KnotenTyp");
const QString csSchacht = QStringLiteral("Schacht");
const QString csSchachttiefe = QStringLiteral("Schachttiefe");
const QString csGeometrie = QStringLiteral("Geometrie");
const QString csGeometriedaten = QStringLiteral("Geometriedaten");
const QString csPunkt = QStringLiteral("Punkt");
const QString csDMP = QStringLiteral("DMP");
const QString csSMP = QStringLiteral("SMP");

// Heights of a connection point lie between these; the highest point found so far starts
// below every real height, the lowest above.
constexpr double crAPHeightLow = -1000000.0;
constexpr double crAPHeightHigh = 1000000.0;

// Positions closer than this are the same point.
constexpr double crSamePoint = 1e-8;

TKoord notFoundKoord()
{
    TKoord k;
    EmptyKoordNotFound(k);
    return k;
}

// The Knoten elements of an object's geometry, in document order.
QList<TXMLNode> knotenElements(const TXMLNode& ata)
{
    return ata.firstChildElement(csGeometrie).firstChildElement(csGeometriedaten).childElements(csKnoten);
}

// The KnotenTyp of a node object (Objektart 2 with a Knoten element whose KnotenTyp is 0, 1
// or 2); -1 for any other object. A missing KnotenTyp reads as 0, as when the object is
// loaded into the editor.
int knotenTypOf(const TXMLNode& ata)
{
    if (GetChildInt(ata, csObjektart) != ciObjektartKnoten)
        return -1;
    const TXMLNode knoten = ata.firstChildElement(csKnoten);
    if (knoten.isNull())
        return -1;
    const int typ = GetChildInt(knoten, csKnotenTyp);
    return typ >= ciKnotenTypSchacht && typ <= ciKnotenTypBauwerk ? typ : -1;
}

// The node object of that number; when several carry it, the last in document order.
TXMLNode findKnotenObjekt(const TXMLNode& root, const QString& nummer, int& knotenTyp)
{
    knotenTyp = -1;
    TXMLNode found;
    if (nummer.isEmpty())
        return found;
    const TXMLNode stamm = FindStammdatenkollektiv(root);
    for (TXMLNode ata = stamm.firstChildElement(csATA); !ata.isNull(); ata = ata.nextSiblingElement(csATA)) {
        if (GetChildStr(ata, csObjektbezeichnung) != nummer)
            continue;
        const int typ = knotenTypOf(ata);
        if (typ < 0)
            continue;
        found = ata;
        knotenTyp = typ;
    }
    return found;
}

// The last Knoten point of the node object of that number and kind.
TKoord lastKnotenPunkt(const TXMLNode& root, const QString& nummer, int wantedTyp, const TKnotenFinder& find)
{
    int typ = -1;
    const TXMLNode ata = find ? find(nummer, typ) : findKnotenObjekt(root, nummer, typ);
    if (typ != wantedTyp)
        return notFoundKoord();
    const QList<TKoord> points = KnotenPunkte(ata);
    if (points.isEmpty())
        return notFoundKoord();
    TKoord k = points.last();
    k.sNummer = nummer;
    return k;
}

bool samePosition(const TKoord& a, const TKoord& b)
{
    return std::fabs(a.dX - b.dX) < crSamePoint && std::fabs(a.dY - b.dY) < crSamePoint &&
           std::fabs(a.dZ - b.dZ) < crSamePoint;
}

// A height or depth as the user typed it: a "," or "." in place of the working separator
// counts as it. Empty, unreadable and the code "-1" (nothing chosen) are not given.
double typedHeight(const QString& text)
{
    QString work = AllTrim(text);
    if (work.isEmpty() || work == QLatin1String("-1"))
        return crNotFound;
    const QChar dec = FormatSettings().DecimalSeparator;
    if (dec == QLatin1Char('.'))
        work.replace(QLatin1Char(','), QLatin1Char('.'));
    else if (dec == QLatin1Char(','))
        work.replace(QLatin1Char('.'), QLatin1Char(','));
    const double value = StringToFloat(work, crNotFound);
    return IsGivenValue(value) ? value : crNotFound;
}

// A grid cell's height (written with the point; the working separator is accepted).
double gridHeight(const QString& text)
{
    const QString work = AllTrim(text);
    if (work.isEmpty())
        return crNotFound;
    const double value = StringToFloatPoints(work, QStringLiteral("."), crNotFound);
    return IsGivenValue(value) ? value : crNotFound;
}

// One end of an edge: where it lies and its invert height.
struct TKantenEnde
{
    double dX = crNotFound;
    double dY = crNotFound;
    double dSohle = crNotFound;
    QString sDerived; // the invert height derived here, as text; empty when none
};

TKantenEnde kantenEnde(const TXMLNode& root, const QString& knoten, const QString& sohle, const TKnotenFinder& find)
{
    TKantenEnde end;
    end.dSohle = typedHeight(sohle);
    if (knoten.isEmpty())
        return end;
    const TTempATA node = GetKoordFromKnoten(root, knoten, find);
    const bool depthUsable = IsGivenValue(node.dSchachttiefe) && !EqualsZero(node.dSchachttiefe);
    double derived = crNotFound;
    if (IsGivenValue(node.GeoSMP.dZ)) {
        end.dX = node.GeoSMP.dX;
        end.dY = node.GeoSMP.dY;
        derived = node.GeoSMP.dZ;
    } else if (depthUsable && IsGivenValue(node.Geo.dZ)) {
        end.dX = node.Geo.dX;
        end.dY = node.Geo.dY;
        derived = node.Geo.dZ - std::fabs(node.dSchachttiefe);
    }
    if (!IsGivenValue(end.dSohle) && IsGivenValue(derived)) {
        end.dSohle = derived;
        end.sDerived = FloatToString(3, derived);
    }
    return end;
}

} // namespace

QList<TKoord> KnotenPunkte(const TXMLNode& ata)
{
    QList<TKoord> points;
    for (TXMLNode knoten = ata.firstChildElement(csGeometrie).firstChildElement(csGeometriedaten).firstChildElement(csKnoten);
         knoten; knoten = knoten.nextSiblingElement(csKnoten))
        for (TXMLNode punkt = knoten.firstChildElement(csPunkt); punkt; punkt = punkt.nextSiblingElement(csPunkt))
            points.append(ReadGeoPunkt(punkt));
    return points;
}

bool IsGivenValue(double value)
{
    return std::isfinite(value) && value > crFloatEmpty;
}

TTempATA::TTempATA()
{
    for (TKoord* k : {&Geo, &GeoSMP}) {
        EmptyKoordNotFound(*k);
        k->dX = crNotFound;
        k->dY = crNotFound;
        k->dZ = crNotFound;
    }
}

TXMLNode FindStammdatenkollektiv(const TXMLNode& root)
{
    // A lookup must not change the document: a missing collective simply holds no objects.
    TXMLNode collectives = root.firstChildElement(csDatenkollektive);
    if (collectives.isNull())
        collectives = root.firstChildElementNS(QString(), csDatenkollektive);
    return collectives.firstChildElement(csStammdatenkollektiv);
}

TTempATA GetKoordFromKnoten(const TXMLNode& root, const QString& nummer, const TKnotenFinder& find)
{
    TTempATA result;
    result.Geo.sNummer = nummer;
    result.GeoSMP.sNummer = nummer;
    int typ = -1;
    const TXMLNode ata = find ? find(nummer, typ) : findKnotenObjekt(root, nummer, typ);
    if (typ == ciKnotenTypSchacht) {
        const TXMLNode schacht = ata.firstChildElement(csKnoten).firstChildElement(csSchacht);
        if (!schacht.isNull()) {
            // A depth that is not there stays not given: it must never make the lid height an
            // invert height. "-1" is how older files say "unknown".
            const QString text = AllTrim(GetChildStr(schacht, csSchachttiefe));
            const double depth = text.isEmpty() || text == QLatin1String("-1")
                                     ? crNotFound
                                     : StringToFloatPoints(text, QStringLiteral("."), crNotFound);
            result.dSchachttiefe = IsGivenValue(depth) ? depth : crNotFound;
        }
        const QList<TKoord> points = KnotenPunkte(ata);
        for (const TKoord& p : points) {
            TKoord* target = nullptr;
            if (SameString(p.sPunktattributAbwasser, csDMP))
                target = &result.Geo;
            else if (SameString(p.sPunktattributAbwasser, csSMP))
                target = &result.GeoSMP;
            if (!target)
                continue;
            *target = p;
            target->sNummer = nummer;
            Prot0(QStringLiteral("GetKoordFromKnoten: %s %s ok"),
                  {nummer, target == &result.Geo ? csDMP : csSMP}, esDebug);
        }
    } else if (typ == ciKnotenTypAP) {
        // A connection point has no attributes to tell its points apart: within its point
        // group the highest one stands for the lid, the lowest for the bottom.
        const QList<TXMLNode> knoten = knotenElements(ata);
        for (const TXMLNode& element : knoten) {
            double high = crAPHeightLow;
            double low = crAPHeightHigh;
            const QList<TXMLNode> punkte = element.childElements(csPunkt);
            for (const TXMLNode& punkt : punkte) {
                TKoord p = ReadGeoPunkt(punkt);
                if (!IsGivenValue(p.dZ))
                    continue;
                p.sNummer = nummer;
                if (p.dZ > high) {
                    high = p.dZ;
                    result.Geo = p;
                }
                if (p.dZ < low) {
                    low = p.dZ;
                    result.GeoSMP = p;
                }
            }
        }
    }
    // A depth of 0 says nothing about the invert either; it derives nothing.
    const bool depthUsable = IsGivenValue(result.dSchachttiefe) && !EqualsZero(result.dSchachttiefe);
    if (!depthUsable && !IsGivenValue(result.GeoSMP.dZ))
        MeldeProt0(
            QStringLiteral("Die Schachttiefe für das Objekt %s ist nicht aus den Knotendaten ermittelbar. "
                           "Der Datensatz kann so nicht gespeichert werden!"),
            {nummer});
    return result;
}

QString GetKnotenZulaufTyp(const TXMLNode& root, const QString& nummer)
{
    int typ = -1;
    findKnotenObjekt(root, nummer, typ);
    return typ < 0 ? QString() : QString::number(typ);
}

TKoord GetSchachtKoord(const TXMLNode& root, const QString& nummer, const TKnotenFinder& find)
{
    return lastKnotenPunkt(root, nummer, ciKnotenTypSchacht, find);
}

TKoord GetAPKoord(const TXMLNode& root, const QString& nummer, const TKnotenFinder& find)
{
    return lastKnotenPunkt(root, nummer, ciKnotenTypAP, find);
}

bool GetSchachtKoords(const TXMLNode& root, const TKoordArray& list, const QString& nummer,
                      std::array<TKoord, 2>& koords)
{
    int typ = -1;
    const TXMLNode ata = findKnotenObjekt(root, nummer, typ);
    if (typ != ciKnotenTypSchacht)
        return false;
    const QList<TKoord> points = KnotenPunkte(ata);
    if (points.isEmpty())
        return false;
    std::array<TKoord, 2> found = {notFoundKoord(), notFoundKoord()};
    for (const TKoord& p : points) {
        if (SameString(p.sPunktattributAbwasser, csDMP))
            found[0] = p;
        else if (SameString(p.sPunktattributAbwasser, csSMP))
            found[1] = p;
    }
    for (TKoord& k : found)
        if (IsGivenValue(k.dX))
            k.sNummer = GetKoordNr(list, k);
    koords = found;
    return true;
}

QList<TAPPunkt> APPunkteOf(const TXMLNode& ata)
{
    QList<TAPPunkt> result;
    if (knotenTypOf(ata) != ciKnotenTypAP)
        return result;
    const QString nummer = GetChildStr(ata, csObjektbezeichnung);
    const QList<TKoord> points = KnotenPunkte(ata);
    for (const TKoord& p : points)
        result.append({nummer, p});
    return result;
}

QList<TAPPunkt> APPunkte(const TXMLNode& root)
{
    QList<TAPPunkt> result;
    const TXMLNode stamm = FindStammdatenkollektiv(root);
    for (TXMLNode ata = stamm.firstChildElement(csATA); !ata.isNull(); ata = ata.nextSiblingElement(csATA))
        result.append(APPunkteOf(ata));
    return result;
}

QString GetAPKoordNr(const TXMLNode& root, const TKoord& point)
{
    QString nummer;
    for (const TAPPunkt& ap : APPunkte(root))
        if (samePosition(ap.uKoord, point))
            nummer = ap.sNummer;
    return nummer;
}

TKoord GetKoordByNummer(const TXMLNode& root, const TKoordArray& list, const QString& nummer)
{
    if (AllTrim(nummer).isEmpty())
        return notFoundKoord();
    const TKoord listed = GetKoord(list, nummer);
    if (!listed.sNummer.isEmpty())
        return listed;
    const TKoord schacht = GetSchachtKoord(root, nummer);
    if (!schacht.sNummer.isEmpty())
        return schacht;
    return GetAPKoord(root, nummer);
}

std::optional<TKoord> FindSMP(const TKoordArray& list, const TKoord& cover, double radius)
{
    if (!IsGivenValue(cover.dX) || !IsGivenValue(cover.dY))
        return std::nullopt;
    std::optional<TKoord> found;
    for (const TKoord& k : list) {
        if (!k.IstSohle || SameString(k.sNummer, cover.sNummer))
            continue;
        if (!IsGivenValue(k.dX) || !IsGivenValue(k.dY))
            continue;
        if (std::hypot(k.dX - cover.dX, k.dY - cover.dY) > radius)
            continue;
        if (found)
            return std::nullopt; // two candidates: neither is taken
        found = k;
    }
    return found;
}

TKanteLaengeResult CalcKanteLaenge(const TXMLNode& root, const TKanteLaengeInput& input, const TKnotenFinder& find)
{
    TKanteLaengeResult result;
    const TKantenEnde zulauf = kantenEnde(root, input.sKnotenZulauf, input.sSohlhoeheZulauf, find);
    const TKantenEnde ablauf = kantenEnde(root, input.sKnotenAblauf, input.sSohlhoeheAblauf, find);
    result.sSohlhoeheZulauf = zulauf.sDerived;
    result.sSohlhoeheAblauf = ablauf.sDerived;
    if (input.sKnotenZulauf.isEmpty() || input.sKnotenAblauf.isEmpty())
        return result;
    for (double v : {zulauf.dX, zulauf.dY, zulauf.dSohle, ablauf.dX, ablauf.dY, ablauf.dSohle})
        if (!IsGivenValue(v))
            return result;
    const double laenge = std::sqrt(std::pow(zulauf.dX - ablauf.dX, 2) + std::pow(zulauf.dY - ablauf.dY, 2) +
                                    std::pow(zulauf.dSohle - ablauf.dSohle, 2));
    if (std::isfinite(laenge) && laenge > 0.0)
        result.sLaenge = FloatToString(2, laenge);
    return result;
}

TGridDiff CalcSchachtTiefe(const QList<TGeoGridLine>& lines, int row)
{
    TGridDiff diff;
    // A number chosen in the first or second line sets the difference of the second.
    const int r = row <= 2 ? 1 : row;
    if (lines.size() < 2 || r + 1 > lines.size())
        return diff;
    const double z = gridHeight(lines.at(r).sPunkthoehe);
    const double above = gridHeight(lines.at(r - 1).sPunkthoehe);
    diff.iRow = r + 1;
    if (IsGivenValue(z) && IsGivenValue(above))
        diff.sText = FloatToStringPoints(2, z - above);
    return diff;
}

TGridDiff CalcHaltungHoehenDiff(const QList<TGeoGridLine>& lines, int row)
{
    TGridDiff diff;
    if (row < 1 || row > lines.size())
        return diff;
    // Three lines per edge: start, end and, for an arc, its centre. The fall of an edge is
    // its end's height below its start; the centre of an arc has no fall of its own.
    const int start = (row - 1) / 3 * 3 + 1;
    const int end = start + 1;
    if (end > lines.size())
        return diff;
    const double zStart = gridHeight(lines.at(start - 1).sPunkthoehe);
    const double zEnd = gridHeight(lines.at(end - 1).sPunkthoehe);
    diff.iRow = end;
    if (IsGivenValue(zStart) && IsGivenValue(zEnd))
        diff.sText = FloatToStringPoints(ciZPrec, zEnd - zStart);
    return diff;
}

TSchachttiefe DeriveSchachttiefe(const QString& text, const QList<TGeoGridLine>& knoten)
{
    TSchachttiefe result;
    const double depth = typedHeight(text);
    if (IsGivenValue(depth)) {
        result.bGiven = true;
        // Stored as a positive number with two decimals; a positive one stays as typed.
        if (depth < 0)
            result.sText = FloatToString(2, std::fabs(depth));
        return result;
    }
    // Without a depth, the bottom point's height below the lid (the last such line).
    for (const TGeoGridLine& line : knoten) {
        const double diff = gridHeight(line.sHoehendifferenz);
        if (!SameString(AllTrim(line.sPunktattributAbwasser), csSMP) || !IsGivenValue(diff))
            continue;
        result.bGiven = true;
        result.bFromGrid = true;
        result.sText = FloatToString(2, std::fabs(diff));
    }
    return result;
}

QString GetStrang(const TXMLNode& root, const QString& strang)
{
    if (strang.isEmpty())
        return QString();
    const TXMLNode stamm = FindStammdatenkollektiv(root);
    for (TXMLNode ata = stamm.firstChildElement(csATA); !ata.isNull(); ata = ata.nextSiblingElement(csATA))
        if (knotenTypOf(ata) == ciKnotenTypAP)
            return strang;
    return QString();
}
