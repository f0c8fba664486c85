#include "project/koord.h"

#include "model/xml_document.h"

#include <QStringView>

#include <algorithm>
#include <utility>
#include <vector>

void EmptyKoord(TKoord& koord)
{
    koord.sNummer.clear();
    koord.sNummerImp.clear();
    koord.sPCodeImp.clear();
    koord.sPunktattributAbwasser.clear();
    koord.sNummerFS.clear();
    koord.sKSTyp.clear();
    koord.sSM.clear();
    koord.sHM.clear();
    koord.iLagegenauigkeitsstufe = -1;
    koord.iHoehengenauigkeitsstufe = -1;
    koord.iDM = -1;
    koord.iHD = -1;
    koord.PntType = ptUnknown;
    koord.dX = crFloatEmpty;
    koord.dY = crFloatEmpty;
    koord.dZ = crFloatEmpty;
    koord.dZ2 = crFloatEmpty;
    koord.dTiefe = 0.0;
}

void EmptyKoordNotFound(TKoord& koord)
{
    koord.sUID.clear();
    koord.sPUID.clear();
    koord.sNummer.clear();
    koord.sNummerImp.clear();
    koord.sPCodeImp.clear();
    koord.sPunktattributAbwasser.clear();
    koord.sNummerFS.clear();
    koord.sSM.clear();
    koord.sKSTyp.clear();
    koord.sHM.clear();
    koord.sImpFile.clear();
    koord.sImpUser.clear();
    koord.iLagegenauigkeitsstufe = -1;
    koord.iHoehengenauigkeitsstufe = -1;
    koord.dX = crXEmpty;
    koord.dY = crXEmpty;
    koord.dZ = crXEmpty;
    koord.dZ2 = crXEmpty;
    koord.dTiefe = crXEmpty;
    koord.iDM = crIntEmpty;
    koord.iDDM = crIntEmpty;
    koord.iHD = crIntEmpty;
    koord.IstAll = false;
    koord.IstHaltung = false;
    koord.IstLeitung = false;
    koord.IstRinne = false;
    koord.IstGerinne = false;
    koord.IstDeckel = false;
    koord.IstSohle = false;
    koord.IstAP = false;
    koord.IstBauwerk = false;
    koord.dImpDate = 0.0;
}

TKoord GetKoord(const TKoordArray& list, const QString& nummer)
{
    for (const TKoord& k : list)
        if (SameString(k.sNummer, nummer))
            return k;
    TKoord notFound;
    EmptyKoordNotFound(notFound);
    return notFound;
}

QString GetKoordNr(const TKoordArray& list, const TKoord& point)
{
    // Each axis on its own: a point without height matches only coordinates without height.
    for (const TKoord& k : list)
        if (EqualsZero(k.dX - point.dX) && EqualsZero(k.dY - point.dY) && EqualsZero(k.dZ - point.dZ))
            return k.sNummer;
    return QString();
}

QString IncKoordNr(const TKoordArray& list, const QString& nummer)
{
    if (nummer.isEmpty())
        return QString();
    const int value = StringToInteger(nummer, -1);
    if (value < 0)
        return QString();
    // Wider than int, so that the largest number has a successor instead of wrapping.
    const QString candidate = QString::number(qint64(value) + 1);
    for (const TKoord& k : list)
        if (k.sNummer == candidate)
            return candidate;
    return QString();
}

namespace {

// Plain code-unit order, independent of locale and of Qt's own collation choices.
bool NummerLess(QStringView a, QStringView b)
{
    return std::lexicographical_compare(a.utf16(), a.utf16() + a.size(), b.utf16(), b.utf16() + b.size());
}

} // namespace

bool KoordNummerLess(const QString& a, const QString& b)
{
    return NummerLess(a, b);
}

void SortKoord(TKoordArray& list)
{
    // The numbers side by side, each with its position: the comparisons then read one small
    // array instead of reaching into a large record every time.
    const qsizetype n = list.size();
    std::vector<std::pair<QStringView, qsizetype>> keys;
    keys.reserve(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        keys.emplace_back(std::as_const(list).at(i).sNummer, i);
    auto less = [](const std::pair<QStringView, qsizetype>& a, const std::pair<QStringView, qsizetype>& b) {
        return NummerLess(a.first, b.first);
    };
    // A list that was saved sorted comes back sorted: one pass instead of a sort.
    if (std::is_sorted(keys.begin(), keys.end(), less))
        return;
    // The records are large; sorting their positions and moving each record once is far
    // cheaper than moving records in every step. Stable, so points that share a number keep
    // their list order.
    std::stable_sort(keys.begin(), keys.end(), less);
    std::vector<qsizetype> order(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        order[size_t(i)] = keys[size_t(i)].second;
    keys = {};
    // Records move into their places within the list, cycle by cycle: a second list of that
    // size would cost as much fresh memory again as the list itself.
    TKoord* data = list.data();
    for (qsizetype start = 0; start < n; ++start) {
        if (order[size_t(start)] == start)
            continue;
        TKoord held = std::move(data[start]);
        qsizetype to = start;
        for (;;) {
            const qsizetype from = order[size_t(to)];
            order[size_t(to)] = to;
            if (from == start) {
                data[to] = std::move(held);
                break;
            }
            data[to] = std::move(data[from]);
            to = from;
        }
    }
}
