/*
 * Checks the reference index TATAReferences built over a Stammdatenkollektiv. It covers which
 * objects name a given node or edge and in which role, how the index follows objects that are
 * removed and added again, which number is next free for an Objektart, and the text that refuses a
 * deletion. Each test turns a compact object string into XML with document and objekt, loads it
 * into fDoc, builds the index from collective() and queries it. setXml must come before Build
 * because collective() reads the current root. shown and kindOf translate between the index's
 * results and the short codes the data rows use.
 */
#include <QtTest>

#include "geometry/ata_references.h"
#include "model/ata_structure.h"
#include "model/xml_document.h"
#include "model/xml_dom.h"

namespace {

// Objects written compactly, separated by ";":
//   S:<nr> A:<nr> B:<nr>      Schacht, Anschlusspunkt, Bauwerk (KnotenTyp 0, 1, 2)
//   B:<nr>>Ueber/Anlagentyp   a Bauwerk whose Pumpe names an UebergeordnetesBauwerk
//   H:<nr>:zu/typ:ab/typ      a Haltung (KantenTyp 0) with its nodes; a type may be empty
//   L:<nr>:zu/typ:ab/typ>Obj/Kantentyp   a Leitung (KantenTyp 1) with Anschlussdaten
QString objekt(const QString& desc)
{
    // A description such as "L:L1:A1/1:S2/0>H1/0" gives kind "L" and rest "L1:A1/1:S2/0>H1/0";
    // taking the section from field 1 onward keeps every later colon in rest.
    const QString kind = desc.section(QLatin1Char(':'), 0, 0);
    QString rest = desc.section(QLatin1Char(':'), 1);
    // The link after ">" is taken before rest is shortened, giving "H1/0" in the example and an
    // empty string when there is no ">".
    const QString link = rest.section(QLatin1Char('>'), 1);
    rest = rest.section(QLatin1Char('>'), 0, 0);
    // In the example, parts becomes ["L1", "A1/1", "S2/0"]. value() yields an empty string for a
    // missing part, so "H:17::" and a bare "S:S1" both produce no node elements.
    const QStringList parts = rest.split(QLatin1Char(':'));
    QString xml = QStringLiteral("<AbwassertechnischeAnlage><Objektbezeichnung>%1</Objektbezeichnung>")
                      .arg(parts.value(0));
    // Turns "name/typ" into an element holding the name plus an element with "Typ" appended
    // holding typ. An empty name or typ leaves that element out, so "X1/" gives a node name
    // without a type and "X1/x" gives the unreadable type x.
    auto typed = [](const QString& element, const QString& value) {
        const QString name = value.section(QLatin1Char('/'), 0, 0);
        const QString typ = value.section(QLatin1Char('/'), 1);
        QString x = name.isEmpty() ? QString() : QStringLiteral("<%1>%2</%1>").arg(element, name);
        if (!typ.isEmpty())
            x += QStringLiteral("<%1Typ>%2</%1Typ>").arg(element, typ);
        return x;
    };
    if (kind == QLatin1String("H") || kind == QLatin1String("L")) {
        // Haltung and Leitung share the Kante layout and differ only in KantenTyp (0 or 1) and in
        // the group element that holds Anschlussdaten.
        const bool leitung = kind == QLatin1String("L");
        xml +=
            QStringLiteral("<Objektart>1</Objektart><Kante><KantenTyp>%1</KantenTyp>").arg(leitung ? 1 : 0);
        xml += typed(QStringLiteral("KnotenZulauf"), parts.value(1));
        xml += typed(QStringLiteral("KnotenAblauf"), parts.value(2));
        const QString group = leitung ? QStringLiteral("Leitung") : QStringLiteral("Haltung");
        xml += QStringLiteral("<%1>").arg(group);
        // Only a link adds Anschlussdaten. "H1/1" names object H1 with Kantentyp 1, the Leitung
        // kind, which the rows use to show that a Haltung of that name is not meant.
        if (!link.isEmpty())
            xml += QStringLiteral(
                       "<Anschlussdaten><Objektbezeichnung>%1</Objektbezeichnung><Kantentyp>%2</Kantentyp>"
                       "</Anschlussdaten>")
                       .arg(link.section(QLatin1Char('/'), 0, 0), link.section(QLatin1Char('/'), 1));
        xml += QStringLiteral("</%1></Kante>").arg(group);
    } else {
        // Any kind other than S or A becomes KnotenTyp 2, so "B" and unknown codes both write a
        // Bauwerk.
        const int typ = kind == QLatin1String("S") ? 0 : kind == QLatin1String("A") ? 1 : 2;
        xml += QStringLiteral("<Objektart>2</Objektart><Knoten><KnotenTyp>%1</KnotenTyp>").arg(typ);
        if (typ == 2) {
            // Every Bauwerk gets Bauwerkstyp 1, which kindOf("B") matches with its last value.
            xml += QStringLiteral("<Bauwerk><Bauwerkstyp>1</Bauwerkstyp>");
            if (!link.isEmpty()) {
                xml +=
                    QStringLiteral("<Pumpe><UebergeordnetesBauwerk><Objektbezeichnung>%1</Objektbezeichnung>")
                        .arg(link.section(QLatin1Char('/'), 0, 0));
                // An empty Anlagentyp after "/" leaves the element out entirely, which is the case
                // the row "superior structure without Anlagentyp" checks.
                if (!link.section(QLatin1Char('/'), 1).isEmpty())
                    xml +=
                        QStringLiteral("<Anlagentyp>%1</Anlagentyp>").arg(link.section(QLatin1Char('/'), 1));
                xml += QStringLiteral("</UebergeordnetesBauwerk></Pumpe>");
            }
            xml += QStringLiteral("</Bauwerk>");
        }
        xml += QStringLiteral("</Knoten>");
    }
    return xml + QStringLiteral("</AbwassertechnischeAnlage>");
}

QString document(const QString& objects)
{
    QString xml =
        QStringLiteral("<Identifikation><Datenkollektive><Stammdatenkollektiv><Kennung>STA01</Kennung>");
    // SkipEmptyParts lets an empty description produce a collective holding only its Kennung,
    // which the nextFreeNummer rows with "" rely on.
    const QStringList descs = objects.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& desc : descs)
        xml += objekt(desc);
    return xml + QStringLiteral("</Stammdatenkollektiv></Datenkollektive></Identifikation>");
}

// The four values line up with what objekt writes for each code: Objektart (2 for nodes, 1 for
// edges), then KantenTyp, KnotenTyp and Bauwerkstyp, with -1 where a kind has none. Any code other
// than S, A, B and H falls through to the Leitung kind.
TATAKind kindOf(const QString& code)
{
    if (code == QLatin1String("S"))
        return {2, -1, 0, -1};
    if (code == QLatin1String("A"))
        return {2, -1, 1, -1};
    if (code == QLatin1String("B"))
        return {2, -1, 2, 1};
    if (code == QLatin1String("H"))
        return {1, 0, -1, -1};
    return {1, 1, -1, -1};
}

// Renders each referrer as kind name, number and role, for example "Haltung S1 KnotenAblauf". It
// keeps the order the index returns, so the rows also check that order.
QStringList shown(const QList<TATARef>& refs)
{
    QStringList lines;
    for (const TATARef& r : refs)
        lines << QStringLiteral("%1 %2 %3").arg(ATAKindName(r.uVonKind), r.sVon, r.sRolle);
    return lines;
}

} // namespace

class TestATAReferences : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void referrers_data();
    void referrers();
    void followsChanges();
    void nextFreeNummer_data();
    void nextFreeNummer();
    void refusalText_data();
    void refusalText();

private:
    // Looked up anew on every call, so it sees the current content after setXml or after a child
    // is removed from the document.
    TXMLNode collective() const { return FindATACollective(fDoc.root()); }
    TXMLDocument fDoc;
};

void TestATAReferences::referrers_data()
{
    QTest::addColumn<QString>("objects");
    QTest::addColumn<QString>("target"); // kind:nummer
    QTest::addColumn<QStringList>("expected");

    // S1 and S2 are manholes and A1 a connection point. Haltung S1 runs from S1 to S2 and Leitung
    // L1 from A1 to S2, so S2 is named twice as outlet, and the Haltung shares its number with a
    // manhole without being confused with it.
    const QString net = QStringLiteral("S:S1;S:S2;A:A1;H:S1:S1/0:S2/0;L:L1:A1/1:S2/0");
    QTest::newRow("inlet and outlet of a pipe")
        << net << "S:S2" << QStringList{"Haltung S1 KnotenAblauf", "Leitung L1 KnotenAblauf"};
    QTest::newRow("manhole named as inlet") << net << "S:S1" << QStringList{"Haltung S1 KnotenZulauf"};
    QTest::newRow("connection point named by a line")
        << net << "A:A1" << QStringList{"Leitung L1 KnotenZulauf"};
    QTest::newRow("the pipe itself is named by nothing") << net << "H:S1" << QStringList();
    QTest::newRow("unreferenced connection point") << "S:S1;A:A9;H:H1:S1/0:S1/0"
                                                   << "A:A9" << QStringList();
    // H1's nodes are typed 1, so only the connection point X1 is meant; the manhole of the same
    // number is named by nothing.
    QTest::newRow("a node of the same name but another type") << "S:X1;A:X1;H:H1:X1/1:X1/1"
                                                              << "S:X1" << QStringList();
    QTest::newRow("the node of the type named")
        << "S:X1;A:X1;H:H1:X1/1:X1/1"
        << "A:X1" << QStringList{"Haltung H1 KnotenZulauf", "Haltung H1 KnotenAblauf"};
    // With no KnotenZulaufTyp the inlet matches any node named X1. The outlet S9 exists nowhere
    // and adds nothing for S:X1.
    QTest::newRow("a missing type names every node of the name")
        << "S:X1;A:X1;H:H1:X1/:S9/0"
        << "S:X1" << QStringList{"Haltung H1 KnotenZulauf"};
    QTest::newRow("an unreadable type names every node") << "S:X1;H:H1:X1/x:S9/0"
                                                         << "S:X1" << QStringList{"Haltung H1 KnotenZulauf"};
    QTest::newRow("pipe named by a line's connection") << "H:H1:S1/0:S2/0;L:L1:A1/1:S2/0>H1/0"
                                                       << "H:H1" << QStringList{"Leitung L1 Anschlussdaten"};
    // The link H1/1 asks for an edge of Kantentyp 1 named H1. There is none, and the Haltung H1
    // does not stand in for it.
    QTest::newRow("connection to a line of that name only") << "H:H1:S1/0:S2/0;L:L1:A1/1:S2/0>H1/1"
                                                            << "H:H1" << QStringList();
    QTest::newRow("structure named as superior structure")
        << "B:B1;B:B2>B1/2"
        << "B:B1" << QStringList{"Bauwerk B2 UebergeordnetesBauwerk"};
    // Anlagentyp 1 does not match B1's Objektart 2, so B1 is not named; with Anlagentyp 2 or none
    // it is.
    QTest::newRow("superior structure of the other Objektart") << "B:B1;B:B2>B1/1"
                                                               << "B:B1" << QStringList();
    QTest::newRow("superior structure without Anlagentyp")
        << "B:B1;B:B2>B1/"
        << "B:B1" << QStringList{"Bauwerk B2 UebergeordnetesBauwerk"};
    // An object naming itself is not listed among its own referrers.
    QTest::newRow("a reference to itself goes with it") << "H:H1:S1/0:S2/0>H1/0"
                                                        << "H:H1" << QStringList();
    // Number comparison is case-sensitive, so "S1" does not name "s1".
    QTest::newRow("names are exact") << "S:s1;H:H1:S1/0:S1/0"
                                     << "S:s1" << QStringList();
}

void TestATAReferences::referrers()
{
    QFETCH(QString, objects);
    QFETCH(QString, target);
    QFETCH(QStringList, expected);
    fDoc.setXml(document(objects));
    TATAReferences refs;
    refs.Build(collective());
    const QString nummer = target.section(QLatin1Char(':'), 1);
    const TATAKind kind = kindOf(target.section(QLatin1Char(':'), 0, 0));
    // Checks that the target exists first, so an empty expected list means "no referrers" and not
    // "target missing".
    QVERIFY(refs.Contains(nummer, kind.iObjektart));
    QCOMPARE(shown(refs.Referrers(nummer, kind)), expected);
}

void TestATAReferences::followsChanges()
{
    // Deleting edges first frees their nodes; storing an edge again renews what it names.
    fDoc.setXml(document(QStringLiteral("S:S1;S:S2;S:S3;H:H1:S1/0:S2/0;H:H2:S2/0:S3/0")));
    TATAReferences refs;
    refs.Build(collective());
    // Count counts objects, not references: three manholes and two Haltungen give 5.
    QCOMPARE(refs.Count(), 5);
    const TATAKind schacht = kindOf(QStringLiteral("S"));
    QCOMPARE(refs.Referrers(QStringLiteral("S2"), schacht).size(), 2);

    // Removing H1 drops every reference it held. This frees S1 entirely and leaves H2 as the only
    // referrer of S2.
    refs.RemoveObject(QStringLiteral("H1"), 1);
    QCOMPARE(shown(refs.Referrers(QStringLiteral("S2"), schacht)), QStringList{"Haltung H2 KnotenZulauf"});
    QVERIFY(refs.Referrers(QStringLiteral("S1"), schacht).isEmpty());
    QVERIFY(!refs.Contains(QStringLiteral("H1"), 1));
    QCOMPARE(refs.Count(), 4);

    // H2 now runs from S1: removed and added again as a store does.
    TXMLNode h2 = FindATA(collective(), QStringLiteral("H2"), 1);
    // The document is changed in place, and the index learns of the new inlet only through the
    // RemoveObject and AddObject that follow. Removing first drops the old reference to S2 before
    // the new one to S1 is added.
    SetChildStr(h2.firstChildElement(QStringLiteral("Kante")), QStringLiteral("KnotenZulauf"),
                QStringLiteral("S1"));
    refs.RemoveObject(QStringLiteral("H2"), 1);
    refs.AddObject(h2);
    QVERIFY(refs.Referrers(QStringLiteral("S2"), schacht).isEmpty());
    QCOMPARE(shown(refs.Referrers(QStringLiteral("S1"), schacht)), QStringList{"Haltung H2 KnotenZulauf"});

    // The same as building anew.
    TATAReferences fresh;
    // H1 is also taken out of the document, so a fresh build sees the same objects as the updated
    // index.
    collective().removeChild(FindATA(collective(), QStringLiteral("H1"), 1));
    fresh.Build(collective());
    for (const QString& s : {QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3")})
        QCOMPARE(refs.Referrers(s, schacht), fresh.Referrers(s, schacht));
    QCOMPARE(refs.Count(), fresh.Count());
    // Removing what is not there changes nothing.
    refs.RemoveObject(QStringLiteral("H9"), 1);
    QCOMPARE(refs.Count(), fresh.Count());
}

void TestATAReferences::nextFreeNummer_data()
{
    QTest::addColumn<QString>("objects");
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<int>("objektart");
    QTest::addColumn<QString>("expected");

    // Each row asks for the first number after nummer that no object of objektart uses. "H:17::"
    // is a Haltung 17 with no nodes.
    QTest::newRow("the next number is free") << "H:17::"
                                             << "17" << 1 << "18";
    // With 17, 18 and 20 taken, the search from 17 skips 18 and returns 19.
    QTest::newRow("a gap is filled") << "H:17::;H:18::;H:20::"
                                     << "17" << 1 << "19";
    QTest::newRow("the highest number taken") << "H:17::;H:18::;H:19::"
                                              << "17" << 1 << "20";
    QTest::newRow("from the highest") << "H:17::;H:18::;H:19::"
                                      << "19" << 1 << "20";
    // S:18 has Objektart 2, so 18 is still free for an edge.
    QTest::newRow("nodes do not take edge numbers") << "H:17::;S:18"
                                                    << "17" << 1 << "18";
    // S, A and B all count as Objektart 2, so 17, 18 and 19 are taken and 20 follows.
    QTest::newRow("every node kind takes node numbers") << "S:17;A:18;B:19"
                                                        << "17" << 2 << "20";
    QTest::newRow("blanks around the number") << "H:17::;H:18::"
                                              << " 17 " << 1 << "19";
    QTest::newRow("leading zeros") << "H:017::"
                                   << "017" << 1 << "18";
    // 017 is read as 17, so 18 is taken and 19 follows; the result carries no leading zero.
    QTest::newRow("a number with zeros taken as written") << "H:17::;H:18::"
                                                          << "017" << 1 << "19";
    // Letters, a sign, an empty string or a decimal point give an empty result rather than a
    // number.
    QTest::newRow("letters give none") << "H:H17::"
                                       << "H17" << 1 << "";
    QTest::newRow("negative gives none") << ""
                                         << "-3" << 1 << "";
    QTest::newRow("empty gives none") << ""
                                      << "" << 1 << "";
    QTest::newRow("decimal gives none") << ""
                                        << "1.5" << 1 << "";
    // This is 2^64-1, the largest unsigned 64-bit value; it has no successor, so the result is
    // empty.
    QTest::newRow("beyond the largest number") << ""
                                               << "18446744073709551615" << 1 << "";
    QTest::newRow("zero") << "H:0::"
                          << "0" << 1 << "1";
}

void TestATAReferences::nextFreeNummer()
{
    QFETCH(QString, objects);
    QFETCH(QString, nummer);
    QFETCH(int, objektart);
    QFETCH(QString, expected);
    fDoc.setXml(document(objects));
    TATAReferences refs;
    refs.Build(collective());
    QCOMPARE(refs.NextFreeNummer(nummer, objektart), expected);
}

void TestATAReferences::refusalText_data()
{
    QTest::addColumn<int>("pipes");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("tail");

    // In every row, that many Haltungen name S1. lines is how many the text lists, at most 20,
    // with the rest counted in the tail: 100 pipes list 20 and add "… und 80 weitere".
    QTest::newRow("one pipe") << 1 << 1 << "";
    QTest::newRow("twenty pipes") << 20 << 20 << "";
    QTest::newRow("twenty-one pipes") << 21 << 20 << "\n… und 1 weitere";
    QTest::newRow("one hundred pipes") << 100 << 20 << "\n… und 80 weitere";
}

void TestATAReferences::refusalText()
{
    QFETCH(int, pipes);
    QFETCH(int, lines);
    QFETCH(QString, tail);
    // Every pipe starts and ends at the manhole: one line per pipe with both roles.
    QString objects = QStringLiteral("S:S1");
    for (int i = 1; i <= pipes; ++i)
        objects += QStringLiteral(";H:H%1:S1/0:S1/0").arg(i);
    fDoc.setXml(document(objects));
    TATAReferences refs;
    refs.Build(collective());
    const TATAKind schacht = kindOf(QStringLiteral("S"));
    const QString text =
        DeleteRefusalText(QStringLiteral("S1"), schacht, refs.Referrers(QStringLiteral("S1"), schacht));
    const QStringList parts = text.split(QLatin1Char('\n'));
    QCOMPARE(parts.first(),
             QStringLiteral("Das Objekt Schacht S1 kann nicht gelöscht werden, weil andere Objekte "
                            "darauf verweisen; die ISYBAU-Datei wäre sonst ungültig. Löschen oder "
                            "ändern Sie zuerst diese Objekte:"));
    // Both roles of one Haltung are merged into a single line.
    QCOMPARE(parts.value(1), QStringLiteral("Haltung H1 (KnotenZulauf, KnotenAblauf)"));
    // The lines after the header, minus the tail line when one is expected, must equal the listed
    // count.
    QCOMPARE(parts.size() - 1 - (tail.isEmpty() ? 0 : 1), lines);
    // Without a tail, the text ends with the last pipe; with one, it ends with the tail.
    QVERIFY(text.endsWith(
        tail.isEmpty() ? QStringLiteral("Haltung H%1 (KnotenZulauf, KnotenAblauf)").arg(pipes) : tail));
}

QTEST_GUILESS_MAIN(TestATAReferences)
#include "tst_ata_references.moc"
