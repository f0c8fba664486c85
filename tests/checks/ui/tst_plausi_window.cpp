/*
 * Tests the plausibility window TfrmPlausi and the plan's error colour against the fixture
 * network. init builds a fresh test environment, loads the fixture into fDoc and gives the window
 * lambdas for the document root and default tolerances, so the window reads fDoc whenever it
 * checks. Reloading fDoc and clicking "Prüfen" therefore checks the new content. Tests replace the
 * callbacks fChecked, fSelectObject and fAskCSVFile to see what the window reports, without any
 * dialog. cleanup destroys the window before the environment, and the last test runs the checks
 * directly on fDoc and draws plan layers, without the window.
 */
#include "checks/plausi_fixture.h"
#include "checks/ui/plausi_window.h"
#include "common/screenshot.h"
#include "common/test_env.h"
#include "graphics/plan_layers.h"
#include "model/xml_dom.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

// The window "Plausibilitätsprüfung" on the fixture network, and the plan's error colour for
// the objects it finds a Fehler in.
class TestPlausiWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void showingChecks();
    void sortsByColumn_data();
    void sortsByColumn();
    void doubleClickSelectsTheObject();
    void savesTheListAsShown();
    void planDrawsObjectsWithAFehlerInTheErrorColour();

private:
    // Created anew in init for every test function.
    std::unique_ptr<TTestEnvironment> fEnv;
    TXMLDocument fDoc;
    // Reset first in cleanup, so it never outlives the environment.
    std::unique_ptr<TfrmPlausi> fWindow;
};

void TestPlausiWindow::init()
{
    fEnv = std::make_unique<TTestEnvironment>();
    fEnv->CreateEnv();
    fDoc.loadFromBytes(plausi_fixture::network());
    fWindow = std::make_unique<TfrmPlausi>();
    // Captures this rather than a copy of the root, so each check reads whatever fDoc holds at
    // that moment.
    fWindow->fRoot = [this] { return fDoc.root(); };
    // Default tolerances, independent of any ini file.
    fWindow->fTol = [] { return TPlausiTol(); };
}

void TestPlausiWindow::cleanup()
{
    fWindow.reset();
    fEnv.reset();
}

void TestPlausiWindow::showingChecks()
{
    QList<TPlausiFund> reported;
    // The window hands its findings to this callback; reported is captured by reference so the
    // count can be compared after show().
    fWindow->fChecked = [&](const QList<TPlausiFund>& funde) { reported = funde; };
    fWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(fWindow.get()));
    // 15 rows, matching the summary below: 6 Fehler plus 9 Hinweise.
    QCOMPARE(fWindow->lvFunde->topLevelItemCount(), 15);
    QCOMPARE(reported.size(), 15);
    QCOMPARE(fWindow->lblSumme->text(), QStringLiteral("6 Fehler, 9 Hinweise"));
    QCOMPARE(fWindow->windowTitle(), QStringLiteral("Plausibilitätsprüfung"));
    // Sorted by level: the Fehler first.
    QCOMPARE(fWindow->lvFunde->topLevelItem(0)->text(0), QStringLiteral("Fehler"));
    // Index 14 is the last of the 15 rows.
    QCOMPARE(fWindow->lvFunde->topLevelItem(14)->text(0), QStringLiteral("Hinweis"));
    // A screenshot to look at.
    fWindow->resize(1100, 480);
    QVERIFY(SaveScreenshot(fWindow.get(), QStringLiteral("drenova-plausi-window.png"), fEnv->Root()));

    // A changed document is checked again with "Prüfen".
    fDoc.loadFromBytes(plausi_fixture::document({plausi_fixture::knoten("S", 0, "", {})}).toUtf8());
    QTest::mouseClick(fWindow->btnPruefen, Qt::LeftButton);
    QCOMPARE(fWindow->lvFunde->topLevelItemCount(), 1);
    QCOMPARE(fWindow->lblSumme->text(), QStringLiteral("0 Fehler, 1 Hinweise"));
    // With an empty document there are no findings, the summary changes to its own text and the
    // CSV button is disabled.
    fDoc.loadFromBytes(plausi_fixture::document({}).toUtf8());
    QTest::mouseClick(fWindow->btnPruefen, Qt::LeftButton);
    QCOMPARE(fWindow->lblSumme->text(), QStringLiteral("Keine Befunde."));
    QVERIFY(!fWindow->btnCSV->isEnabled());
}

void TestPlausiWindow::sortsByColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("first"); // "code object" of the first row
    QTest::addColumn<QString>("last");
    QTest::newRow("level") << 0 << "P01 H2" << "P10 A2";
    QTest::newRow("code") << 1 << "P01 H2" << "P10 A2";
    QTest::newRow("object") << 2 << "P10 A2" << "P07 S7";
}

void TestPlausiWindow::sortsByColumn()
{
    QFETCH(int, column);
    QFETCH(QString, first);
    QFETCH(QString, last);
    fWindow->show();
    QTreeWidget* list = fWindow->lvFunde;
    // A click on the header sorts by that column.
    list->sortByColumn(column == 0 ? 1 : 0, Qt::AscendingOrder);
    // Five pixels inside the section's left edge, and y = 5 lies within the header, so the click
    // hits that column's section.
    const int x = list->header()->sectionViewportPosition(column) + 5;
    QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    QCOMPARE(list->sortColumn(), column);
    // If the first click left the column descending, a second click flips it to ascending, which
    // the data rows expect.
    if (list->header()->sortIndicatorOrder() != Qt::AscendingOrder)
        QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    // Joins the code (column 1) and object (column 2) texts, e.g. "P10 A2", the form of the
    // first/last columns in the data.
    auto key = [list](int row) {
        return list->topLevelItem(row)->text(1) + QLatin1Char(' ') + list->topLevelItem(row)->text(2);
    };
    QCOMPARE(key(0), first);
    QCOMPARE(key(list->topLevelItemCount() - 1), last);
}

void TestPlausiWindow::doubleClickSelectsTheObject()
{
    QString nummer;
    int objektart = 0;
    fWindow->fSelectObject = [&](const QString& n, int art) {
        nummer = n;
        objektart = art;
    };
    fWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(fWindow.get()));
    QTreeWidget* list = fWindow->lvFunde;
    // Sorted by code ascending, the last row is "P10 A2" (see the data of sortsByColumn).
    list->sortByColumn(1, Qt::AscendingOrder);
    // Scrolled into view first; otherwise visualItemRect could be empty for a row outside the
    // viewport.
    list->scrollToItem(list->topLevelItem(list->topLevelItemCount() - 1));
    const QRect rect = list->visualItemRect(list->topLevelItem(list->topLevelItemCount() - 1));
    QVERIFY(rect.isValid());
    // The single click selects the row before the double click triggers fSelectObject.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(nummer, QStringLiteral("A2"));
    QCOMPARE(objektart, 2);
    // Row 0 after sorting by code is "P01 H2", so the callback now gets H2 with Objektart 1.
    fWindow->SelectRow(0);
    QCOMPARE(nummer, QStringLiteral("H2"));
    QCOMPARE(objektart, 1);
}

void TestPlausiWindow::savesTheListAsShown()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("befunde.csv"));
    QString suggested;
    // Stands in for the file dialog: records the suggested name and returns the path in the
    // temporary folder.
    fWindow->fAskCSVFile = [&](const QString& suggestion) {
        suggested = suggestion;
        return file;
    };
    fWindow->show();
    // Sorted by object, "P10 A2" comes first, so it must be the first data line of the file.
    fWindow->lvFunde->sortByColumn(2, Qt::AscendingOrder);
    QTest::mouseClick(fWindow->btnCSV, Qt::LeftButton);
    QVERIFY(suggested.endsWith(QLatin1String(".csv")));
    // The first three bytes are dropped before decoding; lines are split on CRLF with empty ones
    // skipped.
    const QStringList lines = QString::fromUtf8(ReadAll(file).mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // One header line plus the 15 findings.
    QCOMPARE(lines.size(), 16);
    QVERIFY(lines.at(1).contains(QLatin1String(";A2;Anschlusspunkt;P10;Hinweis;")));
    // A file that cannot be written: the user hears why, nothing is claimed.
    fEnv->Messages().ClearMessages();
    // A path below a folder that does not exist, so the file cannot be created.
    fWindow->fAskCSVFile = [&](const QString&) { return dir.filePath(QStringLiteral("no/such/folder/x.csv")); };
    QVERIFY(!fWindow->SaveCSV());
    QCOMPARE(fEnv->Messages().Messages().size(), 1);
    QCOMPARE(fEnv->Messages().Messages().first().typ, mtFehler);
    // Cancelling the file dialog writes nothing.
    fWindow->fAskCSVFile = [](const QString&) { return QString(); };
    QVERIFY(!fWindow->SaveCSV());
}

void TestPlausiWindow::planDrawsObjectsWithAFehlerInTheErrorColour()
{
    TPlanSettings settings;
    settings.cKanteErr = QColor(250, 0, 0);
    // The Fehler objects come from running the checks on the document itself, not from the window.
    for (const auto& [nummer, art] : PlausiFehlerObjekte(RunPlausiChecks(fDoc.root())))
        settings.setFehler.insert({nummer, art});
    // The Haltungen drawn in the error colour: H2, H3 and H10 have a Fehler (H3 falls properly,
    // so nothing else makes it red); H4 and H8 have none. (The others of the fixture start at
    // 0/0, which the plan does not draw.)
    auto redLines = [this](const TPlanSettings& s) {
        // Builds fresh layers for each call, so the settings passed decide the colours alone.
        TGeoLayers layers;
        BuildPlanLayers(layers, fDoc.root(), {}, s);
        QStringList red;
        // Collects the owning number of the first point of every Haltung line drawn in the error
        // colour; sorting makes the result independent of drawing order.
        for (const TLine& line : layers.Layer(plHaltung)->Lines())
            if (line.cColor == s.cKanteErr)
                red << line.arrPnt.first().sParentNr;
        red.sort();
        return red;
    };
    QCOMPARE(redLines(settings), QStringList({"H10", "H2", "H3"}));
    // The object being edited keeps its highlight.
    settings.sActNr = QStringLiteral("H3");
    settings.iActObjektArt = 1;
    QCOMPARE(redLines(settings), QStringList({"H10", "H2"}));
    // Without marks only the slope decides.
    settings.setFehler.clear();
    QCOMPARE(redLines(settings), QStringList());
}

QTEST_MAIN(TestPlausiWindow)
#include "tst_plausi_window.moc"
