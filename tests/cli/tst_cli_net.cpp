/*
 * Runs drenova-cli update-check and mail-log against local servers. TPageServer serves a download
 * page or answers 404, and TSmtpSink accepts one user and password and records each message it
 * receives. init gives every test function and every row a fresh TCliFolder, and each test writes
 * an ini pointing the CLI at these servers before running it. updateCheck compares the installed
 * version with the page's offer. mailLog checks that today's log goes out as an attachment and
 * that the password never shows in the output. usage sends bad argument lists through CheckUsage.
 */
#include "common/cli_run.h"
#include "common/test_env.h"
#include "support/smtp_sink.h"
#include "update/page_server.h"

#include <QDate>
#include <QDir>
#include <QJsonArray>
#include <QtTest>

#include <memory>

namespace {

// csSame offers the same version as the "installiert" line expected in updateCheck_data, and
// csNewer a higher patch number, in the div that holds the version.
const QByteArray csNewer = R"(<html><div id="drenovaversion"><p>11.0.72 vom 05.05.2026</p></div></html>)";
const QByteArray csSame = R"(<html><div id="drenovaversion"><p>11.0.71 vom 14.04.2026</p></div></html>)";

} // namespace

// drenova-cli update-check and mail-log, run as a user runs them: in a folder of their own,
// against a web server and an SMTP sink on 127.0.0.1.
class TestCliNet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void updateCheck_data();
    void updateCheck();
    void updateCheckReadsThePageOfTheSettings();
    void mailLog_data();
    void mailLog();
    void usage_data();
    void usage();

private:

    std::unique_ptr<TCliFolder> fCli;
};

void TestCliNet::initTestCase()
{
    QVERIFY(QFileInfo(QStringLiteral(DRENOVA_BIN_DIR "/drenova-cli")).isExecutable());
}

void TestCliNet::init()
{
    fCli = std::make_unique<TCliFolder>();
}

void TestCliNet::updateCheck_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<QString>("error");

    const QString installed = QStringLiteral("installiert: 11.0.71 vom 14.04.2026");
    // A newer offer lists installed and offered versions and ends with "Update verfügbar", with
    // exit 0.
    QTest::newRow("newer") << csNewer << int(TPageServer::pmPage) << 0
                           << QStringList{installed, "angeboten: 11.0.72 vom 05.05.2026", "Update verfügbar"} << "";
    QTest::newRow("same") << csSame << int(TPageServer::pmPage) << 0
                          << QStringList{installed, "angeboten: 11.0.71 vom 14.04.2026", "Kein Update"} << "";
    // A page with no version keeps only the installed line on stdout and ends with exit 1.
    QTest::newRow("no version on the page") << QByteArray("<html>Wartung</html>") << int(TPageServer::pmPage) << 1
                                            << QStringList{installed} << "nennt keine verfügbare Version";
    // pmNotFound makes the server answer 404, which is a failure with exit 2.
    QTest::newRow("not found") << QByteArray() << int(TPageServer::pmNotFound) << 2 << QStringList{installed}
                               << "meldet den Fehler 404";
}

void TestCliNet::updateCheck()
{
    QFETCH(QByteArray, page);
    QFETCH(int, mode);
    QFETCH(int, exitCode);
    QFETCH(QStringList, output);
    QFETCH(QString, error);
    // The mode is stored as int in the table and cast back to TPageServer::TMode here.
    TPageServer server(page, TPageServer::TMode(mode));
    QVERIFY(server.Running());
    // --url overrides the settings. updateCheckReadsThePageOfTheSettings covers the run without
    // it.
    const TRun r = fCli->Run({QStringLiteral("update-check"), QStringLiteral("--url"), server.Url()});
    QCOMPARE(r.iExit, exitCode);
    // The whole stdout is compared as a list of lines, so order and count both matter.
    QCOMPARE(r.sOut.split(QLatin1Char('\n'), Qt::SkipEmptyParts), output);
    // An empty error column requires stderr to be completely empty.
    QVERIFY2(error.isEmpty() ? r.sErr.isEmpty() : r.sErr.contains(error), qPrintable(r.sErr));
}

void TestCliNet::updateCheckReadsThePageOfTheSettings()
{
    TPageServer server(csNewer);
    QVERIFY(server.Running());
    // Without --url the page address comes from the [Update] section of the ini.
    fCli->WriteIni(QStringLiteral("[Update]\r\nURL=%1\r\n").arg(server.Url()).toUtf8());
    const TRun r = fCli->Run({QStringLiteral("update-check")});
    QCOMPARE(r.iExit, 0);
    QVERIFY(r.sOut.contains(QStringLiteral("Update verfügbar")));

    // A refused connection is a failure with its reason.
    fCli->WriteIni(
        QStringLiteral("[Update]\r\nURL=http://127.0.0.1:%1/Download.html\r\n").arg(TPageServer::ClosedPort()).toUtf8());
    const TRun refused = fCli->Run({QStringLiteral("update-check")});
    QCOMPARE(refused.iExit, 2);
    QVERIFY2(refused.sErr.contains(QStringLiteral("Keine Verbindung zum Server 127.0.0.1")), qPrintable(refused.sErr));
}

void TestCliNet::mailLog_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("withLog");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected"); // stdout for 0 and 1, stderr for 2
    QTest::addColumn<int>("received");

    // Only the password the sink is built with is accepted, so both "sent" rows use it and the
    // refused row does not.
    QTest::newRow("sent") << "Gehéim-1" << true << 0 << "gesendet an: hilfe@example.org" << 1;
    // When today's log does not exist the mail still goes out, but the exit code is 1 and stderr
    // notes the missing attachment.
    QTest::newRow("no log today: sent without it") << "Gehéim-1" << false << 1 << "gesendet an: hilfe@example.org"
                                                   << 1;
    QTest::newRow("refused login") << "falsch" << true << 2 << "Der Mailserver hat die Anmeldung als \"drenova\""
                                   << 0;
}

void TestCliNet::mailLog()
{
    QFETCH(QString, password);
    QFETCH(bool, withLog);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    QFETCH(int, received);
    // The sink's credentials are fixed; only the row's password is written into the ini, so a
    // mismatch causes a refused login.
    TSmtpSink sink(QStringLiteral("smtp"), QStringLiteral("drenova"), QStringLiteral("Gehéim-1"));
    QVERIFY2(sink.Port() > 0, qPrintable(sink.Errors()));
    fCli->WriteIni(QStringLiteral("[Mail]\r\nHost=127.0.0.1\r\nPort=%1\r\nSecurity=Keine\r\nUser=drenova\r\n"
                                  "Password=%2\r\nSender=buero@example.org\r\nRecipient=hilfe@example.org\r\n")
                       .arg(sink.Port())
                       .arg(password)
                       .toUtf8());
    // The editor's log of today.
    const QString log = fCli->Path(QStringLiteral("tmp/Drenova/LOG%1.LOG").arg(QDate::currentDate().day(), 2, 10, QLatin1Char('0')));
    if (withLog) {
        QDir().mkpath(QFileInfo(log).path());
        QVERIFY(WriteAll(log, "3;14.04.2026 09:00:00:000;Schacht S1 nicht gespeichert\r\n"));
    }
    const TRun r = fCli->Run({QStringLiteral("mail-log")});
    QCOMPARE(r.iExit, exitCode);
    QVERIFY2((exitCode == 2 ? r.sErr : r.sOut).contains(expected), qPrintable(r.sOut + r.sErr));
    // Neither stream may echo the password, not even in the refused-login message.
    QVERIFY(!(r.sOut + r.sErr).contains(QStringLiteral("Gehéim")));
    QCOMPARE(sink.Count(), received);
    if (received) {
        const QJsonObject got = sink.Received(0);
        const QJsonArray attachments = got.value(QStringLiteral("attachments")).toArray();
        // A log gives exactly one attachment with its text unchanged; without a log there is none.
        QCOMPARE(attachments.size(), withLog ? 1 : 0);
        if (withLog)
            QCOMPARE(attachments.at(0).toObject().value(QStringLiteral("data")).toString(),
                     QStringLiteral("3;14.04.2026 09:00:00:000;Schacht S1 nicht gespeichert\r\n"));
        else
            QVERIFY2(r.sErr.contains(QStringLiteral("Anhang fehlt, nicht gesendet:")), qPrintable(r.sErr));
        // In both cases the body names the log path, whether or not the file was attached.
        QVERIFY(got.value(QStringLiteral("body")).toString().contains(QStringLiteral("Log-File %1").arg(log)));
    }
}

void TestCliNet::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected");
    // --help ends with exit 0 and lists the --to option of mail-log.
    QTest::newRow("help") << QStringList{"mail-log", "--help"} << 0 << "--to ADRESSE";
    // update-check takes no file argument, so a file name is rejected with exit 2.
    QTest::newRow("a file") << QStringList{"update-check", "a.xml"} << 2 << "Der Befehl update-check nimmt keine Datei.";
    QTest::newRow("option of another command") << QStringList{"update-check", "--to", "a@example.org"} << 2
                                               << "Diese Option gehört nicht zum Befehl update-check.";
    // The fresh folder's ini has no [Mail] section, so mail-log stops with exit 2 before trying to
    // connect.
    QTest::newRow("no mail server") << QStringList{"mail-log"} << 2 << "Es ist kein Mailserver eingestellt";
}

void TestCliNet::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    fCli->CheckUsage(arguments, exitCode, expected);
}

QTEST_GUILESS_MAIN(TestCliNet)
#include "tst_cli_net.moc"
