/*
 * Checks the launcher writer from two sides. DesktopExecArgument turns a program path into the
 * quoted Exec value of a desktop entry. CreateShortcut writes that entry as Isybau.desktop into a
 * target folder and returns its path, or returns an empty string and fills an error message. The
 * last test hands the written file to gio, so the quoting is proven by a real launch and not only
 * by comparing text. On Windows the file-based tests are skipped.
 */
#include <QtTest>

#include "common/test_env.h"
#include "settings/desktop_shortcut.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

class TestDesktopShortcut : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void execArgument_data();
    void execArgument();
    void writesLauncherIntoNewFolder();
    void unwritableTargetIsReported();
    void desktopStartsTheProgramInItsFolder();
};

void TestDesktopShortcut::execArgument_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    // Each row pairs a raw path with the exact Exec value: the whole path goes in double quotes,
    // while blanks and non-ASCII letters stay as they are.
    QTest::newRow("plain") << "/opt/vorna/Drenova"
                           << "\"/opt/vorna/Drenova\"";
    QTest::newRow("blank") << "/opt/Vorna Programme/Drenova"
                           << "\"/opt/Vorna Programme/Drenova\"";
    // Inside the quotes $ " ` \ take a backslash, and that backslash is doubled again by
    // the escapes of a string value.
    QTest::newRow("dollar") << "/opt/a$b/Drenova"
                            << "\"/opt/a\\\\$b/Drenova\"";
    QTest::newRow("quote") << "/opt/a\"b/Drenova"
                           << "\"/opt/a\\\\\"b/Drenova\"";
    QTest::newRow("backquote") << "/opt/a`b/Drenova"
                               << "\"/opt/a\\\\`b/Drenova\"";
    // Each backslash first becomes two inside the quotes, and each of those two is doubled again.
    // So one backslash in C:\Vorna becomes four in the stored text.
    QTest::newRow("backslash") << "C:\\Vorna\\Drenova.exe"
                               << "\"C:\\\\\\\\Vorna\\\\\\\\Drenova.exe\"";
    // A percent sign is doubled so that it is not taken as a field code of the Exec key.
    QTest::newRow("percent") << "/opt/100%/Drenova"
                             << "\"/opt/100%%/Drenova\"";
    QTest::newRow("umlaut") << "/home/jörg/Drenova"
                            << "\"/home/jörg/Drenova\"";
}

void TestDesktopShortcut::execArgument()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    // The result is compared as text, so any extra or missing escape fails the row.
    QCOMPARE(DesktopExecArgument(path), expected);
}

void TestDesktopShortcut::writesLauncherIntoNewFolder()
{
#ifdef Q_OS_WIN
    QSKIP("Windows writes shell links");
#endif
    TTestEnvironment env;
    // The test does not create this folder beforehand, so CreateShortcut has to make it together
    // with its parents.
    const QString target = env.Root() + QStringLiteral("/share/applications/Vorna");
    QString error;
    const QString file = CreateShortcut(target, QStringLiteral("/opt/Vorna Programme/Drenova"),
                                        QStringLiteral("/opt/Vorna Programme"), &error);
    QCOMPARE(file, target + QStringLiteral("/Isybau.desktop"));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The written launcher must carry the execute permission.
    QVERIFY(QFileInfo(file).isExecutable());

    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), QStringLiteral("[Desktop Entry]"));
    QVERIFY(lines.contains(QStringLiteral("Type=Application")));
    QVERIFY(lines.contains(QStringLiteral("Name=Isybau")));
    // Exec holds the quoted program path, while Path holds the working folder without quotes.
    QVERIFY(lines.contains(QStringLiteral("Exec=\"/opt/Vorna Programme/Drenova\"")));
    QVERIFY(lines.contains(QStringLiteral("Path=/opt/Vorna Programme")));

    // Writing again replaces the launcher.
    QCOMPARE(CreateShortcut(target, QStringLiteral("/opt/neu/Drenova"), QStringLiteral("/opt/neu")), file);
    QFile again(file);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QVERIFY(again.readAll().contains("Exec=\"/opt/neu/Drenova\""));
}

void TestDesktopShortcut::unwritableTargetIsReported()
{
    TTestEnvironment env;
    // A file where the folder should be: the folder cannot be made.
    const QString blocker = env.Root() + QStringLiteral("/Desktop");
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QString error;
    // The target lies below a plain file, so its folder cannot be made: the result is empty and
    // error is filled.
    QVERIFY(CreateShortcut(blocker + QStringLiteral("/sub"), QStringLiteral("/opt/Drenova"),
                           QStringLiteral("/opt"), &error)
                .isEmpty());
    QVERIFY(!error.isEmpty());
    // An empty target fails as well. The error still holds the earlier message here, so only the
    // empty result is checked.
    QVERIFY(
        CreateShortcut(QString(), QStringLiteral("/opt/Drenova"), QStringLiteral("/opt"), &error).isEmpty());
}

// A real desktop reads the launcher: gio starts the program named by Exec in the folder
// named by Path, with blanks, quotes and dollar signs in the program's path.
void TestDesktopShortcut::desktopStartsTheProgramInItsFolder()
{
#ifdef Q_OS_WIN
    QSKIP("Windows writes shell links");
#else
    // findExecutable returns an empty string when gio is not on the search path, and the test then
    // skips.
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        QSKIP("gio is not installed");
    TTestEnvironment env;
    // The folder name mixes a blank, $HOME, double quotes, backquotes and a backslash; each would
    // change or split the path if Exec quoted it wrongly.
    const QString programDir = env.Root() + QStringLiteral("/Vorna Pro $HOME \"x\" `y` back\\slash");
    QVERIFY(QDir().mkpath(programDir));
    const QString marker = env.Root() + QStringLiteral("/started.txt");
    const QString program = programDir + QStringLiteral("/Drenova");
    {
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The program only writes its working directory into the marker file, which shows whether
        // Path was honoured.
        script.write(QStringLiteral("#!/bin/sh\npwd > '%1'\n").arg(marker).toUtf8());
    }
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const QString launcher = CreateShortcut(env.Root() + QStringLiteral("/Desktop"), program, programDir);
    QVERIFY(!launcher.isEmpty());
    QProcess gioLaunch;
    gioLaunch.start(gio, {QStringLiteral("launch"), launcher});
    // Waits up to ten seconds for gio itself; a non-zero exit prints gio's error output as the
    // failure message.
    QVERIFY(gioLaunch.waitForFinished(10000));
    QVERIFY2(gioLaunch.exitCode() == 0, gioLaunch.readAllStandardError().constData());
    // The launched program runs apart from gio, so the marker is polled until it has content or
    // ten seconds pass.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(marker).size() > 0, 10000);
    QFile started(marker);
    QVERIFY(started.open(QIODevice::ReadOnly));
    // pwd must print exactly the odd folder: a mangled Exec would not start the script, and a
    // mangled Path would change the directory.
    QCOMPARE(QString::fromUtf8(started.readAll()).trimmed(), programDir);
#endif
}

QTEST_MAIN(TestDesktopShortcut)
#include "tst_desktop_shortcut.moc"
