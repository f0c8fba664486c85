/*
 * Tests the header model of the document: date input, the Version under the root, the Admindaten
 * meta fields, Datenkollektive and the single Kollektiv entries, header completion and format
 * detection. Most tests wrap a fragment in the root with setDoc, call a Write or Complete
 * function, and then compare the serialised result, read the values back, or require an empty
 * SchemaProblems list. Read and Write functions are paired, so posting back unchanged values must
 * leave every official sample byte for byte identical. initTestCase skips the class without the
 * shared schema and sets the date epoch before any date row runs.
 */
#include "common/test_env.h"
#include "frame/conversions.h"
#include "model/xml_document.h"
#include "model/xml_header.h"

#include <QDir>
#include <QtTest>

#include <memory>

namespace {

const QString csNS = QStringLiteral("http://www.ofd-hannover.la/Identifikation");

// Official sample files sorted by name; an empty list (shared directory missing) makes the test
// that uses it fail through QVERIFY instead of passing vacuously.
QStringList officialSamples()
{
    const QString shared = TTestEnvironment::SharedDir();
    if (shared.isEmpty())
        return {};
    QDir dir(shared + QStringLiteral("/isybau/samples/official-2013"));
    QStringList files;
    const QStringList names = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (const QString& name : names)
        files << dir.filePath(name);
    return files;
}

// A document with the given text inside the root (in the format's namespace).
void setDoc(TXMLDocument& doc, const QString& inner)
{
    doc.setXml(QStringLiteral("<Identifikation xmlns=\"%1\">%2</Identifikation>").arg(csNS, inner));
}

// Local names ignore any prefix, so order and presence of children can be compared independent of
// how the namespace is written.
QStringList childNames(const TXMLNode& parent)
{
    QStringList names;
    for (const TXMLNode& c : parent.childElements())
        names.append(c.localName());
    return names;
}

// Walks a slash-separated path of first matching children starting at HeaderRoot; empty segments
// are skipped, so an empty path returns the header root itself.
TXMLNode at(const TXMLDocument& doc, const QString& path)
{
    TXMLNode node = HeaderRoot(doc);
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts)
        node = node.firstChildElement(part);
    return node;
}

// Version plus a Liegenschaft with number and designation: the header part that rows expecting no
// schema problems build on.
const QString csValidAdmin = QStringLiteral(
    "<Version>2013-02</Version><Admindaten><Liegenschaft><Liegenschaftsnummer>1</Liegenschaftsnummer>"
    "<Liegenschaftsbezeichnung>L</Liegenschaftsbezeichnung></Liegenschaft></Admindaten>");

} // namespace

class TestXMLHeader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void typedDates_data();
    void typedDates();
    void identifikation_data();
    void identifikation();
    void metaWrite_data();
    void metaWrite();
    void metaReadAddsAdmindaten();
    void officialHeadersPostedUnchangedStayUnchanged();
    void stammdatenKollektivOnOpening_data();
    void stammdatenKollektivOnOpening();
    void kollektivWriteDefaults();
    void kennungOfMasterData();
    void completeHeader_data();
    void completeHeader();
    void newDocumentWithHeaderValidates();
    void formatOfTheFile_data();
    void formatOfTheFile();

private:
    // Created in initTestCase and released in cleanupTestCase.
    std::unique_ptr<TTestEnvironment> fEnv;
};

void TestXMLHeader::initTestCase()
{
    if (TTestEnvironment::SharedDir().isEmpty())
        QSKIP("../shared/isybau is not there: the header checks need the schema");
    fEnv = std::make_unique<TTestEnvironment>();
    InitDateEpoch(2026);
}

void TestXMLHeader::cleanupTestCase()
{
    fEnv.reset();
}

// Accepted inputs are written in ISO form, and blanks around the input are tolerated. An empty
// input counts as valid and gives an empty result. An impossible day, month 13, a word or an ISO
// date without a day are rejected with an empty result.
void TestXMLHeader::typedDates_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("ok");
    QTest::newRow("iso stays") << "2026-03-05" << "2026-03-05" << true;
    QTest::newRow("german date") << "05.03.2026" << "2026-03-05" << true;
    QTest::newRow("short german date") << "5.3.26" << "2026-03-05" << true;
    QTest::newRow("blanks around") << "  5.3.2026 " << "2026-03-05" << true;
    QTest::newRow("empty") << "" << "" << true;
    QTest::newRow("31 February") << "31.02.2026" << "" << false;
    QTest::newRow("month 13 iso") << "2026-13-01" << "" << false;
    QTest::newRow("words") << "morgen" << "" << false;
    QTest::newRow("iso without day") << "2026-03" << "" << false;
}

void TestXMLHeader::typedDates()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, ok);
    // Starts as the opposite of the expected flag, so the test fails if DocDate leaves the flag
    // untouched.
    bool valid = !ok;
    QCOMPARE(DocDate(typed, &valid), written);
    QCOMPARE(valid, ok);
}

// Rows show that a blank version writes the format's own and that Version is moved in front of the
// other children. A second Version is dropped, but one call removes only one duplicate, so three
// Versions become two.
void TestXMLHeader::identifikation_data()
{
    QTest::addColumn<QString>("inner");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("children");
    QTest::addColumn<QString>("written");
    QTest::newRow("empty version writes the format's")
        << "<Admindaten/>" << "  " << QStringList{"Version", "Admindaten"} << "2013-02";
    QTest::newRow("version goes first") << "<Admindaten/><Datenkollektive/>" << "2013-02"
                                        << QStringList{"Version", "Admindaten", "Datenkollektive"} << "2013-02";
    QTest::newRow("second Version removed") << "<Version>2013-02</Version><Version>2006-10</Version><Admindaten/>"
                                            << "2013-02" << QStringList{"Version", "Admindaten"} << "2013-02";
    QTest::newRow("only one duplicate per call")
        << "<Version>1</Version><Version>2</Version><Version>3</Version>" << "2013-02"
        << QStringList{"Version", "Version"} << "2013-02";
}

void TestXMLHeader::identifikation()
{
    QFETCH(QString, inner);
    QFETCH(QString, version);
    QFETCH(QStringList, children);
    QFETCH(QString, written);
    TXMLDocument doc;
    setDoc(doc, inner);
    WriteIdentifikation(doc, version);
    // The child list checks both the position of Version and the removal of duplicates.
    QCOMPARE(childNames(HeaderRoot(doc)), children);
    QCOMPARE(ReadVersion(doc), written);
}

// Rows show that WriteMeta writes in schema order whatever order the values are posted in. It
// creates the group elements (Liegenschaft, Verwaltung, Geometrie) as needed and removes a cleared
// leaf, as well as a group that this leaves empty. An existing empty group stays when nothing at
// all is posted.
void TestXMLHeader::metaWrite_data()
{
    QTest::addColumn<QString>("admin");      // Admindaten content before
    QTest::addColumn<QStringList>("values"); // element=value pairs posted
    QTest::addColumn<QString>("expected");   // Admindaten content after

    QTest::newRow("designation only")
        << "" << QStringList{"Liegenschaftsbezeichnung=Kanal Nord"}
        << "<Liegenschaft><Liegenschaftsbezeichnung>Kanal Nord</Liegenschaftsbezeichnung></Liegenschaft>";
    QTest::newRow("schema order whatever the typing order")
        << "" << QStringList{"Aktenzeichen=A1", "Zustaendigkeit=4", "Liegenschaftsnummer=7", "CRSHoehe=DE_DHHN92_NH"}
        << "<Liegenschaft><Liegenschaftsnummer>7</Liegenschaftsnummer></Liegenschaft><Verwaltung><Zustaendigkeit>4"
           "</Zustaendigkeit><Aktenzeichen>A1</Aktenzeichen></Verwaltung><Geometrie><CRSHoehe>DE_DHHN92_NH</CRSHoehe>"
           "</Geometrie>";
    QTest::newRow("cleared value is removed, other children stay")
        << "<Liegenschaft><Liegenschaftsnummer>7</Liegenschaftsnummer></Liegenschaft><Verwaltung><Zustaendigkeit>4"
           "</Zustaendigkeit><DienststelleBaudurchfuehrung>SB</DienststelleBaudurchfuehrung><Aktenzeichen>A1"
           "</Aktenzeichen></Verwaltung>"
        << QStringList{"Liegenschaftsnummer=7", "DienststelleBaudurchfuehrung=SB", "Aktenzeichen=A1"}
        << "<Liegenschaft><Liegenschaftsnummer>7</Liegenschaftsnummer></Liegenschaft><Verwaltung>"
           "<DienststelleBaudurchfuehrung>SB</DienststelleBaudurchfuehrung><Aktenzeichen>A1</Aktenzeichen>"
           "</Verwaltung>";
    QTest::newRow("cleared CRSHoehe takes Geometrie along")
        << "<Liegenschaft><Liegenschaftsnummer>7</Liegenschaftsnummer></Liegenschaft><Geometrie><CRSHoehe>X"
           "</CRSHoehe></Geometrie>"
        << QStringList{"Liegenschaftsnummer=7"}
        << "<Liegenschaft><Liegenschaftsnummer>7</Liegenschaftsnummer></Liegenschaft>";
    QTest::newRow("all empty keeps an existing empty Verwaltung")
        << "<Liegenschaft/><Verwaltung/>" << QStringList{} << "<Liegenschaft/><Verwaltung/>";
}

void TestXMLHeader::metaWrite()
{
    QFETCH(QString, admin);
    QFETCH(QStringList, values);
    QFETCH(QString, expected);
    TXMLDocument doc;
    setDoc(doc, QStringLiteral("<Version>2013-02</Version><Admindaten>%1</Admindaten><Datenkollektive/>").arg(admin));
    // One slot per meta field definition, all empty at first; every field not named in the row is
    // therefore posted as cleared.
    QStringList posted(MetaFieldDefs().size());
    for (const QString& pair : std::as_const(values)) {
        const int index = MetaFieldIndex(pair.section(QLatin1Char('='), 0, 0));
        // An unknown field name gives a negative index, and QVERIFY2 prints the offending pair.
        QVERIFY2(index >= 0, qPrintable(pair));
        posted[index] = pair.section(QLatin1Char('='), 1);
    }
    WriteMeta(doc, posted);

    TXMLDocument want;
    setDoc(want, QStringLiteral("<Version>2013-02</Version><Admindaten>%1</Admindaten><Datenkollektive/>").arg(expected));
    QCOMPARE(doc.toXml(), want.toXml());
    // Reading back must give exactly what was posted, so WriteMeta and ReadMeta agree on every
    // field.
    QCOMPARE(ReadMeta(doc, false), posted);
}

// With its second argument true, ReadMeta creates a missing Admindaten between Version and
// Datenkollektive and returns one empty value per field definition.
void TestXMLHeader::metaReadAddsAdmindaten()
{
    TXMLDocument doc;
    setDoc(doc, QStringLiteral("<Version>2013-02</Version><Datenkollektive/>"));
    const QStringList values = ReadMeta(doc, true);
    QCOMPARE(values.size(), qsizetype(MetaFieldDefs().size()));
    QVERIFY(std::all_of(values.begin(), values.end(), [](const QString& v) { return v.isEmpty(); }));
    QCOMPARE(childNames(HeaderRoot(doc)), (QStringList{"Version", "Admindaten", "Datenkollektive"}));
}

// For every official sample, each header part is read and written back unchanged, and then
// CompleteHeader runs with filling on. Both steps must leave the serialised bytes identical, so a
// write of unchanged values must not reorder, reformat or add anything.
void TestXMLHeader::officialHeadersPostedUnchangedStayUnchanged()
{
    const QStringList files = officialSamples();
    QVERIFY(!files.isEmpty());
    for (const QString& file : files) {
        TXMLDocument doc;
        doc.loadFromFile(file);
        const QByteArray before = doc.toBytes();
        WriteIdentifikation(doc, ReadVersion(doc));
        WriteMeta(doc, ReadMeta(doc, true));
        WriteDatenkollektive(doc, ReadDatenkollektive(doc));
        // Iterates over the kinds from ciKollektivStamm to ciKollektivBetrieb; only the kinds
        // present in the sample are rewritten, so none are added.
        for (int kind = ciKollektivStamm; kind <= ciKollektivBetrieb; ++kind) {
            const TXMLNode kollektiv = FindKollektiv(doc, kind);
            if (!kollektiv.isNull())
                WriteKollektiv(doc, kind, ReadKollektiv(kollektiv));
        }
        // An empty result here means CompleteHeader found nothing to add to an official header.
        QVERIFY2(CompleteHeader(doc, true).isEmpty(), qPrintable(file));
        QVERIFY2(doc.toBytes() == before, qPrintable(file));
    }
}

// Rows give the Kennungen content, the expected number of Kollektiv elements, and the master
// collective's Kennung. A missing collective is created as STA01 or added beside a condition
// collective. A master collective without properties is completed under its own Kennung. When
// STA01 is taken by another kind, STA02 is used.
void TestXMLHeader::stammdatenKollektivOnOpening_data()
{
    QTest::addColumn<QString>("kennungen");
    QTest::addColumn<int>("collectives");
    QTest::addColumn<QString>("kennung");
    QTest::newRow("no Kennungen") << "" << 1 << "STA01";
    QTest::newRow("only a condition collective")
        << "<Kennungen><Kollektiv><Kennung>ZUS01</Kennung><Kollektivart>2</Kollektivart><Kollektiveigenschaft>"
           "<Zustandsdaten><Inspektion>1</Inspektion><Dichtheit>0</Dichtheit><Film>0</Film></Zustandsdaten>"
           "</Kollektiveigenschaft><Regelwerk>5</Regelwerk><Bearbeitungsstand>2020-01-01</Bearbeitungsstand>"
           "</Kollektiv></Kennungen>"
        << 2 << "STA01";
    QTest::newRow("master collective without properties is filled, not repeated")
        << "<Kennungen><Kollektiv><Kennung>ABC12</Kennung><Kollektivart>1</Kollektivart><Regelwerk>5</Regelwerk>"
           "<Bearbeitungsstand>2020-01-01</Bearbeitungsstand></Kollektiv></Kennungen>"
        << 1 << "ABC12";
    QTest::newRow("STA01 taken by another kind")
        << "<Kennungen><Kollektiv><Kennung>STA01</Kennung><Kollektivart>2</Kollektivart><Kollektiveigenschaft>"
           "<Zustandsdaten><Inspektion>1</Inspektion><Dichtheit>0</Dichtheit><Film>0</Film></Zustandsdaten>"
           "</Kollektiveigenschaft><Regelwerk>5</Regelwerk><Bearbeitungsstand>2020-01-01</Bearbeitungsstand>"
           "</Kollektiv></Kennungen>"
        << 2 << "STA02";
}

void TestXMLHeader::stammdatenKollektivOnOpening()
{
    QFETCH(QString, kennungen);
    QFETCH(int, collectives);
    QFETCH(QString, kennung);
    TXMLDocument doc;
    setDoc(doc, csValidAdmin + QStringLiteral("<Datenkollektive><Datenstatus>1</Datenstatus><Erstellungsdatum>"
                                              "2020-01-01</Erstellungsdatum>%1</Datenkollektive>")
                                   .arg(kennungen));
    // A second call must find the collective created by the first instead of adding another, so
    // the count stays the same in both rounds.
    for (int round = 0; round < 2; ++round) {
        const TXMLNode k = EnsureStammdatenKollektiv(doc);
        QCOMPARE(GetChildStr(k, "Kennung"), kennung);
        QCOMPARE(at(doc, "Datenkollektive/Kennungen").childElements("Kollektiv").size(), qsizetype(collectives));
    }
    // Kind 1 is the one whose Kollektivart 1 marks the master collective in the rows; the defaults
    // filled in must read back as shown.
    const TKollektivValues values = ReadKollektiv(FindKollektiv(doc, 1));
    QCOMPARE(values.value("Stammdaten/Stammdatentyp"), QString("1"));
    QCOMPARE(values.value("Stammdaten/Sanierung"), QString("0"));
    // The completed header must also satisfy the schema.
    QCOMPARE(SchemaProblems(doc), QStringList());
}

// Writing a condition collective into an empty Datenkollektive creates it with defaults. These are
// the Kennung, the kind, Regelwerk, today as Bearbeitungsstand and the Zustandsdaten flags; only
// the comment comes from the typed values.
void TestXMLHeader::kollektivWriteDefaults()
{
    TXMLDocument doc;
    setDoc(doc, csValidAdmin + QStringLiteral("<Datenkollektive><Datenstatus>1</Datenstatus><Erstellungsdatum>"
                                              "2020-01-01</Erstellungsdatum></Datenkollektive>"));
    // A new condition collective with nothing typed but a comment.
    TKollektivValues typed;
    typed.insert(QStringLiteral("Kollektiv/Kommentar"), QStringLiteral("Befahrung 2026"));
    const TXMLNode k = WriteKollektiv(doc, ciKollektivZustand, typed);
    // Children appear in schema order, with the typed comment last.
    QCOMPARE(childNames(k), (QStringList{"Kennung", "Kollektivart", "Kollektiveigenschaft", "Regelwerk",
                                         "Bearbeitungsstand", "Kommentar"}));
    const TKollektivValues stored = ReadKollektiv(k);
    QCOMPARE(stored.value("Kollektiv/Kennung"), QString("ZUS01"));
    QCOMPARE(stored.value("Kollektiv/Kollektivart"), QString("2"));
    QCOMPARE(stored.value("Kollektiv/Regelwerk"), QString("2"));
    QCOMPARE(stored.value("Kollektiv/Bearbeitungsstand"), TodayIso());
    QCOMPARE(stored.value("Zustandsdaten/Inspektion"), QString("1"));
    QCOMPARE(stored.value("Zustandsdaten/Film"), QString("0"));
    QCOMPARE(SchemaProblems(doc), QStringList());

    // Storing it again with a cleared comment and a "0" keeps the "0" and drops the comment.
    TKollektivValues edited = stored;
    edited.insert(QStringLiteral("Kollektiv/Kommentar"), QString());
    edited.insert(QStringLiteral("Zustandsdaten/Inspektion"), QStringLiteral("0"));
    WriteKollektiv(doc, ciKollektivZustand, edited);
    // The second write updates the existing Kollektiv: there is still one, and the earlier handle
    // k sees the new values.
    QCOMPARE(at(doc, "Datenkollektive/Kennungen").childElements("Kollektiv").size(), qsizetype(1));
    QCOMPARE(ReadKollektiv(k).value("Zustandsdaten/Inspektion"), QString("0"));
    // An empty value removes its element, while "0" is kept as a real value.
    QVERIFY(k.firstChildElement("Kommentar").isNull());
}

// Without a master collective, the function returns false. It still overwrites both outputs, which
// are preset to "x" to prove this: the Kennung gets the default STA01 and the description becomes
// empty.
void TestXMLHeader::kennungOfMasterData()
{
    TXMLDocument doc;
    setDoc(doc, csValidAdmin + QStringLiteral("<Datenkollektive/>"));
    QString kennung = QStringLiteral("x");
    QString beschreibung = QStringLiteral("x");
    QVERIFY(!GetStammdatenKollektivKennung(doc, 1, kennung, beschreibung));
    QCOMPARE(kennung, QString("STA01"));
    QCOMPARE(beschreibung, QString());

    setDoc(doc, csValidAdmin + QStringLiteral("<Datenkollektive><Kennungen><Kollektiv><Kennung>NORD1</Kennung>"
                                              "<Kollektivart>1</Kollektivart><Kommentar>Netz Nord</Kommentar>"
                                              "</Kollektiv></Kennungen></Datenkollektive>"));
    // With a kind 1 Kollektiv present, its Kennung and its Kommentar are returned; the return
    // value is not checked here.
    GetStammdatenKollektivKennung(doc, 1, kennung, beschreibung);
    QCOMPARE(kennung, QString("NORD1"));
    QCOMPARE(beschreibung, QString("Netz Nord"));
}

// Rows give the Datenkollektive content, whether CompleteHeader may fill in collectives, the
// Kennungen expected afterwards and whether the schema then passes. Without filling, no Kollektiv
// is created and the header stays invalid. A Betriebsdatenkollektiv gets a Kollektiv with its
// Kennung, and a bare Kollektiv is completed under its own Kennung.
void TestXMLHeader::completeHeader_data()
{
    QTest::addColumn<QString>("collectives"); // Datenkollektive content
    QTest::addColumn<bool>("fill");
    QTest::addColumn<QStringList>("kennungen"); // Kennung of every Kollektiv afterwards
    QTest::addColumn<bool>("valid");

    const QString head = QStringLiteral("<Datenstatus>3</Datenstatus><Erstellungsdatum>2020-01-01</Erstellungsdatum>");
    const QString betrieb = QStringLiteral("<Betriebsdatenkollektiv><Kennung>BET07</Kennung></Betriebsdatenkollektiv>");
    QTest::newRow("nothing at all") << "" << true << QStringList{"STA01"} << true;
    QTest::newRow("not asked to fill") << "" << false << QStringList{} << false;
    QTest::newRow("data collective without its Kollektiv")
        << head + "<Kennungen/>" + betrieb << true << QStringList{"BET07"} << true;
    QTest::newRow("Kollektiv without kind and properties")
        << head + "<Kennungen><Kollektiv><Kennung>ZUS07</Kennung></Kollektiv></Kennungen>" << true
        << QStringList{"ZUS07"} << true;
}

void TestXMLHeader::completeHeader()
{
    QFETCH(QString, collectives);
    QFETCH(bool, fill);
    QFETCH(QStringList, kennungen);
    QFETCH(bool, valid);
    TXMLDocument doc;
    setDoc(doc, QStringLiteral("<Admindaten><Liegenschaft><Liegenschaftsnummer>1</Liegenschaftsnummer>"
                               "<Liegenschaftsbezeichnung>L</Liegenschaftsbezeichnung></Liegenschaft></Admindaten>"
                               "<Datenkollektive>%1</Datenkollektive>")
                    .arg(collectives));
    // Read before completion, so the check below can show that an existing Datenstatus is not
    // overwritten.
    const TDatenkollektiveValues kept = ReadDatenkollektive(doc);
    // The first call must report something, also in the row without filling, because the missing
    // Version is written in every row.
    QVERIFY(!CompleteHeader(doc, fill).isEmpty());
    QStringList found;
    for (const TXMLNode& k : at(doc, "Datenkollektive/Kennungen").childElements("Kollektiv"))
        found << GetChildStr(k, "Kennung");
    QCOMPARE(found, kennungen);
    QCOMPARE(ReadVersion(doc), QString("2013-02"));
    if (!kept.sDatenstatus.isEmpty())
        QCOMPARE(ReadDatenkollektive(doc).sDatenstatus, kept.sDatenstatus);
    QVERIFY2(SchemaProblems(doc).isEmpty() == valid, qPrintable(SchemaProblems(doc).join(QLatin1Char('\n'))));
    // A second call on the completed document must find nothing more to do.
    QVERIFY(CompleteHeader(doc, fill).isEmpty());
}

void TestXMLHeader::newDocumentWithHeaderValidates()
{
    // The skeleton of a new project, with what a user must type: Liegenschaftsnummer.
    TdmXML xml;
    xml.CreateXMLFile();
    TXMLDocument& doc = xml.XMLDoc;
    QStringList meta(MetaFieldDefs().size());
    // MetaFieldIndex is used for every slot so that the test does not depend on the order of the
    // field definitions.
    meta[MetaFieldIndex(u"Liegenschaftsbezeichnung")] = QStringLiteral("Kanal Nord");
    meta[MetaFieldIndex(u"Kommentar")] = QStringLiteral("ISYBAU-Austauschformate Abwasser (XML)");
    WriteMeta(doc, meta);
    WriteDatenkollektive(doc, {QStringLiteral("1"), TodayIso(), QString()});
    CompleteHeader(doc, true);
    const QStringList missing = SchemaProblems(doc);
    // Exactly one schema problem must remain, and it must name the only field not typed yet;
    // filling it in must clear the list.
    QCOMPARE(missing.size(), qsizetype(1));
    QVERIFY2(missing.first().contains(QLatin1String("Liegenschaftsnummer")), qPrintable(missing.first()));

    meta[MetaFieldIndex(u"Liegenschaftsnummer")] = QStringLiteral("0815");
    WriteMeta(doc, meta);
    QCOMPARE(SchemaProblems(doc), QStringList());
}

// Rows show that a document in the format's namespace, or in no namespace, is editable with an old
// or a missing Version, and so is an empty document. A newer Version or a foreign namespace makes
// it read-only, and the text then names the namespace. A different root element is neither
// editable nor in the format.
void TestXMLHeader::formatOfTheFile_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QString>("text");
    const QString ours = QStringLiteral("http://www.ofd-hannover.la/Identifikation");
    // Builds a root with an optional xmlns and an optional Version; an empty namespace omits the
    // attribute, and a null version omits the element.
    const auto doc = [](const QString& root, const QString& ns, const QString& version) {
        const QString xmlns = ns.isEmpty() ? QString() : QStringLiteral(" xmlns=\"%1\"").arg(ns);
        const QString v = version.isNull() ? QString() : QStringLiteral("<Version>%1</Version>").arg(version);
        return QStringLiteral("<%1%2>%3<Admindaten/></%1>").arg(root, xmlns, v);
    };
    QTest::newRow("2013-02") << doc("Identifikation", ours, "2013-02") << true << "das ISYBAU-Format 2013-02";
    QTest::newRow("2006 in our namespace") << doc("Identifikation", ours, "2006-10") << true << "das ISYBAU-Format 2006-10";
    QTest::newRow("without namespace") << doc("Identifikation", "", "2013-02") << true << "das ISYBAU-Format 2013-02";
    QTest::newRow("without Version") << doc("Identifikation", ours, QString()) << true << "ein unbekanntes ISYBAU-Format";
    QTest::newRow("empty document") << QString() << true << "kein ISYBAU-Format (Wurzelelement \"\")";
    QTest::newRow("2017-07") << doc("Identifikation", "http://www.bfr-abwasser.de", "2017-07") << false
                             << "das ISYBAU-Format 2017-07";
    QTest::newRow("2017 Version in our namespace") << doc("Identifikation", ours, "2017-07") << false
                                                   << "das ISYBAU-Format 2017-07";
    QTest::newRow("2013 Version in a foreign namespace")
        << doc("Identifikation", "http://example.org/x", "2013-02") << false
        << "das ISYBAU-Format 2013-02 (Namensraum \"http://example.org/x\")";
    QTest::newRow("foreign namespace, no Version") << doc("Identifikation", "http://example.org/x", QString()) << false
                                                   << "ein unbekanntes ISYBAU-Format (Namensraum \"http://example.org/x\")";
    QTest::newRow("another root") << doc("LandXML", "", "2013-02") << false
                                  << "kein ISYBAU-Format (Wurzelelement \"LandXML\")";
}

void TestXMLHeader::formatOfTheFile()
{
    QFETCH(QString, xml);
    QFETCH(bool, editable);
    QFETCH(QString, text);
    TXMLDocument doc;
    // The empty row never calls setXml, so IsyFormatOf sees a document without a root, and the
    // expected text names an empty root element.
    if (!xml.isEmpty())
        doc.setXml(xml);
    const TIsyFormat format = IsyFormatOf(doc);
    QCOMPARE(format.bEditable, editable);
    QCOMPARE(IsyFormatText(format), text);
}

QTEST_GUILESS_MAIN(TestXMLHeader)
#include "tst_xml_header.moc"
