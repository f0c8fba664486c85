/*
 * Builds and drives the object tree. TXMLTreeView forwards key releases that are not auto-repeats,
 * and mouse moves, as signals. TfraXML fills a TXMLTreeModel with the fixed section nodes, plus
 * one node per AbwassertechnischeAnlage read from dmXML's document. LoadNode maps the focused
 * node's depth and upper-cased UID to a page request followed by a load signal. Persistent indexes
 * of the active and the previously active node survive sorting and let cancel and delete reselect
 * a sensible node. Init must run before AddATA, because new objects go under Node3DKSt, which Init
 * sets.
 */
#include "editor/object_tree.h"

#include "frame/log.h"
#include "model/xml_document.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// Each fixed label doubles as its node's text, and its upper-cased form is the UID that LoadNode
// compares against; csIdentifikation is also the name of the document's top-level element.
const QString csIdentifikation = QStringLiteral("Identifikation");
const QString csAdmin = QStringLiteral("Administrative Daten");
const QString csDatenkollektive = QStringLiteral("Datenkollektive");
const QString csStammdaten = QStringLiteral("Stammdatenkollektiv");
const QString csZustandsdaten = QStringLiteral("Zustandsdatenkollektiv");
const QString csHydraulikdaten = QStringLiteral("Hydraulikdatenkollektiv");
const QString csBetriebsdaten = QStringLiteral("Betriebsdatenkollektiv");
const QString csATA = QStringLiteral("AbwassertechnischeAnlage");
const QString csNeu = QStringLiteral("Neu");
const QString csObjektbezeichnung = QStringLiteral("Objektbezeichnung");
const QString csObjektart = QStringLiteral("Objektart");
const QString csKnoten = QStringLiteral("Knoten");
const QString csKnotenTyp = QStringLiteral("KnotenTyp");
const QString csKante = QStringLiteral("Kante");
const QString csKantenTyp = QStringLiteral("KantenTyp");

// Tree colours: white while browsing, light grey while an object is inserted or edited.
const QColor ccTreeBrowse = Qt::white;
const QColor ccTreeLocked = QColor(0xEF, 0xEF, 0xEF); // 15724527

// The internal pointer is the model's node, so the logged value identifies a node rather than a
// row; an invalid index logs 0.
quint64 NodeAddress(const QModelIndex& index)
{
    return quint64(quintptr(index.internalPointer()));
}

} // namespace

// ---- TXMLTreeView -----------------------------------------------------------------------------

TXMLTreeView::TXMLTreeView(QWidget* parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("VST2"));
    // Without tracking, mouseMoveEvent fires only while a button is held, and the
    // focus-follows-mouse rule in TfraXML would not work.
    setMouseTracking(true);
}

void TXMLTreeView::keyReleaseEvent(QKeyEvent* event)
{
    // The base handler runs first; the preceding key press has already moved the current index, so
    // a listener that loads the node sees the new one.
    QTreeView::keyReleaseEvent(event);
    // A held arrow key repeats; the node is loaded once, when the key is let go.
    if (!event->isAutoRepeat())
        Q_EMIT KeyReleased();
}

void TXMLTreeView::mouseMoveEvent(QMouseEvent* event)
{
    QTreeView::mouseMoveEvent(event);
    Q_EMIT MouseMoved();
}

// ---- TfraXML ----------------------------------------------------------------------------------

TfraXML::TfraXML(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("fraXML"));
    Prot0(QStringLiteral("Create %s"), {objectName()}, esDebug);

    // The model is a QObject child of the frame and is deleted with it.
    fModel = new TXMLTreeModel(this);
    // The column's hint; the tree can show further information in hints too.
    fModel->sHeaderHint = QStringLiteral("(Can show further information in hints too.)");

    VST2 = new TXMLTreeView(this);
    VST2->setModel(fModel);
    VST2->setHeaderHidden(false);
    // The one column always spans the tree's width.
    VST2->header()->setStretchLastSection(true);
    VST2->header()->setSectionsMovable(false);
    VST2->setSelectionMode(QAbstractItemView::SingleSelection);
    VST2->setSelectionBehavior(QAbstractItemView::SelectRows);
    VST2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // All rows are one line high: the view then lays out a network of tens of thousands of
    // objects without measuring each row.
    VST2->setUniformRowHeights(true);
    VST2->setAnimated(false);
    VST2->setIconSize(QSize(16, 16));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(VST2);

    // clicked is emitted only for a click on a valid index; LoadNode reads the current index,
    // which the click has just set.
    connect(VST2, &QTreeView::clicked, this, [this] { LoadNode(); });
    connect(VST2, &TXMLTreeView::KeyReleased, this, [this] {
        LoadNode();
        if (VST2->currentIndex().isValid())
            VST2->scrollTo(VST2->currentIndex(), QAbstractItemView::PositionAtCenter);
    });
    // The tree takes focus under the mouse only while browsing, so during an insert or edit it
    // never pulls focus away from the editor's inputs.
    connect(VST2, &TXMLTreeView::MouseMoved, this, [this] {
        if (uWorkState == wsBrowse && VST2->isEnabled() && !VST2->hasFocus())
            VST2->setFocus(Qt::MouseFocusReason);
    });
    // At construction nothing outside is connected yet, so in effect this only applies the browse
    // background colour.
    SetWorkState(wsBrowse);
}

TfraXML::~TfraXML()
{
    Prot0(QStringLiteral("Destroy %s"), {objectName()}, esDebug);
}

// Fixed nodes carry a level of 0 or 1 but no object kind: TreeImageIndex gives them no icon, and
// level 0 makes the row bold. Level differs from depth; Datenkollektive has level 0 at depth 1.
QModelIndex TfraXML::addFixed(const QModelIndex& parent, const QString& label, int level)
{
    TTreeData d;
    d.iLevel = level;
    d.sNummer = label;
    d.sUID = label.toUpper();
    d.iObjektArt = 0;
    return fModel->AddNode(parent, d);
}

void TfraXML::Init()
{
    // Both cleared first so that no node of the old tree stays active or last.
    uLastNodeId = QPersistentModelIndex();
    uActNodeId = QPersistentModelIndex();
    fModel->BeginBuild();
    // Plain indexes while building: the reset at the end invalidates every persistent one.
    const QModelIndex ident = addFixed(QModelIndex(), csIdentifikation, 0);
    const QModelIndex admin = addFixed(ident, csAdmin, 1);
    const QModelIndex dk = addFixed(ident, csDatenkollektive, 0);
    const QModelIndex master = addFixed(dk, csStammdaten, 1);
    // Called between adding master and condition, so the objects become children of the
    // master-data node.
    LoadATAs(master);
    const QModelIndex condition = addFixed(dk, csZustandsdaten, 1);
    const QModelIndex hydraulic = addFixed(dk, csHydraulikdaten, 1);
    const QModelIndex operating = addFixed(dk, csBetriebsdaten, 1);
    // While building, SortAll only reorders the level-2 objects under master and emits no layout
    // signals; the fixed nodes keep the order above.
    fModel->SortAll();
    fModel->EndBuild();
    // Stored only after EndBuild, because the reset invalidates every persistent index taken
    // inside it.
    Node2Admin = admin;
    Node3DKSt = master;
    Node3DKZd = condition;
    Node3DKHd = hydraulic;
    Node3DKBd = operating;
    VST2->expandAll();
}

// Level 2 marks an object node, which gets an icon, is sorted and is a leaf. A missing Knoten or
// Kante element gives type -1, which TreeImageIndex draws as the "?" icon.
void TfraXML::addATA(const QModelIndex& parent, const TXMLNode& element)
{
    TTreeData d;
    d.sNummer = GetChildStr(element, csObjektbezeichnung);
    d.sUID = d.sNummer.toUpper();
    d.sNodeName = csATA;
    d.iLevel = 2;
    d.iObjektArt = GetChildInt(element, csObjektart);
    const TXMLNode knoten = element.firstChildElement(csKnoten);
    d.iKnotentyp = knoten.isNull() ? -1 : GetChildInt(knoten, csKnotenTyp);
    const TXMLNode kante = element.firstChildElement(csKante);
    d.iKantentyp = kante.isNull() ? -1 : GetChildInt(kante, csKantenTyp);
    fModel->AddNode(parent, d);
}

// Returns 0 without a document or without an Identifikation root. A missing Datenkollektive
// element is first sought without a namespace and then added to the document, so the document
// itself can change here.
int TfraXML::LoadATAs(const QModelIndex& sdTreeNode)
{
    if (!dmXML || dmXML->XMLDoc.isEmpty())
        return 0;
    const TXMLNode root = dmXML->XMLDoc.topLevelElement(csIdentifikation);
    if (root.isNull())
        return 0;
    TXMLNode collectives = root.firstChildElement(csDatenkollektive);
    if (collectives.isNull())
        collectives = root.firstChildElementNS(QString(), csDatenkollektive);
    if (collectives.isNull()) {
        collectives = AddChildInOrder(root, csDatenkollektive);
        Prot0(QStringLiteral("AddNode %s"), {csDatenkollektive}, esDebug);
    }

    // The count is the model's node total before and after, so it counts exactly the nodes added
    // by this call.
    const int before = fModel->NodeCount();
    const TXMLNode master = collectives.firstChildElement(csStammdaten);
    if (!master.isNull()) {
        for (TXMLNode ata = master.firstChildElement(csATA); ata; ata = ata.nextSiblingElement(csATA))
            addATA(sdTreeNode, ata);
    } else {
        // Fallback when no child is found under the plain name. Each child whose local name is
        // Stammdatenkollektiv has its objects read, possibly more than one such child; any other
        // child is only logged.
        for (TXMLNode child = collectives.firstChildElement(); child; child = child.nextSiblingElement()) {
            if (child.localName() == csStammdaten) {
                Prot0(QStringLiteral("LoadATAs - DK-Child Stammdaten %s"), {child.name()}, esDebug);
                for (TXMLNode ata = child.firstChildElement(csATA); ata; ata = ata.nextSiblingElement(csATA))
                    addATA(sdTreeNode, ata);
            } else {
                Prot0(QStringLiteral("LoadATAs - DK-Childs %s"), {child.name()}, esDebug);
            }
        }
    }
    return fModel->NodeCount() - before;
}

// The palette's Base colour is the background of the rows, which is what shows the state. Both
// signals are emitted even when the state is unchanged.
void TfraXML::SetWorkState(TWorkState state)
{
    uWorkState = state;
    QPalette palette = VST2->palette();
    palette.setColor(QPalette::Base, state == wsBrowse ? ccTreeBrowse : ccTreeLocked);
    VST2->setPalette(palette);
    Q_EMIT WorkStateChanged(int(state));
    Q_EMIT EnableControlsRequested(int(state));
}

void TfraXML::SetActNodeId(const QModelIndex& node)
{
    // Setting the same node again is a no-op, so uLastNodeId keeps the node that was truly active
    // before. Example: activating A, then A again, then B leaves last = A.
    if (QPersistentModelIndex(node) == uActNodeId)
        return;
    uLastNodeId = uActNodeId;
    uActNodeId = node;
    Prot0(QStringLiteral("%p [%p]"), {NodeAddress(uActNodeId), NodeAddress(uLastNodeId)}, esDebug);
}

// Does nothing without a current index. Depths count from the top level: Identifikation 0,
// Administrative Daten and Datenkollektive 1, the four collectives 2, and objects 3.
void TfraXML::LoadNode()
{
    const QModelIndex focused = VST2->currentIndex();
    if (!focused.isValid())
        return;
    VST2->scrollTo(focused);
    SetActNodeId(focused);

    const TTreeData* d = fModel->Data(focused);
    const int depth = fModel->Depth(focused);
    const QString uid = d ? d->sUID : QString();
    if (depth == 0 && uid == csIdentifikation.toUpper()) {
        // The page request is emitted before the load signal, so the page is shown before its
        // editor loads.
        Q_EMIT PageRequested(pgIdentifikation);
        Q_EMIT LoadIdentifikation();
        return;
    }
    if (depth == 1 && uid == csAdmin.toUpper()) {
        Q_EMIT PageRequested(pgMeta);
        Q_EMIT LoadMeta();
        return;
    }
    if (depth == 1 && uid == csDatenkollektive.toUpper()) {
        Q_EMIT PageRequested(pgDatenKollektive);
        Q_EMIT LoadDatenKollektive();
        return;
    }
    if (depth == 2) {
        // The collective kind is its position here plus one. Example: Hydraulikdatenkollektiv
        // matches at i = 2 and emits LoadKollektiv(3).
        const QString kinds[] = {csStammdaten.toUpper(), csZustandsdaten.toUpper(), csHydraulikdaten.toUpper(),
                                 csBetriebsdaten.toUpper()};
        for (int i = 0; i < 4; ++i) {
            if (uid == kinds[i]) {
                Q_EMIT PageRequested(pgKollektiv);
                Q_EMIT LoadKollektiv(i + 1);
                return;
            }
        }
    }
    if (depth == 3 && d) {
        Q_EMIT PageRequested(pgATA);
        // Loading the object reloads the field relations' lists as well.
        Q_EMIT LoadATA(d->sNummer, d->iObjektArt);
        return;
    }
    // Any other node, such as a depth-2 node with an unknown UID, shows the substitute page and
    // logs an error.
    Q_EMIT PageRequested(pgErsatz);
    Prot0(QStringLiteral("Error on NodeLevel"), esErr);
}

void TfraXML::SelectNode(const QModelIndex& node, const QString& nummer, int objektArt)
{
    // Focus is only requested when the tree can take it.
    if (VST2->isEnabled() && VST2->isVisible())
        VST2->setFocus(Qt::OtherFocusReason);
    QItemSelectionModel* selection = VST2->selectionModel();
    selection->clearSelection();
    if (node.isValid()) {
        selection->setCurrentIndex(node, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        if (!selection->isSelected(node))
            Prot0(QStringLiteral("Error on select node"), esErr);
    } else {
        // An invalid node clears the current index. LoadNode then returns at once, and no page
        // changes.
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    }
    if (VST2->currentIndex().isValid()) {
        // When a label search follows, LoadNode later activates the found node, and the node
        // passed in becomes the last node.
        SetActNodeId(VST2->currentIndex());
        VST2->scrollTo(VST2->currentIndex());
    }

    // The label search overrides the given node. The parent is expanded so that the found row can
    // be shown.
    if (!nummer.isEmpty()) {
        const QModelIndex found = fModel->FindByLabel(nummer, objektArt);
        if (found.isValid()) {
            VST2->expand(found.parent());
            selection->setCurrentIndex(found, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            VST2->scrollTo(found);
        }
    }
    LoadNode();
}

void TfraXML::SeekNode(const QString& objektbezeichnung, int objektArt)
{
    const QModelIndex found = fModel->FindByLabel(objektbezeichnung, objektArt);
    // Only object nodes are accepted, so a fixed node with the same label is ignored. Data is
    // non-null here because the index is valid.
    if (!found.isValid() || fModel->Data(found)->iLevel != 2)
        return;
    VST2->expand(found.parent());
    SelectNode(found);
}

void TfraXML::SelectAdminNode()
{
    // In pre-order the fixed node is met before any object of the same label, because it is the
    // first child of Identifikation.
    const QModelIndex admin = fModel->FindByLabel(csAdmin);
    if (admin.isValid()) {
        VST2->expand(admin.parent());
        VST2->selectionModel()->setCurrentIndex(admin,
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    if (VST2->isEnabled() && VST2->isVisible())
        VST2->setFocus(Qt::OtherFocusReason);
    LoadNode();
}

// The new node has an empty label and is appended at the end of master without sorting. SelectNode
// then emits LoadATA with an empty number. An invalid Node3DKSt would put the node at the top
// level.
QModelIndex TfraXML::AddATA(int objektArt, int kantenTyp, int knotenTyp, int bauwerksTyp)
{
    Q_UNUSED(bauwerksTyp)
    TTreeData d;
    d.sNodeName = csNeu;
    d.iLevel = 2;
    d.iObjektArt = objektArt;
    d.iKantentyp = kantenTyp;
    d.iKnotentyp = knotenTyp;
    const QModelIndex node = fModel->AddNode(Node3DKSt, d);
    VST2->expand(Node3DKSt);
    // Marking the node active before SelectNode makes the later SetActNodeId a no-op, so
    // uLastNodeId stays the node that was active before the insert; AfterCancel returns to it.
    SetActNodeId(node);
    SelectNode(node);
    Q_EMIT PageRequested(pgATA);
    Q_EMIT EnableControlsRequested(int(uWorkState));
    return node;
}

bool TfraXML::AfterCancel()
{
    Q_EMIT ClearFldChanged();
    // During an insert, the new node is removed and the previously active node selected. During an
    // edit, the same node is reselected, so the editor reloads the object as stored.
    if (uWorkState == wsInsert) {
        const QPersistentModelIndex last = uLastNodeId;
        fModel->RemoveNode(uActNodeId);
        SelectNode(last);
    } else if (uWorkState == wsEdit) {
        SelectNode(uActNodeId);
    }
    // Browse is set only after reselecting, so the load still runs while the old state holds.
    SetWorkState(wsBrowse);
    return false;
}

bool TfraXML::AfterDelete()
{
    Q_EMIT ClearFldChanged();
    QPersistentModelIndex previous;
    // The previous sibling is taken before removal; its persistent index stays valid because it
    // lies above the removed row. The first row has none, and then nothing is selected or loaded.
    if (uActNodeId.isValid() && uActNodeId.row() > 0)
        previous = uActNodeId.sibling(uActNodeId.row() - 1, 0);
    fModel->RemoveNode(uActNodeId);
    SelectNode(previous);
    SetWorkState(wsBrowse);
    return false;
}

QString TfraXML::GetActNrFromNode() const
{
    const TTreeData* d = fModel->Data(uActNodeId);
    return d ? d->sNummer : QString();
}

// Updates the label, UID and sort key but does not re-sort; SortTree does that.
bool TfraXML::SetData(const QString& nummer, int objektArt, int typ)
{
    Q_UNUSED(objektArt)
    Q_UNUSED(typ)
    if (uActNodeId.isValid())
        fModel->SetLabel(uActNodeId, nummer);
    return false;
}

void TfraXML::SortTree()
{
    // The persistent index follows its node through the sort, so the scroll target is still the
    // active object.
    fModel->SortAll();
    if (uActNodeId.isValid())
        VST2->scrollTo(uActNodeId);
}
