/*
 * Edits one mail and sends it through a background TMailSender. ExecuteMail fills the fields and
 * calls Senden, which builds a TMailMessage from the fields and from the account that fServer
 * returns, then starts fSender. When the send ends, fSender's Finished signal reaches finished,
 * which enables "Senden" again, reports the outcome and emits MailFinished. Only one send runs at
 * a time, because Senden returns false while fSender is running. After a success the window is
 * hidden; after a failure it stays open and shows the error.
 */
#include "support/ui/log_view_mail.h"

#include "frame/log.h"
#include "frame/messages.h"
#include "frame/ui/win_pos.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TMailFrm::TMailFrm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MailFrm"));
    Prot0(QStringLiteral("Create %s ..."), {objectName()}, esDebug);
    setWindowTitle(QStringLiteral("Mail"));

    memoEmpfaenger = new QPlainTextEdit(this);
    memoEmpfaenger->setObjectName(QStringLiteral("memoEmpfaenger"));
    // The recipient and attachment boxes are capped at 60 pixels, so they stay small beside the
    // message text.
    memoEmpfaenger->setMaximumHeight(60);
    edBetreff = new QLineEdit(this);
    edBetreff->setObjectName(QStringLiteral("edBetreff"));
    memoNachricht = new QPlainTextEdit(this);
    memoNachricht->setObjectName(QStringLiteral("memoNachricht"));
    memoAnhang = new QPlainTextEdit(this);
    memoAnhang->setObjectName(QStringLiteral("memoAnhang"));
    memoAnhang->setMaximumHeight(60);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Empfänger"), memoEmpfaenger);
    form->addRow(QStringLiteral("Betreff"), edBetreff);
    form->addRow(QStringLiteral("Nachricht"), memoNachricht);
    form->addRow(QStringLiteral("Anhang"), memoAnhang);

    btnSenden = new QPushButton(QStringLiteral("Senden"), this);
    btnSenden->setObjectName(QStringLiteral("btnSenden"));
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    btnAbbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    connect(btnSenden, &QPushButton::clicked, this, [this] { Senden(); });
    // Abbrechen only rejects, which hides the dialog; nothing here stops a send that has already
    // started.
    connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblStatus, 1);
    buttons->addWidget(btnSenden);
    buttons->addWidget(btnAbbrechen);

    auto* main = new QVBoxLayout(this);
    main->addLayout(form, 1);
    main->addLayout(buttons);
    resize(520, 420);

    // This connection lasts as long as the window, so each send that ends reaches finished through
    // it.
    connect(&fSender, &TMailSender::Finished, this, &TMailFrm::finished);
    LoadWinPos(this);
}

TMailFrm::~TMailFrm()
{
    SaveWinPos(this);
    Prot0(QStringLiteral("Destroy %s ..."), {objectName()}, esProg);
}

void TMailFrm::ExecuteMail(const QString& aRecipients, const QString& aSubject, const QString& aAttachments,
                           const QString& aText)
{
    show();
    raise();
    // A blank or whitespace-only recipient text keeps the recipients the window already holds.
    // Subject, text and attachments are always replaced, even with empty strings.
    if (!aRecipients.trimmed().isEmpty())
        memoEmpfaenger->setPlainText(aRecipients);
    edBetreff->setText(aSubject);
    memoNachricht->setPlainText(aText);
    memoAnhang->setPlainText(aAttachments);
    // This sends at once; if a mail is still being sent, Senden returns false and the new contents
    // stay in the window unsent.
    Senden();
}

bool TMailFrm::Senden()
{
    // A second click during a send changes nothing, and the fields are not read.
    if (fSender.Running())
        return false;
    // Without an fServer function, a default-constructed TMailServer is used.
    const TMailServer server = fServer ? fServer() : TMailServer();
    TMailMessage message;
    message.sSender = server.SenderAddress();
    message.slRecipients = SplitRecipients(memoEmpfaenger->toPlainText());
    message.sSubject = edBetreff->text();
    message.sText = memoNachricht->toPlainText();
    // Each line holds one attachment. The split drops empty lines and the test below drops
    // whitespace-only ones; the rest are trimmed, so "a.log\n  \n b.txt " gives "a.log" and
    // "b.txt".
    const QStringList attachments = memoAnhang->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& a : attachments)
        if (!a.trimmed().isEmpty())
            message.slAttachments.append(a.trimmed());
    // If the sender refuses to start, the button and the status label stay as they were.
    if (!fSender.Start(server, message))
        return false;
    btnSenden->setEnabled(false);
    // Clears any red colour that an earlier failed send left on the status label.
    lblStatus->setStyleSheet(QString());
    lblStatus->setText(QStringLiteral("Die Mail wird gesendet ..."));
    return true;
}

void TMailFrm::finished(const TMailResult& result)
{
    // Enabled again for either outcome, so the user can send once more.
    btnSenden->setEnabled(true);
    if (result.bOk) {
        QString text = QStringLiteral("Die Mail wurde gesendet.");
        // Attachments the sender skipped are listed in the status, but they do not turn the
        // success into a failure.
        if (!result.slSkipped.isEmpty())
            text += QStringLiteral("\nNicht gefundene Anhänge wurden nicht mitgesendet:\n") +
                    result.slSkipped.join(QLatin1Char('\n'));
        lblStatus->setText(text);
        // Only a success hides the window; the status text stays in place for the next time it is
        // shown.
        hide();
        Q_EMIT MailFinished(true);
        MeldungProt0(text, mtInformation);
        return;
    }
    // On failure every field stays as typed and the error shows in red; the next Senden clears the
    // colour.
    lblStatus->setStyleSheet(QStringLiteral("color: #B00000;"));
    lblStatus->setText(result.sError);
    Q_EMIT MailFinished(false);
    MeldungProt0(QStringLiteral("Die Mail wurde nicht gesendet.\n%1").arg(result.sError), mtFehler);
}

void TMailFrm::showEvent(QShowEvent* event)
{
    Prot0(QStringLiteral("Show Mail ..."), esProg);
    QDialog::showEvent(event);
}

void TMailFrm::hideEvent(QHideEvent* event)
{
    Prot0(QStringLiteral("Close Mail ..."), esProg);
    QDialog::hideEvent(event);
}
