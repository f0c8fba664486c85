/*
 * Reads the key references an object element makes and keeps them in TATAReferences, indexed by
 * the referencing object (fOut, keyed by Objektbezeichnung and Objektart) and by the name
 * referenced (fIn), beside a count per name and the connection-point coordinates. AddObject and
 * RemoveObject keep fNames, fIn, fOut, fAPPunkte and iCount in step, so a stored object is indexed
 * again by RemoveObject followed by AddObject. Referrers answers from fIn alone, and
 * DeleteRefusalText turns its result into the refusal message; NextFreeNummer searches upward
 * through fNames.
 */
#include "geometry/ata_references.h"

#include "frame/conversions.h"
#include "frame/first_lines.h"
#include "geometry/derivations.h"
#include "model/xml_document.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

const QString csATA = QStringLiteral("AbwassertechnischeAnlage");
const QString csObjektbezeichnung = QStringLiteral("Objektbezeichnung");
const QString csKante = QStringLiteral("Kante");
const QString csKnoten = QStringLiteral("Knoten");
const QString csBauwerk = QStringLiteral("Bauwerk");
const QString csAnschlussdaten = QStringLiteral("Anschlussdaten");
const QString csKantentyp = QStringLiteral("Kantentyp");
const QString csUeberBauwerk = QStringLiteral("UebergeordnetesBauwerk");
const QString csAnlagentyp = QStringLiteral("Anlagentyp");

// A type code of a reference: -1 (any) when missing or unreadable.
int refTyp(const TXMLNode& parent, const QString& name)
{
    const TXMLNode child = parent.firstChildElement(name);
    if (child.isNull())
        return -1;
    // Text that does not read as a number becomes -1, and a negative code is folded to -1 as well,
    // so both match any type.
    const int typ = StringToInteger(AllTrim(child.text()), -1);
    return typ < 0 ? -1 : typ;
}

QString refName(const TXMLNode& parent, const QString& name)
{
    return AllTrim(GetChildStr(parent, name));
}

// The type an object of that kind is named by in a reference.
int typOf(const TATAKind& kind)
{
    // Objektart 1 is an edge, 2 a node; the type compared is KantenTyp or KnotenTyp accordingly.
    return kind.iObjektart == 1 ? kind.iKantenTyp : kind.iObjektart == 2 ? kind.iKnotenTyp : -1;
}

} // namespace

QString ATAKindName(const TATAKind& kind)
{
    if (kind.iObjektart == 1) {
        static const QString names[] = {QStringLiteral("Haltung"), QStringLiteral("Leitung"),
                                        QStringLiteral("Rinne"), QStringLiteral("Gerinne")};
        // KantenTyp 0 to 3 have names; any other value falls back to "Kante".
        return kind.iKantenTyp >= 0 && kind.iKantenTyp < 4 ? names[kind.iKantenTyp] : csKante;
    }
    if (kind.iObjektart == 2) {
        static const QString names[] = {QStringLiteral("Schacht"), QStringLiteral("Anschlusspunkt"),
                                        csBauwerk};
        return kind.iKnotenTyp >= 0 && kind.iKnotenTyp < 3 ? names[kind.iKnotenTyp] : csKnoten;
    }
    return QStringLiteral("Objekt");
}

QList<TATARef> ReadATARefs(const TXMLNode& ata)
{
    QList<TATARef> refs;
    const QString von = GetChildStr(ata, csObjektbezeichnung);
    const TATAKind kind = ReadATAKind(ata);
    auto add = [&](const QString& rolle, const QString& ziel, int objektart, int typ) {
        // An empty target name makes no reference, so an unset KnotenZulauf is never indexed.
        if (!ziel.isEmpty())
            refs.append({von, kind, rolle, ziel, objektart, typ});
    };
    const TXMLNode kante = ata.firstChildElement(csKante);
    if (!kante.isNull()) {
        for (const QString& end : {QStringLiteral("KnotenZulauf"), QStringLiteral("KnotenAblauf")})
            add(end, refName(kante, end), 2, refTyp(kante, end + QStringLiteral("Typ")));
        for (const QString& group : {QStringLiteral("Haltung"), QStringLiteral("Leitung")}) {
            const TXMLNode anschluss = kante.firstChildElement(group).firstChildElement(csAnschlussdaten);
            if (!anschluss.isNull())
                add(csAnschlussdaten, refName(anschluss, csObjektbezeichnung), 1,
                    refTyp(anschluss, csKantentyp));
        }
    }
    const TXMLNode bauwerk = ata.firstChildElement(csKnoten).firstChildElement(csBauwerk);
    if (!bauwerk.isNull()) {
        for (const QString& anlage :
             {QStringLiteral("Pumpe"), QStringLiteral("Wehr_Ueberlauf"), QStringLiteral("Drossel"),
              QStringLiteral("Schieber"), QStringLiteral("Sieb"), QStringLiteral("Rechen")}) {
            const TXMLNode ueber = bauwerk.firstChildElement(anlage).firstChildElement(csUeberBauwerk);
            if (!ueber.isNull())
                // The schema compares the Anlagentyp with the Objektart of the object named.
                add(csUeberBauwerk, refName(ueber, csObjektbezeichnung), refTyp(ueber, csAnlagentyp), -1);
        }
    }
    return refs;
}

void TATAReferences::Clear()
{
    fNames.clear();
    fIn.clear();
    fOut.clear();
    fAPPunkte.clear();
    iCount = 0;
}

void TATAReferences::Build(const TXMLNode& collective)
{
    Clear();
    for (TXMLNode ata = collective.firstChildElement(csATA); ata; ata = ata.nextSiblingElement(csATA))
        AddObject(ata);
}

void TATAReferences::AddObject(const TXMLNode& ata)
{
    if (ata.isNull())
        return;
    // The key is the Objektbezeichnung as stored together with the Objektart, so an edge and a
    // node may carry the same number.
    const TKey key{GetChildStr(ata, csObjektbezeichnung), ReadATAKind(ata).iObjektart};
    // Duplicate names are counted rather than overwritten, which Occurrences reports; iCount
    // counts elements, not distinct names.
    ++fNames[key];
    ++iCount;
    // APPunkteOf yields nothing for objects other than connection points.
    fAPPunkte.append(APPunkteOf(ata));
    const QList<TATARef> refs = ReadATARefs(ata);
    if (refs.isEmpty())
        return;
    // The fOut entry is created only when there are references, so fOut holds no empty lists.
    QList<TATARef>& out = fOut[key];
    for (const TATARef& ref : refs) {
        out.append(ref);
        fIn[ref.sZiel].append(ref);
    }
}

void TATAReferences::RemoveObject(const QString& nummer, int objektart)
{
    const TKey key{nummer, objektart};
    const auto named = fNames.find(key);
    if (named == fNames.end())
        return;
    // All elements carrying the key are forgotten at once, so iCount drops by their count; two
    // duplicates go together.
    iCount -= named.value();
    fNames.erase(named);
    // Only connection points contribute points, so for a node every point under that number is
    // dropped.
    if (objektart == ciObjektartKnoten)
        fAPPunkte.removeIf([&](const TAPPunkt& ap) { return ap.sNummer == nummer; });
    const auto out = fOut.find(key);
    if (out == fOut.end())
        return;
    // Each target list loses every reference from this object; a list that becomes empty is
    // erased, so a later target repeated in the loop finds nothing and is skipped.
    for (const TATARef& ref : std::as_const(out.value())) {
        const auto in = fIn.find(ref.sZiel);
        if (in == fIn.end())
            continue;
        in.value().removeIf(
            [&](const TATARef& r) { return r.sVon == nummer && r.uVonKind.iObjektart == objektart; });
        if (in.value().isEmpty())
            fIn.erase(in);
    }
    fOut.erase(out);
}

bool TATAReferences::Contains(const QString& nummer, int objektart) const
{
    return fNames.contains(TKey{nummer, objektart});
}

QList<TATARef> TATAReferences::Referrers(const QString& nummer, const TATAKind& kind) const
{
    QList<TATARef> result;
    const auto in = fIn.constFind(nummer);
    if (in == fIn.constEnd())
        return result;
    const int typ = typOf(kind);
    for (const TATARef& ref : in.value()) {
        // References of the object to itself do not hold it in place.
        if (ref.sVon == nummer && ref.uVonKind.iObjektart == kind.iObjektart)
            continue;
        if (ref.iZielObjektart >= 0 && ref.iZielObjektart != kind.iObjektart)
            continue;
        // The type is compared only when both are known: KnotenZulaufTyp 0 names a Schacht, so it
        // does not count against a Bauwerk of the same number.
        if (ref.iZielTyp >= 0 && typ >= 0 && ref.iZielTyp != typ)
            continue;
        result.append(ref);
    }
    return result;
}

QString TATAReferences::NextFreeNummer(const QString& nummer, int objektart) const
{
    const QString digits = AllTrim(nummer);
    if (digits.isEmpty())
        return QString();
    // Only ASCII digits are accepted: "12a", "-3" and "1.5" give an empty result.
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString();
    bool ok = false;
    qulonglong candidate = digits.toULongLong(&ok);
    // A number beyond the 64-bit range fails here.
    if (!ok)
        return QString();
    // At most one number per object can be taken, so the search ends after Count() steps.
    for (int step = 0; step <= iCount; ++step) {
        // Incrementing the largest value would wrap to 0, so the search gives up instead.
        if (candidate == std::numeric_limits<qulonglong>::max())
            return QString();
        ++candidate;
        const QString text = QString::number(candidate);
        if (!Contains(text, objektart))
            return text;
    }
    return QString();
}

QString DeleteRefusalText(const QString& nummer, const TATAKind& kind, const QList<TATARef>& refs,
                          int maxListed)
{
    // One line per referencing object, with everything it names the object by.
    QList<std::pair<QString, QStringList>> lines;
    QHash<QString, qsizetype> lineOf;
    for (const TATARef& ref : refs) {
        const QString object = QStringLiteral("%1 %2").arg(ATAKindName(ref.uVonKind), ref.sVon);
        // References are grouped by Objektart and name, so one object naming the same target in
        // several roles gets one line, e.g. "Haltung 12 (KnotenZulauf, KnotenAblauf)".
        const QString key = QStringLiteral("%1|%2").arg(ref.uVonKind.iObjektart).arg(ref.sVon);
        auto it = lineOf.constFind(key);
        if (it == lineOf.constEnd()) {
            it = lineOf.insert(key, lines.size());
            lines.append({object, {}});
        }
        QStringList& roles = lines[it.value()].second;
        // A role is listed once even when several references of that object use it.
        if (!roles.contains(ref.sRolle))
            roles.append(ref.sRolle);
    }
    QString text = QStringLiteral("Das Objekt %1 %2 kann nicht gelöscht werden, weil andere Objekte darauf "
                                  "verweisen; die ISYBAU-Datei wäre sonst ungültig. Löschen oder ändern Sie "
                                  "zuerst diese Objekte:")
                       .arg(ATAKindName(kind), nummer);
    QStringList entries;
    for (const auto& [object, roles] : lines)
        entries << QStringLiteral("%1 (%2)").arg(object, roles.join(QStringLiteral(", ")));
    // FirstLines cuts the list after maxListed entries and appends the remainder count.
    for (const QString& entry : FirstLines(entries, maxListed, QStringLiteral("… und %1 weitere")))
        text += u'\n' + entry;
    return text;
}
