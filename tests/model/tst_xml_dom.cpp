/*
 * Tests TXMLDocument and TXMLNode directly: decoding by declared encoding, the fixed ISO-8859-1
 * output with one-blank indentation, namespaces when children are added or declarations change,
 * editing of children, attributes and text, EXMLError with line and file name, refusal of external
 * resources and entity expansion, saving that keeps the old file on failure, and schema validation
 * with line numbers. Round trips follow one path: load, save or serialize, load again, then
 * compare Flatten lines or bytes. The POSIX-only helpers observe effects the DOM API does not
 * report: printed output and network contact.
 */
#include "common/test_env.h"
#include <QtTest>

#include "model/xml_dom.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

// Namespace URI of the sample documents; namespace cases build their input with it and compare
// namespaceURI() against it.
const QString csIsyNs = QStringLiteral("http://www.ofd-hannover.la/Identifikation");

// DRENOVA_TEST_DATA must expand to a string literal, since it is joined with "/xml/" by literal
// concatenation inside QStringLiteral.
QString DataFile(const QString& name)
{
    return QStringLiteral(DRENOVA_TEST_DATA "/xml/") + name;
}

// do/while(false) makes the macro one statement that takes a trailing semicolon; QSKIP returns
// from the enclosing function, so the macro only skips when used directly in a test slot.
#define SKIP_WITHOUT_SHARED()                                                                                \
    do {                                                                                                     \
        if (TTestEnvironment::SharedDir().isEmpty())                                                         \
            QSKIP("Die ISYBAU-Daten (DRENOVA_SHARED_DIR/isybau) fehlen; Test übersprungen.");                \
    } while (false)

// Every element of a tree as "path|attributes|text" lines: two trees with the same lines
// carry the same names, order, attributes and values.
void Flatten(const TXMLNode& node, const QString& path, QStringList& out)
{
    // The path segment holds the qualified name and the namespace URI in braces, so a changed
    // prefix or namespace changes the line even when the local name stays.
    const QString here =
        path + QLatin1Char('/') + node.name() + QLatin1Char('{') + node.namespaceURI() + QLatin1Char('}');
    QStringList attributes;
    // attributeNames() order is kept in the line, so the same attributes in another order give a
    // different line.
    const QStringList names = node.attributeNames();
    for (const QString& name : names)
        attributes.append(name + QLatin1Char('=') + node.attribute(name).value_or(QString()));
    // Only text elements record their text; text inside mixed content and comments are not part of
    // the lines.
    out.append(here + QLatin1Char('|') + attributes.join(QLatin1Char(',')) + QLatin1Char('|') +
               (node.isTextElement() ? node.text() : QString()));
    // The loop relies on TXMLNode testing false once nextSiblingElement() runs past the last
    // element.
    for (TXMLNode child = node.firstChildElement(); child; child = child.nextSiblingElement())
        Flatten(child, here, out);
}

// An empty document gives an empty list, so two empty documents compare equal.
QStringList Flatten(const TXMLDocument& doc)
{
    QStringList out;
    if (!doc.root().isNull())
        Flatten(doc.root(), QString(), out);
    return out;
}

// Joins the message texts one per line for QVERIFY2 failure output.
QString MessageTexts(const QList<TXMLValidationMessage>& messages)
{
    QStringList texts;
    for (const TXMLValidationMessage& m : messages)
        texts.append(m.text());
    return texts.join(QLatin1Char('\n'));
}

// The 1-based line of the first line of `text` that contains `marker`, 0 if none.
int LineOf(const QString& text, const QString& marker)
{
    // Example: for "a\nb<X\nc" and marker "<X" the match is at index 1, so the result is 2.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).contains(marker))
            return i + 1;
    return 0;
}

#ifdef Q_OS_UNIX
// Redirects file descriptor 2 into a file while alive, to prove that nothing is printed.
class TStderrCapture
{
public:
    // Order matters: stdio is flushed so earlier buffered output is not moved into the file; dup
    // keeps the real stderr; the file is created through QFile so it exists for restore() even if
    // fopen fails; dup2 then points descriptor 2 at the file, and the FILE can be closed because
    // descriptor 2 keeps the file open.
    explicit TStderrCapture(const QString& path)
    {
        fflush(stderr);
        iSaved = dup(2);
        QFile::remove(path);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.close();
        sPath = path;
        const QByteArray name = QFile::encodeName(path);
        FILE* sink = fopen(name.constData(), "w");
        if (sink) {
            dup2(fileno(sink), 2);
            fclose(sink);
        }
    }
    ~TStderrCapture() { restore(); }
    // After the first call iSaved is -1, so a later call, including the one from the destructor,
    // only reads the file again. Flushing before dup2 moves buffered stderr output into the file;
    // the result is the whole file content.
    QByteArray restore()
    {
        if (iSaved >= 0) {
            fflush(stderr);
            dup2(iSaved, 2);
            close(iSaved);
            iSaved = -1;
        }
        return ReadAll(sPath);
    }

private:
    // -1 while no descriptor is saved, which makes restore() skip switching back.
    int iSaved = -1;
    QString sPath;
};

// A listening socket on 127.0.0.1 that only records whether anybody connected.
class TLocalListener
{
public:
    // The address is zeroed, so the port is 0 and the system picks a free one, which getsockname
    // then reports; any failed step leaves iPort at 0, the value the test checks against.
    TLocalListener()
    {
        iSocket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (iSocket < 0 || bind(iSocket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(iSocket, 4) != 0 ||
            getsockname(iSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        iPort = ntohs(address.sin_port);
    }
    ~TLocalListener()
    {
        if (iSocket >= 0)
            close(iSocket);
    }
    int port() const { return iPort; }
    // A listening socket becomes readable once a connection is pending, so poll reporting
    // readiness within 100 ms means a connection attempt arrived; the connection is never
    // accepted.
    bool wasContacted() const
    {
        pollfd p{iSocket, POLLIN, 0};
        return poll(&p, 1, 100) > 0;
    }

private:
    int iSocket = -1;
    int iPort = 0;
};
#endif

} // namespace

// The cases are declared by topic; the definitions below follow the same grouping except the
// Latin-1 name cases, which come last.
class TestXmlDom : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadHonoursDeclaredEncoding_data();
    void loadHonoursDeclaredEncoding();
    void undeclaredNonUtf8IsRejected();
    void setXmlIgnoresDeclarationOfDecodedText();

    void newDocumentIsEmptyAndSavesDeclaration();
    void saveReindentsWithOneBlank();
    void formatXmlPrettyPrints();

    void namespacedChildrenStayInNamespace_data();
    void namespacedChildrenStayInNamespace();
    void declareNamespaceMovesUnprefixedElements();
    void emptyNamespaceDeclarationIsRemoved();
    void lookupByQualifiedLocalAndNamespace();

    void childOrder();
    void attributes();
    void textReplacesContent();
    void hasTextComparesLikeText_data();
    void hasTextComparesLikeText();

    void notWellFormedRaisesWithLine_data();
    void notWellFormedRaisesWithLine();
    void brokenSampleReportsLine();
    void failedLoadKeepsPreviousTree();
    void parserPrintsNothing();
    void externalResourcesAreNotLoaded();
    void entityBombIsRejected();

    void failedSaveKeepsPreviousFile_data();
    void failedSaveKeepsPreviousFile();
    void saveReplacesFileAndLeavesNoTemporary();
    void nameOutsideLatin1IsRefused_data();
    void nameOutsideLatin1IsRefused();
    void loadRefusesWhatCannotBeWrittenBack_data();
    void loadRefusesWhatCannotBeWrittenBack();

    void officialSamplesValidateAndRoundTrip_data();
    void officialSamplesValidateAndRoundTrip();
    void invalidDocumentGivesLineNumbers_data();
    void invalidDocumentGivesLineNumbers();
    void missingSchemaRaises();
};

// ---------------------------------------------------------------------------------------
// Encodings

void TestXmlDom::loadHonoursDeclaredEncoding_data()
{
    // Each of the four files must decode to the same element texts and attribute value, whatever
    // its encoding.
    QTest::addColumn<QString>("file");
    QTest::newRow("ISO-8859-1") << QStringLiteral("latin1.xml");
    QTest::newRow("UTF-8 declared") << QStringLiteral("utf8.xml");
    QTest::newRow("UTF-8 without declaration") << QStringLiteral("utf8-undeclared.xml");
    QTest::newRow("Windows-1252") << QStringLiteral("cp1252.xml");
}

void TestXmlDom::loadHonoursDeclaredEncoding()
{
    QFETCH(QString, file);
    TXMLDocument doc;
    // The decoding comes from the file's declaration, and from UTF-8 when there is none.
    doc.loadFromFile(DataFile(file));
    const TXMLNode root = doc.root();
    QCOMPARE(root.name(), QStringLiteral("Projekt"));
    QCOMPARE(root.firstChildElement(QStringLiteral("Ort")).text(), QStringLiteral("Grünstraße 5"));
    const TXMLNode preis = root.firstChildElement(QStringLiteral("Preis"));
    QCOMPARE(preis.text(), QStringLiteral("10 €"));
    // attribute() returns std::optional, so the expected value is wrapped for the comparison.
    QCOMPARE(preis.attribute(QStringLiteral("waehrung")), std::optional<QString>(QStringLiteral("€")));

    // Written as ISO-8859-1: umlauts as raw Latin-1 bytes, the euro sign as a decimal
    // character reference, in text and attribute alike.
    QTemporaryDir tmp;
    const QString saved = tmp.filePath(QStringLiteral("saved.xml"));
    QString error;
    QVERIFY2(doc.saveToFile(saved, &error), qPrintable(error));
    const QByteArray bytes = ReadAll(saved);
    // Whatever the input encoding, the output declares ISO-8859-1 and standalone.
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n"));
    // The literal is split because a hex escape would otherwise swallow the following "e", which
    // is itself a hex digit.
    QVERIFY(bytes.contains("<Ort>Gr\xFCnstra\xDF"
                           "e 5</Ort>"));
    QVERIFY(bytes.contains("<Preis waehrung=\"&#8364;\">10 &#8364;</Preis>"));
    // A character the output encoding cannot hold must not turn into a question mark before the
    // closing tag.
    QVERIFY(!bytes.contains('?' + QByteArray("</Preis>")));

    TXMLDocument reread;
    reread.loadFromFile(saved);
    // Reading the saved bytes back must give the same names, namespaces, attributes and text as
    // the first load.
    QCOMPARE(Flatten(reread), Flatten(doc));
}

// Without a declaration the bytes are taken as UTF-8; bytes that are not valid UTF-8 raise
// EXMLError with a line and a message naming UTF-8 instead of being read in another encoding, and
// the document stays empty.
void TestXmlDom::undeclaredNonUtf8IsRejected()
{
    TXMLDocument doc;
    try {
        doc.loadFromFile(DataFile(QStringLiteral("latin1-undeclared.xml")));
        QFAIL("Latin-1 bytes without a declaration were read as if they were UTF-8");
    } catch (const EXMLError& e) {
        QCOMPARE(e.line(), 2);
        QVERIFY2(e.message().contains(QStringLiteral("UTF-8")), qPrintable(e.message()));
    }
    QVERIFY(doc.isEmpty());
}

void TestXmlDom::setXmlIgnoresDeclarationOfDecodedText()
{
    // The viewer hands back the text it got from toXml(): it still declares ISO-8859-1
    // although it is a decoded string. Umlauts and references must survive the trip.
    TXMLDocument doc;
    doc.loadFromFile(DataFile(QStringLiteral("utf8.xml")));
    // toXml() returns a QString whose declaration still names ISO-8859-1 although the text is
    // already decoded.
    const QString text = doc.toXml();
    QVERIFY(text.contains(QStringLiteral("Grünstraße")));
    TXMLDocument again;
    // The Flatten comparison covers every element name, attribute and text, so any character
    // altered on the second parse would show.
    again.setXml(text);
    QCOMPARE(Flatten(again), Flatten(doc));
}

// ---------------------------------------------------------------------------------------
// Output form

void TestXmlDom::newDocumentIsEmptyAndSavesDeclaration()
{
    // A fresh document is empty and has a null root until createRoot.
    TXMLDocument doc;
    QVERIFY(doc.isEmpty());
    QVERIFY(doc.root().isNull());
    TXMLNode root = doc.createRoot(QStringLiteral("DRENOVA"));
    // appendChild returns the new child, so the chain builds Projekt inside the root and Name
    // inside Projekt.
    root.appendChild(QStringLiteral("Projekt"))
        .appendChild(QStringLiteral("Name"))
        .setText(QStringLiteral("Kanal"));
    // The expected form: declaration line, one blank per nesting level, a text-only element on one
    // line, and a newline after every line including the last.
    QCOMPARE(doc.toXml(),
             QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n"
                            "<DRENOVA>\n"
                            " <Projekt>\n"
                            "  <Name>Kanal</Name>\n"
                            " </Projekt>\n"
                            "</DRENOVA>\n"));
    // clear() makes the document empty again.
    doc.clear();
    QVERIFY(doc.isEmpty());
}

void TestXmlDom::saveReindentsWithOneBlank()
{
    TXMLDocument doc;
    // The input has irregular indentation; saving discards it, indents anew with one blank per
    // level, keeps the comment in place with the same indent and writes the empty element
    // self-closing.
    doc.loadFromFile(DataFile(QStringLiteral("messy-indent.xml")));
    QTemporaryDir tmp;
    const QString saved = tmp.filePath(QStringLiteral("saved.xml"));
    QVERIFY(doc.saveToFile(saved));
    QCOMPARE(QString::fromLatin1(ReadAll(saved)),
             QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n"
                            "<Projekt>\n"
                            " <Name>Kanal</Name>\n"
                            " <Ort>\n"
                            "  <PLZ>12345</PLZ>\n"
                            "  <Stadt>Celle</Stadt>\n"
                            " </Ort>\n"
                            " <!-- Bemerkung -->\n"
                            " <Leer/>\n"
                            "</Projekt>\n"));
    // A successful save makes the target the document's file name.
    QCOMPARE(doc.fileName(), saved);
}

void TestXmlDom::formatXmlPrettyPrints()
{
    // formatXml is static and works on a string: it parses, adds the declaration and reindents,
    // and input that is not well formed raises EXMLError.
    QCOMPARE(TXMLDocument::formatXml(QStringLiteral("<a><b x=\"1\"><c>t</c></b><d/></a>")),
             QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n"
                            "<a>\n <b x=\"1\">\n  <c>t</c>\n </b>\n <d/>\n</a>\n"));
    QVERIFY_THROWS_EXCEPTION(EXMLError, TXMLDocument::formatXml(QStringLiteral("<a><b></a>")));
}

// ---------------------------------------------------------------------------------------
// Namespaces

void TestXmlDom::namespacedChildrenStayInNamespace_data()
{
    // Both rows start with a namespaced root and an empty Admindaten; the expected output omits
    // the declaration line, which the test cuts off.
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("expectedChildName");
    QTest::addColumn<QString>("expectedOutput");
    QTest::newRow("default namespace")
        << QStringLiteral("<Identifikation xmlns=\"%1\"><Admindaten/></Identifikation>").arg(csIsyNs)
        << QStringLiteral("Verwaltung")
        << QStringLiteral(
               "<Identifikation xmlns=\"%1\">\n <Admindaten>\n  <Verwaltung>\n   <Kommentar>k</Kommentar>\n"
               "  </Verwaltung>\n </Admindaten>\n</Identifikation>\n")
               .arg(csIsyNs);
    // With a prefix, a child added under a bare name gets the parent's prefix, so Verwaltung is
    // named isy:Verwaltung.
    QTest::newRow("prefix")
        << QStringLiteral("<isy:Identifikation xmlns:isy=\"%1\"><isy:Admindaten/></isy:Identifikation>")
               .arg(csIsyNs)
        << QStringLiteral("isy:Verwaltung")
        << QStringLiteral("<isy:Identifikation xmlns:isy=\"%1\">\n <isy:Admindaten>\n  <isy:Verwaltung>\n"
                          "   <isy:Kommentar>k</isy:Kommentar>\n  </isy:Verwaltung>\n </isy:Admindaten>\n"
                          "</isy:Identifikation>\n")
               .arg(csIsyNs);
}

void TestXmlDom::namespacedChildrenStayInNamespace()
{
    QFETCH(QString, xml);
    QFETCH(QString, expectedChildName);
    QFETCH(QString, expectedOutput);
    TXMLDocument doc;
    doc.setXml(xml);
    TXMLNode admin = doc.root().firstChildElement(QStringLiteral("Admindaten"));
    QVERIFY(!admin.isNull());
    // Both rows pass a bare name; the new element takes the namespace of its parent, and in the
    // prefix row also the prefix.
    TXMLNode verwaltung = admin.appendChild(QStringLiteral("Verwaltung"));
    TXMLNode kommentar = verwaltung.appendChild(QStringLiteral("Kommentar"));
    kommentar.setText(QStringLiteral("k"));
    QCOMPARE(verwaltung.name(), expectedChildName);
    QCOMPARE(kommentar.namespaceURI(), csIsyNs);
    const QString out = doc.toXml();
    // An xmlns="" in the output would put the new elements outside the namespace when read again.
    QVERIFY2(!out.contains(QStringLiteral("xmlns=\"\"")), qPrintable(out));
    // section from field 1 drops the declaration line and compares the rest.
    QCOMPARE(out.section(QLatin1Char('\n'), 1), expectedOutput);
}

void TestXmlDom::declareNamespaceMovesUnprefixedElements()
{
    // A new ISYBAU document: the root is made first, the namespace declared afterwards.
    TXMLDocument doc;
    // Root and Version are created without a namespace, before any declaration exists.
    TXMLNode root = doc.createRoot(QStringLiteral("Identifikation"));
    root.appendChild(QStringLiteral("Version")).setText(QStringLiteral("2013-02"));
    // Declaring the default namespace afterwards moves the root and its existing unprefixed
    // descendants, here Version, into it.
    root.declareNamespace(QString(), csIsyNs);
    TXMLNode admin = root.appendChild(QStringLiteral("Admindaten"));
    // A repeated declaration of the same URI on Admindaten is kept and written.
    admin.declareNamespace(QString(), csIsyNs);
    QCOMPARE(root.namespaceURI(), csIsyNs);
    QCOMPARE(root.firstChildElement(QStringLiteral("Version")).namespaceURI(), csIsyNs);
    QCOMPARE(admin.namespaceURI(), csIsyNs);
    QCOMPARE(doc.toXml().section(QLatin1Char('\n'), 1),
             QStringLiteral("<Identifikation xmlns=\"%1\">\n <Version>2013-02</Version>\n"
                            " <Admindaten xmlns=\"%1\"/>\n</Identifikation>\n")
                 .arg(csIsyNs));

    // A prefixed declaration leaves unprefixed names alone; prefixed new children take it.
    TXMLDocument prefixed;
    TXMLNode proot = prefixed.createRoot(QStringLiteral("Identifikation"));
    // A prefixed declaration leaves the root outside any namespace. A child named with the
    // declared prefix resolves to the URI, while an undeclared prefix raises EXMLError.
    proot.declareNamespace(QStringLiteral("isy"), csIsyNs);
    QCOMPARE(proot.namespaceURI(), QString());
    QCOMPARE(proot.appendChild(QStringLiteral("isy:Version")).namespaceURI(), csIsyNs);
    QVERIFY_THROWS_EXCEPTION(EXMLError, proot.appendChild(QStringLiteral("nix:Version")));

    // An element deliberately put outside the default namespace gets xmlns="".
    TXMLNode foreign = root.appendChildNS(QString(), QStringLiteral("Fremd"));
    // appendChildNS with an empty URI keeps the element outside the default namespace, which the
    // output states with xmlns="".
    QCOMPARE(foreign.namespaceURI(), QString());
    QVERIFY(doc.toXml().contains(QStringLiteral("<Fremd xmlns=\"\"/>")));
}

void TestXmlDom::emptyNamespaceDeclarationIsRemoved()
{
    TXMLDocument doc;
    // Version, Admindaten and the deeper Kommentar each carry an empty default declaration, taking
    // them and their descendants out of the namespace.
    doc.setXml(QStringLiteral("<Identifikation xmlns=\"%1\"><Version xmlns=\"\">2013-02</Version>"
                              "<Admindaten xmlns=\"\"><Liegenschaft/></Admindaten>"
                              "<Datenkollektive><Kommentar xmlns=\"\"/></Datenkollektive></Identifikation>")
                   .arg(csIsyNs));
    TXMLNode root = doc.root();
    TXMLNode admin = root.firstChildElement(QStringLiteral("Admindaten"));
    QCOMPARE(admin.namespaceURI(), QString());
    // The call acts on the element itself only: Datenkollektive has no declaration of its own, and
    // Kommentar beneath it keeps its one. Removing it on Admindaten also brings Liegenschaft back
    // into the namespace.
    for (const QString& name :
         {QStringLiteral("Version"), QStringLiteral("Admindaten"), QStringLiteral("Datenkollektive")})
        root.firstChildElement(name).removeEmptyNamespaceDeclaration();
    QCOMPARE(admin.namespaceURI(), csIsyNs);
    QCOMPARE(admin.firstChildElement().namespaceURI(), csIsyNs);
    QCOMPARE(root.firstChildElement(QStringLiteral("Version")).namespaceURI(), csIsyNs);
    // Only the direct children were asked for: the deeper declaration stays.
    const QString out = doc.toXml();
    QCOMPARE(out.count(QStringLiteral("xmlns=\"\"")), 1);
    QVERIFY(out.contains(QStringLiteral("<Kommentar xmlns=\"\"/>")));
    // The return value reports whether a declaration was removed, so a second call on Version
    // gives false.
    QVERIFY(!root.firstChildElement(QStringLiteral("Version")).removeEmptyNamespaceDeclaration());
}

void TestXmlDom::lookupByQualifiedLocalAndNamespace()
{
    TXMLDocument doc;
    // A no-namespace Version follows a prefixed one with the same local name, which separates
    // lookup by local name from lookup by namespace.
    doc.setXml(
        QStringLiteral("<r xmlns:isy=\"%1\"><a>1</a><isy:Version>2</isy:Version><Version>3</Version></r>")
            .arg(csIsyNs));
    const TXMLNode r = doc.root();
    // A bare name matches by local name in any namespace, so the first match is isy:Version with
    // "2" although the unprefixed Version comes later; lastChildElement likewise finds "3".
    QCOMPARE(r.firstChildElement(QStringLiteral("Version")).text(), QStringLiteral("2"));
    QCOMPARE(r.firstChildElement(QStringLiteral("isy:Version")).text(), QStringLiteral("2"));
    QCOMPARE(r.lastChildElement(QStringLiteral("Version")).text(), QStringLiteral("3"));
    // The NS variants match namespace and local name exactly: an empty URI finds only the
    // unprefixed Version.
    QCOMPARE(r.firstChildElementNS(QString(), QStringLiteral("Version")).text(), QStringLiteral("3"));
    QCOMPARE(r.firstChildElementNS(csIsyNs, QStringLiteral("Version")).text(), QStringLiteral("2"));
    // Lookups on a null node give a null node and empty text, so a chain through a missing element
    // can be checked at its end.
    QVERIFY(r.firstChildElement(QStringLiteral("Fehlt")).isNull());
    QVERIFY(r.firstChildElement(QStringLiteral("Fehlt")).firstChildElement().isNull());
    QCOMPARE(r.firstChildElement(QStringLiteral("Fehlt")).text(), QString());
    // topLevelElement returns the root when the name matches; the NS form also needs the
    // namespace, so the isy URI finds nothing.
    QCOMPARE(doc.topLevelElement(QStringLiteral("r")), r);
    QCOMPARE(doc.topLevelElementNS(QString(), QStringLiteral("r")), r);
    QVERIFY(doc.topLevelElementNS(csIsyNs, QStringLiteral("r")).isNull());
}

// ---------------------------------------------------------------------------------------
// Tree editing

void TestXmlDom::childOrder()
{
    TXMLDocument doc;
    TXMLNode root = doc.createRoot(QStringLiteral("r"));
    TXMLNode a = root.appendChild(QStringLiteral("a"));
    TXMLNode c = root.appendChild(QStringLiteral("c"));
    // insertChildBefore places the new element before the given sibling; with a null sibling it
    // appends, which is how d ends up last.
    TXMLNode b = root.insertChildBefore(QStringLiteral("b"), c);
    root.insertChildBefore(QStringLiteral("a0"), a);
    root.insertChildBefore(QStringLiteral("d"), TXMLNode());
    auto names = [&root] {
        QStringList list;
        for (const TXMLNode& n : root.childElements())
            list.append(n.name());
        return list.join(QLatin1Char(','));
    };
    QCOMPARE(names(), QStringLiteral("a0,a,b,c,d"));
    QCOMPARE(b.parent(), root);
    QCOMPARE(b.previousSiblingElement(), a);
    QCOMPARE(b.nextSiblingElement(), c);
    // Two appends and three inserts give five children.
    QCOMPARE(root.childElementCount(), 5);

    // A sibling from elsewhere is refused instead of inserting at a random place.
    TXMLNode grandchild = a.appendChild(QStringLiteral("x"));
    // The reference must be a direct child: a grandchild makes insertChildBefore return a null
    // node and insert nothing, and removeChild returns false.
    QVERIFY(root.insertChildBefore(QStringLiteral("y"), grandchild).isNull());
    QVERIFY(!root.removeChild(grandchild));

    // removeChild returns true for a direct child and takes it out of the order.
    QVERIFY(root.removeChild(b));
    QCOMPARE(names(), QStringLiteral("a0,a,c,d"));
}

void TestXmlDom::attributes()
{
    TXMLDocument doc;
    // code="" lets the test tell an empty attribute from a missing one.
    doc.setXml(QStringLiteral("<Point uniqueID=\"P1\" code=\"\"><Grid e=\"1.5\" n=\"2.5\"/></Point>"));
    TXMLNode point = doc.root();
    const TXMLNode grid = point.firstChildElement(QStringLiteral("Grid"));
    QCOMPARE(grid.attribute(QStringLiteral("e")), std::optional<QString>(QStringLiteral("1.5")));
    // A missing attribute gives nullopt, so value_or supplies a default; a present but empty one
    // gives an empty string, not nullopt.
    QCOMPARE(grid.attribute(QStringLiteral("hghthO")), std::nullopt);
    QCOMPARE(grid.attribute(QStringLiteral("hghthO")).value_or(QStringLiteral("0")), QStringLiteral("0"));
    QCOMPARE(point.attribute(QStringLiteral("code")), std::optional<QString>(QString()));
    QVERIFY(point.hasAttribute(QStringLiteral("code")));

    // setAttribute returns true when it sets a new value or replaces one; xmlns is refused with
    // false, as declarations are made with declareNamespace.
    QVERIFY(point.setAttribute(QStringLiteral("name"), QStringLiteral("A & \"B\" <€>")));
    QVERIFY(point.setAttribute(QStringLiteral("uniqueID"), QStringLiteral("P2")));
    QVERIFY(!point.setAttribute(QStringLiteral("xmlns"), QStringLiteral("urn:x")));
    // removeAttribute reports whether the attribute existed, so the second call gives false.
    QVERIFY(point.removeAttribute(QStringLiteral("code")));
    QVERIFY(!point.removeAttribute(QStringLiteral("code")));
    // A replaced attribute keeps its position, a new one is appended, a removed one is gone.
    QCOMPARE(point.attributeNames(), QStringList({QStringLiteral("uniqueID"), QStringLiteral("name")}));

    TXMLDocument reread;
    // Reading the bytes back shows that ampersand, quotes, angle brackets and the euro sign in an
    // attribute value survive serialization.
    reread.loadFromBytes(doc.toBytes());
    QCOMPARE(reread.root().attribute(QStringLiteral("name")),
             std::optional<QString>(QStringLiteral("A & \"B\" <€>")));
    QCOMPARE(reread.root().attribute(QStringLiteral("uniqueID")),
             std::optional<QString>(QStringLiteral("P2")));
}

void TestXmlDom::textReplacesContent()
{
    TXMLDocument doc;
    // Bemerkung holds mixed content: text, an element, more text.
    doc.setXml(QStringLiteral("<r><Bemerkung>alt<x/>text</Bemerkung><Leer/></r>"));
    TXMLNode bem = doc.root().firstChildElement(QStringLiteral("Bemerkung"));
    QVERIFY(!bem.isTextElement());
    // text() concatenates the text pieces and skips the child element, giving "alttext".
    QCOMPARE(bem.text(), QStringLiteral("alttext"));
    // "&amp;" must be stored as typed, not read as a reference; a control character that
    // XML cannot carry is dropped so the file stays readable.
    bem.setText(QStringLiteral("Zeile 1\nZeile 2 &amp; \x01"
                               "Ende"));
    // setText replaces all content, the x element included, so Bemerkung becomes a text element.
    QVERIFY(bem.isTextElement());
    QCOMPARE(bem.childElementCount(), 0);
    TXMLDocument reread;
    reread.setXml(doc.toXml());
    // The control character is gone and "Ende" follows the blank directly; the newline and the
    // literal "&amp;" are kept.
    QCOMPARE(reread.root().firstChildElement(QStringLiteral("Bemerkung")).text(),
             QStringLiteral("Zeile 1\nZeile 2 &amp; Ende"));

    TXMLNode leer = doc.root().firstChildElement(QStringLiteral("Leer"));
    // An empty element has no child nodes and text() gives an empty string.
    QVERIFY(!leer.hasChildNodes());
    QCOMPARE(leer.text(), QString());
    // Setting empty text removes all content; the element is then written self-closing.
    bem.setText(QString());
    QVERIFY(!bem.hasChildNodes());
    QVERIFY(doc.toXml().contains(QStringLiteral(" <Bemerkung/>\n")));
}

void TestXmlDom::hasTextComparesLikeText_data()
{
    // Each row pairs a document with a value; equal says whether the text of e should equal it.
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same") << "<r><e>S1001</e></r>" << "S1001" << true;
    QTest::newRow("other") << "<r><e>S1001</e></r>" << "S1002" << false;
    QTest::newRow("prefix only") << "<r><e>S1001</e></r>" << "S100" << false;
    QTest::newRow("umlauts") << "<r><e>Grünstraße</e></r>" << "Grünstraße" << true;
    QTest::newRow("umlaut against plain") << "<r><e>Grünstraße</e></r>" << "Grunstrasse" << false;
    QTest::newRow("empty element") << "<r><e/></r>" << "" << true;
    QTest::newRow("empty element, a value") << "<r><e/></r>" << "x" << false;
    // Mixed content compares like text(), the concatenated pieces without the child element; CDATA
    // content compares by its characters.
    QTest::newRow("mixed content") << "<r><e>a<x/>b</e></r>" << "ab" << true;
    QTest::newRow("CDATA") << "<r><e><![CDATA[a<b]]></e></r>" << "a<b" << true;
    // Without an e element the node is null; its text is empty, so comparing with "" gives true
    // for both text() and hasText().
    QTest::newRow("no such element") << "<r/>" << "" << true;
}

void TestXmlDom::hasTextComparesLikeText()
{
    QFETCH(QString, xml);
    QFETCH(QString, value);
    QFETCH(bool, equal);
    TXMLDocument doc;
    doc.setXml(xml);
    const TXMLNode e = doc.root().firstChildElement(QStringLiteral("e"));
    // Both comparisons must agree on every row, so hasText behaves as text() == value.
    QCOMPARE(e.text() == value, equal);
    QCOMPARE(e.hasText(value), equal);
}

// ---------------------------------------------------------------------------------------
// Errors and safety

void TestXmlDom::notWellFormedRaisesWithLine_data()
{
    // Each row gives bytes that are not well formed and the line on which the error must be
    // reported.
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("line");
    QTest::newRow("mismatched end tag") << QByteArray("<?xml version=\"1.0\"?>\n<a>\n <b>\n</a>\n") << 4;
    QTest::newRow("unbound prefix") << QByteArray("<a>\n\n<x:b/></a>") << 3;
    QTest::newRow("second root") << QByteArray("<a/>\n<b/>\n") << 2;
    QTest::newRow("empty") << QByteArray() << 1;
    QTest::newRow("unknown encoding")
        << QByteArray("<?xml version=\"1.0\" encoding=\"x-unbekannt\"?>\n<a/>") << 1;
}

void TestXmlDom::notWellFormedRaisesWithLine()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, line);
    TXMLDocument doc;
    try {
        // The name passed here is what the error reports as its file name.
        doc.loadFromBytes(xml, QStringLiteral("probe.xml"));
        QFAIL("no error raised");
    } catch (const EXMLError& e) {
        QCOMPARE(e.line(), line);
        QVERIFY(!e.message().isEmpty());
        QCOMPARE(e.fileName(), QStringLiteral("probe.xml"));
        // text() combines the parts into a message that includes "Zeile" with the line number.
        QVERIFY2(e.text().contains(QStringLiteral("Zeile %1").arg(line)), qPrintable(e.text()));
    }
}

void TestXmlDom::brokenSampleReportsLine()
{
    SKIP_WITHOUT_SHARED();
    const QString path = TTestEnvironment::SharedFile(
        QStringLiteral("isybau/samples/not-well-formed/stammdaten-2017-broken.xml"));
    TXMLDocument doc;
    try {
        doc.loadFromFile(path);
        QFAIL("the broken sample loaded");
    } catch (const EXMLError& e) {
        QCOMPARE(e.line(), 9817);
        QCOMPARE(e.fileName(), path);
        QVERIFY(QString::fromUtf8(e.what()).contains(QStringLiteral("9817")));
    }
}

void TestXmlDom::failedLoadKeepsPreviousTree()
{
    TXMLDocument doc;
    doc.loadFromFile(DataFile(QStringLiteral("utf8.xml")));
    const QStringList before = Flatten(doc);
    // Neither a parse error from bytes nor a missing file changes the loaded tree or the file
    // name.
    QVERIFY_THROWS_EXCEPTION(EXMLError, doc.loadFromBytes("<a><b></a>"));
    QVERIFY_THROWS_EXCEPTION(EXMLError, doc.loadFromFile(DataFile(QStringLiteral("gibt-es-nicht.xml"))));
    QCOMPARE(Flatten(doc), before);
    QCOMPARE(doc.fileName(), DataFile(QStringLiteral("utf8.xml")));
}

void TestXmlDom::parserPrintsNothing()
{
#ifdef Q_OS_UNIX
    // Standard error is captured around two failing loads; the exceptions are swallowed because
    // only printed output matters here.
    QTemporaryDir tmp;
    TStderrCapture capture(tmp.filePath(QStringLiteral("stderr.txt")));
    TXMLDocument doc;
    try {
        doc.loadFromBytes("<a>\n<b></a>");
    } catch (const EXMLError&) {
    }
    try {
        doc.loadFromFile(DataFile(QStringLiteral("entity-bomb.xml")));
    } catch (const EXMLError&) {
    }
    // restore() comes before the check so a failure message goes to the real standard error and
    // the capture holds only parser output.
    const QByteArray printed = capture.restore();
    QVERIFY2(printed.isEmpty(), printed.constData());
#else
    QSKIP("stderr capture needs POSIX file descriptors");
#endif
}

void TestXmlDom::externalResourcesAreNotLoaded()
{
    TXMLDocument doc;
    doc.loadFromFile(DataFile(QStringLiteral("external-entity.xml")));
    // Neither the external DTD (default attribute) nor the external entity (file content).
    QVERIFY(!doc.root().hasAttribute(QStringLiteral("Status")));
    const QString value = doc.root().firstChildElement(QStringLiteral("Wert")).text();
    QVERIFY2(!value.contains(QStringLiteral("GEHEIM")), qPrintable(value));
    // The entity reference contributes nothing, while the text before it remains.
    QVERIFY(value.startsWith(QStringLiteral("vor ")));
    QVERIFY(!doc.toXml().contains(QStringLiteral("GEHEIM")));

#ifdef Q_OS_UNIX
    // Nor anything over the network.
    TLocalListener listener;
    // The document below points both the DTD and the entity at this listener; wasContacted then
    // waits up to 100 ms for a connection attempt.
    QVERIFY(listener.port() > 0);
    const QString url = QStringLiteral("http://127.0.0.1:%1/x").arg(listener.port());
    doc.setXml(
        QStringLiteral("<!DOCTYPE r SYSTEM \"%1.dtd\" [<!ENTITY e SYSTEM \"%1.txt\">]><r>&e;</r>").arg(url));
    QVERIFY(!listener.wasContacted());
    // The unresolved entity leaves the root text empty.
    QCOMPARE(doc.root().text(), QString());
#endif
}

void TestXmlDom::entityBombIsRejected()
{
    TXMLDocument doc;
    // The entity-bomb data file must be refused with EXMLError.
    QVERIFY_THROWS_EXCEPTION(EXMLError, doc.loadFromFile(DataFile(QStringLiteral("entity-bomb.xml"))));
}

void TestXmlDom::failedSaveKeepsPreviousFile_data()
{
    // Each row names a way the save can fail and a word the error text must contain.
    QTest::addColumn<QString>("target"); // relative to a temporary folder
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << QStringLiteral("fehlt/neu.xml") << false
                                    << QStringLiteral("existiert nicht");
    QTest::newRow("read-only file") << QStringLiteral("alt.xml") << true
                                    << QStringLiteral("schreibgeschützt");
    // ordner is the folder the test creates, so the save target is a directory.
    QTest::newRow("folder in the way") << QStringLiteral("ordner") << false << QStringLiteral("Ordner");
}

void TestXmlDom::failedSaveKeepsPreviousFile()
{
    QFETCH(QString, target);
    QFETCH(bool, readOnly);
    QFETCH(QString, reason);
    QTemporaryDir tmp;
    // alt.xml holds known bytes and is the only file in the folder, so after a failed save both
    // its content and the listing can be checked.
    const QString old = tmp.filePath(QStringLiteral("alt.xml"));
    const QByteArray previous("<?xml version=\"1.0\"?>\n<vorher/>\n");
    QVERIFY(WriteAll(old, previous));
    QVERIFY(QDir(tmp.path()).mkdir(QStringLiteral("ordner")));
    // Read-only permissions make the save onto alt.xml itself fail.
    if (readOnly)
        QVERIFY(QFile::setPermissions(old, QFileDevice::ReadOwner | QFileDevice::ReadGroup));

    TXMLDocument doc;
    doc.createRoot(QStringLiteral("neu"));
    QString error;
    // saveToFile reports failure with false and puts the reason into error.
    QVERIFY(!doc.saveToFile(tmp.filePath(target), &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(ReadAll(old), previous);
    // Listing hidden files too shows that no temporary file is left behind.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("alt.xml")});
    // The file name stays empty because no save succeeded.
    QVERIFY(doc.fileName().isEmpty());
    // Write permission is given back before the temporary folder is removed.
    QFile::setPermissions(old, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TestXmlDom::saveReplacesFileAndLeavesNoTemporary()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("netz.xml"));
    // The target exists with other content; the save must replace it and leave no other file,
    // hidden ones included.
    QVERIFY(WriteAll(path, "<alt/>"));
    TXMLDocument doc;
    doc.createRoot(QStringLiteral("neu"));
    QVERIFY(doc.saveToFile(path));
    QVERIFY(ReadAll(path).contains("<neu/>"));
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("netz.xml")});
}

// ---------------------------------------------------------------------------------------
// Schema validation and loss-free saving of the official samples

void TestXmlDom::officialSamplesValidateAndRoundTrip_data()
{
    QTest::addColumn<QString>("path");
    const QDir dir(TTestEnvironment::SharedDir() + QStringLiteral("/isybau/samples/official-2013"));
    // One row per sample file, in name order.
    const QStringList files = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (const QString& file : files)
        QTest::newRow(qPrintable(file)) << dir.filePath(file);
    // A placeholder row keeps the table non-empty; its empty path fails the test below unless the
    // shared data is missing and the test skips first.
    if (files.isEmpty())
        QTest::newRow("no samples") << QString();
}

void TestXmlDom::officialSamplesValidateAndRoundTrip()
{
    SKIP_WITHOUT_SHARED();
    QFETCH(QString, path);
    QVERIFY(!path.isEmpty());
    // The sample is validated as it lies on disk first, so a failure further down points at the
    // save and not at the sample.
    const QList<TXMLValidationMessage> fileMessages = ValidateXMLFile(path, TTestEnvironment::SchemaFile());
    QVERIFY2(fileMessages.isEmpty(), qPrintable(MessageTexts(fileMessages)));

    // Loaded and saved without edits, the file still validates and keeps every value.
    TXMLDocument doc;
    doc.loadFromFile(path);
    QTemporaryDir tmp;
    const QString saved = tmp.filePath(QStringLiteral("saved.xml"));
    // Saved without edits, the file must validate again and read back to the same Flatten lines,
    // and the in-memory document must validate as well.
    QVERIFY(doc.saveToFile(saved));
    const QList<TXMLValidationMessage> savedMessages = ValidateXMLFile(saved, TTestEnvironment::SchemaFile());
    QVERIFY2(savedMessages.isEmpty(), qPrintable(MessageTexts(savedMessages)));
    TXMLDocument reread;
    reread.loadFromFile(saved);
    QCOMPARE(Flatten(reread), Flatten(doc));
    QVERIFY(doc.validate(TTestEnvironment::SchemaFile()).isEmpty());
}

void TestXmlDom::invalidDocumentGivesLineNumbers_data()
{
    // insert adds an element the schema does not allow; value puts XYZ into a field limited to a
    // reference list.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("marker");
    QTest::newRow("unexpected element") << QStringLiteral("insert") << QStringLiteral("<Unbekannt");
    QTest::newRow("value outside the reference list") << QStringLiteral("value") << QStringLiteral(">XYZ<");
}

void TestXmlDom::invalidDocumentGivesLineNumbers()
{
    SKIP_WITHOUT_SHARED();
    QFETCH(QString, change);
    QFETCH(QString, marker);
    TXMLDocument doc;
    doc.loadFromFile(TTestEnvironment::SampleFile());
    // The third object, so the line is far from the start of the file.
    TXMLNode anlage = doc.root()
                          .firstChildElement(QStringLiteral("Datenkollektive"))
                          .firstChildElement(QStringLiteral("Stammdatenkollektiv"))
                          .firstChildElement(QStringLiteral("AbwassertechnischeAnlage"))
                          .nextSiblingElement()
                          .nextSiblingElement();
    QVERIFY(!anlage.isNull());
    // Unbekannt goes before Objektart; the other row replaces the Entwaesserungsart text instead.
    if (change == QLatin1String("insert"))
        anlage.insertChildBefore(QStringLiteral("Unbekannt"),
                                 anlage.firstChildElement(QStringLiteral("Objektart")));
    else
        anlage.firstChildElement(QStringLiteral("Entwaesserungsart")).setText(QStringLiteral("XYZ"));

    // The expected line is taken from toXml(), the form saveToFile also writes, so the file check
    // below can use it too; requiring more than 50 rules out numbering that stays near the top.
    const int expectedLine = LineOf(doc.toXml(), marker);
    QVERIFY(expectedLine > 50);
    const QList<TXMLValidationMessage> messages = doc.validate(TTestEnvironment::SchemaFile());
    QVERIFY(!messages.isEmpty());
    // In-memory validation reports iLine and a text starting with "Zeile N: ".
    QCOMPARE(messages.first().iLine, expectedLine);
    QVERIFY(messages.first().text().startsWith(QStringLiteral("Zeile %1: ").arg(expectedLine)));

    // The same through a written file.
    QTemporaryDir tmp;
    const QString saved = tmp.filePath(QStringLiteral("ungueltig.xml"));
    QVERIFY(doc.saveToFile(saved));
    // The written file must give the same first line number as the in-memory check.
    const QList<TXMLValidationMessage> fileMessages = ValidateXMLFile(saved, TTestEnvironment::SchemaFile());
    QVERIFY(!fileMessages.isEmpty());
    QCOMPARE(fileMessages.first().iLine, expectedLine);
}

void TestXmlDom::missingSchemaRaises()
{
    TXMLDocument doc;
    doc.createRoot(QStringLiteral("a"));
    // A schema file that does not exist and a file that is no schema both raise EXMLError rather
    // than returning a message list.
    QVERIFY_THROWS_EXCEPTION(EXMLError, doc.validate(DataFile(QStringLiteral("gibt-es-nicht.xsd"))));
    // A file that is not a schema at all.
    QVERIFY_THROWS_EXCEPTION(EXMLError, doc.validate(DataFile(QStringLiteral("utf8.xml"))));
}

// ISO-8859-1 can carry characters outside Latin-1 in text (as character references), but
// not in names: such a file could never be read again, so saving refuses it.
void TestXmlDom::nameOutsideLatin1IsRefused_data()
{
    // writable says whether saveToFile must succeed; umlauts in names are within Latin-1, and
    // Cyrillic text can be written as character references.
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("writable");
    QTest::newRow("umlaut in element name") << QStringLiteral("<Maß><Größe>ä</Größe></Maß>") << true;
    QTest::newRow("Cyrillic in text") << QStringLiteral("<a>я</a>") << true;
    QTest::newRow("Cyrillic in element name") << QStringLiteral("<a><я>1</я></a>") << false;
    QTest::newRow("Cyrillic in attribute name") << QStringLiteral("<a xmlя=\"1\"/>") << false;
    QTest::newRow("Cyrillic in prefix") << QStringLiteral("<я:a xmlns:я=\"urn:x\"/>") << false;
    // The bad name sits in the second branch after a complete valid one, so the check must cover
    // the whole tree rather than stop early.
    QTest::newRow("deep element after a valid subtree")
        << QStringLiteral("<a><b><c/></b><d><e><€/></e></d></a>") << false;
}

void TestXmlDom::nameOutsideLatin1IsRefused()
{
    QFETCH(QString, xml);
    QFETCH(bool, writable);
    TXMLDocument doc;
    doc.setXml(xml);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.xml"));
    {
        // The target is filled with "alt" first, so a refused save can be seen to leave it
        // untouched.
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("alt");
    }
    QString error;
    QCOMPARE(doc.saveToFile(file, &error), writable);
    if (writable) {
        TXMLDocument back;
        // A written file must load again and serialize to the same bytes.
        back.loadFromFile(file); // reads back
        QCOMPARE(back.toBytes(), doc.toBytes());
    } else {
        // The error names ISO-8859-1, the file still holds "alt", and toBytes() refuses the same
        // tree with EXMLError.
        QVERIFY2(error.contains(QLatin1String("ISO-8859-1")), qPrintable(error));
        QFile old(file);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("alt"));
        QVERIFY_THROWS_EXCEPTION(EXMLError, doc.toBytes());
    }
}

// What was found by fuzzing the loader: documents that load, but whose saved form could not be
// loaded again. Loading refuses them with the reason and the line; what reads back must
// still load and give the same bytes on the next save.
void TestXmlDom::loadRefusesWhatCannotBeWrittenBack_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("refusal"); // how the reason starts; "" when the document loads and reads back
    QTest::addColumn<int>("line");
    QTest::newRow("undeclared entity beside an external subset")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE Test SYSTEM \"default-attribute.dtd\" [\n"
                      "  <!ENTITY gPruefungeheim SYSTEM \"entity-secret.txt\">\n"
                      "]>\n<Test>\n  <Wert>vor &geheim; nach</Wert>\n</Test>\n")
        << "Die Entität \"geheim\" ist in der Datei selbst nicht deklariert." << 6;
    QTest::newRow("undeclared entity in an attribute")
        << QByteArray("<!DOCTYPE a SYSTEM \"a.dtd\">\n<a b=\"&x;\"/>")
        << "Die Entität \"x\" ist in der Datei selbst nicht deklariert." << 2;
    const QString unwritableDtd = QStringLiteral("Die DOCTYPE-Deklaration ließe sich nicht wieder lesbar speichern (");
    QTest::newRow("DOCTYPE name outside Latin-1")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE B\xe2\x82\xac"
                      "e [\n <!ENTITY l0 \"l&l0;1;1;&ll8;\">\n]>\n<Bombe>TY9;</Bombe>\n")
        << unwritableDtd << 0;
    QTest::newRow("entity name outside Latin-1") << QByteArray("<!DOCTYPE a [<!ENTITY \xd1\x8f \"1\">]><a/>")
                                                 << unwritableDtd << 0;
    QTest::newRow("entity system literal outside Latin-1")
        << QByteArray("<!DOCTYPE Test SYSTEM \"ribute.dtd\" [\n  <!ENTITY geheim SYSTEM \"entity-t\xd2\xa7txt\">\n]>\n"
                      "<Test><Wert>vor &geheim; nach</Wert></Test>\n")
        << unwritableDtd << 0;
    QTest::newRow("element model outside Latin-1")
        << QByteArray("<!DOCTYPE a [<!ELEMENT a (\xd1\x8f)*>]><a/>") << unwritableDtd << 0;
    // The last three rows load: declared internal and external entities and Latin-1 names in the
    // DOCTYPE must save and read back to the same bytes.
    QTest::newRow("declared internal entity reads back")
        << QByteArray("<!DOCTYPE Test [<!ENTITY ort \"Celle\">]>\n<Test><Wert>in &ort;</Wert></Test>") << QString() << 0;
    QTest::newRow("declared external entity reads back")
        << QByteArray("<!DOCTYPE Test [<!ENTITY geheim SYSTEM \"entity-secret.txt\">]>\n<Test>&geheim;</Test>")
        << QString() << 0;
    QTest::newRow("Latin-1 DOCTYPE name reads back")
        << QByteArray("<!DOCTYPE Ma\xc3\x9f [<!ENTITY \xc3\xa4 \"1\">]><Ma\xc3\x9f>&\xc3\xa4;</Ma\xc3\x9f>") << QString() << 0;
}

void TestXmlDom::loadRefusesWhatCannotBeWrittenBack()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, refusal);
    QFETCH(int, line);
    TXMLDocument doc;
    // Refusal rows stop after the exception check; the round trip below runs only for rows that
    // load.
    if (!refusal.isEmpty()) {
        try {
            doc.loadFromBytes(xml, QStringLiteral("probe.xml"));
            QFAIL("loaded");
        } catch (const EXMLError& e) {
            QVERIFY2(e.message().startsWith(refusal), qPrintable(e.message()));
            QCOMPARE(e.line(), line);
            QCOMPARE(e.fileName(), QStringLiteral("probe.xml"));
        }
        return;
    }
    doc.loadFromBytes(xml);
    // One save, one load, one more save: the second save must give the same bytes, so the written
    // form is stable.
    const QByteArray written = doc.toBytes();
    TXMLDocument back;
    back.loadFromBytes(written);
    QCOMPARE(back.toBytes(), written);
}

// QTEST_MAIN supplies main for this case class; the moc include is needed because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(TestXmlDom)
#include "tst_xml_dom.moc"
