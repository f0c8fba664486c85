/*
 * Builds and sends mail over SMTP through libcurl, and reads and writes the mail account in the
 * "Mail" section of the ini file. SendMail checks host, port and addresses first. BuildMailMessage
 * then assembles the whole MIME message in memory, which readMessage feeds to libcurl from a
 * TReadContext while debugLine collects the server's replies into the result. The curl outcome
 * becomes a German message for the user, and each step is written to the log. TMailSender runs
 * SendMail on a job thread and stores the result before emitting Finished, while LogMailMessage
 * fills a message with the log file and facts about this computer.
 */
#include "support/smtp_mail.h"

#include "frame/conversions.h"
#include "frame/environment.h"
#include "frame/ini_file.h"
#include "frame/log.h"
#include "frame/sysinfo.h"
#include "support/curl_session.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUuid>

#include <cstdlib>
#include <cstring>

namespace {

// The one section that ReadMailServer and WriteMailServer both use; the key names inside must
// match in the two functions.
const QString csMailSection = QStringLiteral("Mail");

// A header value on one line: line breaks in a setting must not start a header of their own.
QString oneLine(const QString& text)
{
    QString t = text;
    // Each CR and LF becomes a blank rather than being removed, so words on either side stay
    // apart; trimmed then drops the blanks at the ends.
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.trimmed();
}

// True only when every character is printable ASCII, 0x20 (blank) to 0x7E; tabs, control
// characters and anything above ASCII give false, and an empty text gives true.
bool isPlainAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

// RFC 2047: text with umlauts as a series of UTF-8 base64 encoded words.
QByteArray encodeHeaderText(const QString& text)
{
    // The text is reduced to one line first, so a plain ASCII result goes out unchanged as a
    // single header value.
    const QString t = oneLine(text);
    if (isPlainAscii(t))
        return t.toLatin1();
    QByteArray result;
    // Short pieces keep every encoded word under 75 characters and never split a character.
    for (qsizetype i = 0; i < t.size();) {
        // Twelve characters make at most 36 UTF-8 bytes, which is 48 base64 characters; with the
        // 10 of "=?UTF-8?B?" and the 2 of "?=" a word has at most 60 characters.
        qsizetype n = std::min<qsizetype>(12, t.size() - i);
        // When a piece would end on the first half of a surrogate pair, the second half is taken
        // as well, so a character outside the BMP stays in one word; at the end of the text no
        // check is needed.
        if (n < t.size() - i && t.at(i + n - 1).isHighSurrogate())
            ++n;
        // Each encoded word after the first starts on a continuation line (CR LF and a blank),
        // which header unfolding joins back.
        if (!result.isEmpty())
            result += "\r\n ";
        // Example: "Grüße" (5 characters) fits in one piece; its 7 UTF-8 bytes give 12 base64
        // characters between "=?UTF-8?B?" and "?=".
        result += "=?UTF-8?B?" + t.mid(i, n).toUtf8().toBase64() + "?=";
        i += n;
    }
    return result;
}

// Base64 of the data cut into lines of 76 characters, each ended by CR LF; the last line may be
// shorter, and empty data gives an empty result.
QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray b64 = data.toBase64();
    QByteArray result;
    // Each full 76-character line adds two bytes for CR LF, and the extra 2 covers a shorter last
    // line. Example: 200 base64 characters make lines of 76, 76 and 48, so 200 + 2 * 2 + 2 = 206
    // bytes are reserved and all are used.
    result.reserve(b64.size() + b64.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b64.size(); i += 76)
        result += b64.mid(i, 76) + "\r\n";
    return result;
}

// Quotes and backslashes are removed rather than escaped, so the name can sit between plain
// quotes; a non-ASCII name goes in as encoded words inside those quotes.
QByteArray quotedFileName(const QString& name)
{
    QString n = oneLine(name);
    n.remove(QLatin1Char('"'));
    n.remove(QLatin1Char('\\'));
    return isPlainAscii(n) ? "\"" + n.toLatin1() + "\"" : "\"" + encodeHeaderText(n) + "\"";
}

// The finished message and how far libcurl has read it; readMessage advances pos until it reaches
// data.size().
struct TReadContext
{
    QByteArray data;
    qsizetype pos = 0;
};

size_t readMessage(char* buffer, size_t size, size_t count, void* user)
{
    auto* ctx = static_cast<TReadContext*>(user);
    // size * count is the room libcurl offers; each call copies at most that much, and never more
    // than is left.
    const qsizetype n = std::min<qsizetype>(qsizetype(size * count), ctx->data.size() - ctx->pos);
    // Returning 0 tells libcurl the upload is complete.
    if (n <= 0)
        return 0;
    memcpy(buffer, ctx->data.constData() + ctx->pos, size_t(n));
    ctx->pos += n;
    return size_t(n);
}

// Only what the server says is kept: the client's lines carry the login.
int debugLine(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    // Only CURLINFO_HEADER_IN data is kept, each piece trimmed and empty pieces dropped; the
    // callback returns 0 in every case.
    if (type == CURLINFO_HEADER_IN) {
        auto* replies = static_cast<QStringList*>(user);
        const QString text = QString::fromUtf8(data, qsizetype(size)).trimmed();
        if (!text.isEmpty())
            replies->append(text);
    }
    return 0;
}

} // namespace

// The text stored in the ini file; any value other than msTLS and msNone writes "STARTTLS", which
// MailSecurityOf reads back as msStartTLS.
QString MailSecurityText(TMailSecurity security)
{
    switch (security) {
    case msTLS:
        return QStringLiteral("TLS");
    case msNone:
        return QStringLiteral("Keine");
    default:
        return QStringLiteral("STARTTLS");
    }
}

TMailSecurity MailSecurityOf(const QString& text)
{
    // Case and surrounding blanks are ignored, so " tls " reads as msTLS; empty or unknown text
    // gives msStartTLS.
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("TLS"), Qt::CaseInsensitive) == 0)
        return msTLS;
    if (t.compare(QLatin1String("Keine"), Qt::CaseInsensitive) == 0)
        return msNone;
    return msStartTLS;
}

TMailServer ReadMailServer()
{
    TMailServer server;
    // The recipient starts as the built-in default, so without an environment or ini file the
    // caller still gets a recipient, with all other fields at their defaults.
    server.sRecipient = QString::fromLatin1(csMailDefaultRecipient);
    if (!Env || !Env->fIniFile)
        return server;
    const TVelaIniFile& ini = *Env->fIniFile;
    server.sHost = ini.ReadString(csMailSection, QStringLiteral("Host"), QString()).trimmed();
    server.iPort = ini.ReadInteger(csMailSection, QStringLiteral("Port"), ciMailDefaultPort);
    // A stored port outside 1 … 65535 falls back to ciMailDefaultPort.
    if (server.iPort < 1 || server.iPort > 65535)
        server.iPort = ciMailDefaultPort;
    server.iSecurity = MailSecurityOf(ini.ReadString(csMailSection, QStringLiteral("Security"), QString()));
    server.sUser = ini.ReadString(csMailSection, QStringLiteral("User"), QString()).trimmed();
    // The password is the only value read without trimming, so blanks at its ends stay part of it;
    // WriteMailServer also writes it untrimmed.
    server.sPassword = ini.ReadString(csMailSection, QStringLiteral("Password"), QString());
    server.sSender = ini.ReadString(csMailSection, QStringLiteral("Sender"), QString()).trimmed();
    const QString recipient = ini.ReadString(csMailSection, QStringLiteral("Recipient"), QString()).trimmed();
    // An empty or missing Recipient keeps the default address instead of clearing it.
    if (!recipient.isEmpty())
        server.sRecipient = recipient;
    return server;
}

void WriteMailServer(const TMailServer& server)
{
    if (!Env || !Env->fIniFile)
        return;
    TVelaIniFile& ini = *Env->fIniFile;
    // All seven keys are written back, trimmed as ReadMailServer trims them; the port is written
    // unchecked and is only corrected on the next read.
    ini.WriteString(csMailSection, QStringLiteral("Host"), server.sHost.trimmed());
    ini.WriteInteger(csMailSection, QStringLiteral("Port"), server.iPort);
    ini.WriteString(csMailSection, QStringLiteral("Security"), MailSecurityText(server.iSecurity));
    ini.WriteString(csMailSection, QStringLiteral("User"), server.sUser.trimmed());
    ini.WriteString(csMailSection, QStringLiteral("Password"), server.sPassword);
    ini.WriteString(csMailSection, QStringLiteral("Sender"), server.sSender.trimmed());
    ini.WriteString(csMailSection, QStringLiteral("Recipient"), server.sRecipient.trimmed());
}

QStringList SplitRecipients(const QString& text)
{
    // Any run of commas, semicolons and whitespace, line breaks included, counts as one separator,
    // and empty parts are skipped, so ";;" or a trailing line break adds no empty entry.
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}

bool IsMailAddress(const QString& address)
{
    // Requires exactly one "@" with text before it, no whitespace, angle brackets, quotes,
    // parentheses, commas, semicolons, colons or backslashes anywhere, and a dot in the domain
    // that is neither its first nor its last character.
    static const QRegularExpression plain(QStringLiteral("^[^\\s<>\"(),;:@\\\\]+@[^\\s<>\"(),;:@\\\\]+\\.[^\\s<>\"(),;:@\\\\]+$"));
    return plain.match(address).hasMatch();
}

QByteArray BuildMailMessage(const TMailMessage& message, const QDateTime& date, QStringList* skipped)
{
    // A fresh UUID per message gives a new boundary each time; base64 lines never contain "-", so
    // no body line can start with the boundary's "--".
    const QByteArray boundary = "----=_Drenova_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    // The part after the first "@" of the sender, used in Message-ID; an address without "@" gives
    // an empty domain and the fixed fallback name below.
    const QByteArray domain = message.sSender.section(QLatin1Char('@'), 1).toLatin1();
    // The zone as an offset ("+0100"): a zone name means nothing to a mail program.
    const int offset = date.offsetFromUtc() / 60;
    // Example: an offset of -9000 s is -150 minutes, so the sign is "-", 150 / 60 = 2 and 150 % 60
    // = 30, which gives "-0230".
    const QByteArray zone = QStringLiteral("%1%2%3")
                                .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                                .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'))
                                .toLatin1();
    QByteArray m;
    // QLocale::c() keeps day and month names in English whatever the user's language.
    m += "Date: " + QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")).toLatin1() + zone +
         "\r\n";
    // Only the display name is encoded; the address is just reduced to one line.
    m += "From: " + encodeHeaderText(message.sSenderName) + " <" + oneLine(message.sSender).toLatin1() + ">\r\n";
    QByteArrayList to;
    for (const QString& r : message.slRecipients)
        to.append(oneLine(r).toLatin1());
    m += "To: " + to.join(", ") + "\r\n";
    m += "Subject: " + encodeHeaderText(message.sSubject) + "\r\n";
    m += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@" +
         (domain.isEmpty() ? QByteArray("drenova") : domain) + ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    // The blank line after this header ends the header block; every part below starts with "--"
    // and the boundary, and the closing boundary adds a further "--".
    m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";

    QString text = message.sText;
    // CR LF is first reduced to LF so it is not doubled, then every LF becomes CR LF. Example:
    // "a\r\nb\nc" becomes "a\r\nb\r\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    m += "--" + boundary + "\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    m += base64Lines(text.toUtf8());

    for (const QString& path : message.slAttachments) {
        QFile file(path);
        // A path that is not a regular file or cannot be opened goes into skipped and is left out;
        // the rest of the mail is still built.
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            if (skipped)
                skipped->append(path);
            continue;
        }
        const QString name = QFileInfo(path).fileName();
        // Names ending in ".LOG" in any case are marked as Windows-1252 text, and all other files
        // go out as binary data; both are base64 encoded.
        const bool log = name.endsWith(QLatin1String(".LOG"), Qt::CaseInsensitive);
        m += "--" + boundary + "\r\n";
        m += log ? QByteArray("Content-Type: text/plain; charset=windows-1252; name=" + quotedFileName(name) + "\r\n")
                 : QByteArray("Content-Type: application/octet-stream; name=" + quotedFileName(name) + "\r\n");
        m += "Content-Disposition: attachment; filename=" + quotedFileName(name) + "\r\n";
        m += "Content-Transfer-Encoding: base64\r\n\r\n";
        m += base64Lines(file.readAll());
    }
    m += "--" + boundary + "--\r\n";
    return m;
}

// Each check before libcurl returns with only sError set and nothing logged. After them a single
// blocking curl_easy_perform connects, logs in, sends the envelope and uploads the message, and
// its code decides bOk and the message for the user.
TMailResult SendMail(const TMailServer& server, const TMailMessage& message, const std::atomic<bool>* cancel,
                     int timeoutMs)
{
    TMailResult result;
    const QString host = server.sHost.trimmed();
    // A host with a "/" or a blank could not form the URL built below.
    if (host.isEmpty() || host.contains(QLatin1Char('/')) || host.contains(QLatin1Char(' '))) {
        result.sError = host.isEmpty() ? QStringLiteral("Es ist kein Mailserver eingestellt (Einstellungen, Diverses).")
                                       : QStringLiteral("Der Mailserver \"%1\" ist kein gültiger Servername.").arg(host);
        return result;
    }
    if (server.iPort < 1 || server.iPort > 65535) {
        result.sError = QStringLiteral("Der Port %1 des Mailservers ist ungültig.").arg(server.iPort);
        return result;
    }
    if (!IsMailAddress(message.sSender)) {
        result.sError = QStringLiteral("Die Absenderadresse \"%1\" ist ungültig.").arg(message.sSender);
        return result;
    }
    if (message.slRecipients.isEmpty()) {
        result.sError = QStringLiteral("Es ist kein Empfänger angegeben.");
        return result;
    }
    for (const QString& r : message.slRecipients) {
        if (!IsMailAddress(r)) {
            result.sError = QStringLiteral("Die Empfängeradresse \"%1\" ist ungültig.").arg(r);
            return result;
        }
    }

    EnsureCurl();
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.sError = QStringLiteral("Die Mail konnte nicht vorbereitet werden.");
        return result;
    }
    TReadContext ctx;
    // The message is built once, before connecting, and stamped with the current local time;
    // missing attachments go straight into result.slSkipped.
    ctx.data = BuildMailMessage(message, QDateTime::currentDateTime(), &result.slSkipped);
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(server.iSecurity == msTLS ? QStringLiteral("smtps") : QStringLiteral("smtp"), host)
                               .arg(server.iPort)
                               .toUtf8();
    const QByteArray user = server.sUser.toUtf8();
    const QByteArray password = server.sPassword.toUtf8();
    // Envelope addresses are put in angle brackets for MAIL FROM and RCPT TO.
    const QByteArray from = "<" + message.sSender.toLatin1() + ">";
    curl_slist* recipients = nullptr;
    for (const QString& r : message.slRecipients)
        recipients = curl_slist_append(recipients, ("<" + r.toLatin1() + ">").constData());
    // libcurl writes its text for a failure here, and CurlDetail reads it after the transfer.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    // Only smtp and smtps are allowed, so a host or URL cannot make libcurl use another protocol.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // With CURLUSESSL_ALL the transfer fails with CURLE_USE_SSL_FAILED instead of going on
    // unencrypted when the server offers no STARTTLS; only msNone turns encryption off.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(server.iSecurity == msNone ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    // Without a user name no login is attempted.
    if (!user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(curl, CURLOPT_READDATA, &ctx);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The same limit applies to connecting and to the whole transfer, so the send ends after
    // timeoutMs in total.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(timeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(timeoutMs));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // Verbose output must be on for libcurl to call the debug function at all.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, debugLine);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &result.slServer);
    // Progress calls must be switched on for CurlCancelCallback to see cancel while the transfer
    // runs.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CurlCancelCallback);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, cancel);
    // Certificates are verified as libcurl does by default; nothing here switches that off.

    Prot0(QStringLiteral("SMTP.Connect %s:%d (%s) ..."), {host, server.iPort, MailSecurityText(server.iSecurity)},
          esProg);
    const CURLcode code = curl_easy_perform(curl);
    // The handle and the recipient list are freed before the result is examined; errorBuffer is a
    // local array and stays readable.
    curl_easy_cleanup(curl);
    curl_slist_free_all(recipients);

    // The server greeted: the connection stood.
    if (!result.slServer.isEmpty())
        Prot0(QStringLiteral("SMTP.Connected ..."), esProg);
    // Server replies are logged after the transfer, not as they arrive, because debugLine only
    // collects them.
    for (const QString& reply : std::as_const(result.slServer))
        Prot0(QStringLiteral("SMTP.Status: %s"), {reply}, esProg);
    for (const QString& path : std::as_const(result.slSkipped))
        Prot0(QStringLiteral("SMTP: Anhang %s fehlt, nicht gesendet"), {path}, esProg);
    Prot0(QStringLiteral("SMTP.Disconnected ..."), esProg);

    const QString detail = CurlDetail(code, errorBuffer);
    const QString where = QStringLiteral("%1:%2").arg(host).arg(server.iPort);
    // Known curl codes get their own German text; any other code ends in default with libcurl's
    // detail.
    switch (code) {
    case CURLE_OK:
        result.bOk = true;
        break;
    case CURLE_COULDNT_CONNECT:
        result.sError = QStringLiteral("Keine Verbindung zum Mailserver %1 möglich.").arg(where);
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
        result.sError = QStringLiteral("Der Mailserver %1 ist nicht bekannt. Wahrscheinlich haben Sie keine "
                                       "Verbindung zum Internet.")
                            .arg(host);
        break;
    case CURLE_OPERATION_TIMEDOUT:
        result.sError = QStringLiteral("Der Mailserver %1 hat nicht rechtzeitig geantwortet (Zeitüberschreitung nach "
                                       "%2 Sekunden).")
                            .arg(where)
                            .arg(timeoutMs / 1000);
        break;
    case CURLE_LOGIN_DENIED:
        result.sError = QStringLiteral("Der Mailserver hat die Anmeldung als \"%1\" abgelehnt. Bitte prüfen Sie "
                                       "Benutzer und Passwort in den Einstellungen.")
                            .arg(server.sUser);
        break;
    case CURLE_USE_SSL_FAILED:
        Prot0(QStringLiteral("SMTP.IdSMTPTLSNotAvailable"), esErr);
        result.sError = QStringLiteral("Der Mailserver %1 bietet keine verschlüsselte Verbindung (STARTTLS) an. "
                                       "Die Mail wurde nicht gesendet.")
                            .arg(where);
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
        result.sError = QStringLiteral("Die sichere Verbindung zum Mailserver %1 kam nicht zustande (Zertifikat): %2")
                            .arg(where, detail);
        break;
    case CURLE_ABORTED_BY_CALLBACK:
        result.sError = QStringLiteral("Das Senden wurde abgebrochen.");
        break;
    default:
        // A detail beginning with "RCPT failed" is reported as a rejected recipient, and the full
        // recipient list goes to the error log.
        if (detail.startsWith(QLatin1String("RCPT failed"))) {
            Prot0(QStringLiteral("SMTP.IdSMTPFailedRecipient: %s"), {message.slRecipients.join(QStringLiteral(", "))},
                  esErr);
            result.sError = QStringLiteral("Der Mailserver hat den Empfänger abgelehnt (%1).").arg(detail);
        } else {
            result.sError = QStringLiteral("Der Mailserver hat die Mail nicht angenommen: %1").arg(detail);
        }
        break;
    }
    if (result.bOk)
        Prot0(QStringLiteral("SMTP: Mail an %s gesendet"), {message.slRecipients.join(QStringLiteral(", "))}, esProg);
    else
        Prot0(QStringLiteral("SMTP: %s (curl %d: %s)"), {result.sError, int(code), detail}, esErr);
    return result;
}

TMailMessage LogMailMessage(const QString& recipient, const QString& sender)
{
    TMailMessage m;
    const QString computer = QSysInfo::machineHostName();
    // USER is tried first and USERNAME when it is empty.
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    const QString logFile = GetProt0File();
    m.sSender = sender;
    // The recipient setting may hold several addresses; SplitRecipients turns it into the list
    // that SendMail checks one by one.
    m.slRecipients = SplitRecipients(recipient);
    m.sSubject = QStringLiteral("Log-File from %1").arg(computer);
    m.sText = QStringLiteral("Computer %1 \r\nUser %2 \r\nNet %3 \r\nWin %4 \r\nSoftware %5 \r\nVersion %6 \r\n"
                             "Log-File %7")
                  .arg(computer, user, SysInfo::IpAddress(), SysInfo::OsVersion(),
                       QCoreApplication::applicationName(),
                       VersionStr(ciVersionMain, ciVersionSub, ciVersionRelease), logFile);
    // The file attached is the one from GetProt0File, the same path the text names; when it does
    // not exist BuildMailMessage skips it.
    m.slAttachments = QStringList{logFile};
    return m;
}

TMailSender::TMailSender(QObject* parent) : QObject(parent) {}

TMailSender::~TMailSender() = default;

bool TMailSender::Start(const TMailServer& server, const TMailMessage& message)
{
    // The worker lambda copies server and message, so the job works on its own copies. SendMail
    // runs there with the job's cancel flag, and the second lambda stores the result in fLast
    // before Finished is emitted, so LastResult already holds it for connected slots. The return
    // value is that of fJob.Start.
    return fJob.Start<TMailResult>(
        this, [server, message](const std::atomic<bool>* cancel) { return SendMail(server, message, cancel); },
        [this](const TMailResult& result) {
            fLast = result;
            Q_EMIT Finished(fLast);
        });
}
