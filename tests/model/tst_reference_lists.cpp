/*
 * Rebuilds every compiled reference list from the shared CSV extract and compares it with what
 * TmodRef offers. initTestCase reads tables.csv and values.csv once into mCsv, keyed by the
 * program's table name. init and cleanup give each test function a fresh TmodRef. The remaining
 * tests check look-ups by name, selected items and counts, label prefixes, unknown names, and that
 * constructing and destroying the instance sets and clears the global modRef and writes two log
 * lines.
 */
#include <QtTest>

#include "common/test_env.h"
#include "model/reference_lists.h"

#include <QFile>
#include <QMap>
#include <QSet>

#include <memory>

// The compiled reference lists are generated from the shared CSV extract of the official
// schema. These tests read the CSV themselves and rebuild every list by the program's rules,
// so a regenerated CSV without a regenerated data file (or a hand edit of either) fails here.

using namespace Qt::Literals::StringLiterals;

namespace {

// One table of the extract: the title comes from tables.csv, and the value/meaning pairs are
// appended from values.csv in the order their rows appear.
struct TCsvTable
{
    QString sTitle;
    QList<std::pair<QString, QString>> lItems; // value, meaning in schema order
};

// One line of the ';'-separated extract; fields may be quoted with "" as an escaped quote.
QStringList splitCsvLine(const QString& line)
{
    // A quote switches quoted mode on and off, and a ';' ends a field only outside quotes; e.g.
    // the line a;"b;""c""" splits into a and b;"c". An unclosed quote keeps the rest of the line
    // in one field.
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            // A doubled quote inside quotes stands for one literal quote, so the second one is
            // consumed here.
            if (c == u'"' && i + 1 < line.size() && line.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u';') {
            fields.append(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is added after the loop, so n separators give n+1 fields; an empty line gives
    // one empty field.
    fields.append(field);
    return fields;
}

QList<QStringList> readCsv(const QString& path)
{
    QList<QStringList> rows;
    QFile file(path);
    // A missing file yields no rows, which leaves mCsv without that data instead of failing here.
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    // Splitting only on '\n' drops blank lines, including the one after a trailing newline; a '\r'
    // from CRLF endings stays on each line until it is chopped below.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) { // line 0 is the header
        QString line = lines.at(i);
        if (line.endsWith(u'\r'))
            line.chop(1);
        rows.append(splitCsvLine(line));
    }
    return rows;
}

// The program's name of a CSV table: the three G404 lists get the letter of their title.
QString programName(const QString& code, const QString& title)
{
    // Only code G404 is split by title; a G404 row whose title begins with "b" becomes "G404b",
    // and every other code is used unchanged.
    if (code == u"G404")
        return code + title.left(1);
    return code;
}

// Both ends are inclusive: range(u'G', 405, 441) gives the 37 names G405 to G441.
QStringList range(QChar prefix, int first, int last)
{
    QStringList names;
    for (int n = first; n <= last; ++n)
        names.append(prefix + QString::number(n));
    return names;
}

QStringList offeredTables()
{
    // The order matters, because TableNames() is compared with this list element by element; the
    // G404 names are spelled out since range only makes numeric suffixes.
    return range(u'M', 100, 105) + range(u'G', 100, 111) + QStringList{u"S200"_s} + range(u'G', 200, 207) +
           range(u'G', 300, 310) +
           QStringList{u"G400"_s, u"G401"_s, u"G402"_s, u"G403"_s, u"G404a"_s, u"G404b"_s, u"G404c"_s} +
           range(u'G', 405, 441) + range(u'V', 101, 108);
}

bool hasUndefinedItem(const QString& table)
{
    // Only G106 to G111 lack the leading "-1" / "nicht definiert" item.
    return !range(u'G', 106, 111).contains(table);
}

bool usesBlankForm(const QString& table)
{
    // G4 tables other than G400 join code and meaning with one blank, as in "RUEB
    // Regenüberlaufbecken"; all others use " : ", as in "E : eckig".
    return table.startsWith(u"G4") && table != u"G400";
}

} // namespace

class TestReferenceLists : public QObject
{
    Q_OBJECT

private:
    // Filled once per run by initTestCase; it stays empty when the shared data is absent.
    QMap<QString, TCsvTable> mCsv;
    // Recreated for every test function by init and released by cleanup.
    std::unique_ptr<TmodRef> fRef;

private Q_SLOTS:
    void initTestCase()
    {
        const QString shared = TTestEnvironment::SharedDir();
        // Without shared data mCsv stays empty, so listEqualsStandard skips while the tests that
        // do not read the CSV still run.
        if (shared.isEmpty())
            return;
        const QString folder = shared + u"/isybau/reference-lists/"_s;
        // values.csv names its table by code and schema type, and the three G404 lists share one
        // code, so the pair is needed to tell them apart.
        QMap<std::pair<QString, QString>, QString> names; // (code, schema type) -> program name
        for (const QStringList& row : readCsv(folder + u"tables.csv"_s)) {
            // Columns used are code, schema type and title.
            QVERIFY2(row.size() >= 3, qPrintable(row.join(u';')));
            const QString name = programName(row.at(0), row.at(2));
            names.insert({row.at(0), row.at(1)}, name);
            mCsv[name].sTitle = row.at(2);
        }
        for (const QStringList& row : readCsv(folder + u"values.csv"_s)) {
            // Columns are code, schema type, value and meaning.
            QVERIFY2(row.size() == 4, qPrintable(row.join(u';')));
            const QString name = names.value({row.at(0), row.at(1)});
            // An unknown (code, type) pair would give an empty name and silently fill a table
            // named "", so it fails here.
            QVERIFY2(!name.isEmpty(), qPrintable(row.join(u';')));
            mCsv[name].lItems.append({row.at(2), row.at(3)});
        }
    }

    void init() { fRef = std::make_unique<TmodRef>(); }
    void cleanup() { fRef.reset(); }

    void offersTheExpectedTables()
    {
        QCOMPARE(fRef->TableNames(), offeredTables());
        // Constructing TmodRef makes the global modRef point at that instance.
        QCOMPARE(modRef, fRef.get());
    }

    // Every compiled list equals the standard's table: the same codes in the schema's order,
    // labels in the table's form, and the leading "nicht definiert" item where it is due.
    void listEqualsStandard_data()
    {
        QTest::addColumn<QString>("table");
        // One row per offered table, so a mismatch is reported under the table's own name.
        for (const QString& name : offeredTables())
            QTest::newRow(qPrintable(name)) << name;
    }

    void listEqualsStandard()
    {
        if (mCsv.isEmpty())
            QSKIP("Die ISYBAU-Referenzlisten (shared/isybau/reference-lists) fehlen; Test übersprungen.");
        QFETCH(QString, table);
        QVERIFY2(mCsv.contains(table), "table missing from tables.csv");
        QList<std::pair<QString, QString>> items = mCsv.value(table).lItems;
        QVERIFY(!items.isEmpty());
        // The CSV lists code 0 first, but the compiled G435 list has it last (index 4 in
        // namedItems), so it is moved to the end before comparing.
        if (table == u"G435") {
            // "0 nicht vorhanden" is offered after the kinds of shaft that exist.
            QCOMPARE(items.first().first, u"0"_s);
            items.append(items.takeFirst());
        }

        QStringList values;
        QStringList labels;
        // The undefined item comes before every CSV item, so it has index 0.
        if (hasUndefinedItem(table)) {
            values << u"-1"_s;
            labels << u"nicht definiert"_s;
        }
        for (const auto& [value, meaning] : std::as_const(items)) {
            values << value;
            // Each label is the code, the table's separator and the meaning, e.g. "E" and "eckig"
            // give "E : eckig" for G308.
            labels << value + (usesBlankForm(table) ? u" "_s : u" : "_s) + meaning;
        }

        const QStringList* compiledValues = fRef->Values(table);
        const QStringList* compiledLabels = fRef->Items(table);
        // Values and Items return null for names they do not know, so both are checked before
        // dereferencing.
        QVERIFY(compiledValues && compiledLabels);
        QCOMPARE(*compiledValues, values);
        QCOMPARE(*compiledLabels, labels);
    }

    // The named members are the lists the look-up by name gives.
    void membersAreTheNamedLists()
    {
        // Each member's address must equal the pointer the look-up by name returns, so the
        // look-ups hand out the members themselves.
        const struct
        {
            QString sTable;
            const QStringList* pVal;
            const QStringList* pItm;
        } cases[] = {
            {u"M100"_s, &fRef->slM100Val, &fRef->slM100Itm},
            {u"G101"_s, &fRef->slG101Val, &fRef->slG101Itm},
            {u"S200"_s, &fRef->slS200Val, &fRef->slS200Itm},
            {u"G404b"_s, &fRef->slG404bVal, &fRef->slG404bItm},
            {u"V108"_s, &fRef->slV108Val, &fRef->slV108Itm},
        };
        for (const auto& c : cases) {
            QCOMPARE(fRef->Values(c.sTable), c.pVal);
            QCOMPARE(fRef->Items(c.sTable), c.pItm);
            QVERIFY(!c.pVal->isEmpty());
            QCOMPARE(c.pVal->size(), c.pItm->size());
        }
    }

    // Items whose code or position users and other modules rely on.
    void namedItems_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("label");
        QTest::newRow("G101 undefined first") << u"G101"_s << 0 << u"-1"_s << u"nicht definiert"_s;
        QTest::newRow("G308 E eckig") << u"G308"_s << 2 << u"E"_s << u"E : eckig"_s;
        QTest::newRow("G406 code 9") << u"G406"_s << 8 << u"9"_s << u"9 sonstige Bauwerksteile"_s;
        QTest::newRow("G406 code 10 last") << u"G406"_s << 9 << u"10"_s << u"10 Neutralisationsanlage"_s;
        QTest::newRow("G412 code 1") << u"G412"_s << 1 << u"1"_s
                                     << u"1 diskontinuierlich/Chargenbehandlung"_s;
        QTest::newRow("G412 code 2") << u"G412"_s << 2 << u"2"_s << u"2 kontinuierlich/Durchlaufbehandlung"_s;
        QTest::newRow("G435 last is 0") << u"G435"_s << 4 << u"0"_s << u"0 nicht vorhanden"_s;
        QTest::newRow("G401 blank form") << u"G401"_s << 1 << u"RUEB"_s << u"RUEB Regenüberlaufbecken"_s;
        QTest::newRow("G106 no undefined") << u"G106"_s << 0 << u"0"_s << u"0 : unbekannt"_s;
        QTest::newRow("M104 value 5 (2015)")
            << u"M104"_s << 5 << u"5"_s << u"5 : Arbeitshilfen Abwasser (ISYBAU 2013)"_s;
        QTest::newRow("G103 NV (2015)") << u"G103"_s << 12 << u"NV"_s << u"NV : Nicht vorhanden"_s;
    }

    void namedItems()
    {
        QFETCH(QString, table);
        QFETCH(int, index);
        QFETCH(QString, value);
        QFETCH(QString, label);
        // QStringList::value returns an empty string for an index out of range, so a list that is
        // too short fails the comparison instead of crashing.
        QCOMPARE(fRef->Values(table)->value(index), value);
        QCOMPARE(fRef->Items(table)->value(index), label);
        // IndexOfValue and Label are checked on the same row, so they must agree with the raw
        // lists.
        QCOMPARE(fRef->IndexOfValue(table, value), index);
        QCOMPARE(fRef->Label(table, value), label);
    }

    // The lists the 12/2015 revision extended, and the lists without "nicht definiert".
    void itemCounts_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("count");
        QTest::newRow("M104 extended") << u"M104"_s << 6;
        QTest::newRow("G103 extended") << u"G103"_s << 17;
        QTest::newRow("G105 extended") << u"G105"_s << 8;
        QTest::newRow("G204 extended") << u"G204"_s << 5;
        QTest::newRow("G106 without undefined") << u"G106"_s << 12;
        QTest::newRow("G111 without undefined") << u"G111"_s << 5;
        QTest::newRow("V101") << u"V101"_s << 43;
    }

    void itemCounts()
    {
        QFETCH(QString, table);
        QFETCH(int, count);
        QCOMPARE(fRef->Values(table)->size(), count);
        QCOMPARE(fRef->Items(table)->size(), count);
        // "-1" must be present exactly for the tables hasUndefinedItem names; the G106 and G111
        // counts therefore contain only real codes.
        QCOMPARE(fRef->Values(table)->contains(u"-1"_s), hasUndefinedItem(table));
    }

    // The drop-down finds a code by the label the user picked, so a label must begin with
    // its own code and no code may occur twice.
    void labelsBeginWithTheirCode()
    {
        for (const QString& table : fRef->TableNames()) {
            const QStringList& values = *fRef->Values(table);
            const QStringList& labels = *fRef->Items(table);
            // The set is smaller than the list whenever a code occurs twice.
            QCOMPARE(QSet<QString>(values.cbegin(), values.cend()).size(), values.size());
            for (qsizetype i = 0; i < values.size(); ++i) {
                // The undefined item's label does not begin with its value, so it is left out.
                if (values.at(i) == u"-1")
                    continue;
                const QString prefix = values.at(i) + (usesBlankForm(table) ? u" "_s : u" : "_s);
                QVERIFY2(labels.at(i).startsWith(prefix), qPrintable(table + u": "_s + labels.at(i)));
            }
        }
    }

    void lookupsOfUnknownNames()
    {
        QVERIFY(!fRef->Values(u"G999"));
        // Look-ups are case-sensitive, so "g101" is not found.
        QVERIFY(!fRef->Items(u"g101"));
        QVERIFY(fRef->Pairs(u"G404").isEmpty()); // only G404a/b/c exist
        QCOMPARE(fRef->IndexOfValue(u"G101", u"XX"), -1);
        QCOMPARE(fRef->IndexOfValue(u"G999", u"KR"), -1);
        // Unknown codes and tables give a null string, not just an empty one.
        QVERIFY(fRef->Label(u"G101", u"kr").isNull());
        QVERIFY(fRef->Label(u"", u"").isNull());

        // Pairs zips the value and label lists of a table, so its last pair is the last value with
        // the last label.
        const auto pairs = fRef->Pairs(u"V102");
        QCOMPARE(pairs.size(), fRef->slV102Val.size());
        QCOMPARE(pairs.last(), std::make_pair(fRef->slV102Val.last(), fRef->slV102Itm.last()));
    }

    void labelOnlyLists()
    {
        // This list has labels only, with no value list checked next to it.
        QCOMPARE(fRef->slA762Itm, (QStringList{u"nicht definiert"_s, u"Start"_s, u"Ende"_s, u"Mitte"_s}));
        QVERIFY(fRef->slStrangItm.isEmpty());
    }

    void createAndDestroyAreLogged()
    {
        // The per-test instance is released first, so the only create and destroy lines come from
        // the scoped instance below.
        fRef.reset();
        QVERIFY(!modRef);
        TTestEnvironment env;
        {
            // The inner scope runs the destructor before the log is read.
            TmodRef ref;
            QCOMPARE(modRef, &ref);
        }
        QVERIFY(!modRef);
        const QStringList lines = env.LogLines();
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(0).startsWith(u"4;") && lines.at(0).endsWith(u";Create modRef"),
                 qPrintable(lines.at(0)));
        QVERIFY2(lines.at(1).startsWith(u"4;") && lines.at(1).endsWith(u";Destroy modRef"),
                 qPrintable(lines.at(1)));
    }
};

QTEST_MAIN(TestReferenceLists)
#include "tst_reference_lists.moc"
