/*
 * Checks how the editor writes an opened network file back to disk. Each test uses a TMainFixture
 * that loads given bytes as the file "Netz" and then calls SaveProjekt or SaveXMLFile. The tests
 * cover: the official samples keeping their content, one timestamped backup per save, a failed
 * write that leaves the old file and no temporary files, removal of empty namespace declarations,
 * and the schema check run after saving. Every test needs the shared isybau folder, so the whole
 * case is skipped without it.
 */
#include <QtTest>

#include "editor/main_fixture.h"
#include "frame/conversions.h"
#include "model/xml_export.h"
#include "model/xml_header.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/resource.h>

namespace {

// Folder of the schema files; the same folder is handed to the editor as its schema path where a
// test wants the check to run.
QString schemaDir()
{
    return TTestEnvironment::SharedFile(QStringLiteral("isybau/xsd-2013-02"));
}

// Runs the schema check directly against the schema's entry file and returns one text per problem,
// so an empty list means the file is valid.
QStringList validate(const QString& file)
{
    QStringList lines;
    for (const TSchemaProblem& p : CheckSchema(file, SchemaEntryFile(schemaDir())))
        lines << p.text();
    return lines;
}

// Backups sit in a "backup" folder beside the saved file; sorting by name gives time order because
// each name carries the save time to the second.
QStringList backups(const QString& xmlFile)
{
    return QDir(QFileInfo(xmlFile).path() + QStringLiteral("/backup"))
        .entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
}

} // namespace

class TestXMLSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void officialSamplesSavedUnchanged();
    void datedBackups();
    void noBackupWhenSwitchedOff();
    void failedWriteKeepsTheFile();
    void emptyNamespaceDeclarationsGo_data();
    void emptyNamespaceDeclarationsGo();
    void schemaCheckAfterSaving_data();
    void schemaCheckAfterSaving();
};

void TestXMLSave::initTestCase()
{
    // An empty shared directory means the samples and schemas are absent, and every test below
    // needs them.
    if (TTestEnvironment::SharedDir().isEmpty())
        QSKIP("../shared/isybau is not there: saving is checked on the official samples");
}

void TestXMLSave::officialSamplesSavedUnchanged()
{
    const QDir folder(TTestEnvironment::SharedFile(QStringLiteral("isybau/samples/official-2013")));
    const QStringList names = folder.entryList({QStringLiteral("*.xml")}, QDir::Files);
    QVERIFY(!names.isEmpty());
    // A fresh fixture per sample keeps the settings and messages of one sample away from the next.
    for (const QString& name : names) {
        TMainFixture f;
        f.para->sSchemaPath = schemaDir(); // checked after saving, without a word
        const QString original = folder.filePath(name);
        const QString file = f.OpenBytes(ReadAll(original), QStringLiteral("Netz"));
        // Messages from opening are cleared, so the check below sees only what saving reported.
        f.Messages().ClearMessages();
        QVERIFY2(f.frm->SaveProjekt(), qPrintable(name));
        QCOMPARE(f.Texts(), QStringList());
        // The problems are computed a second time only to list them in the failure message.
        QVERIFY2(validate(file).isEmpty(), qPrintable(name + QLatin1Char('\n') + validate(file).join('\n')));
        // The saved file must carry the same XML content as the sample, compared through
        // XMLContent rather than byte for byte.
        QVERIFY2(XMLContent(file) == XMLContent(original), qPrintable(name));
    }
}

void TestXMLSave::datedBackups()
{
    TMainFixture f;
    const QByteArray original = ReadAll(TTestEnvironment::SampleFile());
    const QString file = f.OpenBytes(original, QStringLiteral("Netz"));
    // A fixed clock makes the backup names predictable: base name, ".backup-", the date, "_" and
    // the time to the second.
    QDateTime now(QDate(2026, 3, 5), QTime(14, 7, 9));
    f.frm->fClock = [&now] { return now; };

    QVERIFY(f.frm->SaveProjekt());
    const QByteArray first = ReadAll(file);
    // One second later gives the second backup a name of its own; two saves within one second
    // would produce the same name.
    now = now.addSecs(1);
    QVERIFY(f.frm->SaveProjekt());
    // One backup per save, each holding the file as it was before.
    QCOMPARE(backups(file), (QStringList{"Netz.backup-2026-03-05_140709.xml", "Netz.backup-2026-03-05_140710.xml"}));
    const QString folder = QFileInfo(file).path() + QStringLiteral("/backup/");
    // The first backup holds the bytes as opened, the second the file as the first save wrote it,
    // so each backup is taken before the file is replaced.
    QVERIFY(ReadAll(folder + QStringLiteral("Netz.backup-2026-03-05_140709.xml")) == original);
    QVERIFY(ReadAll(folder + QStringLiteral("Netz.backup-2026-03-05_140710.xml")) == first);
}

void TestXMLSave::noBackupWhenSwitchedOff()
{
    TMainFixture f;
    // With backups switched off, not even the backup folder may be created.
    f.para->bBackUp = false;
    const QString file = f.OpenBytes(ReadAll(TTestEnvironment::SampleFile()), QStringLiteral("Netz"));
    QVERIFY(f.frm->SaveProjekt());
    QVERIFY(!QFileInfo::exists(QFileInfo(file).path() + QStringLiteral("/backup")));
}

void TestXMLSave::failedWriteKeepsTheFile()
{
    TMainFixture f;
    // Backups are off, so the size limit below hits the write of the project file itself.
    f.para->bBackUp = false;
    const QByteArray original = ReadAll(TTestEnvironment::SampleFile());
    const QString file = f.OpenBytes(original, QStringLiteral("Netz"));
    f.Messages().ClearMessages();

    // The file system refuses the write part-way, as a full disk does.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered, to 64 KiB, and the hard limit is kept so the old limit can
    // be set again. SIGXFSZ is ignored, so a write past the limit fails with an error instead of
    // ending the test process.
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit small{rlim_t(64 * 1024), limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    // The test relies on the written sample exceeding 64 KiB. The limit and the signal handler are
    // restored right after this call, so nothing else runs under them.
    const bool saved = f.frm->SaveXMLFile();
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);

    QVERIFY(!saved);
    // The old file must be intact byte for byte after the failed save.
    QVERIFY(ReadAll(file) == original);
    // Exactly one message, an error, tells the user that the previous file is kept.
    QCOMPARE(f.Messages().Messages().size(), qsizetype(1));
    QCOMPARE(f.Messages().Messages().first().typ, mtFehler);
    QVERIFY(f.Messages().Messages().first().sText.contains(QStringLiteral("Die bisherige Datei bleibt erhalten")));
    // Neither temporary nor "~" files may remain beside the file after the failure.
    QVERIFY(QDir(QFileInfo(file).path()).entryList({QStringLiteral("*.tmp*"), QStringLiteral("*~")}, QDir::Files).isEmpty());
}

void TestXMLSave::emptyNamespaceDeclarationsGo_data()
{
    QTest::addColumn<bool>("deleteEmpty");
    QTest::addColumn<bool>("writeNS");
    QTest::addColumn<bool>("removed");
    // Empty declarations go only when both settings are on; either one off keeps them.
    QTest::newRow("both settings on") << true << true << true;
    QTest::newRow("DeleteXMLNSEmpty off") << false << true << false;
    QTest::newRow("WriteXMLNS off") << true << false << false;
}

void TestXMLSave::emptyNamespaceDeclarationsGo()
{
    QFETCH(bool, deleteEmpty);
    QFETCH(bool, writeNS);
    QFETCH(bool, removed);
    TMainFixture f;
    f.para->bDeleteXMLNSEmpty = deleteEmpty;
    f.para->bWriteXMLNS = writeNS;
    // Children written by a program that did not know the namespace.
    QByteArray bytes = ReadAll(TTestEnvironment::SampleFile());
    // The replacement works on raw bytes, so it relies on these opening tags carrying no
    // attributes in the sample.
    for (const char* name : {"Version", "Admindaten", "Datenkollektive"})
        bytes.replace(QByteArray("<") + name + ">", QByteArray("<") + name + " xmlns=\"\">");
    // A deeper element gets the same empty declaration; every row expects it to survive.
    bytes.replace("<Liegenschaft>", "<Liegenschaft xmlns=\"\">");
    const QString file = f.OpenBytes(bytes, QStringLiteral("Netz"));
    QVERIFY(f.frm->SaveProjekt());
    const QByteArray written = ReadAll(file);
    QCOMPARE(written.contains("<Admindaten xmlns=\"\">"), !removed);
    QCOMPARE(written.contains("<Datenkollektive xmlns=\"\">"), !removed);
    // Deeper elements keep what they carry.
    QVERIFY(written.contains("<Liegenschaft xmlns=\"\">"));
}

void TestXMLSave::schemaCheckAfterSaving_data()
{
    QTest::addColumn<bool>("schemaThere");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("objects"); // objects named by the problems; "-" for none shown
    // "-" stands for the callback never being called, so a valid file shows no problem window at
    // all.
    QTest::newRow("valid file") << true << QString() << QString() << QStringList{"-"};
    QTest::newRow("object with a second, wrong Objektart")
        << true << "<Objektbezeichnung>119003</Objektbezeichnung>" << "<Objektbezeichnung>119003</Objektbezeichnung><Objektart>x</Objektart>"
        // … and the Haltung 119002, whose KnotenAblauf now names no valid node.
        << QStringList{"119003", "119002"};
    // Removing the Liegenschaftsnummer breaks the header, which belongs to no object, so its
    // single problem carries an empty object name.
    QTest::newRow("header without Liegenschaftsnummer")
        << true << "<Liegenschaftsnummer>1234567890</Liegenschaftsnummer>" << "" << QStringList{""};
    // A fixture folder without schema files switches the check off, so the same broken header
    // shows nothing.
    QTest::newRow("no schema files") << false << "<Liegenschaftsnummer>1234567890</Liegenschaftsnummer>" << ""
                                     << QStringList{"-"};
}

void TestXMLSave::schemaCheckAfterSaving()
{
    QFETCH(bool, schemaThere);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, objects);
    TMainFixture f;
    f.para->sSchemaPath = schemaThere ? schemaDir() : f.Dir(QStringLiteral("Schema"));
    QStringList shown;
    bool called = false;
    // The callback replaces the problem window and records each object name once, in the order the
    // problems arrive.
    f.frm->fShowSchemaProblems = [&](const QString&, const QList<TSchemaProblem>& problems) {
        called = true;
        for (const TSchemaProblem& p : problems)
            if (!shown.contains(p.sObjekt))
                shown << p.sObjekt;
    };
    QByteArray bytes = ReadAll(TTestEnvironment::SampleFile());
    // Rows with an empty "from" save the sample unchanged.
    if (!from.isEmpty())
        bytes.replace(from.toLatin1(), to.toLatin1());
    const QString file = f.OpenBytes(bytes, QStringLiteral("Netz"));
    QVERIFY(f.frm->SaveProjekt());
    // The file is saved either way (its backup shows it).
    QCOMPARE(backups(file).size(), qsizetype(1));
    QVERIFY2((called ? shown : QStringList{"-"}) == objects, qPrintable(shown.join(QLatin1Char('|'))));

    // Without a schema the user hears it once a session, not after every save.
    const auto notices = [&f] {
        int count = 0;
        for (const auto& m : f.Messages().Messages())
            count += m.sText.startsWith(QStringLiteral("Die Schemaprüfung ist ausgeschaltet: im Ordner ")) ? 1 : 0;
        return count;
    };
    // The notice comes with the first save only; the second save below must not add another.
    QCOMPARE(notices(), schemaThere ? 0 : 1);
    QVERIFY(f.frm->SaveProjekt());
    QCOMPARE(notices(), schemaThere ? 0 : 1);
}

QTEST_MAIN(TestXMLSave)
#include "tst_xml_save.moc"
