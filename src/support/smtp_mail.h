#pragma once

#include "frame/job_thread.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>

// Mail over SMTP with libcurl: the log file goes to the maker's support.
//
// The account is the user's setting (section "Mail" of the program's ini file); nothing of it
// is built into the program, and the password never appears in the log. The connection is
// encrypted — STARTTLS on the submission port, or TLS from the first byte (port 465) — with
// the server's certificate verified; an unencrypted connection only when the user sets it.
// Sending runs off the user-interface thread (TMailSender) and gives up after 30 s. A mail
// counts as sent only when the server has accepted it.

enum TMailSecurity { msStartTLS = 0, msTLS = 1, msNone = 2 };

inline constexpr int ciMailDefaultPort = 587;
inline constexpr int ciMailTimeoutMs = 30000;
inline constexpr const char* csMailDefaultRecipient = "support@drenova.de";
inline constexpr const char* csMailSenderName = "VORNA Log";

// The account the mail goes through.
struct TMailServer
{
    QString sHost;
    int iPort = ciMailDefaultPort;
    TMailSecurity iSecurity = msStartTLS;
    QString sUser;
    QString sPassword;
    QString sSender;    // the sender address; the user name when empty
    QString sRecipient; // where the log mail goes

    // The sender address in use.
    QString SenderAddress() const { return sSender.trimmed().isEmpty() ? sUser.trimmed() : sSender.trimmed(); }
};

// The account of the settings (section "Mail"; defaults without an environment). Security
// reads "STARTTLS", "TLS" or "Keine"; anything else is STARTTLS, so an unreadable value never
// weakens the connection.
TMailServer ReadMailServer();
void WriteMailServer(const TMailServer& server);
QString MailSecurityText(TMailSecurity security);
TMailSecurity MailSecurityOf(const QString& text);

struct TMailMessage
{
    QString sSenderName = QString::fromLatin1(csMailSenderName);
    QString sSender;
    QStringList slRecipients;
    QString sSubject;
    QString sText;            // lines separated by "\n" or "\r\n"
    QStringList slAttachments; // paths; files that do not exist are skipped
};

// The recipients of a text: one or several per line, separated by ",", ";" or blanks.
QStringList SplitRecipients(const QString& text);
// A plain address local@domain without blanks, angle brackets, quotes or line breaks.
bool IsMailAddress(const QString& address);

// The message as it goes over the wire (MIME, CR LF): headers with non-ASCII text encoded,
// the text as UTF-8, every existing attachment in base64. `skipped` gets the attachments that
// were not there.
QByteArray BuildMailMessage(const TMailMessage& message, const QDateTime& date, QStringList* skipped = nullptr);

struct TMailResult
{
    bool bOk = false;
    QString sError;          // German, for the user
    QStringList slSkipped;   // attachments that did not exist
    QStringList slServer;    // the server's replies, for the log
};

// Sends one message, blocking the calling thread. `cancel` ends the transfer early.
TMailResult SendMail(const TMailServer& server, const TMailMessage& message,
                     const std::atomic<bool>* cancel = nullptr, int timeoutMs = ciMailTimeoutMs);

// The log mail: subject "Log-File from <computer>", the facts of this computer and program in
// the text and today's log file attached, to `recipient`.
TMailMessage LogMailMessage(const QString& recipient, const QString& sender);

// Sending in the background: Finished is emitted on the object's thread. A mail still being
// sent is not started again; destroying the object cancels and waits.
class TMailSender : public QObject
{
    Q_OBJECT

public:
    explicit TMailSender(QObject* parent = nullptr);
    ~TMailSender() override;

    bool Start(const TMailServer& server, const TMailMessage& message);
    bool Running() const { return fJob.Running(); }
    const TMailResult& LastResult() const { return fLast; }

Q_SIGNALS:
    void Finished(const TMailResult& result);

private:
    TMailResult fLast;
    TJobThread fJob; // last: destroyed first, while the result is still there
};
