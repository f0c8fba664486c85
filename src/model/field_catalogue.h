#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <span>

class TVelaIniFile;

// The field catalogue as data: one row for every value of the ISYBAU format that the editors
// offer (323 rows; the first 20 belong to the collective editor, the rest to the object
// editor). Imports, checks and the store step use it without any window; the field controls
// of the editors (model/ui/isy_fld.h) are built from the same rows.
//
// A row names its value by parent element and field name; the pair is unique and is looked up
// without regard to case and surrounding blanks. The field name is the element name except
// for a few fields that keep a name of their own (`LISAGUID` for the element "LISA-GUID", the
// Haltung and Leitung fields with the suffix H or L, and the unnamed heading of the geometry
// panel); `svElement` always gives the element.

// Value types of a field, with the names the help panel shows (casIsyFldType).
enum TIsyFldType
{
    iftUnknown,
    iftInteger,
    iftDecimal,
    iftDouble,
    iftString,
    iftToken,
    iftBoolean,
    iftDate,
    iftgYearMonth,
    iftYear,
    iftTime,
    iftLabel
};

inline constexpr QStringView casIsyFldType[] = {u"Unknown",    u"Integer", u"Decimal", u"Double",
                                                u"String",     u"Token",   u"Boolean", u"Date",
                                                u"gYearMonth", u"Year",    u"Time",    u"Label"};

// The type name for the help panel; "Unknown" for a value outside the enumeration.
QString IsyFldTypeName(TIsyFldType type);

// What the drop-down of a field offers.
enum TIsyFldList
{
    iflNone,    // no drop-down
    iflRef,     // the reference list named in svRefTable (model/reference_lists.h)
    iflRunTime, // filled while editing (object numbers, collective identifiers)
    iflStrang   // the strand list
};

// Flags of a row.
enum TIsyFldFlag : unsigned
{
    iffPflicht = 1,  // mandatory in the standard: always has a control
    iffDropDown = 2, // the drop-down is editable
    iffFixed = 4,    // the user cannot edit it; the editor sets it from the kind of object
    iffGraphBtn = 8  // a small button picks the value from the plan
};

struct TIsyFldDef
{
    QStringView svPanel;   // the table of the standard, e.g. "A724" (panels pnlA724 / pnlPA724)
    QStringView svPNode;   // parent element
    QStringView svFld;     // field name
    QStringView svElement; // element that holds the value; empty for the heading row
    QStringView svLbl;     // label; empty when it is the field name
    TIsyFldType aIft;
    int iLen;          // characters
    int iDec;          // decimals
    QStringView svEin; // unit
    TIsyFldList aList;
    QStringView svRefTable; // reference table for iflRef ("G301")
    unsigned iFlags;        // TIsyFldFlag
    QStringView svBem;      // the standard's explanation (help panel)

    bool Pflicht() const { return (iFlags & iffPflicht) != 0; }
    bool DropDownEditable() const { return (iFlags & iffDropDown) != 0; }
    bool Fixed() const { return (iFlags & iffFixed) != 0; }
    bool GraphBtn() const { return (iFlags & iffGraphBtn) != 0; }
    QString Label() const { return (svLbl.isEmpty() ? svFld : svLbl).toString(); }
    // "5.2" for a length with decimals, "30" without.
    QString LengthText() const;
};

// Sizes of the catalogue.
inline constexpr int ciIsyFldCount = 323;
inline constexpr int ciIsyFldKollektivCount = 20; // rows 0..19 belong to the collective editor
inline constexpr int ciIsyFldRoom = 500;

// Layout of the panels, in pixels.
inline constexpr int ciIsyFldRowHeight = 23;    // one row of an editor panel
inline constexpr int ciIsyFldParRowHeight = 18; // one row of a panel of the page "Felder"
inline constexpr int ciIsyPanelFooter = 32;     // editor panel height = rows * 23 + footer
inline constexpr int ciIsyPanelFooterTall = 49; // … for the panels marked bTall
inline constexpr int ciIsyPanelCollapsed = 32;  // every panel, collapsed

// The component names of the two editor frames; they are part of the check box keys.
inline constexpr QStringView csFraKollektiv = u"fraKollektiv";
inline constexpr QStringView csFraATA = u"fraATA";
// The ini section that remembers which fields are switched on.
inline constexpr QStringView csCheckBoxesSection = u"CheckBoxes";

// All rows, in build order (the index is the field's tag).
std::span<const TIsyFldDef> IsyFldDefs();

// The index of the row parent/name (compared like SameString: case and surrounding blanks do
// not matter), -1 when there is none. Looks up field names, not element names:
// AbwassertechnischeAnlage/LISAGUID is found, AbwassertechnischeAnlage/LISA-GUID is not.
int IsyFldIndex(QStringView parent, QStringView name);
const TIsyFldDef* IsyFldDef(QStringView parent, QStringView name);

// One editor panel: the table id, the caption of the editor panel, whether it belongs to the
// collective editor, and whether its height gets the taller footer.
struct TIsyPanelDef
{
    QStringView svId;
    QStringView svCaption;
    bool bKollektiv;
    bool bTall;
};

// The 52 editor panels in the order the editors create them (the collective editor's five
// first, then the object editor's in its creation order).
std::span<const TIsyPanelDef> IsyPanelDefs();
const TIsyPanelDef* IsyPanelDef(QStringView id);
// "pnlA724" and "pnlPA724" for "A724".
QString IsyEditorPanelName(QStringView id);
QString IsyParPanelName(QStringView id);
// The geometry panel keeps rows for the geometry grids below its heading: its height is
// counted with this many rows whatever was built on it.
inline constexpr QStringView csIsyGeoPanel = u"A761";
inline constexpr int ciIsyGeoPanelRows = 10;
// The expanded height of an editor panel with `rows` rows, and of a settings panel with
// `fields` check boxes.
int IsyEditorPanelHeight(QStringView id, int rows);
int IsyParPanelHeight(int fields);

// ---- switching fields on and off (page "Felder") ------------------------------------------

// The component name of the editor frame of a row ("fraKollektiv" or "fraATA").
QString IsyFldFrameName(int index);
// The name of the row's check box on the page "Felder", which is also its key in section
// "CheckBoxes": "cb_" + frame + "_" + settings panel + "_" + index, e.g. cb_fraATA_pnlPA724_78.
QString IsyFldCheckBoxKey(int index);
// Whether the row gets a control in the editor: a mandatory value always does (a mandatory
// heading excepted, which follows its key like any other row); every other row follows its
// key in section "CheckBoxes" (default: on). Without an ini file every row is on.
//
// A field that is switched off has no control and reads as empty. The store step must not
// take that empty text for a value the user removed: it asks this function (or
// TIsyFld::HasControl) and leaves the element of a switched-off field as it is.
bool IsyFldSwitchedOn(int index, const TVelaIniFile* ini);

// ---- values ---------------------------------------------------------------------------------

// The cleaning of an edit box's text when a value is put in (SetVal): a whole number keeps
// its digits and a leading minus sign; a decimal number its digits, the working decimal
// separator and a leading minus sign; everything else is taken as it is.
QString IsyFldCleanSetVal(TIsyFldType type, const QString& value);
// The cleaning when the user leaves an edit box: a whole number keeps its digits and a
// leading minus sign; a decimal or double number first gets the working decimal separator
// for both "," and ".", then keeps a leading minus sign, its digits and the working
// separators. Other types are left as typed.
QString IsyFldCleanExit(TIsyFldType type, const QString& text);
// What the cleaning took out of a number, for the user: "Schachttiefe: 'abc' ist keine Zahl und
// wurde entfernt"; "" when nothing but blanks went or a separator was only exchanged.
QString IsyFldCleanNote(const QString& label, const QString& typed, const QString& cleaned);

// Numbers in the ISYBAU document always use the point; the user sees and types the working
// decimal separator. These two convert at that boundary, for decimal and double fields only
// (every other value passes unchanged):
// document text -> text shown: every "." becomes the working decimal separator;
QString IsyFldDocToDisplay(TIsyFldType type, const QString& docText);
// text shown -> document text: a number (optional sign, digits, at most one working decimal
// separator, working thousands separators ignored) is written with "."; a text that is not
// such a number is returned unchanged, so the check before storing can complain about it.
QString IsyFldDisplayToDoc(TIsyFldType type, const QString& displayText);

// A boolean value as the document may hold it: "1"/"true" -> true, "0"/"false" -> false
// (surrounding blanks and case do not matter); nothing for an empty or any other text.
std::optional<bool> IsyFldParseBool(const QString& text);

// ---- the schema -------------------------------------------------------------------------------

// The element paths of the schema (model/schema_order.h) at which the row's parent element
// occurs: below Kennungen/Kollektiv for a collective row, below the object element
// AbwassertechnischeAnlage for an object row (the Anschlussdaten and Deckel rows serve several
// places). Empty for a parent the schema does not know there.
QStringList IsyFldSchemaParentPaths(const TIsyFldDef& def);
