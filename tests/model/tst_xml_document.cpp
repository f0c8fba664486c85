/*
 * Exercises the child accessors and TdmXML's create and load paths on top of the XML model with Qt
 * Test. Most cases build a small tree or load a file, run one setter, getter or loader call, then
 * compare the return value with the resulting tree, the serialized bytes or the log lines of the
 * TTestEnvironment. The setter cases also pin where SetChildStr puts a new child: at its schema
 * position under known parents, appended under any other. Cases that need the shared sample files
 * skip when they are absent, and each case creates its own TTestEnvironment before building
 * settings or a TdmXML.
 */
#include "common/test_env.h"
#include "frame/conversions.h"
#include "model/xml_document.h"
#include "settings/para.h"

#include <QDir>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Path of the folder with the official sample files; the tests read an empty result as those files
// being absent and skip.
QString officialDir()
{
    return TTestEnvironment::SharedFile(QStringLiteral("isybau/samples/official-2013"));
}

// Local names of the direct element children in document order, so child order can be compared as
// a plain string list.
QStringList childNames(const TXMLNode& parent)
{
    QStringList names;
    for (const TXMLNode& c : parent.childElements())
        names.append(c.localName());
    return names;
}

} // namespace

// Each private slot is one Qt Test case; a slot ending in _data fills the row table that the slot
// of the same name reads with QFETCH, and that slot then runs once per row.
class TestXMLDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void accessors_data();
    void accessors();
    void newDocumentHasTheSkeleton_data();
    void newDocumentHasTheSkeleton();
    void newChildGoesToItsSchemaPosition_data();
    void newChildGoesToItsSchemaPosition();
    void officialSamplesLoad();
    void everyChildReturnsToItsPlace();
    void missingFileGivesSkeleton();
    void unreadableFileLeavesEmptyDocumentAndIsRemembered();
};

// Rows with a comma separator show that the working separator from FormatSettings drives parsing:
// "12,5" reads as 12.5 with a comma but as 0 with a point, while "12.5" reads as 12.5 under
// either. Getters never touch the child, so start and after are equal in those rows.
void TestXMLDocument::accessors_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("start");   // child text before, "<none>" for no child
    QTest::addColumn<QString>("action");  // str:<v>, int:<v>, float2:<v>, getint, getfloat
    QTest::addColumn<QString>("after");   // child text after, "<none>" for no child
    QTest::addColumn<QString>("result");

    const QChar point = QLatin1Char('.'), comma = QLatin1Char(',');
    // Setting empty text returns false and leaves no Wert child, whether one existed before or
    // not, so an empty string means removal.
    QTest::newRow("empty text on a missing child") << point << "<none>" << "str:" << "<none>" << "false";
    QTest::newRow("empty text removes") << point << "alt" << "str:" << "<none>" << "false";
    QTest::newRow("text creates") << point << "<none>" << "str:neu" << "neu" << "true";
    QTest::newRow("text replaces") << point << "alt" << "str:neu" << "neu" << "true";
    // -99 is handled like empty text and removes the child with a false result, while -98 is an
    // ordinary value that is written and returns true.
    QTest::newRow("-99 removes") << point << "5" << "int:-99" << "<none>" << "false";
    QTest::newRow("-98 is written") << point << "<none>" << "int:-98" << "-98" << "true";
    // float2 formats with two decimals, and even under a comma separator the written text uses a
    // point: 1234.5 becomes "1234.50", and 0.005 in the next row becomes "0.01".
    QTest::newRow("float with comma working separator") << comma << "<none>" << "float2:1234.5" << "1234.50" << "true";
    QTest::newRow("float with point") << point << "1" << "float2:0.005" << "0.01" << "true";
    QTest::newRow("12,5 with comma separator") << comma << "12,5" << "getfloat" << "12,5" << "12.5";
    QTest::newRow("12,5 with point separator") << point << "12,5" << "getfloat" << "12,5" << "0";
    QTest::newRow("12.5 with comma separator") << comma << "12.5" << "getfloat" << "12.5" << "12.5";
    QTest::newRow("missing float") << point << "<none>" << "getfloat" << "<none>" << "0";
    // getint gives 0 for a fractional value but tolerates surrounding blanks, as " 42 " gives 42;
    // a missing child also gives 0.
    QTest::newRow("12.7 is no integer") << point << "12.7" << "getint" << "12.7" << "0";
    QTest::newRow("integer") << point << " 42 " << "getint" << " 42 " << "42";
    QTest::newRow("missing integer") << point << "<none>" << "getint" << "<none>" << "0";
}

void TestXMLDocument::accessors()
{
    QFETCH(QChar, separator);
    QFETCH(QString, start);
    QFETCH(QString, action);
    QFETCH(QString, after);
    QFETCH(QString, result);
    TTestEnvironment env;
    // FormatSettings() gives writable access to the working settings; the separator assigned here
    // is what the float getters parse with in the rows above.
    FormatSettings().DecimalSeparator = separator;
    TXMLDocument doc;
    TXMLNode root = doc.createRoot(QStringLiteral("Projekt"));
    // Erster and Letzter surround the Wert slot, so the final check can tell a child appended
    // after Letzter from one inserted between them.
    root.appendChild(QStringLiteral("Erster")).setText(QStringLiteral("1"));
    if (start != QLatin1String("<none>"))
        root.appendChild(QStringLiteral("Wert")).setText(start);
    root.appendChild(QStringLiteral("Letzter")).setText(QStringLiteral("2"));

    const QString name = QStringLiteral("Wert");
    QString got;
    // The prefix is stripped by length, 4 for "str:" and "int:" and 7 for "float2:"; setters
    // report their bool as "true" or "false", getters go through QString::number, so 12.5 compares
    // as "12.5" and 0 as "0".
    if (action.startsWith(QLatin1String("str:")))
        got = SetChildStr(root, name, action.mid(4)) ? QStringLiteral("true") : QStringLiteral("false");
    else if (action.startsWith(QLatin1String("int:")))
        got = SetChildInt(root, name, action.mid(4).toInt()) ? QStringLiteral("true") : QStringLiteral("false");
    else if (action.startsWith(QLatin1String("float2:")))
        got = SetChildFloat(root, name, 2, action.mid(7).toDouble()) ? QStringLiteral("true") : QStringLiteral("false");
    else if (action == QLatin1String("getint"))
        got = QString::number(GetChildInt(root, name));
    else
        got = QString::number(GetChildFloat(root, name));
    QCOMPARE(got, result);
    const TXMLNode child = root.firstChildElement(name);
    QCOMPARE(child.isNull() ? QStringLiteral("<none>") : child.text(), after);
    // An unknown parent keeps the append rule: a new child comes last.
    if (start == QLatin1String("<none>") && !child.isNull())
        QCOMPARE(childNames(root).last(), name);
}

// Three settings combinations: default namespace, prefixed namespace, and no namespace declaration
// at all.
void TestXMLDocument::newDocumentHasTheSkeleton_data()
{
    QTest::addColumn<bool>("writeNS");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("default namespace") << true << QString();
    QTest::newRow("with prefix") << true << QStringLiteral("isy");
    QTest::newRow("without namespace") << false << QString();
}

// TPara is built on the environment root after CreateEnv, and its namespace flags are set before
// CreateXMLFile, whose output must reflect them.
void TestXMLDocument::newDocumentHasTheSkeleton()
{
    QFETCH(bool, writeNS);
    QFETCH(QString, prefix);
    TTestEnvironment env;
    env.CreateEnv();
    TPara para(env.Root());
    para.bWriteXMLNS = writeNS;
    para.sXMLPrefix = prefix;
    TdmXML dm;
    dm.CreateXMLFile();
    // fromLatin1 matches the ISO-8859-1 declaration that the output must start with.
    const QString xml = QString::fromLatin1(dm.XMLDoc.toBytes());
    QVERIFY2(xml.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>")),
             qPrintable(xml.left(80)));
    const QString decl = prefix.isEmpty() ? QStringLiteral("xmlns=\"%1\"").arg(QLatin1String(csXMLNamespaceURI))
                                          : QStringLiteral("xmlns:%1=\"%2\"").arg(prefix, QLatin1String(csXMLNamespaceURI));
    // With writing on, the declaration text occurs exactly three times in the skeleton, and never
    // without it; with a prefix only the xmlns:prefix form is counted.
    QCOMPARE(xml.count(decl), writeNS ? 3 : 0);

    // Read it back: the skeleton, every element in the namespace (when declared).
    TXMLDocument back;
    // setXml parses the written text, so the checks below hold for what a reader of the output
    // sees, not only for the in-memory tree.
    back.setXml(xml);
    const TXMLNode root = back.root();
    QCOMPARE(root.localName(), QStringLiteral("Identifikation"));
    QCOMPARE(childNames(root), QStringList({"Version", "Admindaten", "Datenkollektive"}));
    QCOMPARE(GetChildStr(root, QStringLiteral("Version")), QStringLiteral("2013-02"));
    QCOMPARE(childNames(root.firstChildElement(QStringLiteral("Admindaten"))), QStringList({"Liegenschaft", "Verwaltung"}));
    // Without a declaration every element reports an empty URI; Verwaltung two levels down and
    // Datenkollektive are checked to show that the namespace reaches beyond the root.
    const QString uri = writeNS ? QString::fromLatin1(csXMLNamespaceURI) : QString();
    QCOMPARE(root.firstChildElement(QStringLiteral("Admindaten")).firstChildElement(QStringLiteral("Verwaltung")).namespaceURI(), uri);
    QCOMPARE(root.firstChildElement(QStringLiteral("Datenkollektive")).namespaceURI(), uri);
}

// Each row gives the starting document, the slash-separated path of local names from the root to
// the parent, the child to add and the expected comma-joined child order.
void TestXMLDocument::newChildGoesToItsSchemaPosition_data()
{
    QTest::addColumn<QString>("xml");        // the document before
    QTest::addColumn<QString>("parentPath"); // local names below the root
    QTest::addColumn<QString>("child");
    QTest::addColumn<QString>("expectedOrder");

    const QString head = QStringLiteral("<Identifikation xmlns=\"http://www.ofd-hannover.la/Identifikation\">"
                                        "<Version>2013-02</Version>");
    // Status belongs after Objektart and before the Knoten subtree, so it is inserted between them
    // rather than appended.
    QTest::newRow("Status of an object before its Knoten")
        << head + QStringLiteral("<Datenkollektive><Stammdatenkollektiv><AbwassertechnischeAnlage>"
                                 "<Objektbezeichnung>S1</Objektbezeichnung><Objektart>2</Objektart>"
                                 "<Knoten><KnotenTyp>0</KnotenTyp></Knoten></AbwassertechnischeAnlage>"
                                 "</Stammdatenkollektiv></Datenkollektive></Identifikation>")
        << "Datenkollektive/Stammdatenkollektiv/AbwassertechnischeAnlage" << "Status"
        << "Objektbezeichnung,Objektart,Status,Knoten";
    // GeoObjektart precedes everything in Geometrie, so it becomes the first child ahead of the
    // empty Geometriedaten.
    QTest::newRow("GeoObjektart before Geometriedaten")
        << head + QStringLiteral("<Datenkollektive><Stammdatenkollektiv><AbwassertechnischeAnlage>"
                                 "<Objektbezeichnung>S1</Objektbezeichnung><Geometrie><Geometriedaten/>"
                                 "<CRSLage>DE_DHDN_3GK3</CRSLage></Geometrie></AbwassertechnischeAnlage>"
                                 "</Stammdatenkollektiv></Datenkollektive></Identifikation>")
        << "Datenkollektive/Stammdatenkollektiv/AbwassertechnischeAnlage/Geometrie" << "GeoObjektart"
        << "GeoObjektart,Geometriedaten,CRSLage";
    QTest::newRow("Liegenschaftsnummer first in Liegenschaft")
        << head + QStringLiteral("<Admindaten><Liegenschaft><Liegenschaftsbezeichnung>X</Liegenschaftsbezeichnung>"
                                 "</Liegenschaft><Verwaltung/></Admindaten></Identifikation>")
        << "Admindaten/Liegenschaft" << "Liegenschaftsnummer"
        << "Liegenschaftsnummer,Liegenschaftsbezeichnung";
    // Fremd is no schema parent, so the new child A simply follows B.
    QTest::newRow("unknown parent appends")
        << head + QStringLiteral("<Fremd><B>1</B></Fremd></Identifikation>") << "Fremd" << "A" << "B,A";
}

void TestXMLDocument::newChildGoesToItsSchemaPosition()
{
    QFETCH(QString, xml);
    QFETCH(QString, parentPath);
    QFETCH(QString, child);
    QFETCH(QString, expectedOrder);
    TTestEnvironment env;
    TXMLDocument doc;
    doc.setXml(xml);
    TXMLNode parent = doc.root();
    // Each step takes the first child with that local name; a wrong path ends in a null node and
    // stops the test at the check below.
    for (const QString& name : parentPath.split(QLatin1Char('/')))
        parent = parent.firstChildElement(name);
    QVERIFY(!parent.isNull());
    QVERIFY(SetChildStr(parent, child, QStringLiteral("1")));
    QCOMPARE(childNames(parent).join(QLatin1Char(',')), expectedOrder);
    // The new child must land in the root's namespace; an element outside it would be written with
    // its own empty declaration.
    QCOMPARE(parent.firstChildElement(child).namespaceURI(), doc.root().namespaceURI());
}

// Loads every official sample into one TdmXML in turn, so each load must replace the previous
// document and leave LoadFailed false.
void TestXMLDocument::officialSamplesLoad()
{
    if (officialDir().isEmpty())
        QSKIP("Die ISYBAU-Beispieldateien (../shared) fehlen.");
    TTestEnvironment env;
    TdmXML dm;
    const QStringList files = QDir(officialDir()).entryList({QStringLiteral("*.xml")}, QDir::Files);
    // Pinning the count makes a lost sample file fail the test instead of quietly checking fewer
    // files.
    QCOMPARE(files.size(), 6);
    for (const QString& f : files) {
        QVERIFY2(dm.LoadXMLFromFile(officialDir() + QLatin1Char('/') + f), qPrintable(f));
        QVERIFY(!dm.LoadFailed());
        QCOMPARE(dm.Root().localName(), QStringLiteral("Identifikation"));
        QCOMPARE(GetChildStr(dm.Root(), QStringLiteral("Version")), QStringLiteral("2013-02"));
    }
}

// Every text child of every object, removed and set again through the setter, comes back
// at its place: the whole document is unchanged afterwards and still valid.
void TestXMLDocument::everyChildReturnsToItsPlace()
{
    if (officialDir().isEmpty())
        QSKIP("Die ISYBAU-Beispieldateien (../shared) fehlen.");
    TTestEnvironment env;
    TdmXML dm;
    QVERIFY(dm.LoadXMLFromFile(TTestEnvironment::SampleFile()));
    const QByteArray before = dm.XMLDoc.toBytes();

    int objects = 0, moved = 0;
    // std::function lets the lambda call itself by name; it descends into elements that are not
    // text elements and removes and re-adds each text element on the level it is visiting.
    std::function<void(TXMLNode)> visit = [&](TXMLNode parent) {
        const QList<TXMLNode> children = parent.childElements();
        for (const TXMLNode& c : children) {
            if (!c.isTextElement()) {
                visit(c);
                continue;
            }
            const QString name = c.localName();
            if (parent.childElements(name).size() != 1)
                continue; // repeated elements are not reached by name
            const QString text = c.text();
            const QStringList order = childNames(parent);
            // Removing first forces SetChildStr to create the child anew and pick its position
            // from the schema order, instead of just overwriting existing text.
            parent.removeChild(c);
            SetChildStr(parent, name, text);
            // A changed order is counted and logged with the element path, so every misplaced
            // child is reported before the final checks fail.
            if (childNames(parent) != order) {
                ++moved;
                qWarning() << ElementPath(parent) << name << "moved:" << childNames(parent);
            }
        }
    };
    TXMLNode collective = dm.Root().firstChildElement(QStringLiteral("Datenkollektive"))
                              .firstChildElement(QStringLiteral("Stammdatenkollektiv"));
    for (TXMLNode object : collective.childElements(QStringLiteral("AbwassertechnischeAnlage"))) {
        ++objects;
        visit(object);
    }
    // The exact object count ties the walk to the sample file, so a walk that missed the
    // collective fails here.
    QCOMPARE(objects, 314);
    QCOMPARE(moved, 0);
    // Equal bytes show that text, child order and formatting all came back unchanged.
    QCOMPARE(dm.XMLDoc.toBytes(), before);

    // The skip comes after the in-memory checks, so those still count when xmllint is not
    // installed.
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        QSKIP("xmllint fehlt (Paket libxml2-utils).");
    QTemporaryDir dir;
    const QString written = dir.filePath(QStringLiteral("out.xml"));
    QVERIFY(dm.XMLDoc.saveToFile(written));
    // XmllintErrors gives the error lines from validating the written file against the schema; an
    // empty list means it validates. The failure message is cut to 2000 characters.
    const QStringList errors = XmllintErrors(written, TTestEnvironment::SchemaFile());
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n').left(2000)));
}

// A missing file is not a failed load: the call returns true, LoadFailed stays false and the
// document gets the Identifikation skeleton, while the log records the missing path.
void TestXMLDocument::missingFileGivesSkeleton()
{
    TTestEnvironment env;
    TdmXML dm;
    QVERIFY(dm.LoadXMLFromFile(env.Root() + QStringLiteral("/fehlt.xml")));
    QVERIFY(!dm.LoadFailed());
    QCOMPARE(dm.Root().localName(), QStringLiteral("Identifikation"));
    QVERIFY(env.LogLines().join(QLatin1Char('\n')).contains(QStringLiteral("3;")));
    QVERIFY(env.LogLines().last().endsWith(QStringLiteral(";LoadXMLFromFile: File not exist %1/fehlt.xml").arg(env.Root())));
}

// dm first gets a skeleton, so the checks show that a failed load here empties the document
// instead of keeping the previous tree, unlike TXMLDocument::loadFromFile on its own.
void TestXMLDocument::unreadableFileLeavesEmptyDocumentAndIsRemembered()
{
    if (TTestEnvironment::SharedDir().isEmpty())
        QSKIP("Die ISYBAU-Beispieldateien (../shared) fehlen.");
    TTestEnvironment env;
    TdmXML dm;
    dm.CreateXMLFile();
    const QString broken =
        TTestEnvironment::SharedDir() + QStringLiteral("/isybau/samples/not-well-formed/stammdaten-2017-broken.xml");
    QVERIFY(!dm.LoadXMLFromFile(broken));
    QVERIFY(dm.LoadFailed());
    QVERIFY(dm.XMLDoc.isEmpty());
    QVERIFY(dm.LoadErrorLine() > 9000);
    QVERIFY(env.LogLines().join(QLatin1Char('\n')).contains(QStringLiteral("3;") ));
    // Every log line is scanned because the load error need not be the last entry.
    bool logged = false;
    for (const QString& line : env.LogLines())
        logged = logged || line.endsWith(QStringLiteral(";Error on load LoadXMLFromFile: ") + broken);
    QVERIFY(logged);

    // A good file afterwards clears the state.
    QVERIFY(dm.LoadXMLFromFile(TTestEnvironment::SampleFile()));
    QVERIFY(!dm.LoadFailed());
}

// QTEST_MAIN supplies main for this case class; the moc include is needed because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(TestXMLDocument)
#include "tst_xml_document.moc"
