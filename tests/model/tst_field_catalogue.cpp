/*
 * Checks the field catalogue as a table and the value rules that need no window: row and panel
 * layout, look-up by parent and field name, agreement with the schema and the reference lists,
 * panel heights, check-box keys and ini switches, and the cleaning and conversion of typed
 * numbers. Most tests are data-driven: a _data function fills rows and the slot of the same name
 * fetches and checks them. The number tests set the decimal separator through
 * TDecimalSeparatorScope before calling, so their results do not depend on the machine's settings.
 */
#include <QtTest>

#include "frame/conversions.h"
#include "frame/ini_file.h"
#include "model/field_catalogue.h"
#include "model/reference_lists.h"
#include "model/schema_order.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

// The catalogue table as data: its shape, its look-ups, its agreement with the schema and the
// reference lists, and the value rules that need no window.
class TestFieldCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tableShape();
    void lookup_data();
    void lookup();
    void everyElementIsInTheSchema();
    void namedReferenceTablesAreOffered();
    void panelHeights_data();
    void panelHeights();
    void checkBoxKeys();
    void switchedOn_data();
    void switchedOn();
    void cleanSetVal_data();
    void cleanSetVal();
    void cleanExit_data();
    void cleanExit();
    void cleanNote_data();
    void cleanNote();
    void documentBoundary_data();
    void documentBoundary();
    void displayToDocument_data();
    void displayToDocument();
    void parseBool_data();
    void parseBool();
};

void TestFieldCatalogue::tableShape()
{
    const std::span<const TIsyFldDef> defs = IsyFldDefs();
    QCOMPARE(int(defs.size()), ciIsyFldCount);

    // Every row sits on a known panel; the first 20 on the collective editor's; the rows of a
    // panel follow each other, so each panel is built in one go.
    QSet<QString> seenPanels;
    QString current;
    for (int i = 0; i < int(defs.size()); ++i) {
        const TIsyFldDef& def = defs[size_t(i)];
        // Every svPanel must resolve to a panel definition; a null result fails with the row and
        // panel id.
        const TIsyPanelDef* panel = IsyPanelDef(def.svPanel);
        QVERIFY2(panel, qPrintable(QStringLiteral("row %1: panel %2").arg(i).arg(def.svPanel)));
        // bKollektiv must be true exactly for the rows below ciIsyFldKollektivCount.
        QCOMPARE(panel->bKollektiv, i < ciIsyFldKollektivCount);
        const QString id = def.svPanel.toString();
        // A panel id that comes back after another panel has started means its rows were split:
        // panels A, A, B, A fail at the fourth row.
        if (id != current) {
            QVERIFY2(!seenPanels.contains(id),
                     qPrintable(QStringLiteral("panel %1 split at row %2").arg(id).arg(i)));
            seenPanels.insert(id);
            current = id;
        }
        // A field with a drop-down is not a boolean; a reference list is named.
        if (def.aList != iflNone)
            QVERIFY2(def.aIft != iftBoolean, qPrintable(QString::number(i)));
        // iflRef and a named table go together: iflRef with an empty svRefTable fails, and so does
        // a table name on any other list type.
        QCOMPARE(def.aList == iflRef, !def.svRefTable.isEmpty());
    }
    // 52 editor panels, each with at least one row.
    QCOMPARE(int(IsyPanelDefs().size()), 52);
    // Each of the panel definitions must have been met by at least one row.
    for (const TIsyPanelDef& panel : IsyPanelDefs())
        QVERIFY2(seenPanels.contains(panel.svId.toString()), qPrintable(panel.svId.toString()));

    // Parent and field name identify a row.
    QSet<QString> pairs;
    for (const TIsyFldDef& def : defs) {
        // The key is lower-cased, so pairs that differ only in case count as duplicates, in line
        // with the case-insensitive look-up tested below.
        const QString key = (def.svPNode.toString() + QLatin1Char('/') + def.svFld.toString()).toLower();
        QVERIFY2(!pairs.contains(key), qPrintable(key));
        pairs.insert(key);
    }
}

// Each row gives the parent and name asked for, the expected row index (-1 for none), and the
// element and label of that row.
void TestFieldCatalogue::lookup_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("label");

    QTest::newRow("exact") << "Schacht"
                           << "Schachttiefe" << 79 << "Schachttiefe"
                           << "Schachttiefe";
    // The look-up trims blanks and ignores case in both parent and name.
    QTest::newRow("case and blanks") << " schacht "
                                     << "SCHACHTTIEFE" << 79 << "Schachttiefe"
                                     << "Schachttiefe";
    // LISAGUID finds row 23, whose element and label are LISA-GUID. Asking by the element name
    // fails, because only field names are looked up.
    QTest::newRow("LISAGUID by field name") << "AbwassertechnischeAnlage"
                                            << "LISAGUID" << 23 << "LISA-GUID"
                                            << "LISA-GUID";
    QTest::newRow("LISA-GUID is no field name") << "AbwassertechnischeAnlage"
                                                << "LISA-GUID" << -1 << ""
                                                << "";
    QTest::newRow("same name, other parent") << "Anschlussdaten"
                                             << "Kommentar" << 75 << "Kommentar"
                                             << "Kommentar";
    // Nenndruck exists under both Haltung and Leitung; the field names carry H or L while the
    // element stays Nenndruck, and the bare name finds nothing.
    QTest::newRow("Haltung keeps its suffix") << "Haltung"
                                              << "NenndruckH" << 60 << "Nenndruck"
                                              << "Nenndruck";
    QTest::newRow("Leitung keeps its suffix") << "Leitung"
                                              << "NenndruckL" << 66 << "Nenndruck"
                                              << "Nenndruck";
    QTest::newRow("suffix is not optional") << "Haltung"
                                            << "Nenndruck" << -1 << ""
                                            << "";
    // Names the schema decides.
    QTest::newRow("schema: Auslaufbauwerk") << "Auslaufbauwerk"
                                            << "Material" << 210 << "Material"
                                            << "Material";
    QTest::newRow("schema: ArtMassnahme under Sanierung") << "Sanierung"
                                                          << "ArtMassnahme" << 28 << "ArtMassnahme"
                                                          << "ArtMassnahme";
    // Element and label may differ: here the label keeps the hyphenated form.
    QTest::newRow("schema: RegenwassernutzungFunktion")
        << "Zisterne"
        << "RegenwassernutzungFunktion" << 300 << "RegenwassernutzungFunktion"
        << "Regenwassernutzung-Funktion";
    // WehrUeberlauf is no parent in the catalogue, so Wehrtyp is not found under it.
    QTest::newRow("schema: old group name gone") << "WehrUeberlauf"
                                                 << "Wehrtyp" << -1 << ""
                                                 << "";
    QTest::newRow("unknown parent") << "Nirgendwo"
                                    << "Schachttiefe" << -1 << ""
                                    << "";
}

void TestFieldCatalogue::lookup()
{
    QFETCH(QString, parent);
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, element);
    QFETCH(QString, label);

    // IsyFldIndex and IsyFldDef must agree: there is a definition exactly when the index is not
    // -1.
    QCOMPARE(IsyFldIndex(parent, name), index);
    const TIsyFldDef* def = IsyFldDef(parent, name);
    QCOMPARE(def != nullptr, index >= 0);
    if (def) {
        QCOMPARE(def->svElement.toString(), element);
        QCOMPARE(def->Label(), label);
    }
}

void TestFieldCatalogue::everyElementIsInTheSchema()
{
    // The one row without an element is the heading of the geometry panel.
    int headings = 0;
    const std::span<const TIsyFldDef> defs = IsyFldDefs();
    for (int i = 0; i < int(defs.size()); ++i) {
        const TIsyFldDef& def = defs[size_t(i)];
        if (def.svElement.isEmpty()) {
            QCOMPARE(def.aIft, iftLabel);
            ++headings;
            continue;
        }
        // A row may have several candidate schema parents; it passes if its element is a child of
        // any one of them.
        const QStringList parents = IsyFldSchemaParentPaths(def);
        bool found = false;
        for (const QString& path : parents)
            found = found || SchemaChildPosition(path, def.svElement) >= 0;
        QVERIFY2(found,
                 qPrintable(QStringLiteral("row %1: %2/%3 (element %4) not in the schema; parents %5")
                                .arg(i)
                                .arg(def.svPNode, def.svFld, def.svElement, parents.join(QLatin1Char(' ')))));
        // Where the field keeps a name of its own, it is one of the documented ones.
        if (def.svElement != def.svFld)
            QVERIFY2(def.svFld == u"LISAGUID" || def.svFld.endsWith(u'H') || def.svFld.endsWith(u'L'),
                     qPrintable(def.svFld.toString()));
    }
    // Exactly one row may have no element.
    QCOMPARE(headings, 1);
}

void TestFieldCatalogue::namedReferenceTablesAreOffered()
{
    // The help text of a coded value ends with its table's name; such a field must offer
    // exactly that table, or the user could type a value the schema rejects.
    TmodRef ref;
    // Matches a table code as a whole word: one of G, M, V or S, three digits, then an optional a,
    // b or c.
    static const QRegularExpression code(QStringLiteral("\\b([GMVS]\\d{3}[abc]?)\\b"));
    for (const TIsyFldDef& def : IsyFldDefs()) {
        // Every table that an iflRef row names must be known to TmodRef.
        if (def.aList == iflRef)
            QVERIFY2(ref.Values(def.svRefTable), qPrintable(def.svRefTable.toString()));
        QString last;
        // Only the last code in the help text counts; earlier ones are ignored.
        for (auto it = code.globalMatch(def.svBem); it.hasNext();)
            last = it.next().captured(1);
        if (!last.isEmpty())
            QVERIFY2(def.aList == iflRef && def.svRefTable == last,
                     qPrintable(QStringLiteral("%1/%2 names %3").arg(def.svPNode, def.svFld, last)));
    }
}

// Height for a panel id and a number of visible rows. A724 grows by 23 per row: 9 rows give 239, 8
// give 216.
void TestFieldCatalogue::panelHeights_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("height");

    QTest::newRow("Schacht, all fields") << "A724" << 9 << 239;
    QTest::newRow("Schacht, one switched off") << "A724" << 8 << 216;
    // A714 with 10 rows and A761 with 0 or 1 row all give 10 * 23 + 49 = 279, so the geometry
    // panel's height does not follow its row count.
    QTest::newRow("tall footer") << "A714" << 10 << 10 * 23 + 49;
    QTest::newRow("geometry keeps its grid rows") << "A761" << 1 << 10 * 23 + 49;
    QTest::newRow("geometry without heading") << "A761" << 0 << 10 * 23 + 49;
}

void TestFieldCatalogue::panelHeights()
{
    QFETCH(QString, id);
    QFETCH(int, rows);
    QFETCH(int, height);
    QCOMPARE(IsyEditorPanelHeight(id, rows), height);
    // IsyParPanelHeight(9) is checked with every data row, independent of the row's values.
    QCOMPARE(IsyParPanelHeight(9), 194);
}

void TestFieldCatalogue::checkBoxKeys()
{
    // Row 0 lies on a collective panel and row 78 on an object panel; each key ends with the row
    // index. ciIsyFldCount, one past the last row, gives an empty key.
    QCOMPARE(IsyFldCheckBoxKey(0), QStringLiteral("cb_fraKollektiv_pnlPA77_0"));
    QCOMPARE(IsyFldCheckBoxKey(78), QStringLiteral("cb_fraATA_pnlPA724_78"));
    QCOMPARE(IsyFldCheckBoxKey(ciIsyFldCount), QString());
}

void TestFieldCatalogue::switchedOn_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("stored"); // "" = no key
    QTest::addColumn<bool>("on");

    // Row 80 is optional and follows its stored key, where a missing key means on. Row 79 is
    // mandatory and stays on even with 0, while row 38, a mandatory heading, still follows its
    // key.
    QTest::newRow("optional, no key") << 80 << "" << true;
    QTest::newRow("optional, off") << 80 << "0" << false;
    QTest::newRow("optional, on") << 80 << "1" << true;
    QTest::newRow("mandatory ignores its key") << 79 << "0" << true;
    QTest::newRow("mandatory heading follows its key") << 38 << "0" << false;
}

void TestFieldCatalogue::switchedOn()
{
    QFETCH(int, index);
    QFETCH(QString, stored);
    QFETCH(bool, on);

    // A fresh temporary directory gives an ini file with no keys, so a row with an empty stored
    // value tests the missing key.
    QTemporaryDir dir;
    TVelaIniFile ini(dir.filePath(QStringLiteral("Drenova.ini")));
    if (!stored.isEmpty())
        ini.WriteString(QStringLiteral("CheckBoxes"), IsyFldCheckBoxKey(index), stored);
    QCOMPARE(IsyFldSwitchedOn(index, &ini), on);
    // Without an ini file, every row counts as switched on.
    QVERIFY(IsyFldSwitchedOn(index, nullptr));
}

void TestFieldCatalogue::cleanSetVal_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");

    // For integer and decimal types a leading minus survives, even after blanks, while an inner
    // minus and letters are dropped. Double and text values come back untouched.
    QTest::newRow("negative whole number keeps its sign") << int(iftInteger) << "-12"
                                                          << "-12";
    QTest::newRow("sign after blanks") << int(iftInteger) << "  -3"
                                       << "-3";
    QTest::newRow("inner minus is dropped") << int(iftInteger) << "12-3"
                                            << "123";
    QTest::newRow("negative decimal") << int(iftDecimal) << "-12.5"
                                      << "-12.5";
    QTest::newRow("decimal drops letters") << int(iftDecimal) << "1.5 m"
                                           << "1.5";
    QTest::newRow("double as it is") << int(iftDouble) << "1.5 m"
                                     << "1.5 m";
    QTest::newRow("text as it is") << int(iftString) << " a-1 "
                                   << " a-1 ";
}

void TestFieldCatalogue::cleanSetVal()
{
    QFETCH(int, type);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    // The point separator makes "1.5" and "-12.5" valid decimals here.
    TDecimalSeparatorScope point(QLatin1Char('.'));
    QCOMPARE(IsyFldCleanSetVal(TIsyFldType(type), value), shown);
}

void TestFieldCatalogue::cleanExit_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cleaned");

    // Commas and points both become the current separator, so "1.000,5" turns into "1.000.5".
    QTest::newRow("comma becomes point") << "." << int(iftDecimal) << "1,25"
                                         << "1.25";
    QTest::newRow("both marks become points") << "." << int(iftDecimal) << "1.000,5"
                                              << "1.000.5";
    QTest::newRow("point becomes comma") << "," << int(iftDecimal) << "1.25"
                                         << "1,25";
    // Unlike in cleanSetVal, a double is cleaned like a decimal here: the letter goes and the
    // comma turns into a point.
    QTest::newRow("double like decimal") << "." << int(iftDouble) << "2,5x"
                                         << "2.5";
    QTest::newRow("negative decimal keeps its sign") << "." << int(iftDecimal) << "-1,5"
                                                     << "-1.5";
    QTest::newRow("negative whole number keeps its sign") << "." << int(iftInteger) << "-12"
                                                          << "-12";
    // A whole number drops the separator and keeps the digits, so "1.5" becomes 15. Dates are left
    // as typed.
    QTest::newRow("whole number drops the rest") << "." << int(iftInteger) << "1.5"
                                                 << "15";
    QTest::newRow("date as typed") << "." << int(iftDate) << "2024-01-02"
                                   << "2024-01-02";
}

void TestFieldCatalogue::cleanExit()
{
    QFETCH(QString, separator);
    QFETCH(int, type);
    QFETCH(QString, typed);
    QFETCH(QString, cleaned);
    TDecimalSeparatorScope scope(separator.at(0));
    QCOMPARE(IsyFldCleanExit(TIsyFldType(type), typed), cleaned);
}

void TestFieldCatalogue::cleanNote_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("note");
    // The note names the field and the removed text. Exchanging a separator or trimming blanks
    // yields no note.
    QTest::newRow("letters only") << "." << int(iftDecimal) << "abc"
                                  << "Schachttiefe: 'abc' ist keine Zahl und wurde entfernt";
    QTest::newRow("letters after a number") << "." << int(iftDecimal) << "2,5m"
                                            << "Schachttiefe: 'm' ist keine Zahl und wurde entfernt";
    QTest::newRow("whole number with letters") << "." << int(iftInteger) << "12x3"
                                               << "Schachttiefe: 'x' ist keine Zahl und wurde entfernt";
    QTest::newRow("comma exchanged, nothing removed") << "." << int(iftDecimal) << "1,25" << "";
    QTest::newRow("blanks are no news") << "." << int(iftDecimal) << " 1.5 " << "";
    QTest::newRow("a clean number") << "," << int(iftDecimal) << "1,5" << "";
}

void TestFieldCatalogue::cleanNote()
{
    QFETCH(QString, separator);
    QFETCH(int, type);
    QFETCH(QString, typed);
    QFETCH(QString, note);
    TDecimalSeparatorScope scope(separator.at(0));
    // The note compares the typed text with the result of IsyFldCleanExit, so both calls run under
    // the same separator.
    const QString cleaned = IsyFldCleanExit(TIsyFldType(type), typed);
    QCOMPARE(IsyFldCleanNote(QStringLiteral("Schachttiefe"), typed, cleaned), note);
}

// Document text always uses a point. The display uses the current separator for decimal and double
// types only, while integer and text values pass both ways unchanged, as does empty text.
void TestFieldCatalogue::documentBoundary_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("display");

    // Round trips: document -> display -> document.
    QTest::newRow("comma: decimal") << "," << int(iftDecimal) << "0.89"
                                    << "0,89";
    QTest::newRow("comma: negative") << "," << int(iftDecimal) << "-1.5"
                                     << "-1,5";
    QTest::newRow("comma: double") << "," << int(iftDouble) << "12.345"
                                   << "12,345";
    QTest::newRow("comma: whole number") << "," << int(iftDecimal) << "89"
                                         << "89";
    QTest::newRow("comma: integer untouched") << "," << int(iftInteger) << "12"
                                              << "12";
    QTest::newRow("comma: text untouched") << "," << int(iftString) << "0.89"
                                           << "0.89";
    QTest::newRow("comma: empty") << "," << int(iftDecimal) << ""
                                  << "";
    QTest::newRow("point: decimal") << "." << int(iftDecimal) << "0.89"
                                    << "0.89";
    QTest::newRow("point: negative") << "." << int(iftDecimal) << "-1.5"
                                     << "-1.5";
}

void TestFieldCatalogue::documentBoundary()
{
    QFETCH(QString, separator);
    QFETCH(int, type);
    QFETCH(QString, document);
    QFETCH(QString, display);

    TDecimalSeparatorScope scope(separator.at(0));
    const TIsyFldType t = TIsyFldType(type);
    // The conversion must hold both ways: document to display and back to the same document text.
    QCOMPARE(IsyFldDocToDisplay(t, document), display);
    QCOMPARE(IsyFldDisplayToDoc(t, display), document);

    // The bug this boundary prevents: the decimal field's own cleaning keeps the number
    // when it is given the display text.
    if (t == iftDecimal)
        QCOMPARE(IsyFldCleanSetVal(t, IsyFldDocToDisplay(t, document)), display);
}

void TestFieldCatalogue::displayToDocument_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("document");

    // An accepted number is normalised: grouping blanks, a plus sign and outer blanks go, and the
    // separator becomes a point.
    QTest::newRow("grouping blanks carry no value") << ","
                                                    << "1 000,5"
                                                    << "1000.5";
    QTest::newRow("plus sign") << ","
                               << "+2,5"
                               << "2.5";
    QTest::newRow("surrounding blanks") << "."
                                        << " 3.25 "
                                        << "3.25";
    // Not a number: left as it is, so the check before storing can name it.
    QTest::newRow("two separators") << ","
                                    << "1,2,3"
                                    << "1,2,3";
    // Under a comma separator a point is not the decimal mark, so "0.89" is not one number and is
    // returned as typed.
    QTest::newRow("point under comma") << ","
                                       << "0.89"
                                       << "0.89";
    QTest::newRow("letters") << "."
                             << "abc"
                             << "abc";
    QTest::newRow("sign only") << "."
                               << "-"
                               << "-";
    QTest::newRow("inner minus") << "."
                                 << "1-2"
                                 << "1-2";
}

void TestFieldCatalogue::displayToDocument()
{
    QFETCH(QString, separator);
    QFETCH(QString, display);
    QFETCH(QString, document);
    TDecimalSeparatorScope scope(separator.at(0));
    QCOMPARE(IsyFldDisplayToDoc(iftDecimal, display), document);
}

// 1, true, 0 and false are accepted, ignoring case and outer blanks. Anything else, including
// empty text and "ja", gives no value.
void TestFieldCatalogue::parseBool_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value"); // -1 none, 0 false, 1 true

    QTest::newRow("1") << "1" << 1;
    QTest::newRow("true") << "true" << 1;
    QTest::newRow("TRUE with blanks") << " TRUE " << 1;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("false") << "false" << 0;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("ja") << "ja" << -1;
}

void TestFieldCatalogue::parseBool()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    const std::optional<bool> b = IsyFldParseBool(text);
    // Maps the optional to -1, 0 or 1, so one int column can hold all three outcomes.
    QCOMPARE(b.has_value() ? int(*b) : -1, value);
}

// QTEST_MAIN creates an application object before running the slots.
QTEST_MAIN(TestFieldCatalogue)
#include "tst_field_catalogue.moc"
