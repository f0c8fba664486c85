/*
 * Drives SendMail and TMailSender against a local SMTP server that runs as a Python child process,
 * then checks what that server received, as parsed by Python's mail library. TSmtpSink starts the
 * server, reads from its first output line the free port it chose, and exposes the stored mails.
 * TestSmtpMail gets a fresh TTestEnvironment for every test through init and cleanup, and builds
 * connection settings with server(). The tests cover a full send of the log file with non-ASCII
 * text and a login, a table of failures matched by their German error text, the background sender,
 * settings persistence and address checks.
 */
#include "common/test_env.h"
#include "frame/log.h"
#include "mail/smtp_mail.h"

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

namespace {

// An SMTP sink on 127.0.0.1 (Debian's python3 with aiosmtpd). It takes mail for everyone,
// asks for a login when it is given one, and writes what it received, read back by Python's
// own mail parser, as JSON beside the raw message. Mode "silent" takes connections and never
// greets.
class TSmtpSink
{
public:
    // Starts python3 with the script passed by -c, followed by mode, output folder, user and
    // password. It waits up to 10 s for the start and 15 s for the first line; if either times
    // out, iPort stays 0, and the tests check Port() for that before using it.
    TSmtpSink(const QString& mode, const QString& user = QString(), const QString& password = QString())
    {
        // The script binds port 0 to get a free port and, except in silent mode, closes that
        // socket before the server binds the same port. Each mail is numbered by the count of JSON
        // files already present, and its JSON is written after the raw .eml, so a counted mail is
        // complete. A login is required only when a user is given, and attachment data is decoded
        // as cp1252.
        static const char* const script = R"PY(
import asyncio, email, email.policy, json, os, socket, sys, time
mode, out, user, password = sys.argv[1:5]
s = socket.socket()
s.bind(("127.0.0.1", 0))
port = s.getsockname()[1]
if mode == "silent":
    s.listen(5)
    print(port, flush=True)
    time.sleep(3600)
    sys.exit(0)
s.close()
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword
class Handler:
    async def handle_DATA(self, server, session, envelope):
        n = len([f for f in os.listdir(out) if f.endswith(".json")])
        raw = envelope.original_content or envelope.content
        with open(os.path.join(out, "mail%d.eml" % n), "wb") as f:
            f.write(raw)
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        body = msg.get_body(("plain",))
        data = {"mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos,
                "subject": str(msg["subject"]), "from": str(msg["from"]), "to": str(msg["to"]),
                "body": body.get_content() if body is not None else "",
                "attachments": [{"name": p.get_filename(), "type": p.get_content_type(),
                                 "data": p.get_payload(decode=True).decode("cp1252")}
                                for p in msg.iter_attachments()]}
        with open(os.path.join(out, "mail%d.json" % n), "w", encoding="utf-8") as f:
            json.dump(data, f, ensure_ascii=False)
        return "250 Message accepted for delivery"
def authenticate(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and auth_data.login.decode() == user \
         and auth_data.password.decode() == password
    return AuthResult(success=ok, handled=False)
kwargs = {}
if user:
    kwargs = dict(authenticator=authenticate, auth_require_tls=False, auth_required=True)
controller = Controller(Handler(), hostname="127.0.0.1", port=port, **kwargs)
controller.start()
print(port, flush=True)
while True:
    time.sleep(3600)
)PY";
        fProcess.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"), QString::fromUtf8(script), mode, fDir.path(), user, password});
        if (fProcess.waitForStarted(10000) && fProcess.waitForReadyRead(15000))
            iPort = fProcess.readLine().trimmed().toInt();
    }
    ~TSmtpSink()
    {
        // The script sleeps in an endless loop, so the process has to be killed rather than waited
        // for.
        fProcess.kill();
        fProcess.waitForFinished(5000);
    }

    int Port() const { return iPort; }
    // Returns what the script wrote to stderr, such as a Python import error, and is shown when
    // the port is 0.
    QString Errors() { return QString::fromUtf8(fProcess.readAllStandardError()); }
    // The n-th received mail as Python read it; empty when there is none.
    QJsonObject Received(int n) const
    {
        QFile f(fDir.filePath(QStringLiteral("mail%1.json").arg(n)));
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
    }
    QByteArray Raw(int n) const { return ReadAll(fDir.filePath(QStringLiteral("mail%1.eml").arg(n))); }
    // Counts JSON files, so a mail whose handler stopped before writing JSON is not counted.
    int Count() const { return int(QDir(fDir.path()).entryList({QStringLiteral("*.json")}).size()); }

private:
    // Declared before fProcess so the folder exists when the constructor passes its path; it is
    // deleted with the sink, taking the stored mails with it.
    QTemporaryDir fDir;
    QProcess fProcess;
    int iPort = 0;
};

} // namespace

class TestSmtpMail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init before and cleanup after every test function and every data row, so each
    // one starts with a new environment and its own log.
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
    TMailServer server(int port, const QString& user = QStringLiteral("drenova"),
                       const QString& password = QStringLiteral("Gehéim-1")) const;

    std::unique_ptr<TTestEnvironment> fEnv;
};

void TestSmtpMail::init()
{
    fEnv = std::make_unique<TTestEnvironment>();
}

void TestSmtpMail::cleanup()
{
    fEnv.reset();
}

// Builds settings for the loopback sink with a fixed sender; the default user and password are the
// ones the logging-in sinks in this file are started with.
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
    TSmtpSink sink(QStringLiteral("smtp"), QStringLiteral("drenova"), QStringLiteral("Gehéim-1"));
    QVERIFY2(sink.Port() > 0, qPrintable(sink.Errors()));
    Prot0(QStringLiteral("Schacht Größe geprüft"), esErr);
    Prot0(QStringLiteral("Übergabe an Straße"), esProg);

    // The comma-separated recipient string must become two envelope recipients, as checked below.
    TMailMessage m = LogMailMessage(QStringLiteral("support@example.org, zweite@example.org"),
                                    QStringLiteral("buero@example.org"));
    m.sSubject += QStringLiteral(" – Kanalnetz Süd");
    // A missing attachment does not stop the send; it is reported in slSkipped and left out of the
    // mail.
    m.slAttachments << fEnv->Root() + QStringLiteral("/fehlt.txt");
    const TMailResult result = SendMail(server(sink.Port()), m);
    QVERIFY2(result.bOk, qPrintable(result.sError));
    QCOMPARE(result.slSkipped, QStringList{fEnv->Root() + QStringLiteral("/fehlt.txt")});

    QCOMPARE(sink.Count(), 1);
    const QJsonObject got = sink.Received(0);
    QCOMPARE(got.value(QStringLiteral("mail_from")).toString(), QStringLiteral("buero@example.org"));
    QCOMPARE(got.value(QStringLiteral("rcpt_tos")).toArray().toVariantList(),
             (QVariantList{QStringLiteral("support@example.org"), QStringLiteral("zweite@example.org")}));
    QCOMPARE(got.value(QStringLiteral("subject")).toString(),
             QStringLiteral("Log-File from %1 – Kanalnetz Süd").arg(QSysInfo::machineHostName()));
    QCOMPARE(got.value(QStringLiteral("from")).toString(), QStringLiteral("VORNA Log <buero@example.org>"));
    const QString body = got.value(QStringLiteral("body")).toString();
    QVERIFY2(body.startsWith(QStringLiteral("Computer %1 \r\nUser ").arg(QSysInfo::machineHostName())), qPrintable(body));
    QVERIFY2(body.contains(QStringLiteral(" \r\nLog-File %1").arg(GetProt0File())), qPrintable(body));
    const QJsonArray attachments = got.value(QStringLiteral("attachments")).toArray();
    // Only the log file arrives as an attachment.
    QCOMPARE(attachments.size(), 1);
    const QJsonObject log = attachments.at(0).toObject();
    QCOMPARE(log.value(QStringLiteral("name")).toString(), QFileInfo(GetProt0File()).fileName());
    const QString logText = log.value(QStringLiteral("data")).toString();
    QVERIFY(logText.contains(QStringLiteral("3;")));
    QVERIFY(logText.contains(QStringLiteral(";Schacht Größe geprüft\r\n")));
    QVERIFY(logText.contains(QStringLiteral(";Übergabe an Straße\r\n")));
    // The password appears nowhere in the log.
    QVERIFY(!ReadAll(GetProt0File()).contains("Geh"));
    // The server's 250 reply must appear in the log as SMTP.Status.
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
    // Each error column holds part of the German message that SendMail must return; for the closed
    // port it is only a prefix, because the port number follows.
    QTest::newRow("refused login") << "smtp" << int(msNone) << "falsch" << to
                                   << "hat die Anmeldung als \"drenova\" abgelehnt";
    QTest::newRow("closed port") << "" << int(msNone) << good << to << "Keine Verbindung zum Mailserver 127.0.0.1:";
    QTest::newRow("no STARTTLS offered") << "smtp" << int(msStartTLS) << good << to
                                         << "bietet keine verschlüsselte Verbindung (STARTTLS) an";
    QTest::newRow("TLS not spoken") << "smtp" << int(msTLS) << good << to << "sichere Verbindung";
    QTest::newRow("server never greets") << "silent" << int(msNone) << good << to << "Zeitüberschreitung";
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
    // No sink runs for this row, so the connection attempt must fail.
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
    // The server's SenderAddress is used when it holds an @; otherwise a fixed fallback is used.
    m.sSender = s.SenderAddress().contains(QLatin1Char('@')) ? s.SenderAddress() : QStringLiteral("a@example.org");
    // A value with a line break is kept as one recipient, so the invalid address reaches SendMail
    // unchanged instead of being split.
    m.slRecipients = recipients.contains(QLatin1Char('\n')) ? QStringList{recipients} : SplitRecipients(recipients);
    m.sSubject = QStringLiteral("Test");
    m.sText = QStringLiteral("Text");
    // The fourth argument bounds the wait, so the silent-server row ends with a timeout error
    // rather than hanging.
    const TMailResult result = SendMail(s, m, nullptr, 3000);
    QVERIFY(!result.bOk);
    // Only the text before the first CR is required, so in the header row the check is the quoted
    // address up to its line break.
    QVERIFY2(result.sError.contains(error.section(QLatin1Char('\r'), 0, 0)), qPrintable(result.sError));
    // Every failure must happen before the sink accepts a mail.
    if (sink)
        QCOMPARE(sink->Count(), 0);
}

void TestSmtpMail::senderRunsInTheBackground()
{
    TSmtpSink sink(QStringLiteral("smtp"));
    QVERIFY(sink.Port() > 0);
    TMailSender sender;
    QSignalSpy done(&sender, &TMailSender::Finished);
    TMailMessage m = LogMailMessage(QStringLiteral("support@example.org"), QStringLiteral("buero@example.org"));
    // An empty user and password match this sink, which was started without a login.
    QVERIFY(sender.Start(server(sink.Port(), QString(), QString()), m));
    QVERIFY(sender.Running());
    // A second Start while the first send is still running is refused.
    QVERIFY(!sender.Start(server(sink.Port(), QString(), QString()), m));
    // Waits up to 20 s for Finished, after which LastResult holds the outcome.
    QVERIFY(done.wait(20000));
    QVERIFY2(sender.LastResult().bOk, qPrintable(sender.LastResult().sError));
    QCOMPARE(sink.Count(), 1);
}

void TestSmtpMail::settingsRoundTrip()
{
    fEnv->CreateEnv();
    // Read right after CreateEnv, the settings hold the defaults checked below.
    TMailServer defaults = ReadMailServer();
    QCOMPARE(defaults.sHost, QString());
    QCOMPARE(defaults.iPort, 587);
    QCOMPARE(defaults.iSecurity, msStartTLS);
    QCOMPARE(defaults.sRecipient, QStringLiteral("support@drenova.de"));
    const TMailResult none = SendMail(defaults, LogMailMessage(defaults.sRecipient, QStringLiteral("a@example.org")));
    // With no host set, SendMail fails with this message instead of trying to connect.
    QCOMPARE(none.sError, QStringLiteral("Es ist kein Mailserver eingestellt (Einstellungen, Diverses)."));

    // A semicolon and an equals sign in the password must survive the write and the read.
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
    QCOMPARE(MailSecurityOf(QStringLiteral("keine")), msNone);
}

void TestSmtpMail::addresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("valid");
    // The rows show the accepted form: exactly one @, a dot in the domain, no blanks, brackets or
    // line breaks, and not empty.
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
