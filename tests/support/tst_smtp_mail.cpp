/*
 * Exercises SendMail, the background TMailSender, the stored mail settings and the address check
 * against a local TSmtpSink. Each test function gets a fresh TTestEnvironment from init, which
 * cleanup destroys again. The successful send is checked field by field as the sink's mail parser
 * read it. Each failure row expects a particular German error text and no delivered mail. The
 * settings test checks the defaults and a write/read round trip. A data table pins down which
 * addresses IsMailAddress accepts.
 */
#include "common/test_env.h"
#include "frame/log.h"
#include "support/smtp_mail.h"
#include "support/smtp_sink.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QSysInfo>
#include <QtTest>

#include <memory>

class TestSmtpMail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void sendsTheLogWithUmlauts();
    void failures_data();
    void failures();
    void senderRunsInTheBackground();
    void settingsRoundTrip();
    void addresses_data();
    void addresses();

private:
    // The default login matches the one the sinks are started with, so a plain server(port) call
    // logs in successfully.
    TMailServer server(int port, const QString& user = QStringLiteral("drenova"),
                       const QString& password = QStringLiteral("Gehéim-1")) const;

    std::unique_ptr<TTestEnvironment> fEnv;
};

void TestSmtpMail::init()
{
    // A new environment per test function keeps log files and settings from leaking between tests.
    fEnv = std::make_unique<TTestEnvironment>();
}

void TestSmtpMail::cleanup()
{
    fEnv.reset();
}

TMailServer TestSmtpMail::server(int port, const QString& user, const QString& password) const
{
    TMailServer s;
    s.sHost = QStringLiteral("127.0.0.1");
    s.iPort = port;
    s.iSecurity = msNone; // the sink has no certificate; the encrypted modes are refused below
    s.sUser = user;
    s.sPassword = password;
    s.sSender = QStringLiteral("buero@example.org");
    return s;
}

void TestSmtpMail::sendsTheLogWithUmlauts()
{
    // The sink requires this exact login, so a successful send also proves that the non-ASCII
    // password was sent correctly.
    TSmtpSink sink(QStringLiteral("smtp"), QStringLiteral("drenova"), QStringLiteral("Gehéim-1"));
    QVERIFY2(sink.Port() > 0, qPrintable(sink.Errors()));
    // These entries put non-ASCII lines of two levels into the log file that LogMailMessage
    // attaches.
    Prot0(QStringLiteral("Schacht Größe geprüft"), esErr);
    Prot0(QStringLiteral("Übergabe an Straße"), esProg);

    TMailMessage m = LogMailMessage(QStringLiteral("support@example.org, zweite@example.org"),
                                    QStringLiteral("buero@example.org"));
    m.sSubject += QStringLiteral(" – Kanalnetz Süd");
    // A file that does not exist is added to show that it is reported in slSkipped while the mail
    // still goes out.
    m.slAttachments << fEnv->Root() + QStringLiteral("/fehlt.txt");
    const TMailResult result = SendMail(server(sink.Port()), m);
    QVERIFY2(result.bOk, qPrintable(result.sError));
    QCOMPARE(result.slSkipped, QStringList{fEnv->Root() + QStringLiteral("/fehlt.txt")});

    QCOMPARE(sink.Count(), 1);
    const QJsonObject got = sink.Received(0);
    QCOMPARE(got.value(QStringLiteral("mail_from")).toString(), QStringLiteral("buero@example.org"));
    // The comma-separated recipient string becomes two RCPT TO addresses, in order.
    QCOMPARE(got.value(QStringLiteral("rcpt_tos")).toArray().toVariantList(),
             (QVariantList{QStringLiteral("support@example.org"), QStringLiteral("zweite@example.org")}));
    QCOMPARE(got.value(QStringLiteral("subject")).toString(),
             QStringLiteral("Log-File from %1 – Kanalnetz Süd").arg(QSysInfo::machineHostName()));
    QCOMPARE(got.value(QStringLiteral("from")).toString(), QStringLiteral("VORNA Log <buero@example.org>"));
    const QString body = got.value(QStringLiteral("body")).toString();
    // Each header line of the body ends in a blank followed by CRLF, as these prefixes require.
    QVERIFY2(body.startsWith(QStringLiteral("Computer %1 \r\nUser ").arg(QSysInfo::machineHostName())), qPrintable(body));
    QVERIFY2(body.contains(QStringLiteral(" \r\nLog-File %1").arg(GetProt0File())), qPrintable(body));
    const QJsonArray attachments = got.value(QStringLiteral("attachments")).toArray();
    QCOMPARE(attachments.size(), 1);
    const QJsonObject log = attachments.at(0).toObject();
    QCOMPARE(log.value(QStringLiteral("name")).toString(), QFileInfo(GetProt0File()).fileName());
    const QString logText = log.value(QStringLiteral("data")).toString();
    // The sink decodes attachments as cp1252, so these umlaut matches hold only if the log bytes
    // arrive in that encoding. The "3;" matches the level field of the esErr entry.
    QVERIFY(logText.contains(QStringLiteral("3;")));
    QVERIFY(logText.contains(QStringLiteral(";Schacht Größe geprüft\r\n")));
    QVERIFY(logText.contains(QStringLiteral(";Übergabe an Straße\r\n")));
    // The password appears nowhere in the log.
    QVERIFY(!ReadAll(GetProt0File()).contains("Geh"));
    // The server's 250 reply must appear in the environment's captured log lines.
    QVERIFY(fEnv->LogLines().join(QLatin1Char('\n')).contains(QStringLiteral("SMTP.Status: 250")));
}

void TestSmtpMail::failures_data()
{
    QTest::addColumn<QString>("sinkMode");  // "smtp", "silent" or "" (nobody listens)
    QTest::addColumn<int>("security");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("recipients");
    QTest::addColumn<QString>("error");

    const QString good = QStringLiteral("Gehéim-1");
    const QString to = QStringLiteral("support@example.org");
    // The sink requires the correct password, so "falsch" is refused at login.
    QTest::newRow("refused login") << "smtp" << int(msNone) << "falsch" << to
                                   << "hat die Anmeldung als \"drenova\" abgelehnt";
    // An empty mode makes failures() pick a port on which nothing listens.
    QTest::newRow("closed port") << "" << int(msNone) << good << to << "Keine Verbindung zum Mailserver 127.0.0.1:";
    // The sink is started without any TLS setup, so it offers no STARTTLS and does not speak TLS
    // from the first byte.
    QTest::newRow("no STARTTLS offered") << "smtp" << int(msStartTLS) << good << to
                                         << "bietet keine verschlüsselte Verbindung (STARTTLS) an";
    QTest::newRow("TLS not spoken") << "smtp" << int(msTLS) << good << to << "sichere Verbindung";
    // The silent sink accepts the connection but never greets, so the send can only end by timing
    // out.
    QTest::newRow("server never greets") << "silent" << int(msNone) << good << to << "Zeitüberschreitung";
    // The recipient carries a CRLF and a second header. The expected text also holds a CR, so only
    // its part before the CR is compared.
    QTest::newRow("header in a recipient") << "smtp" << int(msNone) << good
                                           << "support@example.org\r\nBcc: alle@example.org"
                                           << "Die Empfängeradresse \"support@example.org\r\nBcc:\" ist ungültig.";
    QTest::newRow("no recipient") << "smtp" << int(msNone) << good << "" << "Es ist kein Empfänger angegeben.";
}

void TestSmtpMail::failures()
{
    QFETCH(QString, sinkMode);
    QFETCH(int, security);
    QFETCH(QString, password);
    QFETCH(QString, recipients);
    QFETCH(QString, error);

    std::unique_ptr<TSmtpSink> sink;
    int port = 0;
    // The silent probe reports a port it holds. The probe is killed when this block ends, which
    // leaves that port closed.
    if (sinkMode.isEmpty()) {
        TSmtpSink probe(QStringLiteral("silent"));
        port = probe.Port(); // free once the probe has ended
    } else {
        sink = std::make_unique<TSmtpSink>(sinkMode, QStringLiteral("drenova"), QStringLiteral("Gehéim-1"));
        port = sink->Port();
    }
    QVERIFY(port > 0);
    TMailServer s = server(port, QStringLiteral("drenova"), password);
    s.iSecurity = TMailSecurity(security);
    TMailMessage m;
    // SenderAddress is used only when it holds an '@'; otherwise a fixed address stands in.
    m.sSender = s.SenderAddress().contains(QLatin1Char('@')) ? s.SenderAddress() : QStringLiteral("a@example.org");
    // A recipient with a line break is kept whole instead of being split, so the injected header
    // reaches the address check unchanged.
    m.slRecipients = recipients.contains(QLatin1Char('\n')) ? QStringList{recipients} : SplitRecipients(recipients);
    m.sSubject = QStringLiteral("Test");
    m.sText = QStringLiteral("Text");
    const TMailResult result = SendMail(s, m, nullptr, 3000);
    QVERIFY(!result.bOk);
    // section() keeps the text before the first CR. For rows without a CR that is the whole
    // expected message.
    QVERIFY2(result.sError.contains(error.section(QLatin1Char('\r'), 0, 0)), qPrintable(result.sError));
    // No failing case may leave a mail at a sink that was listening.
    if (sink)
        QCOMPARE(sink->Count(), 0);
}

void TestSmtpMail::senderRunsInTheBackground()
{
    // Without a user the sink needs no login, and the server below gets an empty user and password
    // to match.
    TSmtpSink sink(QStringLiteral("smtp"));
    QVERIFY(sink.Port() > 0);
    TMailSender sender;
    QSignalSpy done(&sender, &TMailSender::Finished);
    TMailMessage m = LogMailMessage(QStringLiteral("support@example.org"), QStringLiteral("buero@example.org"));
    // While a send is running, a second Start is refused.
    QVERIFY(sender.Start(server(sink.Port(), QString(), QString()), m));
    QVERIFY(sender.Running());
    QVERIFY(!sender.Start(server(sink.Port(), QString(), QString()), m));
    // Finished is awaited for up to 20 s. Only after it has been emitted does LastResult hold the
    // outcome.
    QVERIFY(done.wait(20000));
    QVERIFY2(sender.LastResult().bOk, qPrintable(sender.LastResult().sError));
    QCOMPARE(sink.Count(), 1);
}

void TestSmtpMail::settingsRoundTrip()
{
    // The defaults are read from a freshly created environment.
    fEnv->CreateEnv();
    TMailServer defaults = ReadMailServer();
    QCOMPARE(defaults.sHost, QString());
    QCOMPARE(defaults.iPort, 587);
    QCOMPARE(defaults.iSecurity, msStartTLS);
    QCOMPARE(defaults.sRecipient, QStringLiteral("support@drenova.de"));
    // With no host set, SendMail reports the missing server instead of trying to connect.
    const TMailResult none = SendMail(defaults, LogMailMessage(defaults.sRecipient, QStringLiteral("a@example.org")));
    QCOMPARE(none.sError, QStringLiteral("Es ist kein Mailserver eingestellt (Einstellungen, Diverses)."));

    // Port 465 with msTLS, and a password containing ';' and '=', check that the settings store
    // keeps such values unchanged.
    TMailServer s = server(465, QStringLiteral("drenova"), QStringLiteral("pw;mit=Sonderzeichen"));
    s.iSecurity = msTLS;
    s.sRecipient = QStringLiteral("hilfe@example.org");
    WriteMailServer(s);
    const TMailServer back = ReadMailServer();
    QCOMPARE(back.sHost, s.sHost);
    QCOMPARE(back.iPort, 465);
    QCOMPARE(back.iSecurity, msTLS);
    QCOMPARE(back.sUser, s.sUser);
    QCOMPARE(back.sPassword, s.sPassword);
    QCOMPARE(back.sSender, s.sSender);
    QCOMPARE(back.sRecipient, s.sRecipient);
    // An unreadable security value never means an unencrypted connection.
    QCOMPARE(MailSecurityOf(QStringLiteral("aus")), msStartTLS);
    // "keine" is the spelling here that yields msNone.
    QCOMPARE(MailSecurityOf(QStringLiteral("keine")), msNone);
}

void TestSmtpMail::addresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("valid");
    // Per these rows, an address needs exactly one '@' and a dot after it, and must have no blank,
    // angle bracket, line break or empty value.
    QTest::newRow("plain") << "support@drenova.de" << true;
    QTest::newRow("sub-domain and plus") << "a.b+log@mail.example.org" << true;
    QTest::newRow("no at") << "support.drenova.de" << false;
    QTest::newRow("no domain dot") << "support@localhost" << false;
    QTest::newRow("two ats") << "a@b@example.org" << false;
    QTest::newRow("blank") << "sup port@drenova.de" << false;
    QTest::newRow("angle bracket") << "<support@drenova.de>" << false;
    QTest::newRow("line break") << "a@example.org\r\nRCPT TO:<b@example.org>" << false;
    QTest::newRow("empty") << "" << false;
}

void TestSmtpMail::addresses()
{
    QFETCH(QString, address);
    QFETCH(bool, valid);
    QCOMPARE(IsMailAddress(address), valid);
}

QTEST_GUILESS_MAIN(TestSmtpMail)
#include "tst_smtp_mail.moc"
