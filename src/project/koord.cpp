#include "project/koord.h"

#include "model/xml_document.h"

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

bool KoordNummerLess(const QString& a, const QString& b)
{
    // Plain code-unit order, independent of locale and of Qt's own collation choices.
    const ushort* pa = a.utf16();
    const ushort* pb = b.utf16();
    return std::lexicographical_compare(pa, pa + a.size(), pb, pb + b.size());
}

void SortKoord(TKoordArray& list)
{
    auto less = [](const TKoord& a, const TKoord& b) { return KoordNummerLess(a.sNummer, b.sNummer); };
    // A list that was saved sorted comes back sorted: one pass instead of a sort.
    if (std::is_sorted(std::as_const(list).begin(), std::as_const(list).end(), less))
        return;
    // The records are large; sorting their positions and moving each record once is far
    // cheaper than moving records in every step. Stable, so points that share a number keep
    // their list order.
    const qsizetype n = list.size();
    std::vector<qsizetype> order(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&list, &less](qsizetype a, qsizetype b) { return less(list.at(a), list.at(b)); });
    TKoordArray result;
    result.reserve(n);
    for (qsizetype i : order)
        result.append(std::move(list[i]));
    list = std::move(result);
}
