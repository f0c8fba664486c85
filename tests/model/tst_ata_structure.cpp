/*
 * Exercises the ATA object model against the schema: the group table, which groups apply to each
 * object kind, value choices, reading and rewriting of older element names, the write rules of
 * WriteATAValues, the name lists and the empty-field messages. The helpers in the anonymous
 * namespace build a document with one object inside the Stammdatenkollektiv collective, look up
 * catalogue rows by "Group/Field", and turn a compact "Group/Field=value" string into the per-row
 * callback that WriteATAValues asks for each field. Most tests follow one order: loadObject, then
 * firstObject, then a read or write call, then a comparison of the CompactXml text of the object
 * with an expected string.
 */
#include <QtTest>

#include "common/test_env.h"
#include "imports/ata_text.h"
#include "model/ata_structure.h"
#include "model/field_catalogue.h"
#include "model/schema_order.h"
#include "model/xml_document.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString csCollective = u"Identifikation/Datenkollektive/Stammdatenkollektiv"_s;

// Joins a group path onto csATASchemaPath. An empty path stands for the object element itself, so
// no slash is added; "Sanierung" gives csATASchemaPath + "/Sanierung".
QString schemaPath(QStringView path)
{
    return path.isEmpty() ? csATASchemaPath.toString() : csATASchemaPath.toString() + u'/' + path.toString();
}

// A document with one object: `object` is the content of its element.
void loadObject(TXMLDocument& doc, const QString& object)
{
    // `object` is substituted verbatim by arg(), so it must be well-formed element content. The
    // collective also carries a fixed Kennung ahead of the object.
    doc.setXml(
        u"<Identifikation><Datenkollektive><Stammdatenkollektiv><Kennung>STA01</Kennung>"
        "<AbwassertechnischeAnlage>%1</AbwassertechnischeAnlage></Stammdatenkollektiv></Datenkollektive>"
        "</Identifikation>"_s.arg(object));
}

TXMLNode firstObject(const TXMLDocument& doc)
{
    // The object is reached through FindATACollective rather than a fixed path, so every test
    // using this helper also relies on that look-up finding the collective that loadObject wrote.
    return FindATACollective(doc.root()).firstChildElement(u"AbwassertechnischeAnlage"_s);
}

// The catalogue row of "Group/Field".
int row(const QString& key)
{
    // section(0, 0) is the text before the first slash and section(1) is everything after it, so
    // "Schacht/Schachttiefe" asks for parent Schacht and field Schachttiefe. qFatal stops the
    // whole run on an unknown key instead of letting a -1 row reach the value map.
    const int index = IsyFldIndex(key.section(u'/', 0, 0), key.section(u'/', 1));
    if (index < 0)
        qFatal("no catalogue row %s", qPrintable(key));
    return index;
}

// Field values for WriteATAValues from "Group/Field=value" entries separated by ";". A value
// marked "=value!" counts as unchanged, "Group/Field-" has no control; every other field
// has a control, no value and did not change.
std::function<TATAFieldValue(int)> values(const QString& text)
{
    QHash<int, TATAFieldValue> map;
    const QStringList parts = text.split(u';', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        TATAFieldValue v;
        v.bControl = true;
        // The '-' test comes before any '=' split, so "Schacht/Uebergabeschacht-" gives the row of
        // Schacht/Uebergabeschacht with bControl false and no value.
        if (part.endsWith(u'-')) {
            v.bControl = false;
            map.insert(row(part.chopped(1)), v);
            continue;
        }
        // section(1) keeps everything after the first '=', so "Lage/Strassenname=" yields an empty
        // value that still counts as changed; the write rules take this as clearing the field.
        QString value = part.section(u'=', 1);
        // A trailing '!' marks the value as unchanged and is chopped off:
        // "Schacht/Schachttiefe=1.5!" stores 1.5 with bChanged false.
        v.bChanged = !value.endsWith(u'!');
        if (!v.bChanged)
            value.chop(1);
        v.sValue = value;
        map.insert(row(part.section(u'=', 0, 0)), v);
    }
    // The map is captured by value, so the returned function outlives this call. Any row missing
    // from the map gets the default: control present, unchanged, empty value.
    return [map](int index) {
        TATAFieldValue v;
        v.bControl = true;
        v.bChanged = false;
        return map.value(index, v);
    };
}

TATAKind kindOf(const QString& text)
{
    // Maps the kind names used by the tests to TATAKind values, built once on first use.
    static const QHash<QString, TATAKind> kinds = {
        {u"Schacht"_s, {2, -1, 0, -1}},
        {u"Anschlusspunkt"_s, {2, -1, 1, -1}},
        {u"Haltung"_s, {1, 0, -1, -1}},
        {u"Leitung"_s, {1, 1, -1, -1}},
        {u"Behandlungsanlage"_s, {2, -1, 2, 3}},
        {u"Pumpe"_s, {2, -1, 2, 6}},
        {u"Versickerungsanlage"_s, {2, -1, 2, 12}},
        {u"Zisterne"_s, {2, -1, 2, 13}},
    };
    // QHash::value returns a default-constructed TATAKind for a name missing from the table.
    return kinds.value(text);
}

} // namespace

class TestATAStructure : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void groupsFollowTheSchema();
    void everyObjectFieldHasAGroup();
    void olderNamesAreNotTheSchemas();
    void groupsByKind_data();
    void groupsByKind();
    void valueChoices();
    void readsAndMovesOlderNames();
    void writeRules_data();
    void writeRules();
    void nameLists();
    void emptyFieldMessage_data();
    void emptyFieldMessage();
};

// Walks the groups in table order, tracking per parent the schema rank of the last group seen.
void TestATAStructure::groupsFollowTheSchema()
{
    // Every group lies where the schema has it, holds only children the schema gives it, and
    // the groups of one parent follow the schema's order.
    QHash<QString, int> lastRank;
    for (const TATAGroupDef& g : ATAGroupDefs()) {
        const QString path = schemaPath(g.svPath);
        QVERIFY2(SchemaKnowsParent(path), qPrintable(path));
        // The object group has an empty path and no parent to be ranked against, but its fields
        // are still checked below.
        if (!g.svPath.isEmpty()) {
            const QString parent = path.section(u'/', 0, -2);
            const QString name = path.section(u'/', -1);
            // SchemaChildPosition gives the index of name among the children of parent in the
            // schema, or a negative value if it is no child.
            const int rank = SchemaChildPosition(parent, name);
            QVERIFY2(rank >= 0, qPrintable(path));
            // lastRank starts at -1 for each parent. Equal ranks pass, while a falling rank fails:
            // ranks 3 then 1 under one parent fail on the second group.
            QVERIFY2(rank >= lastRank.value(parent, -1), qPrintable(u"order of "_s + path));
            lastRank[parent] = rank;
        }
        // Each group must own at least one catalogue row, and each row's element must be a schema
        // child of the group's path.
        const QList<int>& rows = ATAGroupFields(g.svGroup);
        QVERIFY2(!rows.isEmpty(), qPrintable(g.svGroup.toString()));
        for (int r : rows) {
            const TIsyFldDef& def = IsyFldDefs()[std::size_t(r)];
            QVERIFY2(SchemaChildPosition(path, def.svElement) >= 0,
                     qPrintable(path + u'/' + def.svElement.toString()));
        }
        // A mandatory boolean is one of the group's own values.
        for (int r : rows) {
            const TIsyFldDef& def = IsyFldDefs()[std::size_t(r)];
            // ATAMandatoryBoolean names the group's required booleans, such as
            // SonderprofilVorhanden in the Profil case of writeRules; each one must sit in a
            // boolean row.
            if (ATAMandatoryBoolean(g.svGroup, def.svElement))
                QCOMPARE(def.aIft, iftBoolean);
        }
    }
}

void TestATAStructure::everyObjectFieldHasAGroup()
{
    // Every value of the object editor is read and stored somewhere.
    QSet<QString> groups;
    for (const TATAGroupDef& g : ATAGroupDefs())
        groups.insert(g.svGroup.toString());
    const std::span<const TIsyFldDef> defs = IsyFldDefs();
    // Starting at ciIsyFldKollektivCount skips the collective editor's rows, which belong to no
    // object group.
    for (int i = ciIsyFldKollektivCount; i < int(defs.size()); ++i) {
        const TIsyFldDef& def = defs[std::size_t(i)];
        if (def.svElement.isEmpty())
            continue; // the heading of the geometry panel
        // The field's svPNode must name a known group, and that group's row list must contain this
        // index in turn, so both maps agree.
        QVERIFY2(groups.contains(def.svPNode.toString()), qPrintable(def.svPNode.toString()));
        QVERIFY(ATAGroupFields(def.svPNode).contains(i));
    }
}

void TestATAStructure::olderNamesAreNotTheSchemas()
{
    // The names of older files are read as well, never written: the schema does not know them.
    int legacyGroups = 0;
    for (const TATAGroupDef& g : ATAGroupDefs()) {
        // Both an empty legacy path and "." are skipped; every other legacy path is counted.
        if (g.svLegacyPath.isEmpty() || g.svLegacyPath == u".")
            continue;
        ++legacyGroups;
        const QString path = schemaPath(g.svLegacyPath);
        QVERIFY2(!SchemaKnowsParent(path), qPrintable(path));
    }
    // Fixes the number of groups with a legacy path, so adding or removing one in the group table
    // shows up here.
    QCOMPARE(legacyGroups, 14);
    // Each of these fields has an older element name. It must be non-empty and must not be a
    // schema child under any current path of its group.
    for (const auto& [group, element] : {std::pair{u"Haltung"_s, u"Rohrlaenge"_s},
                                         {u"Zisterne"_s, u"RegenwassernutzungFunktion"_s},
                                         {u"Schlammfang"_s, u"GesamtSpeicher"_s},
                                         {u"LfAbscheider"_s, u"GesamtSpeicher"_s},
                                         {u"UebergeordnetesBauwerk"_s, u"Anlagentyp"_s}}) {
        const QStringView old = ATALegacyElement(group, element);
        QVERIFY(!old.isEmpty());
        // Every group entry with the given name is checked, should the name occur more than once.
        for (const TATAGroupDef& g : ATAGroupDefs())
            if (g.svGroup == group)
                QCOMPARE(SchemaChildPosition(schemaPath(g.svPath), old), -1);
    }
    // ArtMassnahme of older files is a child of the object element; the schema keeps it in
    // Sanierung.
    QCOMPARE(SchemaChildPosition(csATASchemaPath, u"ArtMassnahme"), -1);
    QVERIFY(SchemaChildPosition(schemaPath(u"Sanierung"), u"ArtMassnahme") >= 0);
}

// For each kind, applies lists group paths that must be shown and others lists paths that must not
// be; "" is the object element itself.
void TestATAStructure::groupsByKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("applies");
    QTest::addColumn<QStringList>("others");

    // A Schacht shows the object element, Knoten, the Schacht's Unterteil and Sanierung, but no
    // Kante, Bauwerk or Anschlusspunkt groups.
    QTest::newRow("Schacht") << u"Schacht"_s
                             << QStringList{u""_s, u"Knoten"_s, u"Knoten/Schacht/Unterteil"_s, u"Sanierung"_s}
                             << QStringList{u"Kante"_s, u"Knoten/Bauwerk"_s, u"Knoten/Anschlusspunkt"_s};
    QTest::newRow("Haltung") << u"Haltung"_s
                             << QStringList{u"Kante/Profil"_s, u"Kante/Haltung/Anschlussdaten"_s,
                                            u"Geometrie"_s}
                             << QStringList{u"Kante/Leitung"_s, u"Kante/Leitung/Anschlussdaten"_s,
                                            u"Knoten"_s};
    // Of the UebergeordnetesBauwerk groups, only the one under Pumpe applies to a Pumpe; the same
    // group under Sieb does not.
    QTest::newRow("Pumpe") << u"Pumpe"_s
                           << QStringList{u"Knoten/Bauwerk"_s,
                                          u"Knoten/Bauwerk/Pumpe/UebergeordnetesBauwerk"_s}
                           << QStringList{u"Knoten/Bauwerk/Sieb/UebergeordnetesBauwerk"_s,
                                          u"Knoten/Schacht"_s};
    QTest::newRow("Versickerungsanlage")
        << u"Versickerungsanlage"_s
        << QStringList{u"Knoten/Bauwerk/Versickerungsanlage/Versickerungsschacht/Abdeckung"_s}
        << QStringList{u"Knoten/Bauwerk/Zisterne/Deckel"_s};
}

// Collects the path of every group that ATAGroupApplies accepts for the kind. Paths in neither
// list are not checked.
void TestATAStructure::groupsByKind()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, applies);
    QFETCH(QStringList, others);
    QStringList shown;
    for (const TATAGroupDef& g : ATAGroupDefs())
        if (ATAGroupApplies(g, kindOf(kind)))
            shown << g.svPath.toString();
    for (const QString& path : applies)
        QVERIFY2(shown.contains(path), qPrintable(path));
    for (const QString& path : others)
        QVERIFY2(!shown.contains(path), qPrintable(path));
}

void TestATAStructure::valueChoices()
{
    // The user decides these choices by the values he enters.
    const QList<TATAChoice> anlage = ATAValueChoices(kindOf(u"Behandlungsanlage"_s));
    // A Behandlungsanlage offers one optional choice, Anlage, spanning seven groups; a
    // Versickerungsanlage offers one required choice over four groups; a Schacht offers none.
    QCOMPARE(anlage.size(), 1);
    QCOMPARE(anlage.at(0).sName, u"Anlage"_s);
    QVERIFY(!anlage.at(0).bRequired);
    QCOMPARE(anlage.at(0).aGroups.size(), 7);
    const QList<TATAChoice> versickerung = ATAValueChoices(kindOf(u"Versickerungsanlage"_s));
    QCOMPARE(versickerung.size(), 1);
    QVERIFY(versickerung.at(0).bRequired);
    QCOMPARE(versickerung.at(0).aGroups.size(), 4);
    QVERIFY(ATAValueChoices(kindOf(u"Schacht"_s)).isEmpty());
}

void TestATAStructure::readsAndMovesOlderNames()
{
    // A Zisterne, a Haltung and a Behandlungsanlage as an older program wrote them.
    struct TCase
    {
        QString sKind;
        QString sOld;
        QString sExpectedValues; // "Group/Field=text" read, sorted
        QString sNew;            // the object after storing every value again
    };
    // In each expected value list, a trailing '*' marks a value that ReadATAValues reported as
    // read from an older place.
    const QList<TCase> cases = {
        {u"Zisterne"_s,
         u"<Knoten><KnotenTyp>2</KnotenTyp><Bauwerk><Bauwerkstyp>13</Bauwerkstyp><Zisterne>"
         "<Regenwassernutzung-Funktion>2</Regenwassernutzung-Funktion><Laenge>1.5</Laenge></Zisterne></"
         "Bauwerk>"
         "</Knoten><ArtMassnahme>3</ArtMassnahme>"_s,
         u"Bauwerk/Bauwerkstyp=13;Knoten/KnotenTyp=2;Sanierung/ArtMassnahme=3*;Zisterne/Laenge=1.5;"
         "Zisterne/RegenwassernutzungFunktion=2*"_s,
         u"<AbwassertechnischeAnlage><Knoten><KnotenTyp>2</KnotenTyp><Bauwerk><Bauwerkstyp>13</Bauwerkstyp>"
         "<Zisterne><RegenwassernutzungFunktion>2</RegenwassernutzungFunktion><Laenge>1.5</Laenge></Zisterne>"
         "</Bauwerk></Knoten><Sanierung><ArtMassnahme>3</ArtMassnahme></Sanierung></AbwassertechnischeAnlage>"_s},
        {u"Haltung"_s,
         u"<Kante><KantenTyp>0</KantenTyp><Haltung><RohrLaenge>2.00</RohrLaenge></Haltung></Kante>"_s,
         u"Haltung/Rohrlaenge=2.00*;Kante/KantenTyp=0"_s,
         u"<AbwassertechnischeAnlage><Kante><KantenTyp>0</KantenTyp><Haltung><Rohrlaenge>2.00</Rohrlaenge>"
         "</Haltung></Kante></AbwassertechnischeAnlage>"_s},
        {u"Pumpe"_s,
         u"<Knoten><KnotenTyp>2</KnotenTyp><Bauwerk><Bauwerkstyp>6</Bauwerkstyp><Pumpe><Pumpenart>1</"
         u"Pumpenart>"
         "</Pumpe><UeberBauwerk><Objektbezeichnung>PW1</Objektbezeichnung><AnlagenTyp>2</AnlagenTyp>"
         "</UeberBauwerk></Bauwerk></Knoten>"_s,
         u"Bauwerk/Bauwerkstyp=6;Knoten/KnotenTyp=2;Pumpe/Pumpenart=1;UebergeordnetesBauwerk/Anlagentyp=2*;"
         "UebergeordnetesBauwerk/Objektbezeichnung=PW1*"_s,
         u"<AbwassertechnischeAnlage><Knoten><KnotenTyp>2</KnotenTyp><Bauwerk><Bauwerkstyp>6</"
         u"Bauwerkstyp><Pumpe>"
         "<Pumpenart>1</Pumpenart><UebergeordnetesBauwerk><Objektbezeichnung>PW1</Objektbezeichnung>"
         "<Anlagentyp>2</Anlagentyp></UebergeordnetesBauwerk></Pumpe></Bauwerk></Knoten>"
         "</AbwassertechnischeAnlage>"_s},
        {u"Behandlungsanlage"_s,
         u"<Knoten><KnotenTyp>2</KnotenTyp><Bauwerk><Bauwerkstyp>3</Bauwerkstyp><Behandlungsanlage>"
         "<Kombinationsanlage>0</Kombinationsanlage><Anlagen><Anlage><Behandlungsart>1</Behandlungsart>"
         "<Lfabscheider><Gesamtspeicher>500</Gesamtspeicher></Lfabscheider></Anlage></Anlagen>"
         "<Deckel><Deckelform>R</Deckelform></Deckel></Behandlungsanlage></Bauwerk></Knoten>"_s,
         u"Anlage/Behandlungsart=1;Bauwerk/Bauwerkstyp=3;Behandlungsanlage/Kombinationsanlage=0;"
         "Deckel/Deckelform=R*;Knoten/KnotenTyp=2;LfAbscheider/GesamtSpeicher=500*"_s,
         u"<AbwassertechnischeAnlage><Knoten><KnotenTyp>2</KnotenTyp><Bauwerk><Bauwerkstyp>3</Bauwerkstyp>"
         "<Behandlungsanlage><Kombinationsanlage>0</Kombinationsanlage><Anlagen><Anlage>"
         "<Behandlungsart>1</Behandlungsart><Deckel><Deckelform>R</Deckelform></Deckel><LfAbscheider>"
         "<GesamtSpeicher>500</GesamtSpeicher></LfAbscheider></Anlage></Anlagen></Behandlungsanlage></"
         "Bauwerk>"
         "</Knoten></AbwassertechnischeAnlage>"_s},
    };
    for (const TCase& c : cases) {
        TXMLDocument doc;
        // The head gives the object the Objektart of the kind under test, so ReadATAKind has a
        // code to start from.
        const QString head = u"<Objektbezeichnung>X</Objektbezeichnung><Objektart>%1</Objektart>"_s.arg(
            kindOf(c.sKind).iObjektart);
        loadObject(doc, head + c.sOld);
        TXMLNode ata = firstObject(doc);
        // The kind must be recovered from the object's own codes before any values are read, since
        // both reading and writing are driven by it.
        const TATAKind kind = ReadATAKind(ata);
        QCOMPARE(kind, kindOf(c.sKind));
        QHash<int, TATAFieldValue> read;
        QStringList seen;
        // The callback receives the catalogue row, its text and the legacy flag. Object-level rows
        // such as Objektbezeichnung and Objektart are left out of the compared list but are still
        // kept for the write.
        ReadATAValues(ata, kind, [&](int index, const QString& text, bool legacy) {
            const TIsyFldDef& def = IsyFldDefs()[std::size_t(index)];
            if (def.svPNode != u"AbwassertechnischeAnlage")
                seen << u"%1/%2=%3%4"_s.arg(def.svPNode, def.svFld, text, legacy ? u"*"_s : QString());
            TATAFieldValue v;
            v.bControl = true;
            v.sValue = text;
            v.bChanged = legacy; // as the editor does: a value from an older place is written again
            read.insert(index, v);
        });
        // Sorting makes the comparison independent of the order in which ReadATAValues reports
        // rows.
        seen.sort();
        QCOMPARE(seen.join(u';'), c.sExpectedValues);

        // Only legacy values are marked changed. The expected objects show them moved to their
        // current elements with the old ones gone, while values read from current places stay
        // where they are.
        WriteATAValues(ata, kind, [&](int index) {
            TATAFieldValue none;
            none.bControl = true;
            none.bChanged = false;
            return read.value(index, none);
        });
        // The expected text opens with the 26-character tag "<AbwassertechnischeAnlage>"; the head
        // is spliced in after it, because the object fields keep their place at the start.
        QCOMPARE(CompactXml(ata), c.sNew.left(26) + head + c.sNew.mid(26));
    }
}

// Each row gives the kind, the object content before writing, the values in the notation of
// values(), and the whole object expected afterwards.
void TestATAStructure::writeRules_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("expected");

    const QString schacht = u"<Objektbezeichnung>S1</Objektbezeichnung><Objektart>2</Objektart>"_s;
    const QString knoten = u"<Knoten><KnotenTyp>0</KnotenTyp><Schacht><Schachttiefe>1.50</Schachttiefe>"
                           "<Uebergabeschacht>0</Uebergabeschacht></Schacht></Knoten>"_s;
    // The expected start of every Schacht result: the opening tag followed by the unchanged object
    // fields.
    const QString head = u"<AbwassertechnischeAnlage><Objektbezeichnung>S1</Objektbezeichnung>"
                         "<Objektart>2</Objektart>"_s;
    // Neither the unchanged nor the uncontrolled field is written. Schachttiefe keeps its stored
    // 1.50 although the value given is 1.5, and Uebergabeschacht stays.
    QTest::newRow("unchanged and uncontrolled fields stay")
        << u"Schacht"_s << schacht + knoten
        << u"Schacht/Schachttiefe=1.5!;Schacht/Uebergabeschacht-;AbwassertechnischeAnlage/Objektbezeichnung=S1!"_s
        << head + knoten + u"</AbwassertechnischeAnlage>"_s;
    // A changed empty value removes its element: Uebergabeschacht goes and Schachttiefe becomes
    // 2.25.
    QTest::newRow("a changed value and a cleared one")
        << u"Schacht"_s << schacht + knoten << u"Schacht/Schachttiefe=2.25;Schacht/Uebergabeschacht="_s
        << head + u"<Knoten><KnotenTyp>0</KnotenTyp><Schacht><Schachttiefe>2.25</Schachttiefe></Schacht></"
                  u"Knoten>"
                  "</AbwassertechnischeAnlage>"_s;
    // 0 counts as a value, not as emptiness, so Uebergabeschacht stays with 0.
    QTest::newRow("a stored 0 stays a value")
        << u"Schacht"_s << schacht + knoten << u"Schacht/Uebergabeschacht=0"_s
        << head + knoten + u"</AbwassertechnischeAnlage>"_s;
    // Starting from no Knoten, the write creates Knoten with the kind's KnotenTyp and an empty
    // Schacht. It places Status before Knoten and Lage and Geometrie after it in schema order,
    // adds an empty Geometriedaten inside Geometrie, and creates no Umweltparameter for an empty
    // Bodenart.
    QTest::newRow("groups by rule, at their schema places")
        << u"Schacht"_s << schacht
        << u"Lage/KommentarLage=am Hang;Lage/Ueberschwemmungsgebiet=1;Geometrie/CRSLage=DE_ETRS89;"
           "Geometrie/GeoObjektart=6;Umweltparameter/Bodenart=;AbwassertechnischeAnlage/Status=0"_s
        << head + u"<Status>0</Status><Knoten><KnotenTyp>0</KnotenTyp><Schacht/></Knoten><Lage>"
                  "<KommentarLage>am "
                  "Hang</KommentarLage><Ueberschwemmungsgebiet>1</Ueberschwemmungsgebiet></Lage>"
                  "<Geometrie><GeoObjektart>6</GeoObjektart><Geometriedaten/><CRSLage>DE_ETRS89</CRSLage>"
                  "</Geometrie></AbwassertechnischeAnlage>"_s;
    // Aufbau loses its only value and is removed, and Lage likewise. Unterteil was empty before
    // the write and stays.
    QTest::newRow("an emptied group goes, an empty one stays")
        << u"Schacht"_s
        << schacht + u"<Knoten><KnotenTyp>0</KnotenTyp><Schacht><Aufbau><Konus>1</Konus></Aufbau><Unterteil/>"
                     "</Schacht></Knoten><Lage><Strassenname>A</Strassenname></Lage>"_s
        << u"Aufbau/Konus=;Lage/Strassenname="_s
        << head + u"<Knoten><KnotenTyp>0</KnotenTyp><Schacht><Unterteil/></Schacht></Knoten>"
                  "</AbwassertechnischeAnlage>"_s;
    // A new Profil gets SonderprofilVorhanden 0 ahead of Profilart. The empty Anschlussdaten
    // comment creates nothing, and an empty Haltung element appears after Profil.
    QTest::newRow("the required boolean of a new profile")
        << u"Haltung"_s << u"<Objektbezeichnung>H1</Objektbezeichnung><Objektart>1</Objektart>"_s
        << u"Profil/Profilart=0;Anschlussdaten/Kommentar="_s
        << u"<AbwassertechnischeAnlage><Objektbezeichnung>H1</Objektbezeichnung><Objektart>1</"
           u"Objektart><Kante>"
           "<KantenTyp>0</KantenTyp><Profil><SonderprofilVorhanden>0</SonderprofilVorhanden><Profilart>0"
           "</Profilart></Profil><Haltung/></Kante></AbwassertechnischeAnlage>"_s;
    // For a Leitung, Anschlussdaten is created inside Leitung after LeitungsFunktion, and
    // KantenTyp is written as 1 although no value names it.
    QTest::newRow("connection data of a line")
        << u"Leitung"_s << u"<Objektbezeichnung>L1</Objektbezeichnung><Objektart>1</Objektart>"_s
        << u"Anschlussdaten/Objektbezeichnung=H1;Anschlussdaten/Kantentyp=0;Leitung/LeitungsFunktion=1"_s
        << u"<AbwassertechnischeAnlage><Objektbezeichnung>L1</Objektbezeichnung><Objektart>1</"
           u"Objektart><Kante>"
           "<KantenTyp>1</KantenTyp><Leitung><LeitungsFunktion>1</LeitungsFunktion><Anschlussdaten>"
           "<Objektbezeichnung>H1</Objektbezeichnung><Kantentyp>0</Kantentyp></Anschlussdaten></Leitung></"
           "Kante>"
           "</AbwassertechnischeAnlage>"_s;
    const QString behandlung =
        u"<Objektbezeichnung>B1</Objektbezeichnung><Objektart>2</Objektart><Knoten><KnotenTyp>2</KnotenTyp>"
        "<Bauwerk><Bauwerkstyp>3</Bauwerkstyp><Behandlungsanlage><Kombinationsanlage>1</Kombinationsanlage>"_s;
    // Anlage values need Anlagen/Anlage, which are created, with Schlammfang nested inside the
    // Anlage.
    QTest::newRow("Anlagen is made for the values of an Anlage")
        << u"Behandlungsanlage"_s << behandlung + u"</Behandlungsanlage></Bauwerk></Knoten>"_s
        << u"Anlage/Behandlungsart=6;Schlammfang/GesamtSpeicher=300"_s
        << u"<AbwassertechnischeAnlage>"_s + behandlung +
               u"<Anlagen><Anlage><Behandlungsart>6</Behandlungsart><Schlammfang><GesamtSpeicher>300"
               "</GesamtSpeicher></Schlammfang></Anlage></Anlagen></Behandlungsanlage></Bauwerk></Knoten>"
               "</AbwassertechnischeAnlage>"_s;
    // Clearing the only value of the Anlage removes the Anlage and then the now empty Anlagen.
    QTest::newRow("an emptied Anlage takes Anlagen along")
        << u"Behandlungsanlage"_s
        << behandlung + u"<Anlagen><Anlage><Behandlungsart>6</Behandlungsart></Anlage></Anlagen>"
                        "</Behandlungsanlage></Bauwerk></Knoten>"_s
        << u"Anlage/Behandlungsart="_s
        << u"<AbwassertechnischeAnlage>"_s + behandlung +
               u"</Behandlungsanlage></Bauwerk></Knoten>"
               "</AbwassertechnischeAnlage>"_s;
    // KnotenTyp 5 is marked unchanged, yet it is rewritten to 0: the kind code follows the kind,
    // not the stored value.
    QTest::newRow("kind codes follow the kind")
        << u"Schacht"_s << schacht + u"<Knoten><KnotenTyp>5</KnotenTyp><Schacht/></Knoten>"_s
        << u"Knoten/KnotenTyp=5!"_s
        << head + u"<Knoten><KnotenTyp>0</KnotenTyp><Schacht/></Knoten>"
                  "</AbwassertechnischeAnlage>"_s;
}

void TestATAStructure::writeRules()
{
    QFETCH(QString, kind);
    QFETCH(QString, object);
    QFETCH(QString, values);
    QFETCH(QString, expected);
    TXMLDocument doc;
    loadObject(doc, object);
    TXMLNode ata = firstObject(doc);
    // ::values names the helper, because the local QString values hides it inside this function.
    WriteATAValues(ata, kindOf(kind), ::values(values));
    QCOMPARE(CompactXml(ata), expected);
}

void TestATAStructure::nameLists()
{
    TXMLDocument doc;
    // Objects cover a lower-case name, an empty KnotenTyp, the same name under two Objektart
    // codes, an object without Kante, an empty name and an unlisted KnotenTyp.
    doc.setXml(u"<Identifikation><Datenkollektive><Stammdatenkollektiv>"
               "<AbwassertechnischeAnlage><Objektbezeichnung>s2</Objektbezeichnung><Objektart>2</Objektart>"
               "<Knoten><KnotenTyp>0</KnotenTyp></Knoten></AbwassertechnischeAnlage>"
               "<AbwassertechnischeAnlage><Objektbezeichnung>S10</Objektbezeichnung><Objektart>2</Objektart>"
               "<Knoten><KnotenTyp>0</KnotenTyp></Knoten></AbwassertechnischeAnlage>"
               "<AbwassertechnischeAnlage><Objektbezeichnung>S1</Objektbezeichnung><Objektart>2</Objektart>"
               "<Knoten><KnotenTyp/></Knoten></AbwassertechnischeAnlage>"
               "<AbwassertechnischeAnlage><Objektbezeichnung>S1</Objektbezeichnung><Objektart>1</Objektart>"
               "<Kante><KantenTyp>3</KantenTyp></Kante></AbwassertechnischeAnlage>"
               "<AbwassertechnischeAnlage><Objektbezeichnung>X</Objektbezeichnung><Objektart>1</Objektart>"
               "</AbwassertechnischeAnlage>"
               "<AbwassertechnischeAnlage><Objektbezeichnung></Objektbezeichnung><Objektart>2</Objektart>"
               "<Knoten><KnotenTyp>1</KnotenTyp></Knoten></AbwassertechnischeAnlage>"
               "<AbwassertechnischeAnlage><Objektbezeichnung>B</Objektbezeichnung><Objektart>2</Objektart>"
               "<Knoten><KnotenTyp>7</KnotenTyp></Knoten></AbwassertechnischeAnlage>"
               "</Stammdatenkollektiv></Datenkollektive></Identifikation>"_s);
    TATANameLists lists = ReadATANameLists(FindATACollective(doc.root()));
    // An empty KnotenTyp counts as 0; no Kante element, no name or another type: no list.
    QCOMPARE(lists.slSchacht, (QStringList{u"S1"_s, u"S10"_s, u"s2"_s}));
    QCOMPARE(lists.slGerinne, QStringList{u"S1"_s});
    QVERIFY(lists.slAP.isEmpty() && lists.slBauwerk.isEmpty() && lists.slHaltung.isEmpty());

    // Inserting keeps that order: S05 goes first, and the new s1 lands after the equal S1 already
    // in the list.
    InsertATAName(lists.slSchacht, u"s1"_s);
    InsertATAName(lists.slSchacht, u"S05"_s);
    QCOMPARE(lists.slSchacht, (QStringList{u"S05"_s, u"S1"_s, u"s1"_s, u"S10"_s, u"s2"_s}));
    // RemoveATAName reports whether it removed anything. Removing s1 leaves S1 in place, so the
    // match honours case.
    QVERIFY(RemoveATAName(lists.slSchacht, u"s1"_s));
    QVERIFY(!RemoveATAName(lists.slSchacht, u"S7"_s));
    QCOMPARE(lists.slSchacht, (QStringList{u"S05"_s, u"S1"_s, u"S10"_s, u"s2"_s}));

    // FindATA matches both name and Objektart. S1 with 1 finds the Kante object rather than the S1
    // Schacht, and s1 with 2 finds nothing.
    QCOMPARE(CompactXml(FindATA(FindATACollective(doc.root()), u"S1"_s, 1).firstChildElement(u"Kante"_s)),
             u"<Kante><KantenTyp>3</KantenTyp></Kante>"_s);
    QVERIFY(FindATA(FindATACollective(doc.root()), u"s1"_s, 2).isNull());
}

// The article follows the field: Die for Schachttiefe and SohlhoeheZulauf, Der for Status and
// KnotenAblaufTyp, and "Das Feld" for a name it does not know. `of` goes between the field name
// and "darf".
void TestATAStructure::emptyFieldMessage_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("of");
    QTest::addColumn<QString>("text");
    QTest::newRow("feminine") << "Schachttiefe" << "" << "Die Schachttiefe darf nicht leer sein.";
    QTest::newRow("invert height") << "SohlhoeheZulauf" << "" << "Die SohlhoeheZulauf darf nicht leer sein.";
    QTest::newRow("masculine") << "Status" << "" << "Der Status darf nicht leer sein.";
    QTest::newRow("a type") << "KnotenAblaufTyp" << "" << "Der KnotenAblaufTyp darf nicht leer sein.";
    QTest::newRow("with what it belongs to")
        << "Objektbezeichnung" << "des übergeordneten Bauwerks"
        << "Die Objektbezeichnung des übergeordneten Bauwerks darf nicht leer sein.";
    QTest::newRow("unknown field") << "Sonstiges" << "" << "Das Feld Sonstiges darf nicht leer sein.";
}

void TestATAStructure::emptyFieldMessage()
{
    QFETCH(QString, field);
    QFETCH(QString, of);
    QFETCH(QString, text);
    QCOMPARE(EmptyFieldMessage(field, of), text);
}

// The appless variant creates no application object, so these tests must run without a GUI or
// event loop.
QTEST_APPLESS_MAIN(TestATAStructure)
#include "tst_ata_structure.moc"
