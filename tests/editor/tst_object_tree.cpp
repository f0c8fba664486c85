/*
 * Tests for the object tree widget (TfraXML) over a TdmXML document. init gives every test a fresh
 * environment, document and tree, and load puts XML into the document and then rebuilds the tree
 * with Init. The helpers ata and document build small documents so that each test controls labels,
 * kinds and missing elements. The tests check the fixed head nodes, how objects sort and which
 * image each gets, and which page and Load signal a selection sends. They also cover adding,
 * cancelling and deleting objects, work state colours, and re-sorting after a relabel.
 */
#include <QtTest>

#include "common/test_env.h"
#include "editor/object_tree.h"
#include "model/xml_document.h"

#include <QSignalSpy>

#include <memory>

namespace {

// Namespace of the Identifikation root in the built documents; documentShapes checks that an added
// Datenkollektive element gets this same namespace.
const QString csNS = QStringLiteral("http://www.ofd-hannover.la/Identifikation");

// One object element: label, Objektart (empty: no element) and the Knoten / Kante child
// (kind -1: no such child; -2: the child without its type element).
QString ata(const QString& nummer, const QString& objektart, int knotenTyp, int kantenTyp)
{
    QString text = QStringLiteral("<AbwassertechnischeAnlage><Objektbezeichnung>%1</Objektbezeichnung>").arg(nummer);
    if (!objektart.isEmpty())
        text += QStringLiteral("<Objektart>%1</Objektart>").arg(objektart);
    // -2 writes an empty Knoten element, which the tree reads as KnotenTyp 0 (see
    // oddObjectsSortAndImages); any other negative value writes no Knoten at all.
    if (knotenTyp == -2)
        text += QStringLiteral("<Knoten/>");
    else if (knotenTyp >= 0)
        text += QStringLiteral("<Knoten><KnotenTyp>%1</KnotenTyp></Knoten>").arg(knotenTyp);
    // Kante has no -2 case: any negative kind leaves the element out.
    if (kantenTyp >= 0)
        text += QStringLiteral("<Kante><KantenTyp>%1</KantenTyp></Kante>").arg(kantenTyp);
    return text + QStringLiteral("</AbwassertechnischeAnlage>");
}

// Wraps the objects in the only collective written, a Stammdatenkollektiv, after Version and an
// empty Admindaten; the tree still builds its other fixed nodes (see documentShapes).
QString document(const QString& objects)
{
    return QStringLiteral("<Identifikation xmlns=\"%1\"><Version>2013-02</Version><Admindaten/>"
                          "<Datenkollektive><Stammdatenkollektiv><Kennung>STA01</Kennung>%2"
                          "</Stammdatenkollektiv></Datenkollektive></Identifikation>")
        .arg(csNS, objects);
}

} // namespace

class TestObjectTree : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void officialSample();
    void documentShapes_data();
    void documentShapes();
    void oddObjectsSortAndImages();
    void loadNodeRouting_data();
    void loadNodeRouting();
    void selectByLabel();
    void newObjectCancelled();
    void editCancelledReloads();
    void afterDelete_data();
    void afterDelete();
    void workStateColoursTree();
    void relabelAndSort();

private:
    void load(const QString& xml);
    QStringList objectLabels() const;
    QModelIndex node(const QString& label, int objektArt = -1) const;

    // Created anew in init for each test; cleanup destroys them in reverse order, tree first and
    // environment last.
    std::unique_ptr<TTestEnvironment> fEnv;
    std::unique_ptr<TdmXML> fXML;
    std::unique_ptr<TfraXML> fTree;
};

void TestObjectTree::init()
{
    fEnv = std::make_unique<TTestEnvironment>();
    fXML = std::make_unique<TdmXML>();
    fTree = std::make_unique<TfraXML>();
    fTree->resize(400, 600);
}

void TestObjectTree::cleanup()
{
    fTree.reset();
    fXML.reset();
    fEnv.reset();
}

void TestObjectTree::load(const QString& xml)
{
    // Init rebuilds the tree from the document, so it has to run after setXml or the tree shows
    // the old content.
    fXML->XMLDoc.setXml(xml);
    fTree->Init();
}

// Labels (sNummer) of the object rows under Node3DKSt, in the order the tree shows them, so sort
// checks can compare whole lists.
QStringList TestObjectTree::objectLabels() const
{
    QStringList labels;
    const TXMLTreeModel* m = fTree->Model();
    for (int row = 0; row < m->rowCount(fTree->Node3DKSt); ++row)
        labels << m->Data(m->index(row, 0, fTree->Node3DKSt))->sNummer;
    return labels;
}

// objektArt -1 is the default used by the tests; they call it with labels that are unique in their
// document.
QModelIndex TestObjectTree::node(const QString& label, int objektArt) const
{
    return fTree->Model()->FindByLabel(label, objektArt);
}

void TestObjectTree::officialSample()
{
    // The shared sample is optional; without it the test is skipped instead of failing.
    if (TTestEnvironment::SampleFile().isEmpty())
        QSKIP("shared ISYBAU data not found (DRENOVA_SHARED_DIR)");
    fXML->XMLDoc.loadFromFile(TTestEnvironment::SampleFile());
    fTree->Init();
    const TXMLTreeModel* m = fTree->Model();

    // The fixed structure and its bold heads.
    QCOMPARE(m->rowCount(), 1);
    const QModelIndex ident = m->index(0, 0);
    QCOMPARE(m->data(ident).toString(), QStringLiteral("Identifikation"));
    QVERIFY(m->data(ident, Qt::FontRole).value<QFont>().bold());
    QCOMPARE(m->rowCount(ident), 2);
    QCOMPARE(m->data(m->index(0, 0, ident)).toString(), QStringLiteral("Administrative Daten"));
    const QModelIndex dk = m->index(1, 0, ident);
    QCOMPARE(m->data(dk).toString(), QStringLiteral("Datenkollektive"));
    QVERIFY(m->data(dk, Qt::FontRole).value<QFont>().bold());
    QStringList collectives;
    for (int row = 0; row < m->rowCount(dk); ++row)
        collectives << m->data(m->index(row, 0, dk)).toString();
    QCOMPARE(collectives, (QStringList{QStringLiteral("Stammdatenkollektiv"), QStringLiteral("Zustandsdatenkollektiv"),
                                       QStringLiteral("Hydraulikdatenkollektiv"),
                                       QStringLiteral("Betriebsdatenkollektiv")}));
    // Unlike the heads above it, the collective holding the objects is not bold, and Init leaves
    // it expanded so its objects are visible.
    QVERIFY(!m->data(fTree->Node3DKSt, Qt::FontRole).value<QFont>().bold());
    QVERIFY(fTree->VST2->isExpanded(fTree->Node3DKSt));

    // 314 objects, grouped Schächte, Anschlusspunkte, Bauwerke, Haltungen, Leitungen, each
    // group in label order, each with its kind's image.
    QCOMPARE(m->rowCount(fTree->Node3DKSt), 314);
    // Expected kind values, object count, image index and first and last label of one group of
    // consecutive rows.
    struct TGroup
    {
        int iObjektArt, iKanten, iKnoten, iCount, iImage;
        QString sFirst, sLast;
    };
    // Counts add up to 314: 116 + 24 + 25 + 135 + 14.
    const QList<TGroup> groups = {
        {2, -1, 0, 116, 0, QStringLiteral("119001"), QStringLiteral("211113")},
        {2, -1, 1, 24, 1, QStringLiteral("120015AP01"), QStringLiteral("211108GA01")},
        {2, -1, 2, 25, 2, QStringLiteral("119004B01"), QStringLiteral("211104SF01")},
        {1, 0, -1, 135, 3, QStringLiteral("119001"), QStringLiteral("211112")},
        {1, 1, -1, 14, 4, QStringLiteral("120015RR01"), QStringLiteral("211108GA01")},
    };
    int row = 0;
    for (const TGroup& g : groups) {
        QString previous;
        for (int i = 0; i < g.iCount; ++i, ++row) {
            const QModelIndex index = m->index(row, 0, fTree->Node3DKSt);
            const TTreeData* d = m->Data(index);
            QCOMPARE(d->iObjektArt, g.iObjektArt);
            QCOMPARE(d->iKantentyp, g.iKanten);
            QCOMPARE(d->iKnotentyp, g.iKnoten);
            QCOMPARE(d->iLevel, 2);
            QCOMPARE(d->sNodeName, QStringLiteral("AbwassertechnischeAnlage"));
            QCOMPARE(TreeImageIndex(*d), g.iImage);
            QVERIFY(!m->data(index, Qt::DecorationRole).value<QIcon>().isNull());
            if (i == 0)
                QCOMPARE(d->sNummer, g.sFirst);
            if (i == g.iCount - 1)
                QCOMPARE(d->sNummer, g.sLast);
            // Order ignores case through AsciiUpper; previous starts empty, so the first row of
            // each group always passes.
            QVERIFY2(QString::compare(AsciiUpper(previous), AsciiUpper(d->sNummer)) <= 0, qPrintable(d->sNummer));
            previous = d->sNummer;
        }
    }
    // After every group, row must have reached exactly the number of objects, so the groups cover
    // the whole list with no gap.
    QCOMPARE(row, 314);
}

void TestObjectTree::documentShapes_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("objects");
    QTest::addColumn<bool>("gainsDatenkollektive");

    // Only this row expects the tree to add Datenkollektive: Identifikation is present but has no
    // such element.
    QTest::newRow("without Datenkollektive")
        << QStringLiteral("<Identifikation xmlns=\"%1\"><Version>2013-02</Version><Admindaten/></Identifikation>").arg(csNS)
        << 0 << true;
    QTest::newRow("without Identifikation") << QStringLiteral("<Anderes><Datenkollektive/></Anderes>") << 0 << false;
    QTest::newRow("without Stammdatenkollektiv")
        << QStringLiteral("<Identifikation xmlns=\"%1\"><Version>2013-02</Version><Datenkollektive>"
                          "<Zustandsdatenkollektiv/></Datenkollektive></Identifikation>")
               .arg(csNS)
        << 0 << false;
    QTest::newRow("empty document") << QString() << 0 << false;
    QTest::newRow("two objects") << document(ata(QStringLiteral("S1"), QStringLiteral("2"), 0, -1) +
                                             ata(QStringLiteral("H1"), QStringLiteral("1"), -1, 0))
                                 << 2 << false;
}

void TestObjectTree::documentShapes()
{
    QFETCH(QString, xml);
    QFETCH(int, objects);
    QFETCH(bool, gainsDatenkollektive);
    // An empty row clears the document instead of parsing an empty string.
    if (xml.isEmpty())
        fXML->XMLDoc.clear();
    else
        fXML->XMLDoc.setXml(xml);
    fTree->Init();

    // The fixed nodes are always there.
    const TXMLTreeModel* m = fTree->Model();
    // Seven fixed nodes: Identifikation, Administrative Daten, Datenkollektive and the four
    // collectives; with two objects the count is 9.
    QCOMPARE(m->NodeCount(), 7 + objects);
    QVERIFY(fTree->Node2Admin.isValid());
    QVERIFY(fTree->Node3DKBd.isValid());
    QCOMPARE(m->rowCount(fTree->Node3DKSt), objects);
    if (gainsDatenkollektive) {
        // Added at its place in the schema order, after Admindaten.
        const TXMLNode root = fXML->XMLDoc.root();
        const TXMLNode added = root.firstChildElement(QStringLiteral("Datenkollektive"));
        QVERIFY(!added.isNull());
        QCOMPARE(added.previousSiblingElement().localName(), QStringLiteral("Admindaten"));
        QCOMPARE(added.namespaceURI(), csNS);
        // Adding the element is logged, and that log line is the last one written.
        QVERIFY(fEnv->LogLines().last().endsWith(QLatin1String(";AddNode Datenkollektive")));
    }
}

void TestObjectTree::oddObjectsSortAndImages()
{
    // Equal labels but for case stay together in document order; objects without Knoten
    // and Kante sort by their kind values; unknown kinds get image 7.
    load(document(ata(QStringLiteral("b"), QStringLiteral("1"), -1, 0) + ata(QStringLiteral("a"), QStringLiteral("2"), 0, -1) +
                  ata(QStringLiteral("Y"), QString(), -1, -1) + ata(QStringLiteral("A"), QStringLiteral("2"), 0, -1) +
                  ata(QStringLiteral("x"), QStringLiteral("2"), -1, -1) +
                  ata(QStringLiteral("z"), QStringLiteral("2"), 5, -1) + ata(QStringLiteral("w"), QStringLiteral("2"), -2, -1) +
                  ata(QStringLiteral("B"), QStringLiteral("1"), -1, 0)));
    // Traced: Objektart 2 comes before 1, and 0 (Y, no Objektart) comes last. Within Objektart 2,
    // x has no Knoten (kind -1) and goes first. Next come kind 0 by label: a and A tie and stay in
    // document order, then w. The kind 5 object z ends the group. The Haltungen b and B keep
    // document order.
    QCOMPARE(objectLabels(), (QStringList{QStringLiteral("x"), QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("w"),
                                          QStringLiteral("z"), QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("Y")}));
    const TXMLTreeModel* m = fTree->Model();
    // Image index of the object with this label, through the same function the model uses for
    // display.
    auto image = [&](const QString& label) { return TreeImageIndex(*m->Data(node(label))); };
    QCOMPARE(image(QStringLiteral("x")), 7);  // Knoten without Knoten element
    QCOMPARE(image(QStringLiteral("w")), 0);  // Knoten element without KnotenTyp reads 0
    QCOMPARE(image(QStringLiteral("z")), 7);  // KnotenTyp 5
    QCOMPARE(image(QStringLiteral("Y")), 7);  // no Objektart
    QCOMPARE(image(QStringLiteral("b")), 3);
    QCOMPARE(m->Data(node(QStringLiteral("Y")))->iObjektArt, 0);
    QCOMPARE(m->Data(node(QStringLiteral("x")))->iKnotentyp, -1);
    QCOMPARE(m->Data(node(QStringLiteral("x")))->iKantentyp, -1);
}

void TestObjectTree::loadNodeRouting_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QVariantList>("arguments");

    // Each row pairs a node with the page it asks for and the one Load signal it must send; the
    // collectives carry their number (Stammdaten 1, Hydraulik 3, Betrieb 4), and objects carry
    // their label and Objektart.
    QTest::newRow("Identifikation") << QStringLiteral("Identifikation") << int(pgIdentifikation)
                                    << QStringLiteral("LoadIdentifikation") << QVariantList{};
    QTest::newRow("Administrative Daten") << QStringLiteral("Administrative Daten") << int(pgMeta)
                                          << QStringLiteral("LoadMeta") << QVariantList{};
    QTest::newRow("Datenkollektive") << QStringLiteral("Datenkollektive") << int(pgDatenKollektive)
                                     << QStringLiteral("LoadDatenKollektive") << QVariantList{};
    QTest::newRow("Stammdaten") << QStringLiteral("Stammdatenkollektiv") << int(pgKollektiv)
                                << QStringLiteral("LoadKollektiv") << QVariantList{1};
    QTest::newRow("Hydraulikdaten") << QStringLiteral("Hydraulikdatenkollektiv") << int(pgKollektiv)
                                    << QStringLiteral("LoadKollektiv") << QVariantList{3};
    QTest::newRow("Betriebsdaten") << QStringLiteral("Betriebsdatenkollektiv") << int(pgKollektiv)
                                   << QStringLiteral("LoadKollektiv") << QVariantList{4};
    QTest::newRow("object") << QStringLiteral("H1") << int(pgATA) << QStringLiteral("LoadATA")
                            << QVariantList{QStringLiteral("H1"), 1};
    QTest::newRow("node without editor") << QStringLiteral("Fremd") << int(pgErsatz) << QString() << QVariantList{};
}

void TestObjectTree::loadNodeRouting()
{
    QFETCH(QString, label);
    QFETCH(int, page);
    QFETCH(QString, signal);
    QFETCH(QVariantList, arguments);
    load(document(ata(QStringLiteral("H1"), QStringLiteral("1"), -1, 0)));
    // A node the tree has no editor for: a child of "Administrative Daten".
    TTreeData foreign;
    foreign.sNummer = QStringLiteral("Fremd");
    foreign.sUID = QStringLiteral("FREMD");
    fTree->Model()->AddNode(fTree->Node2Admin, foreign);

    QSignalSpy pages(fTree.get(), &TfraXML::PageRequested);
    QSignalSpy identifikation(fTree.get(), &TfraXML::LoadIdentifikation);
    QSignalSpy meta(fTree.get(), &TfraXML::LoadMeta);
    QSignalSpy kollektive(fTree.get(), &TfraXML::LoadDatenKollektive);
    QSignalSpy kollektiv(fTree.get(), &TfraXML::LoadKollektiv);
    QSignalSpy object(fTree.get(), &TfraXML::LoadATA);
    // Keyed by signal name, so the loop checks that the row's signal fired once and every other
    // Load signal did not fire; for an empty name none may fire.
    const QMap<QString, QSignalSpy*> spies = {{QStringLiteral("LoadIdentifikation"), &identifikation},
                                             {QStringLiteral("LoadMeta"), &meta},
                                             {QStringLiteral("LoadDatenKollektive"), &kollektive},
                                             {QStringLiteral("LoadKollektiv"), &kollektiv},
                                             {QStringLiteral("LoadATA"), &object}};

    fTree->SelectNode(node(label));
    QCOMPARE(pages.count(), 1);
    QCOMPARE(pages.first().first().toInt(), page);
    for (auto it = spies.begin(); it != spies.end(); ++it)
        QCOMPARE(it.value()->count(), it.key() == signal ? 1 : 0);
    if (!signal.isEmpty())
        QCOMPARE(spies.value(signal)->first(), arguments);
    // The current label is the node's shown text for fixed nodes too, not only for objects.
    QCOMPARE(fTree->GetActNrFromNode(), label);
    if (signal.isEmpty())
        QVERIFY(fEnv->LogLines().last().endsWith(QLatin1String(";Error on NodeLevel")));
}

void TestObjectTree::selectByLabel()
{
    load(document(ata(QStringLiteral("119001"), QStringLiteral("2"), 0, -1) +
                  ata(QStringLiteral("119001"), QStringLiteral("1"), -1, 0) +
                  ata(QStringLiteral("abc"), QStringLiteral("1"), -1, 0)));
    QSignalSpy object(fTree.get(), &TfraXML::LoadATA);

    // The first in tree order, or the first of the kind asked for.
    fTree->SelectNode(QModelIndex(), QStringLiteral("119001"), -1);
    QCOMPARE(object.takeFirst(), (QVariantList{QStringLiteral("119001"), 2}));
    // A label match wins over the index given: Node2Admin is passed but the Haltung is loaded.
    fTree->SelectNode(fTree->Node2Admin, QStringLiteral("119001"), 1);
    QCOMPARE(object.takeFirst(), (QVariantList{QStringLiteral("119001"), 1}));
    QCOMPARE(fTree->Model()->Data(fTree->ActNodeId())->iObjektArt, 1);
    QVERIFY(fTree->VST2->selectionModel()->isSelected(fTree->ActNodeId()));

    // The label is compared exactly: "ABC" finds nothing and the node given is loaded.
    fTree->SelectNode(fTree->Node2Admin, QStringLiteral("ABC"), -1);
    QCOMPARE(object.count(), 0);
    QCOMPARE(fTree->GetActNrFromNode(), QStringLiteral("Administrative Daten"));

    // SeekNode (the plan's double click): kind and label must match; no match changes nothing.
    fTree->SeekNode(QStringLiteral("abc"), 1);
    QCOMPARE(object.takeFirst(), (QVariantList{QStringLiteral("abc"), 1}));
    fTree->SeekNode(QStringLiteral("abc"), 2);
    fTree->SeekNode(QStringLiteral("Administrative Daten"), 0);
    QCOMPARE(object.count(), 0);
    QCOMPARE(fTree->GetActNrFromNode(), QStringLiteral("abc"));

    // The spy starts here, so the single LoadMeta comes from SelectAdminNode alone.
    QSignalSpy meta(fTree.get(), &TfraXML::LoadMeta);
    fTree->SelectAdminNode();
    QCOMPARE(meta.count(), 1);
    QCOMPARE(fTree->ActNodeId(), QModelIndex(fTree->Node2Admin));
}

void TestObjectTree::newObjectCancelled()
{
    load(document(ata(QStringLiteral("S1"), QStringLiteral("2"), 0, -1) + ata(QStringLiteral("S2"), QStringLiteral("2"), 0, -1)));
    fTree->SelectNode(node(QStringLiteral("S2")));
    const QPersistentModelIndex before = fTree->ActNodeId();
    QSignalSpy pages(fTree.get(), &TfraXML::PageRequested);
    QSignalSpy object(fTree.get(), &TfraXML::LoadATA);
    QSignalSpy cleared(fTree.get(), &TfraXML::ClearFldChanged);

    // Adds an object of Objektart 1 with Kantentyp 0. It appears as "Neu" with an empty label
    // under the objects node and becomes the active node, while the node that was active before is
    // kept as LastNodeId.
    const QPersistentModelIndex added = fTree->AddATA(1, 0, -1, -1);
    const TTreeData* d = fTree->Model()->Data(added);
    QCOMPARE(d->sNodeName, QStringLiteral("Neu"));
    QCOMPARE(d->sNummer, QString());
    QCOMPARE(d->iLevel, 2);
    QCOMPARE(d->iObjektArt, 1);
    QCOMPARE(d->iKantentyp, 0);
    QCOMPARE(added.parent(), QModelIndex(fTree->Node3DKSt));
    QCOMPARE(fTree->ActNodeId(), QModelIndex(added));
    QCOMPARE(fTree->LastNodeId(), QModelIndex(before));
    QCOMPARE(pages.last().first().toInt(), int(pgATA));
    QCOMPARE(object.takeFirst(), (QVariantList{QString(), 1}));

    // Cancel depends on the work state: in wsInsert it removes the new node, while in wsEdit it
    // only reloads the node (see editCancelledReloads).
    fTree->SetWorkState(wsInsert);
    fTree->AfterCancel();
    // The persistent index turns invalid once the row is removed, which proves the node is gone
    // rather than hidden.
    QVERIFY(!added.isValid());
    QCOMPARE(objectLabels(), (QStringList{QStringLiteral("S1"), QStringLiteral("S2")}));
    QCOMPARE(fTree->ActNodeId(), QModelIndex(before));
    // Cancelling goes back to the node that was active before the insert, reloads it, clears the
    // field-changed state once and returns to browsing.
    QCOMPARE(object.takeFirst(), (QVariantList{QStringLiteral("S2"), 2}));
    QCOMPARE(cleared.count(), 1);
    QCOMPARE(fTree->GetWorkState(), wsBrowse);
}

void TestObjectTree::editCancelledReloads()
{
    load(document(ata(QStringLiteral("S1"), QStringLiteral("2"), 0, -1)));
    fTree->SelectNode(node(QStringLiteral("S1")));
    QSignalSpy object(fTree.get(), &TfraXML::LoadATA);
    fTree->SetWorkState(wsEdit);
    fTree->AfterCancel();
    QCOMPARE(object.count(), 1);
    QCOMPARE(object.first(), (QVariantList{QStringLiteral("S1"), 2}));
    QCOMPARE(fTree->Model()->rowCount(fTree->Node3DKSt), 1);
    QCOMPARE(fTree->GetWorkState(), wsBrowse);
}

void TestObjectTree::afterDelete_data()
{
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("selected"); // empty: nothing selected, nothing loaded

    // After a delete the object above the deleted one is selected; deleting the first object
    // leaves nothing selected and nothing loaded.
    QTest::newRow("middle object") << QStringLiteral("S2") << QStringLiteral("S1");
    QTest::newRow("last object") << QStringLiteral("S3") << QStringLiteral("S2");
    QTest::newRow("first object") << QStringLiteral("S1") << QString();
}

void TestObjectTree::afterDelete()
{
    QFETCH(QString, deleted);
    QFETCH(QString, selected);
    load(document(ata(QStringLiteral("S1"), QStringLiteral("2"), 0, -1) + ata(QStringLiteral("S2"), QStringLiteral("2"), 0, -1) +
                  ata(QStringLiteral("S3"), QStringLiteral("2"), 0, -1)));
    fTree->SelectNode(node(deleted));
    QSignalSpy object(fTree.get(), &TfraXML::LoadATA);
    QSignalSpy pages(fTree.get(), &TfraXML::PageRequested);

    // AfterDelete removes the active node, the one selected above.
    fTree->AfterDelete();
    QCOMPARE(fTree->Model()->rowCount(fTree->Node3DKSt), 2);
    QVERIFY(!objectLabels().contains(deleted));
    QCOMPARE(fTree->GetWorkState(), wsBrowse);
    if (selected.isEmpty()) {
        QCOMPARE(object.count(), 0);
        QCOMPARE(pages.count(), 0);
        QVERIFY(!fTree->VST2->currentIndex().isValid());
        QVERIFY(fTree->VST2->selectionModel()->selectedIndexes().isEmpty());
    } else {
        QCOMPARE(object.count(), 1);
        QCOMPARE(object.first().first().toString(), selected);
        QCOMPARE(fTree->GetActNrFromNode(), selected);
    }
}

void TestObjectTree::workStateColoursTree()
{
    // Each SetWorkState call sends WorkStateChanged and EnableControlsRequested once, so two calls
    // give two of each.
    QSignalSpy states(fTree.get(), &TfraXML::WorkStateChanged);
    QSignalSpy colours(fTree.get(), &TfraXML::EnableControlsRequested);
    fTree->SetWorkState(wsEdit);
    QCOMPARE(fTree->GetWorkState(), wsEdit);
    // Editing greys the tree's background; browsing turns it white again.
    QCOMPARE(fTree->VST2->palette().color(QPalette::Base), QColor(0xEF, 0xEF, 0xEF));
    fTree->SetWorkState(wsBrowse);
    QCOMPARE(fTree->VST2->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(states.count(), 2);
    QCOMPARE(states.at(0).first().toInt(), int(wsEdit));
    QCOMPARE(colours.count(), 2);
}

void TestObjectTree::relabelAndSort()
{
    load(document(ata(QStringLiteral("H5"), QStringLiteral("1"), -1, 0) + ata(QStringLiteral("H9"), QStringLiteral("1"), -1, 0) +
                  ata(QStringLiteral("S1"), QStringLiteral("2"), 0, -1)));
    // A stored new Haltung gets its label and moves to its place among the Haltungen.
    const QPersistentModelIndex added = fTree->AddATA(1, 0, -1, -1);
    // The new node is added at the end, with an empty label, before any sort.
    QCOMPARE(objectLabels().last(), QString());
    // Gives the active node its label and kinds. SortTree then moves it by kind and
    // case-insensitive label: S1 (Objektart 2) comes first, then H5, h7 and H9.
    fTree->SetData(QStringLiteral("h7"), 1, 0);
    fTree->SortTree();
    QCOMPARE(objectLabels(), (QStringList{QStringLiteral("S1"), QStringLiteral("H5"), QStringLiteral("h7"), QStringLiteral("H9")}));
    QVERIFY(added.isValid());
    QCOMPARE(fTree->ActNodeId(), QModelIndex(added));
    QCOMPARE(fTree->GetActNrFromNode(), QStringLiteral("h7"));
    // The UID is the label in upper case, while the shown label keeps its lower-case h.
    QCOMPARE(fTree->Model()->Data(added)->sUID, QStringLiteral("H7"));
}

QTEST_MAIN(TestObjectTree)
#include "tst_object_tree.moc"
