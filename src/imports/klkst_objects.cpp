/*
 * Turns the records of the K-LK-ST reader (manholes, pipe sections, connection points, connection
 * lines) into TKLKSTObject values: catalogue entries keyed by parent and field name, plus geometry
 * points or one edge. Each object function first calls start, which sets the identifying fields
 * and the Objektbezeichnung value, then wraps the object in a TBuilder. The builder checks every
 * value against the field catalogue and reference lists and appends it either to values or, when
 * rejected, to slNotes. Edge objects resolve each end node among the reader's records, then
 * through an optional document lookup, record unresolved ends in slMissing, and build the edge
 * only when both ends have a position. KLKSTMetaValues applies the same kind of checks to the
 * header records.
 */
#include "imports/klkst_objects.h"

#include "frame/conversions.h"
#include "geometry/derivations.h"
#include "model/field_catalogue.h"
#include "model/reference_lists.h"
#include "model/xml_document.h"
#include "model/xml_header.h"

#include <cmath>

namespace {

// Parent name under which the general object values are stored: Objektbezeichnung, Status,
// Baujahr, Kommentar and the old name.
const QString csATA = QStringLiteral("AbwassertechnischeAnlage");

// The reference list holds the code (without the module every code passes: a test of the
// mapping alone has no lists).
bool inRefList(QStringView table, const QString& value)
{
    return !modRef || modRef->IndexOfValue(table, value) >= 0;
}

// Holds the object by reference, so it must not outlive it; each call appends one value, appends
// one note, or silently skips a value that is not given.
class TBuilder
{
public:
    explicit TBuilder(TKLKSTObject& object) : o(object) {}

    // A text value: trimmed; blank is not given. Checked against the catalogue row's list and length.
    void text(const QString& parent, const QString& name, const QString& value)
    {
        const QString v = value.trimmed();
        if (v.isEmpty())
            return;
        // A field without a catalogue row gets neither the list check nor the length check, and
        // its value is taken as it is.
        const TIsyFldDef* def = IsyFldDef(parent, name);
        // The list check applies only to rows of list type that name a table.
        if (def && def->aList == iflRef && !def->svRefTable.isEmpty() && !inRefList(def->svRefTable, v)) {
            note(name, v, QStringLiteral("kein Wert der Liste %1").arg(def->svRefTable));
            return;
        }
        // Only string-typed rows are length checked: with iLen 10, an 11-character text gives the
        // note "länger als 10 Zeichen" and no value.
        if (def && def->iLen > 0 && (def->aIft == iftString) && v.size() > def->iLen) {
            note(name, v, QStringLiteral("länger als %1 Zeichen").arg(def->iLen));
            return;
        }
        // Values keep the order of the calls, so start's Objektbezeichnung always comes first.
        o.values.append({parent, name, v});
    }
    // An integer code or number; −1 is not given.
    void integer(const QString& parent, const QString& name, int value, int maxDigits = 0)
    {
        if (value == ciKLKSTNone)
            return;
        // With maxDigits 4, 0 to 9999 pass; 10000 (not below 10^4) and any negative value other
        // than the not-given code are noted instead.
        if (maxDigits > 0 && (value < 0 || value >= std::pow(10.0, maxDigits))) {
            note(name, QString::number(value), QStringLiteral("mehr als %1 Stellen").arg(maxDigits));
            return;
        }
        // Goes through text(), so the row's list and length checks still apply to the number's
        // decimal text.
        text(parent, name, QString::number(value));
    }
    // A year: 0 and −1 are not given, the schema's gYear has four digits.
    void year(const QString& parent, const QString& name, int value)
    {
        if (value <= 0)
            return;
        if (value < 1000 || value > 9999) {
            note(name, QString::number(value), QStringLiteral("kein Jahr"));
            return;
        }
        // Appended directly, so no catalogue list or length check applies to years.
        o.values.append({parent, name, QString::number(value)});
    }
    // A decimal with the catalogue row's digits and decimals; −1 is not given.
    void decimal(const QString& parent, const QString& name, double value, int decimalsOverride = -1)
    {
        if (value == crKLKSTNone || !std::isfinite(value))
            return;
        const TIsyFldDef* def = IsyFldDef(parent, name);
        // The override wins, then the row's decimals, then 3 when the field has no row:
        // Schachttiefe passes 2 and is always written with two decimals.
        const int decimals = decimalsOverride >= 0 ? decimalsOverride : def ? def->iDec : 3;
        const QString textValue = FloatToStringPoints(decimals, value);
        // The fit test uses the row's digits and decimals, not the override, while the note shows
        // the formatted text.
        if (def && def->iLen > 0 && !DecimalFits(value, def->iLen, def->iDec)) {
            note(name, textValue, QStringLiteral("mehr als %1 Stellen").arg(def->iLen));
            return;
        }
        o.values.append({parent, name, textValue});
    }
    void note(const QString& name, const QString& value, const QString& reason)
    {
        // Gives, for example, Status "9" nicht übernommen: kein Wert der Liste G105.
        o.slNotes.append(QStringLiteral("%1 \"%2\" nicht übernommen: %3").arg(name, value, reason));
    }

    // A geometry point: coordinates (−1 and the missing-coordinate value are not given), an
    // attribute and the accuracy codes, each only when the schema takes it.
    TKoord point(const QString& nummer, double x, double y, double z, const QString& attribute, int lage, int hoehe)
    {
        TKoord k = EmptyGeoKoord();
        k.sNummer = nummer;
        // Values that are not given, not finite, or at or below the missing-coordinate marker
        // become empty, so the marker set for an unfound manhole never reaches a coordinate.
        auto coord = [](double v) { return v == crKLKSTNone || v <= crKLKSTMissingKoord || !std::isfinite(v) ? crFloatEmpty : v; };
        k.dX = coord(x);
        k.dY = coord(y);
        k.dZ = coord(z);
        // Each axis is checked against the schema's digits for that kind; a coordinate that does
        // not fit is emptied and noted.
        fit(gvRechtswert, QStringLiteral("Rechtswert"), k.dX);
        fit(gvHochwert, QStringLiteral("Hochwert"), k.dY);
        fit(gvPunkthoehe, QStringLiteral("Punkthoehe"), k.dZ);
        k.sPunktattributAbwasser = attribute;
        // Returns -1 both for a code that is not given and for one missing from V107/V108, but
        // only the missing one leaves a note.
        k.iLagegenauigkeitsstufe = code(QStringLiteral("Lagegenauigkeitsstufe"), u"V107", lage);
        k.iHoehengenauigkeitsstufe = code(QStringLiteral("Hoehengenauigkeitsstufe"), u"V108", hoehe);
        return k;
    }

private:
    // A given point value the schema does not take is left out with a note.
    void fit(TGeoValue kind, const QString& name, double& value)
    {
        // Empty values are skipped here, so a coordinate already cleared by coord() never produces
        // a note.
        if (IsGivenValue(value) && !GeoValueFits(kind, value)) {
            note(name, FloatToStringPoints(3, value),
                 QStringLiteral("mehr als %1 Stellen").arg(GeoValueDigits(kind)));
            value = crFloatEmpty;
        }
    }
    int code(const QString& name, QStringView table, int value)
    {
        if (value == ciKLKSTNone)
            return -1;
        if (!inRefList(table, QString::number(value))) {
            note(name, QString::number(value), QStringLiteral("kein Wert der Liste %1").arg(table));
            return -1;
        }
        return value;
    }

    TKLKSTObject& o;
};

// The node, its type and the invert height of one end (0 Zulauf, 1 Ablauf) of an edge.
void edgeEnd(TBuilder& b, int end, const QString& nummer, const QString& typ, double sohle)
{
    // Index 0 builds KnotenZulauf, KnotenZulaufTyp and SohlhoeheZulauf, index 1 the Ablauf fields;
    // end must be 0 or 1.
    static const QString fields[2] = {QStringLiteral("Zulauf"), QStringLiteral("Ablauf")};
    b.text(QStringLiteral("Kante"), QStringLiteral("Knoten") + fields[end], nummer);
    b.text(QStringLiteral("Kante"), QStringLiteral("Knoten") + fields[end] + QStringLiteral("Typ"), typ);
    // Invert heights are always written with three decimals, whatever the catalogue row says.
    b.decimal(QStringLiteral("Kante"), QStringLiteral("Sohlhoehe") + fields[end], sohle, 3);
}

// The edge between the two end points when both have a position; otherwise `note` when no
// node is missing (a missing node is named already).
void finishEdge(TKLKSTObject& o, const std::array<TKoord, 2>& ends, const QString& note)
{
    // Replaces any earlier edge with the single edge between the two ends.
    if (HasPosition(ends[0]) && HasPosition(ends[1]))
        o.uGeo.arrKanten = {KanteFrom(ends[0], ends[1])};
    else if (o.slMissing.isEmpty())
        o.slNotes.append(note);
}

// Must run before any TBuilder call so that Objektbezeichnung is the first value; the edge or node
// type that does not apply is passed as -1.
void start(TKLKSTObject& o, const QString& kind, const QString& name, int objektart, int kantenTyp, int knotenTyp)
{
    o.sKindName = kind;
    o.sName = name;
    o.iObjektart = objektart;
    o.iKantenTyp = kantenTyp;
    o.iKnotenTyp = knotenTyp;
    o.values.append({csATA, QStringLiteral("Objektbezeichnung"), name});
}

} // namespace

// Linear search where the first match wins; because blank texts are never stored, an empty result
// means the value is not set.
QString TKLKSTObject::Value(const QString& parent, const QString& name) const
{
    for (const TKLKSTValue& v : values)
        if (v.sParent == parent && v.sName == name)
            return v.sValue;
    return QString();
}

QString KLKSTPunktkennung(const QString& code)
{
    static const QStringList known = {QStringLiteral("AP"), QStringLiteral("NN"), QStringLiteral("GA"),
                                      QStringLiteral("RR"), QStringLiteral("SE"), QStringLiteral("ER")};
    // The comparison is exact and untrimmed: "NN" is kept, while " NN", "nn" or a blank code
    // becomes "AP".
    return known.contains(code) ? code : QStringLiteral("AP");
}

QString KLKSTGeoObjektartAP(const QString& code)
{
    static const QHash<QString, QString> arten = {
        {QStringLiteral("AP"), QStringLiteral("8")},  {QStringLiteral("NN"), QStringLiteral("9")},
        {QStringLiteral("GA"), QStringLiteral("10")}, {QStringLiteral("RR"), QStringLiteral("11")},
        {QStringLiteral("SE"), QStringLiteral("12")}, {QStringLiteral("ER"), QStringLiteral("13")},
        {QStringLiteral("SN"), QStringLiteral("8")},  {QStringLiteral("SV"), QStringLiteral("8")}};
    // Unknown codes give an empty string, which text() then skips; SN and SV give the same 8 as
    // AP.
    return arten.value(code);
}

TKLKSTObject KLKSTSchachtObject(const T_K_Schacht& s)
{
    TKLKSTObject o;
    start(o, QStringLiteral("Schacht"), s.sSchachtBezeichnung.trimmed(), ciObjektartKnoten, -1, ciKnotenTypSchacht);
    TBuilder b(o);
    const QString form = s.sDeckelForm.trimmed();
    // Lid form R gives 1, E gives 2, and any other form, blank included, gives 3.
    b.text(QStringLiteral("Geometrie"), QStringLiteral("GeoObjektart"),
           form == QLatin1String("R")   ? QStringLiteral("1")
           : form == QLatin1String("E") ? QStringLiteral("2")
                                        : QStringLiteral("3"));
    b.text(csATA, QStringLiteral("AlteObjektbezeichnung"), s.sSchachtBezAlt);
    // Passed through text(), so a status missing from the Status row's list is noted rather than
    // written.
    b.integer(csATA, QStringLiteral("Status"), s.iStatus);
    b.year(csATA, QStringLiteral("Baujahr"), s.iBaujahr);
    // The two parts are columns 61-80 and 71-80 of two lines: a line that ends early still
    // keeps the parts apart.
    b.text(csATA, QStringLiteral("Kommentar"), s.sBemerkung1.leftJustified(20) + s.sBemerkung2);
    // Every imported manhole gets the fixed function code 1.
    b.text(QStringLiteral("Schacht"), QStringLiteral("SchachtFunktion"), QStringLiteral("1"));
    b.decimal(QStringLiteral("Schacht"), QStringLiteral("Schachttiefe"), s.rSchachtTiefe, 2);
    b.decimal(QStringLiteral("Abdeckung"), QStringLiteral("LaengeDeckel"), s.rLaengeDeckel);
    b.decimal(QStringLiteral("Abdeckung"), QStringLiteral("BreiteDeckel"), s.rBreiteDeckel);
    b.text(QStringLiteral("Abdeckung"), QStringLiteral("Abdeckungsklasse"), s.sAbdeckungsKlasse);
    // The old files mark a cover plate with J/N (or 1/0); the schema writes a boolean.
    const QString platte = s.sAbdeckplatte.trimmed().toUpper();
    // Case does not matter, since the text was upper-cased; Y is accepted as a yes, and any other
    // non-blank text is noted.
    if (platte == QLatin1String("J") || platte == QLatin1String("1") || platte == QLatin1String("Y"))
        b.text(QStringLiteral("Aufbau"), QStringLiteral("Abdeckplatte"), QStringLiteral("1"));
    else if (platte == QLatin1String("N") || platte == QLatin1String("0"))
        b.text(QStringLiteral("Aufbau"), QStringLiteral("Abdeckplatte"), QStringLiteral("0"));
    else if (!platte.isEmpty())
        b.note(QStringLiteral("Abdeckplatte"), platte, QStringLiteral("weder J noch N"));
    b.decimal(QStringLiteral("UntereSchachtzone"), QStringLiteral("LaengeUnten"), s.rLaengeUnterteil);
    b.decimal(QStringLiteral("UntereSchachtzone"), QStringLiteral("BreiteUnten"), s.rBreiteUnterteil);
    b.decimal(QStringLiteral("UntereSchachtzone"), QStringLiteral("HoeheUnten"), s.rHoeheUnterteil);
    b.integer(QStringLiteral("Unterteil"), QStringLiteral("Gerinneform"), s.iGerinneForm);

    // The lid point and the bottom point below it.
    const TKoord lid = b.point(o.sName, s.rRechtsWert, s.rHochwert, s.rDeckelHoehe, QStringLiteral("DMP"),
                               s.iLageGenauDeckel, s.iHoeheGenauDeckel);
    // Example: lid height 102.50 and depth 2.30 give a bottom height of 100.20; without a depth
    // the bottom height is not given either.
    const double bottom = s.rSchachtTiefe != crKLKSTNone ? s.rDeckelHoehe - s.rSchachtTiefe : crKLKSTNone;
    const TKoord sohle = b.point(o.sName, s.rRechtsWert, s.rHochwert, bottom, QStringLiteral("SMP"), 0,
                                 s.iHoeheGenauSohle);
    // A point without position cannot be written; the manhole then has no points.
    if (HasPosition(lid))
        o.uGeo.arrKnoten = {lid, sohle};
    else
        o.slNotes.append(QStringLiteral("keine Koordinaten, keine Geometrie übernommen"));
    return o;
}

TKLKSTObject KLKSTHaltungObject(const T_K_Haltung& h, const TKLKSTReader& reader, const TKLKSTDocNode& docSchacht)
{
    TKLKSTObject o;
    start(o, QStringLiteral("Haltung"), h.sHaltung.trimmed(), ciObjektartKante, ciKantenTypHaltung, -1);
    TBuilder b(o);
    b.text(csATA, QStringLiteral("AlteObjektbezeichnung"), h.sAlteHaltung);
    b.integer(csATA, QStringLiteral("Status"), h.iStatus);
    b.year(csATA, QStringLiteral("Baujahr"), h.iBaujahr);
    b.text(QStringLiteral("Lage"), QStringLiteral("Strassenname"), h.sStrasse);
    b.text(QStringLiteral("Kante"), QStringLiteral("Material"), h.sMaterialKurzBez);
    b.integer(QStringLiteral("Profil"), QStringLiteral("Profilart"), h.iProfilArt);
    // Profile height and width accept 0 to 9999; a fifth digit leaves a note.
    b.integer(QStringLiteral("Profil"), QStringLiteral("Profilhoehe"), h.iProfilHoehe, 4);
    b.integer(QStringLiteral("Profil"), QStringLiteral("Profilbreite"), h.iProfilBreite, 4);
    b.decimal(QStringLiteral("Haltung"), QStringLiteral("DMPLaenge"), h.rCalcHaltungslaenge);
    // DMPLaenge and Rohrlaenge are both filled from the same calculated length.
    b.decimal(QStringLiteral("Haltung"), QStringLiteral("Rohrlaenge"), h.rCalcHaltungslaenge);

    std::array<TKoord, 2> ends;
    for (int end = 0; end < 2; ++end) {
        // The node is named as its manhole record names it: the schema compares exactly.
        QString nummer = h.sSchacht[end];
        double x = h.rX[end];
        double y = h.rY[end];
        // Resolution order: the reader's manhole records first, whose position overrides the
        // section's own X/Y, then the document, then missing.
        if (const int s = reader.K_SeekSchacht(nummer); s >= 0) {
            nummer = reader.a_K_ListSchacht.at(s).sSchachtBezeichnung.trimmed();
            x = reader.a_K_ListSchacht.at(s).rRechtsWert;
            y = reader.a_K_ListSchacht.at(s).rHochwert;
        } else if (const std::optional<TKoord> doc = docSchacht && !nummer.isEmpty() ? docSchacht(nummer) : std::nullopt) {
            nummer = doc->sNummer.isEmpty() ? nummer : doc->sNummer;
            x = doc->dX;
            y = doc->dY;
        } else {
            o.slMissing.append(QStringLiteral("Schacht %1 %2 nicht vorhanden").arg(end + 1).arg(nummer));
            // The marker makes point() empty both coordinates, so finishEdge builds no edge, and
            // the missing node is already named in slMissing.
            x = y = crKLKSTMissingKoord;
        }
        // Both ends of a Haltung are always typed as manholes, whatever node was found.
        edgeEnd(b, end, nummer, QString::number(ciKnotenTypSchacht), h.rSohlHoehe[end]);
        // From manhole centre to manhole centre at invert height.
        ends[end] = b.point(nummer, x, y, h.rSohlHoehe[end], QStringLiteral("SMP"), -1, h.iHoeheGenauDeckel[end]);
    }
    finishEdge(o, ends, QStringLiteral("ein Schacht ohne Koordinaten, keine Geometrie übernommen"));
    return o;
}

TKLKSTObject KLKSTAPObject(const T_LK_Stamm& p)
{
    TKLKSTObject o;
    start(o, QStringLiteral("Anschlusspunkt"), p.sAnschlBez.trimmed(), ciObjektartKnoten, -1, ciKnotenTypAP);
    TBuilder b(o);
    const QString kennung = KLKSTPunktkennung(p.sPunktkennung);
    b.year(csATA, QStringLiteral("Baujahr"), p.iBaujahr);
    b.text(QStringLiteral("Geometrie"), QStringLiteral("GeoObjektart"), KLKSTGeoObjektartAP(p.sPunktkennung));
    b.text(QStringLiteral("Anschlusspunkt"), QStringLiteral("Punktkennung"), kennung);
    const TKoord k = b.point(o.sName, p.rRechtsWert, p.rHochWert, p.rPunktHoehe, kennung, p.iLageGenau, p.iHoeheGenau);
    if (HasPosition(k))
        o.uGeo.arrKnoten = {k};
    else
        o.slNotes.append(QStringLiteral("keine Koordinaten, keine Geometrie übernommen"));
    return o;
}

TKLKSTObject KLKSTLeitungObject(const T_LK_Leitung& l, const TKLKSTReader& reader, const TKLKSTDocNode& docNode)
{
    TKLKSTObject o;
    start(o, QStringLiteral("Leitung"), l.sAnschlBez.trimmed(), ciObjektartKante, ciKantenTypLeitung, -1);
    TBuilder b(o);
    b.year(csATA, QStringLiteral("Baujahr"), l.iBaujahr);
    // A Leitung keeps its length in Kante/Laenge; it has no DMPLaenge or Rohrlaenge.
    b.decimal(QStringLiteral("Kante"), QStringLiteral("Laenge"), l.rCalcHaltungslaenge, 2);

    std::array<TKoord, 2> ends;
    for (int end = 0; end < 2; ++end) {
        // Defaults for an end: connection point type, attribute PAU and no coordinates until a
        // lookup succeeds.
        QString nummer = l.sPunkt[end];
        QString typ = QString::number(ciKnotenTypAP);
        QString attribute = QStringLiteral("PAU");
        double x = crKLKSTNone;
        double y = crKLKSTNone;
        // Lookup order: connection point records, then the K file's manholes, then the document.
        if (const int p = reader.LK_SeekStamm(nummer); p >= 0) {
            const T_LK_Stamm& stamm = reader.a_LK_ListStamm.at(p);
            nummer = stamm.sAnschlBez.trimmed();
            // The point code is mapped to a G310 code, so an unknown one is written as "AP".
            attribute = KLKSTPunktkennung(stamm.sPunktkennung);
            x = stamm.rRechtsWert;
            y = stamm.rHochWert;
        } else if (const int s = reader.K_SeekSchacht(nummer); s >= 0) {
            // A line that starts or ends at a manhole of the K file.
            const T_K_Schacht& schacht = reader.a_K_ListSchacht.at(s);
            nummer = schacht.sSchachtBezeichnung.trimmed();
            typ = QString::number(ciKnotenTypSchacht);
            attribute = QStringLiteral("SMP");
            x = schacht.rRechtsWert;
            y = schacht.rHochwert;
        } else if (const std::optional<TKoord> doc = docNode && !nummer.isEmpty() ? docNode(nummer) : std::nullopt) {
            nummer = doc->sNummer.isEmpty() ? nummer : doc->sNummer;
            x = doc->dX;
            y = doc->dY;
            // The edge point lies at the line's invert height, so a lid point attribute from the
            // document is written as the bottom attribute SMP.
            if (!doc->sPunktattributAbwasser.isEmpty())
                attribute = doc->sPunktattributAbwasser == QLatin1String("DMP") ? QStringLiteral("SMP")
                                                                                 : doc->sPunktattributAbwasser;
            // A document point that is a lid or bottom point marks the end as a manhole node.
            if (doc->IstDeckel || doc->IstSohle)
                typ = QString::number(ciKnotenTypSchacht);
        } else {
            // The coordinates stay not given, so point() empties them and no edge is built.
            o.slMissing.append(QStringLiteral("AP%1 %2 nicht vorhanden").arg(end + 1).arg(nummer));
        }
        edgeEnd(b, end, nummer, typ, l.rSohlHoehe[end]);
        // Connection line points carry no accuracy codes.
        ends[end] = b.point(nummer, x, y, l.rSohlHoehe[end], attribute, -1, -1);
    }
    finishEdge(o, ends, QStringLiteral("ein Anschlusspunkt ohne Koordinaten, keine Geometrie übernommen"));
    return o;
}

QList<TKLKSTMetaValue> KLKSTMetaValues(const TKLKSTReader& reader, QStringList* notes)
{
    QList<TKLKSTMetaValue> result;
    // Trims the value, skips blanks and elements without a header definition, then checks the list
    // before the length, so a value failing both is noted only for the list.
    auto add = [&](QStringView element, const QString& value) {
        const QString v = value.trimmed();
        if (v.isEmpty())
            return;
        const int index = MetaFieldIndex(element);
        // Unknown elements are dropped without a note.
        if (index < 0)
            return;
        const TMetaFieldDef& def = MetaFieldDefs()[index];
        QString reason;
        if (!def.svRefList.isEmpty() && !inRefList(def.svRefList, v))
            reason = QStringLiteral("kein Wert der Liste %1").arg(def.svRefList);
        else if (def.iLen > 0 && v.size() > def.iLen)
            reason = QStringLiteral("länger als %1 Zeichen").arg(def.iLen);
        if (!reason.isEmpty()) {
            // Without a notes list, rejected values are dropped silently.
            if (notes)
                notes->append(
                    QStringLiteral("Kopfdaten: %1 \"%2\" nicht übernommen: %3").arg(def.svLabel.toString(), v, reason));
            return;
        }
        result.append({element.toString(), v});
    };
    // Only records the last reader run actually took are read; an untaken record contributes
    // nothing.
    if (reader.bRecATaken) {
        const T_RecordA& a = reader.a_RecordA;
        add(u"Liegenschaftsbezeichnung", a.sLiegenschaft);
        add(u"Liegenschaftsnummer", a.sLiegenschaftNr);
        add(u"Aktenzeichen", a.sAZ);
        add(u"Zustaendigkeit", a.sZustaendig);
    }
    if (reader.bRecBTaken) {
        const T_RecordB& rb = reader.a_RecordB;
        add(u"Liegenschaftsnutzung", rb.sNutzer);
        add(u"Objektnummer", rb.sLiegenschaftNr);
        add(u"NummerDienststelleBaudurchfuehrung", rb.sBearbeitung);
        add(u"Zustaendigkeitsbereich", rb.sTAM);
        add(u"DienststelleVerwaltend", rb.sDienstelle);
        // The free text of record B becomes the header Kommentar.
        add(u"Kommentar", rb.sFrei);
    }
    return result;
}
