/*
 * Qt test cases for TEnv, each building a fresh TTestEnvironment fixture and reading its program
 * folder, config folder and captured log lines. They check that the installed INI file is copied
 * to the user's config folder only on first start, and that startup creates folders and writes a
 * log banner. They also cover version text and sum, window position clamping against screen and
 * desktop sizes, the keys WriteEndKeys leaves in the INI file, and font lookup by index.
 */
#include "common/test_env.h"
#include "frame/environment.h"
#include "frame/log.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// The QFile is closed when it goes out of scope at the end of the helper, so the bytes are on disk
// before the caller creates the environment.
void writeFile(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Log lines are ';'-separated with the message text in a later field, so matching ';' plus the
// tail finds a message whatever the leading fields hold.
bool logHas(const QStringList& lines, const QString& tail)
{
    for (const QString& line : lines)
        if (line.endsWith(QLatin1Char(';') + tail))
            return true;
    return false;
}

} // namespace

class TestEnvironment : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstStartCopiesInstalledIniOnce();
    void createsFoldersAndLogsTheStartBanner();
    void setVersion_data();
    void setVersion();
    void clampWinPos_data();
    void clampWinPos();
    void endKeysTellTheUpdaterWhereWeLive();
    void fontsByIndex();
};

void TestEnvironment::firstStartCopiesInstalledIniOnce()
{
    TTestEnvironment env;
    const QString installed = env.ProgramDir() + QStringLiteral("/Drenova.ini");
    writeFile(installed, "[Main]\nColorStyle=Fusion\n");

    TEnv& first = env.CreateEnv();
    const QString userIni = env.ConfigDir() + QStringLiteral("/Drenova/Drenova.ini");
    QCOMPARE(first.fIniFileName, userIni);
    QCOMPARE(first.fIniFile->ReadString(QStringLiteral("Main"), QStringLiteral("ColorStyle"), QString()),
             QStringLiteral("Fusion"));
    // A single copy logs two messages with different wording; both are expected.
    QVERIFY(logHas(env.LogLines(), QStringLiteral("INI-Datei kopiert %1 --> %2").arg(installed, userIni)));
    QVERIFY(logHas(env.LogLines(), QStringLiteral("Datei kopiert: %1 -->%2").arg(installed, userIni)));

    // Second start: the installation's file changed, the user's file stays.
    env.DestroyEnv();
    writeFile(installed, "[Main]\nColorStyle=Windows\n");
    // Only lines logged after this count belong to the second start, so the copy message from the
    // first start can't satisfy the negative check.
    const int linesBefore = int(env.LogLines().size());
    TEnv& second = env.CreateEnv();
    // Still "Fusion": the existing user file is kept even though the installed file now says
    // "Windows".
    QCOMPARE(second.fIniFile->ReadString(QStringLiteral("Main"), QStringLiteral("ColorStyle"), QString()),
             QStringLiteral("Fusion"));
    const QStringList secondRun = env.LogLines().mid(linesBefore);
    QVERIFY(!logHas(secondRun, QStringLiteral("INI-Datei kopiert %1 --> %2").arg(installed, userIni)));
}

void TestEnvironment::createsFoldersAndLogsTheStartBanner()
{
    TTestEnvironment env;
    TEnv& e = env.CreateEnv();
    QVERIFY(QDir(env.ConfigDir() + QStringLiteral("/Drenova")).exists());
    QVERIFY(QDir(e.fUpdatePath).exists());
    QVERIFY(e.fUpdatePath.endsWith(QLatin1String("/Drenova/Update/")));
    QVERIFY(QDir(e.fDataPath).exists());
    QCOMPARE(e.fDataPath, env.ProgramDir() + QStringLiteral("/Data"));
    QCOMPARE(e.fProgramPath, env.ProgramDir() + QLatin1Char('/'));
    QCOMPARE(e.fProgramName, QStringLiteral("Drenova"));
    QCOMPARE(e.fMeldungsStil, msAllgemein);
    QCOMPARE(e.fButtonHeight, 33);
    QVERIFY(!e.fWinUser.isEmpty());

    const QStringList lines = env.LogLines();
    QVERIFY(lines.size() > 5);
    QCOMPARE(lines.at(0), QString()); // an empty line separates runs
    // section(';', 2) yields everything from the third field on, here a rule of 70 dashes.
    QCOMPARE(lines.at(1).section(QLatin1Char(';'), 2), QString(70, QLatin1Char('-')));
    QCOMPARE(lines.at(4).section(QLatin1Char(';'), 2), QStringLiteral("Env.Create"));
    // Each key must begin the message text of at least one banner line; QVERIFY2 reports the
    // missing key by name.
    for (const char* key : {"WindowsVersion ", "WinInstallDate ", "IpAddress ", "ComputerNetName ", "WorkGroup ",
                            "ProzName ", "SerNo C ", "MonitorCount ", "WinDir ", "AppDir ", "AppDataDir ",
                            "INI-File ", "INI-File not found ", "Global INI-File "}) {
        bool found = false;
        for (const QString& line : lines)
            found = found || line.section(QLatin1Char(';'), 2).startsWith(QLatin1String(key));
        QVERIFY2(found, key);
    }
}

void TestEnvironment::setVersion_data()
{
    QTest::addColumn<int>("main");
    QTest::addColumn<int>("sub");
    QTest::addColumn<int>("release");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("sum");
    // The sums fit main*100000 + sub*100 + release, e.g. 11*100000 + 0 + 71 = 1100071 and 9*100000
    // + 12*100 + 3 = 901203. The text leaves main unpadded and pads sub and release to two digits.
    QTest::newRow("delivered") << 11 << 0 << 71 << "11.00.71" << 1100071;
    QTest::newRow("single-digit main") << 9 << 12 << 3 << "9.12.03" << 901203;
}

void TestEnvironment::setVersion()
{
    QFETCH(int, main);
    QFETCH(int, sub);
    QFETCH(int, release);
    QFETCH(QString, text);
    QFETCH(int, sum);
    TTestEnvironment env;
    TEnv& e = env.CreateEnv();
    e.SetVersion(main, sub, release);
    QCOMPARE(e.fVersion, text);
    QCOMPARE(e.iVersionSum, sum);
}

void TestEnvironment::clampWinPos_data()
{
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<QRect>("restored");
    // Screen 1920 x 1080, desktop of two monitors 3840 wide.
    QTest::newRow("fits") << QRect(100, 100, 800, 600) << QRect(100, 100, 800, 600);
    QTest::newRow("on the second monitor") << QRect(2500, 100, 800, 600) << QRect(2500, 100, 800, 600);
    // 4000 lies beyond the 3840-wide desktop, so left is pulled back to 3038, leaving the 800-wide
    // window ending at 3838.
    QTest::newRow("monitor removed: left beyond desktop") << QRect(4000, 100, 800, 600) << QRect(3038, 100, 800, 600);
    QTest::newRow("negative left and top") << QRect(-50, -20, 800, 600) << QRect(0, 0, 800, 600);
    // Height 1500 exceeds the 1080 screen, so height becomes 1080 and top becomes 0.
    QTest::newRow("taller than screen") << QRect(10, 200, 800, 1500) << QRect(10, 0, 800, 1080);
    QTest::newRow("wider than screen") << QRect(10, 10, 2500, 600) << QRect(10, 10, 1920, 600);
    // 900 + 600 = 1500 runs past 1080, so only top moves, to 450, and the bottom ends at 1050.
    QTest::newRow("bottom below screen") << QRect(10, 900, 800, 600) << QRect(10, 450, 800, 600);
}

void TestEnvironment::clampWinPos()
{
    QFETCH(QRect, saved);
    QFETCH(QRect, restored);
    // ClampWinPos receives the saved left, top, width and height, the screen size, and the full
    // desktop width as a separate limit for left.
    const TWinPos p = ClampWinPos({saved.left(), saved.top(), saved.width(), saved.height()}, QSize(1920, 1080), 3840);
    QCOMPARE(QRect(p.iLeft, p.iTop, p.iWidth, p.iHeight), restored);
}

void TestEnvironment::endKeysTellTheUpdaterWhereWeLive()
{
    TTestEnvironment env;
    TEnv& e = env.CreateEnv();
    // The version must be set before WriteEndKeys so that ProgVersion and ProgVersionSum carry
    // 11.00.71 and 1100071.
    e.SetVersion(11, 0, 71);
    e.WriteEndKeys();
    const TVelaIniFile& ini = *e.fIniFile;
    QCOMPARE(ini.ReadString(QStringLiteral("System"), QStringLiteral("ProgVersion"), QString()), QStringLiteral("11.00.71"));
    QCOMPARE(ini.ReadInteger(QStringLiteral("System"), QStringLiteral("ProgVersionSum"), 0), 1100071);
    QCOMPARE(ini.ReadString(QStringLiteral("System"), QStringLiteral("ProgPath"), QString()), e.fProgramPath);
    QCOMPARE(ini.ReadString(QStringLiteral("Update"), QStringLiteral("UpdatePath"), QString()), e.fUpdatePath);
    QCOMPARE(ini.ReadBool(QStringLiteral("Program"), QStringLiteral("AutoUpdate"), false), true);
    QCOMPARE(ini.ReadString(QStringLiteral("Database"), QStringLiteral("SQLPath"), QString()), e.fSQLPath);
}

void TestEnvironment::fontsByIndex()
{
    TTestEnvironment env;
    TEnv& e = env.CreateEnv();
    QCOMPARE(e.GetFont(1).pointSize(), 12);
    QCOMPARE(e.GetFont(3).pointSize(), 8);
    // An index with no defined font yields the same point size as index 0.
    QCOMPARE(e.GetFont(99).pointSize(), e.GetFont(0).pointSize());
}

QTEST_MAIN(TestEnvironment)
#include "tst_environment.moc"
