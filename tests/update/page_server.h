#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A web server on 127.0.0.1 for the update check, run by Debian's python3 (the program has no
// network module of its own, and the check must meet a real server): it answers every GET
// with one page, or with 404, or takes the request and never answers (a server that hangs).
// Every request is counted in a file.
class TPageServer
{
public:
    enum TMode { pmPage, pmNotFound, pmSilent };

    explicit TPageServer(const QByteArray& page, TMode mode = pmPage)
    {
        QFile body(fDir.filePath(QStringLiteral("page.html")));
        if (!body.open(QIODevice::WriteOnly) || body.write(page) != page.size())
            return;
        body.close();
        static const char* const script = R"PY(
import http.server, sys, time
mode, page, count = sys.argv[1], sys.argv[2], sys.argv[3]
class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def do_GET(self):
        with open(count, "a") as f:
            f.write(self.path + "\n")
        if mode == "silent":
            time.sleep(3600)
            return
        body = open(page, "rb").read() if mode == "page" else b"<html>nicht gefunden</html>"
        self.send_response(200 if mode == "page" else 404)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
)PY";
        const char* modes[] = {"page", "notfound", "silent"};
        fProcess.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"), QString::fromUtf8(script), QString::fromLatin1(modes[mode]),
                        body.fileName(), countFile()});
        if (fProcess.waitForStarted(10000) && fProcess.waitForReadyRead(10000))
            iPort = fProcess.readLine().trimmed().toInt();
    }

    ~TPageServer()
    {
        fProcess.kill();
        fProcess.waitForFinished(5000);
    }

    bool Running() const { return iPort > 0; }
    QString Url(const QString& path = QStringLiteral("/Download.html")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(iPort).arg(path);
    }
    int Requests() const
    {
        QFile f(countFile());
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
    }

    // A port on 127.0.0.1 that nobody listens on (a refused connection).
    static quint16 ClosedPort()
    {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QStringLiteral("import socket\ns = socket.socket()\n"
                                                      "s.bind(('127.0.0.1', 0))\nprint(s.getsockname()[1])")});
        p.waitForFinished(10000);
        return quint16(p.readAllStandardOutput().trimmed().toUInt());
    }

private:
    QString countFile() const { return fDir.filePath(QStringLiteral("requests.txt")); }

    QTemporaryDir fDir;
    QProcess fProcess;
    int iPort = 0;
};
