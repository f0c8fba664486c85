#include "model/schema_order.h"

#include <QHash>

namespace {

// Path -> parent entry. Built once, on first use, from the compiled table (a few hundred
// entries); the keys view the static data. Function-local, so concurrent first calls are safe.
const QHash<QStringView, const TSchemaParentDef*>& parentIndex()
{
    static const QHash<QStringView, const TSchemaParentDef*> index = [] {
        QHash<QStringView, const TSchemaParentDef*> result;
        const std::span<const TSchemaParentDef> parents = SchemaParentDefs();
        result.reserve(qsizetype(parents.size()));
        for (const TSchemaParentDef& parent : parents)
            result.insert(parent.svPath, &parent);
        return result;
    }();
    return index;
}

const TSchemaParentDef* findParent(QStringView parentPath)
{
    return parentIndex().value(parentPath, nullptr);
}

std::span<const TSchemaChildDef> childrenOf(const TSchemaParentDef& parent)
{
    return SchemaChildDefs().subspan(std::size_t(parent.iFirst), std::size_t(parent.iCount));
}

// A parent has at most a few dozen children; a linear scan beats hashing them.
int rankIn(const TSchemaParentDef& parent, QStringView childName)
{
    for (const TSchemaChildDef& child : childrenOf(parent)) {
        if (child.svName == childName)
            return child.iRank;
    }
    return -1;
}

} // namespace

bool SchemaKnowsParent(QStringView parentPath)
{
    return findParent(parentPath) != nullptr;
}

int SchemaChildPosition(QStringView parentPath, QStringView childName)
{
    const TSchemaParentDef* parent = findParent(parentPath);
    return parent ? rankIn(*parent, childName) : -1;
}

QStringList SchemaChildOrder(QStringView parentPath)
{
    QStringList names;
    if (const TSchemaParentDef* parent = findParent(parentPath)) {
        names.reserve(parent->iCount);
        for (const TSchemaChildDef& child : childrenOf(*parent))
            names.append(child.svName.toString());
    }
    return names;
}

QStringList SchemaParentPaths()
{
    QStringList paths;
    const std::span<const TSchemaParentDef> parents = SchemaParentDefs();
    paths.reserve(qsizetype(parents.size()));
    for (const TSchemaParentDef& parent : parents)
        paths.append(parent.svPath.toString());
    return paths;
}

int SchemaInsertIndex(QStringView parentPath, QStringView childName, const QStringList& existingChildren)
{
    const TSchemaParentDef* parent = findParent(parentPath);
    if (!parent)
        return -1;
    const int rank = rankIn(*parent, childName);
    if (rank < 0)
        return -1;

    // After the last sibling that belongs at or before the new child's rank ...
    for (qsizetype i = existingChildren.size() - 1; i >= 0; --i) {
        const int siblingRank = rankIn(*parent, existingChildren.at(i));
        if (siblingRank >= 0 && siblingRank <= rank)
            return i + 1 < existingChildren.size() ? int(i + 1) : -1;
    }
    // ... or, when there is none, before the first sibling that belongs after it.
    for (qsizetype i = 0; i < existingChildren.size(); ++i) {
        if (rankIn(*parent, existingChildren.at(i)) > rank)
            return int(i);
    }
    return -1;
}
