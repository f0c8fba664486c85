#pragma once

#include "support/smtp_mail.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The mail window "Mail": recipients, subject, text and attachments of one mail, sent over the
// account of the settings. Sending runs in the background; the window says when the server has
// accepted the mail (and closes) or, in German, why it was not sent (and stays open, so nothing
// typed is lost).
class TMailFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TMailFrm(QWidget* parent = nullptr);
    ~TMailFrm() override;

    // Shows the window, fills it (a recipient text replaces the recipients; one recipient or
    // attachment path per line) and sends.
    void ExecuteMail(const QString& aRecipients, const QString& aSubject, const QString& aAttachments,
                     const QString& aText);
    // "Senden": sends what is filled in. False when nothing was started (a mail is still being
    // sent, or the window's contents are not a mail; the user has been told).
    bool Senden();
    bool Sending() const { return fSender.Running(); }
    const TMailResult& LastResult() const { return fSender.LastResult(); }

    // The account used; the settings' by default (tests put their own).
    std::function<TMailServer()> fServer = [] { return ReadMailServer(); };

    QPlainTextEdit* memoEmpfaenger = nullptr;
    QLineEdit* edBetreff = nullptr;
    QPlainTextEdit* memoNachricht = nullptr;
    QPlainTextEdit* memoAnhang = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* btnSenden = nullptr;
    QPushButton* btnAbbrechen = nullptr;

Q_SIGNALS:
    void MailFinished(bool sent);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void finished(const TMailResult& result);

    TMailSender fSender;
};
