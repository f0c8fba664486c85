#include "model/xml_import.h"

#include "frame/log.h"
#include "frame/messages.h"
#include "model/reference_lists.h"
#include "model/schema_order.h"
#include "model/xml_document.h"

#include <QDir>
#include <QSet>

namespace {

const QString csIdentifikation = QStringLiteral("Identifikation");
const QString csVersion = QStringLiteral("Version");
const QString csAdmindaten = QStringLiteral("Admindaten");
const QString csDatenkollektive = QStringLiteral("Datenkollektive");
const QString csDatenstatus = QStringLiteral("Datenstatus");
const QString csErstellungsdatum = QStringLiteral("Erstellungsdatum");
const QString csKommentar = QStringLiteral("Kommentar");
const QString csKennungen = QStringLiteral("Kennungen");
const QString csKollektiv = QStringLiteral("Kollektiv");
const QString csKennung = QStringLiteral("Kennung");
const QString csKollektivart = QStringLiteral("Kollektivart");
const QString csKollektiveigenschaft = QStringLiteral("Kollektiveigenschaft");
const QString csRegelwerk = QStringLiteral("Regelwerk");
const QString csBearbeitungsstand = QStringLiteral("Bearbeitungsstand");
const QString csDefaultRegelwerk = QStringLiteral("2");

const QString csMetaParents[] = {QStringLiteral("Liegenschaft"), QStringLiteral("Verwaltung"),
                                 QStringLiteral("Geometrie")};

// The section of an administrative group.
TImportSection metaSection(TMetaParent parent)
{
    switch (parent) {
    case mpLiegenschaft:
        return isLiegenschaft;
    case mpVerwaltung:
        return isVerwaltung;
    case mpGeometrie:
        return isGeometrie;
    }
    return isLiegenschaft;
}

bool inRefTable(QStringView table, const QString& value)
{
    if (value == csRefUndefinedValue)
        return false;
    for (const TRefTableDef& def : RefTableDefs()) {
        if (def.svName != table)
            continue;
        for (qsizetype i = 0; i < def.iCount; ++i)
            if (def.pItems[i].svValue == value)
                return true;
        return false;
    }
    return false;
}

bool isBoolean(const QString& value)
{
    return value == u"0" || value == u"1" || value == u"true" || value == u"false";
}

// Whether the 2013-02 schema allows `value` for the element `name` below `group` (the local
// name of its parent: Liegenschaft, Verwaltung, Geometrie, Datenkollektive, Kollektiv or a
// property group). Dates are brought into the document's form.
bool checkValue(const QString& group, const QString& name, QString& value)
{
    if (group == u"Liegenschaft" || group == u"Verwaltung" || group == u"Geometrie") {
        const int index = MetaFieldIndex(name);
        if (index < 0)
            return false;
        const TMetaFieldDef& def = MetaFieldDefs()[index];
        if (def.bDate) {
            bool ok = false;
            value = DocDate(value, &ok);
            return ok;
        }
        if (!def.svRefList.isEmpty())
            return inRefTable(def.svRefList, value);
        // The editor limits the designation to 40 characters; the format allows 255.
        const int length = name == u"Liegenschaftsbezeichnung" ? 255 : def.iLen;
        return length <= 0 || value.size() <= length;
    }
    if (group == csDatenkollektive) {
        if (name == csDatenstatus)
            return inRefTable(u"M100", value);
        if (name == csErstellungsdatum) {
            bool ok = false;
            value = DocDate(value, &ok);
            return ok;
        }
        return name == csKommentar;
    }
    if (group == csKollektiv) {
        if (name == csKennung)
            return value.size() == 5;
        if (name == csKollektivart) {
            const int kind = value.toInt();
            return kind >= ciKollektivStamm && kind <= ciKollektivBetrieb && inRefTable(u"M101", value);
        }
        if (name == csRegelwerk)
            return inRefTable(u"M104", value);
        if (name == csBearbeitungsstand) {
            bool ok = false;
            value = DocDate(value, &ok);
            return ok;
        }
        return name == csKommentar;
    }
    if (!KollektivChildren(group).contains(name))
        return false;
    if (name == u"Stammdatentyp")
        return inRefTable(u"M102", value);
    return isBoolean(value);
}

QString pathOf(const TXMLNode& element)
{
    return ElementPath(element);
}

// A child of an element of the foreign file: by name (also without namespace).
TXMLNode child(const TXMLNode& parent, const QString& name)
{
    return parent.firstChildElement(name);
}

QString value(const TXMLNode& parent, const QString& name)
{
    return GetChildStr(parent, name).trimmed();
}

// Lists the elements below `element` that the schema does not know at their place, and the
// values it does not allow. The data collectives themselves are not looked into.
void scanHeader(const TXMLNode& element, TXMLImportFile& file)
{
    const QString parentPath = pathOf(element);
    for (TXMLNode c = element.firstChildElement(); c; c = c.nextSiblingElement()) {
        const QString name = c.localName();
        if (parentPath == u"Identifikation/Datenkollektive" && name != csDatenstatus &&
            name != csErstellungsdatum && name != csKommentar && name != csKennungen &&
            SchemaChildPosition(parentPath, name) >= 0)
            continue;
        if (SchemaChildPosition(parentPath, name) < 0) {
            file.slUnknown << pathOf(c);
            continue;
        }
        if (c.childElementCount() > 0) {
            scanHeader(c, file);
            continue;
        }
        if (name == csVersion && element == file.Doc.root())
            continue;
        QString text = c.text().trimmed();
        if (text.isEmpty())
            continue;
        const QString shown = text;
        if (!checkValue(element.localName(), name, text))
            file.slInvalid << QStringLiteral("%1 = %2").arg(pathOf(c), shown);
    }
}

void countElements(const TXMLNode& element, TImportCounts& counts)
{
    if (!element.hasChildNodes())
        return;
    ++counts.iNodes;
    static const QHash<QString, int TImportCounts::*> counters = {
        {QStringLiteral("Datenkollektive"), &TImportCounts::iDK},
        {QStringLiteral("Kollektiv"), &TImportCounts::iK},
        {QStringLiteral("Kennung"), &TImportCounts::iKenn},
        {QStringLiteral("Stammdatenkollektiv"), &TImportCounts::iSK},
        {QStringLiteral("Zustandsdatenkollektiv"), &TImportCounts::iZK},
        {QStringLiteral("Hydraulikdatenkollektiv"), &TImportCounts::iHK},
        {QStringLiteral("Betriebsdatenkollektiv"), &TImportCounts::iBK},
        {QStringLiteral("AbwassertechnischeAnlage"), &TImportCounts::iAA},
        {QStringLiteral("Knoten"), &TImportCounts::iKnoten},
        {QStringLiteral("Kante"), &TImportCounts::iKante},
        {QStringLiteral("Schacht"), &TImportCounts::iSchacht},
        {QStringLiteral("Haltung"), &TImportCounts::iHaltung},
        {QStringLiteral("Anschlusspunkt"), &TImportCounts::iAP},
        {QStringLiteral("Bauwerk"), &TImportCounts::iBauwerk},
        {QStringLiteral("Rinne"), &TImportCounts::iRinne},
        {QStringLiteral("Gerinne"), &TImportCounts::iGerinne},
        {QStringLiteral("Punkt"), &TImportCounts::iPunkt},
    };
    if (const auto it = counters.constFind(element.localName()); it != counters.constEnd())
        ++(counts.*(it.value()));
    for (TXMLNode c = element.firstChildElement(); c; c = c.nextSiblingElement())
        countElements(c, counts);
}

// The sections of the foreign file that hold a value the schema allows.
unsigned sectionsWithValues(const TXMLImportFile& file)
{
    unsigned sections = 0;
    const TXMLNode root = HeaderRoot(file.Doc);
    const TXMLNode admin = child(root, csAdmindaten);
    for (const TMetaFieldDef& def : MetaFieldDefs()) {
        QString text = value(child(admin, csMetaParents[def.uParent]), def.svElement.toString());
        if (!text.isEmpty() && checkValue(csMetaParents[def.uParent], def.svElement.toString(), text))
            sections |= metaSection(def.uParent);
    }
    const TXMLNode collectives = child(root, csDatenkollektive);
    for (const QString& name : {csDatenstatus, csErstellungsdatum, csKommentar}) {
        QString text = value(collectives, name);
        if (!text.isEmpty() && checkValue(csDatenkollektive, name, text))
            sections |= isDatenkollektive;
    }
    if (!file.Kollektive.isEmpty())
        sections |= isKennungen;
    return sections;
}

// The next free Kennung of a kind's prefix ("HYD02"), or the wanted one when it is free.
QString freeKennung(const TXMLNode& kennungen, int kind, const QString& wanted)
{
    QSet<QString> used;
    for (TXMLNode k = kennungen.firstChildElement(csKollektiv); k; k = k.nextSiblingElement(csKollektiv))
        used.insert(GetChildStr(k, csKennung).trimmed());
    if (!wanted.isEmpty() && !used.contains(wanted))
        return wanted;
    const QString prefix = DefaultKennung(kind).left(3);
    for (int n = 1; n < 100; ++n) {
        const QString candidate = prefix + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        if (!used.contains(candidate))
            return candidate;
    }
    return DefaultKennung(kind);
}

// A property the foreign file leaves open: master data default to a full survey, the other
// kinds to their first property.
QString defaultProperty(int kind, int index)
{
    const bool on = kind == ciKollektivStamm ? index < 3 : index == 0;
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

class TImporter
{
public:
    TImporter(TXMLDocument& doc, const TXMLImportFile& file, TImportResult& result)
        : fDoc(doc), fFile(file), fResult(result)
    {
    }

    // Sets `name` below `parent` when the value is given and allowed; returns whether it is
    // there afterwards with that value.
    bool set(TXMLNode parent, const QString& group, const QString& name, const QString& given)
    {
        QString text = given.trimmed();
        if (text.isEmpty())
            return false;
        if (!checkValue(group, name, text)) {
            fResult.slSkipped << QStringLiteral("%1/%2 = %3: im Format 2013-02 nicht zulässig")
                                     .arg(pathOf(parent), name, given.trimmed());
            return false;
        }
        if (GetChildStr(parent, name) == text)
            return true;
        SetChildStr(parent, name, text);
        fResult.slChanged << QStringLiteral("%1/%2 = %3").arg(pathOf(parent), name, text);
        return true;
    }

    TXMLNode root()
    {
        TXMLNode r = HeaderRoot(fDoc);
        if (r.isNull()) {
            WriteIdentifikation(fDoc, csIsyVersion.toString());
            r = HeaderRoot(fDoc);
            fResult.slChanged << QStringLiteral("Identifikation/Version = %1").arg(csIsyVersion);
        } else if (r.firstChildElement(csVersion).isNull()) {
            SetChildStr(r, csVersion, csIsyVersion.toString());
            fResult.slChanged << QStringLiteral("Identifikation/Version = %1").arg(csIsyVersion);
        }
        return r;
    }

    void admin(unsigned sections)
    {
        const TXMLNode from = child(HeaderRoot(fFile.Doc), csAdmindaten);
        for (TMetaParent parent : {mpLiegenschaft, mpVerwaltung, mpGeometrie}) {
            if ((sections & metaSection(parent)) == 0)
                continue;
            const QString group = csMetaParents[parent];
            const TXMLNode source = child(from, group);
            // Only an element with something to take is created: no empty Admindaten, no
            // Geometrie without its CRSHoehe.
            bool any = false;
            for (const TMetaFieldDef& def : MetaFieldDefs()) {
                QString text = value(source, def.svElement.toString());
                if (def.uParent == parent && !text.isEmpty() &&
                    checkValue(group, def.svElement.toString(), text))
                    any = true;
            }
            if (!any) {
                reportInvalid(source, group);
                continue;
            }
            const TXMLNode target = HeaderChild(HeaderChild(root(), csAdmindaten, true), group, true);
            for (const TMetaFieldDef& def : MetaFieldDefs())
                if (def.uParent == parent)
                    set(target, group, def.svElement.toString(), value(source, def.svElement.toString()));
        }
    }

    void datenkollektive()
    {
        const TXMLNode source = child(HeaderRoot(fFile.Doc), csDatenkollektive);
        const TXMLNode target = HeaderChild(root(), csDatenkollektive, true);
        for (const QString& name : {csDatenstatus, csErstellungsdatum, csKommentar})
            set(target, csDatenkollektive, name, value(source, name));
        // Both are required; a project that has them keeps them.
        if (target.firstChildElement(csDatenstatus).isNull())
            set(target, csDatenkollektive, csDatenstatus, QStringLiteral("1"));
        if (target.firstChildElement(csErstellungsdatum).isNull())
            set(target, csDatenkollektive, csErstellungsdatum, TodayIso());
    }

    void kennungen()
    {
        const TXMLNode source = child(child(HeaderRoot(fFile.Doc), csDatenkollektive), csKennungen);
        for (TXMLNode k = source.firstChildElement(csKollektiv); k; k = k.nextSiblingElement(csKollektiv)) {
            const QString kennung = value(k, csKennung);
            QString artText = value(k, csKollektivart);
            if (!checkValue(csKollektiv, csKollektivart, artText)) {
                fResult.slSkipped << QStringLiteral(
                                         "Kollektiv %1: Kollektivart \"%2\" nicht übernommen (übernommen "
                                         "werden die Kollektivarten 1 bis 4)")
                                         .arg(kennung, artText);
                continue;
            }
            const int kind = artText.toInt();
            if (!FindKollektiv(fDoc, kind).isNull()) {
                fResult.slSkipped << QStringLiteral(
                                         "Kollektiv %1 (Kollektivart %2): das Projekt hat schon ein "
                                         "Kollektiv dieser Art; es bleibt unverändert")
                                         .arg(kennung, QString::number(kind));
                continue;
            }
            addKollektiv(k, kind);
        }
    }

private:
    void reportInvalid(const TXMLNode& source, const QString& group)
    {
        for (TXMLNode c = source.firstChildElement(); c; c = c.nextSiblingElement()) {
            QString text = c.text().trimmed();
            if (!text.isEmpty() && MetaFieldIndex(c.localName()) >= 0 &&
                !checkValue(group, c.localName(), text))
                fResult.slSkipped << QStringLiteral("%1 = %2: im Format 2013-02 nicht zulässig")
                                         .arg(pathOf(c), c.text().trimmed());
        }
    }

    void addKollektiv(const TXMLNode& source, int kind)
    {
        const TXMLNode list = HeaderChild(HeaderChild(root(), csDatenkollektive, true), csKennungen, true);
        // The list is new when the project had none: then Datenkollektive needs its values too.
        const TXMLNode collectives = list.parent();
        if (collectives.firstChildElement(csDatenstatus).isNull())
            set(collectives, csDatenkollektive, csDatenstatus, QStringLiteral("1"));
        if (collectives.firstChildElement(csErstellungsdatum).isNull())
            set(collectives, csDatenkollektive, csErstellungsdatum, TodayIso());

        QString wanted = value(source, csKennung);
        QString checked = wanted;
        if (!wanted.isEmpty() && !checkValue(csKollektiv, csKennung, checked)) {
            fResult.slSkipped
                << QStringLiteral("Kollektiv/Kennung = %1: im Format 2013-02 nicht zulässig").arg(wanted);
            wanted.clear();
        }
        const QString kennung = freeKennung(list, kind, wanted);
        if (!wanted.isEmpty() && kennung != wanted)
            fResult.slSkipped << QStringLiteral(
                                     "Kollektiv %1: die Kennung ist im Projekt schon vergeben; übernommen "
                                     "als %2")
                                     .arg(wanted, kennung);

        TXMLNode target = AddChildInOrder(list, csKollektiv);
        Prot0(QStringLiteral("AddNode %s"), {csKollektiv}, esDebug);
        set(target, csKollektiv, csKennung, kennung);
        set(target, csKollektiv, csKollektivart, QString::number(kind));
        const QString propertyName = KollektivPropertyName(kind);
        const TXMLNode props = AddChildInOrder(target, csKollektiveigenschaft);
        const TXMLNode property = AddChildInOrder(props, propertyName);
        const TXMLNode sourceProperty = child(child(source, csKollektiveigenschaft), propertyName);
        const QStringList children = KollektivChildren(propertyName);
        for (int i = 0; i < children.size(); ++i)
            if (!set(property, propertyName, children.at(i), value(sourceProperty, children.at(i))))
                set(property, propertyName, children.at(i), defaultProperty(kind, i));
        if (!set(target, csKollektiv, csRegelwerk, value(source, csRegelwerk)))
            set(target, csKollektiv, csRegelwerk, csDefaultRegelwerk);
        if (!set(target, csKollektiv, csBearbeitungsstand, value(source, csBearbeitungsstand)))
            set(target, csKollektiv, csBearbeitungsstand, TodayIso());
        set(target, csKollektiv, csKommentar, value(source, csKommentar));
    }

    TXMLDocument& fDoc;
    const TXMLImportFile& fFile;
    TImportResult& fResult;
};

} // namespace

QList<std::pair<TImportSection, QString>> ImportSections()
{
    return {{isLiegenschaft, QStringLiteral("Liegenschaft")},
            {isVerwaltung, QStringLiteral("Verwaltung")},
            {isGeometrie, QStringLiteral("Geometrie")},
            {isDatenkollektive, QStringLiteral("Datenkollektive")},
            {isKennungen, QStringLiteral("Kennungen")}};
}

bool ImportSectionsFromNames(const QStringList& names, unsigned& sections, QString* unknown)
{
    sections = 0;
    for (const QString& raw : names) {
        const QString name = raw.trimmed();
        if (name.isEmpty())
            continue;
        unsigned found = 0;
        if (name.compare(QLatin1String("Admindaten"), Qt::CaseInsensitive) == 0)
            found = isAdmindaten;
        else if (name.compare(QLatin1String("Kollektive"), Qt::CaseInsensitive) == 0)
            found = isKollektive;
        else if (name.compare(QLatin1String("alle"), Qt::CaseInsensitive) == 0)
            found = isAllSections;
        for (const auto& [section, text] : ImportSections())
            if (name.compare(text, Qt::CaseInsensitive) == 0)
                found = section;
        if (found == 0) {
            if (unknown)
                *unknown = name;
            return false;
        }
        sections |= found;
    }
    return true;
}

QList<std::pair<QString, int>> ImportCountList(const TImportCounts& c)
{
    return {{QStringLiteral("Zeilen insgesamt"), c.iNodes},
            {QStringLiteral("Datenkollektive"), c.iDK},
            {QStringLiteral("Kollektive"), c.iK},
            {QStringLiteral("Kennungen"), c.iKenn},
            {QStringLiteral("Stammdatenkollektive"), c.iSK},
            {QStringLiteral("Zustandsdatenkollektive"), c.iZK},
            {QStringLiteral("Hydraulikdatenkollektiv"), c.iHK},
            {QStringLiteral("Betriebsdatenkollektiv"), c.iBK},
            {QStringLiteral("Abwassertechnische Anlagen"), c.iAA},
            {QStringLiteral("Knoten"), c.iKnoten},
            {QStringLiteral("Kanten"), c.iKante},
            {QStringLiteral("Schächte"), c.iSchacht},
            {QStringLiteral("APs"), c.iAP},
            {QStringLiteral("Haltungen"), c.iHaltung},
            {QStringLiteral("Rinnen"), c.iRinne},
            {QStringLiteral("Gerinne"), c.iGerinne},
            {QStringLiteral("Bauwerke"), c.iBauwerk},
            {QStringLiteral("Geometrie-Punkte"), c.iPunkt}};
}

bool TXMLImportFile::ForeignVersion() const
{
    return !Format.sVersion.isEmpty() && Format.sVersion != csIsyVersion;
}

bool ReadImportFile(const QString& fileName, TXMLImportFile& file, QString* error, int* errorLine)
{
    Prot0(QStringLiteral("Lese Datei %s"), {fileName}, esProg);
    TXMLImportFile read;
    try {
        read.Doc.loadFromFile(fileName);
    } catch (const EXMLError& e) {
        const QString text = QStringLiteral("Die XML-Datei kann nicht gelesen werden: %1").arg(e.text());
        Prot0(text, esErr);
        if (error)
            *error = text;
        if (errorLine)
            *errorLine = e.line();
        return false;
    }
    read.sFile = fileName;
    read.Format = IsyFormatOf(read.Doc);
    if (read.Format.sRoot != csIdentifikation) {
        const QString text = QStringLiteral("Die Datei \"%1\" ist keine ISYBAU-XML-Datei (%2).")
                                 .arg(QDir::toNativeSeparators(fileName), IsyFormatText(read.Format));
        Prot0(text, esErr);
        if (error)
            *error = text;
        if (errorLine)
            *errorLine = 0;
        return false;
    }
    countElements(read.Doc.root(), read.Counts);
    scanHeader(read.Doc.root(), read);
    const TXMLNode kennungen = child(child(read.Doc.root(), csDatenkollektive), csKennungen);
    for (TXMLNode k = kennungen.firstChildElement(csKollektiv); k; k = k.nextSiblingElement(csKollektiv))
        read.Kollektive.append({value(k, csKennung), GetChildInt(k, csKollektivart), value(k, csKommentar)});
    read.uSections = sectionsWithValues(read);
    file = std::move(read);
    return true;
}

QStringList ImportSummary(const TXMLImportFile& file)
{
    QStringList lines;
    if (file.IsEmpty())
        return lines;
    lines << QStringLiteral("Datei : %1").arg(QDir::toNativeSeparators(file.sFile));
    const QString version = file.Format.sVersion.isEmpty() ? QStringLiteral("(keine)") : file.Format.sVersion;
    lines << (file.ForeignVersion()
                  ? QStringLiteral("Version : %1 (wird nicht übernommen; das Projekt bleibt %2)")
                        .arg(version, csIsyVersion)
                  : QStringLiteral("Version : %1").arg(version));
    const TXMLNode root = HeaderRoot(file.Doc);
    const TXMLNode admin = child(root, csAdmindaten);
    for (TMetaParent parent : {mpLiegenschaft, mpVerwaltung, mpGeometrie}) {
        const QString group = csMetaParents[parent];
        const qsizetype count = lines.size();
        for (const TMetaFieldDef& def : MetaFieldDefs())
            if (def.uParent == parent)
                if (const QString text = value(child(admin, group), def.svElement.toString());
                    !text.isEmpty())
                    lines << QStringLiteral("%1 : %2 = %3").arg(group, def.svElement, text);
        if (lines.size() == count)
            lines << QStringLiteral("%1 : (leer)").arg(group);
    }
    const TXMLNode collectives = child(root, csDatenkollektive);
    const qsizetype count = lines.size();
    for (const QString& name : {csDatenstatus, csErstellungsdatum, csKommentar})
        if (const QString text = value(collectives, name); !text.isEmpty())
            lines << QStringLiteral("Datenkollektive : %1 = %2").arg(name, text);
    if (lines.size() == count)
        lines << QStringLiteral("Datenkollektive : (leer)");
    for (const TImportKollektiv& k : file.Kollektive)
        lines << QStringLiteral("Kollektiv : %1 (Kollektivart %2) %3")
                     .arg(k.sKennung, QString::number(k.iKollektivart), k.sKommentar)
                     .trimmed();
    for (const QString& path : file.slUnknown)
        lines << QStringLiteral("Nicht im Format 2013-02, wird nicht übernommen : %1").arg(path);
    for (const QString& v : file.slInvalid)
        lines << QStringLiteral("Im Format 2013-02 nicht zulässig, wird nicht übernommen : %1").arg(v);
    return lines;
}

TImportResult ImportXMLHeader(TXMLDocument& doc, const TXMLImportFile& file, unsigned sections)
{
    TImportResult result;
    if (file.IsEmpty()) {
        result.sRefused = QStringLiteral("Es ist keine XML-Datei eingelesen.");
        return result;
    }
    // The root and its Version are made only when something is written.
    TImporter importer(doc, file, result);
    importer.admin(sections & isAdmindaten);
    if ((sections & isDatenkollektive) && (file.uSections & isDatenkollektive))
        importer.datenkollektive();
    if (sections & isKennungen)
        importer.kennungen();
    for (const QString& path : file.slUnknown)
        result.slSkipped << QStringLiteral("%1: nicht im Format 2013-02; nicht übernommen").arg(path);
    if (file.ForeignVersion())
        result.slSkipped << QStringLiteral("Version %1: nicht übernommen; das Projekt bleibt %2")
                                .arg(file.Format.sVersion, ReadVersion(doc));
    for (const QString& line : std::as_const(result.slChanged))
        Prot0(QStringLiteral("XML-Import: %s"), {line}, esProg);
    for (const QString& line : std::as_const(result.slSkipped))
        Prot0(QStringLiteral("XML-Import: %s"), {line}, esProg);
    result.bDone = true;
    return result;
}

TImportResult ImportXMLHeader(TdmXML& dm, const TXMLImportFile& file, unsigned sections)
{
    QString reason;
    if (dm.ReadOnly())
        reason = dm.ReadOnlyReason();
    else if (dm.LoadFailed())
        reason = QStringLiteral("Die XML-Datei des Projekts konnte nicht gelesen werden (%1); es wird nichts "
                                "übernommen.")
                     .arg(dm.LoadError());
    if (!reason.isEmpty()) {
        TImportResult result;
        result.sRefused = reason;
        MeldungProt0(reason, mtWarnung);
        return result;
    }
    return ImportXMLHeader(dm.XMLDoc, file, sections);
}
