/*
 * Runs the built program as a separate process. Each run copies the executable into a fresh
 * temporary folder with its own ini file, points HOME and TMPDIR at subfolders of that folder,
 * starts it offscreen and polls its log or an output file until the program has got far enough. It
 * is then ended with SIGTERM, and the tests check that it exits normally and leaves the expected
 * user ini entries and log lines. One test checks the Schema folder beside the built program and
 * the notice for a folder without the schema.
 */
#include "common/test_env.h"
#include "frame/ini_file.h"
#include "model/xml_export.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QtTest>

// Starts the real program in an empty home and temp folder and ends it the way a desktop
// logout does (SIGTERM).
class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstStartAndSigterm();
    void buildPlacesTheSchema();
    void openFileFromCommandLine();

private:
    static void startProgram(const QDir& root, QProcess& drenova, const QStringList& args);
    static QStringList logLines(const QString& file);
};

// The log is read as Windows-1252 and split at CRLF. A log that does not exist yet gives an empty
// list, so the polling checks in the tests simply retry until their timeout.
QStringList TestStartup::logLines(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QStringDecoder("windows-1252").decode(f.readAll());
    return text.split(QStringLiteral("\r\n"));
}

// SchemaMissingNotice gives an empty string for a folder that holds the schema. For an empty
// temporary folder it gives the German notice naming that folder with native separators.
void TestStartup::buildPlacesTheSchema()
{
    // The check after saving reads the program's Schema folder; the build fills it.
    const QString dir = QStringLiteral(DRENOVA_BIN_DIR "/Schema");
    QVERIFY2(!SchemaEntryFile(dir).isEmpty(), qPrintable(dir));
    QCOMPARE(SchemaMissingNotice(dir), QString());
    for (const char* file : {"1302-metadaten.xsd", "1302-stammdaten.xsd", "1302-referenzlisten.xsd"})
        QVERIFY2(QFile::exists(dir + QLatin1Char('/') + QLatin1String(file)), file);
    QTemporaryDir empty;
    QCOMPARE(SchemaMissingNotice(empty.path()),
             QStringLiteral("Die Schemaprüfung ist ausgeschaltet: im Ordner %1 liegt kein ISYBAU-Schema 2013-02.")
                 .arg(QDir::toNativeSeparators(empty.path())));
}

// Creates prog, home and tmp under root and copies the executable into prog. The ini written
// beside it sets OpenLastProjekt=0, so the program opens only what args name.
void TestStartup::startProgram(const QDir& root, QProcess& drenova, const QStringList& args)
{
    for (const char* sub : {"prog", "home", "tmp"})
        root.mkpath(QLatin1String(sub));
    const QString exe = root.filePath(QStringLiteral("prog/Drenova"));
    QVERIFY(QFile::copy(QStringLiteral(DRENOVA_BIN_DIR "/Drenova"), exe));
    {
        QFile ini(root.filePath(QStringLiteral("prog/Drenova.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Main]\nOpenLastProjekt=0\n");
    }

    // With HOME redirected and XDG_CONFIG_HOME removed, the user ini lands under home/.config.
    // TMPDIR puts the log under tmp. Offscreen lets the main window open without a display.
    QProcessEnvironment penv = QProcessEnvironment::systemEnvironment();
    penv.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    penv.remove(QStringLiteral("XDG_CONFIG_HOME"));
    penv.insert(QStringLiteral("TMPDIR"), root.filePath(QStringLiteral("tmp")));
    penv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    drenova.setProcessEnvironment(penv);
    // Forwarding the program's stdout and stderr shows them in the test output.
    drenova.setProcessChannelMode(QProcess::ForwardedChannels);
    drenova.start(exe, args);
    QVERIFY(drenova.waitForStarted());
}

void TestStartup::openFileFromCommandLine()
{
#ifndef Q_OS_UNIX
    QSKIP("SIGTERM only exists on Unix");
#endif
    const QString sample = TTestEnvironment::SampleFile();
    if (sample.isEmpty() || !QFile::exists(sample))
        QSKIP("../shared/isybau is not there");
    QTemporaryDir dir;
    QDir root(dir.path());
    root.mkpath(QStringLiteral("daten"));
    const QString xmlFile = root.filePath(QStringLiteral("daten/Netz.xml"));
    QVERIFY(QFile::copy(sample, xmlFile));
    // These bytes are compared with the file after the run, which shows that opening the file
    // leaves it unchanged.
    QFile original(xmlFile);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();

    // "Drenova Netz.xml": the project file appears beside the ISYBAU file, which stays as it was.
    QProcess drenova;
    startProgram(root, drenova, {xmlFile});
    const QString projekt = root.filePath(QStringLiteral("daten/Netz.xmlprj"));
    // The project file is created beside the opened file with the extension xmlprj; the test polls
    // for up to 30 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(projekt), 30000);
    drenova.terminate();
    QVERIFY(drenova.waitForFinished(30000));
    QFile after(xmlFile);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);

    // "Drenova Netz.xmlprj" opens that project.
    QProcess again;
    // QFile::copy does not overwrite an existing file, so the first prog folder is moved aside
    // before startProgram copies the executable into a new one.
    root.rename(QStringLiteral("prog"), QStringLiteral("prog1"));
    startProgram(root, again, {projekt});
    // The log name carries the day of the month with two digits; on the 5th it is LOG05.LOG.
    const QString logFile = root.filePath(
        QStringLiteral("tmp/Drenova/LOG%1.LOG").arg(QDate::currentDate().day(), 2, 10, QLatin1Char('0')));
    QTRY_VERIFY_WITH_TIMEOUT(logLines(logFile).join(QLatin1Char('\n')).contains(QStringLiteral(";Projekt öffnen ") + projekt),
                             30000);
    again.terminate();
    QVERIFY(again.waitForFinished(30000));
}

void TestStartup::firstStartAndSigterm()
{
#ifndef Q_OS_UNIX
    QSKIP("SIGTERM only exists on Unix");
#endif
    QTemporaryDir dir;
    QDir root(dir.path());
    QProcess drenova;
    startProgram(root, drenova, {});

    const QString logFile = root.filePath(
        QStringLiteral("tmp/Drenova/LOG%1.LOG").arg(QDate::currentDate().day(), 2, 10, QLatin1Char('0')));
    QTRY_VERIFY_WITH_TIMEOUT(logLines(logFile).join(QLatin1Char('\n')).contains(QLatin1String(";Create frmMain")),
                             30000);
    QTest::qWait(500); // let the main window show
    drenova.terminate(); // SIGTERM
    QVERIFY(drenova.waitForFinished(30000));
    // QProcess reports a process killed by a signal as CrashExit, so NormalExit with code 0 shows
    // that SIGTERM led to an orderly shutdown.
    QCOMPARE(drenova.exitStatus(), QProcess::NormalExit);
    QCOMPARE(drenova.exitCode(), 0);

    const QString userIni = root.filePath(QStringLiteral("home/.config/Drenova/Drenova.ini"));
    QVERIFY(QFile::exists(userIni));
    const TVelaIniFile ini(userIni);
    QCOMPARE(ini.ReadString(QStringLiteral("System"), QStringLiteral("ProgVersion"), QString()), QStringLiteral("11.00.71"));
    QCOMPARE(ini.ReadInteger(QStringLiteral("System"), QStringLiteral("ProgVersionSum"), 0), 1100071);
    // These frmMain keys show that the window geometry was saved during the shutdown started by
    // SIGTERM.
    QVERIFY(ini.ValueExists(QStringLiteral("frmMain"), QStringLiteral("Left")));
    QVERIFY(ini.ValueExists(QStringLiteral("frmMain"), QStringLiteral("Height")));
    QCOMPARE(ini.ReadString(QStringLiteral("Main"), QStringLiteral("OpenLastProjekt"), QString()), QStringLiteral("0"));

    const QString log = logLines(logFile).join(QLatin1Char('\n'));
    // The log must hold each stage, from the environment to the destruction of the main window.
    for (const char* text : {";Env.Create", ";INI-Datei kopiert ", ";WindowsVersion ", ";Show Splash ...",
                             ";Create frmMain", ";Destroy frmMain"})
        QVERIFY2(log.contains(QLatin1String(text)), text);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
