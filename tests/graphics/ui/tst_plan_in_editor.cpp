#include "common/screenshot.h"
#include "editor/main_fixture.h"
#include "graphics/ui/geo_graph.h"
#include "graphics/ui/plan_view.h"

#include <QtTest>

#include <cmath>

// The plan inside the editor: painted when a project is opened, a double click selects the
// object in the tree (and so in the editor), the object being edited is highlighted.
class TestPlanInEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void doubleClickSelectsInTheTree_data();
    void doubleClickSelectsInTheTree();
    void closingClearsThePlan();

private:
    static QByteArray sample();
};

QByteArray TestPlanInEditor::sample()
{
    return ReadAll(TTestEnvironment::SampleFile());
}

void TestPlanInEditor::initTestCase()
{
    if (TTestEnvironment::SharedDir().isEmpty())
        QSKIP("shared ISYBAU data not found");
}

void TestPlanInEditor::doubleClickSelectsInTheTree_data()
{
    QTest::addColumn<int>("kind");    // what is clicked: 2 a manhole point, 1 the middle of a pipe
    QTest::addColumn<bool>("browse"); // the tree browses (else it is in the middle of an edit)
    QTest::addColumn<bool>("selected");
    QTest::newRow("manhole while browsing") << 2 << true << true;
    QTest::newRow("pipe while browsing") << 1 << true << true;
    QTest::newRow("manhole during an edit: nothing") << 2 << false << false;
}

void TestPlanInEditor::doubleClickSelectsInTheTree()
{
    QFETCH(int, kind);
    QFETCH(bool, browse);
    QFETCH(bool, selected);
    TMainFixture f;
    f.WithCatalogue();
    f.OpenBytes(sample(), QStringLiteral("Muster"));
    TfrmMain& m = *f.frm;
    TfraGraph* plan = m.fraPlan;
    QVERIFY(plan);
    QCOMPARE(plan->Index().iCntSchacht, 116);
    QCOMPARE(plan->xy->Layers().Layer(plSchacht)->Points().isEmpty(), false);

    // A target: a manhole's point, or the middle of a pipe far from every node point.
    QString name;
    double x = 0.0;
    double y = 0.0;
    for (const TPlanObjectDraw& o : plan->Index().uObjects) {
        if (kind == 2 && o.iLayer == plSchacht && !o.arrPickPnts.isEmpty()) {
            name = o.sName;
            x = o.arrPickPnts.first().dX + 0.3;
            y = o.arrPickPnts.first().dY;
            break;
        }
        if (kind == 1 && o.iLayer == plHaltung && o.arrPickLines.size() == 1) {
            const TLine& l = o.arrPickLines.first();
            x = (l.arrPnt.first().dX + l.arrPnt.last().dX) / 2.0;
            y = (l.arrPnt.first().dY + l.arrPnt.last().dY) / 2.0;
            if (std::hypot(l.arrPnt.first().dX - l.arrPnt.last().dX,
                           l.arrPnt.first().dY - l.arrPnt.last().dY) > 20 &&
                plan->GetNextObject(x, y).sObjektbezeichnung == o.sName) {
                name = o.sName;
                break;
            }
        }
    }
    QVERIFY(!name.isEmpty());
    QVERIFY(m.fraATA->sActNr != name);
    if (!browse)
        m.fraXML->SetWorkState(wsEdit);
    m.pcProjekt->setCurrentWidget(m.tsProjektdaten);

    plan->DoubleClickAt(x, y);
    QCOMPARE(m.fraATA->sActNr == name, selected);
    if (!selected)
        return;
    QCOMPARE(m.fraATA->iActObjektArt, kind);
    QCOMPARE(m.pcProjekt->currentWidget(), m.tsProjektXML);
    // The selected object is the one being edited: highlighted in the plan.
    const int layer = kind == 2 ? plSchacht : plHaltung;
    const auto isActive = [&] {
        bool found = false;
        for (const TPnt& p : plan->xy->Layers().Layer(layer)->Points())
            found = found || (p.bActive && p.sParentNr == name);
        for (const TLine& l : plan->xy->Layers().Layer(layer)->Lines())
            found = found || (l.bActive && l.arrPnt.first().sParentNr == name);
        return found;
    };
    // Drawn when the program is idle again.
    QTRY_VERIFY(isActive());
}

void TestPlanInEditor::closingClearsThePlan()
{
    TMainFixture f;
    f.WithCatalogue();
    f.OpenBytes(sample(), QStringLiteral("Muster"));
    TfrmMain& m = *f.frm;
    QVERIFY(!m.fraPlan->xy->Layers().Extent(false).bEmpty);
    m.resize(1400, 900);
    SaveScreenshot(&m, QStringLiteral("tst_plan_in_editor.png"), f.env.Root());
    m.ProjektSchliessen();
    QVERIFY(m.fraPlan->xy->Layers().Extent(false).bEmpty);
}

QTEST_MAIN(TestPlanInEditor)
#include "tst_plan_in_editor.moc"
