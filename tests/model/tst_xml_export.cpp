/*
 * Tests the export helpers: naming of backup files, removal of empty default-namespace
 * declarations, counting object kinds in a sample, finding the schema entry file, and schema
 * checks that report which object a problem belongs to. The samples and the schema come from the
 * shared directory. initTestCase skips the whole class when that directory is missing, and
 * otherwise creates a test environment. The environment's Root serves as a writable scratch
 * directory and as a directory that holds no schema.
 */
#include "common/test_env.h"
#include "model/xml_export.h"

#include <QDir>
#include <QtTest>

#include <memory>

namespace {

// Default namespace given to the root element; fragments wrapped in it inherit it unless they
// declare their own.
const QString csNS = QStringLiteral("http://www.ofd-hannover.la/Identifikation");

// Path of an official sample file; it is only usable when SharedDir is non-empty, which
// initTestCase ensures before any test runs.
QString sample(const QString& name)
{
    return TTestEnvironment::SharedDir() + QStringLiteral("/isybau/samples/official-2013/") + name;
}

// Directory of the schema files, in which SchemaEntryFile is expected to find the entry schema.
QString schemaDir()
{
    return TTestEnvironment::SharedDir() + QStringLiteral("/isybau/xsd-2013-02");
}

} // namespace

class TestXMLExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void backupName();
    void emptyNamespaceDeclarations_data();
    void emptyNamespaceDeclarations();
    void counts();
    void schemaEntryFile();
    void schemaProblemsNameTheirObject_data();
    void schemaProblemsNameTheirObject();

private:
    // Created in initTestCase and released in cleanupTestCase; it stays null when the class is
    // skipped, in which case no test dereferences it.
    std::unique_ptr<TTestEnvironment> fEnv;
};

void TestXMLExport::initTestCase()
{
    if (TTestEnvironment::SharedDir().isEmpty())
        QSKIP("../shared/isybau is not there: the export checks need the schema and the samples");
    fEnv = std::make_unique<TTestEnvironment>();
}

void TestXMLExport::cleanupTestCase()
{
    fEnv.reset();
}

void TestXMLExport::backupName()
{
    // The expected name puts the copy into a backup subdirectory next to the file and appends the
    // date and the time without separators. The extension is a lowercase .xml even though the
    // source's is uppercase.
    const QDateTime time(QDate(2026, 3, 5), QTime(14, 7, 9));
    QCOMPARE(XMLBackupFile(QStringLiteral("/daten/kanal/Netz.XML"), time),
             QStringLiteral("/daten/kanal/backup/Netz.backup-2026-03-05_140709.xml"));
}

// Only direct children of the root lose an empty xmlns, so the first row removes three. A
// declaration on a grandchild stays, and so does one on an element that carries another attribute;
// both of those rows remove zero.
void TestXMLExport::emptyNamespaceDeclarations_data()
{
    QTest::addColumn<QString>("inner");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("removed");
    QTest::newRow("the three children")
        << "<Version xmlns=\"\">2013-02</Version><Admindaten xmlns=\"\"><Liegenschaft/></Admindaten>"
           "<Datenkollektive xmlns=\"\"/>"
        << "<Version>2013-02</Version><Admindaten><Liegenschaft/></Admindaten><Datenkollektive/>" << 3;
    QTest::newRow("deeper elements keep theirs")
        << "<Version>2013-02</Version><Admindaten><Liegenschaft xmlns=\"\"/></Admindaten>"
        << "<Version>2013-02</Version><Admindaten><Liegenschaft xmlns=\"\"/></Admindaten>" << 0;
    QTest::newRow("an element with an attribute keeps it")
        << "<Version xmlns=\"\" a=\"1\">2013-02</Version>" << "<Version xmlns=\"\" a=\"1\">2013-02</Version>" << 0;
}

void TestXMLExport::emptyNamespaceDeclarations()
{
    QFETCH(QString, inner);
    QFETCH(QString, expected);
    QFETCH(int, removed);
    const QString frame = QStringLiteral("<Identifikation xmlns=\"%1\">%2</Identifikation>");
    TXMLDocument doc;
    doc.setXml(frame.arg(csNS, inner));
    QCOMPARE(RemoveEmptyNamespaceDeclarations(doc), removed);
    TXMLDocument want;
    want.setXml(frame.arg(csNS, expected));
    // Both sides are parsed and serialised the same way, so whitespace or quoting in the literals
    // cannot cause a mismatch.
    QCOMPARE(doc.toXml(), want.toXml());
    // Written and read back, the children are in the format's namespace.
    TXMLDocument again;
    again.setXml(doc.toXml());
    // Only checked when something was removed; the other rows already compare the unchanged text
    // above.
    if (removed > 0)
        QCOMPARE(again.root().firstChildElement().namespaceURI(), csNS);
}

void TestXMLExport::counts()
{
    TXMLDocument doc;
    doc.loadFromFile(sample(QStringLiteral("ISYBAU_XML-2013-Stammdaten.xml")));
    // The seven counts are compared as one list, so a failure shows every count at once.
    const TATACounts c = CountATAs(doc);
    // As xmllint counts KnotenTyp and KantenTyp of the objects.
    QCOMPARE(QList<int>({c.iSchacht, c.iAP, c.iBauwerk, c.iHaltung, c.iLeitung, c.iRinne, c.iGerinne}),
             QList<int>({116, 24, 25, 135, 14, 0, 0}));
}

void TestXMLExport::schemaEntryFile()
{
    // A directory without the entry schema (the scratch root) and an empty path both yield an
    // empty string rather than a guessed name.
    QCOMPARE(SchemaEntryFile(schemaDir()), schemaDir() + QStringLiteral("/1302-metadaten.xsd"));
    QCOMPARE(SchemaEntryFile(fEnv->Root()), QString());
    QCOMPARE(SchemaEntryFile(QString()), QString());
}

// Each row replaces the byte sequence in from with to in the sample. An empty from leaves the
// sample valid, and a line of -1 or 0 means the reported line is not checked.
void TestXMLExport::schemaProblemsNameTheirObject_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("objekt"); // "" for a valid file
    QTest::addColumn<int>("line");
    QTest::newRow("valid") << QByteArray() << QByteArray() << QString() << 0;
    // The third object loses its Objektart.
    QTest::newRow("object without Objektart")
        << QByteArray("<Objektbezeichnung>119003</Objektbezeichnung>\r\n        <Objektart>2</Objektart>")
        << QByteArray("<Objektbezeichnung>119003</Objektbezeichnung>") << QStringLiteral("119003") << -1;
    // A bad header value outside any object must give a problem with an empty object name.
    QTest::newRow("header outside objects") << QByteArray("<Datenstatus>1</Datenstatus>")
                                            << QByteArray("<Datenstatus>X</Datenstatus>") << QString() << 25;
    // A mismatched end tag makes the file not well-formed; that problem has no object either.
    QTest::newRow("not well-formed") << QByteArray("<Objektbezeichnung>119003</Objektbezeichnung>")
                                     << QByteArray("<Objektbezeichnung>119003</Objektbez>") << QString() << 214;
}

void TestXMLExport::schemaProblemsNameTheirObject()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, objekt);
    QFETCH(int, line);
    QByteArray bytes = ReadAll(sample(QStringLiteral("ISYBAU_XML-2013-Stammdaten.xml")));
    if (!from.isEmpty()) {
        // The sample may use CRLF or LF line ends; when the CRLF pattern is absent, it is retried
        // with LF, and the next QVERIFY fails if neither form is present.
        if (!bytes.contains(from))
            from.replace("\r\n", "\n");
        QVERIFY(bytes.contains(from));
        bytes.replace(from, to);
    }
    // Written to the scratch directory so that the shared sample is never modified.
    const QString file = fEnv->Root() + QStringLiteral("/netz.xml");
    QVERIFY(WriteAll(file, bytes));

    // The list is empty for a valid file; otherwise its first entry is the one checked below.
    const QList<TSchemaProblem> problems = CheckSchema(file, SchemaEntryFile(schemaDir()));
    if (from.isEmpty()) {
        QCOMPARE(problems.size(), qsizetype(0));
        return;
    }
    QVERIFY(!problems.isEmpty());
    QCOMPARE(problems.first().sObjekt, objekt);
    if (line > 0)
        QCOMPARE(problems.first().iLine, line);
    // Whatever the row, the problem text must begin with "Zeile" and the same line number the
    // problem carries.
    QVERIFY(problems.first().text().startsWith(QStringLiteral("Zeile %1").arg(problems.first().iLine)));
}

QTEST_GUILESS_MAIN(TestXMLExport)
#include "tst_xml_export.moc"
