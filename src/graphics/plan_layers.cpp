/*
 * Turns the AbwassertechnischeAnlage elements of the XML document and the surveyed coordinates
 * into the nine drawing layers of the plan, and keeps a TPlanIndex beside them for picking,
 * counting and the view extent. TPlanPainter reads one object at a time into a TPlanObjectDraw,
 * which PaintPlanGeometrie or UpdatePlanGeometrie store in the index; assemble then redraws the
 * geometry layers from all stored objects, and CalcPlanExtent derives the extent from those
 * objects and the coordinate positions. Layer indices, counters and colours are all addressed by
 * position in caLayerDefs, so the layers must have that table's names in that order, which
 * isPlanLayers checks and MakePlanLayers produces. The picture and the PDF are rendered from the
 * layers through a transform fitted to that extent.
 */
#include "graphics/plan_layers.h"

#include "frame/conversions.h"
#include "frame/log.h"
#include "geometry/derivations.h"
#include "geometry/geometriedaten.h"
#include "model/xml_document.h"
#include "settings/para.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <vector>

namespace {

// One row of the layer table; its index in caLayerDefs is the layer index used throughout this
// file.
struct TLayerDef
{
    const char* sName;
    TPntType PntStyle;
    bool bLabels;
};

// Name, point symbol and whether labels are on at the start, per layer.
constexpr TLayerDef caLayerDefs[ciPlanLayerCount] = {
    {"Koord", ptPlus3, false},  {"Schacht", ptDMP, false},   {"AP", ptCircle1, false},
    {"Haltung", ptPixel, true}, {"Leitung", ptPixel, true},  {"Rinne", ptPixel, true},
    {"Gerinne", ptPixel, true}, {"Bauwerk", ptRect3, false}, {"Unbekannt", ptPixel, true},
};

// Lets BuildPlanLayers keep layers that already have the plan's layout; they are rebuilt only when
// the count or any name in order differs.
bool isPlanLayers(const TGeoLayers& layers)
{
    if (layers.LayerCount() != ciPlanLayerCount)
        return false;
    for (int i = 0; i < ciPlanLayerCount; ++i)
        if (layers.GetLayerName(i) != QLatin1String(caLayerDefs[i].sName))
            return false;
    return true;
}

// A position counts when easting and northing are given; 0/0 is what a record without a
// position holds, never a surveyed place.
bool positionGiven(double x, double y)
{
    // Example: (0, 5) counts and (0, 0) does not; a position whose easting is not given fails
    // whatever the northing holds.
    return PlanValueGiven(x) && PlanValueGiven(y) && !(EqualsZero(x) && EqualsZero(y));
}

// The object being read: what the layers and labels need of it.
struct TPlanATA
{
    QString sName;
    // -1 marks a missing or unreadable Objektart; point clamps such negative values to 0 when it
    // copies them into a TPnt.
    int iObjektart = -1;
    int iKnotenTyp = -1;
    int iKantenTyp = -1;
    int iGeoObjektart = 0;
    // Stays plUnknown unless the KnotenTyp or KantenTyp maps to a layer, so an unmatched object
    // lands on the Unknown layer.
    int iLayer = plUnknown;
    // Invert heights of the whole run; while they are crFloatEmpty, addLine falls back to the
    // heights of the edge's own points.
    double dSohleZulauf = crFloatEmpty;
    double dSohleAblauf = crFloatEmpty;
    QString sMaterial;
    QString sDimension;
    bool bFehler = false; // the content checks found a Fehler in it
};

// Declared ahead because childNumber uses it before its definition below.
double numberText(const QString& text);

double childNumber(const TXMLNode& parent, const QString& name)
{
    return numberText(GetChildStr(parent, name));
}

// An empty child gives def without parsing; otherwise StringToInteger decides, with def as its
// fallback.
int childInt(const TXMLNode& parent, const QString& name, int def)
{
    const QString text = GetChildStr(parent, name).trimmed();
    return text.isEmpty() ? def : StringToInteger(text, def);
}

// Reads one AbwassertechnischeAnlage into a TPlanObjectDraw. The same painter serves many objects,
// so Object resets fDraw first and every other member only appends to it.
class TPlanPainter
{
public:
    explicit TPlanPainter(const TPlanSettings& settings) : fSettings(settings) {}

    TPlanObjectDraw Object(const TXMLNode& ata);

private:
    TPnt point(const TPlanATA& a, const TXMLNode& node, int role) const;
    void knoten(const TPlanATA& a, const TXMLNode& knoten);
    void kanten(const TPlanATA& a, const TXMLNode& kanten);
    void polygone(const TPlanATA& a, const TXMLNode& polygone);
    // One edge: its three points; false when start or end has no position.
    struct TEdge
    {
        TPnt uStart, uEnde, uMitte;
        // Each flag is true only when that child exists and positionGiven accepts its position; a
        // missing child leaves a default point.
        bool bStart = false, bEnde = false, bMitte = false;
    };
    TEdge readEdge(const TPlanATA& a, const TXMLNode& kante);
    void addLine(const TPlanATA& a, const TEdge& e, bool single, bool polygon);
    void addArc(const TPlanATA& a, const TEdge& e, const QString& text)
    {
        TLine arc;
        arc.sNr = text;
        // Centre, start, end is the vertex order TLine prescribes for an arc; the label takes the
        // stroke colour.
        arc.arrPnt = {e.uMitte, e.uStart, e.uEnde};
        arc.cColor = arc.cNr = colourOf(a, false, false);
        fDraw.arrArcs.append(arc);
    }
    // An edge whose label shows an error, then the object being edited, then an object with a
    // Fehler of the content checks have their own colour; invalid leaves it to the layer.
    QColor colourOf(const TPlanATA& a, bool active, bool labelError) const
    {
        if (labelError)
            return fSettings.cKanteErr;
        if (active)
            return fSettings.cActive;
        return a.bFehler ? fSettings.cKanteErr : QColor();
    }

    // Held by reference: the settings must outlive the painter, which the callers keep local to
    // the loop that uses it.
    const TPlanSettings& fSettings;
    TPlanObjectDraw fDraw;
};

// The position, height and attribute of a point element, read in one pass over its children.
struct TPunktValues
{
    // crFloatEmpty until the matching child is read, so an absent coordinate stays marked as not
    // given.
    double dX = crFloatEmpty;
    double dY = crFloatEmpty;
    double dZ = crFloatEmpty;
    QString sAttribut;
};

// Numbers of the document are written with the point; a comma is taken as well. Read without
// the locale machinery: a large network holds hundreds of thousands of them.
double numberText(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return crFloatEmpty;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    // A non-finite result counts as no number, the same as unreadable text.
    return ok && std::isfinite(v) ? v : crFloatEmpty;
}

TPunktValues readPunkt(const TXMLNode& node)
{
    TPunktValues v;
    // One pass over the children: each known name overwrites its value, so a repeated child leaves
    // the last one.
    for (TXMLNode c = node.firstChildElement(); c; c = c.nextSiblingElement()) {
        const QString name = c.localName();
        if (name == QLatin1String("Rechtswert"))
            v.dX = numberText(c.text());
        else if (name == QLatin1String("Hochwert"))
            v.dY = numberText(c.text());
        else if (name == QLatin1String("Punkthoehe"))
            v.dZ = numberText(c.text());
        else if (name == QLatin1String("PunktattributAbwasser"))
            v.sAttribut = c.text().trimmed();
    }
    return v;
}

TPnt TPlanPainter::point(const TPlanATA& a, const TXMLNode& node, int role) const
{
    const TPunktValues k = readPunkt(node);
    TPnt p;
    p.sNr = a.sName;
    p.sParentNr = a.sName;
    p.dX = k.dX;
    p.dY = k.dY;
    // An absent height is stored as crFloatEmpty whatever form it had, so later checks see one
    // marker.
    p.dZ = PlanValueGiven(k.dZ) ? k.dZ : crFloatEmpty;
    p.sAttribut = k.sAttribut;
    // An attribute naming a point type picks the symbol; any other text gives ptUnknown, which
    // knoten replaces by the layer's symbol.
    p.PntType = StrToPntType(p.sAttribut);
    // Negative markers for missing values (-1) become 0 in the unsigned fields.
    p.GeoObjektArt = quint32(std::max(0, a.iGeoObjektart));
    p.ObjektArt = quint32(std::max(0, a.iObjektart));
    p.KnotenTyp = quint32(std::max(0, a.iKnotenTyp));
    p.KantenTyp = quint32(std::max(0, a.iKantenTyp));
    p.KantePnt = role;
    return p;
}

TPlanObjectDraw TPlanPainter::Object(const TXMLNode& ata)
{
    // The painter is reused, so the previous object's drawing is cleared here.
    fDraw = TPlanObjectDraw();
    TPlanATA a;
    a.sName = GetChildStr(ata, QStringLiteral("Objektbezeichnung")).trimmed();
    a.iObjektart = childInt(ata, QStringLiteral("Objektart"), -1);
    // The Fehler set is keyed by name and Objektart together; with an empty set no lookup is made.
    a.bFehler = !fSettings.setFehler.isEmpty() && fSettings.setFehler.contains({a.sName, a.iObjektart});
    // Only one of Knoten and Kante is read: an object holding both is taken as a node.
    if (const TXMLNode knoten = ata.firstChildElement(QStringLiteral("Knoten"))) {
        a.iKnotenTyp = childInt(knoten, QStringLiteral("KnotenTyp"), -1);
        switch (a.iKnotenTyp) {
        case ciKnotenTypSchacht:
            a.iLayer = plSchacht;
            break;
        case ciKnotenTypAP:
            a.iLayer = plAP;
            break;
        case ciKnotenTypBauwerk:
            a.iLayer = plBauwerk;
            break;
        default:
            break;
        }
    } else if (const TXMLNode kante = ata.firstChildElement(QStringLiteral("Kante"))) {
        a.iKantenTyp = childInt(kante, QStringLiteral("KantenTyp"), -1);
        switch (a.iKantenTyp) {
        case ciKantenTypHaltung:
            a.iLayer = plHaltung;
            break;
        case ciKantenTypLeitung:
            a.iLayer = plLeitung;
            break;
        case ciKantenTypRinne:
            a.iLayer = plRinne;
            break;
        case ciKantenTypGerinne:
            a.iLayer = plGerinne;
            break;
        default:
            break;
        }
        a.dSohleZulauf = childNumber(kante, QStringLiteral("SohlhoeheZulauf"));
        a.dSohleAblauf = childNumber(kante, QStringLiteral("SohlhoeheAblauf"));
        a.sMaterial = GetChildStr(kante, QStringLiteral("Material")).trimmed();
        if (const TXMLNode profil = kante.firstChildElement(QStringLiteral("Profil"))) {
            const int art = childInt(profil, QStringLiteral("Profilart"), -1);
            const QString breite = GetChildStr(profil, QStringLiteral("Profilbreite")).trimmed();
            const QString hoehe = GetChildStr(profil, QStringLiteral("Profilhoehe")).trimmed();
            // Profilart 0 shows the width alone, even when it is empty; a positive Profilart needs
            // a width and gives, for example, "300/450" from width 300 and height 450, or "300"
            // without a height. A negative or missing Profilart leaves no dimension.
            if (art == 0)
                a.sDimension = breite;
            else if (art > 0 && !breite.isEmpty())
                a.sDimension = hoehe.isEmpty() ? breite : breite + QLatin1Char('/') + hoehe;
        }
    }
    // Name, Objektart and layer are set before the geometry checks, so an object without Geometrie
    // still counts on its layer in assemble.
    fDraw.sName = a.sName;
    fDraw.iObjektart = a.iObjektart;
    fDraw.iLayer = a.iLayer;

    const TXMLNode geometrie = ata.firstChildElement(QStringLiteral("Geometrie"));
    if (!geometrie)
        return fDraw;
    // Read before the geometry children so that every point built below carries it.
    a.iGeoObjektart = childInt(geometrie, QStringLiteral("GeoObjektart"), 0);
    const TXMLNode daten = geometrie.firstChildElement(QStringLiteral("Geometriedaten"));
    if (!daten)
        return fDraw;
    // Children are taken in document order, so points, lines and arcs are appended in that order
    // too.
    for (TXMLNode child = daten.firstChildElement(); child; child = child.nextSiblingElement()) {
        const QString name = child.localName();
        if (name == QLatin1String("Knoten"))
            knoten(a, child);
        else if (name == QLatin1String("Kanten"))
            kanten(a, child);
        else if (name == QLatin1String("Polygone"))
            polygone(a, child);
    }
    // The reference position is the first point the box takes, since later points find the box
    // non-empty; CalcPlanExtent uses it as the object's one position for its quantiles.
    const auto add = [this](const TPnt& p) {
        if (fDraw.uBox.bEmpty) {
            fDraw.dRefX = p.dX;
            fDraw.dRefY = p.dY;
        }
        fDraw.uBox.Add(p.dX, p.dY);
    };
    for (const TPnt& p : std::as_const(fDraw.arrPoints))
        add(p);
    for (const QList<TLine>* lines : {&fDraw.arrLines, &fDraw.arrArcs})
        for (const TLine& l : *lines)
            for (const TPnt& p : l.arrPnt)
                add(p);
    return fDraw;
}

void TPlanPainter::knoten(const TPlanATA& a, const TXMLNode& knoten)
{
    // Only a node object matches the edited node; the edited name is trimmed because names read
    // from the document were trimmed too.
    const bool active = a.iObjektart == ciObjektartKnoten && fSettings.iActObjektArt == ciObjektartKnoten &&
                        !a.sName.isEmpty() && a.sName == fSettings.sActNr.trimmed();
    // Indexed by the object's layer, so a node of an unmapped KnotenTyp gets the Unknown layer's
    // symbol.
    const TPntType style = caLayerDefs[a.iLayer].PntStyle;
    for (TXMLNode punkt = knoten.firstChildElement(QStringLiteral("Punkt")); punkt;
         punkt = punkt.nextSiblingElement(QStringLiteral("Punkt"))) {
        TPnt p = point(a, punkt, ciKantePntKnoten);
        // A Punkt without a usable position is left out of drawing and picking alike.
        if (!positionGiven(p.dX, p.dY))
            continue;
        if (p.PntType == ptUnknown)
            p.PntType = style;
        p.cColor = colourOf(a, active, false);
        p.bActive = active;
        fDraw.arrPoints.append(p);
        // p.sNr is the object's name, so each drawn point of a named object can be picked and
        // resolves to that object.
        if (!p.sNr.isEmpty())
            fDraw.arrPickPnts.append(p);
    }
}

TPlanPainter::TEdge TPlanPainter::readEdge(const TPlanATA& a, const TXMLNode& kante)
{
    TEdge e;
    // A missing child returns early, leaving the point default and its flag false.
    const auto read = [&](const QString& name, int role, TPnt& p, bool& given) {
        const TXMLNode node = kante.firstChildElement(name);
        if (!node)
            return;
        p = point(a, node, role);
        given = positionGiven(p.dX, p.dY);
    };
    read(QStringLiteral("Start"), ciKantePntStart, e.uStart, e.bStart);
    read(QStringLiteral("Ende"), ciKantePntEnde, e.uEnde, e.bEnde);
    read(QStringLiteral("Mitte"), ciKantePntMitte, e.uMitte, e.bMitte);
    // The pick line is the straight chord from start to end, also for an arc, and polygon edges
    // get one as well.
    if (e.bStart && e.bEnde) {
        TLine line;
        line.sNr = a.sName;
        line.arrPnt = {e.uStart, e.uEnde};
        fDraw.arrPickLines.append(line);
    }
    return e;
}

void TPlanPainter::addLine(const TPlanATA& a, const TEdge& e, bool single, bool polygon)
{
    TLine line;
    line.arrPnt = {e.uStart, e.uEnde};
    // cColor stays invalid for the layer's colour, so that the layer alone says it.
    if (a.iObjektart == ciObjektartKnoten && polygon) {
        // The outline of a structure or manhole has no flow direction: no label, no slope.
        line.cColor = line.cNr = colourOf(a, false, false);
        fDraw.arrLines.append(line);
        return;
    }
    // Example: one straight edge with SohlhoeheZulauf 100.50 and SohlhoeheAblauf 100.30 takes
    // those heights; each edge of a longer run, and any polygon edge, uses the heights of its own
    // points.
    const bool sohlen =
        single && !polygon && PlanValueGiven(a.dSohleZulauf) && PlanValueGiven(a.dSohleAblauf);
    const double hStart = sohlen ? a.dSohleZulauf : e.uStart.dZ;
    const double hEnde = sohlen ? a.dSohleAblauf : e.uEnde.dZ;
    const TPlanEdgeLabel label =
        PlanEdgeLabel(a.sName, e.uStart, e.uEnde, hStart, hEnde, a.sMaterial, a.sDimension, fSettings);
    line.sNr = label.sText;
    // Only an edge object outside a polygon can be the edited edge.
    const bool active = !polygon && a.iObjektart == ciObjektartKante &&
                        fSettings.iActObjektArt == ciObjektartKante && !a.sName.isEmpty() &&
                        a.sName == fSettings.sActNr.trimmed();
    // A label error outranks the active colour, so an edited edge with a bad slope is still drawn
    // in the error colour.
    line.cColor = colourOf(a, active, label.bError);
    if (!active || label.bError) // the label of the object being edited keeps the layer's colour
        line.cNr = line.cColor;
    line.bActive = active;
    fDraw.arrLines.append(line);
}

void TPlanPainter::kanten(const TPlanATA& a, const TXMLNode& kanten)
{
    const QList<TXMLNode> list = kanten.childElements(QStringLiteral("Kante"));
    // The invert heights of the object belong to the whole run from inlet to outlet: they
    // give the slope of an edge only when that edge is the whole run.
    int straight = 0;
    QList<TEdge> edges;
    edges.reserve(list.size());
    for (const TXMLNode& kante : list) {
        edges.append(readEdge(a, kante));
        straight += edges.last().bMitte ? 0 : 1;
    }
    // Example: two straight edges give single false, and so does one arc alone, whose straight
    // count is 0.
    const bool single = edges.size() == 1 && straight == 1;
    for (const TEdge& e : std::as_const(edges)) {
        // An edge lacking a start or end position still counted towards single above but is not
        // drawn.
        if (!e.bStart || !e.bEnde)
            continue;
        if (e.bMitte) {
            addArc(a, e, a.sName);
        } else {
            addLine(a, e, single, false);
        }
    }
}

void TPlanPainter::polygone(const TPlanATA& a, const TXMLNode& polygone)
{
    for (TXMLNode polygon = polygone.firstChildElement(QStringLiteral("Polygon")); polygon;
         polygon = polygon.nextSiblingElement(QStringLiteral("Polygon"))) {
        // A Polygonart outside 1 to 3 is logged, yet its edges are still drawn; only 2 closes the
        // outline below.
        const int art = childInt(polygon, QStringLiteral("Polygonart"), -1);
        if (art < 1 || art > 3)
            Prot0(QStringLiteral("Error on Polygonart"), esErr);
        bool first = true;
        TEdge firstEdge;
        TEdge lastEdge;
        for (TXMLNode kante = polygon.firstChildElement(QStringLiteral("Kante")); kante;
             kante = kante.nextSiblingElement(QStringLiteral("Kante"))) {
            // First and last edge are kept even without positions; the closing line checks their
            // flags itself.
            const TEdge e = readEdge(a, kante);
            if (first) {
                firstEdge = e;
                first = false;
            }
            lastEdge = e;
            if (!e.bStart || !e.bEnde)
                continue;
            if (e.bMitte) {
                addArc(a, e, QString());
            } else {
                addLine(a, e, false, true);
            }
        }
        // A closed polygon: the closing line without a label.
        if (art == 2 && !first && lastEdge.bEnde && firstEdge.bStart) {
            TLine line;
            line.arrPnt = {lastEdge.uEnde, firstEdge.uStart};
            line.cColor = line.cNr = colourOf(a, false, false);
            fDraw.arrLines.append(line);
        }
    }
}

} // namespace

QString PlanLayerName(int layer)
{
    // A layer outside the table gives an empty name.
    return layer >= 0 && layer < ciPlanLayerCount ? QString::fromLatin1(caLayerDefs[layer].sName) : QString();
}

TPlanSettings::TPlanSettings()
{
    // Each layer's label colour starts equal to its stroke colour.
    const quint32 colors[ciPlanLayerCount] = {ccCrvKoord,   ccCrvSchacht, ccCrvAP,
                                              ccCrvHaltung, ccCrvLeitung, ccCrvRinne,
                                              ccCrvGerinne, ccCrvBauwerk, ccCrvUnknown};
    for (int i = 0; i < ciPlanLayerCount; ++i) {
        acLayer[std::size_t(i)] = ColorToQColor(colors[i]);
        acLayerNum[std::size_t(i)] = ColorToQColor(colors[i]);
    }
    cActive = ColorToQColor(ccActivePnt);
    cKanteErr = ColorToQColor(ccGraphErr);
    cGraphBK = ColorToQColor(ccGraphBK);
    cGraphFrame = ColorToQColor(ccGraphFrame);
}

TPlanSettings TPlanSettings::FromPara(const TPara& para)
{
    TPlanSettings s;
    // Every colour and label switch is taken from the parameters; the defaults of the constructor
    // only survive for fields not set here.
    s.cGraphBK = ColorToQColor(para.cGraphBK);
    s.cGraphFrame = ColorToQColor(para.cGraphFrame);
    s.cActive = ColorToQColor(para.cCrvActivePnt);
    s.cKanteErr = ColorToQColor(para.cCrvKanteErr);
    const quint32 colors[ciPlanLayerCount] = {para.cCrvKoord,   para.cCrvSchacht, para.cCrvAP,
                                              para.cCrvHaltung, para.cCrvLeitung, para.cCrvRinne,
                                              para.cCrvGerinne, para.cCrvBauwerk, para.cCrvUnknown};
    const quint32 nums[ciPlanLayerCount] = {para.cCrvKoordNum,   para.cCrvSchachtNum, para.cCrvAPNum,
                                            para.cCrvHaltungNum, para.cCrvLeitungNum, para.cCrvRinneNum,
                                            para.cCrvGerinneNum, para.cCrvBauwerkNum, para.cCrvUnknownNum};
    for (int i = 0; i < ciPlanLayerCount; ++i) {
        s.acLayer[std::size_t(i)] = ColorToQColor(colors[i]);
        s.acLayerNum[std::size_t(i)] = ColorToQColor(nums[i]);
    }
    s.bGrafikNummer = para.bGrafikNummer;
    s.bGrafikLaenge3D = para.bGrafikLaenge3D;
    s.bGrafikLaenge2D = para.bGrafikLaenge2D;
    s.bGrafikGefaelle = para.bGrafikGefaelle;
    s.bGrafikGefaellePromille = para.bGrafikGefaellePromille;
    s.bGrafikMaterial = para.bGrafikMaterial;
    s.bGrafikDimension = para.bGrafikDimension;
    s.dGraphBorder = para.dGraphBorder;
    return s;
}

void MakePlanLayers(TGeoLayers& layers, const TPlanSettings& settings)
{
    // Existing layers and their contents are removed before the nine are made again in table
    // order.
    layers.DeleteAllLayers();
    for (int i = 0; i < ciPlanLayerCount; ++i) {
        const TLayerDef& d = caLayerDefs[i];
        const int h = layers.MakeLayer(QString::fromLatin1(d.sName), settings.acLayer[std::size_t(i)],
                                       settings.acLayerNum[std::size_t(i)], 1, Qt::SolidLine, true);
        // The table's symbol and label switch are set per layer right after it is made.
        layers.SetPntStyle(h, d.PntStyle);
        layers.SetLayerShowText(h, d.bLabels);
    }
}

void ApplyPlanColors(TGeoLayers& layers, const TPlanSettings& settings)
{
    // Addresses layers by table index and stops at the layers that exist, so a shorter layer list
    // only gets its first colours.
    for (int i = 0; i < ciPlanLayerCount && i < layers.LayerCount(); ++i) {
        layers.SetLayerColor(i, settings.acLayer[std::size_t(i)]);
        layers.SetLayerTextColor(i, settings.acLayerNum[std::size_t(i)]);
    }
}

namespace {

void paintKoord(TGeoLayers& layers, const TKoordArray& koords, TPlanIndex& index)
{
    // The layer and the position list are cleared together, so repeated calls do not pile up
    // positions.
    layers.DeleteAllLayerPoints(plKoord);
    index.uKoordPositions.clear();
    for (qsizetype i = 0; i < koords.size(); ++i) {
        const TKoord& k = koords.at(i);
        if (!positionGiven(k.dX, k.dY))
            continue;
        const double z = PlanValueGiven(k.dZ) ? k.dZ : crFloatEmpty;
        const QString nummer = k.sNummer.trimmed();
        // Each coordinate is drawn with the Plus3 symbol, set here explicitly.
        layers.AddPointText(plKoord, k.dX, k.dY, z, ptPlus3, nummer, QString());
        TPnt p;
        p.sNr = nummer;
        p.dX = k.dX;
        p.dY = k.dY;
        // Only number and position are kept: CalcPlanExtent needs the position, and the number
        // names a stray coordinate in its log.
        index.uKoordPositions.append(p);
    }
}

} // namespace

void PaintPlanKoord(TGeoLayers& layers, const TKoordArray& koords, TPlanIndex& index)
{
    paintKoord(layers, koords, index);
    // The coordinates take part in the extent together with the objects already stored, so it is
    // recomputed here.
    CalcPlanExtent(index);
}

namespace {

// The geometry layers, the picking lists, the counts and the extent from the drawn objects.
void assemble(TGeoLayers& layers, TPlanIndex& index)
{
    // The Koord layer is left alone; only the layers from plSchacht to plUnknown are rebuilt from
    // the stored objects.
    for (int i = plSchacht; i <= plUnknown; ++i)
        layers.DeleteAllLayerPoints(i);
    index.iCntSchacht = index.iCntAP = index.iCntSB = 0;
    index.iCntHaltung = index.iCntLeitung = index.iCntRinne = index.iCntGerinne = index.iCntUnknown = 0;
    // Order follows caLayerDefs: Koord has no counter, and the Bauwerk slot counts into iCntSB.
    int* const counts[ciPlanLayerCount] = {
        nullptr,          &index.iCntSchacht, &index.iCntAP, &index.iCntHaltung, &index.iCntLeitung,
        &index.iCntRinne, &index.iCntGerinne, &index.iCntSB, &index.iCntUnknown};
    for (const TPlanObjectDraw& d : std::as_const(index.uObjects)) {
        if (int* count = counts[d.iLayer])
            ++*count;
        for (const TPnt& p : d.arrPoints)
            layers.AddPnt(d.iLayer, p);
        for (const TLine& l : d.arrLines)
            layers.AddPolyline(d.iLayer, l);
        for (const TLine& arc : d.arrArcs)
            layers.AddArc(d.iLayer, arc); // with its own colour (Fehler)
    }
    CalcPlanExtent(index);
}

QList<TXMLNode> planObjects(const TXMLNode& root)
{
    QList<TXMLNode> list;
    // A null root or a missing Stammdatenkollektiv yields an empty list, which leaves the geometry
    // layers empty.
    const TXMLNode stamm = root ? FindStammdatenkollektiv(root) : TXMLNode();
    for (TXMLNode ata = stamm ? stamm.firstChildElement(QStringLiteral("AbwassertechnischeAnlage"))
                              : TXMLNode();
         ata; ata = ata.nextSiblingElement(QStringLiteral("AbwassertechnischeAnlage")))
        list.append(ata);
    return list;
}

} // namespace

void PaintPlanGeometrie(TGeoLayers& layers, const TXMLNode& root, const TPlanSettings& settings,
                        TPlanIndex& index)
{
    // The objects are read from scratch; the coordinate positions in the index stay and still
    // count in the extent.
    index.uObjects.clear();
    // Set before reading; it only turns false when an exception stops the loop.
    index.bGeometrieOk = true;
    try {
        const QList<TXMLNode> objects = planObjects(root);
        index.uObjects.reserve(objects.size());
        TPlanPainter painter(settings);
        for (const TXMLNode& ata : objects)
            index.uObjects.append(painter.Object(ata));
    } catch (const std::exception&) {
        // What was read so far is drawn.
        Prot0(QStringLiteral("Error on load XML file"), esErr);
        // A failed read forces the next UpdatePlanGeometrie into a full repaint.
        index.bGeometrieOk = false;
    }
    assemble(layers, index);
}

int UpdatePlanGeometrie(TGeoLayers& layers, const TXMLNode& root, const TPlanSettings& settings,
                        TPlanIndex& index, const QStringList& names)
{
    QList<TXMLNode> objects;
    try {
        objects = planObjects(root);
    } catch (const std::exception&) {
        objects.clear();
    }
    // Objects are matched by position, so an empty document, a change in count or a previously
    // broken read means everything is read again; the return value is then the number of objects.
    if (objects.isEmpty() || objects.size() != index.uObjects.size() || !index.bGeometrieOk) {
        PaintPlanGeometrie(layers, root, settings, index);
        return int(index.uObjects.size());
    }
    QSet<QString> wanted;
    for (const QString& n : names)
        if (!n.trimmed().isEmpty())
            wanted.insert(n.trimmed());
    int read = 0;
    try {
        TPlanPainter painter(settings);
        for (qsizetype i = 0; i < objects.size(); ++i) {
            const QString name = GetChildStr(objects.at(i), QStringLiteral("Objektbezeichnung")).trimmed();
            // Example: names {"S1"}, index names S1, S2, S3 and document names S1, S2, S4 re-read
            // the first (wanted) and third (renamed) objects and return 2.
            if (name != index.uObjects.at(i).sName || wanted.contains(name)) {
                index.uObjects[i] = painter.Object(objects.at(i));
                ++read;
            }
        }
    } catch (const std::exception&) {
        Prot0(QStringLiteral("Error on load XML file"), esErr);
        // Objects replaced before the exception stay replaced, and the flag forces a full repaint
        // next time.
        index.bGeometrieOk = false;
    }
    assemble(layers, index);
    return read;
}

TPlanIndex BuildPlanLayers(TGeoLayers& layers, const TXMLNode& root, const TKoordArray& koords,
                           const TPlanSettings& settings)
{
    // Layers with another layout are replaced, losing their contents, before anything is drawn.
    if (!isPlanLayers(layers))
        MakePlanLayers(layers, settings);
    TPlanIndex index;
    paintKoord(layers, koords, index); // the extent follows with the geometry
    PaintPlanGeometrie(layers, root, settings, index);
    return index;
}

void CalcPlanExtent(TPlanIndex& index)
{
    TPlanExtent& e = index.uExtent;
    e = TPlanExtent();
    // The bulk of the network: the 5 to 95 per cent range of the coordinates and of one
    // position per object. A position counts when it lies within that range widened by its
    // own span, at least by ciPlanFarOff: a large network keeps its far ends, a stray point
    // kilometres away from a compact one is left out.
    std::vector<double> xs;
    std::vector<double> ys;
    xs.reserve(std::size_t(index.uKoordPositions.size() + index.uObjects.size()));
    ys.reserve(xs.capacity());
    for (const TPnt& p : std::as_const(index.uKoordPositions)) {
        xs.push_back(p.dX);
        ys.push_back(p.dY);
    }
    for (const TPlanObjectDraw& d : std::as_const(index.uObjects))
        if (!d.uBox.bEmpty) {
            xs.push_back(d.dRefX);
            ys.push_back(d.dRefY);
        }
    // No positions at all leave the extent empty, which PlanViewExtent turns into an empty view
    // extent.
    if (xs.empty())
        return;
    const auto quantile = [](std::vector<double>& v, double q) {
        // Takes the element at index floor(q·(n-1)) after a partial sort: with 21 values, 0.05
        // gives index 1 and 0.95 index 19. The vector is reordered, but only its values are used
        // afterwards.
        const auto at = v.begin() + std::ptrdiff_t(std::floor(q * double(v.size() - 1)));
        std::nth_element(v.begin(), at, v.end());
        return *at;
    };
    const double x05 = quantile(xs, 0.05);
    const double x95 = quantile(xs, 0.95);
    const double y05 = quantile(ys, 0.05);
    const double y95 = quantile(ys, 0.95);
    // Example: x05 1000, x95 1400, y05 2000, y95 2300 and a ciPlanFarOff below 400 give margin
    // 400, so positions from 600 to 1800 east and 1600 to 2700 north count.
    const double margin = std::max({ciPlanFarOff, x95 - x05, y95 - y05});
    const auto near = [=](double x, double y) {
        return x >= x05 - margin && x <= x95 + margin && y >= y05 - margin && y <= y95 + margin;
    };
    const auto widen = [&e](double x, double y) {
        if (e.bEmpty) {
            e.dMin_X = e.dMax_X = x;
            e.dMin_Y = e.dMax_Y = y;
            e.bEmpty = false;
        } else {
            e.dMin_X = std::min(e.dMin_X, x);
            e.dMax_X = std::max(e.dMax_X, x);
            e.dMin_Y = std::min(e.dMin_Y, y);
            e.dMax_Y = std::max(e.dMax_Y, y);
        }
    };
    // Each far-off name is logged once, however many of its points lie far off.
    QSet<QString> logged;
    const auto point = [&](const TPnt& p, const QString& name) {
        if (near(p.dX, p.dY)) {
            widen(p.dX, p.dY);
        } else if (!logged.contains(name)) {
            logged.insert(name);
            Prot0(QStringLiteral("Fehler bei Koordinate %1").arg(name), esDebug);
        }
    };
    for (const TPnt& p : std::as_const(index.uKoordPositions))
        point(p, p.sNr);
    for (const TPlanObjectDraw& d : std::as_const(index.uObjects)) {
        if (d.uBox.bEmpty)
            continue;
        // An object wholly near the network widens the extent by its rectangle.
        if (near(d.uBox.dMinX, d.uBox.dMinY) && near(d.uBox.dMaxX, d.uBox.dMaxY)) {
            widen(d.uBox.dMinX, d.uBox.dMinY);
            widen(d.uBox.dMaxX, d.uBox.dMaxY);
            continue;
        }
        // Otherwise each point is judged alone, so the near parts of a partly stray object still
        // widen the extent.
        for (const TPnt& p : d.arrPoints)
            point(p, d.sName);
        for (const QList<TLine>* lines : {&d.arrLines, &d.arrArcs})
            for (const TLine& l : *lines)
                for (const TPnt& p : l.arrPnt)
                    point(p, d.sName);
    }
}

TGeoExtent PlanViewExtent(const TPlanExtent& extent, double border)
{
    if (extent.bEmpty)
        return TGeoExtent();
    // A negative, zero or non-finite border adds nothing.
    const double b = std::isfinite(border) && border > 0.0 ? border : 0.0;
    // Corners are rounded outwards to whole metres and the maximum gets one more, so a single
    // point still gives a window at least 1 by 1: minimum 10.3, maximum 20.2 and border 5 give 5
    // to 27.
    return TGeoExtent::FromBounds(std::floor(extent.dMin_X) - b, std::floor(extent.dMin_Y) - b,
                                  std::ceil(extent.dMax_X) + 1.0 + b, std::ceil(extent.dMax_Y) + 1.0 + b);
}

bool PlanValueGiven(double value)
{
    // Every given-value test in this file goes through here, so the meaning of an absent value
    // rests on IsGivenValue alone.
    return IsGivenValue(value);
}

namespace {

// A number of a label: rounded to 2 decimals, written with 2 and the working separator.
QString labelNumber(double value)
{
    // Example: 12.3456 gives 12.35, written "12,35" when the working separator is a comma.
    double r = std::round(value * 100.0) / 100.0;
    if (r == 0.0)
        r = 0.0; // no "-0.00"
    QString text = QString::number(r, 'f', 2);
    const QChar separator = FormatSettings().DecimalSeparator;
    if (separator != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), separator);
    return text;
}

} // namespace

TPlanEdgeLabel PlanEdgeLabel(const QString& name, const TPnt& start, const TPnt& end, double hStart,
                             double hEnde, const QString& material, const QString& dimension,
                             const TPlanSettings& settings)
{
    TPlanEdgeLabel r;
    const double dx = end.dX - start.dX;
    const double dy = end.dY - start.dY;
    // Horizontal length; the 3D length adds the height difference only when both point heights are
    // given.
    const double l2 = std::sqrt(dx * dx + dy * dy);
    const bool zGiven = PlanValueGiven(start.dZ) && PlanValueGiven(end.dZ);
    // Missing point heights count as a flat edge, and the 3D length is then not shown.
    const double dz = zGiven ? end.dZ - start.dZ : 0.0;
    const double l3 = std::sqrt(l2 * l2 + dz * dz);
    // A zero or non-finite length makes the edge an error and suppresses both length parts and the
    // slope.
    const bool length = std::isfinite(l2) && !EqualsZero(l2);
    r.bSlope = length && PlanValueGiven(hStart) && PlanValueGiven(hEnde);
    // Example: heights 100.50 and 100.30 over 40 m give (0.20 · 100) / 40 = 0.5 per cent, shown as
    // 5 per mille.
    if (r.bSlope)
        r.dSlope = (hStart - hEnde) * 100.0 / l2;
    // An edge of no length cannot fall; one without heights says nothing either way.
    r.bError = !length || (r.bSlope && !(r.dSlope > 0.0));

    // Parts come in fixed order, each only when switched on and available, joined by single
    // spaces: name, 2D length and slope give "H1 40.00m 0.50%".
    QStringList parts;
    if (settings.bGrafikNummer && !name.isEmpty())
        parts << name;
    if (settings.bGrafikLaenge3D && length && zGiven)
        parts << labelNumber(l3) + QLatin1Char('m');
    if (settings.bGrafikLaenge2D && length)
        parts << labelNumber(l2) + QLatin1Char('m');
    if (settings.bGrafikGefaelle && r.bSlope)
        parts << labelNumber(r.dSlope) + QLatin1Char('%');
    if (settings.bGrafikGefaellePromille && r.bSlope)
        parts << labelNumber(r.dSlope * 10.0) + QStringLiteral("\u2030");
    if (settings.bGrafikMaterial && !material.trimmed().isEmpty())
        parts << material.trimmed();
    if (settings.bGrafikDimension && !dimension.trimmed().isEmpty())
        parts << dimension.trimmed();
    r.sText = parts.join(QLatin1Char(' '));
    return r;
}

double PlanSegmentDistance(double x, double y, double ax, double ay, double bx, double by)
{
    const double wx = bx - ax;
    const double wy = by - ay;
    const double len2 = wx * wx + wy * wy;
    double t = 0.0;
    // Projects the point onto the segment and clamps to its ends; a zero-length segment keeps t at
    // 0 and measures to its start.
    if (len2 > 0.0)
        t = std::clamp(((x - ax) * wx + (y - ay) * wy) / len2, 0.0, 1.0);
    const double px = ax + t * wx - x;
    const double py = ay + t * wy - y;
    return std::sqrt(px * px + py * py);
}

TPlanObject GetNextObject(const TPlanIndex& index, double x, double y)
{
    constexpr double cdNone = 1e99;
    double pointDist = cdNone;
    const TPnt* best = nullptr;
    for (const TPlanObjectDraw& o : index.uObjects)
        for (const TPnt& p : o.arrPickPnts) {
            // Points at exactly 0/0 are skipped as positions not given.
            if (EqualsZero(p.dX) && EqualsZero(p.dY))
                continue;
            const double d = std::hypot(p.dX - x, p.dY - y);
            if (d < pointDist) {
                pointDist = d;
                best = &p;
            }
        }
    double lineDist = cdNone;
    const TLine* bestLine = nullptr;
    if (pointDist > 2.0) {
        for (const TPlanObjectDraw& o : index.uObjects)
            for (const TLine& l : o.arrPickLines) {
                if (l.arrPnt.size() < 2)
                    continue;
                const TPnt& a = l.arrPnt.first();
                const TPnt& b = l.arrPnt.last();
                const double d = PlanSegmentDistance(x, y, a.dX, a.dY, b.dX, b.dY);
                if (d < lineDist && d < 3.0) {
                    lineDist = d;
                    bestLine = &l;
                }
            }
    }
    TPlanObject r;
    // On a tie the point wins, since the line must be strictly nearer.
    if (bestLine && (!best || pointDist > lineDist)) {
        r.sObjektbezeichnung = bestLine->sNr;
        r.iObjektart = ciObjektartKante;
    } else if (best) {
        // A point names its owning object; its own number serves only when no owner is set.
        r.sObjektbezeichnung = best->sParentNr.isEmpty() ? best->sNr : best->sParentNr;
        r.iObjektart = ciObjektartKnoten;
    }
    return r;
}

void ApplyPlanStyle(TGeoGraphStyle& style, const TPlanSettings& settings)
{
    style.Colors.cGraphBkGnd = settings.cGraphBK;
    style.Colors.cAxisBkGnd = settings.cGraphBK;
    style.Colors.cFrameColor = settings.cGraphFrame;
    style.Positions.iXAxisLeft = 2;
    style.Positions.iXAxisRight = 2;
    style.Positions.iYAxisTop = 0;
    style.Positions.iYAxisBottom = 2;
    // Both axes lose title, scale and grids, leaving only the plan inside the frame.
    for (TGeoAxisStyle* axis : {&style.XAxis, &style.YAxis}) {
        axis->sTitle.clear();
        axis->bShowScale = false;
        axis->bShowMainGrid = false;
        axis->bShowSubGrid = false;
    }
    style.sGraphTitle.clear();
    style.bShowTicks = false;
    style.bShowCross = false;
    style.bShowLayerTitles = false;
}

namespace {

TGeoTransform planTransform(const TGeoRenderer& renderer, const TPlanIndex& index,
                            const TPlanSettings& settings, const QSize& size)
{
    TGeoTransform transform;
    // The plot rectangle comes from the renderer for this picture size and the full extent is
    // fitted at once, so the result shows the whole network.
    transform.SetPlotRect(renderer.PlotRect(size));
    transform.SetFullExtent(PlanViewExtent(index.uExtent, settings.dGraphBorder), true);
    return transform;
}

} // namespace

QImage RenderPlanImage(const TGeoLayers& layers, const TPlanIndex& index, const TPlanSettings& settings,
                       const QSize& size)
{
    TGeoRenderer renderer;
    ApplyPlanStyle(renderer.Style(), settings);
    return renderer.RenderImage(size, layers, planTransform(renderer, index, settings, size));
}

bool WritePlanPdf(const QString& file, const TGeoLayers& layers, const TPlanIndex& index,
                  const TPlanSettings& settings, const QSize& size, QString& error)
{
    // QSaveFile writes to a temporary file that replaces the target only on commit, so a failure
    // leaves an existing file as it was.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                    .arg(QDir::toNativeSeparators(file), out.errorString());
        return false;
    }
    TGeoRenderer renderer;
    ApplyPlanStyle(renderer.Style(), settings);
    const TGeoTransform transform = planTransform(renderer, index, settings, size);
    {
        QPdfWriter pdf(&out);
        pdf.setCreator(QStringLiteral("Drenova"));
        pdf.setTitle(QStringLiteral("Lageplan"));
        // One page of the picture's shape, 96 pixels to the inch.
        pdf.setResolution(96);
        // Example: a 960 by 720 picture gives a page of 254 by 190.5 mm, matching 96 pixels per
        // inch.
        pdf.setPageSize(QPageSize(QSizeF(size.width() * 25.4 / 96.0, size.height() * 25.4 / 96.0),
                                  QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&pdf)) {
            error = QStringLiteral("Die PDF-Datei \"%1\" kann nicht angelegt werden.")
                        .arg(QDir::toNativeSeparators(file));
            // The temporary file is discarded, so nothing half-written replaces the target.
            out.cancelWriting();
            return false;
        }
        // At resolution 96 the page measures the picture size in device pixels, and RenderScaled
        // maps the picture of `size` onto it.
        const QRectF target(QPointF(0, 0), QSizeF(pdf.width(), pdf.height()));
        renderer.RenderScaled(painter, target, size, layers, transform);
        painter.end();
    }
    // The writer's scope has ended, so the PDF is complete in the temporary file before it
    // replaces the target.
    if (!out.commit()) {
        error = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                    .arg(QDir::toNativeSeparators(file), out.errorString());
        return false;
    }
    return true;
}
