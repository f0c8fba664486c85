/*
 * Checks that the streaming XML reader and writer give the same results as the tree-based
 * TXMLDocument. For reading, both sides are turned into lines of the form "path = text" and
 * compared; for errors, every field of the EXMLError thrown by each side is compared. For writing,
 * one script of steps drives both the tree and TXMLStreamWriter, and the bytes must be equal. The
 * file tests also check that a failed or abandoned write leaves the previous file untouched and
 * leaves no other file behind. The writer is used in this order: open (for files),
 * startElement/writeCharacters/endElement or writeTextElement, then finish.
 */
#include "common/test_env.h"
#include <QtTest>

#include "model/xml_dom.h"
#include "model/xml_dom_stream.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The name is appended straight after the trailing slash, so it must be a bare file name inside
// the xml data folder.
QString DataFile(const QString& name)
{
    return QStringLiteral(DRENOVA_TEST_DATA "/xml/") + name;
}

// Records every element as "path = text", where the text is everything the reader reported
// inside the element (its descendants included), in the order the elements start.
class TRecorder : public TXMLStreamHandler
{
public:
    // One entry per element, in the order the elements start; each slot is reserved at the start
    // and only filled at the end.
    QStringList lines;

    // The path extends the innermost open element's path, so a root gives "/a" and its child
    // "/a/b". An empty line is reserved now so that order follows starts even though the text is
    // only known at the end: for <a><b/></a>, "/a" takes index 0 before "/a/b" takes 1.
    void startElement(QByteArrayView localName) override
    {
        const QString path = (fOpen.isEmpty() ? QString() : fOpen.last().sPath) + QLatin1Char('/') +
                             QString::fromUtf8(localName);
        fOpen.append({path, lines.size(), QByteArray()});
        lines.append(QString());
    }
    // The raw bytes are collected and only decoded once the element ends, so a UTF-8 sequence the
    // reader splits across two calls is still decoded whole.
    void characters(QByteArrayView text) override
    {
        for (TOpen& open : fOpen)
            open.sText.append(text.data(), text.size());
    }
    // Pops the innermost element and writes its finished line into the slot reserved when it
    // started.
    void endElement() override
    {
        const TOpen open = fOpen.takeLast();
        lines[open.iLine] = open.sPath + QStringLiteral(" = ") + QString::fromUtf8(open.sText);
    }

private:
    // One open element: its path, the index of its reserved entry in lines, and the undecoded text
    // gathered so far.
    struct TOpen
    {
        QString sPath;
        qsizetype iLine;
        QByteArray sText;
    };
    // Stack of open elements, innermost last.
    QList<TOpen> fOpen;
};

// The same lines from the tree: every element the child lookups reach, with TXMLNode::text().
void TreeLines(const TXMLNode& node, const QString& parent, QStringList& lines)
{
    // Depth-first and parent before children, the same order in which the stream reader starts the
    // elements.
    const QString path = parent + QLatin1Char('/') + node.localName();
    lines.append(path + QStringLiteral(" = ") + node.text());
    for (TXMLNode child = node.firstChildElement(); child; child = child.nextSiblingElement())
        TreeLines(child, path, lines);
}

// A document without a root yields no lines; input the tree rejects throws EXMLError, as
// readerErrorsMatchTheTree relies on.
QStringList TreeLines(const QByteArray& xml)
{
    TXMLDocument doc;
    doc.loadFromBytes(xml);
    QStringList lines;
    if (!doc.root().isNull())
        TreeLines(doc.root(), QString(), lines);
    return lines;
}

// Reads the same bytes through the stream reader, so the two lists can be compared directly.
QStringList StreamLines(const QByteArray& xml)
{
    TRecorder recorder;
    TXMLStreamReader::readBytes(xml, recorder);
    return recorder.lines;
}

// A tree written both ways: each step starts an element ("<name"), ends one (">"), or is a
// text for the element that is open.
using TScript = QStringList;

// open is the current node: ">" climbs to its parent, "<name" creates the root when nothing is
// open and a child otherwise, and any other step sets the open node's text.
QByteArray WriteWithTree(const TScript& script)
{
    TXMLDocument doc;
    TXMLNode open;
    for (const QString& step : script) {
        if (step == QLatin1String(">"))
            open = open.parent();
        else if (step.startsWith(QLatin1Char('<')))
            open = open.isNull() ? doc.createRoot(step.mid(1)) : open.appendChild(step.mid(1));
        else
            open.setText(step);
    }
    return doc.toBytes();
}

// Feeds the writer the same steps that WriteWithTree applies to the tree.
void Play(const TScript& script, TXMLStreamWriter& writer)
{
    for (const QString& step : script) {
        if (step == QLatin1String(">")) {
            writer.endElement();
        } else if (step.startsWith(QLatin1Char('<'))) {
            // The QByteArray keeps the Latin-1 bytes alive for as long as the view passed to
            // startElement exists.
            const QByteArray name = step.mid(1).toLatin1();
            writer.startElement(QLatin1StringView(name));
        } else {
            writer.writeCharacters(step);
        }
    }
}

// A failed finish comes back as "failed: " plus the error, so it shows up as a byte mismatch in
// the comparison and carries the reason.
QByteArray WriteWithStream(const TScript& script)
{
    TXMLStreamWriter writer;
    Play(script, writer);
    if (!writer.finish())
        return "failed: " + writer.errorString().toUtf8();
    return writer.bytes();
}

// Text for the writer tables: every character that needs care on the way to Latin-1.
QString AwkwardText()
{
    // Markup characters, both kinds of quote, German umlauts and the euro sign, which is outside
    // Latin-1.
    QString text = QStringLiteral("Kläranlage Süd & Nord <1> \"2\" 'x' 10 € ");
    text += QChar(0x1F);                                       // control character: dropped
    text += QStringLiteral("a\tb\nc\rd");                      // tab and line feed stay, CR is escaped
    text += QChar(0xD800);                                     // lone surrogate: dropped
    text += QString::fromUcs4(U"\U0001F600");                  // outside the BMP: one reference
    text += QChar(0xFFFE);                                     // not a character: dropped
    text += QStringLiteral("Ω ÿ") + QChar(0x85) + QChar(0x7F); // Greek, Latin-1 top, C1, DEL
    return text;
}

} // namespace

class TestXmlDomStream : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readerReportsWhatTheTreeHolds_data();
    void readerReportsWhatTheTreeHolds();
    void readerHonoursDeclaredEncoding_data();
    void readerHonoursDeclaredEncoding();
    void readerErrorsMatchTheTree_data();
    void readerErrorsMatchTheTree();
    void readerErrorForMissingFile();
    void handlerExceptionStopsReading();
    void externalResourcesAreNotLoaded();

    void writerMatchesTheTree_data();
    void writerMatchesTheTree();
    void writerRefusesTextAfterElements();
    void writerFileMatchesSavedTree();
    void failedWriteKeepsPreviousFile_data();
    void failedWriteKeepsPreviousFile();
    void abandonedWriteKeepsPreviousFile();
};

// ---------------------------------------------------------------------------------------
// Reading

void TestXmlDomStream::readerReportsWhatTheTreeHolds_data()
{
    // One document per row; the test only passes if both readers produce identical lines for it.
    QTest::addColumn<QByteArray>("xml");

    QTest::newRow("indented file") << QByteArray(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n"
        "<DRENOVA>\n <Projekt>\n  <Name>Kanal</Name>\n  <Ort/>\n </Projekt>\n"
        " <Koords>\n  <Koord>\n   <X>1.500</X>\n  </Koord>\n </Koords>\n"
        "</DRENOVA>\n");
    QTest::newRow("blanks inside a value are text")
        << QByteArray("<a>\n <b>  x  </b>\n <c>   </c>\n <d>\n</d>\n <e>\t</e>\n</a>");
    QTest::newRow("line breaks inside a value")
        << QByteArray("<a><b>Zeile eins\nZeile zwei\r\nZeile drei</b></a>");
    QTest::newRow("mixed content") << QByteArray(
        "<a>\n <b>vor <i>kursiv</i> nach <j/> </b>\n <c><i>x</i>\n <j>y</j>\n</c>\n</a>");
    QTest::newRow("text before and after child elements")
        << QByteArray("<a><b>x<c/> <d/> </b><e> <f/>y <g/> </e></a>");
    // libxml2 keeps all later whitespace of an element once it has passed text there that
    // began with a blank or held a character outside ASCII.
    QTest::newRow("text that begins with a blank")
        << QByteArray("<a><b><c/> x<d/><e/> </b><f><c/>x<d/><e/> </f></a>");
    QTest::newRow("text outside ASCII") << QByteArray("<a><b><c/>\xc3\xbc<d/><e/> </b></a>");
    QTest::newRow("comments and processing instructions") << QByteArray(
        "<a>\n <!-- eins -->\n <b>x<!-- zwei -->y</b>\n <c><!-- drei --> </c>\n <?pi daten?>\n</a>");
    QTest::newRow("CDATA") << QByteArray(
        "<a>\n <b><![CDATA[<kein> & Element]]></b>\n <c>\n<![CDATA[ ]]>\n</c>\n</a>");
    QTest::newRow("references") << QByteArray("<a><b>&lt;&amp;&gt;&quot;&apos;</b><c>&#228;&#x20AC;</c>"
                                              "<d> &#32; </d><e> &amp;</e></a>");
    QTest::newRow("internal entity") << QByteArray(
        "<!DOCTYPE a [<!ENTITY ort \"Hannover\"><!ENTITY teil \"<i>in</i> Niedersachsen\">]>\n"
        "<a>\n <b>&ort;</b>\n <c>&teil;</c>\n <d>&ort; und &ort;</d>\n <e> &ort;</e>\n</a>");
    QTest::newRow("namespaces") << QByteArray(
        "<isy:a xmlns:isy=\"urn:x\" xmlns=\"urn:y\">\n <isy:b>1</isy:b>\n"
        " <b>2</b>\n <c xmlns=\"\">3</c>\n</isy:a>");
    QTest::newRow("attributes are passed over")
        << QByteArray("<a k=\"v\">\n <b x=\"1\" y=\"&lt;\">t</b>\n <c z=\"\"/>\n</a>");
    QTest::newRow("xml:space") << QByteArray(
        "<a xml:space=\"preserve\">\n <b> </b>\n <c xml:space=\"default\">\n  <d/>\n </c>\n</a>");
    QTest::newRow("non-ASCII text") << QByteArray(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n <b>Süd</b>\n <c>\n€<d/> </c>\n</a>");
    QTest::newRow("only a root") << QByteArray("<a/>");

    // Larger than any buffer of the parser, so texts and markup are split across its reads.
    QByteArray big("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Koords>\n");
    for (int i = 0; i < 20000; ++i)
        big += "  <Koord>\n   <Nummer>" + QByteArray::number(i) +
               "</Nummer>\n   <SM>B\xe4ton\xfc</SM>\n"
               "   <Leer>   </Leer>\n  </Koord>\n";
    big += "</Koords>\n";
    QTest::newRow("large Latin-1 file") << big;
}

void TestXmlDomStream::readerReportsWhatTheTreeHolds()
{
    QFETCH(QByteArray, xml);
    // Equal lists mean the same elements in the same order, with the same text including
    // descendants.
    QCOMPARE(StreamLines(xml), TreeLines(xml));
}

void TestXmlDomStream::readerHonoursDeclaredEncoding_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("text"); // of the root element

    const QString text = QStringLiteral("Kläranlage Süß");
    // The Latin-1 bytes \xe4, \xfc and \xdf have to come out as the same QString as the UTF-8
    // rows.
    QTest::newRow("ISO-8859-1")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>Kl\xe4ranlage S\xfc\xdf</a>")
        << text;
    QTest::newRow("UTF-8 declared") << (QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>") +
                                        text.toUtf8() + "</a>")
                                    << text;
    QTest::newRow("UTF-8 without declaration") << (QByteArray("<a>") + text.toUtf8() + "</a>") << text;
    QTest::newRow("Windows-1252")
        << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\x80 \x84x\x93</a>")
        << QStringLiteral("€ „x“");
    // FF FE is the little-endian byte order mark; utf16() is appended in host order, so the bytes
    // match that mark on a little-endian host.
    QByteArray utf16("\xff\xfe");
    const QString utf16Text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>€ Süd</a>");
    utf16.append(reinterpret_cast<const char*>(utf16Text.utf16()), utf16Text.size() * 2);
    QTest::newRow("UTF-16 with byte order mark") << utf16 << QStringLiteral("€ Süd");
}

void TestXmlDomStream::readerHonoursDeclaredEncoding()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, text);
    // Every row holds only a root, so exactly one line is expected.
    QCOMPARE(StreamLines(xml), QStringList{QStringLiteral("/a = ") + text});
    // The same from a file.
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("e.xml"));
    // Written out unchanged, so that readFile has to detect the encoding from the bytes on disk
    // just as readBytes did.
    QVERIFY(WriteAll(path, xml));
    TRecorder recorder;
    TXMLStreamReader::readFile(path, recorder);
    QCOMPARE(recorder.lines, QStringList{QStringLiteral("/a = ") + text});
}

void TestXmlDomStream::readerErrorsMatchTheTree_data()
{
    QTest::addColumn<QByteArray>("xml");
    // The line the error must be reported on; -1 skips that check.
    QTest::addColumn<int>("line");

    QTest::newRow("mismatched end tag") << QByteArray("<?xml version=\"1.0\"?>\n<a>\n <b>\n</a>\n") << 4;
    QTest::newRow("unbound prefix") << QByteArray("<a>\n\n<x:b/></a>") << 3;
    QTest::newRow("second root") << QByteArray("<a/>\n<b/>\n") << 2;
    QTest::newRow("empty") << QByteArray() << 1;
    QTest::newRow("only blanks") << QByteArray("  \n") << 2;
    QTest::newRow("cut off") << QByteArray("<a>\n <b>text") << 2;
    QTest::newRow("unknown encoding")
        << QByteArray("<?xml version=\"1.0\" encoding=\"x-unbekannt\"?>\n<a/>") << 1;
    QTest::newRow("Latin-1 without declaration") << QByteArray("<a>\nS\xfc\x64</a>") << 2;
    QTest::newRow("undeclared entity") << QByteArray("<a>\n\n&fehlt;</a>") << 3;
    QTest::newRow("entity bomb") << ReadAll(DataFile(QStringLiteral("entity-bomb.xml"))) << -1;
    QByteArray late("<a>\n");
    for (int i = 0; i < 50000; ++i)
        late += " <b>x</b>\n";
    late += " <c></b>\n</a>\n";
    QTest::newRow("error far into the file") << late << 50002;
}

void TestXmlDomStream::readerErrorsMatchTheTree()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, line);
    const QString source = QStringLiteral("probe.xml");
    // Replaced by the tree's error; if the tree accepts the input, QFAIL ends the test before the
    // stream reader runs.
    EXMLError expected(QString{});
    try {
        TXMLDocument doc;
        doc.loadFromBytes(xml, source);
        QFAIL("the tree took it");
    } catch (const EXMLError& e) {
        expected = e;
    }
    try {
        TRecorder recorder;
        TXMLStreamReader::readBytes(xml, recorder, source);
        QFAIL("no error raised");
    } catch (const EXMLError& e) {
        // Message, position and text must match the tree's exactly, and fileName must be the
        // source name passed in, not a path.
        QCOMPARE(e.message(), expected.message());
        QCOMPARE(e.line(), expected.line());
        QCOMPARE(e.column(), expected.column());
        QCOMPARE(e.fileName(), source);
        QCOMPARE(e.text(), expected.text());
        // Pins the line independently, so both readers cannot agree on a wrong line.
        if (line >= 0)
            QCOMPARE(e.line(), line);
    }
}

void TestXmlDomStream::readerErrorForMissingFile()
{
    const QString path = DataFile(QStringLiteral("gibt-es-nicht.xml"));
    QString expected;
    try {
        TXMLDocument doc;
        doc.loadFromFile(path);
    } catch (const EXMLError& e) {
        expected = e.text();
    }
    // Makes sure the tree did throw, so the later comparison is not between two empty texts.
    QVERIFY(!expected.isEmpty());
    try {
        TRecorder recorder;
        TXMLStreamReader::readFile(path, recorder);
        QFAIL("no error raised");
    } catch (const EXMLError& e) {
        QCOMPARE(e.text(), expected);
        QCOMPARE(e.fileName(), path);
    }
}

void TestXmlDomStream::handlerExceptionStopsReading()
{
    // Throws on the third startElement, which is <c>; the count shows whether the reader called
    // the handler again after the throw.
    class TStopAtThird : public TXMLStreamHandler
    {
    public:
        int iStarted = 0;
        void startElement(QByteArrayView) override
        {
            if (++iStarted == 3)
                throw std::runtime_error("genug");
        }
        void characters(QByteArrayView) override {}
        void endElement() override {}
    } handler;
    // The file is not even well-formed further on: the handler's exception comes first.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             TXMLStreamReader::readBytes("<a><b/><c/><d/><e/></a", handler));
    // Still 3, so <d> and <e> never reached the handler.
    QCOMPARE(handler.iStarted, 3);
}

void TestXmlDomStream::externalResourcesAreNotLoaded()
{
    // Neither the external DTD nor the external entity's file: the text is the tree's.
    TRecorder recorder;
    TXMLStreamReader::readFile(DataFile(QStringLiteral("external-entity.xml")), recorder);
    // On failure the message lists every line, showing where the text leaked in.
    QVERIFY2(!recorder.lines.join(QLatin1Char('\n')).contains(QStringLiteral("GEHEIM")),
             qPrintable(recorder.lines.join(QLatin1Char('\n'))));
    // The recorded lines must also equal what the tree makes of the same file.
    QCOMPARE(recorder.lines, TreeLines(ReadAll(DataFile(QStringLiteral("external-entity.xml")))));
}

// ---------------------------------------------------------------------------------------
// Writing

void TestXmlDomStream::writerMatchesTheTree_data()
{
    QTest::addColumn<TScript>("script");

    // clang-format off
    QTest::newRow("project file") << TScript{
        "<DRENOVA",
            "<Projekt", "<Name", "Kanal Süd", ">", "<Ort", ">", "<Bemerkungen", "Zeile eins\nZeile zwei", ">", ">",
            "<Params", ">",
            "<Koords", "<Koord", "<X", "1.500", ">", "<IstAll", "1", ">", ">", ">",
        ">"};
    // clang-format on
    QTest::newRow("awkward characters") << TScript{"<a", "<b", AwkwardText(), ">", "<c", "&<>", ">", ">"};
    // Both characters are of kinds that AwkwardText marks as dropped: a control character and a
    // lone low surrogate.
    QTest::newRow("only characters XML cannot carry")
        << TScript{"<a", "<b", QString(QChar(0x01)) + QChar(0xDC00), ">", ">"};
    QTest::newRow("empty root") << TScript{"<DRENOVA", ">"};
    QTest::newRow("text in the root") << TScript{"<a", "Text", ">"};
    QTest::newRow("mixed content") << TScript{"<a", "<b", "vor", "<i", "kursiv", ">",  "<j", ">",
                                              "<k", "<l", ">",   ">",  ">",      "<c", ">",  ">"};
    // Seventy nested elements e0 to e69 with text in the innermost, then seventy closes.
    TScript deep;
    for (int i = 0; i < 70; ++i)
        deep << QStringLiteral("<e%1").arg(i);
    deep << QStringLiteral("tief");
    for (int i = 0; i < 70; ++i)
        deep << QStringLiteral(">");
    QTest::newRow("deeper than the indentation goes") << deep;
    // No steps at all; the writer's finish on an empty script must give the tree's bytes for an
    // empty document.
    QTest::newRow("no root") << TScript{};
}

void TestXmlDomStream::writerMatchesTheTree()
{
    QFETCH(TScript, script);
    const QByteArray tree = WriteWithTree(script);
    const QByteArray stream = WriteWithStream(script);
    // On failure both outputs are printed in full so the difference can be found by eye.
    if (stream != tree) {
        qWarning().noquote() << "tree:\n" << tree << "\nstream:\n" << stream;
        QFAIL("the writer's bytes differ from the tree's");
    }
}

void TestXmlDomStream::writerRefusesTextAfterElements()
{
    // The tree cannot hold it either (setText replaces the children), so there is nothing
    // to match; the writer must not pretend it wrote something sensible.
    TXMLStreamWriter writer;
    // <b> opens inside <a> and closes again, so the text that follows would go into <a> after a
    // child element.
    writer.startElement(QLatin1StringView("a"));
    writer.startElement(QLatin1StringView("b"));
    writer.endElement();
    writer.writeCharacters(u"danach");
    QVERIFY(!writer.finish());
    QVERIFY(!writer.errorString().isEmpty());
}

void TestXmlDomStream::writerFileMatchesSavedTree()
{
    // Large enough for several blocks of the writer.
    TScript script{"<Koords"};
    // Each record holds a number and a text with ä and €, so the content needs encoding and makes
    // a file several blocks long.
    for (int i = 0; i < 30000; ++i)
        script << "<Koord"
               << "<Nummer" << QString::number(i) << ">"
               << "<SM"
               << "Bäton€"
               << ">"
               << ">";
    script << ">";
    QTemporaryDir tmp;
    const QString treeFile = tmp.filePath(QStringLiteral("baum.xml"));
    const QString streamFile = tmp.filePath(QStringLiteral("strom.xml"));
    // The stream file already exists, so the writer has to replace it, not create it.
    QVERIFY(WriteAll(streamFile, "<alt/>"));

    TXMLDocument doc;
    // The script is turned into bytes, loaded again and saved through saveToFile, so both files
    // come from the same document.
    doc.loadFromBytes(WriteWithTree(script));
    QVERIFY(doc.saveToFile(treeFile));
    TXMLStreamWriter writer;
    QVERIFY(writer.open(streamFile));
    Play(script, writer);
    QVERIFY2(writer.finish(), qPrintable(writer.errorString()));

    QCOMPARE(ReadAll(streamFile), ReadAll(treeFile));
    // Including hidden files means a leftover temporary file, dot-named or not, would show up in
    // the list.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("baum.xml"), QStringLiteral("strom.xml")}));
}

void TestXmlDomStream::failedWriteKeepsPreviousFile_data()
{
    // The path to open; "fehlt" does not exist, and "ordner" is a folder created below.
    QTest::addColumn<QString>("target"); // relative to a temporary folder
    // Which fault to cause before writing: read-only permissions, a file size limit, or nothing
    // when the path itself is the problem.
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("reason"); // part of the message
    QTest::newRow("missing folder") << QStringLiteral("fehlt/alt.xml") << QString()
                                    << QStringLiteral("existiert nicht");
    QTest::newRow("read-only file") << QStringLiteral("alt.xml") << QStringLiteral("read-only")
                                    << QStringLiteral("schreibgeschützt");
    QTest::newRow("folder in the way") << QStringLiteral("ordner") << QString() << QStringLiteral("Ordner");
    QTest::newRow("disk full while writing") << QStringLiteral("alt.xml") << QStringLiteral("full")
                                             << QStringLiteral("kann nicht geschrieben werden");
}

void TestXmlDomStream::failedWriteKeepsPreviousFile()
{
    QFETCH(QString, target);
    QFETCH(QString, cause);
    QFETCH(QString, reason);
    QTemporaryDir tmp;
    const QString old = tmp.filePath(QStringLiteral("alt.xml"));
    const QByteArray previous("<?xml version=\"1.0\"?>\n<vorher/>\n");
    QVERIFY(WriteAll(old, previous));
    // Created for every row; the later list of files leaves folders out, so it does not count as a
    // leftover.
    QVERIFY(QDir(tmp.path()).mkdir(QStringLiteral("ordner")));
    if (cause == QLatin1String("read-only"))
        QVERIFY(QFile::setPermissions(old, QFileDevice::ReadOwner | QFileDevice::ReadGroup));

    bool written = true;
    QString error;
    {
        TXMLStreamWriter writer;
        // The file system refuses the write part-way, as a full disk does.
        const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        if (cause == QLatin1String("full")) {
            // Only the soft limit drops to 300 KiB; the hard limit stays, so the old value can be
            // set again below.
            const rlimit small{rlim_t(300 * 1024), limit.rlim_max};
            setrlimit(RLIMIT_FSIZE, &small);
        }
        if (writer.open(tmp.filePath(target))) {
            writer.startElement(QLatin1StringView("neu"));
            // 100000 elements of at least 23 bytes each make over 2.3 MB, well past the 300 KiB
            // limit.
            for (int i = 0; i < 100000; ++i)
                writer.writeTextElement(QLatin1StringView("Wert"), QLatin1StringView("0123456789"));
            written = writer.finish();
        } else {
            written = false;
        }
        // The limit and handler are restored before any QVERIFY, since a failed check returns
        // early and would otherwise leave them in place for later tests.
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, previousSignal);
        // Read while the writer still exists; its destructor runs at the end of this block.
        error = writer.errorString();
    }
    QVERIFY(!written);
    QVERIFY2(error.contains(reason), qPrintable(error));
    // The message has to name the folder in native form, so the user can see where the save
    // failed.
    QVERIFY2(error.contains(QDir::toNativeSeparators(tmp.path())), qPrintable(error));
    // The earlier content is byte for byte intact and nothing else was left in the folder.
    QCOMPARE(ReadAll(old), previous);
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("alt.xml")});
    QFile::setPermissions(old, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TestXmlDomStream::abandonedWriteKeepsPreviousFile()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("alt.xml"));
    QVERIFY(WriteAll(path, "<vorher/>"));
    {
        // The writer is destroyed in the middle of a root element with a few megabytes already
        // written.
        TXMLStreamWriter writer;
        QVERIFY(writer.open(path));
        writer.startElement(QLatin1StringView("neu"));
        for (int i = 0; i < 100000; ++i)
            writer.writeTextElement(QLatin1StringView("Wert"), QLatin1StringView("0123456789"));
        // No finish(): an error elsewhere left the save early.
    }
    // Without finish the target keeps its old content, and the list below shows no partly written
    // file left beside it.
    QCOMPARE(ReadAll(path), QByteArray("<vorher/>"));
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("alt.xml")});
}

QTEST_MAIN(TestXmlDomStream)
#include "tst_xml_dom_stream.moc"
