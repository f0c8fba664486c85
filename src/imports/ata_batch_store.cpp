/*
 * Builds, in the constructor, a hash from kind and name to every AbwassertechnischeAnlage element
 * of the collective, and lets Store write into a found element or append a new one after the last
 * known element. Store adds each new element to the hash, so later Find calls in the same run see
 * it. When the constructor refuses, the root stays null and Ok reports false.
 */
#include "imports/ata_batch_store.h"

#include "geometry/derivations.h"
#include "model/xml_document.h"
#include "model/xml_header.h"

TATABatchStore::TATABatchStore(TXMLDocument& doc, QString& refused) : fDoc(doc)
{
    const TXMLNode root = HeaderRoot(doc);
    if (root.isNull()) {
        refused = QStringLiteral("Das Projekt hat kein lesbares ISYBAU-Dokument.");
        return;
    }
    const TIsyFormat format = IsyFormatOf(doc);
    if (!format.bEditable) {
        refused = ForeignFormatMessage(QString(), format);
        return;
    }
    fRoot = root;
    const TXMLNode collective = FindATACollective(root);
    const QString ata = QStringLiteral("AbwassertechnischeAnlage");
    for (TXMLNode e = collective.firstChildElement(ata); e; e = e.nextSiblingElement(ata)) {
        const QString nummer = GetChildStr(e, QStringLiteral("Objektbezeichnung"));
        const TATAKind kind = ReadATAKind(e);
        // With duplicate name and kind the first element in document order stays in the hash,
        // while fLast still moves on to the last element.
        if (!fObjects.contains(key(nummer, kind.iObjektart)))
            fObjects.insert(key(nummer, kind.iObjektart), {e, kind});
        fLast = e;
    }
}

QString TATABatchStore::key(const QString& nummer, int objektart)
{
    // The separator keeps kind and name apart: kind 1 with name 2A gives 1, separator, 2A, and
    // kind 12 with name A gives 12, separator, A, so the two keys differ.
    return QString::number(objektart) + u'\x1f' + nummer;
}

const TATABatchStore::TFound* TATABatchStore::Find(const QString& nummer, int objektart) const
{
    const auto it = fObjects.constFind(key(nummer, objektart));
    return it == fObjects.cend() ? nullptr : &*it;
}

int TATABatchStore::KnotenTyp(const QString& nummer) const
{
    const TFound* found = Find(nummer, ciObjektartKnoten);
    return found ? found->kind.iKnotenTyp : -1;
}

TXMLNode TATABatchStore::Store(const TFound* existing, const QString& nummer, const TATAKind& kind,
                               const QHash<int, QString>& values, const TGeometriedaten& geometrie)
{
    TXMLNode ata = existing ? existing->element : TXMLNode();
    if (ata.isNull()) {
        // The collective for new objects is looked up once, at the first new object; when the run
        // found no objects, the new one goes after that collective's last object element.
        if (fStamm.isNull()) {
            fStamm = StammdatenkollektivForObjects(fDoc);
            if (fLast.isNull())
                fLast = fStamm.lastChildElement(QStringLiteral("AbwassertechnischeAnlage"));
        }
        ata = AppendATA(fStamm, fLast, nummer, kind.iObjektart);
        fLast = ata;
        fObjects.insert(key(nummer, kind.iObjektart), {ata, kind});
    }
    // The elements a new object gets are not logged one by one: a run creates tens of
    // thousands, and the run's counts are logged at its end.
    WriteATAValues(ata, kind, [&values](int row) {
        TATAFieldValue v;
        const auto it = values.constFind(row);
        v.bControl = it != values.cend();
        if (v.bControl)
            v.sValue = *it;
        return v;
    });
    TXMLNode geo = ata.firstChildElement(QStringLiteral("Geometrie"));
    // The Geometrie child is made on the first store of an object and reused by later stores.
    if (geo.isNull())
        geo = AddChildInOrder(ata, QStringLiteral("Geometrie"));
    WriteGeometriedaten(geo, geometrie);
    return ata;
}
