#include "graphics/plan_layers.h"

#include "frame/conversions.h"
#include "frame/log.h"
#include "geometry/derivations.h"
#include "geometry/geometriedaten.h"
#include "model/xml_document.h"
#include "settings/para.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>

namespace {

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
    return PlanValueGiven(x) && PlanValueGiven(y) && !(EqualsZero(x) && EqualsZero(y));
}

double median(QList<double> values)
{
    const auto mid = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), mid, values.end());
    return *mid;
}

// The object being read: what the layers and labels need of it.
struct TPlanATA
{
    QString sName;
    int iObjektart = -1;
    int iKnotenTyp = -1;
    int iKantenTyp = -1;
    int iGeoObjektart = 0;
    int iLayer = plUnknown;
    double dSohleZulauf = crFloatEmpty;
    double dSohleAblauf = crFloatEmpty;
    QString sMaterial;
    QString sDimension;
};

double childNumber(const TXMLNode& parent, const QString& name)
{
    const QString text = GetChildStr(parent, name).trimmed();
    if (text.isEmpty())
        return crFloatEmpty;
    return StringToFloatPointsExt(text, QLatin1Char(','), QLatin1Char('.'), crFloatEmpty);
}

int childInt(const TXMLNode& parent, const QString& name, int def)
{
    const QString text = GetChildStr(parent, name).trimmed();
    return text.isEmpty() ? def : StringToInteger(text, def);
}

class TPlanPainter
{
public:
    TPlanPainter(TGeoLayers& layers, const TPlanSettings& settings, TPlanIndex& index)
        : fLayers(layers), fSettings(settings), fIndex(index)
    {
    }

    void Object(const TXMLNode& ata);

private:
    TPnt point(const TPlanATA& a, const TXMLNode& node, int role) const;
    void knoten(const TPlanATA& a, const TXMLNode& knoten);
    void kanten(const TPlanATA& a, const TXMLNode& kanten);
    void polygone(const TPlanATA& a, const TXMLNode& polygone);
    void addPosition(const TPnt& p) { fIndex.uGeoPositions.append(p); }
    // One edge: its three points; false when start or end has no position.
    struct TEdge
    {
        TPnt uStart, uEnde, uMitte;
        bool bStart = false, bEnde = false, bMitte = false;
    };
    TEdge readEdge(const TPlanATA& a, const TXMLNode& kante);
    void addLine(const TPlanATA& a, const TEdge& e, bool single, bool polygon);

    TGeoLayers& fLayers;
    const TPlanSettings& fSettings;
    TPlanIndex& fIndex;
};

TPnt TPlanPainter::point(const TPlanATA& a, const TXMLNode& node, int role) const
{
    const TKoord k = ReadGeoPunkt(node);
    TPnt p;
    p.sNr = a.sName;
    p.sParentNr = a.sName;
    p.dX = k.dX;
    p.dY = k.dY;
    p.dZ = PlanValueGiven(k.dZ) ? k.dZ : crFloatEmpty;
    p.sAttribut = k.sPunktattributAbwasser.trimmed();
    p.PntType = StrToPntType(p.sAttribut);
    p.GeoObjektArt = quint32(std::max(0, a.iGeoObjektart));
    p.ObjektArt = quint32(std::max(0, a.iObjektart));
    p.KnotenTyp = quint32(std::max(0, a.iKnotenTyp));
    p.KantenTyp = quint32(std::max(0, a.iKantenTyp));
    p.KantePnt = role;
    return p;
}

void TPlanPainter::Object(const TXMLNode& ata)
{
    TPlanATA a;
    a.sName = GetChildStr(ata, QStringLiteral("Objektbezeichnung")).trimmed();
    a.iObjektart = childInt(ata, QStringLiteral("Objektart"), -1);
    if (const TXMLNode knoten = ata.firstChildElement(QStringLiteral("Knoten"))) {
        a.iKnotenTyp = childInt(knoten, QStringLiteral("KnotenTyp"), -1);
        switch (a.iKnotenTyp) {
        case ciKnotenTypSchacht:
            a.iLayer = plSchacht;
            ++fIndex.iCntSchacht;
            break;
        case ciKnotenTypAP:
            a.iLayer = plAP;
            ++fIndex.iCntAP;
            break;
        case ciKnotenTypBauwerk:
            a.iLayer = plBauwerk;
            ++fIndex.iCntSB;
            break;
        default:
            ++fIndex.iCntUnknown;
            break;
        }
    } else if (const TXMLNode kante = ata.firstChildElement(QStringLiteral("Kante"))) {
        a.iKantenTyp = childInt(kante, QStringLiteral("KantenTyp"), -1);
        switch (a.iKantenTyp) {
        case ciKantenTypHaltung:
            a.iLayer = plHaltung;
            ++fIndex.iCntHaltung;
            break;
        case ciKantenTypLeitung:
            a.iLayer = plLeitung;
            ++fIndex.iCntLeitung;
            break;
        case ciKantenTypRinne:
            a.iLayer = plRinne;
            ++fIndex.iCntRinne;
            break;
        case ciKantenTypGerinne:
            a.iLayer = plGerinne;
            ++fIndex.iCntGerinne;
            break;
        default:
            ++fIndex.iCntUnknown;
            break;
        }
        a.dSohleZulauf = childNumber(kante, QStringLiteral("SohlhoeheZulauf"));
        a.dSohleAblauf = childNumber(kante, QStringLiteral("SohlhoeheAblauf"));
        a.sMaterial = GetChildStr(kante, QStringLiteral("Material")).trimmed();
        if (const TXMLNode profil = kante.firstChildElement(QStringLiteral("Profil"))) {
            const int art = childInt(profil, QStringLiteral("Profilart"), -1);
            const QString breite = GetChildStr(profil, QStringLiteral("Profilbreite")).trimmed();
            const QString hoehe = GetChildStr(profil, QStringLiteral("Profilhoehe")).trimmed();
            if (art == 0)
                a.sDimension = breite;
            else if (art > 0 && !breite.isEmpty())
                a.sDimension = hoehe.isEmpty() ? breite : breite + QLatin1Char('/') + hoehe;
        }
    } else {
        ++fIndex.iCntUnknown;
    }

    const TXMLNode geometrie = ata.firstChildElement(QStringLiteral("Geometrie"));
    if (!geometrie)
        return;
    a.iGeoObjektart = childInt(geometrie, QStringLiteral("GeoObjektart"), 0);
    const TXMLNode daten = geometrie.firstChildElement(QStringLiteral("Geometriedaten"));
    if (!daten)
        return;
    for (TXMLNode child = daten.firstChildElement(); child; child = child.nextSiblingElement()) {
        const QString name = child.localName();
        if (name == QLatin1String("Knoten"))
            knoten(a, child);
        else if (name == QLatin1String("Kanten"))
            kanten(a, child);
        else if (name == QLatin1String("Polygone"))
            polygone(a, child);
    }
}

void TPlanPainter::knoten(const TPlanATA& a, const TXMLNode& knoten)
{
    const bool active = a.iObjektart == ciObjektartKnoten && fSettings.iActObjektArt == ciObjektartKnoten &&
                        !a.sName.isEmpty() && a.sName == fSettings.sActNr.trimmed();
    const TGeoLayer* layer = fLayers.Layer(a.iLayer);
    for (TXMLNode punkt = knoten.firstChildElement(QStringLiteral("Punkt")); punkt;
         punkt = punkt.nextSiblingElement(QStringLiteral("Punkt"))) {
        TPnt p = point(a, punkt, ciKantePntKnoten);
        if (!positionGiven(p.dX, p.dY))
            continue;
        if (p.PntType == ptUnknown && layer)
            p.PntType = layer->PntStyle();
        if (active) {
            p.cColor = fSettings.cActive;
            p.bActive = true;
        }
        fLayers.AddPnt(a.iLayer, p);
        if (!p.sNr.isEmpty())
            fIndex.uPntList.append(p);
        addPosition(p);
    }
}

TPlanPainter::TEdge TPlanPainter::readEdge(const TPlanATA& a, const TXMLNode& kante)
{
    TEdge e;
    const auto read = [&](const QString& name, int role, TPnt& p, bool& given) {
        const TXMLNode node = kante.firstChildElement(name);
        if (!node)
            return;
        p = point(a, node, role);
        given = positionGiven(p.dX, p.dY);
        if (given && !a.sName.isEmpty())
            fIndex.uLinePntList.append(p);
    };
    read(QStringLiteral("Start"), ciKantePntStart, e.uStart, e.bStart);
    read(QStringLiteral("Ende"), ciKantePntEnde, e.uEnde, e.bEnde);
    read(QStringLiteral("Mitte"), ciKantePntMitte, e.uMitte, e.bMitte);
    if (e.bStart && e.bEnde) {
        TLine line;
        line.sNr = a.sName;
        line.arrPnt = {e.uStart, e.uEnde};
        fIndex.uLineList.append(line);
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
        fLayers.AddPolyline(a.iLayer, line);
        addPosition(e.uStart);
        addPosition(e.uEnde);
        return;
    }
    const bool sohlen =
        single && !polygon && PlanValueGiven(a.dSohleZulauf) && PlanValueGiven(a.dSohleAblauf);
    const double hStart = sohlen ? a.dSohleZulauf : e.uStart.dZ;
    const double hEnde = sohlen ? a.dSohleAblauf : e.uEnde.dZ;
    const TPlanEdgeLabel label =
        PlanEdgeLabel(a.sName, e.uStart, e.uEnde, hStart, hEnde, a.sMaterial, a.sDimension, fSettings);
    line.sNr = label.sText;
    const bool active = !polygon && a.iObjektart == ciObjektartKante &&
                        fSettings.iActObjektArt == ciObjektartKante && !a.sName.isEmpty() &&
                        a.sName == fSettings.sActNr.trimmed();
    if (label.bError) {
        line.cColor = fSettings.cKanteErr;
        line.cNr = fSettings.cKanteErr;
    } else if (active) {
        line.cColor = fSettings.cActive;
    }
    line.bActive = active;
    if (const TGeoLayer* layer = fLayers.Layer(a.iLayer)) {
        line.iOffsX = layer->OffsTextX();
        line.iOffsY = layer->OffsTextY();
    }
    fLayers.AddPolyline(a.iLayer, line);
    addPosition(e.uStart);
    addPosition(e.uEnde);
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
    const bool single = edges.size() == 1 && straight == 1;
    for (const TEdge& e : std::as_const(edges)) {
        if (!e.bStart || !e.bEnde)
            continue;
        if (e.bMitte) {
            fLayers.AddArc(a.iLayer, e.uStart, e.uEnde, e.uMitte, a.sName);
            addPosition(e.uStart);
            addPosition(e.uEnde);
            addPosition(e.uMitte);
        } else {
            addLine(a, e, single, false);
        }
    }
}

void TPlanPainter::polygone(const TPlanATA& a, const TXMLNode& polygone)
{
    for (TXMLNode polygon = polygone.firstChildElement(QStringLiteral("Polygon")); polygon;
         polygon = polygon.nextSiblingElement(QStringLiteral("Polygon"))) {
        const int art = childInt(polygon, QStringLiteral("Polygonart"), -1);
        if (art < 1 || art > 3)
            Prot0(QStringLiteral("Error on Polygonart"), esErr);
        bool first = true;
        TEdge firstEdge;
        TEdge lastEdge;
        for (TXMLNode kante = polygon.firstChildElement(QStringLiteral("Kante")); kante;
             kante = kante.nextSiblingElement(QStringLiteral("Kante"))) {
            const TEdge e = readEdge(a, kante);
            if (first) {
                firstEdge = e;
                first = false;
            }
            lastEdge = e;
            if (!e.bStart || !e.bEnde)
                continue;
            if (e.bMitte) {
                fLayers.AddArc(a.iLayer, e.uStart, e.uEnde, e.uMitte, QString());
                addPosition(e.uStart);
                addPosition(e.uEnde);
                addPosition(e.uMitte);
            } else {
                addLine(a, e, false, true);
            }
        }
        // A closed polygon: the closing line without a label.
        if (art == 2 && !first && lastEdge.bEnde && firstEdge.bStart) {
            TLine line;
            line.arrPnt = {lastEdge.uEnde, firstEdge.uStart};
            fLayers.AddPolyline(a.iLayer, line);
        }
    }
}

} // namespace

QString PlanLayerName(int layer)
{
    return layer >= 0 && layer < ciPlanLayerCount ? QString::fromLatin1(caLayerDefs[layer].sName) : QString();
}

TPlanSettings::TPlanSettings()
{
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
    layers.DeleteAllLayers();
    for (int i = 0; i < ciPlanLayerCount; ++i) {
        const TLayerDef& d = caLayerDefs[i];
        const int h = layers.MakeLayer(QString::fromLatin1(d.sName), settings.acLayer[std::size_t(i)],
                                       settings.acLayerNum[std::size_t(i)], 1, Qt::SolidLine, true);
        layers.SetPntStyle(h, d.PntStyle);
        layers.SetLayerShowText(h, d.bLabels);
    }
}

void ApplyPlanColors(TGeoLayers& layers, const TPlanSettings& settings)
{
    for (int i = 0; i < ciPlanLayerCount && i < layers.LayerCount(); ++i) {
        layers.SetLayerColor(i, settings.acLayer[std::size_t(i)]);
        layers.SetLayerTextColor(i, settings.acLayerNum[std::size_t(i)]);
    }
}

void PaintPlanKoord(TGeoLayers& layers, const TKoordArray& koords, TPlanIndex& index)
{
    layers.DeleteAllLayerPoints(plKoord);
    index.uKoordPositions.clear();
    for (qsizetype i = 0; i < koords.size(); ++i) {
        const TKoord& k = koords.at(i);
        if (!positionGiven(k.dX, k.dY))
            continue;
        const double z = PlanValueGiven(k.dZ) ? k.dZ : crFloatEmpty;
        const QString nummer = k.sNummer.trimmed();
        layers.AddPointText(plKoord, k.dX, k.dY, z, ptPlus3, nummer, QString());
        TPnt p;
        p.sNr = nummer;
        p.dX = k.dX;
        p.dY = k.dY;
        index.uKoordPositions.append(p);
    }
    CalcPlanExtent(index);
}

void PaintPlanGeometrie(TGeoLayers& layers, const TXMLNode& root, const TPlanSettings& settings,
                        TPlanIndex& index)
{
    for (int i = plSchacht; i <= plUnknown; ++i)
        layers.DeleteAllLayerPoints(i);
    index.uPntList.clear();
    index.uLinePntList.clear();
    index.uLineList.clear();
    index.iCntSchacht = index.iCntAP = index.iCntSB = 0;
    index.iCntHaltung = index.iCntLeitung = index.iCntRinne = index.iCntGerinne = index.iCntUnknown = 0;
    index.bGeometrieOk = true;
    index.uGeoPositions.clear();

    if (root) {
        try {
            const TXMLNode stamm = FindStammdatenkollektiv(root);
            TPlanPainter painter(layers, settings, index);
            for (TXMLNode ata = stamm ? stamm.firstChildElement(QStringLiteral("AbwassertechnischeAnlage"))
                                      : TXMLNode();
                 ata; ata = ata.nextSiblingElement(QStringLiteral("AbwassertechnischeAnlage")))
                painter.Object(ata);
        } catch (const std::exception&) {
            Prot0(QStringLiteral("Error on load XML file"), esErr);
            index.bGeometrieOk = false;
        }
    }
    CalcPlanExtent(index);
}

TPlanIndex BuildPlanLayers(TGeoLayers& layers, const TXMLNode& root, const TKoordArray& koords,
                           const TPlanSettings& settings)
{
    if (!isPlanLayers(layers))
        MakePlanLayers(layers, settings);
    TPlanIndex index;
    PaintPlanKoord(layers, koords, index);
    PaintPlanGeometrie(layers, root, settings, index);
    return index;
}

void CalcPlanExtent(TPlanIndex& index)
{
    TPlanExtent& e = index.uExtent;
    e = TPlanExtent();
    const qsizetype n = index.uKoordPositions.size() + index.uGeoPositions.size();
    if (n == 0)
        return;
    QList<double> xs;
    QList<double> ys;
    xs.reserve(n);
    ys.reserve(n);
    for (const QList<TPnt>* list : {&index.uKoordPositions, &index.uGeoPositions})
        for (const TPnt& p : *list) {
            xs.append(p.dX);
            ys.append(p.dY);
        }
    const double mx = median(xs);
    const double my = median(ys);
    QSet<QString> logged;
    for (const QList<TPnt>* list : {&index.uKoordPositions, &index.uGeoPositions})
        for (const TPnt& p : *list) {
            if (std::abs(p.dX - mx) > ciPlanFarOff || std::abs(p.dY - my) > ciPlanFarOff) {
                const QString name = p.sParentNr.isEmpty() ? p.sNr : p.sParentNr;
                if (!logged.contains(name)) {
                    logged.insert(name);
                    Prot0(QStringLiteral("Fehler bei Koordinate %1").arg(name), esDebug);
                }
                continue;
            }
            if (e.bEmpty) {
                e.dMin_X = e.dMax_X = p.dX;
                e.dMin_Y = e.dMax_Y = p.dY;
                e.bEmpty = false;
            } else {
                e.dMin_X = std::min(e.dMin_X, p.dX);
                e.dMax_X = std::max(e.dMax_X, p.dX);
                e.dMin_Y = std::min(e.dMin_Y, p.dY);
                e.dMax_Y = std::max(e.dMax_Y, p.dY);
            }
        }
}

TGeoExtent PlanViewExtent(const TPlanExtent& extent, double border)
{
    if (extent.bEmpty)
        return TGeoExtent();
    const double b = std::isfinite(border) && border > 0.0 ? border : 0.0;
    return TGeoExtent::FromBounds(std::floor(extent.dMin_X) - b, std::floor(extent.dMin_Y) - b,
                                  std::ceil(extent.dMax_X) + 1.0 + b, std::ceil(extent.dMax_Y) + 1.0 + b);
}

bool PlanValueGiven(double value)
{
    return IsGivenValue(value);
}

TPlanEdgeLabel PlanEdgeLabel(const QString& name, const TPnt& start, const TPnt& end, double hStart,
                             double hEnde, const QString& material, const QString& dimension,
                             const TPlanSettings& settings)
{
    TPlanEdgeLabel r;
    const double dx = end.dX - start.dX;
    const double dy = end.dY - start.dY;
    const double l2 = std::sqrt(dx * dx + dy * dy);
    const bool zGiven = PlanValueGiven(start.dZ) && PlanValueGiven(end.dZ);
    const double dz = zGiven ? end.dZ - start.dZ : 0.0;
    const double l3 = std::sqrt(l2 * l2 + dz * dz);
    const bool length = std::isfinite(l2) && !EqualsZero(l2);
    r.bSlope = length && PlanValueGiven(hStart) && PlanValueGiven(hEnde);
    if (r.bSlope)
        r.dSlope = (hStart - hEnde) * 100.0 / l2;
    // An edge of no length cannot fall; one without heights says nothing either way.
    r.bError = !length || (r.bSlope && !(r.dSlope > 0.0));

    QStringList parts;
    if (settings.bGrafikNummer && !name.isEmpty())
        parts << name;
    if (settings.bGrafikLaenge3D && length && zGiven)
        parts << FloatToString(2, FloatRound(2, l3)) + QLatin1Char('m');
    if (settings.bGrafikLaenge2D && length)
        parts << FloatToString(2, FloatRound(2, l2)) + QLatin1Char('m');
    if (settings.bGrafikGefaelle && r.bSlope)
        parts << FloatToString(2, FloatRound(2, r.dSlope)) + QLatin1Char('%');
    if (settings.bGrafikGefaellePromille && r.bSlope)
        parts << FloatToString(2, FloatRound(2, r.dSlope * 10.0)) + QStringLiteral("\u2030");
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
    for (const TPnt& p : index.uPntList) {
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
        for (const TLine& l : index.uLineList) {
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
    if (bestLine && (!best || pointDist > lineDist)) {
        r.sObjektbezeichnung = bestLine->sNr;
        r.iObjektart = ciObjektartKante;
    } else if (best) {
        r.sObjektbezeichnung = best->sParentNr.isEmpty() ? best->sNr : best->sParentNr;
        r.iObjektart = ciObjektartKnoten;
    }
    return r;
}
