#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>

// The schema order of child elements, so that a child the program creates is inserted at its
// schema position among its siblings and the written file stays valid.
//
// The table is generated from the official schema by tools/gen_schema_order.py
// (src/model/schema_order_data.cpp). It is keyed by the parent's element path from the root,
// local names joined by '/', e.g.
// "Identifikation/Datenkollektive/Stammdatenkollektiv/AbwassertechnischeAnlage/Knoten":
// the same name means different things in different places (`Knoten` of an object and
// `Knoten` of `Geometriedaten`). Each child has a rank; the alternatives of a choice share one.

// One child of a parent as compiled.
struct TSchemaChildDef
{
    QStringView svName;
    int iRank;
};

// One parent path as compiled, with its children caChildren[iFirst .. iFirst + iCount).
struct TSchemaParentDef
{
    QStringView svPath;
    int iFirst;
    int iCount;
};

// The generated table.
std::span<const TSchemaParentDef> SchemaParentDefs();
std::span<const TSchemaChildDef> SchemaChildDefs();

// True when the table knows the children of this element path.
bool SchemaKnowsParent(QStringView parentPath);

// The rank of a child among the children of parentPath (0-based; alternatives of one choice
// share a rank, so ranks may repeat). -1 when the parent or the child is unknown.
int SchemaChildPosition(QStringView parentPath, QStringView childName);

// The children of parentPath in schema order; empty when the parent is unknown.
QStringList SchemaChildOrder(QStringView parentPath);

// All parent paths of the table, in schema order.
QStringList SchemaParentPaths();

// Where to insert a new child `childName` among the existing children of parentPath (their
// names in document order): the index of the sibling before which it goes, or -1 to append.
// The new child goes after the last existing sibling the schema places before it or at its
// own rank (so a repeated element is added after its kind); when there is none, before the
// first sibling the schema places after it. Siblings the table does not know are skipped
// over. A parent or child the table does not know keeps the append rule.
int SchemaInsertIndex(QStringView parentPath, QStringView childName, const QStringList& existingChildren);
