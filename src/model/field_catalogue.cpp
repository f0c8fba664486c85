/*
 * Holds the editor panel table and the lookups and text conversions built on the field catalogue.
 * Rows are found by parent and element name through a hash built on first use. Their panels,
 * frames and check-box keys give panel sizes and whether a field is switched on. Field text passes
 * through three notations: typed text is cleaned on entry or exit, the document always uses '.',
 * and the display uses the locale's decimal separator. Schema parent paths tie a row to the places
 * in the schema where its parent element occurs.
 */
#include "model/field_catalogue.h"

#include "frame/conversions.h"
#include "frame/ini_file.h"
#include "model/schema_order.h"

#include <QHash>

#include <iterator>

namespace {

// The editor panels with their captions, in creation order: the collective editor's, then the
// object editor's (the object editor arranges them later in an order of its own).
constexpr TIsyPanelDef caIsyPanelDefs[] = {
    {u"A77", u"A-7-7 Kollektiv", true, true},
    {u"A78", u"A-7-8 Eigenschaften Stammdatenkollektiv", true, true},
    {u"A79", u"A-7-9 Eigenschaften Zustandsdatenkollektiv", true, true},
    {u"A710", u"A-7-10 Eigenschaften Hydraulikdatenkollektiv", true, true},
    {u"A711", u"A-7-11 Eigenschaften Betriebsdatenkollektiv", true, true},
    {u"A714", u"A-7-14 Abwassertechnische Anlage", false, true},
    {u"A760", u"A-7-60 Geometrie", false, true},
    {u"A761", u"A-7-61 Geometriedaten", false, true},
    {u"A715", u"A-7-15 Kante", false, true},
    {u"A716", u"A-7-16 Profildaten", false, true},
    {u"A723", u"A-7-23 Knoten", false, false},
    {u"A724", u"A-7-24 Schacht", false, false},
    {u"A725", u"A-7-25 Abdeckung Schacht", false, false},
    {u"A726", u"A-7-26 Aufbau Schacht", false, false},
    {u"A727", u"A-7-27 Untere Schachtzone (Schacht)", false, false},
    {u"A728", u"A-7-28 Unterteil (Schacht)", false, false},
    {u"A729", u"A-7-29 Anschlusspunkt", false, true},
    {u"A718", u"A 7-18 Haltung", false, true},
    {u"A719", u"A 7-19 Leitung", false, true},
    {u"A720", u"A 7-20 Rinne", false, true},
    {u"A721", u"A 7-21 Gerinne", false, true},
    {u"A722", u"A 7-22 Anschlussdaten", false, true},
    {u"A730", u"A-7-30 Bauwerk", false, false},
    {u"A731", u"A-7-31 Pumpwerk", false, false},
    {u"A732", u"A-7-32 Becken", false, false},
    {u"A733", u"A-7-33 Behandlungsanlage", false, false},
    {u"A734", u"A-7-34 Anlagen", false, false},
    {u"A735", u"A-7-35 Schlammfang", false, false},
    {u"A736", u"A-7-36 Leichtfl\u00fcssigkeitsabscheider", false, true},
    {u"A737", u"A-7-37 Fettabscheider", false, false},
    {u"A738", u"A-7-38 St\u00e4rkeabscheider", false, false},
    {u"A739", u"A-7-39 Stapelbecken", false, false},
    {u"A740", u"A-7-40 Emulsionspaltanlage", false, false},
    {u"A741", u"A-7-41 Neutralisationsanlage", false, false},
    {u"A742", u"A-7-42 Kl\u00e4ranlage", false, false},
    {u"A743", u"A-7-43 Auslaufwerk", false, false},
    {u"A744", u"A-7-44 Pumpe", false, false},
    {u"A745", u"A-7-45 Wehr oder \u00dcberlauf", false, false},
    {u"A746", u"A-7-46 Drossel", false, false},
    {u"A747", u"A-7-47 Schieber", false, false},
    {u"A748", u"A-7-48 Rechen", false, false},
    {u"A749", u"A-7-49 Siebe", false, false},
    {u"A750", u"A-7-50 \u00dcbergeordnetes Bauwerk", false, false},
    {u"A751", u"A-7-51 Versickerungsanlage", false, false},
    {u"A752", u"A-7-52 Mulde/Teich", false, false},
    {u"A753", u"A-7-53 Rohrrigole", false, false},
    {u"A754", u"A-7-54 Versickerungsschacht", false, false},
    {u"A755", u"A-7-55 Versickerungsfl\u00e4che", false, false},
    {u"A756", u"A-7-56 Zisterne", false, false},
    {u"A757", u"A-7-57 Deckel", false, false},
    {u"A758", u"A-7-58 Lage", false, true},
    {u"A759", u"A-7-59 Umweltparameter", false, false},
};

// Both parts are trimmed and lower-cased, so " Schacht" and "TIEFE" give the same key as
// "schacht/tiefe"; row lookup therefore ignores case and outer blanks.
QString lookupKey(QStringView parent, QStringView name)
{
    return AllTrim(parent.toString()).toLower() + QLatin1Char('/') + AllTrim(name.toString()).toLower();
}

// parent/name (trimmed, lower case) -> row; built on first use.
const QHash<QString, int>& rowIndex()
{
    // Built once on first call from IsyFldDefs, so a row's index stays the same for the whole run.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const std::span<const TIsyFldDef> defs = IsyFldDefs();
        h.reserve(qsizetype(defs.size()));
        for (qsizetype i = 0; i < qsizetype(defs.size()); ++i) {
            // The first row of a pair wins, as a linear search would have it.
            const QString key = lookupKey(defs[size_t(i)].svPNode, defs[size_t(i)].svFld);
            if (!h.contains(key))
                h.insert(key, int(i));
        }
        return h;
    }();
    return index;
}

// Only the ASCII digits count; QChar::isDigit would also accept other Unicode digits, which the
// document notation cannot hold.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isDecimalType(TIsyFldType type)
{
    return type == iftDecimal || type == iftDouble;
}

// Digits with a leading minus sign; leading blanks do not hide the sign.
QString integerText(const QString& text)
{
    // Keeps the digits and a minus only at the first non-blank position, so " -12a3" gives "-123"
    // and "1-2" gives "12"; empty or digit-free text gives "".
    QString result;
    result.reserve(text.size());
    qsizetype first = 0;
    while (first < text.size() && text.at(first).isSpace())
        ++first;
    for (qsizetype i = first; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isDigit(c) || (i == first && c == QLatin1Char('-')))
            result.append(c);
    }
    return result;
}

} // namespace

QString IsyFldTypeName(TIsyFldType type)
{
    const int i = int(type);
    // A type outside the name table is named as iftUnknown instead of reading past the array.
    if (i < 0 || i >= int(std::size(casIsyFldType)))
        return casIsyFldType[iftUnknown].toString();
    return casIsyFldType[i].toString();
}

QString TIsyFldDef::LengthText() const
{
    // Length 8 with 2 decimals reads "8.2"; with no decimals it reads just "8".
    return iDec > 0 ? QStringLiteral("%1.%2").arg(iLen).arg(iDec) : QString::number(iLen);
}

int IsyFldIndex(QStringView parent, QStringView name)
{
    // -1 when no row has that parent and name.
    return rowIndex().value(lookupKey(parent, name), -1);
}

const TIsyFldDef* IsyFldDef(QStringView parent, QStringView name)
{
    const int i = IsyFldIndex(parent, name);
    return i < 0 ? nullptr : &IsyFldDefs()[size_t(i)];
}

std::span<const TIsyPanelDef> IsyPanelDefs()
{
    return {caIsyPanelDefs, std::size(caIsyPanelDefs)};
}

const TIsyPanelDef* IsyPanelDef(QStringView id)
{
    // A linear search with an exact, case-sensitive id match, unlike the field lookup.
    for (const TIsyPanelDef& def : caIsyPanelDefs)
        if (def.svId == id)
            return &def;
    return nullptr;
}

QString IsyEditorPanelName(QStringView id)
{
    return QStringLiteral("pnl") + id.toString();
}

QString IsyParPanelName(QStringView id)
{
    return QStringLiteral("pnlP") + id.toString();
}

int IsyEditorPanelHeight(QStringView id, int rows)
{
    // The geometry panel always gets its fixed row count, whatever the caller passes.
    if (id == csIsyGeoPanel)
        rows = ciIsyGeoPanelRows;
    const TIsyPanelDef* def = IsyPanelDef(id);
    // An unknown id gets the normal footer.
    const int footer = def && def->bTall ? ciIsyPanelFooterTall : ciIsyPanelFooter;
    return rows * ciIsyFldRowHeight + footer;
}

int IsyParPanelHeight(int fields)
{
    return fields * ciIsyFldParRowHeight + ciIsyPanelFooter;
}

QString IsyFldFrameName(int index)
{
    // Rows below ciIsyFldKollektivCount belong to the collective frame, every later one to the
    // object frame, so the catalogue must list the collective's rows first.
    return (index < ciIsyFldKollektivCount ? csFraKollektiv : csFraATA).toString();
}

QString IsyFldCheckBoxKey(int index)
{
    const std::span<const TIsyFldDef> defs = IsyFldDefs();
    if (index < 0 || size_t(index) >= defs.size())
        return QString();
    // The two-argument arg fills %1 and %2, then arg(index) fills the remaining %3. For row 5 this
    // gives "cb_<frame>_pnlP<panel>_5".
    return QStringLiteral("cb_%1_%2_%3")
        .arg(IsyFldFrameName(index), IsyParPanelName(defs[size_t(index)].svPanel))
        .arg(index);
}

bool IsyFldSwitchedOn(int index, const TVelaIniFile* ini)
{
    const std::span<const TIsyFldDef> defs = IsyFldDefs();
    if (index < 0 || size_t(index) >= defs.size())
        return false;
    const TIsyFldDef& def = defs[size_t(index)];
    // A mandatory field is always on, so the user cannot hide it; a mandatory label is still
    // governed by its check box.
    if (def.Pflicht() && def.aIft != iftLabel)
        return true;
    if (!ini)
        return true;
    // A key missing from the file counts as switched on.
    return ini->ReadBool(csCheckBoxesSection.toString(), IsyFldCheckBoxKey(index), true);
}

QString IsyFldCleanSetVal(TIsyFldType type, const QString& value)
{
    // For values set from the program: integers keep digits and a leading minus, decimals go
    // through StringToDigits, and other types pass unchanged.
    switch (type) {
    case iftInteger:
        return integerText(value);
    case iftDecimal:
        return StringToDigits(value);
    default:
        return value;
    }
}

// Cleans what the user leaves a field with. Integers are reduced as in integerText and non-numeric
// types pass unchanged.
QString IsyFldCleanExit(TIsyFldType type, const QString& text)
{
    if (type == iftInteger)
        return integerText(text);
    if (!isDecimalType(type))
        return text;
    // Both marks become the working decimal separator: the user may type either.
    const QChar dec = FormatSettings().DecimalSeparator;
    QString typed = text;
    // With ',' as separator "1.5" becomes "1,5"; with '.' it becomes the other way round.
    if (dec == QLatin1Char('.'))
        typed.replace(QLatin1Char(','), QLatin1Char('.'));
    else if (dec == QLatin1Char(','))
        typed.replace(QLatin1Char('.'), QLatin1Char(','));
    // A negative value is a value (heights below the reference level, vacuum pressures):
    // the leading sign survives the cleaning.
    qsizetype first = 0;
    while (first < typed.size() && typed.at(first).isSpace())
        ++first;
    // The sign is taken from the text before cleaning and prefixed again only when something
    // numeric is left.
    const bool negative = first < typed.size() && typed.at(first) == QLatin1Char('-');
    const QString cleaned = MakeValidFloatStr(typed);
    return negative && !cleaned.isEmpty() ? QLatin1Char('-') + cleaned : cleaned;
}

// Builds the message shown when cleaning dropped characters, or "" when nothing but blanks went.
QString IsyFldCleanNote(const QString& label, const QString& typed, const QString& cleaned)
{
    // The cleaned text is what stays of the typed one, in order; "," and "." stand for each other.
    const auto same = [](QChar a, QChar b) {
        const auto sep = [](QChar c) { return c == QLatin1Char(',') || c == QLatin1Char('.'); };
        return a == b || (sep(a) && sep(b));
    };
    QString removed;
    qsizetype kept = 0;
    // Walks the typed text and matches it greedily against the cleaned text. For "12a,5" cleaned
    // to "12.5", '1' and '2' match, 'a' does not, ',' matches '.', and '5' matches, so 'a' is
    // reported.
    for (const QChar c : typed) {
        if (kept < cleaned.size() && same(c, cleaned.at(kept)))
            ++kept;
        else if (!c.isSpace())
            removed += c;
    }
    if (removed.isEmpty())
        return QString();
    return QStringLiteral("%1: '%2' ist keine Zahl und wurde entfernt").arg(label, removed);
}

// The document always uses '.', so only decimal types with another locale separator are changed:
// "3.75" shows as "3,75".
QString IsyFldDocToDisplay(TIsyFldType type, const QString& docText)
{
    if (!isDecimalType(type))
        return docText;
    const QChar dec = FormatSettings().DecimalSeparator;
    if (dec == QLatin1Char('.'))
        return docText;
    QString shown = docText;
    shown.replace(QLatin1Char('.'), dec);
    return shown;
}

// Turns displayed text back into document notation. Anything it cannot read is returned untouched,
// so the caller keeps the user's text.
QString IsyFldDisplayToDoc(TIsyFldType type, const QString& displayText)
{
    if (!isDecimalType(type))
        return displayText;
    const QString text = AllTrim(displayText);
    // Blank input comes back as given, untrimmed.
    if (text.isEmpty())
        return displayText;
    const QChar dec = FormatSettings().DecimalSeparator;
    const QChar thousands = FormatSettings().ThousandSeparator;
    const bool skipThousands = !thousands.isNull() && thousands != dec;

    QString number;
    number.reserve(text.size());
    int digits = 0;
    int separators = 0;
    // With ',' as decimal and '.' for thousands, "-1.234,5" gives "-1234.5". A second decimal
    // mark, a stray character or text without digits returns the input.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isDigit(c)) {
            number.append(c);
            ++digits;
        } else if (c == dec) {
            if (++separators > 1)
                return displayText;
            number.append(QLatin1Char('.'));
        } else if (i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
            if (c == QLatin1Char('-'))
                number.append(c);
        } else if (skipThousands && c == thousands && separators == 0 && digits > 0) {
            // Grouping marks carry no value.
        } else {
            return displayText;
        }
    }
    return digits > 0 ? number : displayText;
}

std::optional<bool> IsyFldParseBool(const QString& text)
{
    const QString t = AllTrim(text);
    // Only "1"/"0" and "true"/"false" in any case are read; anything else, including "", gives no
    // value.
    if (t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t == QLatin1String("0") || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

// Returns every schema path below the collective or the object element whose last step equals the
// row's parent exactly. The result may hold several paths or none.
QStringList IsyFldSchemaParentPaths(const TIsyFldDef& def)
{
    static const QString csKollektiv = QStringLiteral("Identifikation/Datenkollektive/Kennungen/Kollektiv");
    static const QString csAnlage =
        QStringLiteral("Identifikation/Datenkollektive/Stammdatenkollektiv/AbwassertechnischeAnlage");
    static const QStringList slPaths = SchemaParentPaths();

    // A row whose panel is unknown is placed below the object element.
    const TIsyPanelDef* panel = IsyPanelDef(def.svPanel);
    const bool kollektiv = panel && panel->bKollektiv;
    const QString& root = kollektiv ? csKollektiv : csAnlage;
    QStringList result;
    for (const QString& path : slPaths) {
        // The prefix test with '/' keeps a sibling such as ".../AbwassertechnischeAnlageX" out.
        if (path != root && !path.startsWith(root + QLatin1Char('/')))
            continue;
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        if (QStringView(path).mid(slash + 1) == def.svPNode)
            result.append(path);
    }
    return result;
}
