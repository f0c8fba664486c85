/*
 * Imports manholes (Schacht) and pipes (Haltung) from delimited text lines into an XML document.
 * ImportQGisLines splits the lines into records, first protecting separators inside LINESTRING
 * parentheses for pipes, and checks the shape of each record. InterpretCSVSchachtFields or
 * InterpretCSVHaltungFields then map the configured column numbers to a TCSVSchacht or
 * TCSVHaltung, reading numbers through ReadQGisNumber. TQGisRun decides whether the named object
 * is new, overwritten, skipped or refused, derives heights and geometry, and writes through
 * TATABatchStore. Every refusal, skip and note is kept with its line in TQGisRunResult, logged and
 * summarised; TQGisPageSettings holds each page's column numbers, separator and diameter unit in
 * an ini file.
 */
#include "imports/qgis_import.h"

#include "frame/conversions.h"
#include "frame/first_lines.h"
#include "frame/ini_file.h"
#include "frame/log.h"
#include "geometry/derivations.h"
#include "geometry/geometriedaten.h"
#include "imports/ata_batch_store.h"
#include "imports/delimited_rows.h"
#include "model/ata_structure.h"
#include "model/field_catalogue.h"
#include "model/reference_lists.h"
#include "model/xml_document.h"
#include "model/xml_header.h"

#include <QHash>
#include <QLocale>

#include <cmath>
#include <vector>

namespace {

// The order of entries fixes the index each column has in TQGisPageSettings::aCols, which the qs…
// constants passed to Col address. The static_assert below keeps the count in step with
// ciQGisSchachtCols.
constexpr TQGisColumnDef caSchachtCols[] = {
    {u"X", u"X Rechtswert", u"se_SCH_X", 1},
    {u"Y", u"Y Hochwert", u"se_SCH_Y", 2},
    {u"Z", u"Z H\u00f6he", u"se_SCH_Z", 3},
    {u"FID", u"FID", u"se_SCH_FID", 4},
    {u"Code", u"Punktcode", u"se_SCH_Code", 5},
    {u"Objektbez", u"Nummer", u"se_SCH_Objektbez", 6},
    {u"Objektart", u"Objektart", u"se_SCH_Objektart", 7},
    {u"Knotentyp", u"Knotentyp", u"se_SCH_Knotentyp", 8},
    {u"Bem", u"Bemerkung", u"se_SCH_Bem", 9},
    {u"Rechtswert", u"Rechtswert", u"se_SCH_Rechtswert", 10},
    {u"Hochwert", u"Hochwert", u"se_SCH_Hochwert", 11},
    {u"Punkthoehe", u"Punkth\u00f6he", u"se_SCH_Punkthoehe", 12},
    {u"Schachttiefe", u"Schachttiefe", u"se_SCH_Schachttiefe", 13},
    {u"Schachtmaterial", u"Material Schacht", u"se_SCH_Schachtmaterial", 14},
    {u"Schachtdurchm", u"Durchmesser Schacht", u"se_SCH_Schachtdurchm", 15},
    {u"Sohhlhoehezulauf", u"Sohlh\u00f6he Zulauf", u"se_SCH_Sohhlhoehezulauf", 16},
};
static_assert(std::size(caSchachtCols) == ciQGisSchachtCols);

constexpr TQGisColumnDef caHaltungCols[] = {
    {u"Linestring", u"WKT", u"se_H_Linestring", 1},
    {u"FID", u"FID", u"se_H_FID", 2},
    {u"Code", u"Code", u"se_H_Code", 3},
    {u"Objektbez", u"Nummer", u"se_H_Objektbez", 4},
    {u"Objektart", u"Objektart", u"se_H_Objektart", 5},
    {u"Kantentyp", u"Kantentyp", u"se_H_Kantentyp", 6},
    {u"Bem", u"Bemerkung", u"se_H_Bem", 7},
    {u"Rechtswert", u"X Rechtswert", u"se_H_Rechtswert", 8},
    {u"Hochwert", u"Y Hochwert", u"se_H_Hochwert", 9},
    {u"Punkthoehe", u"Z H\u00f6he", u"se_H_Punkthoehe", 10},
    {u"Haltungmaterial", u"Material Haltung", u"se_H_Haltungmaterial", 11},
    {u"Haltungdurchm", u"Durchmesser Haltung", u"se_H_Haltungdurchm", 12},
    {u"Haltungslaenge", u"Haltungsl\u00e4nge", u"se_H_Haltungslaenge", 13},
    {u"Haltungsgefaelle", u"Haltungsgef\u00e4lle", u"se_H_Haltungsgefaelle", 14},
    {u"Knotenzulauf", u"Knoten Zulauf", u"se_H_Knotenzulauf", 15},
    {u"Knotenablauf", u"Knoten Ablauf", u"se_H_Knotenablauf", 16},
    {u"Sohlhoehezulauf", u"Sohlh\u00f6he Zulauf", u"se_H_Sohlhoehezulauf", 17},
    {u"Sohlhoeheablauf", u"Sohlh\u00f6he Ablauf", u"se_H_Sohlhoeheablauf", 18},
};
static_assert(std::size(caHaltungCols) == ciQGisHaltungCols);

// This limit is checked in both Interpret functions; the length is counted in QChar units after
// quotes are removed.
constexpr int ciNameLen = 30; // Objektbezeichnung, KnotenZulauf, KnotenAblauf
// Summary lists at most this many lines per block; FirstLines adds a "... und N weitere" line for
// the rest.
constexpr int ciMaxListed = 20;
// Inside an unquoted WKT a comma separator would cut the vertex list; it travels as this
// character until the fields are cut.
constexpr QChar ccProtected = QChar(0xE000);

QString sectionOf(TQGisPage page)
{
    return (page == qpSchacht ? csQGisSchachtSection : csQGisHaltungSection).toString();
}

// A field by its 1-based number; 0 or a number beyond the row is empty.
QString field(const QStringList& fields, int number)
{
    // For example, number 3 on a row of two fields, or number 0 from the settings, gives an empty
    // field rather than an error.
    return number >= 1 && number <= fields.size() ? fields.at(number - 1).trimmed() : QString();
}

QString nameField(const QStringList& fields, int number)
{
    QString text = field(fields, number);
    // Every double quote is removed wherever it stands, so "\"S 12\"" becomes S 12.
    text.remove(u'"');
    return text.trimmed();
}

// A coordinate or height that counts as given for the lid: read, not 0 and above the
// program's value for "missing".
bool lidGiven(const std::optional<double>& value)
{
    // For the lid, a value of 0 counts as missing, so Schacht falls back to X/Y or derives the
    // height instead.
    return value && IsGivenValue(*value) && !EqualsZero(*value);
}

bool given(const std::optional<double>& value)
{
    return value && IsGivenValue(*value);
}

// The code of a G102 material from a code or a label (case does not matter); empty when the
// list has neither.
QString materialCode(const QString& text)
{
    // The G102 list is looked up once, on the first call, and cached. Without such a list every
    // material gives an empty code.
    static const TRefTableDef* table = [] {
        for (const TRefTableDef& t : RefTableDefs())
            if (t.svName == u"G102")
                return &t;
        return static_cast<const TRefTableDef*>(nullptr);
    }();
    if (!table || text.isEmpty())
        return QString();
    // The first pass matches the code itself, ignoring case, and never returns the list's
    // undefined value.
    for (qsizetype i = 0; i < table->iCount; ++i)
        if (table->pItems[i].svValue.compare(text, Qt::CaseInsensitive) == 0 && table->pItems[i].svValue != csRefUndefinedValue)
            return table->pItems[i].svValue.toString();
    // Labels read "B : Beton": the name alone counts as well.
    for (qsizetype i = 0; i < table->iCount; ++i) {
        const TRefItemDef& item = table->pItems[i];
        QStringView label = item.svLabel;
        // A label "B : Beton" for value "B" is cut to "Beton", so both "beton" and the full label
        // "B : Beton" match.
        if (label.startsWith(item.svValue) && label.mid(item.svValue.size()).startsWith(u" : "))
            label = label.mid(item.svValue.size() + 3);
        if (item.svValue != csRefUndefinedValue &&
            (label.compare(text, Qt::CaseInsensitive) == 0 || item.svLabel.compare(text, Qt::CaseInsensitive) == 0))
            return item.svValue.toString();
    }
    return QString();
}

// Reads the number fields of a record; a text that is no number gives a note.
class TNumberReader
{
public:
    TNumberReader(const QStringList& fields, const TQGisNumberFormat& format, QStringList& notes)
        : fFields(fields), fFormat(format), fNotes(notes)
    {
    }
    // Empty or NULL text gives nullopt silently; only text that cannot be read as a number adds a
    // note, quoting at most 40 characters.
    std::optional<double> operator()(int number, QStringView label)
    {
        const QString text = field(fFields, number);
        bool unreadable = false;
        const std::optional<double> value = ReadQGisNumber(text, fFormat, &unreadable);
        if (unreadable)
            fNotes << QStringLiteral("%1 \"%2\" ist keine Zahl und wird nicht übernommen").arg(label, text.left(40));
        return value;
    }

private:
    // The reader keeps references only, so it must not outlive the fields, format and notes passed
    // in; each Interpret function uses it locally.
    const QStringList& fFields;
    const TQGisNumberFormat& fFormat;
    QStringList& fNotes;
};

// Every separator inside the parentheses of an unquoted WKT line is protected (see
// ccProtected); other parentheses of the row are text.
QString protectParentheses(const QString& line, QChar separator)
{
    // When the separator is itself a parenthesis or a quote, protecting it could not be told apart
    // from the WKT, so the line stays unchanged.
    if (separator == u'(' || separator == u')' || separator == u'"')
        return line;
    QString result = line;
    bool quoted = false;
    qsizetype keyword = -1;
    // Only the first LINESTRING outside double quotes is protected; the flag toggles at each quote
    // character, so a quoted WKT is not touched.
    for (qsizetype i = 0; i < result.size() && keyword < 0; ++i) {
        if (result.at(i) == u'"')
            quoted = !quoted;
        else if (!quoted && QStringView(result).mid(i).startsWith(u"LINESTRING", Qt::CaseInsensitive))
            keyword = i;
    }
    if (keyword < 0)
        return result;
    // Depth counts parentheses from the keyword. Separators inside are replaced and the scan ends
    // when the outermost parenthesis closes. For example, with ',' the row "1,LINESTRING(0 0,5
    // 5),A" keeps its two field commas and protects only the one between the vertices.
    int depth = 0;
    for (qsizetype i = keyword; i < result.size(); ++i) {
        const QChar c = result.at(i);
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (--depth == 0)
                break;
        } else if (c == separator && depth > 0) {
            // ImportQGisLines turns this character back into the separator once the fields are
            // cut.
            result[i] = ccProtected;
        } else if (c == separator && depth == 0) {
            break; // a field without parentheses
        }
    }
    return result;
}

int row(QStringView parent, QStringView name)
{
    // A field that is not in the catalogue only stops a debug build; otherwise the negative index
    // is returned.
    const int index = IsyFldIndex(parent, name);
    Q_ASSERT(index >= 0);
    return index;
}

// These are the field indices the values hash is keyed by. They are looked up in the member
// initialisers, once, through rows().
struct TRows
{
    int iObjektbezeichnung = row(u"AbwassertechnischeAnlage", u"Objektbezeichnung");
    int iObjektart = row(u"AbwassertechnischeAnlage", u"Objektart");
    int iAlteObjektbezeichnung = row(u"AbwassertechnischeAnlage", u"AlteObjektbezeichnung");
    int iStatus = row(u"AbwassertechnischeAnlage", u"Status");
    int iKommentar = row(u"AbwassertechnischeAnlage", u"Kommentar");
    int iGeoObjektart = row(u"Geometrie", u"GeoObjektart");
    int iGeoObjekttyp = row(u"Geometrie", u"GeoObjekttyp");
    int iSchachtFunktion = row(u"Schacht", u"SchachtFunktion");
    int iSchachttiefe = row(u"Schacht", u"Schachttiefe");
    int iLaengeDeckel = row(u"Abdeckung", u"LaengeDeckel");
    int iBreiteDeckel = row(u"Abdeckung", u"BreiteDeckel");
    int iMaterial = row(u"Kante", u"Material");
    int iDMPLaenge = row(u"Haltung", u"DMPLaenge");
    int iRohrlaenge = row(u"Haltung", u"Rohrlaenge");
    int iKnotenZulauf = row(u"Kante", u"KnotenZulauf");
    int iKnotenAblauf = row(u"Kante", u"KnotenAblauf");
    int iKnotenZulaufTyp = row(u"Kante", u"KnotenZulaufTyp");
    int iKnotenAblaufTyp = row(u"Kante", u"KnotenAblaufTyp");
    int iSohlhoeheZulauf = row(u"Kante", u"SohlhoeheZulauf");
    int iSohlhoeheAblauf = row(u"Kante", u"SohlhoeheAblauf");
};

const TRows& rows()
{
    // The function-local static is built on the first call, after the field catalogue is
    // available, rather than at program start.
    static const TRows r;
    return r;
}

// A point without height stores crFloatEmpty with height accuracy -1. With a height, the accuracy
// is 0, and the position accuracy is always 0.
TKoord geoPoint(double x, double y, std::optional<double> z, const QString& attribut, const QString& nummer)
{
    TKoord k = EmptyGeoKoord();
    k.sNummer = nummer;
    k.dX = x;
    k.dY = y;
    k.dZ = z ? *z : crFloatEmpty;
    k.sPunktattributAbwasser = attribut;
    k.iLagegenauigkeitsstufe = 0;
    k.iHoehengenauigkeitsstufe = z ? 0 : -1;
    return k;
}

// Heights outside the schema's range are left out with a note.
std::optional<double> height(const std::optional<double>& z, QStringView label, QStringList& notes)
{
    // Only given heights are range-checked. A height outside GeoValueFits is dropped with a note
    // instead of refusing the row.
    if (!given(z))
        return std::nullopt;
    if (!GeoValueFits(gvPunkthoehe, *z)) {
        notes << QStringLiteral("%1 %2 liegt außerhalb des Wertebereichs und wird nicht übernommen")
                     .arg(label, FloatToStringPoints(3, *z));
        return std::nullopt;
    }
    return z;
}

std::optional<double> value(double v)
{
    // This turns the crFloatEmpty convention back into an empty optional, so height() can check
    // the derived values.
    return IsGivenValue(v) ? std::optional<double>(v) : std::nullopt;
}

bool positionFits(double x, double y)
{
    return GeoValueFits(gvRechtswert, x) && GeoValueFits(gvHochwert, y);
}

// The run's work on one record; false with the reason when the row is refused.
class TQGisRun
{
public:
    // The run writes into the batch store and fills the caller's result; all four members are
    // references that must outlive the run.
    TQGisRun(TATABatchStore& store, const TQGisPageSettings& settings, const TQGisRunOptions& options,
             TQGisRunResult& result)
        : fStore(store), fSettings(settings), fOptions(options), fResult(result)
    {
    }

    // Where a row of that name goes: the existing object (overwriting), a new one (null), or
    // the row is passed over or refused (false).
    bool Target(int line, const QString& nummer, const TATAKind& kind, const TATABatchStore::TFound*& target)
    {
        // Objects are found by number and Objektart. Null means the row creates a new object, and
        // Target still returns true.
        target = fStore.Find(nummer, kind.iObjektart);
        if (!target)
            return true;
        // The same number on another kind of object is refused. An existing object of the same
        // kind is only skipped when overwriting is off, so that case appears under "skipped" and
        // not under "refused".
        if (!(target->kind == kind)) {
            fResult.aRefused.append({line, nummer,
                                     QStringLiteral("Die Objektbezeichnung gehört schon einem Objekt anderer Art.")});
            return false;
        }
        if (!fOptions.bOverwrite) {
            fResult.aSkipped.append(
                {line, nummer, QStringLiteral("Das Objekt existiert bereits (\"Vorhandene Daten überschreiben\" ist aus).")});
            return false;
        }
        return true;
    }

    // notes is taken by value so range notes can be added here and handed on to store.
    void Schacht(int line, const TCSVSchacht& r, QStringList notes)
    {
        const TRows& rw = rows();
        const TATAKind kind{ciObjektartKnoten, -1, ciKnotenTypSchacht, -1};
        const TATABatchStore::TFound* target = nullptr;
        if (!Target(line, r.sObjektbez, kind, target))
            return;
        // The lid: its own position when given, else the manhole's X and Y; the bottom at X
        // and Y, else below the lid.
        const bool lidXY = lidGiven(r.dRechtswert) && lidGiven(r.dHochwert);
        // X/Y counts when read even if it is 0; only the lid's own position treats 0 as missing.
        const bool xy = given(r.dX) && given(r.dY);
        if (!lidXY && !xy) {
            refuse(line, r.sObjektbez, QStringLiteral("Der Schacht hat keine Lage (X/Y oder Rechtswert/Hochwert)."));
            return;
        }
        // For example, with Rechtswert/Hochwert missing or 0 and X=100, Y=200, the lid and the
        // bottom both stand at (100, 200).
        const double lidX = lidXY ? *r.dRechtswert : *r.dX;
        const double lidY = lidXY ? *r.dHochwert : *r.dY;
        const double bottomX = xy ? *r.dX : lidX;
        const double bottomY = xy ? *r.dY : lidY;
        if (!positionFits(lidX, lidY) || !positionFits(bottomX, bottomY)) {
            refuse(line, r.sObjektbez, QStringLiteral("Die Koordinaten liegen außerhalb des Wertebereichs."));
            return;
        }
        // Heights and depth as numbers; crFloatEmpty is "not given".
        double depth = given(r.dSchachttiefe) ? std::fabs(*r.dSchachttiefe) : crFloatEmpty;
        double lidZ = lidGiven(r.dPunkthoehe) ? *r.dPunkthoehe : crFloatEmpty;
        double bottomZ = given(r.dZ) ? *r.dZ : crFloatEmpty;
        // Each step fills one unknown from the other two, so at most one of the three is derived.
        // For example, Z=98.5 and a depth of 2.0 without Punkthoehe give a lid at 100.5; a lid of
        // 100 and a bottom of 98.2 without depth give 1.8.
        if (!IsGivenValue(lidZ) && IsGivenValue(bottomZ) && IsGivenValue(depth))
            lidZ = bottomZ + depth;
        if (!IsGivenValue(bottomZ) && IsGivenValue(lidZ) && IsGivenValue(depth))
            bottomZ = lidZ - depth;
        if (!IsGivenValue(depth) && IsGivenValue(lidZ) && IsGivenValue(bottomZ))
            depth = std::fabs(lidZ - bottomZ);
        // The range check comes after the derivation, so a derived height out of range is dropped
        // with a note while the depth derived from it stays.
        const std::optional<double> lidH = height(value(lidZ), u"Die Deckelhöhe", notes);
        const std::optional<double> bottomH = height(value(bottomZ), u"Die Sohlhöhe", notes);
        // A depth failing DecimalFits is dropped with a note; unless bNoCheck is set, the manhole
        // is then refused just below.
        if (IsGivenValue(depth) && !DecimalFits(depth, 5, 2, 1000)) {
            notes << QStringLiteral("Die Schachttiefe %1 liegt außerhalb des Wertebereichs und wird nicht übernommen")
                         .arg(FloatToStringPoints(2, depth));
            depth = crFloatEmpty;
        }
        if (!IsGivenValue(depth) && !fOptions.bNoCheck) {
            refuse(line, r.sObjektbez, QStringLiteral("Die Schachttiefe fehlt (weder angegeben noch aus den Höhen "
                                                      "ableitbar)."));
            return;
        }

        // The hash maps TRows field indices to text values for the store. Optional fields such as
        // Kommentar or Schachttiefe are inserted only when given.
        QHash<int, QString> v;
        v.insert(rw.iObjektbezeichnung, r.sObjektbez);
        v.insert(rw.iObjektart, QString::number(ciObjektartKnoten));
        v.insert(rw.iGeoObjektart, QStringLiteral("1"));
        v.insert(rw.iGeoObjekttyp, QStringLiteral("P"));
        v.insert(rw.iAlteObjektbezeichnung, r.sObjektbez);
        v.insert(rw.iStatus, QStringLiteral("0"));
        if (!r.sBem.isEmpty())
            v.insert(rw.iKommentar, r.sBem);
        v.insert(rw.iSchachtFunktion, QStringLiteral("1"));
        if (IsGivenValue(depth))
            v.insert(rw.iSchachttiefe, FloatToStringPoints(2, depth));
        if (given(r.dSchachtdurchm) && !EqualsZero(*r.dSchachtdurchm)) {
            // Any unit other than "m" (ignoring case) is read as millimetres. For example, 1000 mm
            // gives 1.00 in both LaengeDeckel and BreiteDeckel, while 4 mm gives 0.004 m, which
            // rounds to 0.00 and is dropped with a note.
            const bool mm = fSettings.sDurchmUnit.compare(QLatin1String("m"), Qt::CaseInsensitive) != 0;
            const double metres = mm ? *r.dSchachtdurchm / 1000.0 : *r.dSchachtdurchm;
            if (metres > 0 && DecimalFits(metres, 4, 2, 100) && !EqualsZero(FloatRound(2, metres))) {
                v.insert(rw.iLaengeDeckel, FloatToStringPoints(2, metres));
                v.insert(rw.iBreiteDeckel, FloatToStringPoints(2, metres));
            } else {
                notes << QStringLiteral("Der Durchmesser %1 %2 passt nicht in LaengeDeckel/BreiteDeckel (Meter, unter "
                                        "100) und wird nicht übernommen")
                             .arg(FloatToStringPoints(3, *r.dSchachtdurchm), mm ? QStringLiteral("mm") : QStringLiteral("m"));
            }
        }
        TGeometriedaten g;
        // The lid comes first as DMP and the bottom second as SMP, both under the manhole's
        // number.
        g.arrKnoten << geoPoint(lidX, lidY, lidH, QStringLiteral("DMP"), r.sObjektbez)
                    << geoPoint(bottomX, bottomY, bottomH, QStringLiteral("SMP"), r.sObjektbez);
        store(line, r.sObjektbez, target, kind, v, g, notes);
    }

    void Haltung(int line, const TCSVHaltung& r, QStringList notes)
    {
        const TRows& rw = rows();
        const TATAKind kind{ciObjektartKante, ciKantenTypHaltung, -1, -1};
        const TATABatchStore::TFound* target = nullptr;
        if (!Target(line, r.sObjektbez, kind, target))
            return;
        // A single vertex outside the coordinate range refuses the whole pipe.
        for (const TWktVertex& p : r.aVertices) {
            if (!positionFits(p.x, p.y)) {
                refuse(line, r.sObjektbez, QStringLiteral("Die Koordinaten der Linie liegen außerhalb des Wertebereichs."));
                return;
            }
        }
        const std::optional<double> zStart = height(r.dSohlhoehezulauf, u"Die Sohlhöhe Zulauf", notes);
        const std::optional<double> zEnd = height(r.dSohlhoeheablauf, u"Die Sohlhöhe Ablauf", notes);
        // With bNoCheck a missing invert height is allowed. Otherwise the reason names Zulauf when
        // it is missing, even if Ablauf is missing as well.
        if (!fOptions.bNoCheck && (!zStart || !zEnd)) {
            refuse(line, r.sObjektbez, QStringLiteral("Die Sohlhöhe %1 fehlt.")
                                           .arg(!zStart ? QStringLiteral("Zulauf") : QStringLiteral("Ablauf")));
            return;
        }
        QHash<int, QString> v;
        v.insert(rw.iObjektbezeichnung, r.sObjektbez);
        v.insert(rw.iObjektart, QString::number(ciObjektartKante));
        v.insert(rw.iGeoObjektart, QStringLiteral("4"));
        v.insert(rw.iGeoObjekttyp, QStringLiteral("L"));
        v.insert(rw.iStatus, QStringLiteral("0"));
        if (!r.sBem.isEmpty())
            v.insert(rw.iKommentar, r.sBem);
        if (!r.sHaltungmaterial.isEmpty()) {
            // An unknown material only adds a note; the pipe is still stored without Material.
            const QString code = materialCode(r.sHaltungmaterial);
            if (code.isEmpty())
                notes << QStringLiteral("Das Material \"%1\" steht nicht in der Liste G102 und wird nicht übernommen")
                             .arg(r.sHaltungmaterial);
            else
                v.insert(rw.iMaterial, code);
        }
        if (given(r.dHaltungslaenge) && !EqualsZero(*r.dHaltungslaenge)) {
            // The same length, with two decimals, goes into both DMPLaenge and Rohrlaenge; a
            // negative length or one failing DecimalFits is dropped with a note.
            if (*r.dHaltungslaenge > 0 && DecimalFits(*r.dHaltungslaenge, 6, 2, 10000)) {
                v.insert(rw.iDMPLaenge, FloatToStringPoints(2, *r.dHaltungslaenge));
                v.insert(rw.iRohrlaenge, FloatToStringPoints(2, *r.dHaltungslaenge));
            } else {
                notes << QStringLiteral("Die Haltungslänge %1 liegt außerhalb des Wertebereichs und wird nicht übernommen")
                             .arg(FloatToStringPoints(2, *r.dHaltungslaenge));
            }
        }
        // Both node names are non-empty here, because InterpretCSVHaltungFields refuses rows
        // without them.
        v.insert(rw.iKnotenZulauf, r.sKnotenzulauf);
        v.insert(rw.iKnotenAblauf, r.sKnotenablauf);
        // The node type of a node the document knows, else a manhole.
        for (const auto& [nummer, rowTyp, ende] :
             {std::tuple{r.sKnotenzulauf, rw.iKnotenZulaufTyp, QStringLiteral("Knoten Zulauf")},
              std::tuple{r.sKnotenablauf, rw.iKnotenAblaufTyp, QStringLiteral("Knoten Ablauf")}}) {
            // A negative type means the document does not know the node. The pipe then records a
            // manhole type and adds a note.
            const int typ = fStore.KnotenTyp(nummer);
            v.insert(rowTyp, QString::number(typ >= 0 ? typ : ciKnotenTypSchacht));
            if (typ < 0)
                notes << QStringLiteral("%1 %2 ist nicht im Projekt").arg(ende, nummer);
        }
        if (zStart)
            v.insert(rw.iSohlhoeheZulauf, FloatToStringPoints(3, *zStart));
        if (zEnd)
            v.insert(rw.iSohlhoeheAblauf, FloatToStringPoints(3, *zEnd));

        // The line from the start to the last vertex, one edge per segment; the ends at the
        // manhole centres at invert height, the bends at the height between them along the line.
        const QList<TWktVertex>& p = r.aVertices;
        // along holds the cumulative plan distance to each vertex. For example, vertices (0,0),
        // (3,4), (6,8) give 0, 5, 10; with invert heights 100 and 99, the middle vertex gets 99.5.
        std::vector<double> along(std::size_t(p.size()), 0.0);
        for (qsizetype i = 1; i < p.size(); ++i)
            along[std::size_t(i)] = along[std::size_t(i - 1)] + std::hypot(p.at(i).x - p.at(i - 1).x, p.at(i).y - p.at(i - 1).y);
        const double total = along.back();
        // Inner vertices get a height only when both ends have one and the line has length, and
        // they carry no number and the attribute LHP. The ends take the node numbers and SMP.
        auto pointAt = [&](qsizetype i) {
            std::optional<double> z;
            if (i == 0)
                z = zStart;
            else if (i == p.size() - 1)
                z = zEnd;
            else if (zStart && zEnd && total > 0)
                z = FloatRound(3, *zStart + (*zEnd - *zStart) * along[std::size_t(i)] / total);
            const bool end = i == 0 || i == p.size() - 1;
            const QString nummer = i == 0 ? r.sKnotenzulauf : i == p.size() - 1 ? r.sKnotenablauf : QString();
            return geoPoint(p.at(i).x, p.at(i).y, z, end ? QStringLiteral("SMP") : QStringLiteral("LHP"), nummer);
        };
        TGeometriedaten g;
        // n vertices give n-1 edges. Each inner vertex is built twice, once as the end of one edge
        // and once as the start of the next, with the same values.
        for (qsizetype i = 0; i + 1 < p.size(); ++i)
            g.arrKanten.append(KanteFrom(pointAt(i), pointAt(i + 1)));
        store(line, r.sObjektbez, target, kind, v, g, notes);
    }

private:
    void refuse(int line, const QString& nummer, const QString& text) { fResult.aRefused.append({line, nummer, text}); }

    void store(int line, const QString& nummer, const TATABatchStore::TFound* target, const TATAKind& kind,
               const QHash<int, QString>& values, const TGeometriedaten& g, const QStringList& notes)
    {
        // Geometry problems refuse the row before anything is stored, and the row's notes are then
        // dropped.
        const QStringList problems = GeometriedatenProblems(g);
        if (!problems.isEmpty()) {
            refuse(line, nummer, problems.join(u' '));
            return;
        }
        const bool existed = target != nullptr;
        fStore.Store(target, nummer, kind, values, g);
        // The counters and the notes only reflect rows that were actually stored; each note gets a
        // closing period.
        ++(existed ? fResult.iChanged : fResult.iInserted);
        for (const QString& note : notes)
            fResult.aNotes.append({line, nummer, note + u'.'});
    }

    TATABatchStore& fStore;
    const TQGisPageSettings& fSettings;
    const TQGisRunOptions& fOptions;
    TQGisRunResult& fResult;
};

QString listed(const QString& title, const QList<TQGisProblem>& problems)
{
    // An empty string tells Summary to leave the block out.
    if (problems.isEmpty())
        return QString();
    QStringList lines;
    for (const TQGisProblem& problem : problems)
        lines << problem.Line();
    return (QStringList{title} + FirstLines(lines, ciMaxListed, QStringLiteral("... und %1 weitere"))).join(u'\n');
}

} // namespace

std::span<const TQGisColumnDef> QGisColumnDefs(TQGisPage page)
{
    // The span refers to the constexpr arrays, so it stays valid for the whole program.
    if (page == qpSchacht)
        return caSchachtCols;
    return caHaltungCols;
}

TQGisPageSettings TQGisPageSettings::Defaults(TQGisPage page)
{
    TQGisPageSettings s;
    for (const TQGisColumnDef& c : QGisColumnDefs(page))
        s.aCols.append(c.iDefault);
    return s;
}

TQGisPageSettings TQGisPageSettings::Read(const TVelaIniFile& ini, TQGisPage page)
{
    // Starting from the defaults leaves aCols with one entry per column even for columns the ini
    // lacks.
    TQGisPageSettings s = Defaults(page);
    const QString section = sectionOf(page);
    const auto defs = QGisColumnDefs(page);
    for (std::size_t i = 0; i < defs.size(); ++i) {
        const int col = ini.ReadInteger(section, defs[i].svKey.toString(), defs[i].iDefault);
        // A column outside 0..ciQGisMaxColumn falls back to its default. 0 is accepted and makes
        // that field read as empty.
        s.aCols[qsizetype(i)] = col >= 0 && col <= ciQGisMaxColumn ? col : defs[i].iDefault;
    }
    const QString sep = ini.ReadString(section, (page == qpSchacht ? csQGisSchachtSepKey : csQGisHaltungSepKey).toString(),
                                       s.sSep);
    // An empty separator in the ini keeps the default instead of disabling splitting.
    if (!sep.isEmpty())
        s.sSep = sep;
    if (page == qpSchacht) {
        const QString unit = ini.ReadString(section, csQGisDurchmUnitKey.toString(), s.sDurchmUnit).trimmed();
        // Only exactly "m" or "mm" after trimming are accepted; any other text keeps the default
        // unit.
        if (unit == QLatin1String("m") || unit == QLatin1String("mm"))
            s.sDurchmUnit = unit;
    }
    return s;
}

void TQGisPageSettings::Write(TVelaIniFile& ini, TQGisPage page) const
{
    const QString section = sectionOf(page);
    const auto defs = QGisColumnDefs(page);
    // Every column is written, including the default ones, so a later Read finds explicit values.
    for (std::size_t i = 0; i < defs.size(); ++i)
        ini.WriteInteger(section, defs[i].svKey.toString(), Col(int(i)));
    ini.WriteString(section, (page == qpSchacht ? csQGisSchachtSepKey : csQGisHaltungSepKey).toString(), sSep);
    if (page == qpSchacht)
        ini.WriteString(section, csQGisDurchmUnitKey.toString(), sDurchmUnit);
}

std::optional<double> ReadQGisNumber(const QString& text, const TQGisNumberFormat& format, bool* unreadable)
{
    if (unreadable)
        *unreadable = false;
    QString t = text.trimmed();
    // Empty text and NULL are "not given" and do not set unreadable, so they never produce a note.
    if (t.isEmpty() || t.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    const QChar dec = format.cDecimal.isNull() ? QChar(u'.') : format.cDecimal;
    const QChar th = format.cThousand;
    if (!th.isNull() && th != dec) {
        // For a whitespace thousands separator only U+0020 is removed, whatever whitespace
        // character was set.
        if (th.isSpace())
            t.remove(u' ');
        else
            t.remove(th);
    }
    if (dec != u'.') {
        // A point that is no thousands separator is a decimal point (GIS programs write it
        // whatever the settings say); with both in the text it is unclear which one is meant.
        if (t.contains(dec) && t.contains(u'.'))
            t.clear();
        t.replace(dec, u'.');
    }
    bool ok = false;
    // The C locale applies no grouping of its own; text emptied above gives ok false, and
    // infinities or NaN count as unreadable.
    const double value = t.isEmpty() ? 0.0 : QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(value)) {
        if (unreadable)
            *unreadable = true;
        return std::nullopt;
    }
    return value;
}

bool InterpretCSVSchachtFields(const QStringList& fields, const TQGisPageSettings& s, const TQGisNumberFormat& format,
                               TCSVSchacht& r, QStringList& notes, QString& refusal)
{
    // The record is reset so fields from an earlier row cannot leak in. All numbers are read
    // before the refusal checks, and ImportQGisLines discards the notes of a refused row.
    r = TCSVSchacht();
    TNumberReader num(fields, format, notes);
    r.dX = num(s.Col(qsX), u"X");
    r.dY = num(s.Col(qsY), u"Y");
    r.dZ = num(s.Col(qsZ), u"Z");
    bool ok = false;
    const int fid = field(fields, s.Col(qsFID)).toInt(&ok);
    // A missing or non-integer FID becomes -1.
    r.iFID = ok ? fid : -1;
    r.sCode = field(fields, s.Col(qsCode));
    r.sObjektbez = nameField(fields, s.Col(qsObjektbez));
    r.sObjektart = field(fields, s.Col(qsObjektart));
    r.sKnotentyp = field(fields, s.Col(qsKnotentyp));
    r.sBem = field(fields, s.Col(qsBem));
    r.dRechtswert = num(s.Col(qsRechtswert), u"Rechtswert");
    r.dHochwert = num(s.Col(qsHochwert), u"Hochwert");
    r.dPunkthoehe = num(s.Col(qsPunkthoehe), u"Punkthöhe");
    r.dSchachttiefe = num(s.Col(qsSchachttiefe), u"Schachttiefe");
    r.sSchachtmaterial = field(fields, s.Col(qsSchachtmaterial));
    r.dSchachtdurchm = num(s.Col(qsSchachtdurchm), u"Durchmesser Schacht");
    r.dSohhlhoehezulauf = num(s.Col(qsSohlhoehezulauf), u"Sohlhöhe Zulauf");
    if (r.sObjektbez.isEmpty()) {
        refusal = QStringLiteral("Die Nummer (Objektbezeichnung) fehlt.");
        return false;
    }
    if (r.sObjektbez.size() > ciNameLen) {
        refusal = QStringLiteral("Die Nummer ist länger als %1 Zeichen.").arg(ciNameLen);
        return false;
    }
    return true;
}

bool InterpretCSVHaltungFields(const QStringList& fields, const TQGisPageSettings& s, const TQGisNumberFormat& format,
                               TCSVHaltung& r, QStringList& notes, QString& refusal)
{
    r = TCSVHaltung();
    TNumberReader num(fields, format, notes);
    r.sLinestring = field(fields, s.Col(qhLinestring));
    bool ok = false;
    const int fid = field(fields, s.Col(qhFID)).toInt(&ok);
    r.iFID = ok ? fid : -1;
    r.sCode = field(fields, s.Col(qhCode));
    r.sObjektbez = nameField(fields, s.Col(qhObjektbez));
    r.sObjektart = field(fields, s.Col(qhObjektart));
    r.sKantentyp = field(fields, s.Col(qhKantentyp));
    r.sBem = field(fields, s.Col(qhBem));
    r.dRechtswert = num(s.Col(qhRechtswert), u"X Rechtswert");
    r.dHochwert = num(s.Col(qhHochwert), u"Y Hochwert");
    r.dPunkthoehe = num(s.Col(qhPunkthoehe), u"Z Höhe");
    r.sHaltungmaterial = field(fields, s.Col(qhHaltungmaterial));
    r.dHaltungdurchm = num(s.Col(qhHaltungdurchm), u"Durchmesser Haltung");
    r.dHaltungslaenge = num(s.Col(qhHaltungslaenge), u"Haltungslänge");
    r.dHaltungsgefaelle = num(s.Col(qhHaltungsgefaelle), u"Haltungsgefälle");
    r.sKnotenzulauf = nameField(fields, s.Col(qhKnotenzulauf));
    r.sKnotenablauf = nameField(fields, s.Col(qhKnotenablauf));
    r.dSohlhoehezulauf = num(s.Col(qhSohlhoehezulauf), u"Sohlhöhe Zulauf");
    r.dSohlhoeheablauf = num(s.Col(qhSohlhoeheablauf), u"Sohlhöhe Ablauf");
    if (r.sObjektbez.isEmpty()) {
        refusal = QStringLiteral("Die Nummer (Objektbezeichnung) fehlt.");
        return false;
    }
    // The node names are held to the same length limit as the object's number, and the first name
    // that is too long gives the reason.
    for (const QString& name : {r.sObjektbez, r.sKnotenzulauf, r.sKnotenablauf}) {
        if (name.size() > ciNameLen) {
            refusal = QStringLiteral("Der Name \"%1\" ist länger als %2 Zeichen.").arg(name).arg(ciNameLen);
            return false;
        }
    }
    if (r.sKnotenzulauf.isEmpty() || r.sKnotenablauf.isEmpty()) {
        refusal = QStringLiteral("Der Knoten %1 fehlt.").arg(r.sKnotenzulauf.isEmpty() ? QStringLiteral("Zulauf")
                                                                                      : QStringLiteral("Ablauf"));
        return false;
    }
    QString why;
    // Only rows that pass every field check reach the WKT parser; its reason becomes the refusal
    // text.
    if (!ParseWktLine(r.sLinestring, r.aVertices, &why)) {
        refusal = why;
        return false;
    }
    return true;
}

QString TQGisProblem::Line() const
{
    // This gives "Zeile 5 (S1): text", or "Zeile 5: text" when no name is known, for example when
    // the separator is missing.
    return sName.isEmpty() ? QStringLiteral("Zeile %1: %2").arg(iLine).arg(sText)
                           : QStringLiteral("Zeile %1 (%2): %3").arg(iLine).arg(sName, sText);
}

QString TQGisRunResult::CountLine() const
{
    // The log line is the page keyword followed by the inserted, changed and error counts,
    // separated by spaces.
    return QStringLiteral("%1 %2 %3 %4")
        .arg(uPage == qpSchacht ? QStringLiteral("ImportSchachtFile") : QStringLiteral("ImportHaltungFile"))
        .arg(iInserted)
        .arg(iChanged)
        .arg(Errors());
}

QString TQGisRunResult::Summary() const
{
    // A refusal of the whole run by the store replaces the entire summary.
    if (!sRefused.isEmpty())
        return sRefused;
    QStringList parts;
    parts << QStringLiteral("Das Einlesen ist beendet. Es wurden %1 %2 eingefügt, %3 wurden geändert. Es sind %4 Fehler "
                            "aufgetreten!")
                 .arg(iInserted)
                 .arg(uPage == qpSchacht ? QStringLiteral("Schächte") : QStringLiteral("Haltungen"))
                 .arg(iChanged)
                 .arg(Errors());
    if (Complete()) {
        parts << QStringLiteral("Alle %1 Zeilen wurden erfolgreich übernommen.").arg(iRows);
    } else {
        // The three counts plus the inserted and changed rows make up iRows.
        parts << QStringLiteral("Von %1 Zeilen wurden %2 übernommen, %3 übersprungen und %4 abgelehnt.")
                     .arg(iRows)
                     .arg(iInserted + iChanged)
                     .arg(aSkipped.size())
                     .arg(aRefused.size());
        for (const QString& block : {listed(QStringLiteral("Abgelehnt:"), aRefused),
                                     listed(QStringLiteral("Übersprungen:"), aSkipped),
                                     listed(QStringLiteral("Hinweise:"), aNotes)})
            if (!block.isEmpty())
                parts << block;
    }
    return parts.join(QStringLiteral("\n\n"));
}

TQGisRunResult ImportQGisLines(TXMLDocument& doc, TQGisPage page, const QStringList& lines,
                               const TQGisPageSettings& settings, const TQGisNumberFormat& format,
                               const TQGisRunOptions& options)
{
    TQGisRunResult result;
    result.uPage = page;
    // The store reports its own refusal into sRefused. When it is not Ok, nothing is read, and the
    // result has zero rows and only that text.
    TATABatchStore store(doc, result.sRefused);
    if (!store.Ok()) {
        Prot0(QStringLiteral("QGIS-Import: %s"), {result.sRefused}, esErr);
        return result;
    }
    // When no separator results, each non-blank row is counted and refused below, rather than the
    // run stopping.
    const QChar sep = DelimiterFromText(settings.sSep);
    const bool haltung = page == qpHaltung;
    QStringList input;
    // Only pipe rows carry WKT, so only they are protected before splitting.
    if (haltung) {
        input.reserve(lines.size());
        for (const QString& line : lines)
            input << protectParentheses(line, sep);
    }
    const QList<TDelimitedRecord> records = SplitDelimitedRecords(haltung ? input : lines, sep);
    TQGisRun run(store, settings, options, result);
    for (const TDelimitedRecord& rec : records) {
        // The skip uses the physical line number, so a file whose first line is blank loses no
        // data row.
        if (options.bIgnoreFirst && rec.iLine == 1)
            continue;
        // A blank line gives one empty field; it is not counted in iRows.
        if (rec.slFields.size() == 1 && rec.slFields.first().trimmed().isEmpty())
            continue;
        ++result.iRows;
        if (sep.isNull()) {
            result.aRefused.append({rec.iLine, QString(), QStringLiteral("Es ist kein Trennzeichen eingestellt.")});
            continue;
        }
        // A line without the separator gives a single field and is refused, not read as a
        // one-column row.
        if (rec.slFields.size() < 2) {
            result.aRefused.append({rec.iLine, QString(),
                                    QStringLiteral("Die Zeile enthält das Trennzeichen \"%1\" nicht.")
                                        .arg(sep == u'\t' ? QStringLiteral("TAB") : QString(sep))});
            continue;
        }
        if (rec.bUnclosedQuote) {
            result.aRefused.append({rec.iLine, QString(), QStringLiteral("Ein Anführungszeichen wird nicht geschlossen.")});
            continue;
        }
        QStringList fields = rec.slFields;
        // The fields are copied so the protected character can be turned back into the separator
        // inside each field.
        if (haltung)
            for (QString& f : fields)
                f.replace(ccProtected, sep);
        QStringList notes;
        QString refusal;
        if (haltung) {
            TCSVHaltung r;
            if (!InterpretCSVHaltungFields(fields, settings, format, r, notes, refusal))
                result.aRefused.append({rec.iLine, r.sObjektbez, refusal});
            else
                run.Haltung(rec.iLine, r, notes);
        } else {
            TCSVSchacht r;
            if (!InterpretCSVSchachtFields(fields, settings, format, r, notes, refusal))
                result.aRefused.append({rec.iLine, r.sObjektbez, refusal});
            else
                run.Schacht(rec.iLine, r, notes);
        }
    }
    // The log is written after all rows, as refusals first, then skips, then notes, each in row
    // order.
    for (const QList<TQGisProblem>* list : {&result.aRefused, &result.aSkipped, &result.aNotes})
        for (const TQGisProblem& p : *list)
            Prot0(QStringLiteral("QGIS-Import: %s"), {p.Line()}, esProg);
    Prot0(result.CountLine(), esProg);
    return result;
}
