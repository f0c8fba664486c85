/*
 * Runs the plausibility checks P01 to P10 over the AbwassertechnischeAnlage objects of a document
 * and turns the findings into log lines, CSV text and per-object lists. readNetz walks the
 * collective once into a TPlausiNetz: for each object it reads the kind, the Kante fields and the
 * geometry, and it indexes node objects by name. Each check then reads only that net and appends
 * TPlausiFund entries. Tolerances come from the ini section through PlausiKeys, whose member
 * pointers tie each key to a TPlausiTol field, so reading and writing walk the same table.
 */
#include "checks/plausi.h"

#include "frame/conversions.h"
#include "frame/environment.h"
#include "frame/ini_file.h"
#include "frame/log.h"
#include "geometry/anschluss.h"
#include "geometry/ata_references.h"
#include "geometry/derivations.h"
#include "geometry/geometriedaten.h"
#include "imports/delimited_rows.h"
#include "model/xml_document.h"

#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <cmath>

// ---- the objects, read once -------------------------------------------------------------------

struct TPlausiObjekt
{
    // The AbwassertechnischeAnlage element itself; readNetz fills every other field from it.
    TXMLNode uATA;
    QString sName;
    // Objektart and node or edge type from ReadATAKind; IsKante, IsKnoten and IsHaltung decide
    // which checks see the object.
    TATAKind uKind;
    QString sArt;
    // Line of the element in the file; PlausiLine and the CSV show it first.
    int iLine = 0;
    TXMLNode uKante;                // the Kante element of an edge object
    // Of the Kante, read in one pass: [0] Zulauf, [1] Ablauf.
    QString sKnoten[2];
    // Kept as text and converted by each check with DocumentNumber, so an absent height simply
    // gives no value there.
    QString sSohle[2];
    QString sLaenge;
    // Null when the Kante has no such child, and always null for node objects.
    TXMLNode uProfil;
    TXMLNode uHaltung;
    QList<TKoord> arrPunkte;        // Knoten points
    QList<TKante> arrKanten;        // edges of Kanten
    QList<TKante> arrPolyKanten;    // edges of all polygons
    QString sUebergeordnet;         // the structure it is part of (a pump in its pumping station)

    // An edge object without a Kante element counts as no edge, so no check reads its empty Kante
    // fields as a finding.
    bool IsKante() const { return uKind.iObjektart == ciObjektartKante && !uKante.isNull(); }
    bool IsKnoten() const
    {
        // Only node types in the range from ciKnotenTypSchacht to ciKnotenTypBauwerk count; other
        // node types stay out of hKnoten and out of the node checks.
        return uKind.iObjektart == ciObjektartKnoten && uKind.iKnotenTyp >= ciKnotenTypSchacht &&
               uKind.iKnotenTyp <= ciKnotenTypBauwerk;
    }
    bool IsHaltung() const { return IsKante() && uKind.iKantenTyp == ciKantenTypHaltung; }
};

// Built once by readNetz and then only read; hKnoten holds indices into arrObjekte, so arrObjekte
// must not change after indexing.
struct TPlausiNetz
{
    QList<TPlausiObjekt> arrObjekte;
    QHash<QString, qsizetype> hKnoten; // node objects by Objektbezeichnung; the last one counts

    const TPlausiObjekt* Knoten(const QString& name) const
    {
        // Exact, untrimmed lookup; an empty name is never indexed and so always gives null.
        const auto it = hKnoten.constFind(name);
        return it == hKnoten.constEnd() ? nullptr : &arrObjekte.at(*it);
    }
};

namespace {

const QString csKante = QStringLiteral("Kante");

// A tiny allowance for numbers written with three decimals, so that a value exactly at a
// tolerance is no finding.
constexpr double crEps = 1e-6;

// A number of the document, read with the point; crFloatEmpty when not given.
double docNumber(const TXMLNode& parent, const QString& name)
{
    return DocumentNumber(GetChildStr(parent, name));
}

// A depth or size where "-1" is how older files say "unknown".
double docMeasure(const TXMLNode& parent, const QString& name)
{
    // Trimmed first, so " -1 " also means unknown; any other text goes through DocumentNumber.
    const QString text = GetChildStr(parent, name).trimmed();
    return text == QLatin1String("-1") ? crFloatEmpty : DocumentNumber(text);
}

QString m3(double v)
{
    // m3 formats heights and small tolerances, m2 formats lengths and distances.
    return FloatToString(3, v);
}
QString m2(double v)
{
    return FloatToString(2, v);
}

void readGeometrie(TPlausiObjekt& o)
{
    // Without Geometrie/Geometriedaten all three geometry lists stay empty; otherwise points and
    // Kanten come from the helpers for the whole object, and every Kante of every Polygon is
    // appended to arrPolyKanten.
    const TXMLNode daten = o.uATA.firstChildElement(QStringLiteral("Geometrie"))
                               .firstChildElement(QStringLiteral("Geometriedaten"));
    if (daten.isNull())
        return;
    o.arrPunkte = KnotenPunkte(o.uATA);
    o.arrKanten = ReadKanten(o.uATA);
    const TXMLNode polygone = daten.firstChildElement(QStringLiteral("Polygone"));
    for (TXMLNode poly = polygone.firstChildElement(QStringLiteral("Polygon")); poly;
         poly = poly.nextSiblingElement(QStringLiteral("Polygon")))
        for (TXMLNode k = poly.firstChildElement(csKante); k; k = k.nextSiblingElement(csKante))
            o.arrPolyKanten.append(ReadKante(k));
}

TPlausiNetz readNetz(const TXMLNode& root)
{
    // Objects keep file order, which becomes the order of the findings within each check; when two
    // nodes share a name, the later index overwrites the earlier one, so edges resolve to the last
    // node of that name.
    TPlausiNetz netz;
    const TXMLNode collective = FindATACollective(root);
    const QString csATA = QStringLiteral("AbwassertechnischeAnlage");
    for (TXMLNode ata = collective.firstChildElement(csATA); ata; ata = ata.nextSiblingElement(csATA)) {
        TPlausiObjekt o;
        o.uATA = ata;
        o.sName = GetChildStr(ata, QStringLiteral("Objektbezeichnung"));
        o.uKind = ReadATAKind(ata);
        o.sArt = ATAKindName(o.uKind);
        o.iLine = ata.lineNumber();
        // For node objects uKante stays null, so none of the Kante fields below are filled.
        if (o.uKind.iObjektart == ciObjektartKante)
            o.uKante = ata.firstChildElement(csKante);
        // One pass over the Kante children; when a child repeats, the later one overwrites the
        // earlier.
        for (TXMLNode c = o.uKante.firstChildElement(); c; c = c.nextSiblingElement()) {
            const QString name = c.localName();
            if (name == QLatin1String("KnotenZulauf"))
                o.sKnoten[0] = c.text();
            else if (name == QLatin1String("KnotenAblauf"))
                o.sKnoten[1] = c.text();
            else if (name == QLatin1String("SohlhoeheZulauf"))
                o.sSohle[0] = c.text();
            else if (name == QLatin1String("SohlhoeheAblauf"))
                o.sSohle[1] = c.text();
            else if (name == QLatin1String("Laenge"))
                o.sLaenge = c.text();
            else if (name == QLatin1String("Profil"))
                o.uProfil = c;
            else if (name == QLatin1String("Haltung"))
                o.uHaltung = c;
        }
        readGeometrie(o);
        // Only a Bauwerk records the structure it belongs to, and the last UebergeordnetesBauwerk
        // reference counts; P07 uses it to pass over a part lying within its structure.
        if (o.uKind.iObjektart == ciObjektartKnoten && o.uKind.iKnotenTyp == ciKnotenTypBauwerk)
            for (const TATARef& ref : ReadATARefs(ata))
                if (ref.sRolle == QLatin1String("UebergeordnetesBauwerk"))
                    o.sUebergeordnet = ref.sZiel;
        netz.arrObjekte.append(std::move(o));
        const TPlausiObjekt& added = netz.arrObjekte.last();
        // The index is taken from the stored element after the move, so size()-1 points at the
        // object just appended.
        if (added.IsKnoten() && !added.sName.isEmpty())
            netz.hKnoten.insert(added.sName, netz.arrObjekte.size() - 1);
    }
    return netz;
}

void add(QList<TPlausiFund>& out, const TPlausiObjekt& o, QStringView code, TPlausiStufe stufe, const QString& text)
{
    // Copies name, kind, Art and line into the finding, so the findings outlive the net they were
    // made from.
    out.append({code.toString(), stufe, o.sName, o.uKind, o.sArt, o.iLine, text});
}

// The last point of a node with that attribute ("DMP" lid, "SMP" bottom); null when none.
const TKoord* punktMit(const TPlausiObjekt& knoten, const QString& attribut)
{
    // The attribute is trimmed before SameString, so " DMP" in the file still matches.
    const TKoord* found = nullptr;
    for (const TKoord& p : knoten.arrPunkte)
        if (SameString(p.sPunktattributAbwasser.trimmed(), attribut))
            found = &p;
    return found;
}

// Horizontal distance of (x, y) to the segment a-b (to a when they coincide).
double segmentDistance(double x, double y, const TKoord& a, const TKoord& b)
{
    // t is the parameter that NearestOnSegment gives for a-b; the point a + t(b-a) is rebuilt here
    // to take its distance.
    const double t = NearestOnSegment(x, y, a, b);
    return std::hypot(x - (a.dX + t * (b.dX - a.dX)), y - (a.dY + t * (b.dY - a.dY)));
}

// Horizontal distance of (x, y) to the geometry of a node: its points and the edges of its
// outline (a Bauwerk drawn as a polygon is reached at its wall). Negative when the node has
// no position at all.
double distanceToKnoten(double x, double y, const TPlausiObjekt& knoten)
{
    // -1 means "nothing yet" and stays as the result when nothing has a position; since tolerances
    // are at least 0, P05 never reports such a node.
    double best = -1.0;
    auto take = [&best](double d) {
        if (best < 0.0 || d < best)
            best = d;
    };
    for (const TKoord& p : knoten.arrPunkte)
        if (HasPosition(p))
            take(std::hypot(x - p.dX, y - p.dY));
    // An edge with both ends counts as a segment; an edge with one end counts by that end alone.
    for (const QList<TKante>* list : {&knoten.arrKanten, &knoten.arrPolyKanten})
        for (const TKante& k : *list) {
            if (HasPosition(k) && HasPosition(k.uKaEnde))
                take(segmentDistance(x, y, k, k.uKaEnde));
            else if (HasPosition(k))
                take(std::hypot(x - k.dX, y - k.dY));
            else if (HasPosition(k.uKaEnde))
                take(std::hypot(x - k.uKaEnde.dX, y - k.uKaEnde.dY));
        }
    return best;
}

// The two ends of an edge object, in the names of its fields.
struct TEnde
{
    const char* sRolle; // "Zulauf" / "Ablauf"
    const char* sText;  // how the message names it
};
// Index 0 is Zulauf and 1 is Ablauf, the same order as sKnoten and sSohle.
constexpr TEnde caEnden[] = {{"Zulauf", "Zulaufknoten"}, {"Ablauf", "Ablaufknoten"}};

QString knotenName(const TPlausiObjekt& knoten)
{
    return QStringLiteral("%1 \"%2\"").arg(knoten.sArt, knoten.sName);
}

// ---- the checks ------------------------------------------------------------------------------

// P01: an edge names a node that the file does not hold.
void checkKnotenFehlt(const TPlausiNetz& netz, const TPlausiTol&, QList<TPlausiFund>& out)
{
    // A blank name is skipped, so a missing field is no finding here; the lookup uses the
    // untrimmed text, so " S1" does not find "S1".
    for (const TPlausiObjekt& o : netz.arrObjekte) {
        if (!o.IsKante())
            continue;
        for (int i = 0; i < 2; ++i) {
            const QString field = QStringLiteral("Knoten%1").arg(QLatin1String(caEnden[i].sRolle));
            const QString& name = o.sKnoten[i];
            if (name.trimmed().isEmpty() || netz.Knoten(name))
                continue;
            add(out, o, u"P01", stFehler,
                QStringLiteral("%1 \"%2\" ist kein Knoten (Schacht, Anschlusspunkt oder Bauwerk) der Datei.")
                    .arg(field, name));
        }
    }
}

// P02: an invert height above the lid of its node or too far below its bottom point.
void checkSohleKnoten(const TPlausiNetz& netz, const TPlausiTol& tol, QList<TPlausiFund>& out)
{
    for (const TPlausiObjekt& o : netz.arrObjekte) {
        if (!o.IsKante())
            continue;
        for (int i = 0; i < 2; ++i) {
            // Ends whose height is no number, or whose node is unknown, are passed over here.
            const double sohle = DocumentNumber(o.sSohle[i]);
            const TPlausiObjekt* knoten = netz.Knoten(o.sKnoten[i]);
            if (!IsGivenValue(sohle) || !knoten)
                continue;
            const QString field = QStringLiteral("Sohlhoehe%1").arg(QLatin1String(caEnden[i].sRolle));
            const TKoord* dmp = punktMit(*knoten, QStringLiteral("DMP"));
            const TKoord* smp = punktMit(*knoten, QStringLiteral("SMP"));
            // One finding per end at most: the lid test comes first, and the SMP test runs only
            // when it fails; e.g. SMP 98.000 with tolerance 0.100 and Sohle 97.850 is 0.150 below
            // and reported.
            if (dmp && IsGivenValue(dmp->dZ) && sohle > dmp->dZ + crEps)
                add(out, o, u"P02", stFehler,
                    QStringLiteral("%1 %2 liegt über der Deckelhöhe %3 von %4.")
                        .arg(field, m3(sohle), m3(dmp->dZ), knotenName(*knoten)));
            else if (smp && IsGivenValue(smp->dZ) && smp->dZ - sohle > tol.dSohleUnterSMP + crEps)
                add(out, o, u"P02", stFehler,
                    QStringLiteral("%1 %2 liegt %3 m unter der Sohle (SMP) %4 von %5 (erlaubt %6 m).")
                        .arg(field, m3(sohle), m3(smp->dZ - sohle), m3(smp->dZ), knotenName(*knoten),
                             m3(tol.dSohleUnterSMP)));
        }
    }
}

// P03: a Haltung that rises from its inlet to its outlet.
void checkGegengefaelle(const TPlausiNetz& netz, const TPlausiTol& tol, QList<TPlausiFund>& out)
{
    for (const TPlausiObjekt& o : netz.arrObjekte) {
        if (!o.IsHaltung())
            continue;
        const double zu = DocumentNumber(o.sSohle[0]);
        const double ab = DocumentNumber(o.sSohle[1]);
        // Only a rise beyond the tolerance counts: Zulauf 50.00, Ablauf 50.03 and tolerance 0.02
        // give 0.03 > 0.020001, a Hinweis.
        if (!IsGivenValue(zu) || !IsGivenValue(ab) || ab - zu <= tol.dGegengefaelle + crEps)
            continue;
        add(out, o, u"P03", stHinweis,
            QStringLiteral("Gegengefälle: SohlhoeheAblauf %1 liegt %2 m über SohlhoeheZulauf %3 (erlaubt %4 m).")
                .arg(m3(ab), m3(ab - zu), m3(zu), m3(tol.dGegengefaelle)));
    }
}

// P04: a stated length that does not fit the geometry. Laenge is the length of the edge's way
// (bottom to bottom, with its slope); DMPLaenge the horizontal distance of the two lids;
// Rohrlaenge the pipe alone, which is shorter than the way by the manholes' halves and only
// wrong when it is longer.
void checkLaenge(const TPlausiNetz& netz, const TPlausiTol& tol, QList<TPlausiFund>& out)
{
    // The larger of the fixed minimum and the percentage of the geometric length; with LaengeMin
    // 0.5 and LaengeProzent 2, a 100 m edge allows 2 m and a 10 m edge 0.5 m.
    auto allowed = [&tol](double geo) { return std::max(tol.dLaengeMin, std::fabs(geo) * tol.dLaengeProzent / 100.0); };
    for (const TPlausiObjekt& o : netz.arrObjekte) {
        if (!o.IsKante())
            continue;
        // Laenge and Rohrlaenge need the geometry length; the DMPLaenge test below runs even
        // without it.
        const double geo = KantenLaenge(o.arrKanten);
        if (IsGivenValue(geo)) {
            const double laenge = DocumentNumber(o.sLaenge);
            if (IsGivenValue(laenge) && std::fabs(laenge - geo) > allowed(geo) + crEps)
                add(out, o, u"P04", stHinweis,
                    QStringLiteral("Laenge %1 m weicht um %2 m von der Länge der Geometrie %3 m ab (erlaubt %4 m).")
                        .arg(m2(laenge), m2(std::fabs(laenge - geo)), m2(geo), m2(allowed(geo))));
            const double rohr = docNumber(o.uHaltung, QStringLiteral("Rohrlaenge"));
            // Only one direction is tested: a Rohrlaenge shorter than the geometry is expected,
            // and only a longer one beyond the allowance is reported.
            if (IsGivenValue(rohr) && rohr - geo > allowed(geo) + crEps)
                add(out, o, u"P04", stHinweis,
                    QStringLiteral("Rohrlaenge %1 m ist um %2 m länger als die Geometrie %3 m (erlaubt %4 m).")
                        .arg(m2(rohr), m2(rohr - geo), m2(geo), m2(allowed(geo))));
        }
        // Compared with the lid points of the two end nodes, independent of the edge's own
        // geometry.
        const double dmpLaenge = docNumber(o.uHaltung, QStringLiteral("DMPLaenge"));
        if (!IsGivenValue(dmpLaenge))
            continue;
        const TPlausiObjekt* zu = netz.Knoten(o.sKnoten[0]);
        const TPlausiObjekt* ab = netz.Knoten(o.sKnoten[1]);
        const TKoord* d1 = zu ? punktMit(*zu, QStringLiteral("DMP")) : nullptr;
        const TKoord* d2 = ab ? punktMit(*ab, QStringLiteral("DMP")) : nullptr;
        if (!d1 || !d2 || !HasPosition(*d1) || !HasPosition(*d2))
            continue;
        // Horizontal distance only; the Z of the lids does not enter.
        const double geoDMP = std::hypot(d2->dX - d1->dX, d2->dY - d1->dY);
        if (std::fabs(dmpLaenge - geoDMP) > allowed(geoDMP) + crEps)
            add(out, o, u"P04", stHinweis,
                QStringLiteral("DMPLaenge %1 m weicht um %2 m vom Abstand der Deckel (DMP) %3 m ab (erlaubt %4 m).")
                    .arg(m2(dmpLaenge), m2(std::fabs(dmpLaenge - geoDMP)), m2(geoDMP), m2(allowed(geoDMP))));
    }
}

// P05: an edge's geometry that starts or ends away from the node it names.
void checkKantenEnden(const TPlausiNetz& netz, const TPlausiTol& tol, QList<TPlausiFund>& out)
{
    for (const TPlausiObjekt& o : netz.arrObjekte) {
        if (!o.IsKante() || o.arrKanten.isEmpty())
            continue;
        // The start is the first Kante's start and the end the last Kante's uKaEnde, so only the
        // outer ends of an edge with several segments are tested.
        const TKoord* enden[2] = {&o.arrKanten.first(), &o.arrKanten.last().uKaEnde};
        for (int i = 0; i < 2; ++i) {
            const TEnde& e = caEnden[i];
            const TKoord& p = *enden[i];
            const TPlausiObjekt* knoten = netz.Knoten(o.sKnoten[i]);
            if (!knoten || !HasPosition(p))
                continue;
            // Distance to the nearest point or outline segment of the node, so an edge ending at
            // the wall of a Bauwerk drawn as a polygon is no finding.
            const double d = distanceToKnoten(p.dX, p.dY, *knoten);
            if (d > tol.dKnotenAbstand + crEps)
                add(out, o, u"P05", stFehler,
                    QStringLiteral("%1 der Geometrie liegt %2 m neben dem %3 %4 (erlaubt %5 m).")
                        .arg(i == 0 ? QStringLiteral("Der Anfang") : QStringLiteral("Das Ende"), m2(d),
                             QLatin1String(e.sText), knotenName(*knoten), m2(tol.dKnotenAbstand)));
        }
    }
}

// P06: a manhole depth that does not fit its lid and bottom heights.
void checkSchachttiefe(const TPlausiNetz& netz, const TPlausiTol& tol, QList<TPlausiFund>& out)
{
    for (const TPlausiObjekt& o : netz.arrObjekte) {
        // Only Schacht nodes carry a Schachttiefe to compare.
        if (!o.IsKnoten() || o.uKind.iKnotenTyp != ciKnotenTypSchacht)
            continue;
        // Read from Knoten/Schacht/Schachttiefe; a depth of "-1" is unknown and the manhole is
        // skipped.
        const double tiefe = docMeasure(o.uATA.firstChildElement(QStringLiteral("Knoten")).firstChildElement(QStringLiteral("Schacht")),
                                        QStringLiteral("Schachttiefe"));
        const TKoord* dmp = punktMit(o, QStringLiteral("DMP"));
        const TKoord* smp = punktMit(o, QStringLiteral("SMP"));
        if (!IsGivenValue(tiefe) || !dmp || !smp || !IsGivenValue(dmp->dZ) || !IsGivenValue(smp->dZ))
            continue;
        // Example: DMP 101.20 and SMP 98.70 give 2.50; a stated 2.60 differs by 0.10, which is a
        // Hinweis with a tolerance of 0.05.
        const double geo = dmp->dZ - smp->dZ;
        if (std::fabs(tiefe - geo) > tol.dSchachttiefe + crEps)
            add(out, o, u"P06", stHinweis,
                QStringLiteral("Schachttiefe %1 m, aber Deckelhöhe %2 − Sohlhöhe %3 = %4 m (Abweichung %5 m, "
                               "erlaubt %6 m).")
                    .arg(m2(tiefe), m3(dmp->dZ), m3(smp->dZ), m2(geo), m2(std::fabs(tiefe - geo)),
                         m2(tol.dSchachttiefe)));
    }
}

// P07: two different node objects on top of each other. A part of a structure (a pump, a weir)
// lies where its structure lies and is no finding. The points go into a grid of cells as wide
// as the tolerance, so each point meets only its neighbours.
void checkKnotenNah(const TPlausiNetz& netz, const TPlausiTol& tol, QList<TPlausiFund>& out)
{
    // The floor of 1e-6 keeps a zero tolerance from dividing by zero; because a cell is as wide as
    // the tolerance, any closer pair lies in the same or a neighbouring cell, which is why the 3x3
    // block is searched.
    const double cell = std::max(tol.dKnotenNah, 1e-6);
    struct TCellPoint
    {
        qsizetype iObjekt;
        double dX, dY;
    };
    // Cell coordinates mapped to the positioned points of the node objects handled so far.
    QHash<std::pair<qint64, qint64>, QList<TCellPoint>> grid;
    auto key = [cell](double x, double y) {
        // floor rather than truncation, so negative coordinates get their own cells: x = -0.3 with
        // cell width 1 is cell -1, not 0.
        return std::pair<qint64, qint64>(qint64(std::floor(x / cell)), qint64(std::floor(y / cell)));
    };
    // For each object the nearest earlier object it lies on (one finding per pair).
    QHash<std::pair<qsizetype, qsizetype>, double> pairs;
    // QHash has no fixed order, so the pairs are kept here as first found; the findings then
    // follow the file order of the later object.
    QList<std::pair<qsizetype, qsizetype>> order;
    // Each object is compared only with earlier ones, and its own points go into the grid
    // afterwards, so each pair is met from one side only.
    for (qsizetype i = 0; i < netz.arrObjekte.size(); ++i) {
        const TPlausiObjekt& o = netz.arrObjekte.at(i);
        if (!o.IsKnoten())
            continue;
        for (const TKoord& p : o.arrPunkte) {
            if (!HasPosition(p))
                continue;
            const auto [cx, cy] = key(p.dX, p.dY);
            for (qint64 dx = -1; dx <= 1; ++dx)
                for (qint64 dy = -1; dy <= 1; ++dy) {
                    const auto it = grid.constFind({cx + dx, cy + dy});
                    if (it == grid.constEnd())
                        continue;
                    for (const TCellPoint& q : *it) {
                        const TPlausiObjekt& other = netz.arrObjekte.at(q.iObjekt);
                        // A part and its structure are passed over in either direction, matched by
                        // the name in sUebergeordnet.
                        if (q.iObjekt == i || (!o.sUebergeordnet.isEmpty() && o.sUebergeordnet == other.sName) ||
                            (!other.sUebergeordnet.isEmpty() && other.sUebergeordnet == o.sName))
                            continue;
                        const double d = std::hypot(p.dX - q.dX, p.dY - q.dY);
                        // Strictly below the tolerance: a distance exactly at it is no finding.
                        if (d >= tol.dKnotenNah)
                            continue;
                        // The key is (earlier, later); when several points of the same two objects
                        // are close, the smallest distance is kept.
                        const std::pair<qsizetype, qsizetype> pr(q.iObjekt, i);
                        const auto found = pairs.find(pr);
                        if (found == pairs.end()) {
                            pairs.insert(pr, d);
                            order.append(pr);
                        } else if (d < *found) {
                            *found = d;
                        }
                    }
                }
        }
        for (const TKoord& p : o.arrPunkte)
            if (HasPosition(p))
                grid[key(p.dX, p.dY)].append({i, p.dX, p.dY});
    }
    // The finding goes to the later object and names the earlier one.
    for (const auto& pr : std::as_const(order)) {
        const TPlausiObjekt& other = netz.arrObjekte.at(pr.first);
        add(out, netz.arrObjekte.at(pr.second), u"P07", stHinweis,
            QStringLiteral("Der Knoten liegt %1 m neben %2 (weniger als %3 m).")
                .arg(m3(pairs.value(pr)), knotenName(other), m3(tol.dKnotenNah)));
    }
}

// P08: an object without any coordinates.
void checkOhneKoordinaten(const TPlausiNetz& netz, const TPlausiTol&, QList<TPlausiFund>& out)
{
    for (const TPlausiObjekt& o : netz.arrObjekte) {
        // Any positioned point, or any start, end or middle of a Kante or polygon edge, is enough;
        // only an object with none of these is reported.
        bool any = std::any_of(o.arrPunkte.cbegin(), o.arrPunkte.cend(), HasPosition);
        for (const QList<TKante>* list : {&o.arrKanten, &o.arrPolyKanten})
            for (const TKante& k : *list)
                any = any || HasPosition(k) || HasPosition(k.uKaEnde) || HasPosition(k.uKaMitte);
        if (!any)
            add(out, o, u"P08", stHinweis, QStringLiteral("Die Geometrie des Objekts hat keine Koordinaten."));
    }
}

// P09: a Haltung without profile height.
void checkProfilhoehe(const TPlausiNetz& netz, const TPlausiTol&, QList<TPlausiFund>& out)
{
    for (const TPlausiObjekt& o : netz.arrObjekte) {
        if (!o.IsHaltung())
            continue;
        const TXMLNode& profil = o.uProfil;
        const QString text = GetChildStr(profil, QStringLiteral("Profilhoehe")).trimmed();
        // An empty height or "-1" counts as missing; text that is no number and a value of zero
        // give their own messages.
        if (text.isEmpty() || text == QLatin1String("-1")) {
            add(out, o, u"P09", stFehler, QStringLiteral("Die Haltung hat keine Profilhoehe."));
            continue;
        }
        const double hoehe = DocumentNumber(text);
        if (!IsGivenValue(hoehe))
            add(out, o, u"P09", stFehler, QStringLiteral("Die Profilhoehe \"%1\" ist keine Zahl.").arg(text));
        else if (EqualsZero(hoehe))
            add(out, o, u"P09", stFehler, QStringLiteral("Die Profilhoehe der Haltung ist 0."));
    }
}

// P10: a connection point that no Leitung starts or ends at.
void checkAPOhneLeitung(const TPlausiNetz& netz, const TPlausiTol&, QList<TPlausiFund>& out)
{
    // Names at both ends of every Leitung; an Anschlusspunkt is matched by its exact
    // Objektbezeichnung.
    QSet<QString> reached;
    for (const TPlausiObjekt& o : netz.arrObjekte) {
        if (!o.IsKante() || o.uKind.iKantenTyp != ciKantenTypLeitung)
            continue;
        reached.insert(o.sKnoten[0]);
        reached.insert(o.sKnoten[1]);
    }
    for (const TPlausiObjekt& o : netz.arrObjekte)
        if (o.IsKnoten() && o.uKind.iKnotenTyp == ciKnotenTypAP && !reached.contains(o.sName))
            add(out, o, u"P10", stHinweis,
                QStringLiteral("Keine Leitung beginnt oder endet an diesem Anschlusspunkt."));
}

// RunPlausiChecks runs the checks in this order, so findings come grouped from P01 to P10; code
// and level here describe each check for PlausiChecks, while each finding sets its own level.
const TPlausiCheck caChecks[] = {
    {u"P01", stFehler, u"Kante nennt einen Knoten, den es nicht gibt", checkKnotenFehlt},
    {u"P02", stFehler, u"Sohlhöhe über dem Deckel oder unter der Sohle des Knotens", checkSohleKnoten},
    {u"P03", stHinweis, u"Haltung mit Gegengefälle", checkGegengefaelle},
    {u"P04", stHinweis, u"Länge passt nicht zur Geometrie", checkLaenge},
    {u"P05", stFehler, u"Geometrie der Kante beginnt oder endet neben ihrem Knoten", checkKantenEnden},
    {u"P06", stHinweis, u"Schachttiefe passt nicht zu Deckel- und Sohlhöhe", checkSchachttiefe},
    {u"P07", stHinweis, u"Zwei Knoten liegen aufeinander", checkKnotenNah},
    {u"P08", stHinweis, u"Objekt ohne Koordinaten", checkOhneKoordinaten},
    {u"P09", stFehler, u"Haltung ohne Profilhöhe", checkProfilhoehe},
    {u"P10", stHinweis, u"Anschlusspunkt ohne Leitung", checkAPOhneLeitung},
};

} // namespace

std::span<const TPlausiKey> PlausiKeys()
{
    // ReadPlausiTol and WritePlausiTol both walk this table, so a key added here is read and
    // written with its TPlausiTol member.
    static const TPlausiKey keys[] = {
        {"SohleUnterSMP", &TPlausiTol::dSohleUnterSMP, "Sohlhöhe unter der Schachtsohle (SMP) bis", "m"},
        {"Gegengefaelle", &TPlausiTol::dGegengefaelle, "Gegengefälle einer Haltung bis", "m"},
        {"LaengeProzent", &TPlausiTol::dLaengeProzent, "Länge gegen Geometrie: Abweichung bis", "%"},
        {"LaengeMin", &TPlausiTol::dLaengeMin, "Länge gegen Geometrie: mindestens erlaubt", "m"},
        {"KnotenAbstand", &TPlausiTol::dKnotenAbstand, "Anfang/Ende der Kante neben ihrem Knoten bis", "m"},
        {"Schachttiefe", &TPlausiTol::dSchachttiefe, "Schachttiefe gegen Deckel- minus Sohlhöhe bis", "m"},
        {"KnotenNah", &TPlausiTol::dKnotenNah, "Zwei Knoten aufeinander unter", "m"}};
    return keys;
}

TPlausiTol ReadPlausiTol(const TVelaIniFile& ini)
{
    const TPlausiTol defaults;
    TPlausiTol tol;
    const QString section = QString::fromLatin1(csPlausiSection);
    for (const TPlausiKey& k : PlausiKeys()) {
        // Read with three decimals, with the built-in default as fallback for an absent key.
        const double value = ini.ReadFloat(section, QString::fromLatin1(k.sKey), 3, defaults.*k.pField);
        // A negative, infinite or NaN value also falls back to the default, so every tolerance is
        // finite and at least 0.
        tol.*k.pField = std::isfinite(value) && value >= 0.0 ? value : defaults.*k.pField;
    }
    return tol;
}

void WritePlausiTol(TVelaIniFile& ini, const TPlausiTol& tol)
{
    const QString section = QString::fromLatin1(csPlausiSection);
    // Written with three decimals, as ReadPlausiTol reads them.
    for (const TPlausiKey& k : PlausiKeys())
        ini.WriteFloat(section, QString::fromLatin1(k.sKey), 3, tol.*k.pField);
}

TPlausiTol PlausiTolFromEnv()
{
    // Without the environment or its ini file, the built-in defaults apply.
    return Env && Env->fIniFile ? ReadPlausiTol(*Env->fIniFile) : TPlausiTol();
}

QString PlausiStufeText(TPlausiStufe stufe)
{
    return stufe == stFehler ? QStringLiteral("Fehler") : QStringLiteral("Hinweis");
}

std::span<const TPlausiCheck> PlausiChecks()
{
    return caChecks;
}

QList<TPlausiFund> RunPlausiChecks(const TXMLNode& root, const TPlausiTol& tol)
{
    QList<TPlausiFund> funde;
    // A null root gives no findings and no log line.
    if (root.isNull())
        return funde;
    const TPlausiNetz netz = readNetz(root);
    for (const TPlausiCheck& check : caChecks)
        check.fn(netz, tol, funde);
    // Only Fehler are counted; the Hinweise are the rest of the list.
    const auto fehler = std::count_if(funde.cbegin(), funde.cend(), [](const TPlausiFund& f) { return f.Stufe == stFehler; });
    Prot0(QStringLiteral("Plausibilitätsprüfung: %1 Objekte, %2 Fehler, %3 Hinweise")
              .arg(netz.arrObjekte.size())
              .arg(fehler)
              .arg(funde.size() - fehler),
          esProg);
    return funde;
}

bool PlausiHatFehler(const QList<TPlausiFund>& funde)
{
    return std::any_of(funde.cbegin(), funde.cend(), [](const TPlausiFund& f) { return f.Stufe == stFehler; });
}

QString PlausiLine(const TPlausiFund& fund)
{
    return QStringLiteral("%1: %2: %3 %4 %5")
        .arg(fund.iLine)
        .arg(fund.sObjektbezeichnung, fund.sCode, PlausiStufeText(fund.Stufe), fund.sMeldung);
}

QList<std::pair<QString, int>> PlausiFehlerObjekte(const QList<TPlausiFund>& funde)
{
    // Each object once, in the order of its first Fehler; Hinweise are ignored. Pairing the name
    // with Objektart keeps a node and an edge of the same name apart.
    QList<std::pair<QString, int>> result;
    QSet<std::pair<QString, int>> seen;
    for (const TPlausiFund& f : funde) {
        const std::pair<QString, int> key(f.sObjektbezeichnung, f.uKind.iObjektart);
        if (f.Stufe == stFehler && !seen.contains(key)) {
            seen.insert(key);
            result.append(key);
        }
    }
    return result;
}

QByteArray PlausiCSV(const QList<TPlausiFund>& funde)
{
    // Semicolon-separated with CRLF line ends; name, Art and message go through DelimitedField,
    // while line number, code and level hold no separator.
    QString text = QStringLiteral("Zeile;Objektbezeichnung;Art;Code;Stufe;Meldung\r\n");
    for (const TPlausiFund& f : funde)
        text += QStringList{QString::number(f.iLine), DelimitedField(f.sObjektbezeichnung), DelimitedField(f.sArt), f.sCode,
                            PlausiStufeText(f.Stufe), DelimitedField(f.sMeldung)}
                    .join(QLatin1Char(';')) +
                QStringLiteral("\r\n");
    // The UTF-8 byte order mark comes first, so programs reading the file take the text as UTF-8.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool WritePlausiCSV(const QString& path, const QList<TPlausiFund>& funde, QString& error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file as it was.
    QSaveFile file(path);
    // The steps stop at the first failure, and the file's errorString gives the reason in the
    // message.
    if (!file.open(QIODevice::WriteOnly) || file.write(PlausiCSV(funde)) < 0 || !file.commit()) {
        error = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2").arg(path, file.errorString());
        Prot0(error, esErr);
        return false;
    }
    Prot0(QStringLiteral("Plausibilitätsprüfung: %1 Befunde nach %2 geschrieben").arg(funde.size()).arg(path), esProg);
    return true;
}
