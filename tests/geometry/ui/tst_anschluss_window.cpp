/*
 * Drives the connection-point dialog TfrmCalcAP with keyboard and mouse. The pipes come from a
 * lambda instead of a document, so every expected coordinate follows from three small pipes. init
 * builds a fresh environment and dialog before each test, and cleanup drops them in reverse order.
 * distances checks that typing one distance fills the other distance and the computed point.
 * uebernehmenOnlyWithAResult checks that the save button closes the dialog only with a valid
 * result and otherwise reports one message. opensWithThePointWhereItIs checks that an existing
 * point is placed back on its pipe.
 */
#include "common/screenshot.h"
#include "common/test_env.h"
#include "geometry/ui/anschluss_window.h"
#include "model/xml_document.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

// Starts from EmptyGeoKoord, so every field other than X, Y and Z keeps its empty value.
TKoord pt(double x, double y, double z)
{
    TKoord k = EmptyGeoKoord();
    k.dX = x;
    k.dY = y;
    k.dZ = z;
    return k;
}

TKante kante(const TKoord& start, const TKoord& ende)
{
    TKante k = EmptyKante();
    // TKante derives from TKoord: this assignment fills the start point held in the base part,
    // while the end goes into uKaEnde.
    static_cast<TKoord&>(k) = start;
    k.uKaEnde = ende;
    return k;
}

} // namespace

// The window "AP auf Haltung einrechnen" driven as the user drives it.
class TestAnschlussWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void distances_data();
    void distances();
    void uebernehmenOnlyWithAResult_data();
    void uebernehmenOnlyWithAResult();
    void opensWithThePointWhereItIs();

private:
    void type(QLineEdit* edit, const QString& text);

    std::unique_ptr<TTestEnvironment> fEnv;
    std::unique_ptr<TfrmCalcAP> fDlg;
};

void TestAnschlussWindow::init()
{
    fEnv = std::make_unique<TTestEnvironment>();
    fEnv->CreateEnv();
    fDlg = std::make_unique<TfrmCalcAP>();
    // Stands in for the pipe lookup. H1 is one 50 m edge (dx 30, dy 40, drop 2 m). H2 runs 50 m
    // and then 60 m. H0 has its start and end at the same place. Any other name, H9 included, has
    // no edges.
    fDlg->fKanten = [](const QString& name) -> QList<TKante> {
        if (name == QLatin1String("H1"))
            return {kante(pt(100, 200, 50), pt(130, 240, 48))};
        if (name == QLatin1String("H2")) // two edges, 110 m
            return {kante(pt(0, 0, 10), pt(30, 40, 9)), kante(pt(30, 40, 9), pt(30, 100, 8))};
        if (name == QLatin1String("H0")) // length 0
            return {kante(pt(5, 5, 1), pt(5, 5, 0))};
        return {};
    };
    // H9 is listed although the lookup gives it no edges; with no Strang and an empty point, no
    // pipe is chosen yet.
    fDlg->LoadHaltungen({"H0", "H1", "H2", "H9"}, QString(), EmptyGeoKoord());
    fDlg->show();
}

void TestAnschlussWindow::cleanup()
{
    // The dialog goes before the environment it was created under.
    fDlg.reset();
    fEnv.reset();
}

// selectAll before the keys makes each call leave exactly the typed text; Tab and the explicit
// editingFinished make the dialog react to the entry.
void TestAnschlussWindow::type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
    Q_EMIT edit->editingFinished(); // offscreen focus changes are not guaranteed
}

void TestAnschlussWindow::distances_data()
{
    QTest::addColumn<QString>("haltung");
    QTest::addColumn<QString>("field"); // oben, unten, korrektur
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("oben");
    QTest::addColumn<QString>("unten");
    QTest::addColumn<QStringList>("xyz");

    // H1 runs 0.6 in X, 0.8 in Y and -0.04 in Z per metre, so 25 m from the top gives 100 + 15,
    // 200 + 20 and 50 - 1 = 49.
    QTest::newRow("upper distance") << "H1" << "oben" << "25" << "25" << "25.00"
                                    << QStringList{"115.000", "220.000", "49.000"};
    // 10 m from the bottom is 40 m from the top: 100 + 24, 200 + 32, 50 - 1.6.
    QTest::newRow("lower distance") << "H1" << "unten" << "10" << "40.00" << "10"
                                    << QStringList{"124.000", "232.000", "48.400"};
    // The comma is read as a decimal point: 12.5 m down leaves 37.5 m to the bottom.
    QTest::newRow("comma typed") << "H1" << "oben" << "12,5" << "12,5" << "37.50"
                                 << QStringList{"107.500", "210.000", "49.500"};
    // With the upper distance 0, the correction only lifts the start height 50 by 0.5.
    QTest::newRow("correction") << "H1" << "korrektur" << "0.5" << "0" << "50.00"
                                << QStringList{"100.000", "200.000", "50.500"};
    // 80 m passes the first 50 m edge and lies 30 m into the second, which runs along Y from 40
    // and drops 1 m over 60 m: y 70, z 9 - 0.5.
    QTest::newRow("second edge") << "H2" << "oben" << "80" << "80" << "30.00"
                                 << QStringList{"30.000", "70.000", "8.500"};
    // 60 m exceeds the 50 m pipe, so the lower distance turns negative and no point is shown.
    QTest::newRow("beyond the pipe") << "H1" << "oben" << "60" << "60" << "-10.00" << QStringList{"", "", ""};
    // Text that is not a number places nothing (it once counted as 0) and stays for the user to mend.
    QTest::newRow("distance not a number") << "H1" << "oben" << "12 m" << "12 m" << "50.00" << QStringList{"", "", ""};
    QTest::newRow("lower distance not a number") << "H1" << "unten" << "abc" << "0" << "abc" << QStringList{"", "", ""};
    QTest::newRow("correction not a number") << "H1" << "korrektur" << "1.2.3" << "0" << "50.00"
                                             << QStringList{"", "", ""};
}

void TestAnschlussWindow::distances()
{
    QFETCH(QString, haltung);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, oben);
    QFETCH(QString, unten);
    QFETCH(QStringList, xyz);
    fDlg->chHaltung->setCurrentIndex(fDlg->chHaltung->findText(haltung));
    Q_EMIT fDlg->chHaltung->activated(fDlg->chHaltung->currentIndex());
    // Any field value other than oben or unten selects the height correction.
    QLineEdit* edit = field == QLatin1String("oben")    ? fDlg->edAbstandOben
                      : field == QLatin1String("unten") ? fDlg->edAbstandUnten
                                                        : fDlg->edHoeheK;
    type(edit, value);
    QCOMPARE(fDlg->edAbstandOben->text(), oben);
    QCOMPARE(fDlg->edAbstandUnten->text(), unten);
    QCOMPARE(QStringList({fDlg->edAPX->text(), fDlg->edAPY->text(), fDlg->edAPZ->text()}), xyz);
    QCOMPARE(fDlg->lblLaenge->text(),
             haltung == QLatin1String("H1") ? QStringLiteral("Haltungslänge: 50.00 m") : QStringLiteral("Haltungslänge: 110.00 m"));
    // The grid shows three lines per edge.
    QCOMPARE(fDlg->sgGeoKanten->rowCount(), haltung == QLatin1String("H1") ? 3 : 6);
    // Column 3 of the edge grid holds the start X of the first edge.
    QCOMPARE(fDlg->sgGeoKanten->item(0, 3)->text(), haltung == QLatin1String("H1") ? "100.000" : "0.000");
}

void TestAnschlussWindow::uebernehmenOnlyWithAResult_data()
{
    QTest::addColumn<QString>("haltung"); // "" none chosen
    QTest::addColumn<QString>("oben");
    QTest::addColumn<QString>("message"); // "" accepted
    QTest::newRow("valid") << "H1" << "25" << "";
    // An empty haltung leaves the box as LoadHaltungen set it, with no pipe chosen.
    QTest::newRow("no pipe chosen") << "" << "25" << "Es ist keine Haltung gewählt.";
    // 50.5 m lies just past the 50 m of H1.
    QTest::newRow("beyond the pipe") << "H1" << "50.5" << "liegt nicht auf der Haltung";
    QTest::newRow("distance not a number") << "H1" << "abc" << "Der Abstand ist keine Zahl";
    QTest::newRow("pipe of length 0") << "H0" << "0" << "die Länge 0";
    // H9 gets an empty edge list from the lookup.
    QTest::newRow("pipe without coordinates") << "H9" << "0" << "keine Kanten";
}

void TestAnschlussWindow::uebernehmenOnlyWithAResult()
{
    QFETCH(QString, haltung);
    QFETCH(QString, oben);
    QFETCH(QString, message);
    if (!haltung.isEmpty()) {
        fDlg->chHaltung->setCurrentIndex(fDlg->chHaltung->findText(haltung));
        Q_EMIT fDlg->chHaltung->activated(fDlg->chHaltung->currentIndex());
    }
    type(fDlg->edAbstandOben, oben);
    // Cleared after typing, so that only what the save click reports is counted.
    fEnv->Messages().ClearMessages();
    QTest::mouseClick(fDlg->btnSpeichern, Qt::LeftButton);
    if (message.isEmpty()) {
        QCOMPARE(fDlg->result(), int(QDialog::Accepted));
        QVERIFY(fDlg->Ergebnis().bOk);
        QCOMPARE(fDlg->Haltung(), haltung);
        QVERIFY(fDlg->StrangEintragen());
        QVERIFY(fEnv->Messages().Messages().isEmpty());
        return;
    }
    // The window stays, the user hears what is missing, and nothing looks like a result.
    QVERIFY(fDlg->isVisible());
    QVERIFY(!fDlg->Ergebnis().bOk);
    QCOMPARE(fEnv->Messages().Messages().size(), 1);
    QVERIFY2(fEnv->Messages().Messages().first().sText.contains(message),
             qPrintable(fEnv->Messages().Messages().first().sText));
    QVERIFY(fDlg->edAPX->text().isEmpty());
    QVERIFY(fDlg->lblFehler->text().contains(message));
}

void TestAnschlussWindow::opensWithThePointWhereItIs()
{
    // The point lies on H1, 12 m from its start, 0.30 m above the pipe.
    fDlg->LoadHaltungen({"H1", "H2"}, QStringLiteral("H1"), pt(100 + 0.6 * 12, 200 + 0.8 * 12, 50 - 0.04 * 12 + 0.3));
    // The given point (107.2, 209.6, 49.82) lies 12 m down H1, where the pipe height is 50 - 0.48
    // = 49.52, so the correction reads 0.300.
    QCOMPARE(fDlg->Haltung(), QStringLiteral("H1"));
    QCOMPARE(fDlg->edAbstandOben->text(), QStringLiteral("12.00"));
    QCOMPARE(fDlg->edHoeheK->text(), QStringLiteral("0.300"));
    QCOMPARE(fDlg->edAPZ->text(), QStringLiteral("49.820"));
    QCOMPARE(fDlg->edAPX->text(), QStringLiteral("107.200"));
    // A screenshot to look at.
    QVERIFY(SaveScreenshot(fDlg.get(), QStringLiteral("drenova-ap-window.png"), fEnv->Root()));
    // A Strang that names no pipe of the list chooses none.
    fDlg->LoadHaltungen({"H1"}, QStringLiteral("H7"), pt(0, 0, 0));
    // The second load leaves no pipe chosen, even though H1 was chosen by the first load.
    QVERIFY(fDlg->Haltung().isEmpty());
}

QTEST_MAIN(TestAnschlussWindow)
#include "tst_anschluss_window.moc"
