#include "checks/plausi.h"
#include "common/screenshot.h"
#include "settings/ui/settings_fixture.h"

#include <QRegularExpression>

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
    TWindowFixture f("[Plausi]\r\nSchachttiefe=0.200\r\n");
    TfrmPara& frm = f.Show();
    auto edit = [&](const char* key) {
        return f.Find<QLineEdit>((QByteArray("edPlausi") + key).constData());
    };
    QCOMPARE(frm.findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^edPlausi"))).size(),
             qsizetype(PlausiKeys().size()));
    QCOMPARE(edit("Schachttiefe")->text(), QStringLiteral("0.200"));
    // A screenshot of the page to look at.
    QVERIFY(SaveScreenshot(&frm, QStringLiteral("drenova-plausi-settings.png"), f.env.Root()));
    QCOMPARE(edit("KnotenAbstand")->text(), QStringLiteral("0.500"));
    edit("KnotenAbstand")->setText(QStringLiteral("0.75"));
    edit("LaengeMin")->setText(QStringLiteral("viel"));
    edit("KnotenNah")->setText(QStringLiteral("-1"));
    f.Click("btnSpeichern");
    TPlausiTol expected;
    expected.dSchachttiefe = 0.2;
    expected.dKnotenAbstand = 0.75;
    QCOMPARE(ReadPlausiTol(TVelaIniFile(Env->fIniFileName)), expected);
}

QTEST_MAIN(TestPlausiSettings)
#include "tst_plausi_settings.moc"
