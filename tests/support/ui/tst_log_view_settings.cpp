#include "common/test_env.h"
#include "frame/ini_file.h"
#include "settings/para.h"
#include "settings/ui/settings_window.h"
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
    TfrmPara& show();
    template <class T> T* find(const char* name) const { return fFrm->findChild<T*>(QLatin1String(name)); }

    std::unique_ptr<TTestEnvironment> fEnv;
    std::unique_ptr<TPara> fPara;
    std::unique_ptr<TfrmPara> fFrm;
};

void TestLogViewSettings::init()
{
    fEnv = std::make_unique<TTestEnvironment>();
    fEnv->CreateEnv();
    fPara = std::make_unique<TPara>(fEnv->Root() + QStringLiteral("/docs"));
    fPara->LoadParams();
}

void TestLogViewSettings::cleanup()
{
    fFrm.reset();
    fPara.reset();
    fEnv.reset();
}

TfrmPara& TestLogViewSettings::show()
{
    fFrm = std::make_unique<TfrmPara>();
    fFrm->show();
    return *fFrm;
}

void TestLogViewSettings::defaultsShown()
{
    show();
    QCOMPARE(find<QLineEdit>("edUpdateURL")->text(), QStringLiteral("https://www.drenova.de/Download.html"));
    QCOMPARE(find<QLineEdit>("edMailHost")->text(), QString());
    QCOMPARE(find<QSpinBox>("spMailPort")->value(), 587);
    QCOMPARE(find<QComboBox>("cbMailSecurity")->currentText(), QStringLiteral("STARTTLS"));
    QCOMPARE(find<QLineEdit>("edMailRecipient")->text(), QStringLiteral("support@drenova.de"));
    QCOMPARE(find<QLineEdit>("edMailPassword")->echoMode(), QLineEdit::Password);
}

void TestLogViewSettings::savedToTheIniFile()
{
    show();
    find<QLineEdit>("edUpdateURL")->setText(QStringLiteral(" https://example.org/Download.html "));
    find<QLineEdit>("edMailHost")->setText(QStringLiteral("mail.example.org"));
    QComboBox* security = find<QComboBox>("cbMailSecurity");
    security->setCurrentIndex(1);
    Q_EMIT security->activated(1); // the usual port of TLS
    QCOMPARE(find<QSpinBox>("spMailPort")->value(), 465);
    find<QLineEdit>("edMailUser")->setText(QStringLiteral("buero@example.org"));
    find<QLineEdit>("edMailPassword")->setText(QStringLiteral("Gehéim;1"));
    find<QLineEdit>("edMailRecipient")->setText(QStringLiteral("hilfe@example.org"));
    find<QPushButton>("btnSpeichern")->click();
    QVERIFY(!fFrm->isVisible());

    QCOMPARE(UpdatePageURL(), QStringLiteral("https://example.org/Download.html"));
    const TMailServer s = ReadMailServer();
    QCOMPARE(s.sHost, QStringLiteral("mail.example.org"));
    QCOMPARE(s.iPort, 465);
    QCOMPARE(s.iSecurity, msTLS);
    QCOMPARE(s.sUser, QStringLiteral("buero@example.org"));
    QCOMPARE(s.sPassword, QStringLiteral("Gehéim;1"));
    QCOMPARE(s.SenderAddress(), QStringLiteral("buero@example.org"));
    QCOMPARE(s.sRecipient, QStringLiteral("hilfe@example.org"));
    QCOMPARE(Env->fIniFile->ReadString(QStringLiteral("Mail"), QStringLiteral("Security"), QString()),
             QStringLiteral("TLS"));
    // The password is not written to the log.
    QVERIFY(!fEnv->LogLines().join(QLatin1Char('\n')).contains(QStringLiteral("Gehéim")));
}

void TestLogViewSettings::cancelKeepsTheIniFile()
{
    show();
    find<QLineEdit>("edMailHost")->setText(QStringLiteral("mail.example.org"));
    fFrm->reject();
    QCOMPARE(ReadMailServer().sHost, QString());
}

QTEST_MAIN(TestLogViewSettings)
#include "tst_log_view_settings.moc"
