/*
 * Fetches the update page with libcurl and reads the offered version out of it. FetchURL checks
 * the address, runs one blocking GET whose body writeBody collects up to a byte limit, and turns
 * libcurl's outcome into a German message. CheckUpdatePage hands the body to InterpretSC and
 * compares the result with IsNewerVersion to pick one of the four states. TUpdateCheck runs
 * CheckUpdatePage on its job thread and keeps the last result. The page address is read from the
 * ini file through Env, with the built-in address when that setting is empty.
 */
#include "update/update_check.h"

#include "frame/environment.h"
#include "frame/ini_file.h"
#include "frame/log.h"
#include "support/curl_session.h"

#include <QStringList>
#include <QUrl>

namespace {

// Three numbers of one to six digits, nothing else.
bool readVersionNumbers(const QString& text, TOnlineVersion& v)
{
    const QStringList fields = text.split(QLatin1Char('.'));
    if (fields.size() != 3)
        return false;
    int numbers[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const QString& f = fields.at(i);
        // The six-digit cap keeps toInt below int's range, so the conversion cannot overflow.
        if (f.isEmpty() || f.size() > 6)
            return false;
        for (QChar c : f)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        numbers[i] = f.toInt();
    }
    v.iMain = numbers[0];
    v.iSub = numbers[1];
    v.iSubSub = numbers[2];
    return true;
}

// State shared between FetchURL and writeBody. bTooLarge tells a size refusal apart from other
// write errors, which libcurl reports with the same code.
struct TWriteContext
{
    QByteArray body;
    qint64 maxBytes = 0;
    bool bTooLarge = false;
};

// libcurl calls this for each chunk it receives. Returning anything other than the chunk's byte
// count stops the transfer. With maxBytes 1048576 and 1048000 bytes already kept, a 1000-byte
// chunk is refused whole rather than cut.
size_t writeBody(char* data, size_t size, size_t count, void* user)
{
    auto* ctx = static_cast<TWriteContext*>(user);
    const qint64 n = qint64(size * count);
    if (ctx->body.size() + n > ctx->maxBytes) {
        ctx->bTooLarge = true;
        return 0; // ends the transfer with CURLE_WRITE_ERROR
    }
    ctx->body.append(data, n);
    return size_t(n);
}

// Messages name only the server; a URL without a host falls back to the whole address, minus user
// info.
QString hostOf(const QString& url)
{
    const QString host = QUrl(url).host();
    return host.isEmpty() ? ShownURL(url) : host;
}

} // namespace

QString ShownURL(const QString& url)
{
    const QUrl parsed(url);
    // An address that QUrl cannot parse is shown as it was given.
    return parsed.isValid() ? parsed.toDisplayString(QUrl::RemoveUserInfo) : url;
}

QString UpdatePageURL()
{
    const QString url = Env && Env->fIniFile ? Env->fIniFile->ReadString(QStringLiteral("Update"),
                                                                         QStringLiteral("URL"), QString())
                                             : QString();
    // An address of only blanks counts as not set. The trimmed form is what gets returned.
    return url.trimmed().isEmpty() ? QString::fromLatin1(csUpdateDefaultURL) : url.trimmed();
}

void SetUpdatePageURL(const QString& url)
{
    if (Env && Env->fIniFile)
        Env->fIniFile->WriteString(QStringLiteral("Update"), QStringLiteral("URL"), url.trimmed());
}

QString TOnlineVersion::Text() const
{
    // %1 to %3 are filled in order, so 11, 0, 72 becomes "11.0.72".
    return QStringLiteral("%1.%2.%3").arg(iMain).arg(iSub).arg(iSubSub);
}

TOnlineVersion InterpretSC(const QString& page, const QString& id)
{
    TOnlineVersion result;
    if (id.isEmpty())
        return result;
    // Blanks and line breaks are layout of the page; "11.0.72 vom 05.05.2026" reads the same
    // as "11.0.72vom05.05.2026".
    QString text;
    text.reserve(page.size());
    for (QChar c : page)
        if (!c.isSpace())
            text.append(c);
    // The marker is searched for in the blank-free text, so the id itself must not contain blanks.
    const qsizetype marker = text.indexOf(id);
    if (marker < 0)
        return result;
    // The +2 skips the closing quote and the '>' after the id. For `<div
    // id="drenovaversion"><p>11.0.72 vom …</p></div>`, with blanks removed, part starts at "<p>".
    // The cuts below leave "11.0.72vom…", the text before "vom" becomes the version, and the text
    // after it becomes sDate.
    QString part = text.mid(marker + id.size() + 2, 50);
    if (const qsizetype end = part.indexOf(QLatin1String("</div>")); end >= 0)
        part.truncate(end);
    if (const qsizetype p = part.indexOf(QLatin1String("<p>")); p >= 0)
        part = part.mid(p + 3);
    if (const qsizetype end = part.indexOf(QLatin1String("</p>")); end >= 0)
        part.truncate(end);
    const qsizetype vom = part.indexOf(QLatin1String("vom"));
    if (vom < 0)
        return result;
    // A fresh object is returned so that numbers read before a failing field never leave the
    // function.
    if (!readVersionNumbers(part.left(vom), result))
        return TOnlineVersion();
    QString date = part.mid(vom + 3, 50);
    if (const qsizetype tag = date.indexOf(QLatin1Char('<')); tag >= 0)
        date.truncate(tag);
    result.sDate = date;
    result.bValid = true;
    return result;
}

// The comparison is lexicographic. Against a running 11.0.70, an offered 11.0.72 is newer. An
// offered 11.1.0 is newer than a running 11.0.99 because sub decides first. An equal version is
// not newer.
bool IsNewerVersion(const TOnlineVersion& online, int main, int sub, int subSub)
{
    if (!online.bValid)
        return false;
    if (online.iMain != main)
        return online.iMain > main;
    if (online.iSub != sub)
        return online.iSub > sub;
    return online.iSubSub > subSub;
}

TFetchResult FetchURL(const QString& url, const std::atomic<bool>* cancel, int connectTimeoutMs,
                      int totalTimeoutMs, qint64 maxBytes)
{
    TFetchResult result;
    // StrictMode plus the scheme and host checks rule out any other protocol or a host-less
    // address before libcurl is touched.
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        result.sError =
            QStringLiteral("Die Adresse \"%1\" ist keine gültige http- oder https-Adresse.").arg(ShownURL(url));
        return result;
    }
    EnsureCurl();
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.sError = QStringLiteral("Die Internetverbindung konnte nicht vorbereitet werden.");
        return result;
    }
    TWriteContext ctx;
    ctx.maxBytes = maxBytes;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray urlBytes = parsed.toEncoded();
    const QByteArray agent = QStringLiteral("Drenova/%1.%2.%3 (update check)")
                                 .arg(ciVersionMain)
                                 .arg(ciVersionSub)
                                 .arg(ciVersionRelease)
                                 .toLatin1();
    curl_easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are held to the same two protocols as the first request.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // With NOSIGNAL, libcurl does not use signals for its timeouts, as it must not on a worker
    // thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(totalTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.constData());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &ctx);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // Progress callbacks are off by default; turning them on is what lets the cancel flag be
    // polled during the transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CurlCancelCallback);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, cancel);
    // Certificates are verified as libcurl does by default; nothing here switches that off.

    const CURLcode code = curl_easy_perform(curl);
    // The status is read before cleanup frees the handle. It stays 0 when no response arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.iHttpStatus);
    curl_easy_cleanup(curl);

    const QString detail = CurlDetail(code, errorBuffer);
    const QString host = hostOf(url);
    switch (code) {
    case CURLE_OK:
        // A transfer that succeeded with an error status such as 404 is still a failure, and its
        // body is dropped.
        if (result.iHttpStatus >= 400) {
            result.sError = QStringLiteral("Der Server %1 meldet den Fehler %2.").arg(host).arg(result.iHttpStatus);
        } else {
            result.bOk = true;
            result.baBody = ctx.body;
        }
        break;
    case CURLE_WRITE_ERROR:
        // CURLE_WRITE_ERROR comes either from writeBody's size refusal or from another write
        // problem; bTooLarge decides which message is used.
        result.sError = ctx.bTooLarge ? QStringLiteral("Die Seite %1 ist größer als %2 KB und wird nicht ausgewertet.")
                                            .arg(ShownURL(url))
                                            .arg(maxBytes / 1024)
                                      : QStringLiteral("Die Seite konnte nicht gelesen werden: %1").arg(detail);
        break;
    case CURLE_ABORTED_BY_CALLBACK:
        result.sError = QStringLiteral("Die Prüfung wurde abgebrochen.");
        break;
    case CURLE_OPERATION_TIMEDOUT:
        result.sError = QStringLiteral("Der Server %1 hat nicht rechtzeitig geantwortet (Zeitüberschreitung).").arg(host);
        break;
    case CURLE_COULDNT_CONNECT:
        result.sError = QStringLiteral("Keine Verbindung zum Server %1 möglich.").arg(host);
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
        result.sError = QStringLiteral("Der Server %1 ist nicht bekannt. Wahrscheinlich haben Sie keine Verbindung zum "
                                       "Internet.")
                            .arg(host);
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
        result.sError =
            QStringLiteral("Die sichere Verbindung zu %1 kam nicht zustande (Zertifikat): %2").arg(host, detail);
        break;
    default:
        result.sError = QStringLiteral("Die Seite %1 konnte nicht gelesen werden: %2").arg(ShownURL(url), detail);
        break;
    }
    // Only failures are logged here; success is logged by CheckUpdatePage with the versions.
    if (!result.bOk)
        Prot0(QStringLiteral("Update-Prüfung: %s (curl %d: %s)"), {result.sError, int(code), detail}, esProg);
    return result;
}

TUpdateCheckResult CheckUpdatePage(const QString& url, const QString& id, int main, int sub, int subSub,
                                   const std::atomic<bool>* cancel)
{
    TUpdateCheckResult result;
    const TFetchResult fetched = FetchURL(url, cancel);
    if (!fetched.bOk) {
        result.iState = usFailed;
        result.sMessage = fetched.sError;
        return result;
    }
    // The body is decoded as UTF-8 whatever charset the server declares.
    result.sPageText = QString::fromUtf8(fetched.baBody);
    result.online = InterpretSC(result.sPageText, id);
    // A readable page without a usable version gives usNoInfo, never usUpdate.
    if (!result.online.bValid) {
        result.iState = usNoInfo;
        result.sMessage = QStringLiteral("Die Seite %1 nennt keine verfügbare Version.").arg(ShownURL(url));
        Prot0(QStringLiteral("Update-Prüfung: keine Version auf %s"), {ShownURL(url)}, esProg);
        return result;
    }
    result.iState = IsNewerVersion(result.online, main, sub, subSub) ? usUpdate : usCurrent;
    Prot0(QStringLiteral("Update-Prüfung: angeboten %s vom %s, laufend %d.%d.%d"),
          {result.online.Text(), result.online.sDate, main, sub, subSub}, esProg);
    return result;
}

TUpdateCheck::TUpdateCheck(QObject* parent) : QObject(parent) {}

TUpdateCheck::~TUpdateCheck() = default;

bool TUpdateCheck::Start(const QString& url, const QString& id, int main, int sub, int subSub)
{
    // url and id are captured by value because the first lambda runs on the worker thread after
    // Start returns.
    return fJob.Start<TUpdateCheckResult>(
        this,
        [url, id, main, sub, subSub](const std::atomic<bool>* cancel) {
            return CheckUpdatePage(url, id, main, sub, subSub, cancel);
        },
        [this](const TUpdateCheckResult& result) {
            // fLast is stored before the emit, so slots calling LastResult() see this result.
            fLast = result;
            Q_EMIT Finished(fLast);
        });
}
