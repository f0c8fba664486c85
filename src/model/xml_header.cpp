/*
 * Reads and writes the header of an ISYBAU document: Identifikation with its Version, Admindaten
 * and the collection-wide part of Datenkollektive with the Kennungen list. Most lookups go through
 * HeaderRoot and HeaderChild, and both pass a null node on, so readers of a document without the
 * root get empty values instead of new elements. Writers fill blank input with defaults (the
 * program's version, status "1", today, rule set "2", a free Kennung, default properties) and
 * insert new elements with AddChildInOrder. The namespace settings decide the root's prefix and
 * declaration. CompleteHeader adds only what is missing and reports each addition as a line for
 * the log.
 */
#include "model/xml_header.h"

#include "frame/conversions.h"
#include "frame/log.h"
#include "model/xml_document.h"
#include "settings/para.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <QSet>

namespace {

// Element names of the header. They are compared by name through firstChildElement, so a prefixed
// root keeps its children findable only as far as TXMLNode's lookup allows.
const QString csIdentifikation = QStringLiteral("Identifikation");
const QString csVersion = QStringLiteral("Version");
const QString csAdmindaten = QStringLiteral("Admindaten");
const QString csLiegenschaft = QStringLiteral("Liegenschaft");
const QString csVerwaltung = QStringLiteral("Verwaltung");
const QString csGeometrie = QStringLiteral("Geometrie");
const QString csCRSHoehe = QStringLiteral("CRSHoehe");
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
// The rule set a collective gets when none is given.
const QString csDefaultRegelwerk = QStringLiteral("2");

// The order of this table is the order of the value lists that ReadMeta returns and WriteMeta
// takes, and MetaFieldIndex returns positions in it. svElement is the name the document uses.
// svLabel is only shown, so the two may differ in spelling.
const TMetaFieldDef caMetaFields[] = {
    {u"edLiegenschaftsnummer", u"Liegenschaftsnummer", u"Liegenschaftsnummer", mpLiegenschaft, u"String", 20, u"",
     u"Nummer der Liegenschaft, zu der die Daten gehören (Pflichtangabe).\nBei Liegenschaften des Bundes die "
     u"Liegenschaftsnummer des Liegenschaftsverzeichnisses, sonst die Nummer, unter der der Eigentümer die "
     u"Liegenschaft führt.",
     true, false},
    {u"edObjektnummer", u"Objektnummer", u"Objektnummer", mpLiegenschaft, u"String", 4, u"",
     u"Objektnummer gem. BW-Schlüssel (4-stellig)", false, false},
    {u"edLiegenschaftsbezeichnung", u"Liegenschaftsbezeichnung", u"Liegenschaftsbezeichnung", mpLiegenschaft,
     u"String", 40, u"", u"Liegenschaftsbezeichnung", true, false},
    {u"edLiegenschaftsstrasse", u"Liegenschaftstrasse", u"Liegenschaftsstrasse", mpLiegenschaft, u"String", 40, u"",
     u"Straße und Hausnummer der Liegenschaft", false, false},
    {u"edLiegenschaftsPLZ", u"LiegenschaftPLZ", u"LiegenschaftsPLZ", mpLiegenschaft, u"String", 5, u"",
     u"Postleitzahl der Liegenschaft", false, false},
    {u"edLiegenschaftsort", u"Liegenschaftort", u"Liegenschaftsort", mpLiegenschaft, u"String", 40, u"",
     u"Ort der Liegenschaft", false, false},
    {u"edLiegenschaftsnutzung", u"Liegenschaftnutzung", u"Liegenschaftsnutzung", mpLiegenschaft, u"Token", 0, u"",
     u"Freie Bemerkung zur Nutzung der Liegenschaft z.B.: Flugplatz, Krankenhaus", false, false},
    {u"edZustaendigkeit", u"Zuständigkeit", u"Zustaendigkeit", mpVerwaltung, u"Integer", 1, u"M103",
     u"Zuständigkeit für die Liegenschaft", false, false},
    {u"edDienststelleVerwaltend", u"Dienststelle", u"DienststelleVerwaltend", mpVerwaltung, u"String", 40, u"",
     u"verwaltende Dienststelle der Mittelinstanz (z.B. KompZ BauMgmt oder Landesamt für Straßenbau", false, false},
    {u"edDienststelleHausverwaltend", u"Hausverwaltende Dienststelle", u"DienststelleHausverwaltend", mpVerwaltung,
     u"String", 40, u"", u"Hauverwaltende Dienststelle (z.B. BwDLZ)", false, false},
    {u"edDienststelleBauaufsicht", u"Bauaufsichtführende Ebene", u"DienststelleBauaufsicht", mpVerwaltung,
     u"String", 40, u"", u"Bauaufsichtführende Ebene (z.B. OFD)", false, false},
    // Part of the format's administrative data, so a file's value is shown and kept.
    {u"edDienststelleBaudurchfuehrung", u"Baudurchführende Dienststelle", u"DienststelleBaudurchfuehrung",
     mpVerwaltung, u"String", 40, u"", u"Dienststelle der baudurchführenden Ebene (z.B. Staatliches Baumanagement)",
     false, false},
    {u"edNummerDienststelleBaudurchfuehrung", u"Nummer der Dienststelle", u"NummerDienststelleBaudurchfuehrung",
     mpVerwaltung, u"String", 5, u"",
     u"Nummer der Dienststelle der Baudurchführenden Ebene gem. RBBau", false, false},
    {u"edZustaendigkeitsbereich", u"Zuständigkeitsbereich", u"Zustaendigkeitsbereich", mpVerwaltung, u"String", 10,
     u"",
     u"Der Zuständigkeitsbereich versteht sich als Angabe des Sachgebiets bzw. des Sachbearbeiters, z.B. 60.3.",
     false, false},
    {u"edAktenzeichen", u"Aktenzeichen", u"Aktenzeichen", mpVerwaltung, u"String", 15, u"", u"Aktenzeichen", false,
     false},
    {u"edAbwasserbeseitigungspflicht", u"Abwasserbeseitigungspflicht", u"Abwasserbeseitigungspflicht", mpVerwaltung,
     u"Integer", 1, u"M105", u"Zuständigkeit für die Abwasserbeseitigungspflicht", false, false},
    {u"edWasserbehoerde", u"Wasserbehörde", u"Wasserbehoerde", mpVerwaltung, u"String", 40, u"",
     u"zuständige Wasserbehörde", false, false},
    {u"edAblaufEinleitungsgenehmigung", u"Ablauf Einleitungsgenehmigung", u"AblaufEinleitungsgenehmigung",
     mpVerwaltung, u"Date", 10, u"", u"Ablauf der Einleitungsgenehmigung. Datum im Format JJJJ-MM-TT", false, true},
    {u"edKommentar", u"Kommentar", u"Kommentar", mpVerwaltung, u"Token", 0, u"",
     u"freie Bemerkung zu den administrativen Daten", false, false},
    {u"edCRSHoehe", u"CRSHoehe", u"CRSHoehe", mpGeometrie, u"String", 20, u"",
     u"Bezeichnung des Höhenbezugssystems aller Höhenangaben der Datei.\nAufbau: Land_Höhennetz_Höhenart, z.B. "
     u"DE_DHHN92_NH (Normalhöhen im DHHN92) oder DE_DHHN2016_NH.",
     false, false},
};

// Number of table rows. It is the length of a complete value list.
constexpr qsizetype ciMetaCount = qsizetype(std::size(caMetaFields));

// Maps a parent group to its element below Admindaten. A value outside the three enumerators gives
// an empty name.
QString metaParentName(TMetaParent parent)
{
    switch (parent) {
    case mpLiegenschaft:
        return csLiegenschaft;
    case mpVerwaltung:
        return csVerwaltung;
    case mpGeometrie:
        return csGeometrie;
    }
    return QString();
}

// Path Identifikation/Datenkollektive/Kennungen. Without `create`, the result is null as soon as
// any step is missing, and a null root propagates through HeaderChild.
TXMLNode kennungenOf(const TXMLDocument& doc, bool create)
{
    const TXMLNode root = HeaderRoot(doc);
    return HeaderChild(HeaderChild(root, csDatenkollektive, create), csKennungen, create);
}

// A Kollektiv without Kollektivart reads as 0, which FindKollektiv's `anyBelowOne` and
// CompleteHeader's kind check rely on.
int kollektivArt(const TXMLNode& kollektiv)
{
    return GetChildInt(kollektiv, csKollektivart);
}

// The kind of the property element a collective holds; 0 without one.
int propertyKind(const TXMLNode& kollektiv)
{
    // Checks the kinds in the order 1 to 4, not in document order. A Kollektiveigenschaft holding
    // both Zustandsdaten and Stammdaten reports 1.
    const TXMLNode props = kollektiv.firstChildElement(csKollektiveigenschaft);
    for (int kind = ciKollektivStamm; kind <= ciKollektivBetrieb; ++kind)
        if (!props.firstChildElement(KollektivPropertyName(kind)).isNull())
            return kind;
    return 0;
}

// A property that the user left open: the master data default to a full survey (type 1 with
// construction and geometry data), the other kinds to their first property.
QString defaultProperty(int kind, int index)
{
    // The index is a position in KollektivChildren of the kind's property group. For master data,
    // positions 0 to 2 (Stammdatentyp, Bautechnik, Geometrie) give "1" and Sanierung and Umfeld
    // give "0". For Hydraulikdaten, only Verfahren gives "1".
    const bool on = kind == ciKollektivStamm ? index < 3 : index == 0;
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The default Kennung of a kind, or the next free one of its prefix when another collective
// than `except` already uses it (Kennung is the key of the list).
QString freeKennung(const TXMLDocument& doc, int kind, const TXMLNode& except = TXMLNode())
{
    // A kind without a default Kennung (0, 5 …) borrows the master-data one, so it numbers under
    // that prefix.
    const QString base = DefaultKennung(kind).isEmpty() ? DefaultKennung(ciKollektivStamm) : DefaultKennung(kind);
    // Kennungen of all other collectives. Excluding `except` lets a collective keep its own
    // default Kennung when it is re-completed.
    QSet<QString> used;
    const TXMLNode kennungen = kennungenOf(doc, false);
    for (TXMLNode k = kennungen.firstChildElement(csKollektiv); k; k = k.nextSiblingElement(csKollektiv))
        if (k != except)
            used.insert(GetChildStr(k, csKennung).trimmed());
    // The first three characters of the default are the prefix. The loop tries n = 1 upward, so
    // the default itself wins when free. With STA01 and STA02 taken, n = 3 gives the result.
    const QString prefix = base.left(3);
    for (int n = 1; n < 100; ++n) {
        const QString candidate = prefix + IntegerToZeroString(n, 2);
        if (!used.contains(candidate))
            return candidate;
    }
    // When all 99 numbers are taken, the default is returned even though another collective uses
    // it.
    return base;
}

// Adds the mandatory children a collective lacks, in schema order, and returns whether it
// added any. A collective without any property gets the properties of `kind`; a present
// property element gets its missing children.
bool completeKollektiv(TXMLNode kollektiv, int kind, const QString& kennung)
{
    // `added` is the return value. Each helper call that creates something sets it.
    bool added = false;
    // Leaves an existing child untouched and skips an empty value. An empty `kennung` therefore
    // means "keep whatever Kennung is there", which CompleteHeader uses.
    auto missing = [&added](TXMLNode parent, const QString& name, const QString& value) {
        if (!parent.firstChildElement(name).isNull() || value.isEmpty())
            return;
        SetChildStr(parent, name, value);
        added = true;
    };
    // Kennung and Kollektivart come first, then the property block, then Regelwerk and
    // Bearbeitungsstand. The placement itself comes from the insert helpers, not from this order
    // of calls.
    missing(kollektiv, csKennung, kennung);
    missing(kollektiv, csKollektivart, QString::number(kind));
    TXMLNode props = kollektiv.firstChildElement(csKollektiveigenschaft);
    if (props.isNull()) {
        props = AddChildInOrder(kollektiv, csKollektiveigenschaft);
        added = true;
    }
    // When a property element of another kind is already present, that kind's children are
    // completed, not those of `kind`. A Kollektivart 1 holding Zustandsdaten gets Inspektion "1",
    // Dichtheit "0" and Film "0".
    int kindOfProperty = propertyKind(kollektiv);
    if (kindOfProperty == 0) {
        kindOfProperty = kind;
        AddChildInOrder(props, KollektivPropertyName(kind));
        added = true;
    }
    const QString group = KollektivPropertyName(kindOfProperty);
    const TXMLNode property = props.firstChildElement(group);
    const QStringList children = KollektivChildren(group);
    for (int i = 0; i < children.size(); ++i)
        missing(property, children.at(i), defaultProperty(kindOfProperty, i));
    missing(kollektiv, csRegelwerk, csDefaultRegelwerk);
    missing(kollektiv, csBearbeitungsstand, TodayIso());
    return added;
}

} // namespace

TXMLNamespaceSetting XMLNamespaceSetting()
{
    TXMLNamespaceSetting setting;
    // Without a loaded settings object Para, the namespace is written with no prefix. An empty
    // configured URI also falls back to csXMLNamespaceURI.
    setting.bWrite = Para ? Para->bWriteXMLNS : true;
    setting.sPrefix = Para ? Para->sXMLPrefix.trimmed() : QString();
    setting.sURI = Para && !Para->sXMLNamespaceURI.isEmpty() ? Para->sXMLNamespaceURI
                                                             : QString::fromLatin1(csXMLNamespaceURI);
    return setting;
}

QString TodayIso()
{
    return DateToStrMySQL2(Now());
}

// `ok` is set to true first, so the early return for empty text reports success.
QString DocDate(const QString& typed, bool* ok)
{
    if (ok)
        *ok = true;
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return QString();
    // The ISO form is checked for a real calendar date. "2026-02-30" matches the pattern but fails
    // QDate, and it then ends with an empty result and false without being passed to StringToDate.
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const QRegularExpressionMatch match = iso.match(text);
    if (match.hasMatch()) {
        if (QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()).isValid())
            return text;
    } else if (const TDateTime date = StringToDate(text); date != 0.0) {
        return DateToStrMySQL2(date);
    }
    if (ok)
        *ok = false;
    return QString();
}

// ---- finding and creating ----------------------------------------------------------------

TXMLNode HeaderRoot(const TXMLDocument& doc)
{
    return doc.topLevelElement(csIdentifikation);
}

TXMLNode CreateHeaderRoot(TXMLDocument& doc)
{
    const TXMLNamespaceSetting ns = XMLNamespaceSetting();
    // The prefix is used only while the namespace is written. With prefix "isy", the root is named
    // "isy:Identifikation" and bound to the settings' URI. With writing off, the root is plain and
    // has no namespace.
    const QString name = ns.bWrite && !ns.sPrefix.isEmpty() ? ns.sPrefix + QLatin1Char(':') + csIdentifikation
                                                             : csIdentifikation;
    return doc.createRoot(name, ns.bWrite ? ns.sURI : QString());
}

TXMLNode HeaderChild(TXMLNode parent, const QString& name, bool create)
{
    // A null parent gives a null child even with `create`, which is what lets the nested calls in
    // kennungenOf and the readers run on a document without a root.
    if (parent.isNull())
        return TXMLNode();
    TXMLNode child = parent.firstChildElement(name);
    if (child.isNull() && create) {
        child = AddChildInOrder(parent, name);
        Prot0(QStringLiteral("AddNode %s"), {name}, esDebug);
    }
    return child;
}

// ---- format version ------------------------------------------------------------------------

namespace {

bool isOurVersion(const QString& version)
{
    // Empty Version, the program's own version and every version starting with "2006" count as
    // editable. "2017-07" does not.
    return version.isEmpty() || version == csIsyVersion || version.startsWith(QLatin1String("2006"));
}

} // namespace

TIsyFormat IsyFormatOf(const TXMLDocument& doc)
{
    TIsyFormat format;
    const TXMLNode root = doc.root();
    format.sRoot = root.localName();
    format.sNamespace = root.namespaceURI();
    format.sVersion = GetChildStr(root, csVersion).trimmed();
    // The root's namespace is accepted when it is absent, the format's own URI or the URI from the
    // settings.
    const bool ourNamespace = format.sNamespace.isEmpty() ||
                              format.sNamespace == QLatin1String(csXMLNamespaceURI) ||
                              format.sNamespace == XMLNamespaceSetting().sURI;
    // A document with no root is editable, so a new document can get its header written.
    format.bEditable =
        root.isNull() || (format.sRoot == csIdentifikation && ourNamespace && isOurVersion(format.sVersion));
    return format;
}

QString IsyFormatText(const TIsyFormat& format)
{
    // A foreign root is named by its local name.
    if (format.sRoot != csIdentifikation)
        return QStringLiteral("kein ISYBAU-Format (Wurzelelement \"%1\")").arg(format.sRoot);
    QString text = format.sVersion.isEmpty() ? QStringLiteral("ein unbekanntes ISYBAU-Format")
                                             : QStringLiteral("das ISYBAU-Format %1").arg(format.sVersion);
    // A foreign version explains itself; our version in a foreign namespace needs the namespace.
    if (!format.sNamespace.isEmpty() && format.sNamespace != QLatin1String(csXMLNamespaceURI) &&
        isOurVersion(format.sVersion))
        text += QStringLiteral(" (Namensraum \"%1\")").arg(format.sNamespace);
    return text;
}

QString ForeignFormatMessage(const QString& fileName, const TIsyFormat& format)
{
    // The file path is shown with the platform's separators. The third argument is the version
    // this program writes.
    return QStringLiteral("Die Datei \"%1\" hat %2. Drenova bearbeitet ISYBAU %3; die Datei wird angezeigt, aber "
                          "nicht verändert oder überschrieben.")
        .arg(QDir::toNativeSeparators(fileName), IsyFormatText(format), csIsyVersion);
}

// ---- Identifikation ----------------------------------------------------------------------

QString ReadVersion(const TXMLDocument& doc)
{
    return GetChildStr(HeaderRoot(doc), csVersion);
}

void WriteIdentifikation(TXMLDocument& doc, const QString& version)
{
    // Unlike WriteDatenkollektive, this creates the root for an empty document, so it can be the
    // first writer called.
    TXMLNode root = HeaderRoot(doc);
    if (root.isNull())
        root = CreateHeaderRoot(doc);
    const TXMLNamespaceSetting ns = XMLNamespaceSetting();
    // The declaration is made on every call while writing is on. StammdatenkollektivForObjects
    // instead checks for an existing identical declaration first.
    if (ns.bWrite)
        root.declareNamespace(ns.sPrefix, ns.sURI);
    const QString text = version.trimmed();
    SetChildStr(root, csVersion, text.isEmpty() ? csIsyVersion.toString() : text);

    // One duplicate per call, as a file may carry a second Version from an older program.
    int versions = 0;
    int index = 0;
    for (TXMLNode child = root.firstChildElement(); child; child = child.nextSiblingElement(), ++index) {
        Prot0(child.name(), esDebug);
        if (child.localName() == csVersion && ++versions == 2) {
            root.removeChild(child);
            Prot0(QStringLiteral("Doppelten Node %s [%i] gelöscht"), {root.name(), index}, esProg);
            break;
        }
    }
}

// ---- Admindaten ------------------------------------------------------------------------

std::span<const TMetaFieldDef> MetaFieldDefs()
{
    return caMetaFields;
}

int MetaFieldIndex(QStringView element)
{
    // Linear search by element name. -1 for a name that is not in the table.
    for (qsizetype i = 0; i < ciMetaCount; ++i)
        if (caMetaFields[i].svElement == element)
            return int(i);
    return -1;
}

QStringList ReadMeta(TXMLDocument& doc, bool create)
{
    QStringList values;
    // With `create` false and no Admindaten, every lookup below runs on a null element, and the
    // list still gets one entry per table row.
    const TXMLNode admin = HeaderChild(HeaderRoot(doc), csAdmindaten, create);
    for (const TMetaFieldDef& def : caMetaFields) {
        const TXMLNode parent = admin.firstChildElement(metaParentName(def.uParent));
        values.append(GetChildStr(parent, def.svElement.toString()));
    }
    return values;
}

void WriteMeta(TXMLDocument& doc, const QStringList& values)
{
    TXMLNode root = HeaderRoot(doc);
    if (root.isNull())
        root = CreateHeaderRoot(doc);
    TXMLNode admin = HeaderChild(root, csAdmindaten, true);
    // The groups are handled one by one. Each pass scans the whole table for the rows of that
    // group.
    for (TMetaParent parent : {mpLiegenschaft, mpVerwaltung, mpGeometrie}) {
        bool anyValue = false;
        // QStringList::value gives an empty string past the end, so a short list counts as empty
        // values for the trailing rows.
        for (qsizetype i = 0; i < ciMetaCount; ++i)
            if (caMetaFields[i].uParent == parent && !values.value(i).trimmed().isEmpty())
                anyValue = true;
        // Liegenschaft is required; the others exist only with a value.
        TXMLNode element = HeaderChild(admin, metaParentName(parent), parent == mpLiegenschaft || anyValue);
        if (element.isNull())
            continue;
        // Every row of the group is written, including empty ones, so a value cleared by the user
        // is cleared in the document too.
        for (qsizetype i = 0; i < ciMetaCount; ++i)
            if (caMetaFields[i].uParent == parent)
                SetChildStr(element, caMetaFields[i].svElement.toString(), values.value(i).trimmed());
        // Geometrie consists of its required CRSHoehe: without it the element goes too.
        if (parent == mpGeometrie && element.childElementCount() == 0)
            admin.removeChild(element);
    }
}

// ---- Datenkollektive ---------------------------------------------------------------------

TDatenkollektiveValues ReadDatenkollektive(const TXMLDocument& doc)
{
    // Without Datenkollektive, the three values come back empty and nothing is created.
    const TXMLNode collectives = HeaderChild(HeaderRoot(doc), csDatenkollektive, false);
    return {GetChildStr(collectives, csDatenstatus), GetChildStr(collectives, csErstellungsdatum),
            GetChildStr(collectives, csKommentar)};
}

void WriteDatenkollektive(TXMLDocument& doc, const TDatenkollektiveValues& values)
{
    // Without a root nothing is written, so WriteIdentifikation or WriteMeta must have created the
    // root first for a new document.
    const TXMLNode root = HeaderRoot(doc);
    if (root.isNull())
        return;
    const TXMLNode collectives = HeaderChild(root, csDatenkollektive, true);
    const QString status = values.sDatenstatus.trimmed();
    const QString date = values.sErstellungsdatum.trimmed();
    SetChildStr(collectives, csDatenstatus, status.isEmpty() ? QStringLiteral("1") : status);
    SetChildStr(collectives, csErstellungsdatum, date.isEmpty() ? TodayIso() : date);
    // Kommentar has no default, so an empty comment is written as empty.
    SetChildStr(collectives, csKommentar, values.sKommentar.trimmed());
}

// ---- Kennungen -----------------------------------------------------------------------------

QString DefaultKennung(int kind)
{
    switch (kind) {
    case ciKollektivStamm:
        return QStringLiteral("STA01");
    case ciKollektivZustand:
        return QStringLiteral("ZUS01");
    case ciKollektivHydraulik:
        return QStringLiteral("HYD01");
    case ciKollektivBetrieb:
        return QStringLiteral("BET01");
    default:
        return QString();
    }
}

QString KollektivPropertyName(int kind)
{
    switch (kind) {
    case ciKollektivStamm:
        return QStringLiteral("Stammdaten");
    case ciKollektivZustand:
        return QStringLiteral("Zustandsdaten");
    case ciKollektivHydraulik:
        return QStringLiteral("Hydraulikdaten");
    case ciKollektivBetrieb:
        return QStringLiteral("Betriebsdaten");
    default:
        return QString();
    }
}

QString KollektivDataName(int kind)
{
    const QString property = KollektivPropertyName(kind);
    // Example: kind 3 gives "Hydraulikdatenkollektiv", the element name CompleteHeader searches
    // for below Datenkollektive.
    return property.isEmpty() ? QString() : property + QStringLiteral("kollektiv");
}

// The position of a name in these lists is the index that defaultProperty takes. Reordering a list
// changes which properties default to "1".
QStringList KollektivChildren(QStringView group)
{
    if (group == csKollektiv)
        return {csKennung, csKollektivart, csRegelwerk, csBearbeitungsstand, csKommentar};
    if (group == u"Stammdaten")
        return {QStringLiteral("Stammdatentyp"), QStringLiteral("Bautechnik"), QStringLiteral("Geometrie"),
                QStringLiteral("Sanierung"), QStringLiteral("Umfeld")};
    if (group == u"Zustandsdaten")
        return {QStringLiteral("Inspektion"), QStringLiteral("Dichtheit"), QStringLiteral("Film")};
    if (group == u"Hydraulikdaten")
        return {QStringLiteral("Verfahren"), QStringLiteral("Rechennetz"), QStringLiteral("Gebiet"),
                QStringLiteral("Flaechen"),  QStringLiteral("Belastung"),  QStringLiteral("Berechnung")};
    if (group == u"Betriebsdaten")
        return {QStringLiteral("Beobachtung")};
    return {};
}

TXMLNode FindKollektiv(const TXMLDocument& doc, int kind, bool anyBelowOne)
{
    const TXMLNode kennungen = kennungenOf(doc, false);
    // Returns the first match in document order. With `anyBelowOne`, a Kollektiv without
    // Kollektivart that stands before the one of `kind` wins.
    for (TXMLNode k = kennungen.firstChildElement(csKollektiv); k; k = k.nextSiblingElement(csKollektiv)) {
        const int art = kollektivArt(k);
        if (art == kind || (anyBelowOne && art < 1))
            return k;
    }
    return TXMLNode();
}

TKollektivValues ReadKollektiv(const TXMLNode& kollektiv)
{
    TKollektivValues values;
    if (kollektiv.isNull())
        return values;
    // Every Kollektiv-level key is present, even for a missing child (empty text). Property keys
    // appear only for property elements that exist. A collective with Stammdaten gives keys such
    // as "Kollektiv/Kennung" and "Stammdaten/Umfeld".
    const QString group = csKollektiv + QLatin1Char('/');
    for (const QString& name : KollektivChildren(csKollektiv))
        values.insert(group + name, GetChildStr(kollektiv, name));
    const TXMLNode props = kollektiv.firstChildElement(csKollektiveigenschaft);
    for (int kind = ciKollektivStamm; kind <= ciKollektivBetrieb; ++kind) {
        const QString name = KollektivPropertyName(kind);
        const TXMLNode property = props.firstChildElement(name);
        if (property.isNull())
            continue;
        for (const QString& child : KollektivChildren(name))
            values.insert(name + QLatin1Char('/') + child, GetChildStr(property, child));
    }
    return values;
}

bool HasKollektivProperty(const TXMLNode& kollektiv)
{
    return propertyKind(kollektiv) != 0;
}

TXMLNode StammdatenkollektivForObjects(TXMLDocument& doc)
{
    TXMLNode root = HeaderRoot(doc);
    if (root.isNull())
        return TXMLNode();
    const TXMLNamespaceSetting ns = XMLNamespaceSetting();
    // Declares the namespace only when the root does not already carry exactly this prefix and URI
    // pair.
    if (ns.bWrite && !root.namespaceDeclarations().contains({ns.sPrefix, ns.sURI}))
        root.declareNamespace(ns.sPrefix, ns.sURI);
    const QString dk = QStringLiteral("Datenkollektive");
    // Datenkollektive is looked up first by name and then in no namespace. A document whose
    // children carry an empty namespace declaration is still found instead of getting a second
    // Datenkollektive.
    TXMLNode collectives = root.firstChildElement(dk);
    if (collectives.isNull())
        collectives = root.firstChildElementNS(QString(), dk);
    if (collectives.isNull()) {
        collectives = AddChildInOrder(root, dk);
        Prot0(QStringLiteral("AddNode %s"), {dk}, esDebug);
    }
    const QString sk = QStringLiteral("Stammdatenkollektiv");
    TXMLNode stamm = collectives.firstChildElement(sk);
    const bool created = stamm.isNull();
    if (created) {
        stamm = AddChildInOrder(collectives, sk);
        Prot0(QStringLiteral("AddNode %s"), {sk}, esDebug);
    }
    // What an existing collective says of itself stays.
    if (created || stamm.firstChildElement(QStringLiteral("Kennung")).isNull()) {
        constexpr int ciBeschreibungLen = 100;
        QString kennung;
        QString beschreibung;
        // The Kennung and the comment come from the first Kollektiv of kind 1 in Kennungen. When
        // that Kollektiv has an empty Kennung, the default is used instead.
        GetStammdatenKollektivKennung(doc, ciKollektivStamm, kennung, beschreibung);
        SetChildStr(stamm, QStringLiteral("Kennung"), kennung.isEmpty() ? DefaultKennung(ciKollektivStamm) : kennung);
        if (created)
            SetChildStr(stamm, QStringLiteral("Beschreibung"), AllTrim(beschreibung).left(ciBeschreibungLen));
    }
    return stamm;
}

TXMLNode EnsureStammdatenKollektiv(TXMLDocument& doc)
{
    if (HeaderRoot(doc).isNull())
        return TXMLNode();
    // FindKollektiv is called without `anyBelowOne`, so a Kollektiv without Kollektivart is not
    // taken as the master-data one, and a new one is appended beside it.
    TXMLNode kollektiv = FindKollektiv(doc, ciKollektivStamm);
    if (kollektiv.isNull()) {
        const QString kennung = freeKennung(doc, ciKollektivStamm);
        kollektiv = AddChildInOrder(kennungenOf(doc, true), csKollektiv);
        Prot0(QStringLiteral("AddNode %s"), {csKollektiv}, esDebug);
        completeKollektiv(kollektiv, ciKollektivStamm, kennung);
    } else if (!HasKollektivProperty(kollektiv)) {
        // An existing master-data Kollektiv without properties gets the defaults. A free Kennung
        // is passed only for the case that it lacks one; an existing Kennung stays.
        completeKollektiv(kollektiv, ciKollektivStamm, freeKennung(doc, ciKollektivStamm, kollektiv));
    }
    return kollektiv;
}

TXMLNode WriteKollektiv(TXMLDocument& doc, int kind, TKollektivValues values)
{
    if (HeaderRoot(doc).isNull())
        return TXMLNode();
    // Reuses the first Kollektiv of `kind` or, failing that, one without Kollektivart. Otherwise a
    // new one is appended to Kennungen, which is created when missing.
    TXMLNode kollektiv = FindKollektiv(doc, kind, true);
    if (kollektiv.isNull()) {
        kollektiv = AddChildInOrder(kennungenOf(doc, true), csKollektiv);
        Prot0(QStringLiteral("AddNode %s"), {csKollektiv}, esDebug);
    }
    // Fills only keys that are missing or blank in the caller's values. `values` is a copy, so the
    // caller's hash is not changed.
    auto fill = [&values](const QString& key, const QString& value) {
        if (values.value(key).trimmed().isEmpty())
            values.insert(key, value);
    };
    const QString group = csKollektiv + QLatin1Char('/');
    // The reused Kollektiv is excluded, so it can keep its own kind's default Kennung.
    fill(group + csKennung, freeKennung(doc, kind, kollektiv));
    fill(group + csKollektivart, QString::number(kind));
    fill(group + csRegelwerk, csDefaultRegelwerk);
    fill(group + csBearbeitungsstand, TodayIso());
    // Every Kollektiv-level child is written. A Kommentar absent from `values` is written empty.
    for (const QString& name : KollektivChildren(csKollektiv))
        SetChildStr(kollektiv, name, values.value(group + name).trimmed());

    const QString propertyName = KollektivPropertyName(kind);
    // A kind outside 1 to 4 gets its Kollektiv values but no Kollektiveigenschaft.
    if (propertyName.isEmpty())
        return kollektiv;
    const TXMLNode props = HeaderChild(kollektiv, csKollektiveigenschaft, true);
    const TXMLNode property = HeaderChild(props, propertyName, true);
    const QStringList children = KollektivChildren(propertyName);
    // Only the property group of `kind` is written. Property elements of other kinds already
    // present stay untouched.
    for (int i = 0; i < children.size(); ++i) {
        const QString key = propertyName + QLatin1Char('/') + children.at(i);
        fill(key, defaultProperty(kind, i));
        SetChildStr(property, children.at(i), values.value(key).trimmed());
    }
    return kollektiv;
}

bool HasKollektiv(const TXMLDocument& doc)
{
    return !kennungenOf(doc, false).firstChildElement(csKollektiv).isNull();
}

bool GetStammdatenKollektivKennung(const TXMLDocument& doc, int kind, QString& kennung, QString& beschreibung)
{
    const TXMLNode kollektiv = FindKollektiv(doc, kind);
    if (kollektiv.isNull()) {
        kennung = DefaultKennung(ciKollektivStamm);
        beschreibung.clear();
    } else {
        kennung = GetChildStr(kollektiv, csKennung);
        beschreibung = GetChildStr(kollektiv, csKommentar);
    }
    // Always returns false. The result sits in the two out-parameters.
    return false;
}

QStringList CompleteHeader(TXMLDocument& doc, bool fillKollektive)
{
    QStringList added;
    const TXMLNode root = HeaderRoot(doc);
    if (root.isNull())
        return added;
    // Creates a missing element and records its path.
    auto child = [&added](const TXMLNode& parent, const QString& name) {
        TXMLNode node = parent.firstChildElement(name);
        if (node.isNull()) {
            node = AddChildInOrder(parent, name);
            added << ElementPath(node);
        }
        return node;
    };
    // Sets a value only when the element is missing, and records "path = text". An existing
    // Version or date is never overwritten.
    auto value = [&added](const TXMLNode& parent, const QString& name, const QString& text) {
        if (!parent.firstChildElement(name).isNull())
            return;
        SetChildStr(parent, name, text);
        added << QStringLiteral("%1 = %2").arg(ElementPath(parent.firstChildElement(name)), text);
    };
    value(root, csVersion, csIsyVersion.toString());
    // Admindaten is created with Liegenschaft in it, because the schema requires Liegenschaft.
    child(child(root, csAdmindaten), csLiegenschaft);
    const TXMLNode collectives = child(root, csDatenkollektive);
    value(collectives, csDatenstatus, QStringLiteral("1"));
    value(collectives, csErstellungsdatum, TodayIso());
    // Without `fillKollektive`, Kennungen is neither created nor completed.
    if (!fillKollektive)
        return added;

    const TXMLNode kennungen = child(collectives, csKennungen);
    // Kennungen already listed, trimmed. Each data collective whose Kennung is missing here gets
    // one new Kollektiv. Two data collectives sharing a Kennung add only one.
    QSet<QString> listed;
    for (TXMLNode k = kennungen.firstChildElement(csKollektiv); k; k = k.nextSiblingElement(csKollektiv))
        listed.insert(GetChildStr(k, csKennung).trimmed());
    // Every data collective refers to its Kollektiv by Kennung.
    for (int kind = ciKollektivStamm; kind <= ciKollektivBetrieb; ++kind) {
        const QString name = KollektivDataName(kind);
        for (TXMLNode data = collectives.firstChildElement(name); data; data = data.nextSiblingElement(name)) {
            const QString kennung = GetChildStr(data, csKennung).trimmed();
            // A data collective without a Kennung is skipped, since there is nothing to refer to.
            if (kennung.isEmpty() || listed.contains(kennung))
                continue;
            listed.insert(kennung);
            completeKollektiv(AddChildInOrder(kennungen, csKollektiv), kind, kennung);
            added << QStringLiteral("Kollektiv %1 (%2)").arg(kennung, name);
        }
    }
    // Only when no data collective produced a Kollektiv and none was listed does a default
    // master-data collective get added.
    if (!HasKollektiv(doc)) {
        const TXMLNode k = EnsureStammdatenKollektiv(doc);
        added << QStringLiteral("Kollektiv %1 (%2)").arg(GetChildStr(k, csKennung), KollektivDataName(ciKollektivStamm));
    }
    // This also visits the Kollektive just added. They are already complete, so completeKollektiv
    // returns false for them and they are not reported twice.
    for (TXMLNode k = kennungen.firstChildElement(csKollektiv); k; k = k.nextSiblingElement(csKollektiv)) {
        int kind = kollektivArt(k);
        // A Kollektivart outside 1 to 4 (including a missing one) is replaced, for completion
        // only, by the kind of the property element or else by master data. Its Kollektivart
        // element, when present, is not rewritten.
        if (kind < ciKollektivStamm || kind > ciKollektivBetrieb)
            kind = propertyKind(k) != 0 ? propertyKind(k) : ciKollektivStamm;
        // A new Kennung is generated only when the element is missing. Otherwise the empty string
        // makes completeKollektiv keep the existing one.
        const QString kennung = k.firstChildElement(csKennung).isNull() ? freeKennung(doc, kind, k) : QString();
        if (completeKollektiv(k, kind, kennung))
            added << QStringLiteral("Kollektiv %1 ergänzt").arg(GetChildStr(k, csKennung));
    }
    return added;
}
