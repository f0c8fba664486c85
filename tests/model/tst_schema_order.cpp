/*
 * Checks the compiled schema-order table and its look-up functions against the schema itself.
 * TXsdSchema loads the starting XSD and its includes into owned node trees and indexes top-level
 * complex types and elements. walk then starts at Identifikation and, through layout, assigns each
 * child element a rank: a sequence member gets its own rank and all alternatives of a choice share
 * one. The resulting path-to-children map must equal compiledTable, which is rebuilt from
 * SchemaParentDefs and SchemaChildDefs. Further tests check that sample files follow those ranks
 * and that SchemaChildPosition, SchemaChildOrder, SchemaKnowsParent and SchemaInsertIndex give the
 * expected answers.
 */
#include <QtTest>

#include "common/test_env.h"
#include "model/schema_order.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QXmlStreamReader>

#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString csAnlage = u"Identifikation/Datenkollektive/Stammdatenkollektiv/AbwassertechnischeAnlage"_s;
// The object Knoten and the geometry Knoten share a name but have different children, so the table
// is keyed by the full path from the root.
const QString csObjektKnoten = csAnlage + u"/Knoten"_s;
const QString csGeoKnoten = csAnlage + u"/Geometrie/Geometriedaten/Knoten"_s;
const QString csBehandlungsAnlage = csObjektKnoten + u"/Bauwerk/Behandlungsanlage/Anlagen/Anlage"_s;

using TChildRanks = QList<std::pair<QString, int>>;

// A schema file read into a small tree, enough to lay out content models. Written apart from
// the generator on purpose: the table is checked against the schema, not against itself.
struct TXsdNode
{
    // QXmlStreamReader::name() is the local name, so tags are compared without any namespace
    // prefix.
    QString sTag;
    QHash<QString, QString> hAttr;
    std::vector<std::unique_ptr<TXsdNode>> lKids;

    QString attr(const QString& name) const { return hAttr.value(name); }
    // Returns the first direct child with that tag, or nullptr.
    const TXsdNode* kid(const QString& tag) const
    {
        for (const auto& k : lKids) {
            if (k->sTag == tag)
                return k.get();
        }
        return nullptr;
    }
};

QString localName(const QString& qname)
{
    // Without a colon lastIndexOf gives -1 and the whole name is kept; "a:B" gives "B".
    return qname.mid(qname.lastIndexOf(u':') + 1);
}

class TXsdSchema
{
public:
    QString sError;
    // Named complex types from every loaded file; a name seen again replaces the earlier entry.
    QHash<QString, const TXsdNode*> hTypes;
    QHash<QString, const TXsdNode*> hElements;

    bool load(const QString& folder, const QString& file)
    {
        // Every path is recorded before it is read, so a file included twice or in a cycle is
        // loaded once, and later requests return true at once.
        const QString path = QDir(folder).absoluteFilePath(file);
        if (lLoaded.contains(path))
            return true;
        lLoaded.append(path);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return fail(u"cannot open "_s + path);
        QXmlStreamReader xml(&f);
        auto root = std::make_unique<TXsdNode>();
        // The root is a sentinel with no tag, so the document element becomes its child and is
        // found below as root->kid("schema").
        std::vector<TXsdNode*> stack{root.get()};
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                auto node = std::make_unique<TXsdNode>();
                node->sTag = xml.name().toString();
                for (const QXmlStreamAttribute& a : xml.attributes())
                    node->hAttr.insert(a.name().toString(), a.value().toString());
                TXsdNode* raw = node.get();
                // The node now belongs to its parent's lKids; raw stays valid because moving a
                // unique_ptr does not move the node it owns.
                stack.back()->lKids.push_back(std::move(node));
                stack.push_back(raw);
            } else if (token == QXmlStreamReader::EndElement) {
                stack.pop_back();
            }
        }
        if (xml.hasError())
            return fail(path + u": "_s + xml.errorString());
        const TXsdNode* schema = root->kid(u"schema"_s);
        // The tree is stored before the schema check, so the pointers put into hTypes and
        // hElements live as long as this object.
        lTrees.push_back(std::move(root));
        if (!schema)
            return fail(path + u": no schema element"_s);
        // Only direct children of schema are indexed; inline types are reached through
        // complexTypeOf.
        for (const auto& node : schema->lKids) {
            if (node->sTag == u"include") {
                // Includes resolve against the same folder, and a failed include stops the whole
                // load.
                if (!load(folder, node->attr(u"schemaLocation"_s)))
                    return false;
            } else if (node->sTag == u"complexType") {
                hTypes.insert(node->attr(u"name"_s), node.get());
            } else if (node->sTag == u"element") {
                hElements.insert(node->attr(u"name"_s), node.get());
            }
        }
        return true;
    }

    const TXsdNode* complexTypeOf(const TXsdNode& element) const
    {
        // An inline complexType wins; otherwise the named type is looked up, and nullptr means the
        // element has no element children to lay out.
        if (const TXsdNode* inline_ = element.kid(u"complexType"_s))
            return inline_;
        return hTypes.value(localName(element.attr(u"type"_s)), nullptr);
    }

    // Lays out a content model: one rank per sequence member, one shared rank per choice,
    // the base type's children before an extension's own.
    bool layout(const TXsdNode& node, QList<std::pair<const TXsdNode*, int>>& out, int& rank) const
    {
        // rank is shared by reference through the recursion, so nested sequences and base types
        // keep counting; for the object Knoten the tests expect KnotenTyp 0, the
        // Schacht/Anschlusspunkt/Bauwerk choice 1 and Strang 2.
        for (const auto& kid : node.lKids) {
            const QString& tag = kid->sTag;
            if (tag == u"sequence") {
                if (!layout(*kid, out, rank))
                    return false;
            } else if (tag == u"element") {
                out.append({kid.get(), rank++});
            } else if (tag == u"choice") {
                for (const auto& alternative : kid->lKids) {
                    // Every element alternative gets the same current rank, annotations are
                    // skipped, and any other member, such as a nested sequence, stops the check
                    // with a message.
                    if (alternative->sTag == u"element")
                        out.append({alternative.get(), rank});
                    else if (alternative->sTag != u"annotation")
                        return fail(u"choice member "_s + alternative->sTag);
                }
                // A choice uses up exactly one rank, however many alternatives it has.
                ++rank;
            } else if (tag == u"complexContent") {
                const TXsdNode* extension = kid->kid(u"extension"_s);
                if (!extension)
                    return fail(u"complexContent without extension"_s);
                // The base is laid out before the extension, so an extension's own elements rank
                // after all inherited ones.
                const TXsdNode* base = hTypes.value(localName(extension->attr(u"base"_s)), nullptr);
                if (!base || !layout(*base, out, rank) || !layout(*extension, out, rank))
                    return false;
            } else if (tag == u"all" || tag == u"group" || tag == u"any") {
                // These models fail outright rather than drop their children; tags not handled
                // here, such as attribute or annotation, are passed over.
                return fail(u"content model not covered by this check: "_s + tag);
            }
        }
        return true;
    }

    // Path -> children with ranks, for every element path with element children.
    bool walk(const QString& path, const TXsdNode& element, QList<const TXsdNode*> ancestors,
              QMap<QString, TChildRanks>& table) const
    {
        const TXsdNode* type = complexTypeOf(element);
        // An element without a complex type is a leaf and gets no table entry.
        if (!type)
            return true;
        QList<std::pair<const TXsdNode*, int>> children;
        int rank = 0;
        if (!layout(*type, children, rank))
            return false;
        // A type without element children, e.g. attributes only, adds no entry, so
        // SchemaKnowsParent stays false for such paths.
        if (children.isEmpty())
            return true;
        TChildRanks& ranks = table[path];
        for (const auto& [child, childRank] : std::as_const(children))
            ranks.append({child->attr(u"name"_s), childRank});
        // ancestors is a copy holding the types on the current path only, so a type nested in
        // itself is listed but not descended into again, while the same type under different
        // siblings is expanded each time.
        if (ancestors.contains(type))
            return true;
        ancestors.append(type);
        for (const auto& [child, childRank] : std::as_const(children)) {
            if (!walk(path + u'/' + child->attr(u"name"_s), *child, ancestors, table))
                return false;
        }
        return true;
    }

private:
    // Absolute paths of the files already started, which guards against loading one twice.
    QStringList lLoaded;
    // Owns every parsed tree; the index hashes point into them.
    std::vector<std::unique_ptr<TXsdNode>> lTrees;

    bool fail(const QString& message) const
    {
        // The const_cast lets the const layout and walk record their message; returning false
        // allows "return fail(...)".
        const_cast<TXsdSchema*>(this)->sError = message;
        return false;
    }
};

QMap<QString, TChildRanks> compiledTable()
{
    // Gives the compiled flat arrays the same map shape as walk's result, so the two can be
    // compared directly.
    QMap<QString, TChildRanks> table;
    const auto children = SchemaChildDefs();
    for (const TSchemaParentDef& parent : SchemaParentDefs()) {
        TChildRanks& ranks = table[parent.svPath.toString()];
        // A parent covers iCount consecutive child definitions starting at iFirst; iFirst 10 and
        // iCount 3 take children 10, 11 and 12.
        for (int i = parent.iFirst; i < parent.iFirst + parent.iCount; ++i)
            ranks.append({children[std::size_t(i)].svName.toString(), children[std::size_t(i)].iRank});
    }
    return table;
}

QString sharedIsybauDir()
{
    const QString shared = TTestEnvironment::SharedDir();
    // An empty result tells callers to skip, because the shared data is absent.
    return shared.isEmpty() ? QString() : shared + u"/isybau"_s;
}

} // namespace

class TestSchemaOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The compiled table is the schema's: the same parent paths, and for each the same
    // children in the same order with the same ranks.
    void tableEqualsSchema()
    {
        const QString isybau = sharedIsybauDir();
        if (isybau.isEmpty())
            QSKIP("Das ISYBAU-Schema (shared/isybau/xsd-2013-02) fehlt; Test übersprungen.");
        TXsdSchema schema;
        // Only the starting file is named; the other schema files come in through its includes.
        QVERIFY2(schema.load(isybau + u"/xsd-2013-02"_s, u"1302-metadaten.xsd"_s), qPrintable(schema.sError));
        const TXsdNode* root = schema.hElements.value(u"Identifikation"_s, nullptr);
        QVERIFY(root);
        QMap<QString, TChildRanks> expected;
        // The walk starts at the root path with no ancestors and fills expected.
        QVERIFY2(schema.walk(u"Identifikation"_s, *root, {}, expected), qPrintable(schema.sError));

        const QMap<QString, TChildRanks> compiled = compiledTable();
        // The keys are compared first, so a missing or extra parent path shows up clearly before
        // the per-path comparison.
        QCOMPARE(compiled.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(compiled.value(it.key()) == it.value(), qPrintable(it.key()));
        // The list of parent paths must have as many entries as the schema has parents.
        QCOMPARE(SchemaParentPaths().size(), expected.size());
    }

    // Every element of the official sample files (all valid) has children the table knows at
    // its path, in non-decreasing rank.
    void samplesFollowTheTable_data()
    {
        QTest::addColumn<QString>("file");
        const QString isybau = sharedIsybauDir();
        if (isybau.isEmpty()) {
            // A row with an empty file name lets the test skip instead of running with no rows.
            QTest::newRow("no shared data") << QString();
            return;
        }
        const QDir folder(isybau + u"/samples/official-2013"_s);
        // Sorting by name keeps the row order the same on every run.
        for (const QString& name : folder.entryList({u"*.xml"_s}, QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(name)) << folder.filePath(name);
    }

    void samplesFollowTheTable()
    {
        QFETCH(QString, file);
        if (file.isEmpty())
            QSKIP("Die ISYBAU-Beispieldateien (shared/isybau/samples) fehlen; Test übersprungen.");
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&f);
        // One open element: its path and the highest child rank seen so far, -1 before its first
        // child.
        struct TLevel
        {
            QString sPath;
            int iLastRank;
        };
        QList<TLevel> stack;
        int checked = 0;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                const QString name = xml.name().toString();
                // The document element must be the root; it has no parent whose rank could be
                // checked.
                if (stack.isEmpty()) {
                    QCOMPARE(name, u"Identifikation"_s);
                    stack.append({name, -1});
                    continue;
                }
                TLevel& parent = stack.last();
                // -1 means the table knows no such child under this parent.
                const int rank = SchemaChildPosition(parent.sPath, name);
                const QString where =
                    parent.sPath + u'/' + name + u" (line "_s + QString::number(xml.lineNumber()) + u')';
                QVERIFY2(rank >= 0, qPrintable(u"unknown child: "_s + where));
                // Equal ranks are allowed, because repeated elements and the alternatives of one
                // choice share a rank.
                QVERIFY2(rank >= parent.iLastRank, qPrintable(u"out of order: "_s + where));
                parent.iLastRank = rank;
                ++checked;
                // The child's level is pushed only after the parent's last rank is updated, so
                // later siblings are compared with this child.
                stack.append({parent.sPath + u'/' + name, -1});
            } else if (token == QXmlStreamReader::EndElement) {
                // Only start and end tags change the stack; text and comments are ignored.
                stack.removeLast();
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // A file in which no child element was checked does not pass.
        QVERIFY(checked > 0);
    }

    void childPosition_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("child");
        QTest::addColumn<int>("rank");
        QTest::newRow("object Knoten: KnotenTyp") << csObjektKnoten << u"KnotenTyp"_s << 0;
        QTest::newRow("object Knoten: Schacht (choice)") << csObjektKnoten << u"Schacht"_s << 1;
        QTest::newRow("object Knoten: Bauwerk (same choice)") << csObjektKnoten << u"Bauwerk"_s << 1;
        QTest::newRow("object Knoten: Strang") << csObjektKnoten << u"Strang"_s << 2;
        QTest::newRow("object Knoten: no Punkt") << csObjektKnoten << u"Punkt"_s << -1;
        QTest::newRow("geometry Knoten: Punkt") << csGeoKnoten << u"Punkt"_s << 0;
        QTest::newRow("geometry Knoten: no KnotenTyp") << csGeoKnoten << u"KnotenTyp"_s << -1;
        // Kante and Knoten are alternatives of one choice at rank 9, and Lage follows at 10.
        QTest::newRow("Anlage: Kante and Knoten share") << csAnlage << u"Knoten"_s << 9;
        QTest::newRow("Anlage: Lage after the choice") << csAnlage << u"Lage"_s << 10;
        QTest::newRow("root") << u"Identifikation"_s << u"Datenkollektive"_s << 2;
        QTest::newRow("unknown parent") << u"Identifikation/Nichts"_s << u"Version"_s << -1;
        // A path must begin at Identifikation to be found.
        QTest::newRow("path needs the root") << u"Datenkollektive"_s << u"Kennungen"_s << -1;
        QTest::newRow("names are case-sensitive") << csObjektKnoten << u"knotentyp"_s << -1;
    }

    void childPosition()
    {
        QFETCH(QString, parent);
        QFETCH(QString, child);
        QFETCH(int, rank);
        QCOMPARE(SchemaChildPosition(parent, child), rank);
    }

    void childOrder()
    {
        QCOMPARE(SchemaChildOrder(csGeoKnoten), QStringList{u"Punkt"_s});
        QCOMPARE(SchemaChildOrder(csObjektKnoten),
                 (QStringList{u"KnotenTyp"_s, u"Schacht"_s, u"Anschlusspunkt"_s, u"Bauwerk"_s, u"Strang"_s}));
        QVERIFY(SchemaChildOrder(u"Identifikation/Nichts").isEmpty());
        QVERIFY(SchemaKnowsParent(csAnlage));
        QVERIFY(!SchemaKnowsParent(csAnlage + u"/Objektbezeichnung"_s)); // a leaf has no children
    }

    void insertIndex_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("child");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<int>("index");
        // The rows expect the child to go right after the last existing sibling whose rank is not
        // greater than its own, passing over unknown names, and -1 when that place is the end of
        // the list.
        QTest::newRow("last in schema appends")
            << csObjektKnoten << u"Strang"_s << QStringList{u"KnotenTyp"_s, u"Schacht"_s} << -1;
        QTest::newRow("first in schema goes first")
            << csObjektKnoten << u"KnotenTyp"_s << QStringList{u"Schacht"_s, u"Strang"_s} << 0;
        QTest::newRow("choice alternative between neighbours")
            << csObjektKnoten << u"Bauwerk"_s << QStringList{u"KnotenTyp"_s, u"Strang"_s} << 1;
        // Knoten at index 2 has rank 9, not greater than Lage's 10, while Geometrie after it ranks
        // higher, so the expected index is 3.
        QTest::newRow("Lage after Knoten, before Geometrie")
            << csAnlage << u"Lage"_s
            << QStringList{u"Objektbezeichnung"_s, u"Objektart"_s, u"Knoten"_s, u"Geometrie"_s,
                           u"Dokumente"_s}
            << 3;
        QTest::newRow("Status between Objektart and Kommentar")
            << csAnlage << u"Status"_s << QStringList{u"Objektbezeichnung"_s, u"Objektart"_s, u"Kommentar"_s}
            << 2;
        // Equal ranks count as "not greater", so a new Deckel goes after the last existing Deckel,
        // before Schlammfang.
        QTest::newRow("repeated Deckel after the last Deckel")
            << csBehandlungsAnlage << u"Deckel"_s
            << QStringList{u"Behandlungsart"_s, u"Deckel"_s, u"Deckel"_s, u"Schlammfang"_s} << 3;
        QTest::newRow("no siblings appends") << csAnlage << u"Lage"_s << QStringList{} << -1;
        QTest::newRow("unknown sibling is passed over")
            << csAnlage << u"Lage"_s << QStringList{u"Objektbezeichnung"_s, u"Fremd"_s, u"Geometrie"_s} << 1;
        // When no sibling ranks at or below the child, the child goes before the first known
        // sibling; here that is Status at index 1, after the unknown Fremd.
        QTest::newRow("only later siblings: before the first")
            << csAnlage << u"Objektart"_s << QStringList{u"Fremd"_s, u"Status"_s, u"Lage"_s} << 1;
        QTest::newRow("geometry Knoten: Punkt appends")
            << csGeoKnoten << u"Punkt"_s << QStringList{u"Punkt"_s, u"Punkt"_s} << -1;
        QTest::newRow("unknown child appends")
            << csAnlage << u"Fremd"_s << QStringList{u"Objektbezeichnung"_s, u"Lage"_s} << -1;
        QTest::newRow("unknown parent appends")
            << u"Identifikation/Nichts"_s << u"Version"_s << QStringList{u"Admindaten"_s} << -1;
    }

    void insertIndex()
    {
        QFETCH(QString, parent);
        QFETCH(QString, child);
        QFETCH(QStringList, existing);
        QFETCH(int, index);
        QCOMPARE(SchemaInsertIndex(parent, child, existing), index);
    }
};

QTEST_MAIN(TestSchemaOrder)
#include "tst_schema_order.moc"
