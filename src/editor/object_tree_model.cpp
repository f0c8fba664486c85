/*
 * A tree model over its own nodes, with a sentinel root that owns its children through unique_ptr.
 * Each QModelIndex carries its TNode as internal pointer, and its row is the node's iRow, which
 * must equal the node's position among its parent's children. AddNode, RemoveNode and sortChildren
 * keep that invariant. BeginBuild and EndBuild wrap a full rebuild in a model reset and suppress
 * per-row and layout signals in between. Object nodes (level 2) get icons drawn on first use, sort
 * by kind and then by an ASCII-upper-cased label, and are flagged as leaves.
 */
#include "editor/object_tree_model.h"

#include "frame/conversions.h"
#include "settings/para.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

// ---- images ---------------------------------------------------------------------------------

int TreeImageIndex(const TTreeData& data)
{
    // Only object nodes have an image. Node kinds 0 to 2 map to 0 to 2, edge kinds 0 to 3 map to 3
    // to 6, and everything else maps to 7. Example: an edge with Kantentyp 2 gives 5, the dashed
    // Rinne stroke.
    if (data.iLevel != 2)
        return -1;
    if (data.iObjektArt == 2 && data.iKnotentyp >= 0 && data.iKnotentyp <= 2)
        return data.iKnotentyp;
    if (data.iObjektArt == 1 && data.iKantentyp >= 0 && data.iKantentyp <= 3)
        return 3 + data.iKantentyp;
    return 7;
}

QIcon TreeImage(int index, int size)
{
    // The tree shows each kind in the colour the plan draws it in, so the two read alike:
    // nodes as symbols (manhole circle, connection point dot, structure square), edges as
    // line strokes.
    QPixmap pixmap(size, size);
    // Transparent first, so that only the drawn shape shows over the row.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // The pen is a tenth of the size but at least one pixel; at 16 px it is 1.6.
    const qreal pen = std::max<qreal>(1.0, s / 10.0);
    auto color = [](quint32 c) { return ColorToQColor(c); };
    switch (index) {
    case 0: { // Schacht
        p.setPen(QPen(color(ccCrvSchacht), pen));
        p.setBrush(color(ccCrvSchacht).lighter(170));
        p.drawEllipse(QRectF(s * 0.15, s * 0.15, s * 0.7, s * 0.7));
        p.setBrush(color(ccCrvSchacht));
        p.drawEllipse(QRectF(s * 0.4, s * 0.4, s * 0.2, s * 0.2));
        break;
    }
    case 1: { // Anschlusspunkt
        const QColor c = color(ccCrvAP).darker(115);
        p.setPen(QPen(c, pen));
        p.setBrush(c);
        p.drawEllipse(QRectF(s * 0.3, s * 0.3, s * 0.4, s * 0.4));
        p.drawLine(QPointF(s * 0.1, s * 0.5), QPointF(s * 0.3, s * 0.5));
        break;
    }
    case 2: { // Bauwerk
        p.setPen(QPen(color(ccCrvBauwerk).darker(140), pen));
        p.setBrush(color(ccCrvBauwerk));
        p.drawRect(QRectF(s * 0.18, s * 0.18, s * 0.64, s * 0.64));
        break;
    }
    case 3:   // Haltung
    case 4:   // Leitung
    case 5:   // Rinne
    case 6: { // Gerinne
        static const quint32 colors[] = {ccCrvHaltung, ccCrvLeitung, ccCrvRinne, ccCrvGerinne};
        const QColor c = color(colors[index - 3]);
        // The Leitung stroke is thinner (1.4 pen widths) than the other edge strokes (2.2). The
        // dash pattern is measured in pen widths.
        QPen line(c, index == 4 ? pen * 1.4 : pen * 2.2, Qt::SolidLine, Qt::RoundCap);
        if (index == 5)
            line.setDashPattern({1.5, 1.2});
        p.setPen(line);
        if (index == 6) {
            QPainterPath wave(QPointF(s * 0.1, s * 0.7));
            wave.cubicTo(QPointF(s * 0.35, s * 0.2), QPointF(s * 0.6, s * 0.9), QPointF(s * 0.9, s * 0.3));
            p.drawPath(wave);
        } else {
            p.drawLine(QPointF(s * 0.12, s * 0.85), QPointF(s * 0.88, s * 0.15));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(c.darker(130));
        p.drawEllipse(QPointF(s * 0.12, s * 0.85), s * 0.1, s * 0.1);
        p.drawEllipse(QPointF(s * 0.88, s * 0.15), s * 0.1, s * 0.1);
        break;
    }
    default: { // another kind
        p.setPen(QPen(QColor(110, 110, 110), pen));
        p.setBrush(QColor(235, 235, 235));
        p.drawEllipse(QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8));
        QFont f = p.font();
        f.setPixelSize(int(s * 0.6));
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    }
    // Painting is ended before the pixmap is turned into an icon.
    p.end();
    return QIcon(pixmap);
}

// ---- order ----------------------------------------------------------------------------------

QString AsciiUpper(const QString& text)
{
    // Only a to z are raised, so non-ASCII letters are unchanged (ä stays ä), unlike the toUpper
    // used for sUID. Example: "ab-ä1" becomes "AB-ä1".
    QString result = text;
    for (QChar& c : result)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return result;
}

// Nodes (ObjektArt 2) come before edges (1), because the higher kind wins. Within one kind,
// objects order by node or edge type ascending, then by key compared as text. Example: keys "S10"
// and "S9" sort "S10" first, since '1' < '9'.
int CompareTreeObjects(const TTreeData& a, const TTreeData& b, const QString& keyA, const QString& keyB)
{
    if (a.iObjektArt != b.iObjektArt)
        return a.iObjektArt > b.iObjektArt ? -1 : 1;
    if (a.iObjektArt == 1 && a.iKantentyp != b.iKantentyp)
        return a.iKantentyp < b.iKantentyp ? -1 : 1;
    if (a.iObjektArt == 2 && a.iKnotentyp != b.iKnotentyp)
        return a.iKnotentyp < b.iKnotentyp ? -1 : 1;
    return QString::compare(keyA, keyB, Qt::CaseSensitive);
}

// ---- model ----------------------------------------------------------------------------------

TXMLTreeModel::TXMLTreeModel(QObject* parent) : QAbstractItemModel(parent)
{
    // Used by data for level-0 rows.
    fBold.setBold(true);
}

TXMLTreeModel::~TXMLTreeModel() = default;

TXMLTreeModel::TNode* TXMLTreeModel::node(const QModelIndex& index) const
{
    // A valid index is trusted to carry one of this model's nodes.
    if (!index.isValid())
        return nullptr;
    return static_cast<TNode*>(index.internalPointer());
}

QModelIndex TXMLTreeModel::indexOf(TNode* n) const
{
    // Null and the root both map to the invalid index, which is how Qt names the top level.
    if (!n || n == &fRoot)
        return QModelIndex();
    return createIndex(n->iRow, 0, n);
}

void TXMLTreeModel::BeginBuild()
{
    // The reset begins before the nodes are freed, so views drop their indexes first. Clearing the
    // unique_ptrs frees the whole old tree.
    beginResetModel();
    // While set, row and layout signals are suppressed, because the reset already covers every
    // change.
    bBuilding = true;
    fRoot.children.clear();
    iNodeCount = 0;
}

void TXMLTreeModel::EndBuild()
{
    bBuilding = false;
    endResetModel();
}

QModelIndex TXMLTreeModel::AddNode(const QModelIndex& parent, const TTreeData& data)
{
    // An invalid parent means the top level. The node is always appended; its row is the child
    // count before the push.
    TNode* p = parent.isValid() ? node(parent) : &fRoot;
    auto n = std::make_unique<TNode>();
    n->data = data;
    // The sort key is derived from the label; SetLabel keeps the two in step.
    n->sSortKey = AsciiUpper(data.sNummer);
    n->pParent = p;
    n->iRow = int(p->children.size());
    TNode* added = n.get();
    if (!bBuilding)
        beginInsertRows(parent, n->iRow, n->iRow);
    p->children.push_back(std::move(n));
    ++iNodeCount;
    if (!bBuilding)
        endInsertRows();
    return indexOf(added);
}

int TXMLTreeModel::countNodes(const TNode* n)
{
    // Counts the node itself plus its whole subtree, recursively.
    int count = 1;
    for (const auto& c : n->children)
        count += countNodes(c.get());
    return count;
}

bool TXMLTreeModel::RemoveNode(const QModelIndex& index)
{
    TNode* n = node(index);
    // The model check rejects indexes of other models, whose pointers would not be TNodes.
    if (!n || index.model() != this)
        return false;
    TNode* p = n->pParent;
    const int row = n->iRow;
    // The subtree is counted before the erase frees it, so iNodeCount drops by every removed node.
    const int removed = countNodes(n);
    if (!bBuilding)
        beginRemoveRows(indexOf(p), row, row);
    p->children.erase(p->children.begin() + row);
    // Later siblings move up one row; their iRow must follow, or index and parent would report
    // stale rows.
    for (int i = row; i < int(p->children.size()); ++i)
        p->children[size_t(i)]->iRow = i;
    iNodeCount -= removed;
    if (!bBuilding)
        endRemoveRows();
    return true;
}

void TXMLTreeModel::sortChildren(TNode* n)
{
    auto& list = n->children;
    // Only object nodes are compared; for any other pair neither goes first, so the fixed
    // nodes keep the order they were built in (the sort is stable).
    std::stable_sort(list.begin(), list.end(), [](const std::unique_ptr<TNode>& a, const std::unique_ptr<TNode>& b) {
        if (a->data.iLevel != 2 || b->data.iLevel != 2)
            return false;
        return CompareTreeObjects(a->data, b->data, a->sSortKey, b->sSortKey) < 0;
    });
    // Rows are renumbered after each sort, and every level below is sorted too.
    for (int i = 0; i < int(list.size()); ++i) {
        list[size_t(i)]->iRow = i;
        sortChildren(list[size_t(i)].get());
    }
}

void TXMLTreeModel::SortAll()
{
    if (bBuilding) {
        sortChildren(&fRoot);
        return;
    }
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Taken before sorting; the node pointers in these indexes stay valid, because sorting only
    // moves the unique_ptrs.
    const QModelIndexList before = persistentIndexList();
    sortChildren(&fRoot);
    // A model index names its node, so each persistent index only needs its new row.
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& i : before) {
        TNode* n = node(i);
        after.append(createIndex(n->iRow, i.column(), n));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Label, UID and sort key are updated together, so display, the UID tests in LoadNode and later
// sorting agree. The position is unchanged until the next SortAll.
void TXMLTreeModel::SetLabel(const QModelIndex& index, const QString& label)
{
    TNode* n = node(index);
    if (!n)
        return;
    n->data.sNummer = label;
    n->data.sUID = label.toUpper();
    n->sSortKey = AsciiUpper(label);
    Q_EMIT dataChanged(index, index);
}

const TTreeData* TXMLTreeModel::Data(const QModelIndex& index) const
{
    TNode* n = node(index);
    return n ? &n->data : nullptr;
}

// Returns -1 for an invalid index and 0 for a top-level node. Example: an object under
// Stammdatenkollektiv passes Stammdatenkollektiv, Datenkollektive and Identifikation, so its depth
// is 3.
int TXMLTreeModel::Depth(const QModelIndex& index) const
{
    TNode* n = node(index);
    if (!n)
        return -1;
    int depth = 0;
    for (TNode* p = n->pParent; p && p != &fRoot; p = p->pParent)
        ++depth;
    return depth;
}

// The match is exact and case-sensitive on the label, and the first hit in pre-order wins. An
// objektArt of -1 matches any kind.
QModelIndex TXMLTreeModel::FindByLabel(const QString& label, int objektArt) const
{
    // Pre-order walk without recursion; a network has one long list under one node.
    std::vector<std::pair<const TNode*, size_t>> stack;
    stack.emplace_back(&fRoot, 0);
    while (!stack.empty()) {
        auto& [parent, next] = stack.back();
        if (next >= parent->children.size()) {
            stack.pop_back();
            continue;
        }
        TNode* n = parent->children[next++].get();
        // The slot is advanced before descending, so the walk resumes with the next sibling after
        // the subtree.
        if (n->data.sNummer == label && (objektArt == -1 || n->data.iObjektArt == objektArt))
            return indexOf(n);
        if (!n->children.empty())
            stack.emplace_back(n, 0);
    }
    return QModelIndex();
}

// Returns every node except the root, in pre-order. iNodeCount equals that total, so the reserve
// fits exactly.
QList<QModelIndex> TXMLTreeModel::AllNodes() const
{
    QList<QModelIndex> result;
    result.reserve(iNodeCount);
    std::vector<std::pair<const TNode*, size_t>> stack;
    stack.emplace_back(&fRoot, 0);
    while (!stack.empty()) {
        auto& [parent, next] = stack.back();
        if (next >= parent->children.size()) {
            stack.pop_back();
            continue;
        }
        TNode* n = parent->children[next++].get();
        result.append(indexOf(n));
        if (!n->children.empty())
            stack.emplace_back(n, 0);
    }
    return result;
}

QModelIndex TXMLTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // The model has only column 0.
    if (column != 0 || row < 0)
        return QModelIndex();
    const TNode* p = parent.isValid() ? node(parent) : &fRoot;
    if (!p || row >= int(p->children.size()))
        return QModelIndex();
    return createIndex(row, 0, p->children[size_t(row)].get());
}

QModelIndex TXMLTreeModel::parent(const QModelIndex& child) const
{
    TNode* n = node(child);
    if (!n)
        return QModelIndex();
    return indexOf(n->pParent);
}

int TXMLTreeModel::rowCount(const QModelIndex& parent) const
{
    // By Qt convention only column 0 has children.
    if (parent.column() > 0)
        return 0;
    const TNode* p = parent.isValid() ? node(parent) : &fRoot;
    return p ? int(p->children.size()) : 0;
}

int TXMLTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant TXMLTreeModel::data(const QModelIndex& index, int role) const
{
    const TNode* n = node(index);
    if (!n)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return n->data.sNummer;
    case Qt::DecorationRole: {
        const int image = TreeImageIndex(n->data);
        if (image < 0)
            return QVariant();
        // The icons are drawn on the first request that needs one. The const_cast is needed
        // because data is const; all icons are 16 px.
        if (fImages.isEmpty()) {
            auto* self = const_cast<TXMLTreeModel*>(this);
            for (int i = 0; i < ciTreeImageCount; ++i)
                self->fImages.append(TreeImage(i, 16));
        }
        return fImages.at(image);
    }
    case Qt::FontRole:
        // Level 0 marks Identifikation and Datenkollektive, shown bold.
        if (n->data.iLevel == 0)
            return fBold;
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant TXMLTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section != 0 || orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::DisplayRole)
        return sHeaderCaption;
    // The tooltip is offered only when a hint is set.
    if (role == Qt::ToolTipRole && !sHeaderHint.isEmpty())
        return sHeaderHint;
    return QVariant();
}

Qt::ItemFlags TXMLTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Object nodes are leaves; saying so spares the view a question per row.
    if (node(index)->data.iLevel == 2)
        result |= Qt::ItemNeverHasChildren;
    return result;
}
