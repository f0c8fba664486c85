#pragma once

#include "frame/job_thread.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>

// The online update check: the maker's download page names the version on offer inside an
// element marked with an id, e.g.
//
//     <div id="drenovaversion"><p>11.0.72 vom 05.05.2026</p></div>
//
// The page is fetched over HTTP(S) with libcurl off the user-interface thread (TUpdateCheck),
// with a connect timeout of 5 s, a total timeout of 15 s and at most 1 MB of page; HTTPS
// certificates are always verified. The offered version is read from the page text by
// InterpretSC. Anything unexpected — no marker, a version that is not three numbers, a page
// that is too large, a failed request — is "no information", never "update available".

// What every caller of the check passes for this program.
inline constexpr const char* csUpdateProgname = "DRENOVA";
inline constexpr const char* csUpdateDefaultURL = "https://www.drenova.de/Download.html";
inline constexpr const char* csUpdateID = "drenovaversion";

// The page address: the setting "URL" of section "Update" in the program's ini file, the
// program's own page when that is empty or there is no environment.
QString UpdatePageURL();
void SetUpdatePageURL(const QString& url);

// The address as shown to the user and written to the log: without user name and password.
QString ShownURL(const QString& url);

// Limits of one request.
inline constexpr int ciUpdateConnectTimeoutMs = 5000;
inline constexpr int ciUpdateTotalTimeoutMs = 15000;
inline constexpr qint64 ciUpdateMaxPageBytes = 1024 * 1024;

// A version on offer (or running): three numbers and the date text that goes with it.
struct TOnlineVersion
{
    bool bValid = false; // the page named a version of three numbers
    int iMain = 0;
    int iSub = 0;
    int iSubSub = 0;
    QString sDate;

    // The three numbers joined by points, without leading zeros ("11.0.72").
    QString Text() const;
};

// Reads the offered version out of a page text: every blank removed, the first occurrence of
// `id` (case-sensitive), the 50 characters from two after its end, cut before "</div>", after
// "<p>" and before "</p>"; the text before "vom" is the version, up to 50 characters after
// it the date. The version must be exactly three numbers separated by points; otherwise, or
// without marker or "vom", the result is not valid.
TOnlineVersion InterpretSC(const QString& page, const QString& id);

// True when `online` is valid and higher than the running version.
bool IsNewerVersion(const TOnlineVersion& online, int main, int sub, int subSub);

// The outcome of one fetch.
struct TFetchResult
{
    bool bOk = false;
    QByteArray baBody;
    QString sError; // German, for the user, when !bOk
    long iHttpStatus = 0;
};

// One GET of `url` (http or https only), blocking the calling thread, with the timeouts and
// the size limit above. `cancel`, when given, is polled and ends the transfer early.
TFetchResult FetchURL(const QString& url, const std::atomic<bool>* cancel = nullptr,
                      int connectTimeoutMs = ciUpdateConnectTimeoutMs, int totalTimeoutMs = ciUpdateTotalTimeoutMs,
                      qint64 maxBytes = ciUpdateMaxPageBytes);

// The answer of one check.
enum TUpdateState {
    usUpdate,    // a newer version is offered
    usCurrent,   // the offered version is not newer than the running one
    usNoInfo,    // the page was read but names no usable version
    usFailed     // the page could not be read
};

struct TUpdateCheckResult
{
    TUpdateState iState = usFailed;
    TOnlineVersion online;
    QString sMessage;   // German: what went wrong, for usNoInfo and usFailed
    QString sPageText;  // the page as read (for the window's log panel)
};

// Runs FetchURL and InterpretSC; what a check says about the running version.
TUpdateCheckResult CheckUpdatePage(const QString& url, const QString& id, int main, int sub, int subSub,
                                   const std::atomic<bool>* cancel = nullptr);

// The check in the background: Start() fetches on a worker thread and Finished is emitted
// on the thread the object lives in. A check still running is not started again. Destroying
// the object cancels a running transfer and waits for its thread.
class TUpdateCheck : public QObject
{
    Q_OBJECT

public:
    explicit TUpdateCheck(QObject* parent = nullptr);
    ~TUpdateCheck() override;

    // False (and nothing started) while a check is running.
    bool Start(const QString& url, const QString& id, int main, int sub, int subSub);
    bool Running() const { return fJob.Running(); }
    const TUpdateCheckResult& LastResult() const { return fLast; }

Q_SIGNALS:
    void Finished(const TUpdateCheckResult& result);

private:
    TUpdateCheckResult fLast;
    TJobThread fJob; // last: destroyed first, while the result is still there
};
