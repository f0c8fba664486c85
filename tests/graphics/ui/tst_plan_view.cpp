/*
 * Builds small ISYBAU networks as XML text and drives a standalone TfraGraph through its function
 * callbacks, checking the plan's layers, extent, picking, error colouring, legend, clearing, DXF
 * output and deferred repaints. Each test gets a fresh frame from init, whose callbacks read the
 * fixture's fields at call time, so a test can change fActive, fSettings or fKoords and then paint
 * again to see the effect. load feeds the document and paints; the checks then go through xy, the
 * frame's canvas.
 */
#include "common/screenshot.h"
#include "common/test_env.h"
#include "graphics/ui/geo_graph.h"
#include "graphics/ui/plan_view.h"
#include "model/xml_document.h"

#include <QCheckBox>
#include <QLabel>
#include <QtTest>

namespace {

// A small network around (1000, 1000): manholes S1, S2 and a pipe H1 between them, and a
// pipe H2 beside it whose invert heights are given by the row.
QString network(const QString& zulauf2, const QString& ablauf2)
{
    // Formats coordinates with three decimals, so 1000 becomes "1000.000", inside the element
    // named by tag.
    const auto punkt = [](const QString& tag, double x, double y, const QString& attr) {
        return QStringLiteral("<%1><Rechtswert>%2</Rechtswert><Hochwert>%3</Hochwert>"
                              "<PunktattributAbwasser>%4</PunktattributAbwasser></%1>")
            .arg(tag)
            .arg(x, 0, 'f', 3)
            .arg(y, 0, 'f', 3)
            .arg(attr);
    };
    // A manhole: Objektart 2 with a single node point carrying attribute DMP.
    const auto schacht = [&](const QString& name, double x, double y) {
        return QStringLiteral(
                   "<AbwassertechnischeAnlage><Objektbezeichnung>%1</Objektbezeichnung><Objektart>2</"
                   "Objektart><Knoten><KnotenTyp>0</KnotenTyp></Knoten><Geometrie><Geometriedaten><Knoten>")
                   .arg(name) +
               punkt(QStringLiteral("Punkt"), x, y, QStringLiteral("DMP")) +
               QStringLiteral("</Knoten></Geometriedaten></Geometrie></AbwassertechnischeAnlage>");
    };
    // A pipe: Objektart 1 with a Start and an Ende point, both attribute RR.
    const auto haltung = [&](const QString& name, double x1, double y1, double x2, double y2,
                             const QString& zu, const QString& ab) {
        // An empty height adds no tag at all rather than an empty one, which is how the row
        // without invert heights is built.
        QString heights;
        if (!zu.isEmpty())
            heights += QStringLiteral("<SohlhoeheZulauf>%1</SohlhoeheZulauf>").arg(zu);
        if (!ab.isEmpty())
            heights += QStringLiteral("<SohlhoeheAblauf>%1</SohlhoeheAblauf>").arg(ab);
        return QStringLiteral(
                   "<AbwassertechnischeAnlage><Objektbezeichnung>%1</Objektbezeichnung><Objektart>1</"
                   "Objektart><Kante><KantenTyp>0</KantenTyp>%2</Kante><Geometrie><Geometriedaten>"
                   "<Kanten><Kante>")
                   .arg(name, heights) +
               punkt(QStringLiteral("Start"), x1, y1, QStringLiteral("RR")) +
               punkt(QStringLiteral("Ende"), x2, y2, QStringLiteral("RR")) +
               QStringLiteral("</Kante></Kanten></Geometriedaten></Geometrie></AbwassertechnischeAnlage>");
    };
    // S1 and S2 lie 40 apart on y = 1000 with H1 falling from 100.0 to 99.6 between them; H2 runs
    // parallel 20 further north, so its midpoint (1020, 1020) is clear of every other object.
    return QStringLiteral("<Identifikation><Datenkollektive><Stammdatenkollektiv>") +
           schacht(QStringLiteral("S1"), 1000, 1000) + schacht(QStringLiteral("S2"), 1040, 1000) +
           haltung(QStringLiteral("H1"), 1000, 1000, 1040, 1000, QStringLiteral("100.0"),
                   QStringLiteral("99.6")) +
           haltung(QStringLiteral("H2"), 1000, 1020, 1040, 1020, zulauf2, ablauf2) +
           QStringLiteral("</Stammdatenkollektiv></Datenkollektive></Identifikation>");
}

} // namespace

// Exercises the plan frame in isolation, with the fixture's fields standing in for the editor
// behind its callbacks.
class TestPlanView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void paintFitsTheNetwork();
    void doubleClickSelectsNearestObject_data();
    void doubleClickSelectsNearestObject();
    void errorColour_data();
    void errorColour();
    void storeRepaintsKeepingTheView();
    void legendSwitchesLayersAndInitAppliesColours();
    void clearEmptiesEverything();
    void dxfButtonWritesTheDrawing();
    void requestedRepaintsComeTogether();

private:
    void load(const QString& xml);

    std::unique_ptr<TTestEnvironment> fEnv;
    std::unique_ptr<TXMLDocument> fDoc;
    std::unique_ptr<TfraGraph> fFrame;
    // Extra coordinate points that fKoords hands to the frame; they end up in the plKoord layer.
    TKoordArray fKoords;
    TPlanSettings fSettings;
    // The object the frame treats as being edited; it is read again on every paint.
    TPlanObject fActive;
    // Collects every object the frame asks to select, so a test can count double-click selections.
    QList<TPlanObject> fSelected;
};

// Settings get fixed colours and a border of 5 so the extent and pixel checks have known values.
void TestPlanView::init()
{
    fEnv = std::make_unique<TTestEnvironment>();
    fDoc = std::make_unique<TXMLDocument>();
    fSettings = TPlanSettings();
    fSettings.cKanteErr = QColor(255, 0, 0);
    fSettings.acLayer[plHaltung] = QColor(0, 0, 255);
    fSettings.dGraphBorder = 5.0;
    fActive = TPlanObject();
    fSelected.clear();
    fKoords.clear();
    fFrame = std::make_unique<TfraGraph>();
    // Every callback captures this and reads the field when called, not when set, so later changes
    // to the fields reach the next paint.
    fFrame->fRoot = [this] { return fDoc->root(); };
    fFrame->fKoords = [this] { return &fKoords; };
    fFrame->fSettings = [this] { return fSettings; };
    fFrame->fActive = [this] { return fActive; };
    fFrame->fXMLFile = [] { return QStringLiteral("/tmp/netz/Netz.XML"); };
    fFrame->fSelectObject = [this](const TPlanObject& o) { fSelected.append(o); };
    fFrame->resize(700, 450);
    fFrame->show();
    // Init runs after the callbacks are in place and the widget is shown and sized, since it
    // applies settings taken through fSettings.
    fFrame->Init();
}

void TestPlanView::cleanup()
{
    // The frame goes first, while the document its callbacks read still exists.
    fFrame.reset();
    fDoc.reset();
    fEnv.reset();
}

void TestPlanView::load(const QString& xml)
{
    fDoc->loadFromBytes(xml.toUtf8());
    fFrame->Paint();
}

void TestPlanView::paintFitsTheNetwork()
{
    // P1 at (1020, 1030) lies above the network, so it sets the top of the extent.
    TKoord k;
    k.sNummer = QStringLiteral("P1");
    k.dX = 1020;
    k.dY = 1030;
    fKoords.append(k);
    load(network(QStringLiteral("100.0"), QStringLiteral("99.0")));
    const TGeoLayers& layers = fFrame->xy->Layers();
    QCOMPARE(layers.Layer(plSchacht)->Points().size(), 2);
    QCOMPARE(layers.Layer(plHaltung)->Lines().size(), 2);
    QCOMPARE(layers.Layer(plKoord)->Points().size(), 1);
    const TGeoExtent full = fFrame->xy->Transform().FullExtent();
    // The data span x 1000 to 1040 and y 1000 to 1030; the minima expected here lie exactly
    // dGraphBorder (5) below them.
    QCOMPARE(full.dMinX, 995.0);
    QCOMPARE(full.dMinY, 995.0);
    QCOMPARE(full.dMaxX, 1046.0);
    QCOMPARE(full.dMaxY, 1036.0);
    QCOMPARE(fFrame->Index().iCntSchacht, 2);
    QCOMPARE(fFrame->Index().iCntHaltung, 2);
    // DXF export next to the ISYBAU file.
    QString dxf;
    // The suggested path is the XML file's path with the extension changed: /tmp/netz/Netz.XML
    // gives /tmp/netz/Netz.dxf.
    fFrame->xy->OnDXFClick(dxf);
    QCOMPARE(dxf, QStringLiteral("/tmp/netz/Netz.dxf"));
    // The picture for looking at it.
    SaveScreenshot(fFrame.get(), QStringLiteral("tst_plan_view.png"), fEnv->Root());
}

void TestPlanView::doubleClickSelectsNearestObject_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::newRow("on manhole S2") << 1040.3 << 1000.2 << "S2" << 2;
    // A point on H1 only 1.5 from S1 is expected to pick the manhole, not the pipe under it.
    QTest::newRow("1.5 m from S1, on H1: manhole") << 1001.5 << 1000.0 << "S1" << 2;
    QTest::newRow("middle of H1") << 1020.0 << 1000.5 << "H1" << 1;
    QTest::newRow("beside H2") << 1025.0 << 1021.0 << "H2" << 1;
    // A point near no line, about 40 from S2, still resolves to the nearest manhole.
    QTest::newRow("nothing but far points: nearest manhole") << 1045.0 << 1040.0 << "S2" << 2;
}

void TestPlanView::doubleClickSelectsNearestObject()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, name);
    QFETCH(int, kind);
    load(network(QStringLiteral("100.0"), QStringLiteral("99.0")));
    // Through the canvas: a real double click at the pixel of the world position.
    const QPoint pixel(fFrame->xy->XAxisPixel(x), fFrame->xy->YAxisPixel(y));
    QWidget* box = fFrame->xy->GraphPB();
    // A press and release come before the double click, as with a real mouse; the check after it
    // requires exactly one selection.
    QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, pixel);
    QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, pixel);
    QTest::mouseDClick(box, Qt::LeftButton, Qt::NoModifier, pixel);
    QCOMPARE(fSelected.size(), 1);
    QCOMPARE(fSelected.first().sObjektbezeichnung, name);
    QCOMPARE(fSelected.first().iObjektart, kind);
}

void TestPlanView::errorColour_data()
{
    QTest::addColumn<QString>("zulauf");
    QTest::addColumn<QString>("ablauf");
    QTest::addColumn<bool>("error");
    QTest::newRow("falls") << "100.00"
                           << "99.80" << false;
    // Equal heights count as an error just like a rising run; only a falling run is drawn in the
    // layer colour.
    QTest::newRow("rises") << "100.00"
                           << "100.10" << true;
    QTest::newRow("level") << "100.00"
                           << "100.00" << true;
    QTest::newRow("no invert heights, no point heights") << ""
                                                         << "" << false;
}

void TestPlanView::errorColour()
{
    QFETCH(QString, zulauf);
    QFETCH(QString, ablauf);
    QFETCH(bool, error);
    load(network(zulauf, ablauf));
    // Labels off, so that the stroke is what the pixel shows.
    fFrame->arrLegend[plHaltung].chbLabels->setChecked(false);
    const QImage picture = fFrame->xy->Picture();
    // Samples the midpoint of H2, whose colour depends on the row's heights.
    const QPoint mid(fFrame->xy->XAxisPixel(1020.0), fFrame->xy->YAxisPixel(1020.0));
    const QColor seen = picture.pixelColor(mid);
    QCOMPARE(seen, error ? fSettings.cKanteErr : fSettings.acLayer[plHaltung]);
}

void TestPlanView::storeRepaintsKeepingTheView()
{
    load(network(QStringLiteral("100.0"), QStringLiteral("99.0")));
    // Zooming first makes the view differ from the full extent, so keeping it is a real check.
    fFrame->xy->ZoomIn();
    const TGeoExtent before = fFrame->xy->Transform().VisibleExtent();
    // The editor stored H2 with a rising run and made it the current object.
    fDoc->loadFromBytes(network(QStringLiteral("99.0"), QStringLiteral("100.0")).toUtf8());
    // fActive is set before the repaint because the paint reads it through the callback.
    fActive = {QStringLiteral("H2"), 1};
    fFrame->PaintGeometriedaten();
    const TGeoExtent after = fFrame->xy->Transform().VisibleExtent();
    QCOMPARE(after.dMinX, before.dMinX);
    QCOMPARE(after.dMaxY, before.dMaxY);
    // Index 1 is H2, relying on lines being laid out in document order.
    const TLine h2 = fFrame->xy->Layers().Layer(plHaltung)->Lines().at(1);
    QVERIFY(h2.bActive);
    QCOMPARE(h2.cColor, fSettings.cKanteErr); // the error colour wins over the highlight
}

void TestPlanView::legendSwitchesLayersAndInitAppliesColours()
{
    load(network(QStringLiteral("100.0"), QStringLiteral("99.0")));
    TfraGraph::TLegendRow& row = fFrame->arrLegend[plSchacht];
    QVERIFY(row.chbVisible->isChecked());
    QVERIFY(!row.chbLabels->isChecked());
    // Legend check boxes act on the canvas layers at once, with no repaint.
    row.chbVisible->setChecked(false);
    QVERIFY(!fFrame->xy->Layers().GetLayerEnabled(plSchacht));
    row.chbLabels->setChecked(true);
    QVERIFY(fFrame->xy->Layers().GetLayerShowText(plSchacht));

    fSettings.acLayer[plSchacht] = QColor(10, 20, 30);
    fSettings.cGraphBK = QColor(250, 250, 240);
    // A second Init re-applies colours from the changed settings to the layer, the legend swatch
    // and the canvas background.
    fFrame->Init();
    QCOMPARE(fFrame->xy->Layers().Layer(plSchacht)->Color(), QColor(10, 20, 30));
    QCOMPARE(row.lblSwatch->palette().color(QPalette::Window), QColor(10, 20, 30));
    QCOMPARE(fFrame->xy->Style().Colors.cGraphBkGnd, QColor(250, 250, 240));
    // Init keeps the layers and the user's switches.
    QVERIFY(!fFrame->xy->Layers().GetLayerEnabled(plSchacht));
    QCOMPARE(fFrame->xy->Layers().Layer(plSchacht)->Points().size(), 2);
}

void TestPlanView::clearEmptiesEverything()
{
    load(network(QStringLiteral("100.0"), QStringLiteral("99.0")));
    fFrame->Clear();
    QVERIFY(fFrame->xy->Layers().Extent(false).bEmpty);
    // An object kind of -1 is what the picker returns when there is nothing to pick.
    QCOMPARE(fFrame->GetNextObject(1000, 1000).iObjektart, -1);
    fFrame->DoubleClickAt(1000, 1000);
    QVERIFY(fSelected.isEmpty());
}

void TestPlanView::dxfButtonWritesTheDrawing()
{
    load(network(QStringLiteral("100.0"), QStringLiteral("99.0")));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Netz.dxf"));
    // Success is reported through the environment's message list, checked by its last entry.
    fFrame->xy->OnDXFExport(file);
    const QByteArray dxf = ReadAll(file);
    QVERIFY(dxf.contains("ENTITIES"));
    QVERIFY(dxf.contains("Haltung"));
    QVERIFY(fEnv->Messages().Messages().last().sText.contains(QStringLiteral("DXF-Datei")));
    QVERIFY(fEnv->Messages().Messages().last().sText.contains(QStringLiteral("erzeugt")));
    // A folder that is not there: the user hears why, nothing claims success.
    fFrame->xy->OnDXFExport(dir.filePath(QStringLiteral("nicht/da/Netz.dxf")));
    QVERIFY(!fEnv->Messages().Messages().last().sText.contains(QStringLiteral("erzeugt")));
}

void TestPlanView::requestedRepaintsComeTogether()
{
    load(network(QStringLiteral("100.0"), QStringLiteral("99.0")));
    int reads = 0;
    // Replacing fRoot counts how often the document is read, one read standing for one repaint.
    fFrame->fRoot = [this, &reads] {
        ++reads;
        return fDoc->root();
    };
    // A batch storing three objects asks three times; the plan is drawn once afterwards.
    fActive = {QStringLiteral("H1"), 1};
    // Three requests in a row must not paint at once: no read yet, one read after the event loop
    // runs, and still one after a further 20 ms wait.
    for (int i = 0; i < 3; ++i)
        fFrame->RequestPaintGeometriedaten();
    QCOMPARE(reads, 0);
    QTRY_COMPARE(reads, 1);
    QTest::qWait(20);
    QCOMPARE(reads, 1);
    // The single repaint still picked up fActive set before the requests.
    QVERIFY(fFrame->xy->Layers().Layer(plHaltung)->Lines().at(0).bActive);
}

QTEST_MAIN(TestPlanView)
#include "tst_plan_view.moc"
