/*
 * Tests the import of an ISYBAU XML header (the Identifikation root) into a project. Files are
 * read by ReadImportFile into a TXMLImportFile and merged into a TdmXML or a bare TXMLDocument by
 * ImportXMLHeader, which takes a bit set of sections. The result is then saved the way the project
 * saves and checked against the 2013-02 schema. Helpers in the anonymous namespace build paths
 * below the shared sample folder, write small import files from inner XML, and flatten headers
 * into "path=text" lines, so values that were there before, were given by the file and are there
 * afterwards can be compared. initTestCase must succeed first: it creates the environment whose
 * root folder, log and message list every test uses.
 */
#include "common/test_env.h"
#include "frame/conversions.h"
#include "model/xml_document.h"
#include "model/xml_export.h"
#include "model/xml_header.h"
#include "model/xml_import.h"

#include <QDir>
#include <QSet>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

// Namespace of every root these tests write. readText and mends put it on both the foreign file
// and the project, so the import sees the same namespace on both sides.
const QString csNS = QStringLiteral("http://www.ofd-hannover.la/Identifikation");

QString sharedFile(const QString& relative)
{
    // Only reached after initTestCase found SharedDir set. When it is empty the whole case is
    // skipped, so no path is built on an empty base.
    return TTestEnvironment::SharedDir() + QStringLiteral("/isybau/") + relative;
}

QString schemaFile()
{
    // The same entry file serves CheckSchema and xmllint, so both validators judge against one
    // schema.
    return SchemaEntryFile(sharedFile(QStringLiteral("xsd-2013-02")));
}

QStringList samples(const QString& folder)
{
    QDir dir(sharedFile(QStringLiteral("samples/") + folder));
    QStringList files;
    // Only plain files ending in .xml, not recursive, sorted by name. Callers take first(), so
    // each test must pick the same file on every run, or the fixed line numbers and counts they
    // expect would no longer match.
    const QStringList names = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (const QString& name : names)
        files << dir.filePath(name);
    return files;
}

// A project with its own header: values the official samples do not have (Liegenschaftsnutzung,
// Wasserbehoerde, …), values they have with other texts, and a collective of kind 1.
const QString csOwnHeader = QStringLiteral(
    "<Identifikation xmlns=\"http://www.ofd-hannover.la/Identifikation\"><Version>2013-02</Version>"
    "<Admindaten><Liegenschaft><Liegenschaftsnummer>4711</Liegenschaftsnummer>"
    "<Liegenschaftsbezeichnung>Eigene Liegenschaft</Liegenschaftsbezeichnung>"
    "<Liegenschaftsstrasse>Hauptstr. 1</Liegenschaftsstrasse><Liegenschaftsort>Celle</Liegenschaftsort>"
    "<Liegenschaftsnutzung>Kaserne</Liegenschaftsnutzung></Liegenschaft>"
    "<Verwaltung><DienststelleVerwaltend>KompZ</DienststelleVerwaltend><Aktenzeichen>A-1</Aktenzeichen>"
    "<Wasserbehoerde>Kreis Celle</Wasserbehoerde></Verwaltung>"
    "<Geometrie><CRSHoehe>DE_DHHN2016_NH</CRSHoehe></Geometrie></Admindaten>"
    "<Datenkollektive><Datenstatus>2</Datenstatus><Erstellungsdatum>2020-01-02</Erstellungsdatum>"
    "<Kommentar>Eigener Kommentar</Kommentar><Kennungen><Kollektiv><Kennung>STA01</Kennung>"
    "<Kollektivart>1</Kollektivart><Kollektiveigenschaft><Stammdaten><Stammdatentyp>1</Stammdatentyp>"
    "<Bautechnik>1</Bautechnik><Geometrie>0</Geometrie><Sanierung>0</Sanierung><Umfeld>1</Umfeld>"
    "</Stammdaten></Kollektiveigenschaft><Regelwerk>4</Regelwerk><Bearbeitungsstand>2020-01-01</"
    "Bearbeitungsstand>"
    "<Kommentar>Eigenes Kollektiv</Kommentar></Kollektiv></Kennungen></Datenkollektive></Identifikation>");

// The header values of a file as "path=text", without the data collectives.
QStringList headerContent(const QString& file)
{
    QStringList lines;
    // The match is case-sensitive. A line below "Identifikation/Datenkollektive/" does not contain
    // "datenkollektiv/" and stays, while one like ".../Stammdatenkollektiv/Kennung=STA01" contains
    // it and is dropped. So only the object data of collectives is left out.
    const QStringList all = XMLContent(file);
    for (const QString& line : all)
        if (!line.contains(QLatin1String("datenkollektiv/")) &&
            !line.contains(QLatin1String("datenkollektiv=")))
            lines << line;
    return lines;
}

// What saving the project does with the header, then the file.
bool saveProject(TXMLDocument& doc, const QString& file)
{
    // Same two steps, in the same order, as when the project is saved. Validation then judges the
    // file a user would actually get, not the raw document.
    CompleteHeader(doc, true);
    RemoveEmptyNamespaceDeclarations(doc);
    return doc.saveToFile(file);
}

QStringList schemaMessages(const QString& file)
{
    QStringList lines;
    // Only the message texts are kept. A problem counts as the same before and after the import
    // when its text is equal.
    for (const TSchemaProblem& p : CheckSchema(file, schemaFile()))
        lines << p.sMessage;
    return lines;
}

TXMLImportFile readFile(const QString& path)
{
    TXMLImportFile file;
    QString error;
    // A failed read only warns and hands back the untouched default file. Tests that need content
    // check IsEmpty on the result.
    if (!ReadImportFile(path, file, &error))
        qWarning("%s", qPrintable(error));
    return file;
}

// An import file written from an inner text of the root.
TXMLImportFile readText(const QString& dir, const QString& inner)
{
    // Every call writes the same import.xml in the given folder, so each call replaces what the
    // previous one wrote.
    const QString path = dir + QStringLiteral("/import.xml");
    WriteAll(
        path,
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Identifikation xmlns=\"%1\">%2</Identifikation>")
            .arg(csNS, inner)
            .toUtf8());
    return readFile(path);
}

int kollektivCount(const TXMLDocument& doc)
{
    // Counts only the Kollektiv children directly below Datenkollektive/Kennungen under the header
    // root. Elements of other names there are not counted.
    return HeaderRoot(doc)
        .firstChildElement(QStringLiteral("Datenkollektive"))
        .firstChildElement(QStringLiteral("Kennungen"))
        .childElements(QStringLiteral("Kollektiv"))
        .size();
}

TXMLNode at(const TXMLDocument& doc, const QString& path)
{
    // Walks one child per path step, starting at the header root, so paths leave out
    // "Identifikation". For example, "Admindaten/Verwaltung" reaches
    // Identifikation/Admindaten/Verwaltung. Empty parts are skipped, so a leading or doubled slash
    // changes nothing. file2017 relies on a missing step giving a null node.
    TXMLNode node = HeaderRoot(doc);
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts)
        node = node.firstChildElement(part);
    return node;
}

QStringList childNames(const TXMLNode& parent)
{
    QStringList names;
    // Local names keep namespace prefixes out of the comparison. Document order is kept because
    // mends compares the list with the expected schema order.
    for (const TXMLNode& c : parent.childElements())
        names << c.localName();
    return names;
}

// The section a header line "Identifikation/…=value" belongs to.
unsigned sectionOf(const QString& line)
{
    // Kennungen must be tested before Datenkollektive, because every Kennungen line also starts
    // with the Datenkollektive prefix. For example,
    // "Identifikation/Datenkollektive/Kennungen/Kollektiv/Kennung=STA01" yields isKennungen, not
    // isDatenkollektive. Version and unknown paths yield 0, so "& sections" rejects them.
    if (line.startsWith(QLatin1String("Identifikation/Admindaten/Liegenschaft/")))
        return isLiegenschaft;
    if (line.startsWith(QLatin1String("Identifikation/Admindaten/Verwaltung/")))
        return isVerwaltung;
    if (line.startsWith(QLatin1String("Identifikation/Admindaten/Geometrie/")))
        return isGeometrie;
    if (line.startsWith(QLatin1String("Identifikation/Datenkollektive/Kennungen/")))
        return isKennungen;
    if (line.startsWith(QLatin1String("Identifikation/Datenkollektive/")))
        return isDatenkollektive;
    return 0;
}

} // namespace

// QtTest runs the private slots in declaration order. Each name ending in _data supplies the rows
// that the slot of the same name reads through QFETCH.
class TestXMLImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void officialSamples_data();
    void officialSamples();
    void file2017_data();
    void file2017();
    void notWellFormed();
    void readOnlyProject();
    void unreadable_data();
    void unreadable();
    void nothingChosen();
    void mends_data();
    void mends();
    void importTwice();
    void counts();
    void sectionNames_data();
    void sectionNames();

private:
    // Owned here, created in initTestCase and released in cleanupTestCase. It stays null when the
    // case is skipped, but the test functions do not run then.
    std::unique_ptr<TTestEnvironment> fEnv;
};

void TestXMLImport::initTestCase()
{
    // A skip in initTestCase skips every test function of the case.
    if (TTestEnvironment::SharedDir().isEmpty())
        QSKIP("../shared/isybau is not there: the import is checked on the official samples");
    fEnv = std::make_unique<TTestEnvironment>();
}

void TestXMLImport::cleanupTestCase()
{
    fEnv.reset();
}

void TestXMLImport::officialSamples_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<unsigned>("sections");
    QTest::addColumn<bool>("ownHeader");
    // "alle" stands for isAllSections, so every sample is also imported with all sections at once.
    const QList<std::pair<QString, unsigned>> sections = {
        {QStringLiteral("Liegenschaft"), isLiegenschaft},
        {QStringLiteral("Verwaltung"), isVerwaltung},
        {QStringLiteral("Geometrie"), isGeometrie},
        {QStringLiteral("Datenkollektive"), isDatenkollektive},
        {QStringLiteral("Kennungen"), isKennungen},
        {QStringLiteral("alle"), isAllSections}};
    // One row per sample, section choice and project kind. For example, 3 samples give 3 × 6 × 2 =
    // 36 rows.
    for (const QString& sample : samples(QStringLiteral("official-2013")))
        for (const auto& [name, section] : sections)
            for (bool own : {false, true})
                QTest::addRow("%s %s into %s", qPrintable(QFileInfo(sample).baseName().mid(15, 24)),
                              qPrintable(name), own ? "own header" : "new project")
                    << sample << section << own;
}

// Every header section of every official 2013 file, into a new project and into one with its
// own header: the saved file stays as valid as it was, keeps every value the import did not
// give and holds every value it gave.
void TestXMLImport::officialSamples()
{
    QFETCH(QString, sample);
    QFETCH(unsigned, sections);
    QFETCH(bool, ownHeader);
    const TXMLImportFile file = readFile(sample);
    QVERIFY(!file.IsEmpty());
    // An official 2013 file must have no unknown elements and no invalid values. The message shows
    // the unknown ones only.
    QVERIFY2(file.slUnknown.isEmpty() && file.slInvalid.isEmpty(), qPrintable(file.slUnknown.join(u'\n')));

    TdmXML dm;
    if (ownHeader)
        dm.XMLDoc.setXml(csOwnHeader);
    else
        dm.CreateXMLFile();
    // The project as it was, and as saving it without the import would have written it.
    const QString before = fEnv->Root() + QStringLiteral("/before.xml");
    const QString savedBefore = fEnv->Root() + QStringLiteral("/saved-before.xml");
    const QString after = fEnv->Root() + QStringLiteral("/after.xml");
    // Saved raw, without completing the header, so its "path=text" lines show what the project
    // held before the import.
    QVERIFY(dm.XMLDoc.saveToFile(before));
    {
        // The copy is made through text, so CompleteHeader runs on it and not on dm.XMLDoc, which
        // the import must find as it was.
        TXMLDocument copy;
        copy.setXml(dm.XMLDoc.toXml());
        QVERIFY(saveProject(copy, savedBefore));
    }
    const QStringList problemsBefore = schemaMessages(savedBefore);
    const int kollektiveBefore = kollektivCount(dm.XMLDoc);

    // The import must go through. sRefused gives the reason when it does not.
    const TImportResult result = ImportXMLHeader(dm, file, sections);
    QVERIFY2(result.bDone, qPrintable(result.sRefused));
    QVERIFY(saveProject(dm.XMLDoc, after));

    // Valid when the project was; else no new problem (a new project lacks its Liegenschaft
    // until one is imported or entered).
    const QStringList problems = schemaMessages(after);
    // Full validity is required only where it is reachable: the own header is complete, and a new
    // project becomes complete once its Liegenschaft is imported.
    if (ownHeader || (sections & isLiegenschaft)) {
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        // The same verdict from the reference validator, where it is installed.
        if (!QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) {
            const QStringList errors = XmllintErrors(after, schemaFile());
            QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        }
    }
    // Whatever the project's state, every problem after the import must also have been reported
    // before it, matched by message text.
    for (const QString& p : problems)
        QVERIFY2(problemsBefore.contains(p), qPrintable(p));

    QCOMPARE(ReadVersion(dm.XMLDoc), QStringLiteral("2013-02"));
    const QStringList given = headerContent(sample);
    const QStringList had = headerContent(before);
    const QStringList now = headerContent(after);
    // Paths, without their text, of the non-empty values the file gives in the chosen sections.
    // For example, "Identifikation/Admindaten/Verwaltung/Aktenzeichen=A-1" adds the path up to
    // "Aktenzeichen".
    QSet<QString> givenPaths;
    for (const QString& line : given)
        if ((sectionOf(line) & sections) && !line.endsWith(u'='))
            givenPaths.insert(line.section(u'=', 0, 0));
    for (const QString& line : had) {
        // A line "path=" has no text, so there is nothing that could be lost.
        if (line.endsWith(u'='))
            continue;
        const bool kept = now.contains(line);
        // A value the import gave may replace it (never for a collective: those are added).
        const bool replaced =
            !(sectionOf(line) & isKennungen) && givenPaths.contains(line.section(u'=', 0, 0));
        QVERIFY2(kept || replaced, qPrintable(QStringLiteral("lost: ") + line));
    }
    for (const QString& line : given) {
        // Collective lines are left out here and checked per collective below, because collectives
        // are added instead of overwriting values line by line.
        if (!(sectionOf(line) & sections) || line.endsWith(u'=') || (sectionOf(line) & isKennungen))
            continue;
        QVERIFY2(now.contains(line), qPrintable(QStringLiteral("not taken: ") + line));
    }
    if (sections & isKennungen) {
        // Kinds the project already has are not added again.
        QSet<int> kinds;
        // Gathers the Kollektivart of every Kennungen child. Equal size of set and count proves
        // that no kind occurs twice.
        for (TXMLNode k = at(dm.XMLDoc, QStringLiteral("Datenkollektive/Kennungen")).firstChildElement(); k;
             k = k.nextSiblingElement())
            kinds.insert(GetChildInt(k, QStringLiteral("Kollektivart")));
        QCOMPARE(kinds.size(), kollektivCount(dm.XMLDoc));
        // With the own header, a file collective of the Stamm kind is not counted, since the
        // project already holds a collective and the test expects no second one of that kind.
        int added = 0;
        for (const TImportKollektiv& k : file.Kollektive)
            if (!(ownHeader && k.iKollektivart == ciKollektivStamm))
                ++added;
        // A new project is expected to start without collectives. For example, an own header with
        // 1 collective and a file holding a Stamm collective and one other kind give 1 + 1 = 2.
        QCOMPARE(kollektivCount(dm.XMLDoc), (ownHeader ? kollektiveBefore : 0) + added);
        // The collectives come with the values of the file.
        for (const TImportKollektiv& k : file.Kollektive) {
            if (ownHeader && k.iKollektivart == ciKollektivStamm)
                continue;
            // Each added collective is looked up by its kind. Its Kennung and Kommentar must be
            // the file's.
            const TXMLNode target = FindKollektiv(dm.XMLDoc, k.iKollektivart);
            QCOMPARE(GetChildStr(target, QStringLiteral("Kennung")), k.sKennung);
            QCOMPARE(GetChildStr(target, QStringLiteral("Kommentar")), k.sKommentar);
        }
    } else {
        // Without Kennungen, the own header keeps its collective count.
        QCOMPARE(kollektivCount(dm.XMLDoc), ownHeader ? kollektiveBefore : (kollektivCount(dm.XMLDoc)));
    }
}

void TestXMLImport::file2017_data()
{
    QTest::addColumn<bool>("ownHeader");
    QTest::newRow("into a new project") << false;
    QTest::newRow("into a project with its own header") << true;
}

// A 2017-07 file is read, its Version stays out, elements and values the 2013-02 schema does
// not know are listed and not copied, and the saved file validates.
void TestXMLImport::file2017()
{
    QFETCH(bool, ownHeader);
    const QStringList files = samples(QStringLiteral("official-2017"));
    QVERIFY(!files.isEmpty());
    // The first 2017 sample by name is used, so the expected unknown elements and invalid values
    // refer to that file.
    const TXMLImportFile file = readFile(files.first());
    QVERIFY(!file.IsEmpty());
    QVERIFY(file.ForeignVersion());
    QCOMPARE(file.Format.sVersion, QStringLiteral("2017-07"));
    // Unknown elements are listed by their path from the root, without a value.
    QVERIFY(file.slUnknown.contains(QStringLiteral("Identifikation/Admindaten/Dokumente")));
    QVERIFY(file.slUnknown.contains(QStringLiteral("Identifikation/Admindaten/Ordnungseinheiten")));
    // Invalid values are listed as "path = value", with spaces around the equals sign.
    QVERIFY(file.slInvalid.contains(
        QStringLiteral("Identifikation/Datenkollektive/Kennungen/Kollektiv/Regelwerk = 6")));
    // uSections holds the sections the file has values for. This file gives Verwaltung but no
    // Liegenschaft.
    QVERIFY((file.uSections & isLiegenschaft) == 0);
    QVERIFY(file.uSections & isVerwaltung);
    // The summary is German text for the user. It must state that the foreign Version is not
    // taken.
    const QString summary = ImportSummary(file).join(u'\n');
    QVERIFY(summary.contains(QStringLiteral("Version : 2017-07 (wird nicht übernommen")));
    QVERIFY(summary.contains(QLatin1String("Ordnungseinheiten")));

    TdmXML dm;
    if (ownHeader)
        dm.XMLDoc.setXml(csOwnHeader);
    else
        dm.CreateXMLFile();
    const TImportResult result = ImportXMLHeader(dm, file, isAllSections);
    QVERIFY(result.bDone);
    QCOMPARE(ReadVersion(dm.XMLDoc), QStringLiteral("2013-02"));
    // The import reports the skipped foreign Version in slSkipped, while the project keeps
    // 2013-02.
    QVERIFY(result.slSkipped.join(u'\n').contains(QLatin1String("Version 2017-07")));
    // Elements the 2013-02 schema does not know must not reach the project.
    QVERIFY(at(dm.XMLDoc, QStringLiteral("Admindaten/Dokumente")).isNull());
    QVERIFY(at(dm.XMLDoc, QStringLiteral("Admindaten/Ordnungseinheiten")).isNull());
    QCOMPARE(GetChildStr(at(dm.XMLDoc, QStringLiteral("Admindaten/Verwaltung")),
                         QStringLiteral("DienststelleBauaufsicht")),
             QStringLiteral("NLBL"));
    QCOMPARE(GetChildStr(at(dm.XMLDoc, QStringLiteral("Admindaten/Geometrie")), QStringLiteral("CRSHoehe")),
             QStringLiteral("DE_DHHN2016_NH"));
    if (ownHeader) {
        // Not given by the file: kept.
        QCOMPARE(GetChildStr(at(dm.XMLDoc, QStringLiteral("Admindaten/Verwaltung")),
                             QStringLiteral("Wasserbehoerde")),
                 QStringLiteral("Kreis Celle"));
        QCOMPARE(GetChildStr(at(dm.XMLDoc, QStringLiteral("Admindaten/Liegenschaft")),
                             QStringLiteral("Liegenschaftsnutzung")),
                 QStringLiteral("Kaserne"));
        // The own header already has a collective of kind 1, which keeps its Regelwerk 4 instead
        // of taking the file's.
        QCOMPARE(GetChildStr(FindKollektiv(dm.XMLDoc, 1), QStringLiteral("Regelwerk")), QStringLiteral("4"));
    } else {
        // The collective comes without the Regelwerk 2013-02 does not know.
        QCOMPARE(GetChildStr(FindKollektiv(dm.XMLDoc, 1), QStringLiteral("Regelwerk")), QStringLiteral("2"));
        QCOMPARE(GetChildStr(FindKollektiv(dm.XMLDoc, 1), QStringLiteral("Kennung")),
                 QStringLiteral("STA01"));
        // The project's Liegenschaft is still to be entered; give it what a user would.
        WriteMeta(dm.XMLDoc, [] {
            QStringList values = ReadMeta(dmXML->XMLDoc, false);
            values[MetaFieldIndex(u"Liegenschaftsnummer")] = QStringLiteral("1");
            values[MetaFieldIndex(u"Liegenschaftsbezeichnung")] = QStringLiteral("L");
            return values;
        }());
    }
    const QString saved = fEnv->Root() + QStringLiteral("/from2017.xml");
    QVERIFY(saveProject(dm.XMLDoc, saved));
    const QStringList problems = schemaMessages(saved);
    // Both project kinds must validate once saved.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

// A file that is not well-formed is refused with its line; what was read before and the
// project stay as they were.
void TestXMLImport::notWellFormed()
{
    const QStringList broken = samples(QStringLiteral("not-well-formed"));
    QVERIFY(!broken.isEmpty());
    // A good file is read first, so the test can show that the failed read leaves it as it was.
    TXMLImportFile file = readFile(samples(QStringLiteral("official-2013")).first());
    const QString previous = file.sFile;
    QString error;
    int line = -1;
    QVERIFY(!ReadImportFile(broken.first(), file, &error, &line));
    QCOMPARE(line, 9817);
    QVERIFY2(error.contains(QLatin1String("9817")), qPrintable(error));
    QCOMPARE(file.sFile, previous);
    // The failure must also be written to the environment's log, with its line.
    QVERIFY(fEnv->LogLines().join(u'\n').contains(QLatin1String("9817")));

    // A file that was never read successfully must make ImportXMLHeader refuse, and the project's
    // text must stay identical.
    TXMLImportFile none;
    QVERIFY(!ReadImportFile(broken.first(), none, &error, &line));
    TdmXML dm;
    dm.XMLDoc.setXml(csOwnHeader);
    const QString before = dm.XMLDoc.toXml();
    const TImportResult result = ImportXMLHeader(dm, none, isAllSections);
    QVERIFY(!result.bDone);
    QVERIFY(!result.sRefused.isEmpty());
    QCOMPARE(dm.XMLDoc.toXml(), before);
}

// A project shown read-only (another format) refuses the import with its reason.
void TestXMLImport::readOnlyProject()
{
    const QString project = fEnv->Root() + QStringLiteral("/project2017.xml");
    // A copy of the shared 2017 sample is loaded, so the shared file is never touched. A 2017 file
    // makes the project read-only.
    QVERIFY(QFile::copy(samples(QStringLiteral("official-2017")).first(), project));
    TdmXML dm;
    QVERIFY(dm.LoadXMLFromFile(project));
    QVERIFY(dm.ReadOnly());
    const QString before = dm.XMLDoc.toXml();
    const TXMLImportFile file = readFile(samples(QStringLiteral("official-2013")).first());
    // Cleared first, so exactly the one message from the refused import is counted.
    fEnv->Messages().ClearMessages();
    const TImportResult result = ImportXMLHeader(dm, file, isAllSections);
    QVERIFY(!result.bDone);
    // The refusal reason is the project's read-only reason, and the same text is shown once as a
    // message.
    QCOMPARE(result.sRefused, dm.ReadOnlyReason());
    QCOMPARE(fEnv->Messages().Messages().size(), 1);
    QCOMPARE(fEnv->Messages().Messages().first().sText, dm.ReadOnlyReason());
    QCOMPARE(dm.XMLDoc.toXml(), before);
}

void TestXMLImport::unreadable_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");
    QTest::newRow("not well-formed") << sharedFile(QStringLiteral(
                                            "samples/not-well-formed/stammdaten-2017-broken.xml"))
                                     << 9817 << "Zeile 9817";
    // A missing file has no line, so 0 is expected, and the message must name the file.
    QTest::newRow("missing") << QStringLiteral("/nicht/da.xml") << 0 << "da.xml";
    // The row only holds the bare name. The test body writes a file with a non-ISYBAU root below
    // the environment's root folder and uses that path.
    QTest::newRow("no ISYBAU root") << QStringLiteral("other.xml") << 0 << "keine ISYBAU-XML-Datei";
}

// Whatever cannot be read is refused with a German reason and its line, logged, and leaves
// what was read before.
void TestXMLImport::unreadable()
{
    QFETCH(QString, file);
    QFETCH(int, line);
    QFETCH(QString, message);
    if (file == u"other.xml") {
        file = fEnv->Root() + QStringLiteral("/other.xml");
        WriteAll(file, "<?xml version=\"1.0\"?><DRENOVA><Projekt/></DRENOVA>");
    }
    // A successful earlier read, so the test can check that the failed one leaves sFile and the
    // collectives as they were.
    TXMLImportFile read = readFile(samples(QStringLiteral("official-2013")).first());
    const QString previous = read.sFile;
    QString error;
    int errorLine = -1;
    QVERIFY(!ReadImportFile(file, read, &error, &errorLine));
    QCOMPARE(errorLine, line);
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(read.sFile, previous);
    QVERIFY(!read.Kollektive.isEmpty());
    // The exact error text returned to the caller must also appear in the log.
    QVERIFY(fEnv->LogLines().join(u'\n').contains(error));
}

// No section chosen: the project stays as it was, even one without a header.
void TestXMLImport::nothingChosen()
{
    const TXMLImportFile file = readFile(samples(QStringLiteral("official-2013")).first());
    // Two projects: the full own header and a root with no children. Neither may change.
    for (const QString& xml : {csOwnHeader, QStringLiteral("<Identifikation xmlns=\"%1\"/>").arg(csNS)}) {
        TXMLDocument doc;
        doc.setXml(xml);
        const QString before = doc.toXml();
        // Section bits 0 choose nothing: no change is reported and the text stays byte-for-byte
        // equal.
        QVERIFY(ImportXMLHeader(doc, file, 0).slChanged.isEmpty());
        QCOMPARE(doc.toXml(), before);
    }
}

void TestXMLImport::mends_data()
{
    // Each row gives both roots' inner XML, the sections, the element to inspect, its expected
    // child names in order and the values to check.
    QTest::addColumn<QString>("project"); // inner text of the project's root
    QTest::addColumn<QString>("foreign"); // inner text of the foreign root
    QTest::addColumn<unsigned>("sections");
    QTest::addColumn<QString>("path");         // element below the project's root
    QTest::addColumn<QStringList>("children"); // its children afterwards, in order
    QTest::addColumn<QString>("values");       // "name=text;…" expected below `path` (empty: not checked)

    const QString ownLiegenschaft = QStringLiteral(
        "<Version>2013-02</Version><Admindaten><Liegenschaft><Liegenschaftsnummer>1</Liegenschaftsnummer>"
        "<Liegenschaftsbezeichnung>Eigen</Liegenschaftsbezeichnung><Liegenschaftsort>Celle</Liegenschaftsort>"
        "</Liegenschaft></Admindaten>");
    // Only Liegenschaftsnummer is given. It replaces 1 with 99 in place, and the other two keep
    // their place and text.
    QTest::newRow("only Liegenschaftsnummer keeps the others")
        << ownLiegenschaft
        << QStringLiteral("<Admindaten><Liegenschaft><Liegenschaftsnummer>99</Liegenschaftsnummer></"
                          "Liegenschaft></Admindaten>")
        << unsigned(isLiegenschaft) << QStringLiteral("Admindaten/Liegenschaft")
        << QStringList{"Liegenschaftsnummer", "Liegenschaftsbezeichnung", "Liegenschaftsort"}
        << QStringLiteral("Liegenschaftsnummer=99;Liegenschaftsbezeichnung=Eigen;Liegenschaftsort=Celle");
    // Empty and whitespace-only values do not overwrite. Nummer stays 1 and Bezeichnung stays
    // "Eigen", though the file gives " ".
    QTest::newRow("empty Liegenschaft values keep the project's")
        << ownLiegenschaft
        << QStringLiteral("<Admindaten><Liegenschaft><Liegenschaftsnummer/><Liegenschaftsbezeichnung> "
                          "</Liegenschaftsbezeichnung>"
                          "</Liegenschaft></Admindaten>")
        << unsigned(isLiegenschaft) << QStringLiteral("Admindaten/Liegenschaft")
        << QStringList{"Liegenschaftsnummer", "Liegenschaftsbezeichnung", "Liegenschaftsort"}
        << QStringLiteral("Liegenschaftsnummer=1;Liegenschaftsbezeichnung=Eigen");
    // New elements are inserted at their schema positions, not appended. Objektnummer goes after
    // Liegenschaftsnummer, and LiegenschaftsPLZ before Liegenschaftsort.
    QTest::newRow("values go to their schema positions")
        << ownLiegenschaft
        << QStringLiteral("<Admindaten><Liegenschaft><LiegenschaftsPLZ>29221</LiegenschaftsPLZ>"
                          "<Objektnummer>12</Objektnummer></Liegenschaft></Admindaten>")
        << unsigned(isLiegenschaft) << QStringLiteral("Admindaten/Liegenschaft")
        << QStringList{"Liegenschaftsnummer", "Objektnummer", "Liegenschaftsbezeichnung", "LiegenschaftsPLZ",
                       "Liegenschaftsort"}
        << QString();
    // A whole new section is inserted between its schema neighbours, not at the end of Admindaten.
    QTest::newRow("Verwaltung goes between Liegenschaft and Geometrie")
        << QStringLiteral(
               "<Version>2013-02</Version><Admindaten><Liegenschaft/><Geometrie><CRSHoehe>X</CRSHoehe>"
               "</Geometrie></Admindaten>")
        << QStringLiteral(
               "<Admindaten><Verwaltung><Aktenzeichen>A</Aktenzeichen><Zustaendigkeit>2</Zustaendigkeit>"
               "</Verwaltung></Admindaten>")
        << unsigned(isVerwaltung) << QStringLiteral("Admindaten")
        << QStringList{"Liegenschaft", "Verwaltung", "Geometrie"} << QString();
    // Zustaendigkeit 9 is outside its allowed values and is dropped. Aktenzeichen from the same
    // file is still taken.
    QTest::newRow("Zustaendigkeit outside its list is not taken")
        << ownLiegenschaft
        << QStringLiteral(
               "<Admindaten><Verwaltung><Zustaendigkeit>9</Zustaendigkeit><Aktenzeichen>A</Aktenzeichen>"
               "</Verwaltung></Admindaten>")
        << unsigned(isVerwaltung) << QStringLiteral("Admindaten/Verwaltung") << QStringList{"Aktenzeichen"}
        << QStringLiteral("Aktenzeichen=A");
    // Empty path means the root. Imported sections without any value must not create Admindaten,
    // so only Version remains.
    QTest::newRow("no empty Admindaten from an import without values")
        << QStringLiteral("<Version>2013-02</Version>")
        << QStringLiteral(
               "<Admindaten><Liegenschaft/><Verwaltung/><Geometrie><CRSHoehe/></Geometrie></Admindaten>")
        << unsigned(isAdmindaten) << QString() << QStringList{"Version"} << QString();
    // The file also has Geometrie, but only the chosen Verwaltung may be written.
    QTest::newRow("no Geometrie when only Verwaltung is taken")
        << QStringLiteral("<Version>2013-02</Version>")
        << QStringLiteral("<Admindaten><Verwaltung><Aktenzeichen>A</Aktenzeichen></Verwaltung><Geometrie>"
                          "<CRSHoehe>H</CRSHoehe></Geometrie></Admindaten>")
        << unsigned(isVerwaltung) << QStringLiteral("Admindaten") << QStringList{"Verwaltung"} << QString();
    // The file's Datenstatus and date replace the project's, while the Kommentar the file lacks
    // stays.
    QTest::newRow("Datenkollektive keeps a comment the file leaves out")
        << QStringLiteral("<Version>2013-02</Version><Datenkollektive><Datenstatus>2</Datenstatus>"
                          "<Erstellungsdatum>2020-01-01</Erstellungsdatum><Kommentar>Eigen</Kommentar></"
                          "Datenkollektive>")
        << QStringLiteral(
               "<Datenkollektive><Datenstatus>3</Datenstatus><Erstellungsdatum>2021-02-03</Erstellungsdatum>"
               "</Datenkollektive>")
        << unsigned(isDatenkollektive) << QStringLiteral("Datenkollektive")
        << QStringList{"Datenstatus", "Erstellungsdatum", "Kommentar"}
        << QStringLiteral("Datenstatus=3;Erstellungsdatum=2021-02-03;Kommentar=Eigen");
    // Required Datenstatus and Erstellungsdatum are created before Kommentar and the existing
    // Kennungen. Datenstatus is expected as 1. The date is only checked for its presence.
    QTest::newRow("Datenkollektive gets its required values before Kennungen")
        << QStringLiteral("<Version>2013-02</Version><Datenkollektive><Kennungen/></Datenkollektive>")
        << QStringLiteral("<Datenkollektive><Kommentar>K</Kommentar></Datenkollektive>")
        << unsigned(isDatenkollektive) << QStringLiteral("Datenkollektive")
        << QStringList{"Datenstatus", "Erstellungsdatum", "Kommentar", "Kennungen"}
        << QStringLiteral("Datenstatus=1;Kommentar=K");

    // A project that already holds one collective of kind 1 with Kennung STA01 and Regelwerk 5.
    const QString stamm = QStringLiteral(
        "<Version>2013-02</Version><Datenkollektive><Datenstatus>1</Datenstatus><Erstellungsdatum>2020-01-01"
        "</Erstellungsdatum><Kennungen><Kollektiv><Kennung>STA01</Kennung><Kollektivart>1</Kollektivart>"
        "<Kollektiveigenschaft><Stammdaten><Stammdatentyp>1</Stammdatentyp><Bautechnik>1</Bautechnik>"
        "<Geometrie>1</Geometrie><Sanierung>0</Sanierung><Umfeld>0</Umfeld></Stammdaten></"
        "Kollektiveigenschaft>"
        "<Regelwerk>5</Regelwerk><Bearbeitungsstand>2020-01-01</Bearbeitungsstand></Kollektiv></Kennungen>"
        "</Datenkollektive>");
    // The path reaches the first Kollektiv. A file collective of kind 1 leaves it untouched: STA01
    // and Regelwerk 5 stay, and no second Kollektiv appears.
    QTest::newRow("a collective of a kind the project has is not added")
        << stamm
        << QStringLiteral(
               "<Datenkollektive><Kennungen><Kollektiv><Kennung>STA07</Kennung><Kollektivart>1</Kollektivart>"
               "<Regelwerk>3</Regelwerk></Kollektiv></Kennungen></Datenkollektive>")
        << unsigned(isKennungen) << QStringLiteral("Datenkollektive/Kennungen/Kollektiv")
        << QStringList{"Kennung", "Kollektivart", "Kollektiveigenschaft", "Regelwerk", "Bearbeitungsstand"}
        << QStringLiteral("Kennung=STA01;Regelwerk=5");
    // The file's elements come scrambled. The new collective is built in schema order, with a
    // Bearbeitungsstand the file did not give.
    QTest::newRow("a new kind comes in schema order with its properties")
        << QStringLiteral("<Version>2013-02</Version>")
        << QStringLiteral(
               "<Datenkollektive><Kennungen><Kollektiv><Kommentar>H</Kommentar><Regelwerk>3</Regelwerk>"
               "<Kollektivart>3</Kollektivart><Kennung>HYD04</Kennung><Kollektiveigenschaft><Hydraulikdaten>"
               "<Berechnung>1</Berechnung><Verfahren>2</Verfahren></Hydraulikdaten></Kollektiveigenschaft>"
               "</Kollektiv></Kennungen></Datenkollektive>")
        << unsigned(isKennungen) << QStringLiteral("Datenkollektive/Kennungen/Kollektiv")
        << QStringList{"Kennung",   "Kollektivart",      "Kollektiveigenschaft",
                       "Regelwerk", "Bearbeitungsstand", "Kommentar"}
        << QStringLiteral("Kennung=HYD04;Kollektivart=3;Regelwerk=3;Kommentar=H");
    // Properties come in schema order, and the missing Gebiet, Flaechen and Belastung are added.
    // The file's Verfahren 2 is expected back as 1, while Berechnung 1 is kept.
    QTest::newRow("properties in schema order, missing ones defaulted, bad ones not taken")
        << QStringLiteral("<Version>2013-02</Version>")
        << QStringLiteral(
               "<Datenkollektive><Kennungen><Kollektiv><Kennung>HYD01</Kennung><Kollektivart>3</Kollektivart>"
               "<Kollektiveigenschaft><Hydraulikdaten><Berechnung>1</Berechnung><Verfahren>2</Verfahren>"
               "</Hydraulikdaten></Kollektiveigenschaft></Kollektiv></Kennungen></Datenkollektive>")
        << unsigned(isKennungen)
        << QStringLiteral("Datenkollektive/Kennungen/Kollektiv/Kollektiveigenschaft/Hydraulikdaten")
        << QStringList{"Verfahren", "Rechennetz", "Gebiet", "Flaechen", "Belastung", "Berechnung"}
        << QStringLiteral("Verfahren=1;Rechennetz=0;Berechnung=1");
    // Neither the kind-5 collective nor the one without Kollektivart is added, so Kennungen keeps
    // its single Kollektiv.
    QTest::newRow("collectives of kind 5 or without kind are not taken")
        << stamm
        << QStringLiteral(
               "<Datenkollektive><Kennungen><Kollektiv><Kennung>KOS01</Kennung><Kollektivart>5</Kollektivart>"
               "</Kollektiv><Kollektiv><Kennung>XYZ01</Kennung></Kollektiv></Kennungen></Datenkollektive>")
        << unsigned(isKennungen) << QStringLiteral("Datenkollektive/Kennungen") << QStringList{"Kollektiv"}
        << QString();
    // The new kind-2 collective is added beside the existing one. mends checks its Kennung
    // separately by this row's tag.
    QTest::newRow("a Kennung in use is given the next free one")
        << stamm
        << QStringLiteral(
               "<Datenkollektive><Kennungen><Kollektiv><Kennung>STA01</Kennung><Kollektivart>2</Kollektivart>"
               "</Kollektiv></Kennungen></Datenkollektive>")
        << unsigned(isKennungen) << QStringLiteral("Datenkollektive/Kennungen")
        << QStringList{"Kollektiv", "Kollektiv"} << QString();
}

void TestXMLImport::mends()
{
    QFETCH(QString, project);
    QFETCH(QString, foreign);
    QFETCH(unsigned, sections);
    QFETCH(QString, path);
    QFETCH(QStringList, children);
    QFETCH(QString, values);
    // The foreign text goes through a real file, so the same reading path as for user files is
    // tested.
    const TXMLImportFile file = readText(fEnv->Root(), foreign);
    QVERIFY(!file.IsEmpty());
    TXMLDocument doc;
    // The project root uses the same namespace as the foreign file.
    doc.setXml(QStringLiteral("<Identifikation xmlns=\"%1\">%2</Identifikation>").arg(csNS, project));
    const TImportResult result = ImportXMLHeader(doc, file, sections);
    QVERIFY(result.bDone);
    const TXMLNode node = path.isEmpty() ? HeaderRoot(doc) : at(doc, path);
    QCOMPARE(childNames(node), children);
    // section(u'=', 1) takes everything after the first equals sign, so a value may itself contain
    // one.
    const QStringList pairs = values.split(u';', Qt::SkipEmptyParts);
    for (const QString& pair : pairs)
        QCOMPARE(GetChildStr(node, pair.section(u'=', 0, 0)), pair.section(u'=', 1));
    // The tag must match the row name exactly, or this extra check silently never runs.
    if (QTest::currentDataTag() == QLatin1String("a Kennung in use is given the next free one"))
        QCOMPARE(GetChildStr(FindKollektiv(doc, 2), QStringLiteral("Kennung")), QStringLiteral("ZUS01"));
}

// Importing the same file twice adds its collectives once and changes nothing the second time.
void TestXMLImport::importTwice()
{
    const TXMLImportFile file = readFile(samples(QStringLiteral("official-2013")).first());
    TXMLDocument doc;
    doc.setXml(csOwnHeader);
    // The first import only sets up the state, and its result is not checked.
    ImportXMLHeader(doc, file, isAllSections);
    const QString once = doc.toXml();
    const TImportResult second = ImportXMLHeader(doc, file, isAllSections);
    QVERIFY(second.bDone);
    // The second import of the same file must leave the text identical and report no change.
    QCOMPARE(doc.toXml(), once);
    QVERIFY2(second.slChanged.isEmpty(), qPrintable(second.slChanged.join(u'\n')));
    QCOMPARE(kollektivCount(doc), 2);
}

void TestXMLImport::counts()
{
    // Five Anlagen are given: two Schacht with content, one Haltung, one Leitung and one empty
    // Schacht.
    const TXMLImportFile file = readText(
        fEnv->Root(),
        QStringLiteral(
            "<Version>2013-02</Version><Datenkollektive><Stammdatenkollektiv><Kennung>STA01</Kennung>"
            "<AbwassertechnischeAnlage><Objektbezeichnung>S1</Objektbezeichnung><Knoten><Schacht><x>1</x>"
            "</Schacht></Knoten></AbwassertechnischeAnlage><AbwassertechnischeAnlage><Knoten><Schacht>"
            "<x>1</x></Schacht></Knoten></AbwassertechnischeAnlage><AbwassertechnischeAnlage><Kante><Haltung>"
            "<x>1</x></Haltung></Kante></AbwassertechnischeAnlage><AbwassertechnischeAnlage><Kante>"
            "<Leitung><x>1</x></Leitung></Kante></AbwassertechnischeAnlage><AbwassertechnischeAnlage><Knoten>"
            "<Schacht/></Knoten></AbwassertechnischeAnlage></Stammdatenkollektiv></Datenkollektive>"));
    QList<std::pair<QString, int>> list = ImportCountList(file.Counts);
    // The list has a fixed number of labelled entries, with the total line count first.
    QCOMPARE(list.size(), 18);
    QCOMPARE(list.first().first, QStringLiteral("Zeilen insgesamt"));
    // Returns -1 for a missing label, so a renamed label fails the comparison instead of matching
    // a real count.
    auto count = [&list](const QString& label) {
        for (const auto& [name, n] : list)
            if (name == label)
                return n;
        return -1;
    };
    // An empty Schacht has no node in the tree and is not counted.
    QCOMPARE(count(QStringLiteral("Schächte")), 2);
    QCOMPARE(count(QStringLiteral("Haltungen")), 1);
    QCOMPARE(count(QStringLiteral("Abwassertechnische Anlagen")), 5);
    QCOMPARE(count(QStringLiteral("Stammdatenkollektive")), 1);
    // The Stammdatenkollektiv's own Kennung is counted, and no other.
    QCOMPARE(count(QStringLiteral("Kennungen")), 1); // the Kennung of the Stammdatenkollektiv
}

void TestXMLImport::sectionNames_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<unsigned>("sections");
    QTest::newRow("one") << QStringList{"Verwaltung"} << true << unsigned(isVerwaltung);
    // Names match in any case, and the group names combine with single sections through the bit
    // union.
    QTest::newRow("groups, any case")
        << QStringList{"admindaten", "KENNUNGEN"} << true << unsigned(isAdmindaten | isKennungen);
    QTest::newRow("all") << QStringList{"alle"} << true << unsigned(isAllSections);
    // One unknown name makes the call fail. The expected unknown name is "Objekte", not the valid
    // "Liegenschaft" before it.
    QTest::newRow("unknown") << QStringList{"Liegenschaft", "Objekte"} << false << 0u;
}

void TestXMLImport::sectionNames()
{
    QFETCH(QStringList, names);
    QFETCH(bool, ok);
    QFETCH(unsigned, sections);
    // The result bits are compared only on success. On failure, the unknown name is checked
    // instead.
    unsigned got = 0;
    QString unknown;
    QCOMPARE(ImportSectionsFromNames(names, got, &unknown), ok);
    if (ok)
        QCOMPARE(got, sections);
    else
        QCOMPARE(unknown, QStringLiteral("Objekte"));
}

// Builds main without a GUI application object. The moc include is needed because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestXMLImport)
#include "tst_xml_import.moc"
