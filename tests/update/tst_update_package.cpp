/*
 * Tests the pieces of installing an update from a local zip package. PackageVersion reads a
 * version from a file name, and FindUpdatePackage uses it to choose the newest package in a
 * folder. SafeEntryPath checks each entry name, and InstallUpdatePackage extracts a package built
 * by BuildZip over a program folder, restoring everything when any step fails. The last cases
 * cover the lock files that tell whether the program is running for a given ini file. init gives
 * each test a fresh root holding a filled program folder, and FolderPicture snapshots are compared
 * before and after each refused install.
 */
#include "common/test_env.h"
#include "update/running_lock.h"
#include "update/update_install.h"
#include "update/update_package.h"
#include "update/zip_fixture.h"
#include "update/zip_package.h"

#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// The installation the packages go over: a program, its manual, a file the packages do not
// carry and an empty folder.
void fillProgramDir(const QString& prog)
{
    // Two folders: "Doc" is partly overwritten by the good package, and "Leer" stays empty and
    // untouched.
    QDir().mkpath(prog + QStringLiteral("/Doc"));
    QDir().mkpath(prog + QStringLiteral("/Leer"));
    // The old program, made executable so a replacement can be checked for keeping that bit.
    WriteAll(prog + QStringLiteral("/Drenova"), "old program");
    QFile::setPermissions(prog + QStringLiteral("/Drenova"),
                          QFile::permissions(prog + QStringLiteral("/Drenova")) | QFileDevice::ExeOwner |
                              QFileDevice::ExeUser);
    WriteAll(prog + QStringLiteral("/Doc/Handbuch.txt"), "old manual");
    // Same content as the package carries, so it is overwritten but logged as unchanged.
    WriteAll(prog + QStringLiteral("/same.txt"), "unchanged");
    // Not in any package; it must survive every install untouched.
    WriteAll(prog + QStringLiteral("/keep.ini"), "[Mine]\nA=1\n");
}

// A complete package: files in sub-folders, umlauts in the names, a replaced program, an
// unchanged file, a larger compressed library and an empty folder.
const QByteArray csGoodPackage = R"([
  {"name": "Drenova", "data": "new program", "mode": 493},
  {"name": "Doc/"},
  {"name": "Doc/Handbuch.txt", "data": "new manual"},
  {"name": "Doc/Handbücher/Übersicht Straße.txt", "data": "Grüße aus Köln"},
  {"name": "same.txt", "data": "unchanged", "stored": true},
  {"name": "lib/libdrenova.so.11", "size": 300000},
  {"name": "Neu/", "kind": "dir"}
])";

} // namespace

class TestUpdatePackage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void packageVersion_data();
    void packageVersion();
    void findNewest_data();
    void findNewest();

    void entryNames_data();
    void entryNames();

    void goodPackage();
    void refusedPackages_data();
    void refusedPackages();
    void failedMoveRollsBack();
    void linkOutOfProgramDirRefused();

    void runningLock();
    void staleRunningLock();

private:
    // <root>/inst holds the program folder "prog" and the package "pkg.zip".
    QString inst() const { return fEnv->Root() + QStringLiteral("/inst"); }
    // The program folder, created and filled by init.
    QString prog() const { return inst() + QStringLiteral("/prog"); }
    // Where each test writes the package it installs.
    QString package() const { return inst() + QStringLiteral("/pkg.zip"); }

    std::unique_ptr<TTestEnvironment> fEnv;
};

void TestUpdatePackage::init()
{
    fEnv = std::make_unique<TTestEnvironment>();
    // The folder has to exist before fillProgramDir writes into it.
    QVERIFY(QDir().mkpath(prog()));
    fillProgramDir(prog());
}

void TestUpdatePackage::cleanup()
{
    fEnv.reset();
}

void TestUpdatePackage::packageVersion_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("sum");
    QTest::addColumn<QString>("text");
    // The sum is main × 100000 + sub × 100 + release: 11 × 100000 + 0 × 100 + 72 = 1100072, and
    // the text pads sub and release to two digits, giving "11.00.72".
    QTest::newRow("plain") << "A_11_0_72.zip" << qint64(1100072) << "11.00.72";
    QTest::newRow("upper-case extension") << "A_12_0_1.ZIP" << qint64(1200001) << "12.00.01";
    // The release part ends at the first dot, so ".beta" is dropped: 1100000 + 200 + 7 = 1100207.
    QTest::newRow("release up to the first dot")
        << "Drenova_11_2_7.beta.zip" << qint64(1100207) << "11.02.07";
    // Fields after the third are ignored.
    QTest::newRow("more fields") << "Drenova_11_0_80_x64.zip" << qint64(1100080) << "11.00.80";
    QTest::newRow("no version") << "Drenova.zip" << qint64(0) << "0.00.00";
    // A lone main part followed by the extension gives no version at all.
    QTest::newRow("only main, the dot spoils it") << "Drenova_12.zip" << qint64(0) << "0.00.00";
    // "1x" counts as 0, leaving 5 × 100 + 3 = 503, shown as "0.05.03".
    QTest::newRow("not a number counts 0") << "Drenova_1x_5_3.zip" << qint64(503) << "0.05.03";
    // "-11" counts as 0, so only the release 1 remains.
    QTest::newRow("sign is not a number") << "Drenova_-11_0_1.zip" << qint64(1) << "0.00.01";
    // A part too long to hold counts as 0, leaving the release 1.
    QTest::newRow("too long counts 0") << "Drenova_99999999999_0_1.zip" << qint64(1) << "0.00.01";
}

void TestUpdatePackage::packageVersion()
{
    QFETCH(QString, name);
    QFETCH(qint64, sum);
    QFETCH(QString, text);
    const TPackageVersion v = PackageVersion(name);
    QCOMPARE(v.Sum(), sum);
    QCOMPARE(v.Text(), text);
}

void TestUpdatePackage::findNewest_data()
{
    QTest::addColumn<QStringList>("files"); // a trailing "/" makes a folder
    QTest::addColumn<qint64>("installed");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("offered");
    // "readme.txt" has no zip extension and is never a candidate.
    const QStringList around{"A_11_0_70.zip", "A_11_0_72.zip", "A_12_0_1.zip", "readme.txt"};
    // The installed version is passed as a sum; 1100071 means 11.0.71.
    QTest::newRow("newest of three") << around << qint64(1100071) << "A_12_0_1.zip" << true;
    QTest::newRow("same version is not offered")
        << QStringList{"A_11_0_71.zip"} << qint64(1100071) << "A_11_0_71.zip" << false;
    QTest::newRow("older is not offered")
        << QStringList{"A_11_0_70.zip", "A_10_9_99.zip"} << qint64(1100071) << "A_11_0_70.zip" << false;
    QTest::newRow("upper-case extension found")
        << QStringList{"A_11_0_72.ZIP"} << qint64(1100071) << "A_11_0_72.ZIP" << true;
    QTest::newRow("folder named like a package skipped")
        << QStringList{"X_12_0_0.zip/", "A_11_0_72.zip"} << qint64(1100071) << "A_11_0_72.zip" << true;
    // A is expected although B was created first, so creation order does not settle a tie.
    QTest::newRow("first kept on a tie")
        << QStringList{"B_11_0_72.zip", "A_11_0_72.zip"} << qint64(1100071) << "A_11_0_72.zip" << true;
    QTest::newRow("name without version never offered")
        << QStringList{"Drenova.zip"} << qint64(1100071) << "Drenova.zip" << false;
    // An installed sum of 0 means the version is unknown: no search happens and nothing is chosen.
    QTest::newRow("installed version unknown: no search") << around << qint64(0) << "" << false;
    QTest::newRow("empty folder") << QStringList{} << qint64(1100071) << "" << false;
}

void TestUpdatePackage::findNewest()
{
    QFETCH(QStringList, files);
    QFETCH(qint64, installed);
    QFETCH(QString, chosen);
    QFETCH(bool, offered);
    const QString folder = fEnv->Root() + QStringLiteral("/Update");
    QDir().mkpath(folder);
    for (const QString& f : files) {
        // A trailing slash creates a folder instead of a file.
        if (f.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(folder + QLatin1Char('/') + f));
        else
            QVERIFY(WriteAll(folder + QLatin1Char('/') + f, "x"));
    }
    const TPackageSearch found = FindUpdatePackage(folder, installed);
    // A search happens exactly when the installed version is known.
    QCOMPARE(found.bSearched, installed != 0);
    QCOMPARE(found.sFileName, chosen);
    QCOMPARE(found.bOffered, offered);
}

void TestUpdatePackage::entryNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path"); // expected; empty when refused
    QTest::newRow("file") << "Drenova"
                          << "Drenova";
    QTest::newRow("sub-folders and umlauts") << "Doc/Handbücher/Übersicht.pdf"
                                             << "Doc/Handbücher/Übersicht.pdf";
    QTest::newRow("folder") << "Doc/"
                            << "Doc";
    // "." components and empty components between doubled slashes are dropped from the result.
    QTest::newRow("dot and doubled slashes dropped") << "./Doc//a.txt"
                                                     << "Doc/a.txt";
    QTest::newRow("backslash is a separator") << "Doc\\a.txt"
                                              << "Doc/a.txt";
    QTest::newRow("dot-dot") << "../evil.txt"
                             << "";
    QTest::newRow("dot-dot inside") << "Doc/../../evil.txt"
                                    << "";
    QTest::newRow("dot-dot at the end") << "Doc/.."
                                        << "";
    QTest::newRow("backslash dot-dot") << "..\\evil.txt"
                                       << "";
    QTest::newRow("backslash dot-dot inside") << "Doc\\..\\..\\evil.txt"
                                              << "";
    QTest::newRow("absolute") << "/etc/evil"
                              << "";
    QTest::newRow("absolute with backslash") << "\\Windows\\evil.dll"
                                             << "";
    // A name starting with two backslashes is refused.
    QTest::newRow("network share") << "\\\\server\\share\\evil"
                                   << "";
    QTest::newRow("drive letter") << "C:/Windows/evil.dll"
                                  << "";
    // A drive letter is refused even without a slash after it.
    QTest::newRow("drive letter, relative") << "c:evil.dll"
                                            << "";
    // A colon inside a name is refused.
    QTest::newRow("stream name") << "Drenova.exe:zone"
                                 << "";
    // A component made only of dots and blanks is refused.
    QTest::newRow("dots and blanks") << "Doc/. ./evil"
                                     << "";
    QTest::newRow("three dots") << ".../evil"
                                << "";
    // A name holding a control character such as a tab is refused.
    QTest::newRow("control character") << "Doc/a\tb"
                                       << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestUpdatePackage::entryNames()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QString refusal;
    QCOMPARE(SafeEntryPath(name, &refusal), path);
    // A refusal text is set exactly when the returned path is empty.
    QCOMPARE(refusal.isEmpty(), !path.isEmpty());
}

void TestUpdatePackage::goodPackage()
{
    // BuildZip returns an empty string on success and an error text otherwise.
    QCOMPARE(BuildZip(package(), csGoodPackage), QString());
    QList<qint64> progress;
    TInstallOptions options;
    // Progress must never report more done than the total.
    options.fnProgress = [&progress](qint64 done, qint64 total) {
        QVERIFY(done <= total);
        progress << done;
    };
    const TInstallResult r = InstallUpdatePackage(package(), prog(), options);
    QVERIFY2(r.bOk, qPrintable(r.sMessage));
    // Five files: the program, the two manuals, "same.txt" and the library; the two folder entries
    // do not count.
    QCOMPARE(r.slFiles.size(), 5);
    // Replaced are the three files that already existed, "same.txt" among them although its
    // content did not change.
    QCOMPARE(r.slReplaced, (QStringList{"Drenova", "Doc/Handbuch.txt", "same.txt"}));
    QVERIFY(!progress.isEmpty());

    QCOMPARE(ReadAll(prog() + QStringLiteral("/Drenova")), QByteArray("new program"));
    // Mode 493 is octal 0755, so the new program must stay executable.
    QVERIFY(QFileInfo(prog() + QStringLiteral("/Drenova")).isExecutable());
    QCOMPARE(ReadAll(prog() + QStringLiteral("/Doc/Handbuch.txt")), QByteArray("new manual"));
    QCOMPARE(ReadAll(prog() + QStringLiteral("/Doc/Handbücher/Übersicht Straße.txt")),
             QStringLiteral("Grüße aus Köln").toUtf8());
    // The library entry is given only by size, and the whole size must arrive.
    QCOMPARE(QFileInfo(prog() + QStringLiteral("/lib/libdrenova.so.11")).size(), 300000);
    QVERIFY(QFileInfo(prog() + QStringLiteral("/Neu")).isDir());
    // What the package does not carry stays.
    QCOMPARE(ReadAll(prog() + QStringLiteral("/keep.ini")), QByteArray("[Mine]\nA=1\n"));
    // A folder the package does not name is left in place.
    QVERIFY(QFileInfo(prog() + QStringLiteral("/Leer")).isDir());
    // The work folder is gone: beside the program folder there is only the package.
    QCOMPARE(QDir(inst()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{"pkg.zip", "prog"}));

    const QStringList log = fEnv->LogLines();
    // Matches on the end of a log line, so whatever comes before the text is ignored.
    const auto logged = [&log](const QString& text) {
        return std::any_of(log.begin(), log.end(), [&text](const QString& l) { return l.endsWith(text); });
    };
    // Each overwrite is logged with whether the content changed.
    QVERIFY(logged(QStringLiteral("Extract: Overwrite Drenova Changed yes")));
    QVERIFY(logged(QStringLiteral("Extract: Overwrite same.txt Changed no")));
}

void TestUpdatePackage::refusedPackages_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason"); // part of the message

    // The manual is stored uncompressed, so its marker text can be found and damaged in the zip
    // bytes.
    const QByteArray good = R"([{"name": "Drenova", "data": "new program"},
                                {"name": "Doc/Handbuch.txt", "data": "CRC-MARKER-CONTENT", "stored": true}])";
    // A bad entry after a good one still refuses the whole package, and the program stays as it
    // was.
    QTest::newRow("dot-dot") << QByteArray(R"([{"name": "Drenova", "data": "new"},
                                               {"name": "../evil.txt", "data": "x"}])")
                             << ""
                             << "übergeordnetes Verzeichnis";
    QTest::newRow("dot-dot in a folder")
        << QByteArray(R"([{"name": "Doc/../../evil.txt", "data": "x"}])") << ""
        << "übergeordnetes Verzeichnis";
    QTest::newRow("backslash dot-dot") << QByteArray(R"([{"name": "..\\evil.txt", "data": "x"}])") << ""
                                       << "übergeordnetes Verzeichnis";
    // The absolute target is checked at the end not to exist.
    QTest::newRow("absolute path") << QByteArray(R"([{"name": "Drenova", "data": "new"},
                                                     {"name": "/tmp/drenova-update-evil.txt", "data": "x"}])")
                                   << ""
                                   << "absolut";
    QTest::newRow("drive letter") << QByteArray(R"([{"name": "C:/evil.txt", "data": "x"}])") << ""
                                  << "Laufwerksangabe";
    QTest::newRow("symbolic link") << QByteArray(R"([{"name": "Drenova", "data": "new"},
                                                     {"name": "Doc", "kind": "symlink", "data": "/etc"}])")
                                   << ""
                                   << "symbolische Verknüpfung";
    // Names that differ only in case count as the same file.
    QTest::newRow("same file twice") << QByteArray(R"([{"name": "a.txt", "data": "1"},
                                                       {"name": "A.TXT", "data": "2"}])")
                                     << ""
                                     << "doppelt";
    // "Doc" is a file, yet "Doc/x.txt" needs it to be a folder.
    QTest::newRow("file where a folder is needed") << QByteArray(R"([{"name": "Doc", "data": "1"},
                                                                     {"name": "Doc/x.txt", "data": "2"}])")
                                                   << ""
                                                   << "Ordner";
    // The package carries a file where the installation has the folder "Leer".
    QTest::newRow("package file on a program folder")
        << QByteArray(R"([{"name": "Leer", "data": "1"}])") << ""
        << "ein Ordner";
    // "crc" damages the stored marker, "truncate" cuts the archive, "zero" writes an empty file
    // and "text" writes a plain text file.
    QTest::newRow("corrupted CRC") << good << "crc"
                                   << "Prüfsummenfehler";
    QTest::newRow("truncated archive") << good << "truncate"
                                       << "Zip-Archiv";
    QTest::newRow("empty archive") << QByteArray("[]") << ""
                                   << "keine Dateien";
    QTest::newRow("only folders") << QByteArray(R"([{"name": "Neu/", "kind": "dir"}])") << ""
                                  << "keine Dateien";
    QTest::newRow("empty file") << QByteArray() << "zero"
                                << "keine Dateien";
    QTest::newRow("not a zip file") << QByteArray() << "text"
                                    << "keine Zip-Datei";
}

void TestUpdatePackage::refusedPackages()
{
    QFETCH(QByteArray, entries);
    QFETCH(QString, damage);
    QFETCH(QString, reason);

    // Rows without entries write the raw file instead: a line of text for "text", zero bytes
    // otherwise.
    if (entries.isEmpty())
        QVERIFY(WriteAll(package(),
                         damage == QLatin1String("text") ? QByteArray("Drenova 11.0.72\n") : QByteArray()));
    else
        QCOMPARE(BuildZip(package(), entries), QString());
    QByteArray bytes = ReadAll(package());
    if (damage == QLatin1String("crc")) {
        const qsizetype at = bytes.indexOf("CRC-MARKER-CONTENT");
        QVERIFY(at > 0);
        // Overwrites the fourth character of the stored marker, so the data no longer matches its
        // checksum; the marker cannot start at 0 because a zip header comes first.
        bytes[at + 3] = 'X';
    } else if (damage == QLatin1String("truncate")) {
        // Keeps the first two thirds, for example 300 of 450 bytes, cutting off the end of the
        // archive.
        bytes.truncate(bytes.size() * 2 / 3);
    }
    // Written back in every row, even when nothing was damaged.
    QVERIFY(WriteAll(package(), bytes));

    // Snapshot of the whole install folder, the package included, to prove nothing changed.
    const QMap<QString, QByteArray> before = FolderPicture(inst());
    const TInstallResult r = InstallUpdatePackage(package(), prog());
    QVERIFY(!r.bOk);
    // A refused package also reports bRolledBack.
    QVERIFY(r.bRolledBack);
    QVERIFY2(r.sMessage.contains(reason), qPrintable(r.sMessage));
    // The message names the package file.
    QVERIFY(r.sMessage.contains(QStringLiteral("pkg.zip")));
    // Not one byte changed, nothing left beside the program folder, nothing written elsewhere.
    QCOMPARE(FolderPicture(inst()), before);
    QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/drenova-update-evil.txt")));
}

void TestUpdatePackage::failedMoveRollsBack()
{
    QCOMPARE(BuildZip(package(), csGoodPackage), QString());
    const QMap<QString, QByteArray> before = FolderPicture(inst());
    QStringList asked;
    TInstallOptions options;
    // The fourth file fails: three are in place by then, two of them replacing old ones, and
    // the folders "Doc/Handbücher" and "Neu" are new.
    options.fnBeforeReplace = [&asked](const QString& path) {
        asked << path;
        return asked.size() == 4 ? QStringLiteral("Testabbruch bei %1").arg(path) : QString();
    };
    const TInstallResult r = InstallUpdatePackage(package(), prog(), options);
    QVERIFY(!r.bOk);
    QVERIFY(r.bRolledBack);
    QCOMPARE(asked.size(), 4);
    // The fourth file reached is "same.txt".
    QVERIFY2(r.sMessage.contains(QStringLiteral("Testabbruch bei same.txt")), qPrintable(r.sMessage));
    QVERIFY(r.sMessage.contains(QStringLiteral("wiederhergestellt")));
    // After the rollback the replaced files have their old content and the new files and folders
    // are gone.
    QCOMPARE(FolderPicture(inst()), before);
}

void TestUpdatePackage::linkOutOfProgramDirRefused()
{
    // A folder of the installation that is a link to somewhere else: the package would write
    // through it out of the program folder.
    const QString outside = fEnv->Root() + QStringLiteral("/outside");
    QVERIFY(QDir().mkpath(outside));
    // "lib" in the program folder becomes a link to a folder outside it, and the package carries
    // "lib/libdrenova.so.11".
    QVERIFY(QFile::link(outside, prog() + QStringLiteral("/lib")));
    QCOMPARE(BuildZip(package(), csGoodPackage), QString());
    const QMap<QString, QByteArray> before = FolderPicture(inst());
    const TInstallResult r = InstallUpdatePackage(package(), prog());
    QVERIFY(!r.bOk);
    QVERIFY2(r.sMessage.contains(QStringLiteral("Verknüpfung")), qPrintable(r.sMessage));
    QCOMPARE(FolderPicture(inst()), before);
    // Nothing was written through the link.
    QVERIFY(QDir(outside).isEmpty());
}

void TestUpdatePackage::runningLock()
{
    // Running state is tracked per ini file, in a lock folder derived from its path.
    const QString ini = fEnv->ConfigDir() + QStringLiteral("/Drenova/Drenova.ini");
    QVERIFY(!IsDrenovaRunning(ini));
    {
        TDrenovaRunningLock first(ini);
        QVERIFY(first.IsHeld());
        // The lock file lies in a ".running" folder beside the ini file.
        QVERIFY(first.FileName().startsWith(fEnv->ConfigDir() + QStringLiteral("/Drenova/Drenova.running/")));
        {
            // A second instance gets its own lock; holding one does not block another.
            TDrenovaRunningLock second(ini);
            QVERIFY(second.IsHeld());
            QVERIFY(IsDrenovaRunning(ini));
        }
        // The first instance still runs after the second has ended.
        QVERIFY(IsDrenovaRunning(ini));
    }
    QVERIFY(!IsDrenovaRunning(ini));
    // All lock files are removed once every holder is gone.
    QVERIFY(QDir(RunningLockDir(ini)).isEmpty());
    // Another ini file is another installation.
    TDrenovaRunningLock other(fEnv->ConfigDir() + QStringLiteral("/Other/Other.ini"));
    // A lock for another ini file does not count for this one.
    QVERIFY(!IsDrenovaRunning(ini));
}

void TestUpdatePackage::staleRunningLock()
{
    // The lock of a run that crashed: its process is gone, the file is still there.
    QProcess gone;
    // This command exits at once, leaving a process id that no longer runs.
    gone.start(QStringLiteral("/bin/true"));
    QVERIFY(gone.waitForStarted());
    const qint64 pid = gone.processId();
    QVERIFY(gone.waitForFinished());
    const QString ini = fEnv->ConfigDir() + QStringLiteral("/Drenova/Drenova.ini");
    QVERIFY(QDir().mkpath(RunningLockDir(ini)));
    // A lock named after the dead process, holding its id, the program name and this host's name,
    // one per line.
    const QString stale = RunningLockDir(ini) + QStringLiteral("/%1-1.lock").arg(pid);
    QVERIFY(WriteAll(stale,
                     QByteArray::number(pid) + "\nDrenova\n" + QSysInfo::machineHostName().toUtf8() + "\n"));

    // The dead process makes the lock stale: it does not count as running, and the file is
    // removed.
    QVERIFY(!IsDrenovaRunning(ini));
    QVERIFY(!QFileInfo::exists(stale));
}

QTEST_GUILESS_MAIN(TestUpdatePackage)
#include "tst_update_package.moc"
