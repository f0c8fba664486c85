#include "editor/main_fixture.h"
#include "frame/ui/vela_sngl_btns.h"
#include "geometry/anschluss.h"
#include "geometry/derivations.h"
#include "geometry/ui/anschluss_window.h"
#include "geometry/ui/geo_grids.h"
#include "model/ata_structure.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

#include <cmath>

namespace {

const QString csAP = QStringLiteral("120015AP01");
const QString csHaltung = QStringLiteral("120015");
// Where the connection point lies 10 m along that Haltung from its upper end: its one edge runs
// from (32570349.761, 5828060.841, 37.12) to (32570312.545, 5828034.542, 37.08), 45.570 m
// long, so the point lies 10 / 45.570 of the way down.
constexpr double cdX = 32570341.594;
constexpr double cdY = 5828055.070;
constexpr double cdZ = 37.111;

} // namespace

// "AP auf Haltung einrechnen" in the object editor on the official sample: the connection
// point is placed, stored and saved, and the file still validates.
class TestAnschlussEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void uebernehmenStoredAndSaved();
    void nothingWithoutAResult();

private:
    // Opens the sample and selects the connection point.
    void open(TMainFixture& fx, QString& xmlFile);
};

void TestAnschlussEditor::initTestCase()
{
    if (TTestEnvironment::SampleFile().isEmpty())
        QSKIP("../shared/isybau is not there: the editor is checked on the official sample");
}

void TestAnschlussEditor::open(TMainFixture& fx, QString& xmlFile)
{
    fx.WithCatalogue();
    xmlFile = fx.OpenBytes(ReadAll(TTestEnvironment::SampleFile()), QStringLiteral("muster"));
    fx.frm->fraXML->SeekNode(csAP, ciObjektartKnoten);
    QCOMPARE(fx.frm->fraATA->sActNr, csAP);
}

void TestAnschlussEditor::uebernehmenStoredAndSaved()
{
    TMainFixture fx;
    QString xmlFile;
    open(fx, xmlFile);
    auto* grids = fx.frm->fraATA->findChild<TGeoGrids*>();
    QVERIFY(grids);
    // The pipe can be placed on at all; where, the literals below say.
    QVERIFY(CalcAPAufHaltung(HaltungKanten(fx.xml->Root(), csHaltung), 10.0, 0.0).bOk);

    const bool changed = RunCalcAP(fx.frm->fraATA, *grids, fx.flds.get(), fx.projekt->slHaltung, fx.xml->Root(),
                                   [](TfrmCalcAP& dlg) {
                                       dlg.chHaltung->setCurrentIndex(dlg.chHaltung->findText(csHaltung));
                                       Q_EMIT dlg.chHaltung->activated(dlg.chHaltung->currentIndex());
                                       dlg.edAbstandOben->setText(QStringLiteral("10"));
                                       QTest::mouseClick(dlg.btnSpeichern, Qt::LeftButton);
                                       return dlg.result();
                                   });
    QVERIFY(changed);
    QCOMPARE(fx.frm->fraXML->GetWorkState(), wsEdit);
    const TGeoGridLine line = grids->GridLine(ggKnoten, 1);
    QCOMPARE(line.sRechtswert, QStringLiteral("32570341.594"));
    QCOMPARE(line.sPunkthoehe, QStringLiteral("37.111"));
    QCOMPARE(line.sPunktattributAbwasser, QStringLiteral("AP"));

    // "Speichern", then "Projekt speichern".
    fx.frm->fraATA->VelaSnglBtns1->btnSave()->click();
    QCOMPARE(fx.frm->fraXML->GetWorkState(), wsBrowse);
    QVERIFY(fx.frm->SaveProjekt());
    QCOMPARE(ValidateXMLFile(xmlFile, TTestEnvironment::SchemaFile()).size(), 0);
    // And the third-party validator, where it is installed.
    if (!QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        QCOMPARE(XmllintErrors(xmlFile, TTestEnvironment::SchemaFile()), QStringList());
    TXMLDocument saved;
    saved.loadFromFile(xmlFile);
    const TXMLNode ap = FindATA(FindATACollective(saved.root()), csAP, ciObjektartKnoten);
    const TKoord p = ReadGeoPunkt(ap.firstChildElement("Geometrie").firstChildElement("Geometriedaten")
                                      .firstChildElement("Knoten").firstChildElement("Punkt"));
    QVERIFY(std::fabs(p.dX - cdX) < 0.0006);
    QVERIFY(std::fabs(p.dY - cdY) < 0.0006);
    QVERIFY(std::fabs(p.dZ - cdZ) < 0.0006);
    QCOMPARE(GetChildStr(ap.firstChildElement("Knoten"), "Strang"), csHaltung);
}

void TestAnschlussEditor::nothingWithoutAResult()
{
    TMainFixture fx;
    QString xmlFile;
    open(fx, xmlFile);
    auto* grids = fx.frm->fraATA->findChild<TGeoGrids*>();
    const TGeoGridLine before = grids->GridLine(ggKnoten, 1);
    fx.Messages().ClearMessages();
    // Even a window that reports "accepted" without a position changes nothing.
    QVERIFY(!RunCalcAP(fx.frm->fraATA, *grids, fx.flds.get(), fx.projekt->slHaltung, fx.xml->Root(),
                       [](TfrmCalcAP& dlg) {
                           dlg.chHaltung->setCurrentIndex(dlg.chHaltung->findText(csHaltung));
                           Q_EMIT dlg.chHaltung->activated(dlg.chHaltung->currentIndex());
                           dlg.edAbstandOben->setText(QStringLiteral("9999"));
                           dlg.SetDist(dlg.edAbstandOben);
                           return int(QDialog::Accepted);
                       }));
    QCOMPARE(grids->GridLine(ggKnoten, 1), before);
    QCOMPARE(fx.frm->fraXML->GetWorkState(), wsBrowse);
    QCOMPARE(fx.Texts().size(), 1);
    QVERIFY(fx.Texts().first().contains(QStringLiteral("liegt nicht auf der Haltung")));
    // "Abbrechen" changes nothing and says nothing.
    QVERIFY(!RunCalcAP(fx.frm->fraATA, *grids, fx.flds.get(), fx.projekt->slHaltung, fx.xml->Root(),
                       [](TfrmCalcAP&) { return int(QDialog::Rejected); }));
    QCOMPARE(grids->GridLine(ggKnoten, 1), before);
    QCOMPARE(fx.Texts().size(), 1);
}

QTEST_MAIN(TestAnschlussEditor)
#include "tst_anschluss_editor.moc"
