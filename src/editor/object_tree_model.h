#pragma once

#include <QAbstractItemModel>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

// The editor's work state, held by the object tree: browsing, a new object being created, an
// existing one being edited.
enum TWorkState { wsBrowse = 0, wsInsert = 1, wsEdit = 2 };

// What a node of the object tree carries.
struct TTreeData
{
    QString sNodeName;   // "AbwassertechnischeAnlage", "Neu" for a new object, "" for fixed nodes
    int iImageIdx = 0;   // not used; the image follows from the kind
    int iLevel = 0;      // 0 or 1 for fixed nodes, 2 for object nodes (sorting, bold type)
    QString sUID;        // upper-case label; recognises the fixed nodes
    QString sNummer;     // the label; for objects the Objektbezeichnung
    int iObjektArt = 0;  // 1 Kante, 2 Knoten, 0 for fixed nodes
    int iKantentyp = -1; // 0 Haltung, 1 Leitung, 2 Rinne, 3 Gerinne; -1 without Kante element
    int iKnotentyp = -1; // 0 Schacht, 1 Anschlusspunkt, 2 Bauwerk; -1 without Knoten element
};

// The image of a node: Knoten types 0..2 give 0..2, Kanten types 0..3 give 3..6, an object of
// any other kind 7; fixed nodes none (-1).
int TreeImageIndex(const TTreeData& data);
inline constexpr int ciTreeImageCount = 8;
// The picture of a tree image, drawn in the plan's colours of its kind (`size` pixels square).
QIcon TreeImage(int index, int size);

// The order of two object nodes: Knoten before Kanten; within them by KnotenTyp or KantenTyp
// ascending; then by label compared after upper-casing a–z (negative: `a` first).
int CompareTreeObjects(const TTreeData& a, const TTreeData& b, const QString& keyA, const QString& keyB);
// The label with only the ASCII letters upper-cased, the key of that comparison.
QString AsciiUpper(const QString& text);

// The object tree as an item model of one column. Nodes are owned by their parent; a model
// index points at its node, so a QPersistentModelIndex survives sorting and the removal of
// other nodes, and becomes invalid when its own node goes.
//
// Large networks: the whole tree is built between BeginBuild and EndBuild without any per-row
// notification (one reset), and sorting precomputes each label's key once.
class TXMLTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit TXMLTreeModel(QObject* parent = nullptr);
    ~TXMLTreeModel() override;

    // Rebuilding: BeginBuild empties the tree; nodes added until EndBuild send no signals.
    void BeginBuild();
    void EndBuild();
    bool IsBuilding() const { return bBuilding; }

    // Appends a node as the last child of `parent` (the invisible root for an invalid index).
    QModelIndex AddNode(const QModelIndex& parent, const TTreeData& data);
    // Removes the node with its children. Returns false for an invalid index.
    bool RemoveNode(const QModelIndex& index);
    // Sorts the children of every node: object nodes by CompareTreeObjects; fixed nodes keep
    // their order. Persistent indexes follow their nodes.
    void SortAll();
    // Changes a node's label (and its upper-case copies).
    void SetLabel(const QModelIndex& index, const QString& label);

    // The data of a node; null for an invalid index.
    const TTreeData* Data(const QModelIndex& index) const;
    // 0 for a top-level node, 1 for its children, and so on; -1 for an invalid index.
    int Depth(const QModelIndex& index) const;
    // The first node in tree order (pre-order) whose label is `label` exactly and, unless
    // `objektArt` is -1, whose iObjektArt equals it.
    QModelIndex FindByLabel(const QString& label, int objektArt = -1) const;
    // Every node in tree order.
    QList<QModelIndex> AllNodes() const;
    int NodeCount() const { return iNodeCount; }

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The caption and hint of the single column.
    QString sHeaderCaption = QStringLiteral("XML-Daten");
    QString sHeaderHint;

private:
    struct TNode
    {
        TTreeData data;
        QString sSortKey;
        TNode* pParent = nullptr;
        int iRow = 0;
        std::vector<std::unique_ptr<TNode>> children;
    };

    TNode* node(const QModelIndex& index) const;
    QModelIndex indexOf(TNode* n) const;
    void sortChildren(TNode* n);
    static int countNodes(const TNode* n);

    TNode fRoot;
    int iNodeCount = 0;
    bool bBuilding = false;
    QList<QIcon> fImages;
    QFont fBold;
};
