/*
 * Collects the German messages that keep an object from being stored, reading field values through
 * the callbacks of the input, plus its geometry and, for required choices, its stored element.
 * ATAStoreProblems builds a TChecks over the input, and Run appends findings in a fixed order:
 * common mandatory values, geometry records, values specific to edges or nodes, then structure()
 * for group rules and choices. A field is found by the catalogue row IsyFldIndex gives, and a row
 * of -1 or a missing value callback reads as empty. ATAGeoDefaults separately gives the
 * GeoObjekttyp and GeoObjektart a new object starts with.
 */
#include "geometry/ata_checks.h"

#include "geometry/derivations.h"
#include "model/field_catalogue.h"

namespace {

const QString csATA = QStringLiteral("AbwassertechnischeAnlage");
const QString csKante = QStringLiteral("Kante");
const QString csGeometrie = QStringLiteral("Geometrie");
const QString csSchacht = QStringLiteral("Schacht");
const QString csAnschlussdaten = QStringLiteral("Anschlussdaten");
const QString csUeberBauwerk = QStringLiteral("UebergeordnetesBauwerk");
const QString csObjektbezeichnung = QStringLiteral("Objektbezeichnung");

// "a, b, c oder d" / "… und d".
QString EnumerationText(const QStringList& names, const QString& last)
{
    // With fewer than two names there is nothing to join: {} gives "" and {"A"} gives "A".
    if (names.size() < 2)
        return names.join(QString());
    // All names but the last are joined by commas, then the last follows the given word:
    // {"A","B","C"} with "oder" gives "A, B oder C".
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QLatin1Char(' ') + last + QLatin1Char(' ') +
           names.constLast();
}

// The caption of a group as its section in the editor names it, without its number.
QString groupCaption(QStringView group)
{
    // The panel of the group's first catalogue row supplies the caption; a group without rows, or
    // whose panel is unknown, falls back to its own name.
    const QList<int>& rows = ATAGroupFields(group);
    if (rows.isEmpty())
        return group.toString();
    const TIsyPanelDef* panel = IsyPanelDef(IsyFldDefs()[std::size_t(rows.first())].svPanel);
    if (!panel)
        return group.toString();
    const QString caption = panel->svCaption.toString();
    // Everything up to and including the first blank is dropped, so "3.2 Deckel" becomes "Deckel";
    // a caption without a blank stays whole.
    const qsizetype blank = caption.indexOf(QLatin1Char(' '));
    return blank < 0 ? caption : caption.mid(blank + 1);
}

class TChecks
{
public:
    // Only a reference to the input is kept, so the input must outlive this object;
    // ATAStoreProblems uses it as a temporary within one call.
    explicit TChecks(const TATACheckInput& input) : in(input) {}

    QStringList Run()
    {
        const TATAKind& kind = in.kind;
        // The name counts as missing only when empty, while the codes below also take "-1" as
        // empty.
        if (value(csATA, csObjektbezeichnung).isEmpty())
            empty(QStringLiteral("Objektbezeichnung"));
        if (emptyCode(value(csGeometrie, QStringLiteral("GeoObjektart"))))
            empty(QStringLiteral("GeoObjektart"));
        if (emptyCode(value(csGeometrie, QStringLiteral("GeoObjekttyp"))))
            empty(QStringLiteral("GeoObjekttyp"));
        if (emptyCode(value(csATA, QStringLiteral("Status"))))
            empty(QStringLiteral("Status"));
        // Whatever the geometry holds is written, so all of it must fit the schema.
        problems << GeometriedatenProblems(in.geometrie);
        if (kind.iObjektart == ciObjektartKante) {
            for (const QString& name : {QStringLiteral("SohlhoeheZulauf"), QStringLiteral("SohlhoeheAblauf")})
                if (emptyCode(value(csKante, name)))
                    empty(name);
            // The schema requires both nodes of an edge with their types.
            for (const QString& name : {QStringLiteral("KnotenZulauf"), QStringLiteral("KnotenZulaufTyp"),
                                       QStringLiteral("KnotenAblauf"), QStringLiteral("KnotenAblaufTyp")})
                if (value(csKante, name).isEmpty())
                    empty(name);
            // edgeCount also counts the edges of polygons, so an object whose points lie only in
            // polygons passes.
            if (edgeCount() == 0)
                problems << QStringLiteral("Es muss mindestens ein Von- und ein Bis-Punkt definiert werden.");
        } else if (kind.iObjektart == ciObjektartKnoten) {
            if (kind.iKnotenTyp == ciKnotenTypAP &&
                emptyCode(value(QStringLiteral("Anschlusspunkt"), QStringLiteral("Punktkennung"))))
                empty(QStringLiteral("Punktkennung"));
            if (kind.iKnotenTyp == ciKnotenTypSchacht) {
                if (value(csSchacht, QStringLiteral("SchachtFunktion")).isEmpty())
                    empty(QStringLiteral("Schachtfunktion"));
                // The depth counts as given when typed or when a grid line with SMP carries a
                // height difference, so an empty Schachttiefe field can still pass.
                if (!DeriveSchachttiefe(value(csSchacht, QStringLiteral("Schachttiefe")), in.knotenLines).bGiven)
                    empty(QStringLiteral("Schachttiefe"));
            }
        }
        structure();
        return problems;
    }

private:
    // "-1" is what an empty drop-down reports.
    static bool emptyCode(const QString& text) { return text.isEmpty() || text == QLatin1String("-1"); }

    QString value(QStringView parent, QStringView name) const
    {
        const int row = IsyFldIndex(parent, name);
        // Without a value callback every field reads as empty, so every mandatory check fires.
        return row >= 0 && in.value ? in.value(row) : QString();
    }
    // Without a hasControl callback every catalogued row counts as fillable; an unknown row (-1)
    // never does.
    bool control(int row) const { return row >= 0 && (!in.hasControl || in.hasControl(row)); }

    void empty(const QString& field, const QString& of = QString()) { problems << EmptyFieldMessage(field, of); }

    // A field that can be filled and is not.
    bool missing(QStringView parent, QStringView name) const
    {
        // A field that is switched off is never reported, even when it is empty.
        return control(IsyFldIndex(parent, name)) && emptyCode(value(parent, name));
    }

    bool groupHasValue(QStringView group) const
    {
        // A group has a value as soon as one of its fillable rows has non-empty text.
        for (int row : ATAGroupFields(group))
            if (control(row) && in.value && !in.value(row).isEmpty())
                return true;
        return false;
    }

    // Edges with a start and an end point, of the object and of its polygons.
    int edgeCount() const
    {
        int count = 0;
        auto add = [&count](const QList<TKante>& kanten) {
            for (const TKante& k : kanten)
                if (!IsEmptyGeoKoord(k) && !IsEmptyGeoKoord(k.uKaEnde))
                    ++count;
        };
        add(in.geometrie.arrKanten);
        for (const TPolygon& p : in.geometrie.arrPoly)
            add(p.arrKanten);
        return count;
    }

    // The stored object holds an alternative of the choice (its fields may be switched off,
    // or its element empty and valid so).
    bool choiceStored(const TATAChoice& choice) const
    {
        // Without a stored callback, or when it gives a null node, no choice is held.
        const TXMLNode stored = in.stored ? in.stored() : TXMLNode();
        if (stored.isNull())
            return false;
        for (const TATAGroupDef* alternative : choice.aGroups) {
            TXMLNode element = stored;
            // The path is followed from the stored object by first children: for "A/B" the first
            // A, then its first B; a missing step leaves the element null.
            for (QStringView part : alternative->svPath.split(u'/'))
                element = element.firstChildElement(part.toString());
            if (!element.isNull())
                return true;
        }
        return false;
    }

    // What the schema requires of the groups that are written: their mandatory values, and
    // one alternative of a choice.
    void structure()
    {
        const TATAKind& kind = in.kind;
        const bool edgeWithConnection = kind.iObjektart == ciObjektartKante &&
                                        (kind.iKantenTyp == ciKantenTypHaltung || kind.iKantenTyp == ciKantenTypLeitung);
        // Anschlussdaten exist only for Haltung and Leitung, and their mandatory values are asked
        // for only once any of the group's fields holds text.
        if (edgeWithConnection && groupHasValue(csAnschlussdaten)) {
            if (missing(csAnschlussdaten, csObjektbezeichnung))
                empty(QStringLiteral("Objektbezeichnung"), QStringLiteral("der Anschlussdaten"));
            if (missing(csAnschlussdaten, u"Kantentyp"))
                empty(QStringLiteral("Kantentyp"), QStringLiteral("der Anschlussdaten"));
        }
        if (kind.iObjektart == ciObjektartKnoten && kind.iKnotenTyp == ciKnotenTypBauwerk) {
            const int typ = kind.iBauwerksTyp;
            // A Bauwerkstyp outside 1 to 13 is reported as an empty field.
            if (typ < 1 || typ > 13)
                empty(QStringLiteral("Bauwerkstyp"));
            if (typ == 3 && missing(u"Anlage", u"Behandlungsart"))
                empty(QStringLiteral("Behandlungsart"));
            // For Bauwerkstyp 6 to 11 the UebergeordnetesBauwerk group is optional, but once
            // filled it needs its name and Anlagentyp.
            if (typ >= 6 && typ <= 11 && groupHasValue(csUeberBauwerk)) {
                if (missing(csUeberBauwerk, csObjektbezeichnung))
                    empty(QStringLiteral("Objektbezeichnung"), QStringLiteral("des übergeordneten Bauwerks"));
                if (missing(csUeberBauwerk, u"Anlagentyp"))
                    empty(QStringLiteral("Anlagentyp"), QStringLiteral("des übergeordneten Bauwerks"));
            }
            if (typ == 12 && missing(u"Versickerungsanlage", u"Versickerungsanlagetyp"))
                empty(QStringLiteral("Versickerungsanlagetyp"));
        }
        for (const TATAChoice& choice : ATAValueChoices(kind)) {
            QStringList names;
            int filled = 0;
            for (const TATAGroupDef* alternative : choice.aGroups) {
                names << groupCaption(alternative->svGroup);
                // An alternative counts with the groups inside it (the cover of a shaft).
                const QString inside = alternative->svPath.toString() + u'/';
                bool hasValue = false;
                // Groups that do not apply to the object's kind never count as filling an
                // alternative.
                for (const TATAGroupDef& g : ATAGroupDefs())
                    if (ATAGroupApplies(g, kind) && (g.svPath == alternative->svPath || g.svPath.startsWith(inside)))
                        hasValue = hasValue || groupHasValue(g.svGroup);
                filled += hasValue ? 1 : 0;
            }
            // Two or more filled alternatives are reported even for an optional choice; none
            // filled is reported only for a required choice the stored element does not already
            // hold.
            if (filled > 1)
                problems << QStringLiteral("Von den Abschnitten %1 darf nur einer ausgefüllt sein.")
                                .arg(EnumerationText(names, QStringLiteral("und")));
            else if (filled == 0 && choice.bRequired && !choiceStored(choice))
                problems << QStringLiteral("Einer der Abschnitte %1 muss ausgefüllt sein.")
                                .arg(EnumerationText(names, QStringLiteral("oder")));
        }
    }

    const TATACheckInput& in;
    QStringList problems;
};

} // namespace

QStringList ATAStoreProblems(const TATACheckInput& input)
{
    return TChecks(input).Run();
}

TATAGeoDefaults ATAGeoDefaults(const TATAKind& kind)
{
    TATAGeoDefaults d;
    if (kind.iObjektart == ciObjektartKante) {
        d.sGeoObjekttyp = QStringLiteral("L");
        // Haltung gets 4, Leitung 5 and Gerinne 32; any other edge type keeps -1.
        d.iGeoObjektart = kind.iKantenTyp == ciKantenTypHaltung   ? 4
                          : kind.iKantenTyp == ciKantenTypLeitung ? 5
                          : kind.iKantenTyp == ciKantenTypGerinne ? 32
                                                                  : -1;
    } else if (kind.iObjektart == ciObjektartKnoten) {
        // A node gets "P" and keeps GeoObjektart -1; any other Objektart gets an empty
        // GeoObjekttyp.
        d.sGeoObjekttyp = QStringLiteral("P");
    }
    return d;
}
