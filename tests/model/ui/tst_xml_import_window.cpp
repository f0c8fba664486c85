/*
 * Drives the XML import window against a project document seeded from csOwnHeader, which has one
 * collective, its own Liegenschaft and Version 2013-02. The test environment lives for the whole
 * run, while init builds a fresh TdmXML and TfrmXMLRead for each test and clears the recorded
 * messages. A test reads a sample with ReadFile, then checks the log, raw and tree panes, or
 * imports through ImportXMLFile or the import button and compares the header of fXML's document.
 * The file dialog and the after-import hook are replaced by lambdas, so no test waits for a user.
 */
#include "common/screenshot.h"
#include "common/test_env.h"
#include "model/ui/xml_import_window.h"
#include "model/xml_document.h"
#include "model/xml_header.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Returns the first *.xml file, by name order, in a folder under the shared isybau samples; an
// empty or absent folder gives an empty string.
QString sample(const QString& folder)
{
    QDir dir(TTestEnvironment::SharedDir() + QStringLiteral("/isybau/samples/") + folder);
    const QStringList names = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    return names.isEmpty() ? QString() : dir.filePath(names.first());
}

// The project header each test starts from. The options rows expect its values
// (Liegenschaftsnummer 4711, Bezeichnung Eigen, Datenstatus 2, the single Kollektiv ZUS01) to
// survive whenever a section is not imported.
const QString csOwnHeader = QStringLiteral(
    "<Identifikation xmlns=\"http://www.ofd-hannover.la/Identifikation\"><Version>2013-02</Version>"
    "<Admindaten><Liegenschaft><Liegenschaftsnummer>4711</Liegenschaftsnummer>"
    "<Liegenschaftsbezeichnung>Eigen</Liegenschaftsbezeichnung></Liegenschaft></Admindaten>"
    "<Datenkollektive><Datenstatus>2</Datenstatus><Erstellungsdatum>2020-01-02</Erstellungsdatum>"
    "<Kennungen><Kollektiv><Kennung>ZUS01</Kennung><Kollektivart>2</Kollektivart><Kollektiveigenschaft>"
    "<Zustandsdaten><Inspektion>1</Inspektion><Dichtheit>0</Dichtheit><Film>0</Film></Zustandsdaten>"
    "</Kollektiveigenschaft><Regelwerk>5</Regelwerk><Bearbeitungsstand>2020-01-01</Bearbeitungsstand>"
    "</Kollektiv></Kennungen></Datenkollektive></Identifikation>");

} // namespace

class TestXMLImportWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void readShowsFile();
    void cancelChangesNothing();
    void notWellFormedKeepsPanes();
    void options_data();
    void options();
    void file2017();
    void readOnlyProject();
    void screenshot();

private:
    // fEnv lives for the whole run; fXML and fWin are rebuilt by init and dropped by cleanup for
    // each test.
    std::unique_ptr<TTestEnvironment> fEnv;
    std::unique_ptr<TdmXML> fXML;
    std::unique_ptr<TfrmXMLRead> fWin;
};

void TestXMLImportWindow::initTestCase()
{
    // A QSKIP in initTestCase skips every test of the class, since the checks rely on the official
    // samples.
    if (TTestEnvironment::SharedDir().isEmpty())
        QSKIP("../shared/isybau is not there: the window is checked on the official samples");
    fEnv = std::make_unique<TTestEnvironment>();
    fEnv->CreateEnv();
}

void TestXMLImportWindow::cleanupTestCase()
{
    // Released in reverse order of creation: window, then document, then environment.
    fWin.reset();
    fXML.reset();
    fEnv.reset();
}

void TestXMLImportWindow::init()
{
    fXML = std::make_unique<TdmXML>();
    // Each test starts from the same small header, so the expectations of the imports are fixed.
    fXML->XMLDoc.setXml(csOwnHeader);
    fWin = std::make_unique<TfrmXMLRead>();
    // Tests that count messages must see only the messages of their own test.
    fEnv->Messages().ClearMessages();
}

void TestXMLImportWindow::cleanup()
{
    fWin.reset();
    fXML.reset();
}

void TestXMLImportWindow::readShowsFile()
{
    // Nothing has been read yet, so there is nothing to import.
    QVERIFY(!fWin->btnImport->isEnabled());
    QVERIFY(fWin->ReadFile(TTestEnvironment::SampleFile()));
    const QStringList log = fWin->memoLog->toPlainText().split(u'\n');
    // The first log line is the total line count; only its label is compared, because the number
    // depends on the sample.
    QCOMPARE(log.first().section(QStringLiteral(" : "), 0, 0), QStringLiteral("Zeilen insgesamt"));
    QVERIFY(log.contains(QStringLiteral("Kollektive : 1")));
    QVERIFY(log.contains(QStringLiteral("Stammdatenkollektive : 1")));
    QVERIFY(log.contains(QStringLiteral("Liegenschaft : Liegenschaftsnummer = 1234567890")));
    QVERIFY(log.contains(QStringLiteral("Liegenschaft : Liegenschaftsbezeichnung = MUSTER_KAS")));
    QVERIFY(log.contains(QStringLiteral(
        "Kollektiv : STA01 (Kollektivart 1) ISYBAU XML-2013 Stammdaten ohne Sanierungsdaten")));
    QVERIFY(fWin->memoRaw->toPlainText().contains(QLatin1String("<Liegenschaftsnummer>1234567890")));
    // The tree: Identifikation, with Liegenschaft shown by its number and the collective by
    // its Kennung.
    QCOMPARE(fWin->tvXML->topLevelItemCount(), 1);
    QVERIFY(!fWin->tvXML->findItems(QStringLiteral("1234567890"), Qt::MatchExactly | Qt::MatchRecursive)
                 .isEmpty());
    QVERIFY(
        !fWin->tvXML->findItems(QStringLiteral("Version = 2013-02"), Qt::MatchExactly | Qt::MatchRecursive)
             .isEmpty());
    // QTRY_VERIFY processes events while it polls, so the button need not be enabled at once.
    QTRY_VERIFY(fWin->btnImport->isEnabled());
    // The summary also reaches the environment's log, not only the memo.
    QVERIFY(fEnv->LogLines().join(u'\n').contains(QLatin1String("Zeilen insgesamt")));
}

void TestXMLImportWindow::cancelChangesNothing()
{
    QVERIFY(fWin->ReadFile(TTestEnvironment::SampleFile()));
    const QString raw = fWin->memoRaw->toPlainText();
    // An empty dialog result counts as a cancel: the file read before and its raw text stay.
    fWin->fFileDialog = [] { return QString(); };
    fWin->LoadXMLFile();
    QCOMPARE(fWin->sXMLFile, TTestEnvironment::SampleFile());
    QCOMPARE(fWin->memoRaw->toPlainText(), raw);
}

// A file that is not well-formed is reported with its line; the panes keep what they showed
// and the project is not touched.
void TestXMLImportWindow::notWellFormedKeepsPanes()
{
    QVERIFY(fWin->ReadFile(TTestEnvironment::SampleFile()));
    const QString raw = fWin->memoRaw->toPlainText();
    const QString log = fWin->memoLog->toPlainText();
    const QString doc = fXML->XMLDoc.toXml();
    // The dialog now returns the sample that is not well-formed, instead of asking a user.
    fWin->fFileDialog = [] { return sample(QStringLiteral("not-well-formed")); };
    fWin->LoadXMLFile();
    // Exactly one message, an error, whose text is printed if the check fails.
    QCOMPARE(fEnv->Messages().Messages().size(), 1);
    QVERIFY2(fEnv->Messages().Messages().first().sText.contains(QLatin1String("9817")),
             qPrintable(fEnv->Messages().Messages().first().sText));
    QCOMPARE(fEnv->Messages().Messages().first().typ, mtFehler);
    QCOMPARE(fWin->sXMLFile, TTestEnvironment::SampleFile());
    QCOMPARE(fWin->memoRaw->toPlainText(), raw);
    QCOMPARE(fWin->memoLog->toPlainText(), log);
    // The import uses the file read before the failed load, so the seeded document does change.
    QVERIFY(fWin->ImportXMLFile()); // still the file read before
    QVERIFY(fXML->XMLDoc.toXml() != doc);
}

// Each row ticks the two group boxes and the Verwaltung box, then gives the expected header. With
// admin data ticked, the sample's Liegenschaftsnummer 1234567890 replaces 4711. With collectives
// ticked, Kennungen holds 2 children (the seeded ZUS01 plus the sample's) and Datenstatus becomes
// 1; otherwise it stays 1 child and 2.
void TestXMLImportWindow::options_data()
{
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("kollektive");
    QTest::addColumn<bool>("verwaltungBox");
    QTest::addColumn<QString>("liegenschaftsnummer");
    QTest::addColumn<int>("kollektive_after");
    QTest::addColumn<QString>("datenstatus");
    QTest::newRow("both ticked") << true << true << true << "1234567890" << 2 << "1";
    QTest::newRow("only admin data") << true << false << true << "1234567890" << 1 << "2";
    QTest::newRow("only collectives") << false << true << true << "4711" << 2 << "1";
    QTest::newRow("nothing ticked changes nothing") << false << false << true << "4711" << 1 << "2";
    QTest::newRow("Verwaltung left out") << true << true << false << "1234567890" << 2 << "1";
}

void TestXMLImportWindow::options()
{
    QFETCH(bool, admin);
    QFETCH(bool, kollektive);
    QFETCH(bool, verwaltungBox);
    QFETCH(QString, liegenschaftsnummer);
    QFETCH(int, kollektive_after);
    QFETCH(QString, datenstatus);
    QVERIFY(fWin->ReadFile(TTestEnvironment::SampleFile()));
    fWin->gbAdmin->setChecked(admin);
    fWin->gbKollektive->setChecked(kollektive);
    fWin->cbVerwaltung->setChecked(verwaltungBox);
    int after = 0;
    // Counts the calls of the after-import hook; it must run once per real import and not at all
    // when nothing is ticked.
    fWin->fAfterImport = [&after] { ++after; };
    const QString before = fXML->XMLDoc.toXml();
    // Enabled by hand so the click does not depend on when reading enables the button.
    fWin->btnImport->setEnabled(true);
    QTest::mouseClick(fWin->btnImport, Qt::LeftButton);
    const TXMLNode root = HeaderRoot(fXML->XMLDoc);
    const TXMLNode admindaten = root.firstChildElement(QStringLiteral("Admindaten"));
    QCOMPARE(GetChildStr(admindaten.firstChildElement(QStringLiteral("Liegenschaft")),
                         QStringLiteral("Liegenschaftsnummer")),
             liegenschaftsnummer);
    // Verwaltung is present only when admin data and its box are both ticked.
    QCOMPARE(admindaten.firstChildElement(QStringLiteral("Verwaltung")).isNull(), !(admin && verwaltungBox));
    QCOMPARE(root.firstChildElement(QStringLiteral("Datenkollektive"))
                 .firstChildElement(QStringLiteral("Kennungen"))
                 .childElementCount(),
             kollektive_after);
    QCOMPARE(
        GetChildStr(root.firstChildElement(QStringLiteral("Datenkollektive")), QStringLiteral("Datenstatus")),
        datenstatus);
    // With nothing ticked, the document must be byte-for-byte the seeded one and the hook must not
    // run.
    if (!admin && !kollektive) {
        QCOMPARE(fXML->XMLDoc.toXml(), before);
        QCOMPARE(after, 0);
    } else {
        QCOMPARE(after, 1);
        QVERIFY(fWin->bImported);
    }
}

// A 2017-07 file: the sections it has nothing for cannot be ticked, the summary names what is
// not taken, and the project keeps its version.
void TestXMLImportWindow::file2017()
{
    QVERIFY(fWin->ReadFile(sample(QStringLiteral("official-2017"))));
    // The 2017 sample has no Liegenschaft, so its box cannot be ticked, while Verwaltung can.
    QVERIFY(!fWin->cbLiegenschaft->isEnabled());
    QVERIFY(fWin->cbVerwaltung->isEnabled());
    const QString log = fWin->memoLog->toPlainText();
    QVERIFY(log.contains(
        QStringLiteral("Version : 2017-07 (wird nicht übernommen; das Projekt bleibt 2013-02)")));
    QVERIFY(log.contains(QStringLiteral("Identifikation/Admindaten/Ordnungseinheiten")));
    // Only the sections the file has data for are chosen.
    QCOMPARE(fWin->ChosenSections(), unsigned(isVerwaltung | isGeometrie | isKollektive));
    QVERIFY(fWin->ImportXMLFile());
    // The project keeps its version, and the seeded Liegenschaftsbezeichnung stays, because
    // nothing replaces it.
    QCOMPARE(ReadVersion(fXML->XMLDoc), QStringLiteral("2013-02"));
    QCOMPARE(GetChildStr(HeaderRoot(fXML->XMLDoc)
                             .firstChildElement(QStringLiteral("Admindaten"))
                             .firstChildElement(QStringLiteral("Liegenschaft")),
                         QStringLiteral("Liegenschaftsbezeichnung")),
             QStringLiteral("Eigen"));
}

void TestXMLImportWindow::readOnlyProject()
{
    const QString project = fEnv->Root() + QStringLiteral("/p2017.xml");
    // QFile::copy does not overwrite, so a copy left from an earlier run is removed first.
    QFile::remove(project);
    QVERIFY(QFile::copy(sample(QStringLiteral("official-2017")), project));
    QVERIFY(fXML->LoadXMLFromFile(project));
    // A project loaded from the 2017 sample is read-only.
    QVERIFY(fXML->ReadOnly());
    const QString before = fXML->XMLDoc.toXml();
    QVERIFY(fWin->ReadFile(TTestEnvironment::SampleFile()));
    // The import is refused, the document stays as loaded, and the reason appears in the log.
    QVERIFY(!fWin->ImportXMLFile());
    QCOMPARE(fXML->XMLDoc.toXml(), before);
    QVERIFY(fWin->memoLog->toPlainText().contains(fXML->ReadOnlyReason()));
    QVERIFY(!fWin->bImported);
}

void TestXMLImportWindow::screenshot()
{
    QVERIFY(fWin->ReadFile(sample(QStringLiteral("official-2017"))));
    fWin->show();
    QVERIFY(QTest::qWaitForWindowExposed(fWin.get()));
    // The window is sized after it is exposed, so the saved image has a fixed size.
    fWin->resize(1100, 600);
    QVERIFY(SaveScreenshot(fWin.get(), QStringLiteral("xml_import_window.png"), fEnv->Root()));
    fWin->hide();
}

QTEST_MAIN(TestXMLImportWindow)
#include "tst_xml_import_window.moc"
