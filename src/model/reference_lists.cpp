/*
 * Builds the reference-list module from the compiled tables and answers look-ups by table name.
 * The constructor matches each table from RefTableDefs() by name to its pair of public member
 * lists, fills both lists in step, and records a code-to-position index for each table. Every
 * later call goes through table(), which returns null for an unknown name, so callers get nullptr,
 * -1 or an empty string. The global modRef points to the instance only once construction has
 * finished.
 */
#include "model/reference_lists.h"

#include "frame/log.h"

#include <iterator>

// Stays null until a TmodRef has finished construction, and again after that instance is
// destroyed.
TmodRef* modRef = nullptr;

namespace {

const QString csModuleName = QStringLiteral("modRef");

// Binds a compiled table to its pair of public lists. The macro builds the name and both
// member names from one token, so a table can never land in another table's lists.
struct TRefMember
{
    QStringView svName;
    // Member pointers that the constructor applies to this, so one loop can fill every named list.
    QStringList TmodRef::*pVal;
    QStringList TmodRef::*pItm;
};

#define DRENOVA_REF_MEMBER(n)                                                                                \
    {                                                                                                        \
        u"" #n, &TmodRef::sl##n##Val, &TmodRef::sl##n##Itm                                                   \
    }

// Order is free because tables are matched by name, not by position; a name without matching
// members fails to compile.
const TRefMember caRefMembers[] = {
    DRENOVA_REF_MEMBER(M100),  DRENOVA_REF_MEMBER(M101), DRENOVA_REF_MEMBER(M102),  DRENOVA_REF_MEMBER(M103),
    DRENOVA_REF_MEMBER(M104),  DRENOVA_REF_MEMBER(M105), DRENOVA_REF_MEMBER(G100),  DRENOVA_REF_MEMBER(G101),
    DRENOVA_REF_MEMBER(G102),  DRENOVA_REF_MEMBER(G103), DRENOVA_REF_MEMBER(G104),  DRENOVA_REF_MEMBER(G105),
    DRENOVA_REF_MEMBER(G106),  DRENOVA_REF_MEMBER(G107), DRENOVA_REF_MEMBER(G108),  DRENOVA_REF_MEMBER(G109),
    DRENOVA_REF_MEMBER(G110),  DRENOVA_REF_MEMBER(G111), DRENOVA_REF_MEMBER(S200),  DRENOVA_REF_MEMBER(G200),
    DRENOVA_REF_MEMBER(G201),  DRENOVA_REF_MEMBER(G202), DRENOVA_REF_MEMBER(G203),  DRENOVA_REF_MEMBER(G204),
    DRENOVA_REF_MEMBER(G205),  DRENOVA_REF_MEMBER(G206), DRENOVA_REF_MEMBER(G207),  DRENOVA_REF_MEMBER(G300),
    DRENOVA_REF_MEMBER(G301),  DRENOVA_REF_MEMBER(G302), DRENOVA_REF_MEMBER(G303),  DRENOVA_REF_MEMBER(G304),
    DRENOVA_REF_MEMBER(G305),  DRENOVA_REF_MEMBER(G306), DRENOVA_REF_MEMBER(G307),  DRENOVA_REF_MEMBER(G308),
    DRENOVA_REF_MEMBER(G309),  DRENOVA_REF_MEMBER(G310), DRENOVA_REF_MEMBER(G400),  DRENOVA_REF_MEMBER(G401),
    DRENOVA_REF_MEMBER(G402),  DRENOVA_REF_MEMBER(G403), DRENOVA_REF_MEMBER(G404a), DRENOVA_REF_MEMBER(G404b),
    DRENOVA_REF_MEMBER(G404c), DRENOVA_REF_MEMBER(G405), DRENOVA_REF_MEMBER(G406),  DRENOVA_REF_MEMBER(G407),
    DRENOVA_REF_MEMBER(G408),  DRENOVA_REF_MEMBER(G409), DRENOVA_REF_MEMBER(G410),  DRENOVA_REF_MEMBER(G411),
    DRENOVA_REF_MEMBER(G412),  DRENOVA_REF_MEMBER(G413), DRENOVA_REF_MEMBER(G414),  DRENOVA_REF_MEMBER(G415),
    DRENOVA_REF_MEMBER(G416),  DRENOVA_REF_MEMBER(G417), DRENOVA_REF_MEMBER(G418),  DRENOVA_REF_MEMBER(G419),
    DRENOVA_REF_MEMBER(G420),  DRENOVA_REF_MEMBER(G421), DRENOVA_REF_MEMBER(G422),  DRENOVA_REF_MEMBER(G423),
    DRENOVA_REF_MEMBER(G424),  DRENOVA_REF_MEMBER(G425), DRENOVA_REF_MEMBER(G426),  DRENOVA_REF_MEMBER(G427),
    DRENOVA_REF_MEMBER(G428),  DRENOVA_REF_MEMBER(G429), DRENOVA_REF_MEMBER(G430),  DRENOVA_REF_MEMBER(G431),
    DRENOVA_REF_MEMBER(G432),  DRENOVA_REF_MEMBER(G433), DRENOVA_REF_MEMBER(G434),  DRENOVA_REF_MEMBER(G435),
    DRENOVA_REF_MEMBER(G436),  DRENOVA_REF_MEMBER(G437), DRENOVA_REF_MEMBER(G438),  DRENOVA_REF_MEMBER(G439),
    DRENOVA_REF_MEMBER(G440),  DRENOVA_REF_MEMBER(G441), DRENOVA_REF_MEMBER(V101),  DRENOVA_REF_MEMBER(V102),
    DRENOVA_REF_MEMBER(V103),  DRENOVA_REF_MEMBER(V104), DRENOVA_REF_MEMBER(V105),  DRENOVA_REF_MEMBER(V106),
    DRENOVA_REF_MEMBER(V107),  DRENOVA_REF_MEMBER(V108),
};

#undef DRENOVA_REF_MEMBER

// A QString over static data: no copy, no allocation.
QString staticString(QStringView sv)
{
    // fromRawData does not own its buffer, so this is valid only for data that outlives the
    // QString, as the static compiled tables do.
    return QString::fromRawData(sv.data(), sv.size());
}

} // namespace

TmodRef::TmodRef()
{
    Prot0(QStringLiteral("Create %s"), {csModuleName}, esDebug);

    // Entries are removed as tables claim them, so whatever is left after the loop names members
    // that received no data.
    QHash<QStringView, const TRefMember*> members;
    members.reserve(qsizetype(std::size(caRefMembers)));
    for (const TRefMember& member : caRefMembers)
        members.insert(member.svName, &member);

    const std::span<const TRefTableDef> defs = RefTableDefs();
    hTables.reserve(qsizetype(defs.size()));
    slTableNames.reserve(qsizetype(defs.size()));
    for (const TRefTableDef& def : defs) {
        // take both finds and removes the entry, so a second table with the same name finds
        // nothing and is logged as having no fields.
        const TRefMember* member = members.take(def.svName);
        if (!member) {
            // Compiled data and member list are out of step: a build fault, not a user error.
            Prot0(QStringLiteral("modRef: Liste %s hat keine Felder"), {def.svName.toString()}, esErr);
            continue;
        }
        QStringList& values = this->*(member->pVal);
        QStringList& labels = this->*(member->pItm);
        values.reserve(def.iCount);
        labels.reserve(def.iCount);
        // The table stores pointers into this object's own lists; those pointers stay valid
        // because copying is deleted and the lists are not moved.
        TTable& table = hTables[def.svName];
        table.pVal = &values;
        table.pItm = &labels;
        table.hIndex.reserve(def.iCount);
        for (qsizetype i = 0; i < def.iCount; ++i) {
            const TRefItemDef& item = def.pItems[i];
            values.append(staticString(item.svValue));
            labels.append(staticString(item.svLabel));
            // Positions follow table order, not code order: in G435 the code "0" is the last item,
            // so its index is 4. A repeated code would keep its last position.
            table.hIndex.insert(item.svValue, int(i));
        }
        slTableNames.append(staticString(def.svName));
    }
    // Names left in members had no compiled table, so their lists stay empty.
    for (auto it = members.cbegin(); it != members.cend(); ++it)
        Prot0(QStringLiteral("modRef: keine Daten für Liste %s"), {it.key().toString()}, esErr);

    // This list is not registered in hTables, so Values, Items and Labels cannot reach it by name.
    slA762Itm = QStringList{csRefUndefinedLabel.toString(), QStringLiteral("Start"), QStringLiteral("Ende"),
                            QStringLiteral("Mitte")};

    // Set last, so the pointer is never published while the lists are still being filled.
    modRef = this;
}

TmodRef::~TmodRef()
{
    Prot0(QStringLiteral("Destroy %s"), {csModuleName}, esDebug);
    // Cleared only when it still points here, so destroying some other instance leaves the live
    // pointer in place.
    if (modRef == this)
        modRef = nullptr;
}

const TmodRef::TTable* TmodRef::table(QStringView name) const
{
    const auto it = hTables.constFind(name);
    // The returned pointer stays valid because hTables changes only in the constructor.
    return it == hTables.cend() ? nullptr : &it.value();
}

const QStringList* TmodRef::Values(QStringView table) const
{
    const TTable* t = this->table(table);
    return t ? t->pVal : nullptr;
}

const QStringList* TmodRef::Items(QStringView table) const
{
    const TTable* t = this->table(table);
    return t ? t->pItm : nullptr;
}

QList<std::pair<QString, QString>> TmodRef::Pairs(QStringView table) const
{
    QList<std::pair<QString, QString>> result;
    const TTable* t = this->table(table);
    if (!t)
        return result;
    result.reserve(t->pVal->size());
    // Indexing pItm with pVal's range relies on the constructor appending both lists in lockstep.
    for (qsizetype i = 0; i < t->pVal->size(); ++i)
        result.append({t->pVal->at(i), t->pItm->at(i)});
    return result;
}

int TmodRef::IndexOfValue(QStringView table, QStringView value) const
{
    const TTable* t = this->table(table);
    return t ? t->hIndex.value(value, -1) : -1;
}

QString TmodRef::Label(QStringView table, QStringView value) const
{
    const TTable* t = this->table(table);
    if (!t)
        return {};
    const int index = t->hIndex.value(value, -1);
    // For example, Label("G102", "B") finds index 2 and returns "B : Beton"; an unknown code gives
    // -1 and an empty string.
    return index < 0 ? QString() : t->pItm->at(index);
}
