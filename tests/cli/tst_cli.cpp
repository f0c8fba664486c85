/*
 * Runs the drenova-cli executable as separate processes through TCliFolder, checking exit codes,
 * standard output and standard error. init gives every test function and data row a new folder,
 * and setSchemaPath writes an ini file there that turns on the schema check on save. Run returns a
 * TRun with iExit, sOut and sErr; across the rows, 0 is success, 1 marks content, schema or read
 * problems and 2 marks wrong usage, missing files or refused targets. Many tests keep the bytes of
 * the ISYBAU and project files and compare them afterwards to prove that a refused or failing
 * command wrote nothing and created no backup folder.
 */
#include "common/cli_run.h"
#include "common/test_env.h"

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QImage>
#include <QtTest>

namespace {

// Resolves a path under the isybau folder of the shared test data, e.g. shared("xsd-2013-02") for
// the 2013-02 schema folder.
QString shared(const QString& rel)
{
    return TTestEnvironment::SharedFile(QStringLiteral("isybau/") + rel);
}

} // namespace

// drenova-cli run as a user runs it: in a working folder of its own, with a home and a
// temporary folder of its own, so nothing of the machine's settings takes part.
class TestCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void usage_data();
    void usage();
    void newProjekt();
    void saveOfficialSample();
    void saveReportsSchemaProblems();
    void storeAllKeepsEveryValue();
    void saveNeverWritesOverAnUnreadableFile_data();
    void saveNeverWritesOverAnUnreadableFile();
    void missingFiles_data();
    void missingFiles();
    void stats();
    void check_data();
    void check();
    void checkRunsTheChecksOfEveryObject();
    void foreignFormatIsNeverWritten_data();
    void foreignFormatIsNeverWritten();
    void importXml_data();
    void importXml();
    void deleteAndDuplicate_data();
    void deleteAndDuplicate();
    void exportDxf_data();
    void exportDxf();
    void exportDxfOfficialSample();
    void plan();

private:
    void setSchemaPath(const QString& dir);

    // Replaced in init, so files left by one test or data row never reach the next.
    std::unique_ptr<TCliFolder> fCli;
};

void TestCli::initTestCase()
{
    // Without the shared data every test of the class is skipped, not failed.
    if (TTestEnvironment::SharedDir().isEmpty())
        QSKIP("../shared/isybau is not there: the command line is checked on the official samples");
    // DRENOVA_BIN_DIR is a compile-time macro; the binary must exist and be executable before any
    // test starts it.
    QVERIFY(QFileInfo(QStringLiteral(DRENOVA_BIN_DIR "/drenova-cli")).isExecutable());
}

void TestCli::init()
{
    fCli = std::make_unique<TCliFolder>();
}

void TestCli::setSchemaPath(const QString& dir)
{
    // Written with CRLF line ends into the working folder's ini; tests that skip this call save
    // without a schema check.
    fCli->WriteIni(QStringLiteral("[Path]\r\nSchemaPath=%1\r\n").arg(dir).toUtf8());
}

void TestCli::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected"); // in stdout for 0, in stderr otherwise
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Befehle:";
    // Help of a single command exits 0 and lists that command's options, here --store-all of save.
    QTest::newRow("help of a command") << QStringList{"save", "--help"} << 0 << "--store-all";
    QTest::newRow("no command") << QStringList{} << 2 << "Kein Befehl angegeben.";
    QTest::newRow("unknown command") << QStringList{"convert", "a.xml"} << 2 << "Unbekannter Befehl convert.";
    QTest::newRow("unknown option") << QStringList{"stats", "--fast", "a.xml"} << 2 << "Unbekannte Option --fast.";
    QTest::newRow("two files") << QStringList{"stats", "a.xml", "b.xml"} << 2 << "genau eine Datei";
    QTest::newRow("option of another command") << QStringList{"stats", "--store-all", "a.xml"} << 2
                                               << "gehört nicht zum Befehl stats";
    QTest::newRow("yes and no") << QStringList{"save", "--yes", "--no", "a.xmlprj"} << 2 << "schließen einander aus";
    QTest::newRow("value missing") << QStringList{"new", "a.xmlprj", "--name"} << 2 << "braucht einen Wert";
    QTest::newRow("import-xml with one file") << QStringList{"import-xml", "a.xmlprj"} << 2 << "genau zwei Dateien";
    QTest::newRow("plan without output") << QStringList{"plan", "a.xmlprj"} << 2 << "--png DATEI oder --pdf DATEI";
    // The size is rejected at argument parsing, with exit 2, before the input file is read.
    QTest::newRow("plan of a bad size") << QStringList{"plan", "a.xml", "--png", "a.png", "--size", "99999x10"} << 2
                                        << "Die Größe \"99999x10\" ist ungültig";
    QTest::newRow("png of another command") << QStringList{"stats", "--png", "a.png", "a.xml"} << 2
                                            << "gehört nicht zum Befehl stats";
    QTest::newRow("sections of another command") << QStringList{"save", "--sections", "alle", "a.xmlprj"} << 2
                                                 << "gehört nicht zum Befehl save";
    QTest::newRow("delete without object") << QStringList{"delete", "a.xmlprj"} << 2 << "braucht --objekt NR";
    QTest::newRow("out of another command") << QStringList{"stats", "--out", "a.dxf", "a.xml"} << 2
                                            << "gehört nicht zum Befehl stats";
    QTest::newRow("export-dxf without project") << QStringList{"export-dxf"} << 2 << "genau eine Datei";
    QTest::newRow("unknown Objektart") << QStringList{"delete", "a.xmlprj", "--objekt", "1", "--objektart", "3"} << 2
                                       << "--objektart ist 1";
    QTest::newRow("set of another command") << QStringList{"delete", "a.xmlprj", "--objekt", "1", "--set", "A/B=1"}
                                            << 2 << "gehört nicht zum Befehl delete";
    QTest::newRow("set without a value") << QStringList{"duplicate", "a.xmlprj", "--objekt", "1", "--set", "A/B"} << 2
                                         << "GRUPPE/FELD=WERT";
}

// Each row runs CheckUsage with its arguments, the expected exit code and the text that stdout
// (exit 0) or stderr (otherwise) must contain.
void TestCli::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    fCli->CheckUsage(arguments, exitCode, expected);
}

void TestCli::newProjekt()
{
    // The schema path is set first, so the save after creating the project runs the schema check;
    // that is why the expected exit code is 1.
    setSchemaPath(shared(QStringLiteral("xsd-2013-02")));
    // --yes answers the question about prefilling the collectives, which is still printed on
    // stderr.
    const TRun r = fCli->Run({QStringLiteral("new"), QStringLiteral("Kanal.xmlprj"), QStringLiteral("--name"),
                        QStringLiteral("Kanal Nord"), QStringLiteral("--yes")});
    // Saved, and the schema check names what the user still has to enter.
    QCOMPARE(r.iExit, 1);
    QVERIFY(QFileInfo::exists(fCli->Path(QStringLiteral("Kanal.xmlprj"))));
    const QByteArray xml = ReadAll(fCli->Path(QStringLiteral("Kanal.XML")));
    QVERIFY(xml.contains("<Liegenschaftsbezeichnung>Kanal Nord</Liegenschaftsbezeichnung>"));
    QVERIFY(xml.contains("<Kennung>STA01</Kennung>"));
    // The schema messages go to stdout and must name the element the new project still lacks.
    QVERIFY2(r.sOut.contains(QLatin1String("Liegenschaftsnummer")), qPrintable(r.sOut));
    QVERIFY(r.sErr.contains(QStringLiteral("Sollen die Kollektive und die Stammdatenkollektive vorausgefüllt werden?")));

    // An existing project is never overwritten.
    const QByteArray before = ReadAll(fCli->Path(QStringLiteral("Kanal.xmlprj")));
    // The second run has neither --name nor --yes and must stop with exit 2 before touching the
    // existing file.
    const TRun again = fCli->Run({QStringLiteral("new"), QStringLiteral("Kanal.xmlprj")});
    QCOMPARE(again.iExit, 2);
    QVERIFY(ReadAll(fCli->Path(QStringLiteral("Kanal.xmlprj"))) == before);
}

void TestCli::saveOfficialSample()
{
    // Kept to compare with the backup, which must hold the file as it was before the save.
    const QByteArray original = ReadAll(TTestEnvironment::SampleFile());
    const QString file = fCli->WriteProjekt(QStringLiteral("Netz"), original);
    setSchemaPath(shared(QStringLiteral("xsd-2013-02")));
    const TRun r = fCli->Run({QStringLiteral("save"), file});
    QCOMPARE(r.iExit, 0);
    QCOMPARE(r.sOut, QString());
    // Saved with a dated backup of the file before.
    const QStringList backups = QDir(fCli->Path(QStringLiteral("backup"))).entryList({QStringLiteral("Netz.backup-*.xml")});
    QCOMPARE(backups.size(), qsizetype(1));
    QVERIFY(ReadAll(fCli->Path(QStringLiteral("backup/")) + backups.first()) == original);
}

void TestCli::saveReportsSchemaProblems()
{
    QByteArray xml = ReadAll(TTestEnvironment::SampleFile());
    // Removing this element makes the file invalid against the schema while it stays well-formed.
    xml.replace("<Liegenschaftsnummer>1234567890</Liegenschaftsnummer>", "");
    const QString file = fCli->WriteProjekt(QStringLiteral("Netz"), xml);
    setSchemaPath(shared(QStringLiteral("xsd-2013-02")));
    const TRun r = fCli->Run({QStringLiteral("save"), file});
    QCOMPARE(r.iExit, 1);
    // The message line has the form "line: object: text"; the object part is empty here, so the
    // line reads e.g. "12: : ...Liegenschaftsnummer".
    QVERIFY2(r.sOut.contains(QRegularExpression(QStringLiteral("^\\d+: : .*Liegenschaftsnummer"))), qPrintable(r.sOut));
}

void TestCli::storeAllKeepsEveryValue()
{
    // Every object loaded into the editor and stored unchanged: the file keeps every element
    // and value, the booleans that hold "0" among them.
    const QString sample = TTestEnvironment::SampleFile();
    const QString file = fCli->WriteProjekt(QStringLiteral("Netz"), ReadAll(sample));
    setSchemaPath(shared(QStringLiteral("xsd-2013-02")));
    const TRun r = fCli->Run({QStringLiteral("save"), QStringLiteral("--store-all"), file});
    QCOMPARE(r.iExit, 0);
    QCOMPARE(r.sOut, QString());
    // XMLContent yields one "path=value" line per value, so equal lists mean no element or value
    // was lost or changed.
    const QStringList stored = XMLContent(fCli->Path(QStringLiteral("Netz.xml")));
    QCOMPARE(stored, XMLContent(sample));
    // The regular expression picks lines whose path ends in one of the three elements with value
    // 0.
    QCOMPARE(stored.filter(QRegularExpression(QStringLiteral("/(Sanierung|SonderprofilVorhanden|Einstieghilfe)=0$"))).size(),
             qsizetype(150 + 115));
}

void TestCli::saveNeverWritesOverAnUnreadableFile_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("line");
    const QByteArray broken = ReadAll(shared(QStringLiteral("samples/not-well-formed/stammdaten-2017-broken.xml")));
    QTest::newRow("real export with an empty tag") << broken << int(broken.left(broken.indexOf("<></>")).count('\n') + 1);
    QByteArray cut = ReadAll(TTestEnvironment::SampleFile());
    // Cut to a third of its bytes, the file ends inside an element; the error is reported at its
    // last line, newline count plus one.
    cut.truncate(cut.size() / 3);
    QTest::newRow("official sample cut off") << cut << int(cut.count('\n') + 1);
}

void TestCli::saveNeverWritesOverAnUnreadableFile()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, line);
    const QString file = fCli->WriteProjekt(QStringLiteral("Netz"), xml);
    // Kept to show that save changes neither the project nor the ISYBAU file.
    const QByteArray projektBytes = ReadAll(file);
    const TRun r = fCli->Run({QStringLiteral("save"), file});
    QCOMPARE(r.iExit, 1);
    QVERIFY2(r.sErr.contains(QStringLiteral("Zeile %1").arg(line)), qPrintable(r.sErr));
    QVERIFY(ReadAll(fCli->Path(QStringLiteral("Netz.xml"))) == xml);
    QVERIFY(ReadAll(file) == projektBytes);
    // A refused save must not even create the backup folder.
    QVERIFY(!QFileInfo::exists(fCli->Path(QStringLiteral("backup"))));
}

void TestCli::missingFiles_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("projectThere"); // a project whose ISYBAU file is missing
    QTest::newRow("save: no project file") << "save" << false;
    QTest::newRow("save: no ISYBAU file") << "save" << true;
    QTest::newRow("stats: no project file") << "stats" << false;
    QTest::newRow("stats: no ISYBAU file") << "stats" << true;
}

void TestCli::missingFiles()
{
    QFETCH(QString, command);
    QFETCH(bool, projectThere);
    // With projectThere, a project with empty content is written whose ISYBAU file Leer.xml does
    // not exist; otherwise the project file itself is missing.
    const QString file = projectThere ? fCli->WriteProjekt(QStringLiteral("Leer"), QByteArray()) : fCli->Path(QStringLiteral("Fehlt.xmlprj"));
    const TRun r = fCli->Run({command, file});
    QCOMPARE(r.iExit, 2);
    QVERIFY(r.sErr.contains(QStringLiteral("existiert nicht")));
    // Nothing was created in the project's place.
    QVERIFY(!QFileInfo::exists(fCli->Path(QStringLiteral("Leer.xml"))));
}

void TestCli::stats()
{
    const QString sample = TTestEnvironment::SampleFile();
    const QString expected = QStringLiteral("Schächte: 116\nAPs: 24\nSonderbauwerke: 25\nHaltungen: 135\nLeitungen: 14\n"
                                            "Rinnen: 0\nGerinne: 0\n");
    const TRun file = fCli->Run({QStringLiteral("stats"), sample});
    QCOMPARE(file.iExit, 0);
    QCOMPARE(file.sOut, expected);
    // The same counts are expected when the sample is opened through a project file.
    const TRun project = fCli->Run({QStringLiteral("stats"), fCli->WriteProjekt(QStringLiteral("Netz"), ReadAll(sample))});
    QCOMPARE(project.iExit, 0);
    QCOMPARE(project.sOut, expected);
    // A file that is not well-formed gives exit 1, not 2: the file exists but cannot be read.
    const TRun broken = fCli->Run({QStringLiteral("stats"), shared(QStringLiteral("samples/not-well-formed/stammdaten-2017-broken.xml"))});
    QCOMPARE(broken.iExit, 1);
}

void TestCli::check_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("schema");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("firstLine"); // "" for no output
    const QString schema = shared(QStringLiteral("xsd-2013-02"));
    QTest::newRow("valid") << TTestEnvironment::SampleFile() << schema << 0 << QString();
    QTest::newRow("not well-formed") << shared(QStringLiteral("samples/not-well-formed/stammdaten-2017-broken.xml"))
                                     << schema << 1 << "9817: : ";
    QTest::newRow("another version") << shared(QStringLiteral("samples/official-2017/ISYBAU_XML-2017-Stammdaten.xml"))
                                     << schema << 1 << "Die Datei \"";
    QTest::newRow("external entities") << QStringLiteral(DRENOVA_TEST_DATA "/xml/isybau-external-entity.xml") << schema << 1
                                       << "0: : Die Datei enthält eine DOCTYPE-Deklaration mit externen Entitäten "
                                          "(geheim); sie werden nicht geladen";
    // "." holds no schema, which exits 2 with nothing on stdout.
    QTest::newRow("no schema there") << TTestEnvironment::SampleFile() << "." << 2 << QString();
}

void TestCli::check()
{
    QFETCH(QString, file);
    QFETCH(QString, schema);
    QFETCH(int, exitCode);
    QFETCH(QString, firstLine);
    const TRun r = fCli->Run({QStringLiteral("check"), file, QStringLiteral("--schema"), schema});
    QCOMPARE(r.iExit, exitCode);
    // An empty firstLine means stdout must be empty; otherwise only its start is compared.
    if (firstLine.isEmpty())
        QCOMPARE(r.sOut, QString());
    else
        QVERIFY2(r.sOut.startsWith(firstLine), qPrintable(r.sOut.left(300)));
}

void TestCli::checkRunsTheChecksOfEveryObject()
{
    QByteArray xml = ReadAll(TTestEnvironment::SampleFile());
    const QByteArray object = "<Objektbezeichnung>119001</Objektbezeichnung>";
    // The first Status after object 119001's name belongs to that object; removing it empties a
    // field its checks require.
    const qsizetype at = xml.indexOf(object);
    const qsizetype status = xml.indexOf("<Status>0</Status>", at);
    xml.remove(status, qsizetype(strlen("<Status>0</Status>")));
    const int line = int(xml.left(at).count('\n')); // the object element's own line, one above
    WriteAll(fCli->Path(QStringLiteral("netz.xml")), xml);
    const TRun r = fCli->Run({QStringLiteral("check"), fCli->Path(QStringLiteral("netz.xml")), QStringLiteral("--schema"),
                        shared(QStringLiteral("xsd-2013-02"))});
    QCOMPARE(r.iExit, 1);
    QVERIFY2(r.sOut.contains(QStringLiteral("%1: 119001: Der Status darf nicht leer sein.").arg(line)), qPrintable(r.sOut));
}

void TestCli::foreignFormatIsNeverWritten_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("format"); // "" for a file the program edits
    const QByteArray stamm = ReadAll(TTestEnvironment::SampleFile());
    QTest::newRow("official 2017 sample")
        << ReadAll(shared(QStringLiteral("samples/official-2017/ISYBAU_XML-2017-Stammdaten.xml")))
        << "das ISYBAU-Format 2017-07";
    QTest::newRow("2013") << stamm << QString();
    // The version text changes but the 2013 namespace stays, and the file counts as one the
    // program edits.
    QTest::newRow("2006 in the 2013 namespace")
        << QByteArray(stamm).replace("<Version>2013-02</Version>", "<Version>2006-10</Version>") << QString();
    QTest::newRow("unknown namespace")
        << QByteArray(stamm).replace("http://www.ofd-hannover.la/Identifikation", "http://example.org/kanal")
        << "das ISYBAU-Format 2013-02 (Namensraum \"http://example.org/kanal\")";
}

void TestCli::foreignFormatIsNeverWritten()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, format);
    const QString file = fCli->WriteProjekt(QStringLiteral("Netz"), xml);
    const QString xmlFile = fCli->Path(QStringLiteral("Netz.xml"));
    setSchemaPath(shared(QStringLiteral("xsd-2013-02")));
    // Native separators make the expected text match the path as the program prints it on every
    // platform.
    const QString reason = QStringLiteral("Die Datei \"%1\" hat %2. Drenova bearbeitet ISYBAU 2013-02; die Datei wird "
                                          "angezeigt, aber nicht verändert oder überschrieben.")
                               .arg(QDir::toNativeSeparators(xmlFile), format);

    // Foreign formats are still read: stats must succeed for every row.
    const TRun stats = fCli->Run({QStringLiteral("stats"), file});
    QCOMPARE(stats.iExit, 0);
    QVERIFY2(stats.sOut.startsWith(QStringLiteral("Schächte: 116\n")), qPrintable(stats.sOut + stats.sErr));

    const TRun check = fCli->Run({QStringLiteral("check"), xmlFile});
    if (format.isEmpty()) {
        // For an editable file, the check must not claim that the schema does not apply.
        QVERIFY2(!check.sOut.contains(QLatin1String("gilt für sie nicht")), qPrintable(check.sOut.left(300)));
    } else {
        QCOMPARE(check.iExit, 1);
        QCOMPARE(check.sOut, QStringLiteral("Die Datei \"%1\" hat %2; das Schema 2013-02 gilt für sie nicht.\n")
                                 .arg(QDir::toNativeSeparators(xmlFile), format));
    }

    const QByteArray projektBytes = ReadAll(file);
    // Both kinds of save, plain and --store-all, must refuse a foreign file in the same way.
    for (const QStringList& arguments : {QStringList{QStringLiteral("save"), file},
                                         QStringList{QStringLiteral("save"), QStringLiteral("--store-all"), file}}) {
        const TRun save = fCli->Run(arguments);
        if (format.isEmpty()) {
            // For an editable file the save must not refuse, and it leaves a backup folder;
            // continue skips the unchanged-file checks.
            QVERIFY2(!save.sErr.contains(QLatin1String("nicht verändert oder überschrieben")), qPrintable(save.sErr));
            QVERIFY(QFileInfo::exists(fCli->Path(QStringLiteral("backup"))));
            continue;
        }
        QCOMPARE(save.iExit, 1);
        QVERIFY2(save.sErr.contains(reason), qPrintable(save.sErr));
        // Both files byte-identical and no backup folder: the refused save touched nothing.
        QVERIFY(ReadAll(xmlFile) == xml);
        QVERIFY(ReadAll(file) == projektBytes);
        QVERIFY(!QFileInfo::exists(fCli->Path(QStringLiteral("backup"))));
    }
}

void TestCli::importXml_data()
{
    QTest::addColumn<QString>("foreign");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected"); // in stdout for 0, in stderr otherwise
    QTest::addColumn<QByteArray>("added");  // in the saved ISYBAU file (empty: unchanged)
    // Importing every section from the 2013 file reports each taken value on stdout and adds its
    // Kommentar.
    QTest::newRow("2013 file, all sections")
        << "samples/official-2013/ISYBAU_XML-2013-Stammdaten_Sanierung_Abnahme.xml" << QStringList{} << 0
        << "übernommen: Identifikation/Datenkollektive/Kennungen/Kollektiv/Kennung = STA01"
        << QByteArray("<Kommentar>ISYBAU XML-2013 Stammdaten mit Sanierungsdaten</Kommentar>");
    QTest::newRow("2013 file, Verwaltung only")
        << "samples/official-2013/ISYBAU_XML-2013-Stammdaten_Sanierung_Abnahme.xml"
        << QStringList{"--sections", "Verwaltung"} << 0 << "" << QByteArray();
    // A 2017 file is imported; parts that the 2013-02 format cannot hold are reported as not
    // taken.
    QTest::newRow("2017 file") << "samples/official-2017/ISYBAU_XML-2017-Stammdaten.xml" << QStringList{} << 0
                               << "nicht übernommen: Identifikation/Admindaten/Ordnungseinheiten"
                               << QByteArray("<CRSHoehe>DE_DHHN2016_NH</CRSHoehe>");
    QTest::newRow("not well-formed") << "samples/not-well-formed/stammdaten-2017-broken.xml" << QStringList{} << 1
                                     << "Zeile 9817" << QByteArray();
    // "Objekte" is not an importable section, so the arguments are rejected with exit 2.
    QTest::newRow("unknown section") << "samples/official-2017/ISYBAU_XML-2017-Stammdaten.xml"
                                     << QStringList{"--sections", "Liegenschaft,Objekte"} << 2
                                     << "Unbekannter Abschnitt Objekte." << QByteArray();
}

// The header of another file into a project with its own (the condition-data sample): the
// saved file validates, keeps its values and version, and gains what the import gave.
void TestCli::importXml()
{
    QFETCH(QString, foreign);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    QFETCH(QByteArray, added);
    // The condition-data sample serves as the project that receives the import.
    const QString sample = shared(QStringLiteral("samples/official-2013/ISYBAU_XML-2013-Zustandsdaten_DIN_EN_13508-2_AH_Abwasser.xml"));
    const QString file = fCli->WriteProjekt(QStringLiteral("Netz"), ReadAll(sample));
    setSchemaPath(shared(QStringLiteral("xsd-2013-02")));
    // The foreign file is resolved through the shared folder; the row's options are appended after
    // it.
    const TRun r = fCli->Run(QStringList{QStringLiteral("import-xml"), file, shared(foreign)} + options);
    QCOMPARE(r.iExit, exitCode);
    QVERIFY2((exitCode == 0 ? r.sOut : r.sErr).contains(expected), qPrintable(r.sOut + r.sErr));
    const QByteArray xml = ReadAll(fCli->Path(QStringLiteral("Netz.xml")));
    // On failure the ISYBAU file must equal the sample byte for byte and no backup may exist.
    if (exitCode != 0) {
        QVERIFY(xml == ReadAll(sample));
        QVERIFY(!QFileInfo::exists(fCli->Path(QStringLiteral("backup"))));
        return;
    }
    // The project keeps its own version even when the imported file is of 2017.
    QVERIFY(xml.contains("<Version>2013-02</Version>"));
    if (!added.isEmpty())
        QVERIFY(xml.contains(added));
    // Every value of the project is still there unless the import gave its element.
    const QStringList storedLines = XMLContent(fCli->Path(QStringLiteral("Netz.xml")));
    const QSet<QString> stored(storedLines.begin(), storedLines.end());
    QSet<QString> given;
    // given holds the element paths, the text before '=', that the foreign file supplies.
    for (const QString& line : XMLContent(shared(foreign)))
        given.insert(line.section(QLatin1Char('='), 0, 0));
    for (const QString& line : XMLContent(sample)) {
        // A project value may be missing only if the import supplied its path; lines under
        // /Kennungen/ must always survive, e.g. ".../Kennungen/Kollektiv/Kennung=STA01".
        const bool replaced =
            !line.contains(QLatin1String("/Kennungen/")) && given.contains(line.section(QLatin1Char('='), 0, 0));
        QVERIFY2(stored.contains(line) || replaced, qPrintable(line));
    }
}

void TestCli::deleteAndDuplicate_data()
{
    QTest::addColumn<QStringList>("arguments"); // after the project file
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected"); // in stdout for 0, in stderr otherwise
    QTest::addColumn<QString>("count");    // a line of stats afterwards; empty: the file is unchanged

    // 119004 is a manhole and a pipe; 120015SE01 a connection point and the line that ends at
    // 120015AP01.
    QTest::newRow("manhole pipes name") << QStringList{"--objekt", "119004", "--objektart", "2"} << 1
                                        << "Haltung 119003 (KnotenAblauf)" << "";
    // Deleting the connection line succeeds and stats then counts 13 instead of 14 Leitungen.
    QTest::newRow("line nothing names") << QStringList{"--objekt", "120015SE01", "--objektart", "1"} << 0
                                        << "gelöscht: 120015SE01" << "Leitungen: 13";
    QTest::newRow("answered no") << QStringList{"--objekt", "120015SE01", "--objektart", "1", "--no"} << 1
                                 << "wirklich gelöscht werden?" << "";
    // 119004 names both an edge and a node, so without --objektart the command is ambiguous and
    // exits 2.
    QTest::newRow("name of an edge and a node") << QStringList{"--objekt", "119004"} << 2 << "--objektart" << "";
    QTest::newRow("no such object") << QStringList{"--objekt", "X1"} << 2 << "gibt es im Projekt nicht" << "";
    // The copy gets the next free number, 119006, and stats then counts 117 instead of 116
    // manholes.
    QTest::newRow("duplicate a manhole")
        << QStringList{"duplicate", "--objekt", "119001", "--objektart", "2", "--set", "Schacht/Schachttiefe=2.10"} << 0
        << "dupliziert: 119001 -> 119006" << "Schächte: 117";
    // Emptying KnotenAblauf makes the checks reject the copy with exit 1, so nothing is saved.
    QTest::newRow("duplicate refused by the checks")
        << QStringList{"duplicate", "--objekt", "119001", "--objektart", "1", "--set", "Kante/KnotenAblauf="} << 1
        << "Die Kopie 119006 wurde nicht gespeichert." << "";
    // No next number can be derived from a name ending in letters and digits like this, so the
    // copy is refused.
    QTest::newRow("duplicate of a name with letters")
        << QStringList{"duplicate", "--objekt", "119004B01", "--objektart", "1"} << 1 << "keine nächste Nummer" << "";
    QTest::newRow("duplicate with an unknown field")
        << QStringList{"duplicate", "--objekt", "119001", "--objektart", "2", "--set", "Schacht/Gibtsnicht=1"} << 2
        << "Das Feld Schacht/Gibtsnicht gibt es nicht." << "";
}

void TestCli::deleteAndDuplicate()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    QFETCH(QString, count);
    // The saved file is checked against the schema: a broken reference would give exit code 1.
    setSchemaPath(shared(QStringLiteral("xsd-2013-02")));
    const QByteArray sample = ReadAll(TTestEnvironment::SampleFile());
    const QString file = fCli->WriteProjekt(QStringLiteral("Netz"), sample);
    QStringList args = arguments;
    // A row starting with "duplicate" names its command; takeFirst removes it so only options
    // follow the project file. All other rows run delete.
    const QString command = args.value(0) == QLatin1String("duplicate") ? args.takeFirst() : QStringLiteral("delete");
    const TRun r = fCli->Run(QStringList{command, file} + args);
    QCOMPARE(r.iExit, exitCode);
    QVERIFY2((exitCode == 0 ? r.sOut : r.sErr).contains(expected), qPrintable(r.sOut + r.sErr));
    const QString xml = fCli->Path(QStringLiteral("Netz.xml"));
    // An empty count means a refused command: the ISYBAU file must still equal the sample byte for
    // byte.
    if (count.isEmpty()) {
        QVERIFY(ReadAll(xml) == sample);
        return;
    }
    const TRun stats = fCli->Run({QStringLiteral("stats"), xml});
    // The expected count must be one whole line of the stats output, e.g. "Leitungen: 13".
    QVERIFY2(stats.sOut.split(QLatin1Char('\n')).contains(count), qPrintable(stats.sOut));
    // The changed file must still be valid against the schema, so a broken reference fails here.
    const TRun check = fCli->Run({QStringLiteral("check"), xml, QStringLiteral("--schema"), shared(QStringLiteral("xsd-2013-02"))});
    QVERIFY2(check.iExit == 0, qPrintable(check.sOut + check.sErr));
}

void TestCli::exportDxf_data()
{
    QTest::addColumn<QString>("projektKind"); // sample, no path, missing, unreadable, xml
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected"); // in stdout for 0, in stderr otherwise
    QTest::addColumn<QString>("written");  // the DXF file written, relative to the working folder
    QTest::newRow("beside the ISYBAU file") << "sample" << QStringList{} << 0 << "DXF-Datei" << "netz.dxf";
    QTest::newRow("--out relative to the working folder")
        << "sample" << QStringList{"--out", "plan/aus.dxf"} << 0 << "aus.dxf erzeugt" << "plan/aus.dxf";
    QTest::newRow("no ISYBAU file, no --out") << "no path" << QStringList{} << 2 << "--out muss" << "";
    QTest::newRow("no ISYBAU file, --out") << "no path" << QStringList{"--out", "leer.dxf"} << 0 << "leer.dxf"
                                           << "leer.dxf";
    QTest::newRow("target is a folder") << "sample" << QStringList{"--out", "plan"} << 2 << "ist ein Ordner" << "";
    QTest::newRow("folder missing") << "sample" << QStringList{"--out", "fehlt/aus.dxf"} << 2 << "existiert nicht"
                                    << "";
    QTest::newRow("earlier file write-protected") << "sample" << QStringList{"--out", "alt.dxf"} << 2
                                                  << "schreibgeschützt" << "";
    QTest::newRow("ISYBAU file missing") << "missing" << QStringList{} << 2 << "existiert nicht" << "";
    QTest::newRow("ISYBAU file unreadable") << "unreadable" << QStringList{} << 1 << "" << "";
    QTest::newRow("ISYBAU file instead of a project") << "xml" << QStringList{} << 2 << "Projekt-Datei" << "";
}

void TestCli::exportDxf()
{
    QFETCH(QString, projektKind);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    QFETCH(QString, written);
    // The plan folder serves both as a target folder for --out and as the folder that the "target
    // is a folder" row names.
    QVERIFY(QDir(fCli->Path()).mkpath(QStringLiteral("plan")));
    // An earlier drawing is replaced only by a complete one, a protected one never.
    QVERIFY(WriteAll(fCli->Path(QStringLiteral("alt.dxf")), "old drawing"));
    // alt.dxf is made read-only for its owner; the write-protected row must fail and leave its
    // content.
    QVERIFY(QFile::setPermissions(fCli->Path(QStringLiteral("alt.dxf")), QFileDevice::ReadOwner));
    // netz.dxf already exists beside the ISYBAU file; only the row that writes it may replace it.
    QVERIFY(WriteAll(fCli->Path(QStringLiteral("netz.dxf")), "old drawing"));
    const QByteArray sample = ReadAll(TTestEnvironment::SampleFile());
    QString file;
    if (projektKind == QLatin1String("sample"))
        file = fCli->WriteProjekt(QStringLiteral("netz"), sample);
    else if (projektKind == QLatin1String("missing"))
        file = fCli->WriteProjekt(QStringLiteral("netz"), QByteArray());
    else if (projektKind == QLatin1String("unreadable"))
        file = fCli->WriteProjekt(QStringLiteral("netz"), sample.left(sample.size() / 2));
    else if (projektKind == QLatin1String("xml"))
        file = fCli->Path(QStringLiteral("netz.xml"));
    if (projektKind == QLatin1String("xml"))
        QVERIFY(WriteAll(file, sample));
    if (projektKind == QLatin1String("no path")) {
        file = fCli->Path(QStringLiteral("leer.xmlprj"));
        // A project whose XMLFile element is empty has no ISYBAU file; the export then needs
        // --out.
        QVERIFY(WriteAll(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DRENOVA><Projekt><Name>leer</Name>"
                               "<XMLFile></XMLFile></Projekt></DRENOVA>\n"));
    }
    const TRun r = fCli->Run(QStringList{QStringLiteral("export-dxf"), file} + arguments);
    // On a wrong exit code the message shows the code and both outputs.
    QVERIFY2(r.iExit == exitCode, qPrintable(QStringLiteral("exit %1\n%2%3").arg(r.iExit).arg(r.sOut, r.sErr)));
    QVERIFY2((exitCode == 0 ? r.sOut : r.sErr).contains(expected), qPrintable(r.sOut + r.sErr));
    if (!written.isEmpty()) {
        const QByteArray dxf = ReadAll(fCli->Path(written));
        // A complete DXF starts with a SECTION group and ends with the EOF group, both with CRLF
        // line ends.
        QVERIFY(dxf.startsWith("0\r\nSECTION\r\n"));
        QVERIFY(dxf.endsWith("0\r\nEOF\r\n"));
    }
    QCOMPARE(ReadAll(fCli->Path(QStringLiteral("alt.dxf"))), QByteArray("old drawing"));
    // netz.dxf may change only in the row whose target it is.
    if (written != QLatin1String("netz.dxf"))
        QCOMPARE(ReadAll(fCli->Path(QStringLiteral("netz.dxf"))), QByteArray("old drawing"));
    // Gives the owner write access again; an earlier failing QVERIFY returns from the function
    // before this line.
    QFile::setPermissions(fCli->Path(QStringLiteral("alt.dxf")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The plan of the official sample, read back by ezdxf: no problems, the manholes and pipes on
// their layers with the sample's coordinates.
void TestCli::exportDxfOfficialSample()
{
    // execute returns the interpreter's exit code; any value other than 0 (including a failed
    // start) skips the test.
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import ezdxf")}) != 0)
        QSKIP("/usr/bin/python3 with ezdxf (python3-ezdxf) is not installed");
    const QString file = fCli->WriteProjekt(QStringLiteral("netz"), ReadAll(TTestEnvironment::SampleFile()));
    const TRun r = fCli->Run({QStringLiteral("export-dxf"), file});
    QVERIFY2(r.iExit == 0, qPrintable(r.sOut + r.sErr));
    QProcess python;
    // The DXF path follows the -c script, so the script sees it as sys.argv[1]; it prints audit
    // errors, counts per "type@layer" and every point with its coordinates.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral(R"PY(
import sys, collections
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
audit = doc.audit()
for e in auditor.errors + audit.errors:
    print('error', e.message)
counts = collections.Counter(e.dxftype() + '@' + e.dxf.layer for e in doc.modelspace())
for k in sorted(counts):
    print(k, counts[k])
for e in doc.modelspace().query('POINT'):
    print('point', e.dxf.layer, '%.3f %.3f %.3f' % tuple(e.dxf.location))
)PY"),
                  fCli->Path(QStringLiteral("netz.dxf"))});
    // Up to two minutes for reading and auditing the drawing.
    QVERIFY(python.waitForFinished(120000));
    const QString output = QString::fromUtf8(python.readAllStandardOutput());
    QVERIFY2(python.exitCode() == 0, qPrintable(python.readAllStandardError()));
    const QStringList lines = output.split(QLatin1Char('\n'));
    // Any audit or recovery error line fails the test.
    QVERIFY2(!output.contains(QLatin1String("error")), qPrintable(output));
    // 116 manholes with cover and bottom point, 135 Haltungen, 14 Leitungen (one of two edges).
    QVERIFY(lines.contains(QStringLiteral("POINT@Schacht_Knoten_Schacht_DMP 116")));
    QVERIFY(lines.contains(QStringLiteral("POINT@Schacht_Knoten_Schacht_SMP 116")));
    // 232 circles on the cover layer are two for each of the 116 manholes.
    QVERIFY(lines.contains(QStringLiteral("CIRCLE@Schacht_Knoten_Schacht_DMP 232")));
    QVERIFY(lines.contains(QStringLiteral("LINE@Haltung 135")));
    QVERIFY(lines.contains(QStringLiteral("LINE@Leitung 15")));
    // Manhole 119001 as the sample gives it.
    QVERIFY(lines.contains(QStringLiteral("point Schacht_Knoten_Schacht_DMP 32570396.311 5827963.145 38.480")));
    QVERIFY(lines.contains(QStringLiteral("point Schacht_Knoten_Schacht_SMP 32570396.421 5827963.079 37.590")));
}

// The plan of the official sample: every object with coordinates drawn, as a PNG of the
// asked size and a one-page PDF; a project draws its coordinates too.
void TestCli::plan()
{
    const QString sample = TTestEnvironment::SampleFile();
    const TRun file = fCli->Run({QStringLiteral("plan"), sample, QStringLiteral("--png"), fCli->Path(QStringLiteral("plan.png")),
                           QStringLiteral("--pdf"), fCli->Path(QStringLiteral("plan.pdf")), QStringLiteral("--size"),
                           QStringLiteral("800x500")});
    QVERIFY2(file.iExit == 0, qPrintable(file.sErr));
    // One count per kind of object drawn; the counts match those of stats for the same sample.
    QCOMPARE(file.sOut, QStringLiteral("Koord: 0\nSchacht: 116\nAP: 24\nHaltung: 135\nLeitung: 14\nRinne: 0\n"
                                       "Gerinne: 0\nBauwerk: 25\nUnbekannt: 0\n"));
    const QImage image(fCli->Path(QStringLiteral("plan.png")));
    QCOMPARE(image.size(), QSize(800, 500));
    // Something is drawn: not every pixel is the background.
    int background = 0;
    // Every fifth pixel in both directions is compared with the pixel at (400, 2), taken as the
    // background; for 800×500 that is 160 × 100 = 16000 samples.
    for (int y = 0; y < image.height(); y += 5)
        for (int x = 0; x < image.width(); x += 5)
            background += image.pixel(x, y) == image.pixel(400, 2) ? 1 : 0;
    // Fewer matches than samples means at least one sampled pixel differs from the background.
    QVERIFY(background < (image.width() / 5) * (image.height() / 5));
    QVERIFY(ReadAll(fCli->Path(QStringLiteral("plan.pdf"))).startsWith("%PDF"));

    const QString prj = fCli->WriteProjekt(QStringLiteral("Netz"), ReadAll(sample));
    // An existing file is in place; the plan must replace it with a readable image.
    WriteAll(fCli->Path(QStringLiteral("Netz.png")), "old");
    const TRun project = fCli->Run({QStringLiteral("plan"), prj, QStringLiteral("--png"), fCli->Path(QStringLiteral("Netz.png"))});
    QCOMPARE(project.iExit, 0);
    QVERIFY(project.sOut.contains(QStringLiteral("Schacht: 116\n")));
    QVERIFY(!QImage(fCli->Path(QStringLiteral("Netz.png"))).isNull());

    // The PNG's folder does not exist, so the plan cannot be written and exits 2.
    const TRun unwritable = fCli->Run({QStringLiteral("plan"), sample, QStringLiteral("--png"),
                                 fCli->Path(QStringLiteral("no/such/folder/plan.png"))});
    QCOMPARE(unwritable.iExit, 2);
    QVERIFY(unwritable.sErr.contains(QStringLiteral("kann nicht geschrieben werden")));
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
