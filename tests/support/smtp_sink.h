#pragma once

#include "common/test_env.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

// An SMTP sink on 127.0.0.1 (Debian's python3 with aiosmtpd). It takes mail for everyone,
// asks for a login when it is given one, and writes what it received, read back by Python's
// own mail parser, as JSON beside the raw message. Mode "silent" takes connections and never
// greets.
class TSmtpSink
{
public:
    TSmtpSink(const QString& mode, const QString& user = QString(), const QString& password = QString())
    {
        // Binding port 0 lets the system choose a free port. The socket is then closed so the
        // Controller can bind the same port. In "silent" mode the socket keeps listening but never
        // accepts a connection, so no greeting is ever sent. A mail's number is the count of .json
        // files already written, so the first mail is mail0. The .eml file is written before its
        // .json file. When a user is given, a login is required, and only a login and password
        // matching both arguments succeed.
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
        // The arguments after the script become sys.argv[1:5] in this order: mode, output
        // directory, user, password. An empty user leaves the login switched off.
        fProcess.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"), QString::fromUtf8(script), mode, fDir.path(), user, password});
        // If the helper does not start or does not print within the time limits, iPort stays 0,
        // and every test checks for that first.
        if (fProcess.waitForStarted(10000) && fProcess.waitForReadyRead(15000))
            iPort = fProcess.readLine().trimmed().toInt();
    }
    ~TSmtpSink()
    {
        // The helper sleeps forever, so it has to be killed. The wait reaps it before the
        // temporary directory goes away.
        fProcess.kill();
        fProcess.waitForFinished(5000);
    }

    int Port() const { return iPort; }
    // Returns whatever the helper wrote to stderr. Tests print it when Port() is 0.
    QString Errors() { return QString::fromUtf8(fProcess.readAllStandardError()); }
    // The n-th received mail as Python read it; empty when there is none.
    QJsonObject Received(int n) const
    {
        QFile f(fDir.filePath(QStringLiteral("mail%1.json").arg(n)));
        // A missing or unreadable file gives an empty object.
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
    }
    QByteArray Raw(int n) const { return ReadAll(fDir.filePath(QStringLiteral("mail%1.eml").arg(n))); }
    // Counts .json files, so a mail is counted only once its parsed form has been written.
    int Count() const { return int(QDir(fDir.path()).entryList({QStringLiteral("*.json")}).size()); }

private:
    // Declared before fProcess, so it is destroyed after the process has been killed.
    QTemporaryDir fDir;
    QProcess fProcess;
    int iPort = 0;
};

