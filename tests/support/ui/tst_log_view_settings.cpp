/*
 * Tests the settings window's page for the update page address and the mail account used to send
 * the log. Each case gets a fresh TWindowFixture from init, and cleanup destroys it, so no window
 * or ini state carries over between cases. The first case checks what the page shows when nothing
 * has been saved. The second fills every field, presses save and reads the values back through
 * UpdatePageURL, ReadMailServer and the raw ini entry. The third rejects the window and checks
 * that the ini file was left alone.
 */
#include "settings/ui/settings_fixture.h"
#include "support/smtp_mail.h"
#include "update/update_check.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <memory>

// The settings window's page "Diverses" holds the update page address and the mail account of
// the log mail; they live in the ini file and nothing of them is built into the program.
class TestLogViewSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void defaultsShown();
    void savedToTheIniFile();
    void cancelKeepsTheIniFile();

private:
    // Owned fixture, rebuilt for every test function by init and dropped by cleanup.
    std::unique_ptr<TWindowFixture> f;
};

void TestLogViewSettings::init()
{
    f = std::make_unique<TWindowFixture>();
}

void TestLogViewSettings::cleanup()
{
    f.reset();
}

void TestLogViewSettings::defaultsShown()
{
    // Every case calls Show before it looks up any widget by its object name.
    f->Show();
    QCOMPARE(f->Find<QLineEdit>("edUpdateURL")->text(),
             QStringLiteral("https://www.drenova.de/Download.html"));
    QCOMPARE(f->Find<QLineEdit>("edMailHost")->text(), QString());
    // With no saved account, the host is empty and port 587 is paired with STARTTLS.
    QCOMPARE(f->Find<QSpinBox>("spMailPort")->value(), 587);
    QCOMPARE(f->Find<QComboBox>("cbMailSecurity")->currentText(), QStringLiteral("STARTTLS"));
    QCOMPARE(f->Find<QLineEdit>("edMailRecipient")->text(), QStringLiteral("support@drenova.de"));
    // The password field masks its input.
    QCOMPARE(f->Find<QLineEdit>("edMailPassword")->echoMode(), QLineEdit::Password);
}

void TestLogViewSettings::savedToTheIniFile()
{
    f->Show();
    // The blanks around the address are deliberate: the value read back below has none, so saving
    // must trim them.
    f->Find<QLineEdit>("edUpdateURL")->setText(QStringLiteral(" https://example.org/Download.html "));
    f->Find<QLineEdit>("edMailHost")->setText(QStringLiteral("mail.example.org"));
    QComboBox* security = f->Find<QComboBox>("cbMailSecurity");
    // setCurrentIndex alone does not emit QComboBox::activated, which Qt sends only for user
    // choices, so the signal is emitted by hand to run the page's port change; index 1 is TLS, as
    // the checks below confirm.
    security->setCurrentIndex(1);
    Q_EMIT security->activated(1); // the usual port of TLS
    QCOMPARE(f->Find<QSpinBox>("spMailPort")->value(), 465);
    f->Find<QLineEdit>("edMailUser")->setText(QStringLiteral("buero@example.org"));
    // A non-ASCII letter and a semicolon, which must come back unchanged from the ini file.
    f->Find<QLineEdit>("edMailPassword")->setText(QStringLiteral("Gehéim;1"));
    f->Find<QLineEdit>("edMailRecipient")->setText(QStringLiteral("hilfe@example.org"));
    // Saving also closes the window, which the next line checks.
    f->Find<QPushButton>("btnSpeichern")->click();
    QVERIFY(!f->frm->isVisible());

    QCOMPARE(UpdatePageURL(), QStringLiteral("https://example.org/Download.html"));
    const TMailServer s = ReadMailServer();
    QCOMPARE(s.sHost, QStringLiteral("mail.example.org"));
    QCOMPARE(s.iPort, 465);
    QCOMPARE(s.iSecurity, msTLS);
    QCOMPARE(s.sUser, QStringLiteral("buero@example.org"));
    QCOMPARE(s.sPassword, QStringLiteral("Gehéim;1"));
    // SenderAddress is expected to give the user name entered above.
    QCOMPARE(s.SenderAddress(), QStringLiteral("buero@example.org"));
    QCOMPARE(s.sRecipient, QStringLiteral("hilfe@example.org"));
    // The security mode is stored in the ini file as the text "TLS", not as a number.
    QCOMPARE(Env->fIniFile->ReadString(QStringLiteral("Mail"), QStringLiteral("Security"), QString()),
             QStringLiteral("TLS"));
    // The password is not written to the log.
    QVERIFY(!f->env.LogLines().join(QLatin1Char('\n')).contains(QStringLiteral("Gehéim")));
}

void TestLogViewSettings::cancelKeepsTheIniFile()
{
    f->Show();
    f->Find<QLineEdit>("edMailHost")->setText(QStringLiteral("mail.example.org"));
    // Rejecting the window must not save, so the host read from the ini file keeps its empty
    // default.
    f->frm->reject();
    QCOMPARE(ReadMailServer().sHost, QString());
}

QTEST_MAIN(TestLogViewSettings)
#include "tst_log_view_settings.moc"
