#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>
#include <utility>

// The coded values of the ISYBAU 2013-02 reference tables, compiled into the program.
//
// The data comes from tools/gen_reference_lists.py (src/model/reference_lists_data.cpp);
// TmodRef turns it into the parallel code/label lists the field catalogue and the geometry
// grids bind to. The strings are not copied: every code and label is a QString over the
// static data, so creating the module at start-up costs a few thousand pointer writes.

// One item of a table as compiled: the code written into the document and the label shown.
struct TRefItemDef
{
    QStringView svValue;
    QStringView svLabel;
};

// One table as compiled: its program name ("G101", "G404a"), the standard's title and items.
struct TRefTableDef
{
    QStringView svName;
    QStringView svTitle;
    const TRefItemDef* pItems;
    qsizetype iCount;
};

// All compiled tables, in catalogue order (generated).
std::span<const TRefTableDef> RefTableDefs();

// The value of the leading "nicht definiert" item: the field holds no value.
inline constexpr QStringView csRefUndefinedValue = u"-1";
inline constexpr QStringView csRefUndefinedLabel = u"nicht definiert";

// The reference-list module. One instance, `modRef`, created and destroyed explicitly by
// main() (or a test); it never changes between creation and destruction.
class TmodRef
{
public:
    TmodRef();
    ~TmodRef();
    TmodRef(const TmodRef&) = delete;
    TmodRef& operator=(const TmodRef&) = delete;

    // Look-ups by table name ("G100", "V106", "G404a"). Unknown names give nullptr / empty.
    const QStringList* Values(QStringView table) const;
    const QStringList* Items(QStringView table) const;
    QList<std::pair<QString, QString>> Pairs(QStringView table) const;
    // Position of a code in its table, -1 when the table or the code is unknown.
    int IndexOfValue(QStringView table, QStringView value) const;
    // Label of a code; empty when the table or the code is unknown.
    QString Label(QStringView table, QStringView value) const;
    // The names of all tables, in catalogue order.
    const QStringList& TableNames() const { return slTableNames; }

    // Metadata.
    QStringList slM100Val, slM100Itm;
    QStringList slM101Val, slM101Itm;
    QStringList slM102Val, slM102Itm;
    QStringList slM103Val, slM103Itm;
    QStringList slM104Val, slM104Itm;
    QStringList slM105Val, slM105Itm;
    // General.
    QStringList slG100Val, slG100Itm;
    QStringList slG101Val, slG101Itm;
    QStringList slG102Val, slG102Itm;
    QStringList slG103Val, slG103Itm;
    QStringList slG104Val, slG104Itm;
    QStringList slG105Val, slG105Itm;
    QStringList slG106Val, slG106Itm;
    QStringList slG107Val, slG107Itm;
    QStringList slG108Val, slG108Itm;
    QStringList slG109Val, slG109Itm;
    QStringList slG110Val, slG110Itm;
    QStringList slG111Val, slG111Itm;
    // Rehabilitation.
    QStringList slS200Val, slS200Itm;
    // Edges.
    QStringList slG200Val, slG200Itm;
    QStringList slG201Val, slG201Itm;
    QStringList slG202Val, slG202Itm;
    QStringList slG203Val, slG203Itm;
    QStringList slG204Val, slG204Itm;
    QStringList slG205Val, slG205Itm;
    QStringList slG206Val, slG206Itm;
    QStringList slG207Val, slG207Itm;
    // Nodes.
    QStringList slG300Val, slG300Itm;
    QStringList slG301Val, slG301Itm;
    QStringList slG302Val, slG302Itm;
    QStringList slG303Val, slG303Itm;
    QStringList slG304Val, slG304Itm;
    QStringList slG305Val, slG305Itm;
    QStringList slG306Val, slG306Itm;
    QStringList slG307Val, slG307Itm;
    QStringList slG308Val, slG308Itm;
    QStringList slG309Val, slG309Itm;
    QStringList slG310Val, slG310Itm;
    // Structures.
    QStringList slG400Val, slG400Itm;
    QStringList slG401Val, slG401Itm;
    QStringList slG402Val, slG402Itm;
    QStringList slG403Val, slG403Itm;
    QStringList slG404aVal, slG404aItm;
    QStringList slG404bVal, slG404bItm;
    QStringList slG404cVal, slG404cItm;
    QStringList slG405Val, slG405Itm;
    QStringList slG406Val, slG406Itm;
    QStringList slG407Val, slG407Itm;
    QStringList slG408Val, slG408Itm;
    QStringList slG409Val, slG409Itm;
    QStringList slG410Val, slG410Itm;
    QStringList slG411Val, slG411Itm;
    QStringList slG412Val, slG412Itm;
    QStringList slG413Val, slG413Itm;
    QStringList slG414Val, slG414Itm;
    QStringList slG415Val, slG415Itm;
    QStringList slG416Val, slG416Itm;
    QStringList slG417Val, slG417Itm;
    QStringList slG418Val, slG418Itm;
    QStringList slG419Val, slG419Itm;
    QStringList slG420Val, slG420Itm;
    QStringList slG421Val, slG421Itm;
    QStringList slG422Val, slG422Itm;
    QStringList slG423Val, slG423Itm;
    QStringList slG424Val, slG424Itm;
    QStringList slG425Val, slG425Itm;
    QStringList slG426Val, slG426Itm;
    QStringList slG427Val, slG427Itm;
    QStringList slG428Val, slG428Itm;
    QStringList slG429Val, slG429Itm;
    QStringList slG430Val, slG430Itm;
    QStringList slG431Val, slG431Itm;
    QStringList slG432Val, slG432Itm;
    QStringList slG433Val, slG433Itm;
    QStringList slG434Val, slG434Itm;
    QStringList slG435Val, slG435Itm;
    QStringList slG436Val, slG436Itm;
    QStringList slG437Val, slG437Itm;
    QStringList slG438Val, slG438Itm;
    QStringList slG439Val, slG439Itm;
    QStringList slG440Val, slG440Itm;
    QStringList slG441Val, slG441Itm;
    // Survey.
    QStringList slV101Val, slV101Itm;
    QStringList slV102Val, slV102Itm;
    QStringList slV103Val, slV103Itm;
    QStringList slV104Val, slV104Itm;
    QStringList slV105Val, slV105Itm;
    QStringList slV106Val, slV106Itm;
    QStringList slV107Val, slV107Itm;
    QStringList slV108Val, slV108Itm;

    // Point kinds of an edge in the edge grid; each label is also its value there.
    QStringList slA762Itm;
    // Initial pick list of Kante/Strang and Knoten/Strang (editable; filled while editing).
    QStringList slStrangItm;

private:
    struct TTable
    {
        const QStringList* pVal = nullptr;
        const QStringList* pItm = nullptr;
        // Code -> position; the keys view the static compiled data.
        QHash<QStringView, int> hIndex;
    };

    const TTable* table(QStringView name) const;

    // Keys view the static compiled data, so they stay valid as long as the program runs.
    QHash<QStringView, TTable> hTables;
    QStringList slTableNames;
};

// The single instance; set by TmodRef's constructor and cleared by its destructor.
extern TmodRef* modRef;
