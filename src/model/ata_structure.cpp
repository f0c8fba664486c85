/*
 * Maps the editor's field catalogue onto the XML of an AbwassertechnischeAnlage, and finds,
 * creates and names such elements in the Stammdatenkollektiv. caGroups lists each element group by
 * path together with the kind it belongs to (Objektart, KantenTyp/KnotenTyp, Bauwerkstyp).
 * ATAGroupApplies filters the groups for one object's kind, and ATAGroupFields gives each group's
 * catalogue rows. ReadATAValues reports present values, falling back to older paths and names.
 * WriteATAValues creates groups, writes changed values, moves them off legacy names and prunes the
 * groups it emptied. Name lists per kind stay sorted by ATANameLess, so binary search can insert
 * and remove names.
 */
#include "model/ata_structure.h"

#include "frame/conversions.h"
#include "model/field_catalogue.h"
#include "model/xml_document.h"

#include <QHash>

#include <algorithm>
#include <iterator>

namespace {

const QString csDatenkollektive = QStringLiteral("Datenkollektive");
const QString csStammdatenkollektiv = QStringLiteral("Stammdatenkollektiv");
const QString csATA = QStringLiteral("AbwassertechnischeAnlage");
const QString csObjektbezeichnung = QStringLiteral("Objektbezeichnung");
const QString csObjektart = QStringLiteral("Objektart");
const QString csKante = QStringLiteral("Kante");
const QString csKnoten = QStringLiteral("Knoten");
const QString csKantenTyp = QStringLiteral("KantenTyp");
const QString csKnotenTyp = QStringLiteral("KnotenTyp");
const QString csBauwerk = QStringLiteral("Bauwerk");
const QString csBauwerkstyp = QStringLiteral("Bauwerkstyp");
const QString csGeometrie = QStringLiteral("Geometrie");
const QString csGeometriedaten = QStringLiteral("Geometriedaten");

// The Objektart codes that caGroups and the kind tests compare with iObjektart.
constexpr int ciKante = 1;
constexpr int ciKnoten = 2;

// clang-format off
// Path, catalogue group, creation, Objektart, KantenTyp/KnotenTyp, Bauwerkstyp, choice, older place.
// The kind groups of Kante, Knoten and Bauwerk are alternatives of a choice the schema
// requires; the kind decides among them, so each is created always for its kind.
constexpr TATAGroupDef caGroups[] = {
    {u"", u"AbwassertechnischeAnlage", acAlways, -1, -1, -1, u"", u""},
    {u"Kante", u"Kante", acAlways, ciKante, -1, -1, u"", u""},
    {u"Kante/Profil", u"Profil", acAnyField, ciKante, -1, -1, u"", u""},
    {u"Kante/Haltung", u"Haltung", acAlways, ciKante, 0, -1, u"", u""},
    {u"Kante/Haltung/Anschlussdaten", u"Anschlussdaten", acAnyField, ciKante, 0, -1, u"", u""},
    {u"Kante/Leitung", u"Leitung", acAlways, ciKante, 1, -1, u"", u""},
    {u"Kante/Leitung/Anschlussdaten", u"Anschlussdaten", acAnyField, ciKante, 1, -1, u"", u""},
    {u"Kante/Rinne", u"Rinne", acAlways, ciKante, 2, -1, u"", u""},
    {u"Kante/Gerinne", u"Gerinne", acAlways, ciKante, 3, -1, u"", u""},
    {u"Knoten", u"Knoten", acAlways, ciKnoten, -1, -1, u"", u""},
    {u"Knoten/Schacht", u"Schacht", acAlways, ciKnoten, 0, -1, u"", u""},
    {u"Knoten/Schacht/Abdeckung", u"Abdeckung", acAnyField, ciKnoten, 0, -1, u"", u""},
    {u"Knoten/Schacht/Aufbau", u"Aufbau", acAnyField, ciKnoten, 0, -1, u"", u""},
    {u"Knoten/Schacht/UntereSchachtzone", u"UntereSchachtzone", acAnyField, ciKnoten, 0, -1, u"", u""},
    {u"Knoten/Schacht/Unterteil", u"Unterteil", acAnyField, ciKnoten, 0, -1, u"", u""},
    {u"Knoten/Anschlusspunkt", u"Anschlusspunkt", acAlways, ciKnoten, 1, -1, u"", u""},
    {u"Knoten/Bauwerk", u"Bauwerk", acAlways, ciKnoten, 2, -1, u"", u""},
    {u"Knoten/Bauwerk/Pumpwerk", u"Pumpwerk", acAlways, ciKnoten, 2, 1, u"", u""},
    {u"Knoten/Bauwerk/Pumpwerk/Deckel", u"Deckel", acAnyField, ciKnoten, 2, 1, u"", u""},
    {u"Knoten/Bauwerk/Becken", u"Becken", acAlways, ciKnoten, 2, 2, u"", u""},
    {u"Knoten/Bauwerk/Becken/Deckel", u"Deckel", acAnyField, ciKnoten, 2, 2, u"", u""},
    {u"Knoten/Bauwerk/Behandlungsanlage", u"Behandlungsanlage", acAlways, ciKnoten, 2, 3, u"", u""},
    {u"Knoten/Bauwerk/Behandlungsanlage/Anlagen/Anlage", u"Anlage", acAnyField, ciKnoten, 2, 3, u"", u""},
    {u"Knoten/Bauwerk/Behandlungsanlage/Anlagen/Anlage/Deckel", u"Deckel", acAnyField, ciKnoten, 2, 3, u"",
     u"Knoten/Bauwerk/Behandlungsanlage/Deckel"},
    {u"Knoten/Bauwerk/Behandlungsanlage/Anlagen/Anlage/Schlammfang", u"Schlammfang", acAnyField, ciKnoten, 2, 3,
     u"Anlage", u""},
    {u"Knoten/Bauwerk/Behandlungsanlage/Anlagen/Anlage/LfAbscheider", u"LfAbscheider", acAnyField, ciKnoten, 2, 3,
     u"Anlage", u"Knoten/Bauwerk/Behandlungsanlage/Anlagen/Anlage/Lfabscheider"},
    {u"Knoten/Bauwerk/Behandlungsanlage/Anlagen/Anlage/Staerkeabscheider", u"Staerkeabscheider", acAnyField, ciKnoten,
     2, 3, u"Anlage", u""},
    {u"Knoten/Bauwerk/Behandlungsanlage/Anlagen/Anlage/Fettabscheider", u"Fettabscheider", acAnyField, ciKnoten, 2, 3,
     u"Anlage", u""},
    {u"Knoten/Bauwerk/Behandlungsanlage/Anlagen/Anlage/Emulsionspaltanlage", u"Emulsionspaltanlage", acAnyField,
     ciKnoten, 2, 3, u"Anlage", u""},
    {u"Knoten/Bauwerk/Behandlungsanlage/Anlagen/Anlage/Stapelbecken", u"Stapelbecken", acAnyField, ciKnoten, 2, 3,
     u"Anlage", u""},
    {u"Knoten/Bauwerk/Behandlungsanlage/Anlagen/Anlage/Neutralisationsanlage", u"Neutralisationsanlage", acAnyField,
     ciKnoten, 2, 3, u"Anlage", u""},
    {u"Knoten/Bauwerk/Klaeranlage", u"Klaeranlage", acAlways, ciKnoten, 2, 4, u"", u""},
    {u"Knoten/Bauwerk/Auslaufbauwerk", u"Auslaufbauwerk", acAlways, ciKnoten, 2, 5, u"", u"Knoten/Bauwerk/Auslaufwerk"},
    {u"Knoten/Bauwerk/Pumpe", u"Pumpe", acAlways, ciKnoten, 2, 6, u"", u""},
    {u"Knoten/Bauwerk/Pumpe/UebergeordnetesBauwerk", u"UebergeordnetesBauwerk", acAnyField, ciKnoten, 2, 6, u"",
     u"Knoten/Bauwerk/UeberBauwerk"},
    {u"Knoten/Bauwerk/Wehr_Ueberlauf", u"Wehr_Ueberlauf", acAlways, ciKnoten, 2, 7, u"", u"Knoten/Bauwerk/WehrUeberlauf"},
    {u"Knoten/Bauwerk/Wehr_Ueberlauf/UebergeordnetesBauwerk", u"UebergeordnetesBauwerk", acAnyField, ciKnoten, 2, 7,
     u"", u"Knoten/Bauwerk/UeberBauwerk"},
    {u"Knoten/Bauwerk/Drossel", u"Drossel", acAlways, ciKnoten, 2, 8, u"", u""},
    {u"Knoten/Bauwerk/Drossel/UebergeordnetesBauwerk", u"UebergeordnetesBauwerk", acAnyField, ciKnoten, 2, 8, u"",
     u"Knoten/Bauwerk/UeberBauwerk"},
    {u"Knoten/Bauwerk/Schieber", u"Schieber", acAlways, ciKnoten, 2, 9, u"", u""},
    {u"Knoten/Bauwerk/Schieber/UebergeordnetesBauwerk", u"UebergeordnetesBauwerk", acAnyField, ciKnoten, 2, 9, u"",
     u"Knoten/Bauwerk/UeberBauwerk"},
    {u"Knoten/Bauwerk/Rechen", u"Rechen", acAlways, ciKnoten, 2, 10, u"", u""},
    {u"Knoten/Bauwerk/Rechen/UebergeordnetesBauwerk", u"UebergeordnetesBauwerk", acAnyField, ciKnoten, 2, 10, u"",
     u"Knoten/Bauwerk/UeberBauwerk"},
    {u"Knoten/Bauwerk/Sieb", u"Sieb", acAlways, ciKnoten, 2, 11, u"", u""},
    {u"Knoten/Bauwerk/Sieb/UebergeordnetesBauwerk", u"UebergeordnetesBauwerk", acAnyField, ciKnoten, 2, 11, u"",
     u"Knoten/Bauwerk/UeberBauwerk"},
    {u"Knoten/Bauwerk/Versickerungsanlage", u"Versickerungsanlage", acAlways, ciKnoten, 2, 12, u"", u""},
    {u"Knoten/Bauwerk/Versickerungsanlage/Mulde_Teich", u"Mulde_Teich", acAnyField, ciKnoten, 2, 12,
     u"Versickerungsanlage", u"Knoten/Bauwerk/MuldeTeich"},
    {u"Knoten/Bauwerk/Versickerungsanlage/Rohr_Rigole", u"Rohr_Rigole", acAnyField, ciKnoten, 2, 12,
     u"Versickerungsanlage", u"Knoten/Bauwerk/RohrRigole"},
    {u"Knoten/Bauwerk/Versickerungsanlage/Versickerungsschacht", u"Versickerungsschacht", acAnyField, ciKnoten, 2, 12,
     u"Versickerungsanlage", u"Knoten/Bauwerk/Versickerungsschacht"},
    // The cover of an infiltration shaft has the values of a Deckel.
    {u"Knoten/Bauwerk/Versickerungsanlage/Versickerungsschacht/Abdeckung", u"Deckel", acAnyField, ciKnoten, 2, 12,
     u"", u""},
    {u"Knoten/Bauwerk/Versickerungsanlage/Versickerungsflaeche", u"Versickerungsflaeche", acAnyField, ciKnoten, 2, 12,
     u"Versickerungsanlage", u"Knoten/Bauwerk/Versickerungsflaeche"},
    {u"Knoten/Bauwerk/Zisterne", u"Zisterne", acAlways, ciKnoten, 2, 13, u"", u""},
    {u"Knoten/Bauwerk/Zisterne/Deckel", u"Deckel", acAnyField, ciKnoten, 2, 13, u"", u""},
    {u"Lage", u"Lage", acAnyField, -1, -1, -1, u"", u""},
    {u"Umweltparameter", u"Umweltparameter", acAnyField, -1, -1, -1, u"", u""},
    {u"Geometrie", u"Geometrie", acAnyField, -1, -1, -1, u"", u""},
    {u"Sanierung", u"Sanierung", acAnyField, -1, -1, -1, u"", u"."},
};

// Group, schema name, the name older files give it.
struct TLegacyElement
{
    QStringView svGroup;
    QStringView svElement;
    QStringView svLegacy;
};
// ReadATAValues falls back to these old names, and WriteATAValues clears them once the schema name
// holds the value.
constexpr TLegacyElement caLegacyElements[] = {
    {u"Haltung", u"Rohrlaenge", u"RohrLaenge"},
    {u"Zisterne", u"RegenwassernutzungFunktion", u"Regenwassernutzung-Funktion"},
    {u"Schlammfang", u"GesamtSpeicher", u"Gesamtspeicher"},
    {u"LfAbscheider", u"GesamtSpeicher", u"Gesamtspeicher"},
    {u"UebergeordnetesBauwerk", u"Anlagentyp", u"AnlagenTyp"},
};

// The booleans the schema requires in their group.
struct TMandatoryBoolean
{
    QStringView svGroup;
    QStringView svElement;
};
// WriteATAValues writes "0" for these when they are missing.
constexpr TMandatoryBoolean caMandatoryBooleans[] = {
    {u"Profil", u"SonderprofilVorhanden"},
    {u"Behandlungsanlage", u"Kombinationsanlage"},
};
// clang-format on

// The choices the user decides by filling one alternative; the one the schema requires.
const QString csChoiceRequired = QStringLiteral("Versickerungsanlage");

// "." and an empty path both return the object itself; "." is the legacy path of Sanierung, for
// values lying directly under the object. A missing segment ends the walk with a null node. Each
// step takes the first child of that name.
TXMLNode locate(const TXMLNode& ata, QStringView path)
{
    if (path == u".")
        return ata;
    TXMLNode node = ata;
    for (QStringView segment : path.split(u'/', Qt::SkipEmptyParts)) {
        node = node.firstChildElement(segment.toString());
        if (node.isNull())
            break;
    }
    return node;
}

// The element of the path, its missing parts created at their schema positions.
TXMLNode ensurePath(const TXMLNode& ata, QStringView path, QStringList& added)
{
    // Each created element is recorded as "AddNode <path>" in added, and AddChildInOrder places it
    // at its schema position.
    TXMLNode node = ata;
    for (QStringView segment : path.split(u'/', Qt::SkipEmptyParts)) {
        const QString name = segment.toString();
        TXMLNode child = node.firstChildElement(name);
        if (child.isNull()) {
            child = AddChildInOrder(node, name);
            added << QStringLiteral("AddNode %1").arg(ElementPath(child));
        }
        node = child;
    }
    return node;
}

bool isGroupPath(QStringView path)
{
    return std::any_of(std::begin(caGroups), std::end(caGroups),
                       [path](const TATAGroupDef& g) { return g.svPath == path; });
}

// These four elements carry the object's kind, so WriteATAValues sets them from the kind and never
// from field values.
bool isKindCode(QStringView group, QStringView element, const TATAKind& kind, int& code)
{
    if (group == u"AbwassertechnischeAnlage" && element == csObjektart) {
        code = kind.iObjektart;
        return true;
    }
    if (group == csKante && element == csKantenTyp) {
        code = kind.iKantenTyp;
        return true;
    }
    if (group == csKnoten && element == csKnotenTyp) {
        code = kind.iKnotenTyp;
        return true;
    }
    if (group == csBauwerk && element == csBauwerkstyp) {
        code = kind.iBauwerksTyp;
        return true;
    }
    return false;
}

} // namespace

std::span<const TATAGroupDef> ATAGroupDefs()
{
    return caGroups;
}

// Groups with Objektart -1 apply to every object. For Knoten/Bauwerk/Pumpe (2, 2, 6), a kind with
// Objektart 2, KnotenTyp 2 and Bauwerkstyp 6 matches. An Objektart 1 object fails at the first
// test, and Bauwerkstyp 5 fails at the last.
bool ATAGroupApplies(const TATAGroupDef& group, const TATAKind& kind)
{
    if (group.iObjektart < 0)
        return true;
    if (kind.iObjektart != group.iObjektart)
        return false;
    if (group.iTyp >= 0) {
        // The type test uses the KantenTyp for Kante objects and the KnotenTyp for every other
        // Objektart.
        const int typ = kind.iObjektart == ciKante ? kind.iKantenTyp : kind.iKnotenTyp;
        if (typ != group.iTyp)
            return false;
    }
    return group.iBauwerksTyp < 0 || kind.iBauwerksTyp == group.iBauwerksTyp;
}

const QList<int>& ATAGroupFields(QStringView group)
{
    // Built once on first use. It skips the first ciIsyFldKollektivCount catalogue rows and rows
    // with an empty element name, and files each remaining row under its parent node name.
    static const QHash<QString, QList<int>> index = [] {
        QHash<QString, QList<int>> result;
        const std::span<const TIsyFldDef> defs = IsyFldDefs();
        for (int i = ciIsyFldKollektivCount; i < int(defs.size()); ++i) {
            // The heading row of the geometry panel holds no value.
            if (!defs[std::size_t(i)].svElement.isEmpty())
                result[defs[std::size_t(i)].svPNode.toString()].append(i);
        }
        return result;
    }();
    // An unknown group gets this static empty list, so the returned reference stays valid after
    // the call.
    static const QList<int> none;
    const auto it = index.constFind(group.toString());
    return it == index.cend() ? none : *it;
}

QStringView ATALegacyElement(QStringView group, QStringView element)
{
    for (const TLegacyElement& l : caLegacyElements)
        if (l.svGroup == group && l.svElement == element)
            return l.svLegacy;
    return {};
}

bool ATAMandatoryBoolean(QStringView group, QStringView element)
{
    return std::any_of(
        std::begin(caMandatoryBooleans), std::end(caMandatoryBooleans),
        [&](const TMandatoryBoolean& b) { return b.svGroup == group && b.svElement == element; });
}

// Gathers the applying groups that name a choice, in table order, one entry per choice name. For
// Bauwerkstyp 12 this gives one required choice "Versickerungsanlage" with four groups; the
// Abdeckung entry names no choice. For Bauwerkstyp 3 it gives "Anlage" with seven groups, not
// required. The stored pointers refer to the static table.
QList<TATAChoice> ATAValueChoices(const TATAKind& kind)
{
    QList<TATAChoice> choices;
    for (const TATAGroupDef& g : caGroups) {
        if (g.svChoice.isEmpty() || !ATAGroupApplies(g, kind))
            continue;
        auto it = std::find_if(choices.begin(), choices.end(),
                               [&](const TATAChoice& c) { return c.sName == g.svChoice; });
        if (it == choices.end()) {
            TATAChoice choice;
            choice.sName = g.svChoice.toString();
            choice.bRequired = choice.sName == csChoiceRequired;
            choices.append(choice);
            // The iterator is taken again after append, because append may reallocate the list.
            it = std::prev(choices.end());
        }
        it->aGroups.append(&g);
    }
    return choices;
}

// ---- finding the objects --------------------------------------------------------------------

QString EmptyFieldMessage(const QString& field, const QString& of)
{
    // The grammatical gender of the fields the editor checks before storing.
    static const QHash<QString, QString> articles = {
        {QStringLiteral("Objektbezeichnung"), QStringLiteral("Die")},
        {QStringLiteral("GeoObjektart"), QStringLiteral("Die")},
        {QStringLiteral("SohlhoeheZulauf"), QStringLiteral("Die")},
        {QStringLiteral("SohlhoeheAblauf"), QStringLiteral("Die")},
        {QStringLiteral("Punktkennung"), QStringLiteral("Die")},
        {QStringLiteral("Schachtfunktion"), QStringLiteral("Die")},
        {QStringLiteral("Schachttiefe"), QStringLiteral("Die")},
        {QStringLiteral("Behandlungsart"), QStringLiteral("Die")},
        {QStringLiteral("GeoObjekttyp"), QStringLiteral("Der")},
        {QStringLiteral("Status"), QStringLiteral("Der")},
        {QStringLiteral("KnotenZulauf"), QStringLiteral("Der")},
        {QStringLiteral("KnotenZulaufTyp"), QStringLiteral("Der")},
        {QStringLiteral("KnotenAblauf"), QStringLiteral("Der")},
        {QStringLiteral("KnotenAblaufTyp"), QStringLiteral("Der")},
        {QStringLiteral("Kantentyp"), QStringLiteral("Der")},
        {QStringLiteral("Bauwerkstyp"), QStringLiteral("Der")},
        {QStringLiteral("Anlagentyp"), QStringLiteral("Der")},
        {QStringLiteral("Versickerungsanlagetyp"), QStringLiteral("Der")},
    };
    // Known fields get their article and all others get "Das Feld". "Status" with an empty of
    // gives "Der Status darf nicht leer sein."; "Tiefe" gives "Das Feld Tiefe darf nicht leer
    // sein."
    const QString article = articles.value(field);
    QString text = article.isEmpty() ? QStringLiteral("Das Feld %1").arg(field) : article + QLatin1Char(' ') + field;
    if (!of.isEmpty())
        text += QLatin1Char(' ') + of;
    return text + QStringLiteral(" darf nicht leer sein.");
}

TXMLNode FindATACollective(const TXMLNode& root)
{
    // Tries the plain name first, then the same name in the empty namespace.
    TXMLNode collectives = root.firstChildElement(csDatenkollektive);
    if (collectives.isNull())
        collectives = root.firstChildElementNS(QString(), csDatenkollektive);
    return collectives.firstChildElement(csStammdatenkollektiv);
}

TXMLNode FindATA(const TXMLNode& collective, const QString& nummer, int objektart)
{
    // A linear scan. Both the Objektbezeichnung and the Objektart must match, so objects of
    // different Objektart can share a number.
    for (TXMLNode ata = collective.firstChildElement(csATA); ata; ata = ata.nextSiblingElement(csATA)) {
        const TXMLNode name = ata.firstChildElement(csObjektbezeichnung);
        if (!name.isNull() && name.hasText(nummer) && GetChildInt(ata, csObjektart) == objektart)
            return ata;
    }
    return TXMLNode();
}

// With no after node, AddChildInOrder chooses the place. Otherwise the new element goes directly
// after after, or at the end when after is the last child. In a bulk store, passing the object
// added last keeps the rows in file order. Objektbezeichnung and Objektart are set at once.
TXMLNode AppendATA(TXMLNode stamm, const TXMLNode& after, const QString& nummer, int objektart)
{
    // Following the last object rather than finding the place among tens of thousands of
    // siblings by name, which would take longer than the whole store.
    const TXMLNode next = after.isNull() ? TXMLNode() : after.nextSiblingElement();
    TXMLNode ata = after.isNull()  ? AddChildInOrder(stamm, csATA)
                   : next.isNull() ? stamm.appendChild(csATA)
                                   : stamm.insertChildBefore(csATA, next);
    SetChildStr(ata, csObjektbezeichnung, nummer);
    SetChildInt(ata, csObjektart, objektart);
    return ata;
}

// Reads Kante and Knoten regardless of Objektart. A missing group leaves its fields as TATAKind
// initialises them.
TATAKind ReadATAKind(const TXMLNode& ata)
{
    TATAKind kind;
    kind.iObjektart = GetChildInt(ata, csObjektart);
    const TXMLNode kante = ata.firstChildElement(csKante);
    if (!kante.isNull())
        kind.iKantenTyp = GetChildInt(kante, csKantenTyp);
    const TXMLNode knoten = ata.firstChildElement(csKnoten);
    if (!knoten.isNull()) {
        kind.iKnotenTyp = GetChildInt(knoten, csKnotenTyp);
        const TXMLNode bauwerk = knoten.firstChildElement(csBauwerk);
        if (!bauwerk.isNull())
            kind.iBauwerksTyp = GetChildInt(bauwerk, csBauwerkstyp);
    }
    return kind;
}

// Compares without case first and breaks ties by case, so "S1" sorts before "s1" ('S' is below
// 's'). This gives the strict ordering that upper_bound and equal_range need.
bool ATANameLess(const QString& a, const QString& b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

void InsertATAName(QStringList& list, const QString& name)
{
    // The list must already be sorted. upper_bound puts a duplicate after its equals.
    list.insert(std::upper_bound(list.begin(), list.end(), name, ATANameLess), name);
}

bool RemoveATAName(QStringList& list, const QString& name)
{
    // Erases one occurrence only, so a duplicated name stays listed once.
    const auto range = std::equal_range(list.begin(), list.end(), name, ATANameLess);
    if (range.first != range.second) {
        list.erase(range.first);
        return true;
    }
    // A list that someone filled out of order still loses the name.
    return list.removeOne(name);
}

QStringList& TATANameLists::List(int index)
{
    QStringList* lists[] = {&slSchacht, &slAP, &slBauwerk, &slHaltung, &slLeitung, &slRinne, &slGerinne};
    // The index is clamped: -1 gives slSchacht, and anything too large gives the list at
    // ciATANameLists - 1.
    return *lists[std::clamp(index, 0, ciATANameLists - 1)];
}

// Knoten types 0 to 2 map to lists 0 to 2, and Kante types 0 to 3 to lists 3 to 6. Kante with
// KantenTyp 1 gives 4 (slLeitung), and Knoten with KnotenTyp 2 gives 2 (slBauwerk). Any other kind
// gives -1 and is not listed.
int ATANameListIndex(const TATAKind& kind)
{
    if (kind.iObjektart == ciKante && kind.iKantenTyp >= 0 && kind.iKantenTyp <= 3)
        return 3 + kind.iKantenTyp;
    if (kind.iObjektart == ciKnoten && kind.iKnotenTyp >= 0 && kind.iKnotenTyp <= 2)
        return kind.iKnotenTyp;
    return -1;
}

// Objects without a name, or whose Kante or Knoten group is missing (type -1), are left out. Each
// list is sorted once at the end; a stable sort keeps equal names in document order.
TATANameLists ReadATANameLists(const TXMLNode& collective)
{
    TATANameLists lists;
    for (TXMLNode ata = collective.firstChildElement(csATA); ata; ata = ata.nextSiblingElement(csATA)) {
        const QString nummer = GetChildStr(ata, csObjektbezeichnung);
        if (nummer.isEmpty())
            continue;
        TATAKind kind;
        kind.iObjektart = GetChildInt(ata, csObjektart);
        if (kind.iObjektart == ciKante) {
            const TXMLNode kante = ata.firstChildElement(csKante);
            kind.iKantenTyp = kante.isNull() ? -1 : GetChildInt(kante, csKantenTyp);
        } else if (kind.iObjektart == ciKnoten) {
            const TXMLNode knoten = ata.firstChildElement(csKnoten);
            kind.iKnotenTyp = knoten.isNull() ? -1 : GetChildInt(knoten, csKnotenTyp);
        }
        const int index = ATANameListIndex(kind);
        if (index >= 0)
            lists.List(index).append(nummer);
    }
    for (int i = 0; i < ciATANameLists; ++i)
        std::stable_sort(lists.List(i).begin(), lists.List(i).end(), ATANameLess);
    return lists;
}

// ---- reading and writing ----------------------------------------------------------------------

void ReadATAValues(const TXMLNode& ata, const TATAKind& kind,
                   const std::function<void(int row, const QString& text, bool legacy)>& put)
{
    // For each applying group it uses the element at the group's path, or else at its legacy path.
    // For each row it takes the child with the schema name, or else the legacy name. put gets
    // legacy true when either fallback was used, and rows without a child are skipped.
    const std::span<const TIsyFldDef> defs = IsyFldDefs();
    for (const TATAGroupDef& g : caGroups) {
        if (!ATAGroupApplies(g, kind))
            continue;
        TXMLNode element = locate(ata, g.svPath);
        bool legacyGroup = false;
        if (element.isNull() && !g.svLegacyPath.isEmpty()) {
            element = locate(ata, g.svLegacyPath);
            legacyGroup = true;
        }
        if (element.isNull())
            continue;
        for (int row : ATAGroupFields(g.svGroup)) {
            const TIsyFldDef& def = defs[std::size_t(row)];
            TXMLNode child = element.firstChildElement(def.svElement.toString());
            bool legacy = legacyGroup;
            if (child.isNull()) {
                const QStringView old = ATALegacyElement(g.svGroup, def.svElement);
                if (old.isEmpty())
                    continue;
                child = element.firstChildElement(old.toString());
                legacy = true;
            }
            if (!child.isNull())
                put(row, child.text(), legacy);
        }
    }
}

QStringList WriteATAValues(TXMLNode ata, const TATAKind& kind,
                           const std::function<TATAFieldValue(int row)>& value)
{
    QStringList added;
    const std::span<const TIsyFldDef> defs = IsyFldDefs();

    // The groups met, for the last step: an element whose last child went goes too.
    struct TTouched
    {
        const TATAGroupDef* pGroup;
        TXMLNode element;
        // False for an element created in this call, so a new group that stays empty is not
        // pruned.
        bool bHadChildren;
    };
    QList<TTouched> touched;

    for (const TATAGroupDef& g : caGroups) {
        if (!ATAGroupApplies(g, kind))
            continue;
        const QList<int>& rows = ATAGroupFields(g.svGroup);
        // The values once, as the catalogue may take a moment per field.
        QList<TATAFieldValue> values;
        values.reserve(rows.size());
        bool anyValue = false;
        for (int row : rows) {
            values.append(value(row));
            // Only values that have a control and non-empty text count. An acAnyField group such
            // as Abdeckung whose fields are all empty is therefore not created.
            anyValue = anyValue || (values.constLast().bControl && !values.constLast().sValue.isEmpty());
        }

        TXMLNode element = g.svPath.isEmpty() ? ata : locate(ata, g.svPath);
        TXMLNode legacyElement = g.svLegacyPath.isEmpty() ? TXMLNode() : locate(ata, g.svLegacyPath);
        bool created = false;
        // acAlways groups are created for every kind they apply to, even with no values.
        if (element.isNull() && (g.uCreate == acAlways || anyValue)) {
            element = ensurePath(ata, g.svPath, added);
            created = true;
        }
        if (!element.isNull())
            touched.append({&g, element, !created && element.childElementCount() > 0});

        for (qsizetype i = 0; i < rows.size(); ++i) {
            const TIsyFldDef& def = defs[std::size_t(rows.at(i))];
            const TATAFieldValue& v = values.at(i);
            const QString name = def.svElement.toString();
            int code = -1;
            if (isKindCode(g.svGroup, def.svElement, kind, code)) {
                // The kind codes follow the object's kind; a text of the same number stays.
                if (!element.isNull() && code >= 0 && StringToInteger(GetChildStr(element, name), -1) != code)
                    SetChildInt(element, name, code);
                continue;
            }
            // A value is written when it changed, or when its group was just created and the value
            // is filled. A new group thus receives every filled value even if it is unchanged.
            if (!v.bControl || !(v.bChanged || (created && !v.sValue.isEmpty())))
                continue;
            if (!element.isNull())
                SetChildStr(element, name, v.sValue);
            // The value now lives under its schema name only.
            const QStringView old = ATALegacyElement(g.svGroup, def.svElement);
            // The old name is cleared through SetChildStr with an empty text.
            if (!old.isEmpty() && !element.isNull())
                SetChildStr(element, old.toString(), QString());
            // When the group still sits at its legacy place, both names are cleared there too.
            if (!legacyElement.isNull() && legacyElement != element) {
                SetChildStr(legacyElement, name, QString());
                if (!old.isEmpty())
                    SetChildStr(legacyElement, old.toString(), QString());
            }
        }
        if (element.isNull())
            continue;

        // Runs after the values are written, so a value the user gave wins over the "0".
        for (int row : rows) {
            const TIsyFldDef& def = defs[std::size_t(row)];
            if (ATAMandatoryBoolean(g.svGroup, def.svElement) &&
                element.firstChildElement(def.svElement.toString()).isNull())
                SetChildStr(element, def.svElement.toString(), QStringLiteral("0"));
        }
        // A Geometrie group always gets a Geometriedaten child.
        if (g.svGroup == csGeometrie && element.firstChildElement(csGeometriedaten).isNull()) {
            const TXMLNode daten = AddChildInOrder(element, csGeometriedaten);
            added << QStringLiteral("AddNode %1").arg(ElementPath(daten));
        }
        // An element of older files that now holds nothing goes; one that still holds
        // something we do not know stays, so nothing is lost.
        if (!legacyElement.isNull() && legacyElement != ata && legacyElement != element &&
            legacyElement.childElementCount() == 0)
            legacyElement.parent().removeChild(legacyElement);
    }

    // Children before their parents: a group whose last child element was removed here is
    // removed too, and so are the plain parents (Anlagen) it leaves empty. A group the schema
    // requires stays, as does one that was empty before.
    for (qsizetype i = touched.size() - 1; i >= 0; --i) {
        // Going backwards visits children before parents. If removing Anlage/Schlammfang empties
        // Anlage, the climb stops because Anlage is a group; Anlage's own entry, met later, then
        // removes it. That in turn removes the plain Anlagen and stops at Behandlungsanlage.
        const TTouched& t = touched.at(i);
        if (t.pGroup->uCreate == acAlways || !t.bHadChildren || t.element.childElementCount() > 0)
            continue;
        TXMLNode parent = t.element.parent();
        parent.removeChild(t.element);
        QString path = t.pGroup->svPath.toString();
        // The climb never goes past the object itself.
        while (parent != ata && parent.childElementCount() == 0) {
            path = path.section(QLatin1Char('/'), 0, -2);
            if (isGroupPath(path))
                break; // a group decides for itself
            TXMLNode up = parent.parent();
            up.removeChild(parent);
            parent = up;
        }
    }
    return added;
}
