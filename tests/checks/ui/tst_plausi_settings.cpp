#include "checks/plausi.h"
#include "common/test_env.h"
#include "frame/ini_file.h"
#include "settings/para.h"
#include "settings/ui/settings_window.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

// The tolerances of the content checks in the settings window: shown from the ini file,
// written back by "Speichern", a wrong entry keeps the value it had.
class TestPlausiSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shownAndSaved();
};

void TestPlausiSettings::shownAndSaved()
{
    TTestEnvironment env;
    env.CreateEnv();
    WriteAll(Env->fIniFileName, "[Plausi]\r\nSchachttiefe=0.200\r\n");
    Env->fIniFile = std::make_unique<TVelaIniFile>(Env->fIniFileName);
    auto para = std::make_unique<TPara>(env.Root() + QStringLiteral("/docs"));
    para->LoadParams();
    auto frm = std::make_unique<TfrmPara>();
    frm->show();
    auto edit = [&](const char* key) {
        QLineEdit* ed = frm->findChild<QLineEdit*>(QStringLiteral("edPlausi%1").arg(QLatin1String(key)));
        if (!ed)
            qFatal("no field for %s", key);
        return ed;
    };
    QCOMPARE(frm->findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^edPlausi"))).size(), qsizetype(PlausiKeys().size()));
    QCOMPARE(edit("Schachttiefe")->text(), QStringLiteral("0.200"));
    // A screenshot of the page to look at.
    const QString png = QDir(QDir::tempPath()).filePath(QStringLiteral("drenova-plausi-settings.png"));
    QVERIFY(frm->grab().save(png));
    qInfo().noquote() << "screenshot:" << png;
    QCOMPARE(edit("KnotenAbstand")->text(), QStringLiteral("0.500"));
    edit("KnotenAbstand")->setText(QStringLiteral("0.75"));
    edit("LaengeMin")->setText(QStringLiteral("viel"));
    edit("KnotenNah")->setText(QStringLiteral("-1"));
    QTest::mouseClick(frm->findChild<QPushButton*>(QStringLiteral("btnSpeichern")), Qt::LeftButton);
    TPlausiTol expected;
    expected.dSchachttiefe = 0.2;
    expected.dKnotenAbstand = 0.75;
    QCOMPARE(ReadPlausiTol(TVelaIniFile(Env->fIniFileName)), expected);
    frm.reset();
    para.reset();
}

QTEST_MAIN(TestPlausiSettings)
#include "tst_plausi_settings.moc"
