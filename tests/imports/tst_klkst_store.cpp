// K-LK-ST records stored into a document in one run: what a new object gets, what it takes
// from the nodes the document holds, what the checks refuse and what is named.

#include "ata_text.h"
#include "common/fixed_columns.h"
#include "common/test_env.h"
#include "imports/klkst.h"
#include "imports/klkst_store.h"
#include "model/ata_structure.h"
#include "model/field_catalogue.h"
#include "model/xml_document.h"
#include "model/xml_header.h"

#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A manhole group at a position with a lid height and a comment.
QStringList ks(const QString& name, const QString& comment = QString())
{
    // Every manhole from this helper has lid 38.500 and bottom 37.500 at the same position, giving
    // a depth of 1.00.
    return {FixedColumns({{1, u"KS 1"_s}, {5, name}, {25, u"32570410.00"_s}, {36, u"5827970.000"_s}, {49, u"  38.500"_s},
                   {59, u"0"_s}, {61, comment}}),
            FixedColumns({{1, u"KS 2"_s}, {15, u"R"_s}, {56, u"  37.500"_s}}), u"KS 3"_s};
}

// A pipe section group between two manholes with the invert heights given (blank: none).
QStringList kh(const QString& name, const QString& from, const QString& to, const QString& zulauf, const QString& ablauf)
{
    // Blank heights right-justify to eight blanks; KH 2 carries 0 at column 15 and material B at
    // column 21.
    return {FixedColumns({{1, u"KH 1"_s}, {5, name}, {25, from}, {35, to}, {45, zulauf.rightJustified(8)},
                   {53, ablauf.rightJustified(8)}}),
            FixedColumns({{1, u"KH 2"_s}, {15, u"0"_s}, {21, u"B"_s}}), u"KH 3"_s};
}

// The text at a path below an object ("Kante/Laenge"); "<none>" when missing.
QString at(const TXMLDocument& doc, const QString& nummer, int objektart, const QString& path)
{
    const TXMLNode ata = FindATA(FindATACollective(HeaderRoot(doc)), nummer, objektart);
    return ata.isNull() ? u"<no object>"_s : TextAt(ata, path);
}

} // namespace

class TestKLKSTStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void run_data();
    void run();
    void foreignFormatIsLeftAlone();
    void messageShowsTheFirstLines_data();
    void messageShowsTheFirstLines();

private:
    std::unique_ptr<TTestEnvironment> fEnv;
};

void TestKLKSTStore::initTestCase()
{
    // The runs need the official sample file; without it every test of this class is skipped.
    if (TTestEnvironment::SampleFile().isEmpty())
        QSKIP("../shared/isybau is not there: the runs go into the official sample");
    fEnv = std::make_unique<TTestEnvironment>();
    fEnv->CreateEnv();
}

void TestKLKSTStore::cleanupTestCase()
{
    fEnv.reset();
}

void TestKLKSTStore::run_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("checks");
    QTest::addColumn<QString>("switchedOff"); // "parent/name" of a field the editor does not show
    QTest::addColumn<QList<int>>("counts");   // created, passed over, refused
    QTest::addColumn<QString>("listed");      // in the summary's lines
    QTest::addColumn<QStringList>("values");  // "nummer|objektart|path|text" in the document afterwards
    QTest::addColumn<bool>("valid");          // the document validates afterwards

    // 119001 and 119002 are manholes of the sample: bottom points at 37.590 and 37.440.
    QTest::newRow("pipe between the document's manholes: invert height and length from them")
        << kh(u"H9"_s, u"119001"_s, u"119002"_s, QString(), u"37.40"_s) << true << QString() << QList<int>{1, 0, 0}
        << QString()
        << QStringList{u"H9|1|Kante/SohlhoeheZulauf|37.590"_s, u"H9|1|Kante/SohlhoeheAblauf|37.400"_s,
                       u"H9|1|Kante/Laenge|41.74"_s, u"H9|1|Kante/KnotenAblaufTyp|0"_s,
                       u"H9|1|Geometrie/GeoObjektart|4"_s, u"H9|1|Geometrie/GeoObjekttyp|L"_s}
        << true;
    // With checks on, a pipe without invert heights is refused, so no object is created.
    QTest::newRow("checks refuse a pipe without invert heights")
        << kh(u"H8"_s, u"X1"_s, u"X2"_s, QString(), QString()) << true << QString() << QList<int>{0, 0, 1}
        << u"abgewiesen: Haltung H8: Die SohlhoeheZulauf darf nicht leer sein."_s
        << QStringList{u"H8|1|Kante|<no object>"_s} << true;
    // Without checks the pipe is stored even though X1 and X2 exist nowhere, and the document then
    // fails the schema.
    QTest::newRow("without the checks it is kept and its missing nodes named")
        << kh(u"H8"_s, u"X1"_s, u"X2"_s, QString(), QString()) << false << QString() << QList<int>{1, 0, 0}
        << u"Haltung H8: Schacht 1 X1 nicht vorhanden"_s << QStringList{u"H8|1|Kante/KnotenZulauf|X1"_s} << false;
    // A number the document already holds is passed over: the sample's depth of 0.89 stays, not
    // the 1.00 the group would give.
    QTest::newRow("a manhole the document holds is passed over")
        << ks(u"119001"_s) << true << QString() << QList<int>{0, 1, 0} << QString()
        << QStringList{u"119001|2|Knoten/Schacht/Schachttiefe|0.89"_s} << true;
    // The name already belongs to an Objektart 2 object of the sample, and the refusal happens
    // even with checks off.
    QTest::newRow("a manhole named as a connection point is refused, checks or not")
        << ks(u"120015AP01"_s) << false << QString() << QList<int>{0, 0, 1}
        << u"abgewiesen: Schacht 120015AP01: Ein Objekt mit der Objektbezeichnung \"120015AP01\" existiert bereits "
           "(Objektart 2 - Knoten)."_s
        << QStringList{u"120015AP01|2|Knoten/KnotenTyp|1"_s} << true;
    // Switching Kommentar off leaves it out of the new object and names it in the summary; the
    // rest, including the depth of 1.00, is stored.
    QTest::newRow("new manhole with its depth, a switched-off field named")
        << ks(u"S77"_s, u"Kontrollschacht"_s) << true << u"AbwassertechnischeAnlage/Kommentar"_s << QList<int>{1, 0, 0}
        << u"nicht übernommen: Schacht S77: AbwassertechnischeAnlage/Kommentar \"Kontrollschacht"_s
        << QStringList{u"S77|2|Knoten/Schacht/Schachttiefe|1.00"_s, u"S77|2|Kommentar|<none>"_s,
                       u"S77|2|Geometrie/GeoObjekttyp|P"_s, u"S77|2|Status|0"_s}
        << true;
}

void TestKLKSTStore::run()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, checks);
    QFETCH(QString, switchedOff);
    QFETCH(QList<int>, counts);
    QFETCH(QString, listed);
    QFETCH(QStringList, values);
    QFETCH(bool, valid);

    TXMLDocument doc;
    doc.loadFromFile(TTestEnvironment::SampleFile());
    TKLKSTReader reader;
    // Duplicates among the lines are replaced without asking, so no question function is needed.
    reader.bOverwriteAll = true;
    QCOMPARE(reader.Run(lines), krOk);

    TKLKSTStoreOptions options;
    options.bNoChecks = !checks;
    if (!switchedOff.isEmpty()) {
        const int off = IsyFldIndex(switchedOff.section(u'/', 0, 0), switchedOff.section(u'/', 1));
        QVERIFY(off >= 0);
        // fieldOn is asked once per catalogue row, and only the row of the switched-off field
        // answers false.
        options.fieldOn = [off](int row) { return row != off; };
    }
    const TKLKSTSummary s = KLKSTStore(doc, reader, options);
    const QString summary = s.Lines().join(u'\n');
    QCOMPARE((QList<int>{s.iCreated, s.iPassedOver, s.iRefused}), counts);
    if (!listed.isEmpty())
        QVERIFY2(summary.contains(listed), qPrintable(summary));
    // The closing message starts with the success text exactly when the summary is clean.
    QCOMPARE(s.Message().startsWith(u"Der Import wurde erfolgreich abgeschlossen!"_s), s.Clean());
    for (const QString& v : values) {
        const QStringList p = v.split(u'|');
        QCOMPARE(at(doc, p.at(0), p.at(1).toInt(), p.at(2)), p.at(3));
    }
    // Nothing of the run breaks the schema but the nodes it named as missing.
    const QStringList problems = SchemaProblems(doc);
    QVERIFY2(problems.isEmpty() == valid, qPrintable(problems.join(u'\n')));
}

// A document in the 2017 format is not written to: the store reports an error and the bytes are
// the same before and after.
void TestKLKSTStore::foreignFormatIsLeftAlone()
{
    const QString file =
        TTestEnvironment::SharedFile(u"isybau/samples/official-2017/ISYBAU_XML-2017-Stammdaten.xml"_s);
    if (!QFileInfo::exists(file))
        QSKIP("no 2017 sample");
    TXMLDocument doc;
    doc.loadFromFile(file);
    const QByteArray before = doc.toBytes();
    TKLKSTReader reader;
    QCOMPARE(reader.Run(ks(u"S77"_s)), krOk);
    const TKLKSTSummary s = KLKSTStore(doc, reader, {});
    QCOMPARE(s.iCreated, 0);
    QVERIFY(!s.sError.isEmpty());
    QVERIFY(!s.Clean());
    QVERIFY(doc.toBytes() == before);
}

void TestKLKSTStore::messageShowsTheFirstLines_data()
{
    // The closing message shows 25 lines of a long summary and counts the rest; a single line
    // more is shown rather than named.
    QTest::addColumn<int>("notes");
    QTest::addColumn<int>("shownLines");
    QTest::addColumn<QString>("last");
    // The summary has one line more than its notes. 24 or 25 notes make 25 or 26 lines, all shown.
    // 26 notes make 27 lines, shown as 25 lines plus a count of 2.
    QTest::newRow("25 lines") << 24 << 25 << u"nicht übernommen: Note 24"_s;
    QTest::newRow("26 lines") << 25 << 26 << u"nicht übernommen: Note 25"_s;
    QTest::newRow("27 lines") << 26 << 26 << u"… und 2 weitere (siehe Log)"_s;
}

void TestKLKSTStore::messageShowsTheFirstLines()
{
    QFETCH(int, notes);
    QFETCH(int, shownLines);
    QFETCH(QString, last);
    TKLKSTSummary s;
    for (int i = 1; i <= notes; ++i)
        s.slNotes << u"Note %1"_s.arg(i);
    const QStringList lines = s.Message().split(u'\n');
    QCOMPARE(lines.first(), u"Der Import wurde mit Fehlern abgeschlossen"_s);
    QCOMPARE(lines.size() - 1, shownLines);
    QCOMPARE(lines.last(), last);
}

QTEST_MAIN(TestKLKSTStore)
#include "tst_klkst_store.moc"
