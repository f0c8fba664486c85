// The drop-downs of the catalogue whose choices depend on the project: the object number, the
// point numbers of the geometry grids, the inlet and outlet node of an edge and the strand of
// a node (TIsyFlds::RelLoadRefItms).
//
// They run whenever an object is loaded or created and whenever the coordinates or the
// objects of the project change, on projects of tens of thousands of points and objects. So
// every "is this number already taken" is a hash lookup in a set built once per call, never
// a search through a name list inside the loop over the coordinates.

#include "model/ui/isy_flds.h"

#include "frame/conversions.h"
#include "frame/log.h"
#include "frame/ui/vela_combo_box.h"
#include "project/projekt.h"
#include "settings/para.h"

#include <QPointF>
#include <QSet>
#include <QSignalBlocker>

#include <cmath>
#include <exception>

namespace {

constexpr int ciObjektartKante = 1;
constexpr int ciObjektartKnoten = 2;

// The kind of object the lists are built for.
enum TRelKind
{
    rkNone,
    rkHaltung,
    rkLeitung,
    rkRinne,
    rkGerinne,
    rkSchacht,
    rkAP,
    rkBauwerk
};
static_assert(rkBauwerk + 1 == ciRelKindCount, "fNameSets in isy_flds.h is sized by ciRelKindCount");

TRelKind relKind(int objektart, int knotenTyp, int kantenTyp)
{
    if (objektart == ciObjektartKante) {
        switch (kantenTyp) {
        case 0:
            return rkHaltung;
        case 1:
            return rkLeitung;
        case 2:
            return rkRinne;
        case 3:
            return rkGerinne;
        default:
            return rkNone;
        }
    }
    if (objektart == ciObjektartKnoten) {
        switch (knotenTyp) {
        case 0:
            return rkSchacht;
        case 1:
            return rkAP;
        case 2:
            return rkBauwerk;
        default:
            return rkNone;
        }
    }
    return rkNone;
}

bool isEdge(TRelKind kind)
{
    return kind == rkHaltung || kind == rkLeitung || kind == rkRinne || kind == rkGerinne;
}

const QStringList& emptyList()
{
    static const QStringList list;
    return list;
}

// The project's name list of the objects of a kind; empty without a project.
const QStringList& nameList(TRelKind kind)
{
    if (!dmProjekt)
        return emptyList();
    switch (kind) {
    case rkHaltung:
        return dmProjekt->slHaltung;
    case rkLeitung:
        return dmProjekt->slLeitung;
    case rkRinne:
        return dmProjekt->slRinne;
    case rkGerinne:
        return dmProjekt->slGerinne;
    case rkSchacht:
        return dmProjekt->slSchacht;
    case rkAP:
        return dmProjekt->slAP;
    case rkBauwerk:
        return dmProjekt->slBauwerk;
    case rkNone:
        break;
    }
    return emptyList();
}

// The names of a list as a set, rebuilt only when the list changed since the last call.
const QSet<QString>& toSet(TRelSetMemo& memo, const QStringList& list)
{
    if (memo.slSource != list) {
        memo.uSet = QSet<QString>(list.cbegin(), list.cend());
        memo.slSource = list;
    }
    return memo.uSet;
}

const QSet<QString>& noNames()
{
    static const QSet<QString> none;
    return none;
}

// A position value that is given: coordinates at or below crFloatEmpty stand for "none".
bool isGiven(double value)
{
    return std::isfinite(value) && value > crFloatEmpty;
}

// Runs the work for one coordinate or name; a failure is logged with its index and number and
// the caller goes on with the next one.
template <typename F> void forOne(const QString& failFormat, qsizetype index, const QString& nummer, F&& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        Prot0(failFormat, {qlonglong(index), nummer}, esErr);
        Prot0(QStringLiteral("RelLoadRefItms: %s"), {QString::fromUtf8(e.what())}, esDebug);
    } catch (...) {
        Prot0(failFormat, {qlonglong(index), nummer}, esErr);
    }
}

// Whether the object-number drop-down of this kind may offer the coordinate.
bool fitsObjekt(const TKoord& k, TRelKind kind)
{
    if (k.IstAll)
        return kind != rkNone;
    switch (kind) {
    case rkHaltung:
        return k.IstDeckel || k.IstSohle || k.IstHaltung;
    case rkLeitung:
        return k.IstDeckel || k.IstSohle || k.IstLeitung;
    case rkRinne:
        return k.IstDeckel || k.IstSohle || k.IstRinne;
    case rkGerinne:
        return k.IstDeckel || k.IstSohle || k.IstGerinne;
    case rkSchacht:
        return k.IstDeckel || k.IstSohle;
    case rkAP:
        return k.IstAP;
    case rkBauwerk:
        return k.IstBauwerk;
    case rkNone:
        break;
    }
    return false;
}

// The points already entered in the active geometry grid, for the radius test.
struct TGridReach
{
    bool bHasData = false;  // some data row has a number or a position
    QList<QPointF> aPoints; // the positions of those rows that could be located
};

TGridReach gridReach(const QList<TIsyGeoGridPnt>& rows, const TKoordArray& koords)
{
    TGridReach reach;
    // A row shows the position of its point in its own cells; a row whose cells are empty
    // is located through its number in the coordinate list (looked up like GetKoord: trimmed,
    // case not counting). One pass over the list serves all such rows.
    QHash<QString, qsizetype> wanted; // key -> row
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const TIsyGeoGridPnt& row = rows.at(r);
        const QString key = AllTrim(row.sNummer).toLower();
        const bool hasPos = isGiven(row.dX) && isGiven(row.dY);
        if (key.isEmpty() && !hasPos)
            continue;
        reach.bHasData = true;
        if (hasPos)
            reach.aPoints.append(QPointF(row.dX, row.dY));
        else if (!wanted.contains(key))
            wanted.insert(key, r);
    }
    if (wanted.isEmpty())
        return reach;
    for (const TKoord& k : koords) {
        const auto it = wanted.constFind(AllTrim(k.sNummer).toLower());
        if (it == wanted.cend())
            continue;
        if (isGiven(k.dX) && isGiven(k.dY))
            reach.aPoints.append(QPointF(k.dX, k.dY));
        wanted.erase(it); // the first coordinate of a number counts
        if (wanted.isEmpty())
            break;
    }
    return reach;
}

// The radius test: without data in the grid, or with snapping off, every point is within
// reach; otherwise only a point at a horizontal distance of at most `radius` from a point of
// the grid. A coordinate without a position is never near anything.
bool withinReach(const TKoord& k, const TGridReach& reach, bool fang, double radius)
{
    if (!reach.bHasData || !fang)
        return true;
    if (!isGiven(k.dX) || !isGiven(k.dY))
        return false;
    for (const QPointF& p : reach.aPoints) {
        const double distance = std::hypot(k.dX - p.x(), k.dY - p.y());
        if (distance - radius < 1e-8) // a point exactly on the circle counts as inside
            return true;
    }
    return false;
}

// The names of the lists in their order, each once and none empty. The memo keeps the last
// sources and result; with the same sources the result is the memo's (sharing its data, so
// that replaceItems sees an unchanged list at once).
QStringList uniqueNames(TRelNamesMemo& memo, const QList<QStringList>& sources,
                        const QStringList& failFormats)
{
    if (memo.aSources == sources)
        return memo.slItems;
    QStringList numbers;
    QSet<QString> seen;
    for (qsizetype l = 0; l < sources.size(); ++l) {
        const QStringList& names = sources.at(l);
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString& number = names.at(i);
            forOne(failFormats.value(l), i, number, [&] {
                if (!AllTrim(number).isEmpty() && !seen.contains(number)) {
                    seen.insert(number);
                    numbers.append(number);
                }
            });
        }
    }
    memo.aSources = sources;
    memo.slItems = numbers;
    return numbers;
}

} // namespace

void TIsyFlds::replaceItems(TIsyFld* fld, const QStringList& items)
{
    if (!fld)
        return;
    TVelaComboBox* box = fld->addFld;
    if (box && fld->slRefItm.constData() == items.constData() && box->count() == items.size())
        return; // the same list as before (see uniqueNames)
    fld->slRefVal = items;
    fld->slRefItm = items;
    if (!box)
        return;
    // New choices are no user change: the box says nothing while they go in, and it keeps
    // the value it showed (which need not be among the choices).
    const QSignalBlocker blocker(box);
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    if (box->isEditable()) {
        box->setCurrentIndex(-1);
        box->setEditText(text);
    } else {
        box->setCurrentIndex(box->findText(text, Qt::MatchExactly));
    }
}

void TIsyFlds::RelLoadRefItms(int mode, const QString& nummer, int knotenTyp, int kantenTyp, int objektart)
{
    const TRelKind kind = relKind(objektart, knotenTyp, kantenTyp);
    relLoadObjektbezeichnung(mode, kind);
    relLoadGeoNummern(nummer, kind, objektart);
    // The nodes are picked by an edge, the pipes by a node; a list the loaded kind does not
    // show is brought up to date when an object of the other kind is loaded.
    if (kind == rkNone || isEdge(kind))
        relLoadKnoten();
    if (kind == rkNone || !isEdge(kind))
        relLoadStrang();
}

void TIsyFlds::relLoadObjektbezeichnung(int mode, int kindCode)
{
    const auto kind = TRelKind(kindCode);
    QStringList numbers;
    if (dmProjekt) {
        // The picker offers the points in number order, and the coordinate window shows the
        // list in the same order afterwards.
        dmProjekt->SortKoord();
        const TKoordArray& koords = dmProjekt->arrKoord;
        // When an object is loaded or created, the numbers that objects of its kind already
        // carry are taken; a refresh for the loaded object offers them as well.
        const QSet<QString>& taken =
            mode == ciRelLoadObjekt && !koords.isEmpty() ? toSet(fNameSets[kind], nameList(kind)) : noNames();
        const QString failFormat = QStringLiteral("RelLoadRefItmsObjektbezeichnung: Fehler [%d, %s]");
        if (kind != rkNone) {
            numbers.reserve(koords.size());
            for (qsizetype i = 0; i < koords.size(); ++i) {
                const TKoord& k = koords.at(i);
                forOne(failFormat, i, k.sNummer, [&] {
                    // A point without a number cannot name an object.
                    if (AllTrim(k.sNummer).isEmpty() || !fitsObjekt(k, kind) || taken.contains(k.sNummer))
                        return;
                    // The list is sorted: a repeated number follows its first appearance.
                    if (!numbers.isEmpty() && numbers.constLast() == k.sNummer)
                        return;
                    numbers.append(k.sNummer);
                });
            }
        }
    }
    replaceItems(GetField(QStringLiteral("AbwassertechnischeAnlage"), QStringLiteral("Objektbezeichnung")),
                 numbers);
}

void TIsyFlds::relLoadGeoNummern(const QString& nummer, int kindCode, int objektart)
{
    const auto kind = TRelKind(kindCode);
    QStringList numbers;
    if (dmProjekt) {
        const TKoordArray& koords = dmProjekt->arrKoord;
        QList<TIsyGeoGridPnt> rows;
        if (fOnGetGeoGridPnts) {
            try {
                rows = fOnGetGeoGridPnts(objektart);
            } catch (...) {
                Prot0(QStringLiteral("RelLoadRefItmsGeometriedaten: Fehler [%d, %s]"), {-1, nummer}, esErr);
            }
        }
        const TGridReach reach = gridReach(rows, koords);
        const bool schachtFang = Para ? Para->bSchachtSohleFang : true;
        const double schachtRadius = Para ? Para->dSchachtFangRadius : 1.0;
        const bool bauwerkFang = Para ? Para->bBauwerkFang : true;
        const double bauwerkRadius = Para ? Para->dBauwerkFangRadius : 1.0;
        // Only the kinds that need them.
        const bool own = kind == rkSchacht || kind == rkAP || kind == rkBauwerk;
        const QSet<QString>& taken = own && !koords.isEmpty() ? toSet(fNameSets[kind], nameList(kind)) : noNames();
        const QSet<QString>& schacht = kind == rkSchacht ? taken : noNames();
        const QSet<QString>& ap = kind == rkAP ? taken : noNames();
        const QSet<QString>& bauwerk = kind == rkBauwerk ? taken : noNames();

        auto fits = [&](const TKoord& k) {
            if (!nummer.isEmpty() && k.sNummer == nummer)
                return true; // the object's own points are always offered
            if (k.IstAll) {
                switch (kind) {
                case rkSchacht:
                    return !schacht.contains(k.sNummer) && withinReach(k, reach, schachtFang, schachtRadius);
                case rkAP:
                    return !ap.contains(k.sNummer);
                case rkBauwerk:
                    return !bauwerk.contains(k.sNummer) && withinReach(k, reach, bauwerkFang, bauwerkRadius);
                default:
                    return isEdge(kind);
                }
            }
            switch (kind) {
            case rkHaltung:
                return k.IstHaltung;
            case rkLeitung:
                return k.IstLeitung || k.IstSohle;
            case rkRinne:
                return k.IstRinne || k.IstSohle;
            case rkGerinne:
                return k.IstGerinne || k.IstSohle;
            case rkSchacht:
                return (k.IstDeckel || k.IstSohle) && !schacht.contains(k.sNummer) &&
                       withinReach(k, reach, schachtFang, schachtRadius);
            case rkAP:
                return k.IstAP && !ap.contains(k.sNummer);
            case rkBauwerk:
                return k.IstBauwerk && !bauwerk.contains(k.sNummer) &&
                       withinReach(k, reach, bauwerkFang, bauwerkRadius);
            case rkNone:
                break;
            }
            return false;
        };

        QSet<QString> offered;
        offered.reserve(koords.size() + (isEdge(kind) ? dmProjekt->slSchacht.size() + dmProjekt->slAP.size() : 0));
        auto offer = [&](const QString& number) {
            if (AllTrim(number).isEmpty() || offered.contains(number))
                return;
            offered.insert(number);
            numbers.append(number);
        };
        const QString failFormat = QStringLiteral("RelLoadRefItmsGeometriedaten: Fehler [%d, %s]");
        for (qsizetype i = 0; i < koords.size(); ++i) {
            const TKoord& k = koords.at(i);
            forOne(failFormat, i, k.sNummer, [&] {
                if (fits(k))
                    offer(k.sNummer);
            });
        }
        // A pipe starts and ends in manholes, a line also at connection points: their
        // numbers are offered even when they are no surveyed point of the list.
        auto offerAll = [&](const QStringList& names) {
            for (qsizetype i = 0; i < names.size(); ++i)
                forOne(failFormat, i, names.at(i), [&] { offer(names.at(i)); });
        };
        if (kind == rkHaltung || kind == rkLeitung)
            offerAll(dmProjekt->slSchacht);
        if (kind == rkLeitung)
            offerAll(dmProjekt->slAP);
    }
    if (fOnReloadGeoNums) {
        try {
            fOnReloadGeoNums(this, numbers);
        } catch (...) {
            Prot0(QStringLiteral("RelLoadRefItmsGeometriedaten: Fehler [%d, %s]"), {-1, nummer}, esErr);
        }
    }
}

void TIsyFlds::relLoadKnoten()
{
    QStringList numbers;
    if (dmProjekt)
        numbers = uniqueNames(fKnotenMemo, {dmProjekt->slSchacht, dmProjekt->slAP, dmProjekt->slBauwerk},
                              {QStringLiteral("RelLoadRefItmsKnoten Schacht: Fehler [%d, %s]"),
                               QStringLiteral("RelLoadRefItmsKnoten AP: Fehler [%d, %s]"),
                               QStringLiteral("RelLoadRefItmsKnoten Bauwerk: Fehler [%d, %s]")});
    // Inlet and outlet pick from the same nodes.
    replaceItems(GetField(QStringLiteral("Kante"), QStringLiteral("KnotenZulauf")), numbers);
    replaceItems(GetField(QStringLiteral("Kante"), QStringLiteral("KnotenAblauf")), numbers);
}

void TIsyFlds::relLoadStrang()
{
    // Only the strand of a node picks from the pipes; the strand of an edge is typed and
    // keeps its list.
    QStringList numbers;
    if (dmProjekt)
        numbers = uniqueNames(fStrangMemo, {dmProjekt->slHaltung, dmProjekt->slLeitung},
                              {QStringLiteral("RelLoadRefItmsStrang Haltung: Fehler [%d, %s]"),
                               QStringLiteral("RelLoadRefItmsStrang Leitung: Fehler [%d, %s]")});
    replaceItems(GetField(QStringLiteral("Knoten"), QStringLiteral("Strang")), numbers);
}
