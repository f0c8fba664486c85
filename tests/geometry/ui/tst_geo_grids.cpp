/*
 * Tests the geometry grids TGeoGrids inside a real object editor TfraATA shown offscreen.
 * Parameters, references, project, document and field definitions are built once in initTestCase.
 * Test data are compact strings: geo parses them into TGeometriedaten, and describe turns geometry
 * back into comparable string lists, so each case states its input and expected output as text.
 * Before each test, init resets the messages, the coordinate list, the small document, the
 * catching settings, the object kind and the grids. A QSignalSpy on TGeoGrids::Changed counts
 * edits. Cells are edited through type, which opens the real cell editor and commits it, so the
 * grids take the same path as user input.
 */
#include <QtTest>

#include "common/test_env.h"
#include "editor/ata_frame.h"
#include "frame/conversions.h"
#include "frame/environment.h"
#include "frame/ui/vela_panel.h"
#include "geometry/derivations.h"
#include "geometry/ui/geo_grids.h"
#include "model/reference_lists.h"
#include "model/ui/isy_flds.h"
#include "model/xml_document.h"
#include "project/projekt.h"
#include "settings/para.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <memory>

namespace {

// A point "nr/x/y/z/attribute/lage/hoehe"; an empty part is not given.
TKoord pt(const QString& text)
{
    // An empty string yields the empty point unchanged, so a missing Ende or Mitte part stays
    // empty.
    TKoord k = EmptyGeoKoord();
    if (text.isEmpty())
        return k;
    const QStringList v = text.split(QLatin1Char('/'));
    // Empty parts become crFloatEmpty rather than 0, and the two accuracy codes use -1 for not
    // given; parts past the end of the string read as empty through value().
    const auto number = [](const QString& s) { return s.isEmpty() ? crFloatEmpty : s.toDouble(); };
    k.sNummer = v.value(0);
    k.dX = number(v.value(1));
    k.dY = number(v.value(2));
    k.dZ = number(v.value(3));
    k.sPunktattributAbwasser = v.value(4);
    k.iLagegenauigkeitsstufe = v.value(5).isEmpty() ? -1 : v.value(5).toInt();
    k.iHoehengenauigkeitsstufe = v.value(6).isEmpty() ? -1 : v.value(6).toInt();
    return k;
}

// An edge "start;end;mitte".
TKante edge(const QString& text)
{
    const QStringList p = text.split(QLatin1Char(';'));
    TKante k = EmptyKante();
    // The start lives in the TKante base. Each of the three points gets its role after parsing,
    // because pt starts from the empty point. For example, "a/1/1;b/2/2;" gives start a at (1,1),
    // end b at (2,2) and an empty Mitte.
    static_cast<TKoord&>(k) = pt(p.value(0));
    k.KanteType = ktStart;
    k.uKaEnde = pt(p.value(1));
    k.uKaEnde.KanteType = ktEnde;
    k.uKaMitte = pt(p.value(2));
    k.uKaMitte.KanteType = ktMitte;
    return k;
}

// Geometry from text: "K:point" single points, "E:edge" edges, "P<art>:edge|edge" polygons,
// separated by " ~ ".
TGeometriedaten geo(const QString& text)
{
    TGeometriedaten data;
    // SkipEmptyParts turns an empty text into empty geometry, which the button cases without data
    // rely on.
    const QStringList parts = text.split(QStringLiteral(" ~ "), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        // The head is the text before the first colon; the body is everything after it, further
        // colons included.
        const QString head = part.section(QLatin1Char(':'), 0, 0);
        const QString body = part.section(QLatin1Char(':'), 1);
        if (head == QLatin1String("K")) {
            data.arrKnoten.append(pt(body));
        } else if (head == QLatin1String("E")) {
            data.arrKanten.append(edge(body));
        } else {
            TPolygon p;
            p.sUID = NewPolygonUID();
            p.PolygonArt = head.mid(1).toInt();
            const QStringList edges = body.split(QLatin1Char('|'));
            for (const QString& e : edges)
                p.arrKanten.append(edge(e));
            data.arrPoly.append(p);
        }
    }
    return data;
}

QString describe(const TKoord& k)
{
    // Coordinates print with three decimals only when given, and codes only when not negative, so
    // a missing part reads as empty on both sides of a comparison.
    const auto value = [](double v) { return IsGivenValue(v) ? FloatToStringPoints(3, v) : QString(); };
    const auto code = [](int c) { return c < 0 ? QString() : QString::number(c); };
    return QStringList{k.sNummer,
                       value(k.dX),
                       value(k.dY),
                       value(k.dZ),
                       k.sPunktattributAbwasser,
                       code(k.iLagegenauigkeitsstufe),
                       code(k.iHoehengenauigkeitsstufe)}
        .join(QLatin1Char('/'));
}

QString describe(const TKante& k)
{
    // Start, end and Mitte are joined by ';', so an edge with an empty Mitte ends in ";//////".
    return describe(static_cast<const TKoord&>(k)) + QLatin1Char(';') + describe(k.uKaEnde) + QLatin1Char(';') +
           describe(k.uKaMitte);
}

// Every record in its place; empty records and edges at the end of a list left out (a grid
// always keeps one empty line or edge).
QStringList describe(const TGeometriedaten& data)
{
    QStringList knoten;
    for (const TKoord& k : data.arrKnoten)
        knoten << QStringLiteral("K:") + describe(k);
    // Trailing empty points are dropped by checking the record at the current last index; empty
    // points in between stay, so a gap keeps its place.
    while (!knoten.isEmpty() && IsEmptyGeoKoord(data.arrKnoten.at(knoten.size() - 1)))
        knoten.removeLast();
    QStringList kanten;
    for (const TKante& k : data.arrKanten)
        kanten << QStringLiteral("E:") + describe(k);
    // The same trimming for edges: only empty edges at the end go.
    while (!kanten.isEmpty() && IsEmptyKante(data.arrKanten.at(kanten.size() - 1)))
        kanten.removeLast();
    QStringList polygone;
    // Polygons are kept whole, their empty edges included.
    for (const TPolygon& p : data.arrPoly) {
        QStringList edges;
        for (const TKante& k : p.arrKanten)
            edges << describe(k);
        polygone << QStringLiteral("P%1:%2").arg(p.PolygonArt).arg(edges.join(QLatin1Char('|')));
    }
    return knoten + kanten + polygone;
}

// The kind of object of a table row: "Schacht", "AP", "Bauwerk", "Haltung".
struct TKind
{
    // Values for the editor's SetAct setters; -1 where a type does not apply to the kind.
    int iObjektart;
    int iKantenTyp;
    int iKnotenTyp;
    int iBauwerksTyp;
};

// Any name other than the first three, Haltung included, gives a pipe edge.
TKind kindOf(const QString& name)
{
    if (name == QLatin1String("Schacht"))
        return {ciObjektartKnoten, -1, ciKnotenTypSchacht, -1};
    if (name == QLatin1String("AP"))
        return {ciObjektartKnoten, -1, ciKnotenTypAP, -1};
    if (name == QLatin1String("Bauwerk"))
        return {ciObjektartKnoten, -1, ciKnotenTypBauwerk, 1};
    return {ciObjektartKante, ciKantenTypHaltung, -1, -1};
}

// A document with one manhole "S9" (lid and bottom point) and one connection point "A9".
const char* const cpDocument =
    "<Identifikation><Datenkollektive><Stammdatenkollektiv><Kennung>STA01</Kennung>"
    "<AbwassertechnischeAnlage><Objektbezeichnung>S9</Objektbezeichnung><Objektart>2</Objektart>"
    "<Knoten><KnotenTyp>0</KnotenTyp></Knoten><Geometrie><GeoObjektart>1</GeoObjektart>"
    "<GeoObjekttyp>P</GeoObjekttyp><Geometriedaten><Knoten>"
    "<Punkt><Rechtswert>10.000</Rechtswert><Hochwert>20.000</Hochwert><Punkthoehe>100.000</Punkthoehe>"
    "<PunktattributAbwasser>DMP</PunktattributAbwasser></Punkt>"
    "<Punkt><Rechtswert>10.000</Rechtswert><Hochwert>20.000</Hochwert><Punkthoehe>97.000</Punkthoehe>"
    "<PunktattributAbwasser>SMP</PunktattributAbwasser></Punkt>"
    "</Knoten></Geometriedaten></Geometrie></AbwassertechnischeAnlage>"
    "<AbwassertechnischeAnlage><Objektbezeichnung>A9</Objektbezeichnung><Objektart>2</Objektart>"
    "<Knoten><KnotenTyp>1</KnotenTyp></Knoten><Geometrie><Geometriedaten><Knoten>"
    "<Punkt><Rechtswert>30.000</Rechtswert><Hochwert>40.000</Hochwert><Punkthoehe>99.000</Punkthoehe>"
    "<PunktattributAbwasser>AP</PunktattributAbwasser></Punkt>"
    "</Knoten></Geometriedaten></Geometrie></AbwassertechnischeAnlage>"
    "</Stammdatenkollektiv></Datenkollektive></Identifikation>";

} // namespace

// The geometry grids on the object editor of the whole program, shown offscreen. Every test
// starts from empty grids, an empty coordinate list, the small document and default settings.
class TestGeoGrids : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void layout();
    void roundTrip_data();
    void roundTrip();
    void shownTexts();
    void buttons_data();
    void buttons();
    void switchingPolygonsKeepsEdits();
    void unknownPolygon();
    void heightDifference_data();
    void heightDifference();
    void badNumberIsRefused();
    void numberLoadsKoords_data();
    void numberLoadsKoords();
    void renumber();
    void loadFromDocument();
    void colours_data();
    void colours();
    void editorInterface();
    void screenshots();

private:
    // Sets all type values before the Objektart and GeoObjekttyp, then rebuilds the panels and
    // geometry pages, so the button states and grid rules follow the new kind.
    void setKind(const QString& name, const QString& typ)
    {
        const TKind kind = kindOf(name);
        fFrame->SetActKantenTyp(kind.iKantenTyp);
        fFrame->SetActKnotenTyp(kind.iKnotenTyp);
        fFrame->SetActBauwerksTyp(kind.iBauwerksTyp);
        fFrame->SetActObjektart(kind.iObjektart);
        fFrame->SetActGeoObjekttyp(typ);
        fFrame->SetPanels();
        fFrame->InitGeoPageControl(true);
    }
    TGeoGridView* grid(TGeoGrid g) const
    {
        return g == ggKnoten ? fGrids->sgGeoKnoten : g == ggKanten ? fGrids->sgGeoKanten : fGrids->sgGeoPolygone;
    }
    QWidget* page(TGeoGrid g) const
    {
        return g == ggKnoten ? fFrame->tsGeoKnoten : g == ggKanten ? fFrame->tsGeoKanten : fFrame->tsGeoPolygone;
    }
    // Rows are 1-based here, as in RowCount and CurrentRow, while the model is 0-based.
    QString cellText(TGeoGrid g, int row, int column) const
    {
        return grid(g)->model()->index(row - 1, column).data().toString();
    }
    QVariant cellData(TGeoGrid g, int row, int column, int role) const
    {
        return grid(g)->model()->index(row - 1, column).data(role);
    }
    // Types into a cell as the user does: its editor opens, takes the text (a drop-down the
    // code) and is left.
    void type(TGeoGrid g, int row, int column, const QString& text)
    {
        // The grid's page is made current so that its view can open an editor.
        fFrame->pcGeo->setCurrentWidget(page(g));
        // The list of a drop-down stays closed: the test chooses in the box itself.
        fFrame->setFocus();
        TGeoGridView* v = grid(g);
        v->edit(v->model()->index(row - 1, column));
        QWidget* editor = v->CellEditor();
        QVERIFY2(editor, "no cell editor");
        // A line edit takes the text, an editable combo takes the edit text, and a fixed combo
        // selects the entry whose data equals the text, a code such as LHP.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setText(text);
        } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            if (combo->isEditable())
                combo->setEditText(text);
            else
                combo->setCurrentIndex(combo->findData(text));
        } else {
            QFAIL("unknown cell editor");
        }
        // CommitEditor hands the value to the grid, which checks and applies it as it would the
        // user's input.
        v->CommitEditor();
    }

    std::unique_ptr<TTestEnvironment> fEnv;
    std::unique_ptr<TPara> fPara;
    std::unique_ptr<TmodRef> fRef;
    std::unique_ptr<TdmProjekt> fProjekt;
    std::unique_ptr<TdmXML> fXML;
    std::unique_ptr<TfraATA> fFrame;
    std::unique_ptr<TIsyFlds> fFlds;
    // Owned by fFrame and found among its children; this test never deletes it.
    TGeoGrids* fGrids = nullptr;
    // Counts Changed from the grids; cleared in init and again before each action whose effect is
    // measured.
    std::unique_ptr<QSignalSpy> fChanged;
};

void TestGeoGrids::initTestCase()
{
    fEnv = std::make_unique<TTestEnvironment>();
    fEnv->CreateEnv();
    fPara = std::make_unique<TPara>(fEnv->Root() + QStringLiteral("/docs"));
    fPara->LoadParams();
    fRef = std::make_unique<TmodRef>();
    fProjekt = std::make_unique<TdmProjekt>();
    fXML = std::make_unique<TdmXML>();

    fFrame = std::make_unique<TfraATA>();
    fFrame->resize(1200, 900);
    // The fields are loaded against the frame's panel host and connected to the frame before the
    // grids are looked up.
    fFlds = std::make_unique<TIsyFlds>();
    TIsyFldsHosts hosts;
    hosts.pATA = fFrame->PanelHost();
    hosts.aFraATA = fFrame.get();
    QVERIFY(fFlds->LoadFlds(hosts));
    fFrame->ConnectFields(fFlds.get());
    // The editor builds its grids and wires their changes to the object itself.
    fGrids = fFrame->findChild<TGeoGrids*>();
    QVERIFY(fGrids);
    // The spy exists before Init, so it also sees what Init emits; init clears it before every
    // test.
    fChanged = std::make_unique<QSignalSpy>(fGrids, &TGeoGrids::Changed);
    fFrame->Init();
    fFrame->show();
    QVERIFY(QTest::qWaitForWindowActive(fFrame.get()));
}

void TestGeoGrids::init()
{
    fEnv->Messages().ClearMessages();
    fProjekt->arrKoord.clear();
    fXML->XMLDoc.setXml(QString::fromLatin1(cpDocument));
    // Catching on with a 1 m radius is the baseline the colour cases are measured against.
    fPara->bSchachtSohleFang = true;
    fPara->dSchachtFangRadius = 1.0;
    // No current object number; renumber sets its own.
    fFrame->sActNr.clear();
    setKind(QStringLiteral("Schacht"), QStringLiteral("P"));
    fGrids->SetGeometrie(TGeometriedaten());
    // Changes made while resetting are cleared, so a test counts only its own.
    fFlds->SetFldChanged(false);
    fChanged->clear();
}

void TestGeoGrids::cleanupTestCase()
{
    // The spy goes first, while the grids it watches still exist.
    fChanged.reset();
    fFrame.reset(); // owns the grids
    fFlds.reset();
    fXML.reset();
    fProjekt.reset();
    fRef.reset();
    fPara.reset();
    fEnv.reset();
}

// ---- building ---------------------------------------------------------------------------------

void TestGeoGrids::layout()
{
    // The grids live on the editor's pages.
    QVERIFY(fFrame->tsGeoKnoten->isAncestorOf(fGrids->sgGeoKnoten));
    QVERIFY(fFrame->tsGeoKanten->isAncestorOf(fGrids->sgGeoKanten));
    QVERIFY(fFrame->tsGeoPolygone->isAncestorOf(fGrids->sgGeoPolygone));
    QVERIFY(fFrame->tsGeoPolygone->isAncestorOf(fGrids->vstGeoPoly));
    QCOMPARE(fGrids->cbPoPolygonart->width(), 450);

    const QStringList knoten = {"Nr", "Nummer", "Rechtswert", "Hochwert", "Punkthoehe", "Hoehendifferenz",
                                "PA-Abwasser", "Lagegenauigkeit", "Hoehengenauigkeit"};
    const QList<int> knotenWidths = {25, 190, 90, 90, 85, 100, 110, 110, 110};
    // The edge and polygon grids share one column set: Nr and KanteTyp, then the point columns
    // after Nr, so the widths shift the same way.
    const QStringList kanten = QStringList{"Nr", "KanteTyp"} + knoten.mid(1);
    const QList<int> kantenWidths = QList<int>{25, 80} + knotenWidths.mid(1);
    const QStringList mandatory = {"Rechtswert", "Hochwert", "Punkthoehe", "PA-Abwasser"};
    for (TGeoGrid g : {ggKnoten, ggKanten, ggPolygone}) {
        const QStringList& headers = g == ggKnoten ? knoten : kanten;
        const QList<int>& widths = g == ggKnoten ? knotenWidths : kantenWidths;
        QAbstractItemModel* m = grid(g)->model();
        QCOMPARE(m->columnCount(), headers.size());
        for (int c = 0; c < headers.size(); ++c) {
            QCOMPARE(m->headerData(c, Qt::Horizontal).toString(), headers.at(c));
            QCOMPARE(grid(g)->columnWidth(c), widths.at(c));
            // The UserRole of a header flags the mandatory columns.
            QCOMPARE(m->headerData(c, Qt::Horizontal, Qt::UserRole).toBool(), mandatory.contains(headers.at(c)));
        }
        QCOMPARE(grid(g)->verticalHeader()->defaultSectionSize(), ciGeoGridRowHeight);
    }
    // Empty grids: one point, one edge of three lines.
    QCOMPARE(fGrids->RowCount(ggKnoten), 1);
    QCOMPARE(fGrids->RowCount(ggKanten), 3);
    QCOMPARE(fGrids->RowCount(ggPolygone), 3);

    // Edge numbers on start lines, roles by position, the fixed cells not editable.
    fGrids->SetGeometrie(geo(QStringLiteral("E:a/1/1;b/2/2; ~ E:c/3/3;d/4/4;")));
    QStringList numbers;
    QStringList roles;
    for (int row = 1; row <= 6; ++row) {
        numbers << cellText(ggKanten, row, ciColKaKanteCnt);
        roles << cellText(ggKanten, row, ciColKaKanteTyp);
    }
    // Only start lines carry the edge number.
    QCOMPARE(numbers, (QStringList{"1", "", "", "2", "", ""}));
    QCOMPARE(roles, (QStringList{"Start", "Ende", "Mitte", "Start", "Ende", "Mitte"}));
    // KanteTyp follows from the line's position, so it cannot be edited, while Nummer can.
    QVERIFY(!(grid(ggKanten)->model()->index(0, ciColKaKanteTyp).flags() & Qt::ItemIsEditable));
    QVERIFY(grid(ggKanten)->model()->index(0, ciColKaNummer).flags() & Qt::ItemIsEditable);
}

// ---- filling and reading back -------------------------------------------------------------------

void TestGeoGrids::roundTrip_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("data");

    QTest::newRow("points") << "Schacht" << "P"
                            << "K:S1/2541234.567/5612345.678/100/DMP/1/2 ~ K:S1S/2541234.567/5612345.678/97.5/SMP/0/0";
    // Every mix of given and missing parts must come back as given; a Lage code of -1 reads as not
    // given on both sides.
    QTest::newRow("partial points") << "Bauwerk" << "P"
                                    << "K:///49.5/HP// ~ K:N7////// ~ K:/10/// ~ K:/10/20//SBW/3/ ~ "
                                       "K:/11/21/12//-1/";
    // "K:" alone is an empty point between two filled ones, and describe keeps it because it is
    // not at the end.
    QTest::newRow("an empty point keeps its place") << "Bauwerk" << "F"
                                                    << "K:/1/2/3/SBW// ~ K: ~ K:/4/5/6/SBW//";
    QTest::newRow("edges with and without Mitte")
        << "Haltung" << "L"
        << "E:H1/0/0/98.2/LHP/1/1;H2/30/40/97.9/LHP/1/1; ~ E:/30/40/97.9/LHP//;/60/40/97.5/LHP//;/45/40//KMP//";
    QTest::newRow("an edge with only its end") << "Haltung" << "L" << "E:;/1/2/3/LHP//;";
    QTest::newRow("several polygons")
        << "Bauwerk" << "F"
        << "K:B1/5/5/10/SBD// ~ P2:/0/0/1/SBW//;/10/0/1/SBW//;|/10/0/1/SBW//;/10/10/1/SBW//; ~ "
           "P1:/2/2//SBW//;/8/2//SBW//;/5/5//KMP// ~ P3:/0/20/2/SBW/1/1;/5/25/2/SBW/1/1;";
    // Art 0 is not in the drop-down's list, yet it comes back unchanged.
    QTest::newRow("a polygon art the list does not know") << "Bauwerk" << "F" << "P0:/0/0/1/SBW//;/1/0/1/SBW//;";
}

void TestGeoGrids::roundTrip()
{
    QFETCH(QString, kind);
    QFETCH(QString, typ);
    QFETCH(QString, data);
    setKind(kind, typ);
    const TGeometriedaten in = geo(data);
    fGrids->SetGeometrie(in);
    const TGeometriedaten out = fGrids->Geometrie();
    QCOMPARE(describe(out), describe(in));
    // The polygons keep their UIDs, so the list still finds them.
    QCOMPARE(out.arrPoly.size(), in.arrPoly.size());
    for (qsizetype i = 0; i < in.arrPoly.size(); ++i)
        QCOMPARE(out.arrPoly.at(i).sUID, in.arrPoly.at(i).sUID);
    // Lines keep their places: line k is record k.
    QCOMPARE(out.arrKnoten.size(), std::max<qsizetype>(1, in.arrKnoten.size()));
    QCOMPARE(out.arrKanten.size(), std::max<qsizetype>(1, in.arrKanten.size()));
    // Filling from code does not count as an edit.
    QCOMPARE(fChanged->size(), 0);
    // Filling again with nothing resets the grids.
    fGrids->SetGeometrie(TGeometriedaten());
    QCOMPARE(fGrids->RowCount(ggKnoten), 1);
    QCOMPARE(fGrids->RowCount(ggKanten), 3);
    QCOMPARE(fGrids->RowCount(ggPolygone), 3);
    QVERIFY(fGrids->vstGeoPoly->count() == 0);
    QVERIFY(describe(fGrids->Geometrie()).isEmpty());
}

void TestGeoGrids::shownTexts()
{
    setKind(QStringLiteral("Bauwerk"), QStringLiteral("F"));
    fGrids->SetGeometrie(geo(QStringLiteral("K:D/1/2/100/DMP/-1/2 ~ K:S/1/2/97.5/SMP/1/ ~ K:///90/HP// ~ "
                                            "E:a/0/0/5/LHP//;b/3/4/6/LHP//;c/1/1/7/KMP// ~ "
                                            "P3:x/0/0/1/SBW//;y/1/0/2/SBW//; ~ P1:z/5/5/3/SBW//;w/6/6/4/SBW//;")));
    // Three decimals with the point; the difference to the line above; -1 codes empty.
    QCOMPARE(cellText(ggKnoten, 1, ciColKnPunkthoehe), QStringLiteral("100.000"));
    QCOMPARE(cellText(ggKnoten, 1, ciColKnPunkthoeheDiff), QString());
    QCOMPARE(cellText(ggKnoten, 2, ciColKnPunkthoeheDiff), QStringLiteral("-2.500"));
    QCOMPARE(cellText(ggKnoten, 1, ciColKnLagegenauigkeitsstufe), QString());
    QCOMPARE(cellText(ggKnoten, 2, ciColKnHoehengenauigkeitsstufe), QString());
    QCOMPARE(cellText(ggKnoten, 1, ciColKnPunktattributAbwasser), QStringLiteral("DMP"));
    // A height without position: exactly the height.
    QCOMPARE(cellText(ggKnoten, 3, ciColKnRechtswert), QString());
    QCOMPARE(cellText(ggKnoten, 3, ciColKnPunkthoehe), QStringLiteral("90.000"));
    QCOMPARE(cellText(ggKnoten, 3, ciColKnPunkthoeheDiff), QStringLiteral("-7.500"));
    QCOMPARE(cellText(ggKanten, 2, ciColKaPunkthoeheDiff), QStringLiteral("1.000"));
    QCOMPARE(cellText(ggKanten, 3, ciColKaNummer), QStringLiteral("c"));

    // The first polygon is shown with its art; the list names the polygons.
    QCOMPARE(fGrids->vstGeoPoly->count(), 2);
    QCOMPARE(fGrids->vstGeoPoly->item(0)->text(), QStringLiteral("Polygon 1"));
    QCOMPARE(fGrids->vstGeoPoly->item(1)->text(), QStringLiteral("Polygon 2"));
    QCOMPARE(fGrids->vstGeoPoly->currentRow(), 0);
    // The art drop-down shows the first polygon's art, 3.
    QCOMPARE(fGrids->cbPoPolygonart->currentData().toString(), QStringLiteral("3"));
    QCOMPARE(cellText(ggPolygone, 2, ciColPoNummer), QStringLiteral("y"));
    QVERIFY(fGrids->pnlGeoPolygon->isVisibleTo(fFrame->tsGeoPolygone));

    // Captions: filled points, edges with start and end.
    QCOMPARE(fFrame->pcGeo->tabText(gpKnoten), QStringLiteral("Knoten [2]"));
    QCOMPARE(fFrame->pcGeo->tabText(gpKanten), QStringLiteral("Kanten [1]"));
    QCOMPARE(fFrame->pcGeo->tabText(gpPolygone), QStringLiteral("Polygone [1]"));

    // Without polygons the polygon panel goes.
    fGrids->SetGeometrie(geo(QStringLiteral("K:D/1/2/100/DMP//")));
    QVERIFY(!fGrids->pnlGeoPolygon->isVisibleTo(fFrame->tsGeoPolygone));
}

// ---- buttons ------------------------------------------------------------------------------------

void TestGeoGrids::buttons_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("currentRow"); // of the grid the button works on
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("rows"); // Knoten/Kanten/Polygone lines afterwards
    QTest::addColumn<QStringList>("result");

    // Expected texts are describe output: three decimals, and each edge ends with its empty Mitte.
    const QString two = QStringLiteral("K:D/1/1/100/DMP// ~ K:S/1/1/98/SMP//");
    const QString edges = QStringLiteral("E:a/0/0/1/LHP//;b/1/0/1/LHP//; ~ E:c/2/0/1/LHP//;d/3/0/1/LHP//;");
    const QString polys = QStringLiteral("P1:p/0/0/1/SBW//;q/1/0/1/SBW//; ~ P3:r/5/5/1/SBW//;s/6/6/1/SBW//;");
    const QStringList twoOut = {"K:D/1.000/1.000/100.000/DMP//", "K:S/1.000/1.000/98.000/SMP//"};
    const QStringList edgesOut = {"E:a/0.000/0.000/1.000/LHP//;b/1.000/0.000/1.000/LHP//;//////",
                                  "E:c/2.000/0.000/1.000/LHP//;d/3.000/0.000/1.000/LHP//;//////"};
    const QString p1 = QStringLiteral("P1:p/0.000/0.000/1.000/SBW//;q/1.000/0.000/1.000/SBW//;//////");
    const QString p3 = QStringLiteral("P3:r/5.000/5.000/1.000/SBW//;s/6.000/6.000/1.000/SBW//;//////");
    // One edge with three empty points, as a new polygon or polygon edge brings.
    const QString empty = QStringLiteral("//////;//////;//////");

    // A P manhole with one point has room for another: a line is added, and the empty line is
    // trimmed from the result.
    QTest::newRow("manhole P: a second point") << "Schacht" << "P" << "K:D/1/1/100/DMP//" << 1 << "btnKnNeu" << true
                                               << "2/3/3" << QStringList{twoOut.first()};
    QTest::newRow("manhole P: no third point") << "Schacht" << "P" << two << 1 << "btnKnNeu" << false << "2/3/3"
                                               << twoOut;
    QTest::newRow("manhole F: more points") << "Schacht" << "F" << two << 1 << "btnKnNeu" << true << "3/3/3"
                                            << twoOut;
    QTest::newRow("structure P: more points") << "Bauwerk" << "P" << two << 1 << "btnKnNeu" << true << "3/3/3"
                                              << twoOut;
    // A connection point takes a single point, so Neu stays off.
    QTest::newRow("connection point: one point") << "AP" << "P" << "K:A/1/1/1/AP//" << 1 << "btnKnNeu" << false
                                                 << "1/3/3" << QStringList{"K:A/1.000/1.000/1.000/AP//"};
    QTest::newRow("pipe: no points") << "Haltung" << "L" << edges << 1 << "btnKnNeu" << false << "1/6/3"
                                     << edgesOut;
    // With row 2 selected, a copy of that point is appended.
    QTest::newRow("duplicate the current point") << "Bauwerk" << "P" << two << 2 << "btnKnDuplizieren" << true
                                                 << "3/3/3" << twoOut + QStringList{twoOut.at(1)};
    // In a P manhole two points fill the list, so no duplicate is allowed.
    QTest::newRow("manhole P: no duplicate of a second point")
        << "Schacht" << "P" << two << 1 << "btnKnDuplizieren" << false << "2/3/3" << twoOut;
    // All values go, while the line count stays at 2.
    QTest::newRow("delete the points") << "Schacht" << "P" << two << 1 << "btnKnLoeschen" << true << "2/3/3"
                                       << QStringList();
    QTest::newRow("delete a long list of points")
        << "Bauwerk" << "F" << two + QStringLiteral(" ~ ") + two + QStringLiteral(" ~ K:x/5/5/5/SBW//") << 1
        << "btnKnLoeschen" << true << "3/3/3" << QStringList();
    // Clearing one line keeps its place as an empty point between the others.
    QTest::newRow("delete one point line") << "Bauwerk" << "P" << two + QStringLiteral(" ~ K:x/5/5/5/SBW//") << 2
                                           << "btnKnZeileLoeschen" << true << "3/3/3"
                                           << QStringList{twoOut.at(0), "K://////", "K:x/5.000/5.000/5.000/SBW//"};
    // A new edge adds three lines: 6 becomes 9.
    QTest::newRow("pipe: a new edge") << "Haltung" << "L" << edges << 1 << "btnKaNeu" << true << "1/9/3"
                                      << edgesOut;
    QTest::newRow("manhole P: no edge") << "Schacht" << "P" << two << 1 << "btnKaNeu" << false << "2/3/3"
                                        << twoOut;
    QTest::newRow("structure F: a new edge") << "Bauwerk" << "F" << "" << 1 << "btnKaNeu" << true << "1/6/3"
                                             << QStringList();
    // With row 1 selected, the last edge goes, not the selected one.
    QTest::newRow("delete the last edge") << "Haltung" << "L" << edges << 1 << "btnKaLoeschen" << true << "1/3/3"
                                          << QStringList{edgesOut.first()};
    // The described first edge is parsed back: mid(2) strips its "E:" and prepend restores it.
    QTest::newRow("delete the only edge") << "Haltung" << "L" << edgesOut.first().mid(2).prepend("E:") << 1
                                          << "btnKaLoeschen" << true << "1/3/3" << QStringList();
    // Row 2 is the end line of the first edge, and only that line is cleared.
    QTest::newRow("delete one edge line")
        << "Haltung" << "L" << edges << 2 << "btnKaZeileLoeschen" << true << "1/6/3"
        << QStringList{"E:a/0.000/0.000/1.000/LHP//;//////;//////", edgesOut.at(1)};
    // A new polygon gets art 2 and one empty edge.
    QTest::newRow("a new polygon") << "Bauwerk" << "F" << "" << 1 << "btnPoNeu" << true << "1/3/3"
                                   << QStringList{QStringLiteral("P2:") + empty};
    // Even for a Haltung, a new polygon with art 2 is appended after those given.
    QTest::newRow("another polygon") << "Haltung" << "L" << polys << 1 << "btnPoNeu" << true << "1/3/3"
                                     << QStringList{p1, p3, QStringLiteral("P2:") + empty};
    QTest::newRow("delete a polygon") << "Bauwerk" << "F" << polys << 1 << "btnPoLoeschen" << true << "1/3/3"
                                      << QStringList{p3};
    QTest::newRow("no polygon to delete") << "Bauwerk" << "F" << "" << 1 << "btnPoLoeschen" << false << "1/3/3"
                                          << QStringList();
    QTest::newRow("a new edge in the polygon")
        << "Bauwerk" << "L" << polys << 1 << "btnPoKanteNeu" << true << "1/3/6"
        << QStringList{p1 + QLatin1Char('|') + empty, p3};
    QTest::newRow("manhole L: no edge in the polygon")
        << "Schacht" << "L" << polys << 1 << "btnPoKanteNeu" << false << "1/3/3" << QStringList{p1, p3};
    // Deleting its only edge leaves the polygon with one empty edge.
    QTest::newRow("delete the polygon's only edge")
        << "Bauwerk" << "F" << polys << 1 << "btnPoKanteLoeschen" << true << "1/3/3"
        << QStringList{QStringLiteral("P1:") + empty, p3};
    // Row 1, the start of the first polygon's edge, is cleared; its end stays.
    QTest::newRow("delete one polygon line")
        << "Bauwerk" << "F" << polys << 1 << "btnPoZeileLoeschen" << true << "1/3/3"
        << QStringList{QStringLiteral("P1://////;q/1.000/0.000/1.000/SBW//;//////"), p3};
}

void TestGeoGrids::buttons()
{
    QFETCH(QString, kind);
    QFETCH(QString, typ);
    QFETCH(QString, data);
    QFETCH(int, currentRow);
    QFETCH(QString, button);
    QFETCH(bool, enabled);
    QFETCH(QString, rows);
    QFETCH(QStringList, result);

    setKind(kind, typ);
    fGrids->SetGeometrie(geo(data));
    // Buttons sit either in the grids or on the frame's pages, so both are searched.
    auto* b = fGrids->findChild<QToolButton*>(button);
    if (!b)
        b = fFrame->findChild<QToolButton*>(button);
    QVERIFY2(b, qPrintable(button));
    // The button's name prefix gives the grid whose line is selected.
    const TGeoGrid g = button.startsWith(QLatin1String("btnKn"))   ? ggKnoten
                       : button.startsWith(QLatin1String("btnKa")) ? ggKanten
                                                                   : ggPolygone;
    // SelectLine is 0-based, while CurrentRow is 1-based.
    grid(g)->SelectLine(currentRow - 1);
    QCOMPARE(fGrids->CurrentRow(g), currentRow);
    // Cleared after filling and selecting, so only the click is counted.
    fChanged->clear();

    QCOMPARE(b->isEnabled(), enabled);
    b->click();
    QCOMPARE(QStringLiteral("%1/%2/%3")
                 .arg(fGrids->RowCount(ggKnoten))
                 .arg(fGrids->RowCount(ggKanten))
                 .arg(fGrids->RowCount(ggPolygone)),
             rows);
    QCOMPARE(describe(fGrids->Geometrie()), result);
    // What a button changes marks the object changed; a disabled button changes nothing.
    QCOMPARE(fChanged->size() > 0, enabled);
    QCOMPARE(fFlds->bFldChanged, enabled);
    // The polygon list names every polygon.
    QCOMPARE(fGrids->vstGeoPoly->count(), fGrids->Polygons().size());
}

void TestGeoGrids::switchingPolygonsKeepsEdits()
{
    setKind(QStringLiteral("Bauwerk"), QStringLiteral("F"));
    fGrids->SetGeometrie(geo(QStringLiteral("P1:p/0/0/1/SBW//;q/1/0/1/SBW//; ~ P3:r/5/5/1/SBW//;s/6/6/1/SBW//;")));
    type(ggPolygone, 1, ciColPoPunkthoehe, QStringLiteral("7.25"));
    // Each committed edit emits Changed once.
    QCOMPARE(fChanged->size(), 1);

    fGrids->vstGeoPoly->setCurrentRow(1);
    QCOMPARE(fGrids->ActivePolygon(), 1);
    QCOMPARE(cellText(ggPolygone, 1, ciColPoNummer), QStringLiteral("r"));
    QCOMPARE(fGrids->cbPoPolygonart->currentData().toString(), QStringLiteral("3"));
    type(ggPolygone, 2, ciColPoPunktattributAbwasser, QStringLiteral("KMP"));
    fGrids->cbPoPolygonart->setCurrentIndex(RefValIndexOf(fGrids->cbPoPolygonart, QStringLiteral("1")));
    // activated is emitted by hand, as a user's choice emits it; the new art 1 goes to the polygon
    // shown, the second one.
    Q_EMIT fGrids->cbPoPolygonart->activated(fGrids->cbPoPolygonart->currentIndex());

    fGrids->vstGeoPoly->setCurrentRow(0);
    // Back on polygon 0, its edit is still there, and the drop-down shows its own art 1; the
    // second polygon is now P1 as well.
    QCOMPARE(cellText(ggPolygone, 1, ciColPoPunkthoehe), QStringLiteral("7.250"));
    QCOMPARE(fGrids->cbPoPolygonart->currentData().toString(), QStringLiteral("1"));
    QCOMPARE(describe(fGrids->Geometrie()),
             (QStringList{"P1:p/0.000/0.000/7.250/SBW//;q/1.000/0.000/1.000/SBW//;//////",
                          "P1:r/5.000/5.000/1.000/SBW//;s/6.000/6.000/1.000/KMP//;//////"}));

    // A new polygon takes the edits of the one shown along.
    type(ggPolygone, 2, ciColPoNummer, QStringLiteral("Q"));
    fGrids->btnPoNeu->click();
    QCOMPARE(fGrids->vstGeoPoly->currentRow(), 2);
    QCOMPARE(fGrids->Polygons().at(0).arrKanten.at(0).uKaEnde.sNummer, QStringLiteral("Q"));
}

void TestGeoGrids::unknownPolygon()
{
    setKind(QStringLiteral("Bauwerk"), QStringLiteral("F"));
    fGrids->SetGeometrie(geo(QStringLiteral("P1:p/0/0/1/SBW//;q/1/0/1/SBW//; ~ P3:r/5/5/1/SBW//;s/6/6/1/SBW//;")));
    type(ggPolygone, 1, ciColPoNummer, QStringLiteral("P"));
    // The second list entry's UserRole+1 data is replaced by a value that matches no polygon.
    fGrids->vstGeoPoly->item(1)->setData(Qt::UserRole + 1, QStringLiteral("{nowhere}"));
    fGrids->vstGeoPoly->setCurrentRow(1);
    // The failed switch is reported as one message and as a log line.
    QCOMPARE(fEnv->MessageTexts(), QStringList{QStringLiteral("Polygon nicht gefunden")});
    QVERIFY(fEnv->LogLines().join(QLatin1Char('\n')).contains(QStringLiteral("Polygon nicht gefunden")));
    // The grid still shows the first polygon, with the edit, and the list says so.
    QCOMPARE(fGrids->ActivePolygon(), 0);
    QCOMPARE(fGrids->vstGeoPoly->currentRow(), 0);
    QCOMPARE(cellText(ggPolygone, 1, ciColPoNummer), QStringLiteral("P"));
    QCOMPARE(fGrids->Geometrie().arrPoly.at(0).arrKanten.at(0).sNummer, QStringLiteral("P"));
}

// ---- typing ---------------------------------------------------------------------------------------

void TestGeoGrids::heightDifference_data()
{
    QTest::addColumn<int>("gridNo");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("column"); // "z" height, "d" difference
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("heights"); // height/difference of lines 1..3

    const QStringList start = {"100.000/", "97.500/-2.500", "97.000/-0.500"};
    QTest::newRow("Knoten: first height") << 1 << 1 << "z" << "101"
                                          << QStringList{"101.000/", "97.500/-3.500", "97.000/-0.500"};
    QTest::newRow("Knoten: a height below") << 1 << 2 << "z" << "98,25"
                                            << QStringList{"100.000/", "98.250/-1.750", "97.000/-1.250"};
    QTest::newRow("Knoten: a depth lowers the point")
        << 1 << 2 << "d" << "2" << QStringList{"100.000/", "98.000/-2.000", "97.000/-1.000"};
    QTest::newRow("Knoten: a negative difference raises it")
        << 1 << 3 << "d" << "-1" << QStringList{"100.000/", "97.500/-2.500", "98.500/1.000"};
    QTest::newRow("Knoten: no difference without a line above")
        << 1 << 1 << "d" << "3" << start;
    QTest::newRow("Knoten: a height taken away") << 1 << 2 << "z" << ""
                                                 << QStringList{"100.000/", "/", "97.000/"};
    QTest::newRow("Kanten: the end's height") << 2 << 2 << "z" << "99"
                                              << QStringList{"100.000/", "99.000/-1.000", "97.000/-2.000"};
    QTest::newRow("Kanten: the end's difference")
        << 2 << 2 << "d" << "0.3" << QStringList{"100.000/", "99.700/-0.300", "97.000/-2.700"};
    QTest::newRow("Polygone: the heights follow as well")
        << 3 << 3 << "z" << "96" << QStringList{"100.000/", "97.500/-2.500", "96.000/-1.500"};
}

void TestGeoGrids::heightDifference()
{
    QFETCH(int, gridNo);
    QFETCH(int, row);
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(QStringList, heights);
    const auto g = TGeoGrid(gridNo);
    setKind(QStringLiteral("Bauwerk"), QStringLiteral("F"));
    const QString points = QStringLiteral("a/0/0/100/SBW//;b/0/1/97.5/SBW//;c/1/1/97/SBW//");
    QString data;
    // For points the ';' separators become separate point records; for edges and polygons the
    // three parts form one edge.
    if (g == ggKnoten)
        data = QStringLiteral("K:") + QString(points).replace(QLatin1Char(';'), QStringLiteral(" ~ K:"));
    else if (g == ggKanten)
        data = QStringLiteral("E:") + points;
    else
        data = QStringLiteral("P2:") + points;
    fGrids->SetGeometrie(geo(data));

    const int z = g == ggKnoten ? ciColKnPunkthoehe : ciColKaPunkthoehe;
    const int d = g == ggKnoten ? ciColKnPunkthoeheDiff : ciColKaPunkthoeheDiff;
    type(g, row, column == QLatin1String("z") ? z : d, text);
    QStringList shown;
    for (int r = 1; r <= 3; ++r)
        shown << cellText(g, r, z) + QLatin1Char('/') + cellText(g, r, d);
    QCOMPARE(shown, heights);
    // Every typed text here is valid, so no message may appear.
    QVERIFY(fEnv->MessageTexts().isEmpty());
}

void TestGeoGrids::badNumberIsRefused()
{
    setKind(QStringLiteral("Bauwerk"), QStringLiteral("P"));
    fGrids->SetGeometrie(geo(QStringLiteral("K:a/1/2/3/SBW//")));
    type(ggKnoten, 1, ciColKnRechtswert, QStringLiteral("12a"));
    QCOMPARE(fEnv->MessageTexts(),
             QStringList{QStringLiteral("\"12a\" ist keine Zahl. Der Wert in Zeile 1 bleibt, wie er war.")});
    // The old value stays, and nothing counts as changed.
    QCOMPARE(cellText(ggKnoten, 1, ciColKnRechtswert), QStringLiteral("1.000"));
    QCOMPARE(fChanged->size(), 0);
}

void TestGeoGrids::numberLoadsKoords_data()
{
    QTest::addColumn<int>("gridNo");
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("line"); // nummer/x/y/z/diff of line 2

    // P5 is in the coordinate list at (7, 8, 95), so the difference is 95 - 100 = -5.
    QTest::newRow("Knoten: from the coordinate list") << 1 << "P5" << "P5/7.000/8.000/95.000/-5.000";
    QTest::newRow("Kanten: from the coordinate list") << 2 << "P5" << "P5/7.000/8.000/95.000/-5.000";
    QTest::newRow("Polygone: from the coordinate list") << 3 << "P5" << "P5/7.000/8.000/95.000/-5.000";
    // S9 is a manhole of the document with its lid at 100 and its bottom at 97; the line takes the
    // bottom.
    QTest::newRow("a manhole of that number") << 2 << "S9" << "S9/10.000/20.000/97.000/-3.000";
    // A9 is a connection point of the document, though not among the numbers offered.
    QTest::newRow("a connection point of that number") << 2 << "A9" << "A9/30.000/40.000/99.000/-1.000";
    QTest::newRow("an unknown number keeps the position") << 1 << "X1" << "X1/1.000/1.000/99.000/-1.000";
    QTest::newRow("no number keeps the position") << 1 << "" << "/1.000/1.000/99.000/-1.000";
}

void TestGeoGrids::numberLoadsKoords()
{
    QFETCH(int, gridNo);
    QFETCH(QString, nummer);
    QFETCH(QString, line);
    const auto g = TGeoGrid(gridNo);
    setKind(QStringLiteral("Bauwerk"), QStringLiteral("F"));
    TKoord listed;
    listed.sNummer = QStringLiteral("P5");
    listed.dX = 7;
    listed.dY = 8;
    listed.dZ = 95;
    fProjekt->arrKoord = {listed};
    const QString points = QStringLiteral("a/0/0/100/SBW//;b/1/1/99/SBW//");
    fGrids->SetGeometrie(geo(g == ggKnoten   ? QStringLiteral("K:") + QString(points).replace(';', " ~ K:")
                             : g == ggKanten ? QStringLiteral("E:") + points
                                             : QStringLiteral("P2:") + points));
    // These are offered in the drop-down; the editable combo still takes any other text.
    fGrids->SetNummerItems({QStringLiteral("P5"), QStringLiteral("S9")});
    type(g, 2, g == ggKnoten ? ciColKnNummer : ciColKaNummer, nummer);
    // Nummer and the four columns after it: X, Y, height and difference.
    const int first = g == ggKnoten ? ciColKnNummer : ciColKaNummer;
    QStringList cells;
    for (int c = first; c <= first + 4; ++c)
        cells << cellText(g, 2, c);
    QCOMPARE(cells.join(QLatin1Char('/')), line);
    QVERIFY(fChanged->size() > 0);
}

void TestGeoGrids::renumber()
{
    // The lines of the old object number take the new one and its position.
    setKind(QStringLiteral("Haltung"), QStringLiteral("L"));
    // Lines numbered H1, the current object, are the ones renumbered.
    fFrame->sActNr = QStringLiteral("H1");
    TKoord listed;
    listed.sNummer = QStringLiteral("H2");
    listed.dX = 5;
    listed.dY = 6;
    listed.dZ = 7;
    fProjekt->arrKoord = {listed};
    fGrids->SetGeometrie(geo(QStringLiteral("E:H1/0/0/1/LHP//;Z/1/1/1/LHP//;")));
    fGrids->RenumberGrid(ggKanten, QStringLiteral("H2"));
    // Z keeps its number and its position.
    QCOMPARE(describe(fGrids->Geometrie()),
             QStringList{"E:H2/5.000/6.000/7.000/LHP//;Z/1.000/1.000/1.000/LHP//;//////"});
    QCOMPARE(fChanged->size(), 1);
}

void TestGeoGrids::loadFromDocument()
{
    // The editor loads a manhole of the document into the grids.
    fFrame->LoadXMLToFlds(QStringLiteral("S9"), ciObjektartKnoten);
    QCOMPARE(describe(fGrids->Geometrie()),
             (QStringList{"K:/10.000/20.000/100.000/DMP//", "K:/10.000/20.000/97.000/SMP//"}));
    QCOMPARE(cellText(ggKnoten, 2, ciColKnPunkthoeheDiff), QStringLiteral("-3.000"));
    QCOMPARE(fFrame->pcGeo->tabText(gpKnoten), QStringLiteral("Knoten [2]"));
    QCOMPARE(fFrame->pcGeo->currentWidget(), fFrame->tsGeoKnoten);
    // S9 is a P manhole that already has two points, so no further point can be added.
    QVERIFY(!fGrids->btnKnNeu->isEnabled());
    // Loading does not count as an edit.
    QVERIFY(!fFlds->bFldChanged);
    QCOMPARE(fChanged->size(), 0);
}

// ---- colours --------------------------------------------------------------------------------------

void TestGeoGrids::colours_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("fang");
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("foreground"); // colour name, empty for the default
    QTest::addColumn<QString>("background");

    const QString grey = QColor(Qt::gray).name();
    const QString red = QColor(Qt::red).name();
    const QString white = QColor(Qt::white).name();
    // The listed point p1 lies at (100, 200, 50); 0.05 off in X is shown in grey.
    QTest::newRow("close to the listed point") << "Bauwerk" << true << "K:P1/100.05/200/50/SBW//" << ciColKnRechtswert
                                               << grey << "";
    // 0.5 off in Y is shown in red.
    QTest::newRow("far from the listed point") << "Bauwerk" << true << "K:P1/100/200.5/50/SBW//" << ciColKnHochwert
                                               << red << "";
    QTest::newRow("height off by more than 0.1") << "Bauwerk" << true << "K:P1/100/200/50.2/SBW//"
                                                 << ciColKnPunkthoehe << red << "";
    QTest::newRow("a number that is not listed") << "Bauwerk" << true << "K:P7/100/200/50/SBW//"
                                                 << ciColKnRechtswert << "" << "";
    // D and S lie sqrt(0.81 + 1.44) = 1.5 apart, beyond the 1 m radius set in init, so the cell is
    // white on red.
    QTest::newRow("manhole points 1.5 apart") << "Schacht" << true << "K:D/0/0/100/DMP// ~ K:S/0.9/1.2/98/SMP//"
                                              << ciColKnRechtswert << white << red;
    // 0.3 and 0.4 apart gives 0.5, inside the radius.
    QTest::newRow("manhole points 0.5 apart") << "Schacht" << true << "K:D/0/0/100/DMP// ~ K:S/0.3/0.4/98/SMP//"
                                              << ciColKnHochwert << "" << "";
    QTest::newRow("catching switched off") << "Schacht" << false << "K:D/0/0/100/DMP// ~ K:S/0.9/1.2/98/SMP//"
                                           << ciColKnRechtswert << "" << "";
    QTest::newRow("a structure's points may lie apart") << "Bauwerk" << true
                                                        << "K:D/0/0/100/SBW// ~ K:S/5/5/98/SBW//"
                                                        << ciColKnRechtswert << "" << "";
}

void TestGeoGrids::colours()
{
    QFETCH(QString, kind);
    QFETCH(bool, fang);
    QFETCH(QString, data);
    QFETCH(int, column);
    QFETCH(QString, foreground);
    QFETCH(QString, background);
    fPara->bSchachtSohleFang = fang;
    TKoord listed;
    listed.sNummer = QStringLiteral("p1"); // numbers are found whatever their case
    listed.dX = 100;
    listed.dY = 200;
    listed.dZ = 50;
    fProjekt->arrKoord = {listed};
    setKind(kind, QStringLiteral("P"));
    fGrids->SetGeometrie(geo(data));
    // The last line: the only point, or S in the two-point cases.
    const int row = fGrids->RowCount(ggKnoten);
    const QVariant fore = cellData(ggKnoten, row, column, Qt::ForegroundRole);
    const QVariant back = cellData(ggKnoten, row, column, Qt::BackgroundRole);
    QCOMPARE(fore.isValid() ? fore.value<QColor>().name() : QString(), foreground);
    QCOMPARE(back.isValid() ? back.value<QColor>().name() : QString(), background);

    // The colours follow a typed value.
    if (kind == QLatin1String("Bauwerk") && !foreground.isEmpty()) {
        // Typing exactly the listed value turns the cell grey, whichever column was off.
        type(ggKnoten, row, column, QStringLiteral("%1").arg(column == ciColKnRechtswert  ? 100
                                                             : column == ciColKnHochwert ? 200
                                                                                         : 50));
        QCOMPARE(cellData(ggKnoten, row, column, Qt::ForegroundRole).value<QColor>().name(), QColor(Qt::gray).name());
    }
}

void TestGeoGrids::editorInterface()
{
    setKind(QStringLiteral("Haltung"), QStringLiteral("L"));
    // A line set by the editor grows the grid by whole edges and marks the object changed.
    TGeoGridLine line;
    line.sNummer = QStringLiteral("N");
    line.sRechtswert = QStringLiteral("1.000");
    line.sPunkthoehe = QStringLiteral("5.000");
    fGrids->SetGridLine(ggKanten, 5, line);
    QCOMPARE(fGrids->RowCount(ggKanten), 6);
    QCOMPARE(fGrids->GridLine(ggKanten, 5), line);
    QCOMPARE(fChanged->size(), 1);
    QVERIFY(!fGrids->IsEmptyGrid(ggKanten));
    QVERIFY(fGrids->IsEmptyGridLine(ggKanten, 4));
    QVERIFY(!fGrids->IsEmptyGridLine(ggKanten, 5));
    // Spaces around the number do not prevent the match.
    QVERIFY(fGrids->NumInGrid(QStringLiteral(" N "), ggKanten));
    const QList<TIsyGeoGridPnt> pnts = fGrids->GridPnts(ggKanten);
    QCOMPARE(pnts.size(), 6);
    QCOMPARE(pnts.at(4).sNummer, QStringLiteral("N"));
    QCOMPARE(pnts.at(4).dX, 1.0);
    QVERIFY(!IsGivenValue(pnts.at(4).dY));
    // Emptying the only filled line leaves the whole grid empty.
    fGrids->EmptyGridLine(ggKanten, 5);
    QVERIFY(fGrids->IsEmptyGrid(ggKanten));

    // The numbers offered reach the number drop-down of every grid.
    fGrids->SetNummerItems({QStringLiteral("A"), QStringLiteral("B")});
    fFrame->pcGeo->setCurrentWidget(fFrame->tsGeoKanten);
    TGeoGridView* v = fGrids->sgGeoKanten;
    fFrame->setFocus();
    v->edit(v->model()->index(0, ciColKaNummer));
    auto* combo = qobject_cast<QComboBox*>(v->CellEditor());
    QVERIFY(combo);
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(1), QStringLiteral("B"));
    // Tab in the drop-down goes to the grid.
    QCOMPARE(fGrids->GridOfCellEditor(combo->lineEdit()), v);
    // A widget outside the cells belongs to no grid.
    QCOMPARE(fGrids->GridOfCellEditor(fGrids->cbPoPolygonart), nullptr);
    v->DiscardEditor();

    // A list drop-down offers the labels and puts the code into the cell.
    fFrame->setFocus();
    v->edit(v->model()->index(0, ciColKaPunktattributAbwasser));
    combo = qobject_cast<QComboBox*>(v->CellEditor());
    QVERIFY(combo);
    QCOMPARE(combo->itemText(combo->findData(QStringLiteral("LHP"))), QStringLiteral("LHP : Leitungs-/Haltungspunkt"));
    combo->setCurrentIndex(combo->findData(QStringLiteral("LHP")));
    v->CommitEditor();
    QCOMPARE(fGrids->GridLine(ggKanten, 1).sPunktattributAbwasser, QStringLiteral("LHP"));

    // A cell chosen shows the help of the geometry panel.
    TIsyFldHelp shown;
    fFlds->fOnShowHelp = [&shown](const TIsyFldHelp& help) { shown = help; };
    // Selecting a line shows the help of panel A-7-61.
    v->SelectLine(1);
    QCOMPARE(shown.sPanel, QStringLiteral("A-7-61 Geometriedaten"));
    QCOMPARE(shown.sBem, QStringLiteral("Start und Ende sind Beginn und Ende einer Linie; Mitte ist ein Kreismittelpunkt"));

    // A tab chosen by the user offers the numbers that fit the object again.
    TKoord point;
    point.sNummer = QStringLiteral("H7");
    // The only listed point is marked IstHaltung; after the tab click it is the one number offered
    // for the Haltung object set above.
    point.IstHaltung = true;
    fProjekt->arrKoord = {point};
    shown = TIsyFldHelp();
    Q_EMIT fFrame->pcGeo->tabBar()->tabBarClicked(gpPolygone);
    // QTRY waits, since the list may be refreshed after the click returns.
    QTRY_COMPARE(fFrame->slGeoNums, QStringList{QStringLiteral("H7")});
    QCOMPARE(shown.sPanel, QStringLiteral("A-7-61 Geometriedaten"));
    // The callback captures a local variable, so it is removed before that variable goes out of
    // scope.
    fFlds->fOnShowHelp = nullptr;
}

// ---- pictures -------------------------------------------------------------------------------------

void TestGeoGrids::screenshots()
{
    // Saved for a look by eye: into DRENOVA_SCREENSHOT_DIR when set, else the test's folder.
    QString dir = qEnvironmentVariable("DRENOVA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = fEnv->Root();
    QDir().mkpath(dir);
    fFrame->resize(1300, 900);
    // The test stops here if the editor has no A761 panel.
    TVelaPanel* panel = fFrame->Panel(QStringLiteral("A761"));
    QVERIFY(panel);

    setKind(QStringLiteral("Haltung"), QStringLiteral("L"));
    TKoord listed;
    listed.sNummer = QStringLiteral("S1S");
    listed.dX = 2541000;
    listed.dY = 5612000;
    listed.dZ = 98.2;
    fProjekt->arrKoord = {listed};
    fGrids->SetGeometrie(geo(QStringLiteral("E:S1S/2541000/5612000/98.2/LHP/0/0;S2S/2541030/5612040/97.9/LHP/0/0; ~ "
                                            "E:S2S/2541030/5612040/97.9/LHP/0/0;/2541060/5612040/97.5/LHP//;"
                                            "/2541045/5612040//KMP//")));
    fFrame->pcGeo->setCurrentWidget(fFrame->tsGeoKanten);
    // Pending layout and paint events are handled before the page is grabbed.
    QCoreApplication::processEvents();
    const QImage haltung = fFrame->pcGeo->grab().toImage();
    QVERIFY(!haltung.isNull());
    QVERIFY(haltung.save(dir + QStringLiteral("/geo_haltung.png")));

    setKind(QStringLiteral("Bauwerk"), QStringLiteral("F"));
    fGrids->SetGeometrie(geo(QStringLiteral(
        "K:B1/2541100/5612100/101/SBD/0/0 ~ "
        "P2:/2541090/5612090/100/SBW/0/0;/2541110/5612090/100/SBW/0/0;|/2541110/5612090/100/SBW/0/0;"
        "/2541110/5612110/100/SBW/0/0; ~ P1:/2541095/5612095/99/SBW//;/2541105/5612095/99/SBW//;")));
    fFrame->pcGeo->setCurrentWidget(fFrame->tsGeoPolygone);
    QCoreApplication::processEvents();
    const QImage bauwerk = fFrame->pcGeo->grab().toImage();
    QVERIFY(bauwerk.save(dir + QStringLiteral("/geo_bauwerk.png")));
    qInfo("screenshots in %s", qPrintable(dir));
    // The program ends with a cell being edited: the frame takes the grids down with it.
    fGrids->sgGeoPolygone->setFocus();
    fGrids->sgGeoPolygone->edit(fGrids->sgGeoPolygone->model()->index(0, ciColPoNummer));
    QVERIFY(fGrids->sgGeoPolygone->CellEditor());
}

QTEST_MAIN(TestGeoGrids)
#include "tst_geo_grids.moc"
