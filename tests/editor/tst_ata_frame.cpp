/*
 * Drives the object editor TfraATA offscreen through Qt Test, on the full field catalogue loaded
 * into the editor's own panels. initTestCase builds the environment, settings, project, XML
 * document, frame and catalogue once: the catalogue must load before ConnectFields wires it to the
 * frame, and Init runs only after that. init then resets the shared state before every test. The
 * helpers in the unnamed namespace build XML documents and coordinate lists from short strings.
 * TFakeGrids keeps the geometry grid lines in a map, so a test can read back what the editor
 * wrote. Each test sets an object kind through setKind and then checks the panels shown, the
 * automatic fills, the timer, the focus handling or the checks run before storing.
 */
#include <QtTest>

#include "common/test_env.h"
#include "editor/ata_frame.h"
#include "editor/object_tree.h"
#include "frame/conversions.h"
#include "frame/environment.h"
#include "frame/ui/vela_combo_box.h"
#include "frame/ui/vela_panel.h"
#include "frame/ui/vela_scroll_box.h"
#include "frame/ui/vela_sngl_btns.h"
#include "model/field_catalogue.h"
#include "model/reference_lists.h"
#include "model/ui/isy_fld.h"
#include "model/ui/isy_flds.h"
#include "model/xml_document.h"
#include "project/projekt.h"
#include "settings/para.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>
#include <memory>

namespace {

// Parent name of the object-level fields; fld, choose and SetVal use it to find Objektart,
// Objektbezeichnung and Status.
const QString csATA = QStringLiteral("AbwassertechnischeAnlage");
// Parent name of the edge fields; setFields always writes under it.
const QString csKante = QStringLiteral("Kante");

// "714,723,760" -> {"A714", "A723", "A760"}.
QStringList ids(const QString& numbers)
{
    // Parts are trimmed and empty parts are skipped, so a trailing comma or spaces do no harm: "
    // 714, 723," gives {"A714", "A723"}, and an empty string gives an empty list.
    QStringList list;
    const QStringList parts = numbers.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& n : parts)
        list << QStringLiteral("A") + n.trimmed();
    return list;
}

// Both ends are included: idRange(724, 728) gives "724,725,726,727,728". When from is greater than
// to the result is an empty string.
QString idRange(int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QString::number(i);
    return list.join(QLatin1Char(','));
}

// Objects of a document: "S:<nr>[:depth]" manhole, "A:<nr>" connection point, each followed
// by its Knoten points "|x/y/z/attribute"; objects separated by ";".
QString document(const QString& objects)
{
    // One Stammdatenkollektiv with a fixed Kennung; every object is appended inside it, and the
    // closing tags are added at the end.
    QString xml =
        QStringLiteral("<Identifikation><Datenkollektive><Stammdatenkollektiv><Kennung>STA01</Kennung>");
    const QStringList descs = objects.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& desc : descs) {
        QStringList parts = desc.split(QLatin1Char('|'));
        const QStringList head = parts.takeFirst().split(QLatin1Char(':'));
        // Only "S" becomes KnotenTyp 0. "A" and any other letter become 1.
        const int typ = head.value(0) == QLatin1String("S") ? 0 : 1;
        xml +=
            QStringLiteral(
                "<AbwassertechnischeAnlage><Objektbezeichnung>%1</Objektbezeichnung><Objektart>2</Objektart>"
                "<Knoten><KnotenTyp>%2</KnotenTyp>")
                .arg(head.value(1))
                .arg(typ);
        // A depth is written only for a manhole whose head has a third part: "S:S1:2.5" gives
        // Schachttiefe 2.5, while "S:S1" gives no Schacht element.
        if (typ == 0 && !head.value(2).isEmpty())
            xml += QStringLiteral("<Schacht><Schachttiefe>%1</Schachttiefe></Schacht>").arg(head.value(2));
        xml += QStringLiteral("</Knoten><Geometrie><Geometriedaten><Knoten>");
        // Every part after the head becomes one Punkt with the fixed accuracy levels 1 and 2.
        // Missing pieces come out empty through value(), so "30/40/99/" gives a point with an
        // empty attribute.
        for (const QString& p : std::as_const(parts)) {
            const QStringList v = p.split(QLatin1Char('/'));
            xml += QStringLiteral(
                       "<Punkt><Rechtswert>%1</Rechtswert><Hochwert>%2</Hochwert><Punkthoehe>%3</Punkthoehe>"
                       "<PunktattributAbwasser>%4</PunktattributAbwasser><Lagegenauigkeitsstufe>1"
                       "</Lagegenauigkeitsstufe><Hoehengenauigkeitsstufe>2</Hoehengenauigkeitsstufe></Punkt>")
                       .arg(v.value(0), v.value(1), v.value(2), v.value(3));
        }
        xml += QStringLiteral("</Knoten></Geometriedaten></Geometrie></AbwassertechnischeAnlage>");
    }
    // With an empty argument the result is a collective with no objects; init loads this document
    // before each test.
    return xml + QStringLiteral("</Stammdatenkollektiv></Datenkollektive></Identifikation>");
}

// Coordinates: "nr@x/y/z[d][s][>following][:attribute]" separated by ";" — d cover point,
// s bottom point.
TKoordArray coordinates(const QString& text)
{
    TKoordArray list;
    const QStringList descs = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& desc : descs) {
        TKoord k;
        // Worked example: "S1@0/0/100d>S2" gives number S1, following point S2, a cover flag, no
        // attribute and X=0, Y=0, Z=100.
        k.sNummer = desc.section(QLatin1Char('@'), 0, 0);
        QString rest = desc.section(QLatin1Char('@'), 1);
        // The attribute is split off at ':' before the following point is split off at '>', so an
        // attribute must come last, as in "100@10/10/100d:RAP".
        k.sPunktattributAbwasser = rest.section(QLatin1Char(':'), 1);
        rest = rest.section(QLatin1Char(':'), 0, 0);
        k.sNummerFS = rest.section(QLatin1Char('>'), 1);
        rest = rest.section(QLatin1Char('>'), 0, 0);
        k.IstDeckel = rest.contains(QLatin1Char('d'));
        k.IstSohle = rest.contains(QLatin1Char('s'));
        rest.remove(QLatin1Char('d')).remove(QLatin1Char('s'));
        k.dX = rest.section(QLatin1Char('/'), 0, 0).toDouble();
        k.dY = rest.section(QLatin1Char('/'), 1, 1).toDouble();
        k.dZ = rest.section(QLatin1Char('/'), 2, 2).toDouble();
        list << k;
    }
    return list;
}

// Geometry grids that keep their lines in a map, so the editor's fills can be read back.
class TFakeGrids : public TATAGeoGrids
{
public:
    // Keyed by (grid, row), with rows starting at 1. std::map keeps the keys in grid-then-row
    // order, and Lines and RowCount rely on that order. Gaps are allowed: rows 1 and 3 can exist
    // without row 2.
    std::map<std::pair<int, int>, TGeoGridLine> lines;
    // CurrentRow returns this same row for every grid.
    int iCurrentRow = 1;
    // The last list handed to SetNummerItems.
    QStringList slNummern;
    // One "grid:nummer" entry per RenumberGrid call, with the grid as its integer value, for
    // example "2:S1".
    QStringList slRenumbered;
    // Counts InitGrids calls; geoObjekttypDropDown only checks that at least one happened.
    int iInitGrids = 0;
    // Counts UpdatePolygonPanel calls; timerShowsEditing expects one per active tick.
    int iPolygonUpdates = 0;
    // Returned per grid by GridPnts; a grid with no entry gives an empty list.
    QHash<int, QList<TIsyGeoGridPnt>> pnts;
    // GridOfCellEditor maps only pCellEditor to pGrid; every other widget gives null.
    QWidget* pGrid = nullptr;
    QWidget* pCellEditor = nullptr;

    // A line counts as empty only when its number and both coordinates are empty. A line that
    // holds just a height, an attribute or a difference is still empty.
    static bool emptyLine(const TGeoGridLine& l)
    {
        return l.sNummer.isEmpty() && l.sRechtswert.isEmpty() && l.sHochwert.isEmpty();
    }
    // True also when the grid has no stored lines at all.
    bool IsEmptyGrid(TGeoGrid grid) const override
    {
        for (const auto& [key, line] : lines)
            if (key.first == grid && !emptyLine(line))
                return false;
        return true;
    }
    bool IsEmptyGridLine(TGeoGrid grid, int row) const override { return emptyLine(GridLine(grid, row)); }
    // Returns the highest stored row, not the number of lines. Rows 1 and 4 give 4, and stored
    // empty lines count as well.
    int RowCount(TGeoGrid grid) const override
    {
        int rows = 0;
        for (const auto& [key, line] : lines)
            if (key.first == grid)
                rows = std::max(rows, key.second);
        return rows;
    }
    int CurrentRow(TGeoGrid) const override { return iCurrentRow; }
    // Erases the map entry, so RowCount can shrink when the last row is emptied.
    void EmptyGridLine(TGeoGrid grid, int row) override { lines.erase({grid, row}); }
    TGeoGridLine GridLine(TGeoGrid grid, int row) const override
    {
        const auto it = lines.find({grid, row});
        return it == lines.end() ? TGeoGridLine() : it->second;
    }
    // Overwrites any line already stored at that grid and row.
    void SetGridLine(TGeoGrid grid, int row, const TGeoGridLine& line) override { lines[{grid, row}] = line; }
    void RenumberGrid(TGeoGrid grid, const QString& nummer) override
    {
        slRenumbered << QStringLiteral("%1:%2").arg(grid).arg(nummer);
    }
    void SetNummerItems(const QStringList& numbers) override { slNummern = numbers; }
    void InitGrids() override { ++iInitGrids; }
    void UpdatePolygonPanel() override { ++iPolygonUpdates; }
    QList<TIsyGeoGridPnt> GridPnts(TGeoGrid grid) const override { return pnts.value(grid); }
    QWidget* GridOfCellEditor(QWidget* focus) const override
    {
        // A null focus widget gives null because the && test fails first.
        return focus && focus == pCellEditor ? pGrid : nullptr;
    }
    // The Knoten lines as points, the Kanten lines as edges of three lines, the Polygone
    // lines as one polygon of art 2.
    TGeometriedaten Geometrie() const override
    {
        TGeometriedaten data;
        // A row with no stored line still adds a point, built from a default TGeoGridLine.
        for (int row = 1; row <= RowCount(ggKnoten); ++row)
            data.arrKnoten.append(GeoKoord(GridLine(ggKnoten, row)));
        const auto edges = [this](TGeoGrid grid) {
            QList<TKante> kanten;
            // Every three rows form one edge: start, end, middle. With lines at rows 1 and 4,
            // RowCount is 4, so two edges are built, from rows 1–3 and 4–6; rows 2, 3, 5 and 6
            // come back as default lines.
            for (int row = 1; row <= RowCount(grid); row += 3) {
                TKante k = EmptyKante();
                // Assigning through the TKoord base copies only the start point into the edge;
                // EmptyKante supplies every other member.
                static_cast<TKoord&>(k) = GeoKoord(GridLine(grid, row));
                k.uKaEnde = GeoKoord(GridLine(grid, row + 1));
                k.uKaMitte = GeoKoord(GridLine(grid, row + 2));
                kanten.append(k);
            }
            return kanten;
        };
        data.arrKanten = edges(ggKanten);
        // A polygon is added only when the polygon grid has rows, always with art 2 and a new UID.
        if (RowCount(ggPolygone) > 0)
            data.arrPoly.append({NewPolygonUID(), 2, edges(ggPolygone)});
        return data;
    }
    void SetGeometrie(const TGeometriedaten& data) override
    {
        // Clears every grid, polygons included. Only nodes and edges are written back, so a
        // polygon in data leaves the polygon grid empty.
        lines.clear();
        for (qsizetype i = 0; i < data.arrKnoten.size(); ++i)
            lines[{ggKnoten, int(i) + 1}] = GeoGridLine(data.arrKnoten.at(i));
        // Edge i takes rows 3i+1, 3i+2 and 3i+3, which matches how Geometrie reads them back: edge
        // 0 uses rows 1–3 and edge 1 uses rows 4–6.
        for (qsizetype i = 0; i < data.arrKanten.size(); ++i) {
            const TKante& k = data.arrKanten.at(i);
            lines[{ggKanten, 3 * int(i) + 1}] = GeoGridLine(k);
            lines[{ggKanten, 3 * int(i) + 2}] = GeoGridLine(k.uKaEnde);
            lines[{ggKanten, 3 * int(i) + 3}] = GeoGridLine(k.uKaMitte);
        }
    }

    // "row:nummer/x/y/z/diff/attribute[/lage/hoehe]" per line of a grid, in row order.
    QStringList Lines(TGeoGrid grid) const
    {
        QStringList result;
        for (const auto& [key, l] : lines) {
            if (key.first != grid)
                continue;
            QStringList cells = {l.sNummer,     l.sRechtswert,      l.sHochwert,
                                 l.sPunkthoehe, l.sHoehendifferenz, l.sPunktattributAbwasser};
            // The two accuracy cells are added only when at least one is set. A point line then
            // reads "1:A/1.000////", and a full one reads "1:S1S/0.000/0.000/98.200//SMP/1/2".
            if (!l.sLagegenauigkeitsstufe.isEmpty() || !l.sHoehengenauigkeitsstufe.isEmpty())
                cells << l.sLagegenauigkeitsstufe << l.sHoehengenauigkeitsstufe;
            // The row number comes from the map key, not from its place in the list, so gaps show:
            // "1:…" then "3:…".
            result << QStringLiteral("%1:%2").arg(key.second).arg(cells.join(QLatin1Char('/')));
        }
        return result;
    }
};

// A grid line with a number and a position only.
TGeoGridLine pointLine(const QString& nummer, const QString& x, const QString& y = QString())
{
    // Every other member keeps its default, so height, difference and attribute are empty unless
    // the caller sets them.
    TGeoGridLine line;
    line.sNummer = nummer;
    line.sRechtswert = x;
    line.sHochwert = y;
    return line;
}

// The kind of object of a table row.
struct TKind
{
    // The four values setKind hands to the frame; the tests use -1 for a value that is not set.
    int iObjektart;
    int iKantenTyp;
    int iKnotenTyp;
    int iBauwerksTyp;
};

} // namespace

// One object editor on the catalogue of the whole program, shown offscreen. Every test starts
// from empty fields, no grids, an empty coordinate list and document and the default settings.
class TestATAFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs initTestCase once before all tests, init before every test function and every
    // data row, and cleanupTestCase once after all. Each _data slot supplies the rows of the test
    // function with the same name.
    void initTestCase();
    void init();
    void cleanupTestCase();

    void initState();
    void panelsPerKind_data();
    void panelsPerKind();
    void unknownSubKindLeavesPanels();
    void noObjektartShowsEveryPanel();
    void kindDropDownsSwitchPanels();
    void scrollRange();
    void geoPages_data();
    void geoPages();
    void geoObjekttypDropDown();
    void catalogueHandlers();
    void kanteObjektbezeichnung_data();
    void kanteObjektbezeichnung();
    void kanteFieldsRecomputeLength();
    void knotenObjektbezeichnung_data();
    void knotenObjektbezeichnung();
    void kanteGeoDatenAuto_data();
    void kanteGeoDatenAuto();
    void timerShowsEditing();
    void tabInGridCellGoesToGrid();
    void mouseOverEditorTakesFocus();
    void comboBoxAutoWidth();
    void refValIndexOf();
    void arrangeWithoutLayout();
    void formLooksFinished_data();
    void formLooksFinished();
    void checksWithGrids_data();
    void checksWithGrids();

private:
    TIsyFld* fld(const QString& parent, const QString& name) const
    {
        // qFatal ends the whole run when the catalogue lacks the field, so a renamed field stops
        // every test instead of failing later on a null pointer.
        TIsyFld* f = fFlds->GetField(parent, name);
        if (!f)
            qFatal("no field %s/%s", qPrintable(parent), qPrintable(name));
        return f;
    }
    // Chooses a value in a field's drop-down as the user does: the item with that code (an
    // editable drop-down takes the text), then the list closes.
    void choose(const QString& parent, const QString& name, const QString& value) const
    {
        TIsyFld* f = fld(parent, name);
        // QVERIFY in a void helper returns from the helper only; the calling test goes on and
        // fails at its next comparison.
        QVERIFY(f->addFld);
        if (f->bDropDown) {
            f->addFld->setEditText(value);
        } else {
            // RefValIndexOf matches an item's code, not its text (see refValIndexOf), so value is
            // a code such as "1".
            const int index = RefValIndexOf(f->addFld, value);
            QVERIFY2(index >= 0, qPrintable(value));
            f->addFld->setCurrentIndex(index);
        }
        // The frame's change handlers run on the close-up signal; the tests rely on this signal to
        // act as a user's choice.
        Q_EMIT f->addFld->OnCloseUp();
    }
    void setKind(const TKind& kind) const
    {
        // The three sub kinds are set before the object kind. SetPanels then arranges the panels
        // for all four, and shownPanels reads that arrangement.
        fFrame->SetActKantenTyp(kind.iKantenTyp);
        fFrame->SetActKnotenTyp(kind.iKnotenTyp);
        fFrame->SetActBauwerksTyp(kind.iBauwerksTyp);
        fFrame->SetActObjektart(kind.iObjektart);
        fFrame->SetPanels();
    }
    // The panels that are shown, in the order the scroll box stacks them; fails when they do
    // not follow each other without gap or overlap.
    QStringList shownPanels() const
    {
        QWidget* content = fFrame->PanelHost();
        // activate() makes the layout set the geometries now, before y() and geometry() are read.
        content->layout()->activate();
        QStringList shown;
        int bottom = 0;
        for (int i = 0; i < content->layout()->count(); ++i) {
            auto* panel = qobject_cast<TVelaPanel*>(content->layout()->itemAt(i)->widget());
            // Layout items that are not panels, and hidden panels, are skipped and leave no gap.
            if (!panel || panel->isHidden())
                continue;
            // On a gap or an overlap the result is a one-element message list, so the caller's
            // QCOMPARE fails and prints where the panel sits.
            if (panel->y() != bottom)
                return {QStringLiteral("%1 at %2, expected %3")
                            .arg(panel->objectName())
                            .arg(panel->y())
                            .arg(bottom)};
            // geometry().bottom() is y + height - 1: a panel at 0 with height 100 ends at 99, so
            // the next panel is expected at 100.
            bottom = panel->geometry().bottom() + 1;
            // mid(3) drops the "pnl" prefix of the object name: "pnlA724" becomes "A724", which
            // matches ids().
            shown << panel->objectName().mid(3);
        }
        return shown;
    }
    // The height the scroll box can scroll through.
    int range() const
    {
        fFrame->PanelHost()->layout()->activate();
        // The panel host's minimum height after layout is what the scroll box can scroll through.
        return fFrame->PanelHost()->minimumSizeHint().height();
    }
    // "Parent/Name=value;…" into the fields.
    void setFields(const QString& text) const
    {
        // The value is everything after the first '='. "KnotenZulauf=" sets an empty value, and a
        // value that itself holds '=' is kept whole.
        const QStringList parts = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString& part : parts)
            fFlds->SetVal(csKante, part.section(QLatin1Char('='), 0, 0), part.section(QLatin1Char('='), 1));
    }

    // cleanupTestCase releases these in a fixed order, frame first and environment last, instead
    // of leaving it to member destruction.
    std::unique_ptr<TTestEnvironment> fEnv;
    std::unique_ptr<TPara> fPara;
    std::unique_ptr<TmodRef> fRef;
    std::unique_ptr<TdmProjekt> fProjekt;
    std::unique_ptr<TdmXML> fXML;
    std::unique_ptr<TfraATA> fFrame;
    std::unique_ptr<TIsyFlds> fFlds;
    // Returned to the catalogue through fOnGetWorkState; tests change it to steer the editor's
    // work state.
    TWorkState uWorkState = wsBrowse;
};

void TestATAFrame::initTestCase()
{
    fEnv = std::make_unique<TTestEnvironment>();
    // The environment must exist first, because the settings path is built from its Root().
    fEnv->CreateEnv();
    fPara = std::make_unique<TPara>(fEnv->Root() + QStringLiteral("/docs"));
    fPara->LoadParams();
    fRef = std::make_unique<TmodRef>();
    fProjekt = std::make_unique<TdmProjekt>();
    fXML = std::make_unique<TdmXML>();

    fFrame = std::make_unique<TfraATA>();
    // A fixed size gives the layout checks in scrollRange and formLooksFinished the same room on
    // every run.
    fFrame->resize(1000, 800);
    fFlds = std::make_unique<TIsyFlds>();
    TIsyFldsHosts hosts;
    // The catalogue builds the object fields on the frame's panel host and gets the frame itself
    // for its handlers.
    hosts.pATA = fFrame->PanelHost();
    hosts.aFraATA = fFrame.get();
    QVERIFY(fFlds->LoadFlds(hosts));
    // Wiring needs the loaded fields, so LoadFlds must have succeeded before this call.
    fFrame->ConnectFields(fFlds.get());
    // The lambda captures this, so any later change to uWorkState is seen at once.
    fFlds->fOnGetWorkState = [this] { return uWorkState; };
    fFrame->Init();
    fFrame->show();
    // Waiting until the window is active lets the focus tests rely on setFocus and hasFocus.
    QVERIFY(QTest::qWaitForWindowActive(fFrame.get()));
}

void TestATAFrame::init()
{
    // Tests point the frame at their own local TFakeGrids, which dies when the test returns;
    // clearing it here keeps a dangling pointer out of the next test.
    fFrame->SetGeoGrids(nullptr);
    fFrame->fIsActivePage = nullptr;
    fFrame->sIncNum.clear();
    for (int i = 0; i < fFlds->Count(); ++i)
        fFlds->Fld(i)->SetVal(QString());
    // The change flag is reset after the clearing, so emptying the fields does not count as a
    // user's edit.
    fFlds->SetFldChanged(false);
    fEnv->Messages().ClearMessages();
    fProjekt->arrKoord.clear();
    fXML->XMLDoc.setXml(document(QString()));
    // Automatic edge geometry is off by default; kanteGeoDatenAuto switches it on per row. The
    // catch radius of 1.0 decides which bottom points knotenObjektbezeichnung accepts.
    fPara->bKantenGeoDatenAuto = false;
    fPara->dSchachtFangRadius = 1.0;
    uWorkState = wsBrowse;
    // Puts the navigator back to browsing, since timerShowsEditing can leave it in edit state.
    fFrame->VelaSnglBtns1->SetPnlState(psBrowse);
}

void TestATAFrame::cleanupTestCase()
{
    // Each pointer is reset explicitly, so destruction follows this order and not the reverse
    // order of declaration.
    fFrame.reset();
    fFlds.reset();
    fXML.reset();
    fProjekt.reset();
    fRef.reset();
    fPara.reset();
    fEnv.reset();
}

// ---- building and kinds -----------------------------------------------------------------------

void TestATAFrame::initState()
{
    // The spies must exist before Init so that they record the signals Init emits.
    QSignalSpy pages(fFrame.get(), &TfraATA::PageRequested);
    QSignalSpy colours(fFrame.get(), &TfraATA::EnableControlsRequested);
    // Values unlike Init's defaults, so the comparisons below show that Init resets them.
    fFrame->sOldActNr = QStringLiteral("S1");
    fFrame->bNoChkAtaBefPost = true;
    fFrame->Init();
    // Init requests the ATA page exactly once and asks for the controls to be coloured exactly
    // once.
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.at(0).at(0).toInt(), int(pgATA));
    QCOMPARE(colours.size(), 1);
    QCOMPARE(fFrame->sOldActNr, QStringLiteral("???"));
    QCOMPARE(fFrame->iOldActObjektArt, -1);
    QVERIFY(!fFrame->bNoChkAtaBefPost);
    QCOMPARE(fFrame->sActGeoObjekttyp, QStringLiteral("P"));
    QCOMPARE(fFlds->GetVal(QStringLiteral("Geometrie"), QStringLiteral("GeoObjekttyp")), QStringLiteral("P"));

    // The catalogue built its fields on the frame's own panels, in the frame's scroll box.
    QCOMPARE(fFrame->findChildren<TVelaPanel*>(QRegularExpression(QStringLiteral("^pnlA7"))).size(), 47);
    QCOMPARE(fld(QStringLiteral("Schacht"), QStringLiteral("Schachttiefe"))->aPnl.data(),
             fFrame->Panel("A724"));
    QCOMPARE(fFrame->Panel("A724")->HCaption(), QStringLiteral("A-7-24 Schacht"));
    QCOMPARE(fFrame->Panel("A724")->iHeight(), 9 * 23 + 32);
    // On this editor the duplicate button is hidden and the delete button is shown.
    QVERIFY(!fFrame->VelaSnglBtns1->btnDuplicate()->isVisible());
    QVERIFY(fFrame->VelaSnglBtns1->btnDelete()->isVisible());
}

void TestATAFrame::panelsPerKind_data()
{
    QTest::addColumn<int>("objektart");
    QTest::addColumn<int>("kantenTyp");
    QTest::addColumn<int>("knotenTyp");
    QTest::addColumn<int>("bauwerksTyp");
    QTest::addColumn<QString>("panels");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("wrongBauwerk");

    // Heads shared by the node and edge kinds, with a trailing comma so the kind's own ids follow
    // directly; tail closes every list. Schacht gives
    // "714,723,760,761,724,725,726,727,728,758,759".
    const QString knoten = QStringLiteral("714,723,760,761,");
    const QString kante = QStringLiteral("714,715,760,761,716,");
    const QString tail = QStringLiteral(",758,759");
    QTest::newRow("Schacht") << 2 << -1 << 0 << -1 << knoten + idRange(724, 728) + tail << "Schacht" << false;
    QTest::newRow("Anschlusspunkt") << 2 << -1 << 1 << -1 << knoten + "729" + tail << "Anschlusspunkt"
                                    << false;
    const QList<std::pair<const char*, QString>> bauwerke = {
        {"Bauwerk 1 Pumpwerk", "731,757"},
        {"Bauwerk 2 Becken", "732,757"},
        {"Bauwerk 3 Behandlungsanlage", idRange(733, 741) + ",757"},
        {"Bauwerk 4 Kläranlage", "742"},
        {"Bauwerk 5 Auslaufbauwerk", "743"},
        {"Bauwerk 6 Pumpe", "744,750"},
        {"Bauwerk 7 Wehr/Überlauf", "745,750"},
        {"Bauwerk 8 Drossel", "746,750"},
        {"Bauwerk 9 Schieber", "747,750"},
        {"Bauwerk 10 Rechen", "748,750"},
        {"Bauwerk 11 Sieb", "749,750"},
        {"Bauwerk 12 Versickerungsanlage", idRange(751, 755) + ",757"},
        {"Bauwerk 13 Zisterne", "756,757"},
    };
    // Bauwerk types run from 1 to 13 by list index + 1. Each row also shows 730 before the type's
    // own panels.
    for (qsizetype i = 0; i < bauwerke.size(); ++i)
        QTest::newRow(bauwerke.at(i).first)
            << 2 << -1 << 2 << int(i + 1) << knoten + "730," + bauwerke.at(i).second + tail << "Bauwerk"
            << false;
    // Types 0 and 14 lie outside that range: only 730 joins the common panels, and an error
    // message is expected.
    QTest::newRow("Bauwerk 0") << 2 << -1 << 2 << 0 << knoten + "730" + tail << "Bauwerk" << true;
    QTest::newRow("Bauwerk 14") << 2 << -1 << 2 << 14 << knoten + "730" + tail << "Bauwerk" << true;
    QTest::newRow("Haltung") << 1 << 0 << -1 << -1 << kante + "718,722" + tail << "Haltung" << false;
    QTest::newRow("Leitung") << 1 << 1 << -1 << -1 << kante + "719,722" + tail << "Leitung" << false;
    QTest::newRow("Rinne") << 1 << 2 << -1 << -1 << kante + "720" + tail << "Rinne" << false;
    QTest::newRow("Gerinne") << 1 << 3 << -1 << -1 << kante + "721" + tail << "Gerinne" << false;
}

void TestATAFrame::panelsPerKind()
{
    QFETCH(int, objektart);
    QFETCH(int, kantenTyp);
    QFETCH(int, knotenTyp);
    QFETCH(int, bauwerksTyp);
    QFETCH(QString, panels);
    QFETCH(QString, kind);
    QFETCH(bool, wrongBauwerk);

    // From every panel shown (the profile shown by an edge before), so that each row must
    // hide what does not belong to it.
    setKind({1, 0, -1, -1});
    setKind({-1, -1, -1, -1});
    QCOMPARE(shownPanels().size(), 47);
    fEnv->Messages().ClearMessages();

    setKind({objektart, kantenTyp, knotenTyp, bauwerksTyp});
    QCOMPARE(shownPanels(), ids(panels));
    // Only a wrong Bauwerk type adds a message, of type mtFehler; every other row must leave the
    // list empty.
    QCOMPARE(fEnv->MessageTexts(),
             wrongBauwerk ? QStringList{QStringLiteral("Bauwerkstyp falsch!")} : QStringList());
    if (wrongBauwerk)
        QCOMPARE(fEnv->Messages().Messages().at(0).typ, mtFehler);

    // The head names the kind in its plan colour, the text in the complementary colour.
    QCOMPARE(fFrame->lblATA->text(), QStringLiteral("AbwassertechnischeAnlage - ") + kind);
    // The kind name from the label text picks the plan colour from the settings;
    // KomplementaerColor of it is the text colour.
    const QHash<QString, quint32> colours = {
        {"Schacht", fPara->cCrvSchacht}, {"Anschlusspunkt", fPara->cCrvAP}, {"Bauwerk", fPara->cCrvBauwerk},
        {"Haltung", fPara->cCrvHaltung}, {"Leitung", fPara->cCrvLeitung},   {"Rinne", fPara->cCrvRinne},
        {"Gerinne", fPara->cCrvGerinne}};
    QCOMPARE(fFrame->pnlATAHead->palette().color(QPalette::Window), ColorToQColor(colours.value(kind)));
    QCOMPARE(fFrame->lblATA->palette().color(QPalette::WindowText),
             ColorToQColor(KomplementaerColor(colours.value(kind))));
}

void TestATAFrame::unknownSubKindLeavesPanels()
{
    setKind({1, 0, -1, -1});
    const QStringList haltung = shownPanels();
    // An unknown edge type, 7, keeps the panels and the label of the Haltung before it.
    setKind({1, 7, -1, -1});
    QCOMPARE(shownPanels(), haltung);
    QCOMPARE(fFrame->lblATA->text(), QStringLiteral("AbwassertechnischeAnlage - Haltung"));

    setKind({2, -1, 0, -1});
    const QStringList schacht = shownPanels();
    // An unknown node type, 5, keeps the Schacht panels too, and unlike a wrong Bauwerk type it
    // adds no message.
    setKind({2, -1, 5, -1});
    QCOMPARE(shownPanels(), schacht);
    QVERIFY(fEnv->MessageTexts().isEmpty());
}

void TestATAFrame::noObjektartShowsEveryPanel()
{
    // The profile panel keeps what the kind before showed; everything else is offered.
    QStringList all = TfraATA::PanelOrder();
    setKind({1, 0, -1, -1});
    setKind({-1, -1, -1, -1});
    QCOMPARE(shownPanels(), all);
    QCOMPARE(fFrame->lblATA->text(), QStringLiteral("AbwassertechnischeAnlage"));

    setKind({2, -1, 0, -1});
    setKind({3, -1, -1, -1});
    // After a Schacht, an object kind other than 1 or 2 shows every panel except A716, which the
    // node kind before had hidden.
    all.removeOne(QStringLiteral("A716"));
    QCOMPARE(shownPanels(), all);
}

void TestATAFrame::kindDropDownsSwitchPanels()
{
    setKind({2, 0, 0, -1});
    QSignalSpy paint(fFrame.get(), &TfraATA::PaintPlanRequested);

    // Switching the object kind keeps the previous one in iOldActObjektArt and requests one plan
    // repaint per switch.
    choose(csATA, QStringLiteral("Objektart"), QStringLiteral("1"));
    QCOMPARE(fFrame->iActObjektArt, 1);
    QCOMPARE(fFrame->iOldActObjektArt, 2);
    QCOMPARE(paint.size(), 1);
    QCOMPARE(shownPanels(), ids("714,715,760,761,716,718,722,758,759"));

    choose(csKante, QStringLiteral("KantenTyp"), QStringLiteral("2"));
    QCOMPARE(shownPanels(), ids("714,715,760,761,716,720,758,759"));
    QCOMPARE(fFrame->lblATA->text(), QStringLiteral("AbwassertechnischeAnlage - Rinne"));

    // The connection data name the kind of the edge they connect to: not this object's kind.
    choose(QStringLiteral("Anschlussdaten"), QStringLiteral("Kantentyp"), QStringLiteral("1"));
    // The edge type stays 2 (Rinne), so the panels are unchanged by the connection data's own type
    // field.
    QCOMPARE(fFrame->iActKantenTyp, 2);
    QCOMPARE(shownPanels(), ids("714,715,760,761,716,720,758,759"));

    choose(csATA, QStringLiteral("Objektart"), QStringLiteral("2"));
    QCOMPARE(shownPanels(), ids("714,723,760,761,724,725,726,727,728,758,759"));
    QCOMPARE(paint.size(), 2);

    // The Bauwerk type is chosen before the node type, so the switch to Bauwerk already finds type
    // 13 and shows 730, 756 and 757.
    choose(QStringLiteral("Bauwerk"), QStringLiteral("Bauwerkstyp"), QStringLiteral("13"));
    choose(QStringLiteral("Knoten"), QStringLiteral("KnotenTyp"), QStringLiteral("2"));
    QCOMPARE(shownPanels(), ids("714,723,760,761,730,756,757,758,759"));
    QVERIFY(fEnv->MessageTexts().isEmpty());
}

void TestATAFrame::scrollRange()
{
    // The scroll range: the panels shown and 10 pixels below them.
    setKind({1, 0, -1, -1});
    setKind({-1, -1, -1, -1});
    int sum = 0;
    for (const QString& id : TfraATA::PanelOrder())
        sum += fFrame->Panel(id)->iHeight();
    // isbATAHeight is the sum of the shown panel heights plus 10.
    QCOMPARE(fFrame->isbATAHeight, sum + 10);
    // This check ensures the full form is taller than the minimum range, so the comparison with
    // range() really tests the sum and not the clamp.
    QVERIFY(sum > TfraATA::ciMinScrollRange);
    QCOMPARE(range(), sum + 10);

    // A kind with fewer panels: they keep their heights (none is squeezed on the way).
    setKind({2, -1, 0, -1});
    int schacht = 0;
    for (const QString& id : shownPanels()) {
        // Each shown panel must have exactly its size hint, so no panel was squeezed while the
        // layout shrank.
        QCOMPARE(fFrame->Panel(id)->height(), fFrame->Panel(id)->sizeHint().height());
        schacht += fFrame->Panel(id)->height();
    }
    // The range never falls below ciMinScrollRange, even when the panels together are shorter.
    QCOMPARE(range(), std::max(schacht + 10, int(TfraATA::ciMinScrollRange)));
    setKind({1, 0, -1, -1});
    QCOMPARE(fFrame->Panel("A714")->height(), fFrame->Panel("A714")->iHeight());
    // The panel's stored height comes from IsyEditorPanelHeight for its number of catalogue rows.
    QCOMPARE(fFrame->Panel("A714")->iHeight(), IsyEditorPanelHeight(u"A714", fFlds->PanelRows("A714")));

    // Collapsed, a Rinne's few panels are far less than the range the editor keeps.
    setKind({1, 2, -1, -1});
    const QStringList rinne = shownPanels();
    for (const QString& id : rinne)
        fFrame->Panel(id)->CollapseButton()->click();
    // A collapsed panel counts ciIsyPanelCollapsed, so the height is the number of panels ×
    // ciIsyPanelCollapsed + 10.
    QCOMPARE(fFrame->isbATAHeight, int(rinne.size()) * ciIsyPanelCollapsed + 10);
    QCOMPARE(range(), TfraATA::ciMinScrollRange);
    QCOMPARE(shownPanels(), rinne);
    // Lets the scroll area take in the new content size before its scroll bar is read.
    QApplication::processEvents();
    QCOMPARE(fFrame->sbATA->verticalScrollBar()->maximum(),
             TfraATA::ciMinScrollRange - fFrame->sbATA->viewport()->height());

    // Expanded again, the range follows.
    for (const QString& id : rinne)
        fFrame->Panel(id)->CollapseButton()->click();
    // Clicking a collapsed panel's button again expands it, so the height grows past the collapsed
    // sum.
    QVERIFY(fFrame->isbATAHeight > int(rinne.size()) * ciIsyPanelCollapsed + 10);
    QCOMPARE(range(), std::max(fFrame->isbATAHeight, int(TfraATA::ciMinScrollRange)));
}

void TestATAFrame::geoPages_data()
{
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QString>("current");

    // Each row gives the geometry type code, the tab captions shown in order, and the caption of
    // the current page after a forced init.
    QTest::newRow("P point") << "P" << QStringList{"Knoten"} << "Knoten";
    QTest::newRow("L line") << "L" << QStringList{"Kanten", "Polygone"} << "Kanten";
    QTest::newRow("F area") << "F" << QStringList{"Knoten", "Kanten", "Polygone"} << "Knoten";
    // An empty or unknown code shows only the "?" page.
    QTest::newRow("empty") << "" << QStringList{"?"} << "?";
    QTest::newRow("unknown code") << "X" << QStringList{"?"} << "?";
}

void TestATAFrame::geoPages()
{
    QFETCH(QString, typ);
    QFETCH(QStringList, pages);
    QFETCH(QString, current);
    QTabWidget* pc = fFrame->pcGeo;
    // Starting on the Polygone page shows that the forced init below moves to the type's first
    // page.
    pc->setCurrentIndex(gpPolygone);
    fFrame->SetActGeoObjekttyp(typ);
    fFrame->InitGeoPageControl(true);
    // The captions without the counts the grids add.
    const auto caption = [pc](int i) { return pc->tabText(i).section(QLatin1Char(' '), 0, 0); };
    QStringList shown;
    for (int i = 0; i < pc->count(); ++i)
        if (pc->isTabVisible(i))
            shown << caption(i);
    QCOMPARE(shown, pages);
    QCOMPARE(caption(pc->currentIndex()), current);
    QCOMPARE(fFlds->GetVal(QStringLiteral("Geometrie"), QStringLiteral("GeoObjekttyp")),
             typ == "X" ? QString() : typ);

    // Without forcing, a page that is still shown stays the current one.
    if (pages.contains(QStringLiteral("Polygone"))) {
        pc->setCurrentIndex(gpPolygone);
        fFrame->InitGeoPageControl(false);
        QCOMPARE(pc->currentIndex(), int(gpPolygone));
    }
}

void TestATAFrame::geoObjekttypDropDown()
{
    // Chosen by the user, for an edge as for a node, the pages follow at once.
    TFakeGrids grids;
    // The frame needs grids here because a type change reinitialises them; grids.iInitGrids shows
    // that it did.
    fFrame->SetGeoGrids(&grids);
    setKind({1, 0, -1, -1});
    choose(QStringLiteral("Geometrie"), QStringLiteral("GeoObjekttyp"), QStringLiteral("F"));
    QCOMPARE(fFrame->sActGeoObjekttyp, QStringLiteral("F"));
    QCOMPARE(fFrame->pcGeo->currentIndex(), int(gpKnoten));
    QVERIFY(fFrame->pcGeo->isTabVisible(gpPolygone));
    QVERIFY(grids.iInitGrids > 0);

    // The catalogue's heading row of the panel lies over the tabs; a click on a tab must
    // still reach the page control.
    TVelaPanel* geo = fFrame->Panel("A761");
    QTabBar* tabs = fFrame->pcGeo->tabBar();
    for (int i : {int(gpKnoten), int(gpKanten), int(gpPolygone)}) {
        // The centre of each tab is mapped into panel coordinates, and childAt must return the tab
        // bar or one of its children.
        QWidget* hit = geo->childAt(tabs->mapTo(geo, tabs->tabRect(i).center()));
        QVERIFY2(hit == tabs || tabs->isAncestorOf(hit), qPrintable(hit ? hit->objectName() : QString()));
    }

    choose(QStringLiteral("Geometrie"), QStringLiteral("GeoObjekttyp"), QStringLiteral("L"));
    QCOMPARE(fFrame->pcGeo->currentIndex(), int(gpKanten));
    QVERIFY(!fFrame->pcGeo->isTabVisible(gpKnoten));

    // Choosing GeoObjektart only stores the art in iActGeoObjektArt.
    choose(QStringLiteral("Geometrie"), QStringLiteral("GeoObjektart"), QStringLiteral("4"));
    QCOMPARE(fFrame->iActGeoObjektArt, 4);
}

void TestATAFrame::catalogueHandlers()
{
    TFakeGrids grids;
    fFrame->SetGeoGrids(&grids);

    // Typing is always allowed: the change counts.
    QLineEdit* tiefe = fld(QStringLiteral("Schacht"), QStringLiteral("Schachttiefe"))->aedFld;
    // The value is set through the catalogue first; the change flag must then come from the typed
    // key.
    fFlds->SetVal(QStringLiteral("Schacht"), QStringLiteral("Schachttiefe"), QStringLiteral("1"));
    QTest::keyClicks(tiefe, QStringLiteral("2"));
    QVERIFY(fFlds->bFldChanged);

    // The plan button of the object number lets the plan pick a point.
    QSignalSpy pick(fFrame.get(), &TfraATA::PickPointRequested);
    fld(csATA, QStringLiteral("Objektbezeichnung"))->aBtn->click();
    QCOMPARE(pick.size(), 1);

    // The point numbers go to the grids' number lists.
    fFlds->fOnReloadGeoNums(fFlds.get(), {QStringLiteral("10"), QStringLiteral("11")});
    QCOMPARE(grids.slNummern, QStringList({"10", "11"}));
    QCOMPARE(fFrame->slGeoNums, QStringList({"10", "11"}));

    // The field relations ask for the lines of the grid the page shows.
    TIsyGeoGridPnt knoten;
    knoten.sNummer = QStringLiteral("K");
    TIsyGeoGridPnt kante;
    kante.sNummer = QStringLiteral("E");
    TIsyGeoGridPnt polygon;
    polygon.sNummer = QStringLiteral("P");
    grids.pnts = {{ggKnoten, {knoten}}, {ggKanten, {kante}}, {ggPolygone, {polygon}}};
    fFrame->SetActGeoObjekttyp(QStringLiteral("F"));
    fFrame->pcGeo->setCurrentIndex(gpKnoten);
    // As these checks show, argument 2 reads the grid of the current page (Knoten on the Knoten
    // page, Polygone on the Polygone page), argument 1 reads the Kanten grid, and -1 gives an
    // empty list.
    QCOMPARE(fFlds->fOnGetGeoGridPnts(2).value(0).sNummer, QStringLiteral("K"));
    QCOMPARE(fFlds->fOnGetGeoGridPnts(1).value(0).sNummer, QStringLiteral("E"));
    fFrame->pcGeo->setCurrentIndex(gpPolygone);
    QCOMPARE(fFlds->fOnGetGeoGridPnts(2).value(0).sNummer, QStringLiteral("P"));
    fFrame->pcGeo->setCurrentIndex(gpKnoten);
    QVERIFY(fFlds->fOnGetGeoGridPnts(-1).isEmpty());
}

// ---- automatic fills --------------------------------------------------------------------------

void TestATAFrame::kanteObjektbezeichnung_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("messageCount");

    // Length worked out: the S1 bottom point lies at (0, 0, 98.2) and the S2 bottom point at (30,
    // 40, 97.9), so sqrt(30² + 40² + 0.3²) ≈ 50.0009, shown as "50.00".
    const QString full = QStringLiteral("KnotenZulauf=S1;KnotenZulaufTyp=0;KnotenAblauf=S2;KnotenAblaufTyp=0;"
                                        "SohlhoeheZulauf=98.200;SohlhoeheAblauf=97.900;Laenge=50.00");
    QTest::newRow("nodes, node types, invert heights and length") << ""
                                                                  << "S1" << full << 0;
    // With a preset inlet invert height the inlet node fields stay empty, the preset value stays,
    // and there is no length.
    QTest::newRow("filled SohlhoeheZulauf keeps the inlet node")
        << "SohlhoeheZulauf=99.000"
        << "S1"
        << "KnotenZulauf=;KnotenZulaufTyp=;KnotenAblauf=S2;KnotenAblaufTyp=0;SohlhoeheZulauf=99.000;"
           "SohlhoeheAblauf=97.900;Laenge="
        << 0;
    QTest::newRow("filled SohlhoeheAblauf: no following manhole")
        << "SohlhoeheAblauf=97.000"
        << "S1"
        << "KnotenZulauf=S1;KnotenZulaufTyp=0;KnotenAblauf=;KnotenAblaufTyp=;SohlhoeheZulauf=;"
           "SohlhoeheAblauf=97.000;Laenge="
        << 0;
    QTest::newRow("given node types stay")
        << "KnotenZulaufTyp=2;KnotenAblaufTyp=1"
        << "S1"
        << "KnotenZulauf=S1;KnotenZulaufTyp=2;KnotenAblauf=S2;KnotenAblaufTyp=1;"
           "SohlhoeheZulauf=98.200;SohlhoeheAblauf=97.900;Laenge=50.00"
        << 0;
    // S3 has no following point, so only the inlet side is filled and there is no length.
    QTest::newRow("point without following manhole")
        << ""
        << "S3"
        << "KnotenZulauf=S3;KnotenZulaufTyp=0;KnotenAblauf=;KnotenAblaufTyp=;SohlhoeheZulauf=96.000;"
           "SohlhoeheAblauf=;Laenge="
        << 0;
    // The outlet is the connection point AP1 (type 1) at (30, 40, 99), and the S4 bottom point is
    // at (0, 0, 96): sqrt(2500 + 9) ≈ 50.0899, shown as "50.09". The length therefore includes the
    // height difference.
    QTest::newRow("following node is a connection point")
        << ""
        << "S4"
        << "KnotenZulauf=S4;KnotenZulaufTyp=0;KnotenAblauf=AP1;KnotenAblaufTyp=1;SohlhoeheZulauf=96.000;"
           "SohlhoeheAblauf=99.000;Laenge=50.09"
        << 0;
    // A number that matches no object keeps only the inlet number and adds one message.
    QTest::newRow("number of no object") << ""
                                         << "P9"
                                         << "KnotenZulauf=P9;KnotenZulaufTyp=;KnotenAblauf=;KnotenAblaufTyp=;"
                                            "SohlhoeheZulauf=;SohlhoeheAblauf=;Laenge="
                                         << 1;
}

void TestATAFrame::kanteObjektbezeichnung()
{
    QFETCH(QString, preset);
    QFETCH(QString, nummer);
    QFETCH(QString, expected);
    QFETCH(int, messageCount);
    fXML->XMLDoc.setXml(
        document(QStringLiteral("S:S1|0/0/100/DMP|0/0/98.2/SMP;S:S2|30/40/100/DMP|30/40/97.9/SMP;"
                                "S:S3|0/0/99/DMP|0/0/96/SMP;S:S4|0/0/99/DMP|0/0/96/SMP;A:AP1|30/40/99/")));
    // S1 is followed by S2, S3 by nothing, and S4 by AP1; the choice reads the following node from
    // these coordinates.
    fProjekt->arrKoord = coordinates(QStringLiteral("S1@0/0/100d>S2;S3@0/0/99d;S4@0/0/99d>AP1"));
    setKind({1, 0, -1, -1});
    setFields(preset);

    choose(csATA, QStringLiteral("Objektbezeichnung"), nummer);
    QStringList values;
    const QStringList names = {"KnotenZulauf",    "KnotenZulaufTyp", "KnotenAblauf", "KnotenAblaufTyp",
                               "SohlhoeheZulauf", "SohlhoeheAblauf", "Laenge"};
    for (const QString& name : names)
        values << name + QLatin1Char('=') + fFlds->GetVal(csKante, name);
    QCOMPARE(values.join(QLatin1Char(';')), expected);
    QCOMPARE(fEnv->MessageTexts().size(), messageCount);

    // An empty choice changes nothing.
    const QString before = values.join(QLatin1Char(';'));
    // The handler is called with an empty value as a drop-down would pass it; every edge field
    // must stay as it was.
    fFrame->GoCBIsyFldChange(fld(csATA, QStringLiteral("Objektbezeichnung")),
                             QStringLiteral("Objektbezeichnung"), QString());
    values.clear();
    for (const QString& name : names)
        values << name + QLatin1Char('=') + fFlds->GetVal(csKante, name);
    QCOMPARE(values.join(QLatin1Char(';')), before);
}

void TestATAFrame::kanteFieldsRecomputeLength()
{
    fXML->XMLDoc.setXml(
        document(QStringLiteral("S:S1|0/0/100/DMP|0/0/98.2/SMP;S:S2|30/40/100/DMP|30/40/97.9/SMP")));
    setKind({1, 0, -1, -1});
    fFlds->SetVal(csKante, QStringLiteral("KnotenZulauf"), QStringLiteral("S1"));

    // Choosing the outlet node derives its type, both invert heights and the length.
    choose(csKante, QStringLiteral("KnotenAblauf"), QStringLiteral("S2"));
    QCOMPARE(fFlds->GetVal(csKante, QStringLiteral("KnotenAblaufTyp")), QStringLiteral("0"));
    QCOMPARE(fFlds->GetVal(csKante, QStringLiteral("SohlhoeheZulauf")), QStringLiteral("98.200"));
    QCOMPARE(fFlds->GetVal(csKante, QStringLiteral("SohlhoeheAblauf")), QStringLiteral("97.900"));
    QCOMPARE(fFlds->GetVal(csKante, QStringLiteral("Laenge")), QStringLiteral("50.00"));

    // Leaving an invert height typed with a comma: the length follows the typed value.
    TIsyFld* zulauf = fld(csKante, QStringLiteral("SohlhoeheZulauf"));
    zulauf->aedFld->clear();
    QTest::keyClicks(zulauf->aedFld, QStringLiteral("99,5"));
    // On exit the typed comma becomes a point: "99,5" is stored as "99.5". The length becomes
    // sqrt(2500 + 1.6²) ≈ 50.0256, shown as "50.03".
    zulauf->GoExit();
    QCOMPARE(zulauf->GetVal(), QStringLiteral("99.5"));
    QCOMPARE(fFlds->GetVal(csKante, QStringLiteral("Laenge")), QStringLiteral("50.03"));

    // Leaving a node drop-down hands over no typed text; its shown value counts.
    fFlds->SetVal(csKante, QStringLiteral("Laenge"), QString());
    // Exiting the inlet drop-down recomputes the length from the values the fields show, so the
    // cleared length comes back as "50.03".
    fld(csKante, QStringLiteral("KnotenZulauf"))->GoExit();
    QCOMPARE(fFlds->GetVal(csKante, QStringLiteral("Laenge")), QStringLiteral("50.03"));
    QVERIFY(fEnv->MessageTexts().isEmpty());
}

void TestATAFrame::knotenObjektbezeichnung_data()
{
    QTest::addColumn<QString>("koords");
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<bool>("gridFilled");
    QTest::addColumn<QStringList>("lines");

    // Row 1 of every row below: number 100, coordinates with three decimals, no height difference,
    // and DMP as the cover's attribute.
    const QString cover = QStringLiteral("1:100/10.000/10.000/100.000//DMP");
    QTest::newRow("cover and bottom point")
        << "100@10/10/100d;101@10.5/10/97.5s"
        << "100" << false << QStringList{cover, "2:101/10.500/10.000/97.500/-2.500/SMP"};
    // Two bottom points within reach make the choice unclear, so no bottom line is written.
    QTest::newRow("two bottom points: no bottom line") << "100@10/10/100d;101@10.5/10/97.5s;102@9.5/10/97.4s"
                                                       << "100" << false << QStringList{cover};
    QTest::newRow("bottom point with the cover's number is not taken")
        << "100@10/10/100d;100@10.2/10/97.5s"
        << "100" << false << QStringList{cover};
    // The bottom point is 1.5 from the cover, outside the radius of 1.0, so it is not taken.
    QTest::newRow("bottom point out of reach") << "100@10/10/100d;101@11.5/10/97.5s"
                                               << "100" << false << QStringList{cover};
    QTest::newRow("cover keeps its attribute")
        << "100@10/10/100d:RAP"
        << "100" << false << QStringList{"1:100/10.000/10.000/100.000//RAP"};
    QTest::newRow("point not flagged as cover")
        << "100@10/10/100;101@10.5/10/97.5s"
        << "100" << false
        << QStringList{"1:100/10.000/10.000/100.000//", "2:101/10.500/10.000/97.500/-2.500/SMP"};
    // S7 is not among the coordinates; its position comes from the document's point 1/2/3, and the
    // line has no attribute.
    QTest::newRow("number of a manhole that is not listed")
        << ""
        << "S7" << false << QStringList{"1:S7/1.000/2.000/3.000//"};
    // A Knoten grid that already holds a point is left untouched.
    QTest::newRow("a grid with points stays") << "100@10/10/100d;101@10.5/10/97.5s"
                                              << "100" << true << QStringList{"1:X/1.000/1.000///"};
}

void TestATAFrame::knotenObjektbezeichnung()
{
    QFETCH(QString, koords);
    QFETCH(QString, nummer);
    QFETCH(bool, gridFilled);
    QFETCH(QStringList, lines);
    TFakeGrids grids;
    fFrame->SetGeoGrids(&grids);
    if (gridFilled)
        grids.SetGridLine(ggKnoten, 1,
                          pointLine(QStringLiteral("X"), QStringLiteral("1.000"), QStringLiteral("1.000")));
    // The document holds S7 for the row whose number is not in the coordinate list.
    fXML->XMLDoc.setXml(document(QStringLiteral("S:S7|1/2/3/DMP")));
    fProjekt->arrKoord = coordinates(koords);
    setKind({2, -1, 0, -1});

    choose(csATA, QStringLiteral("Objektbezeichnung"), nummer);
    QCOMPARE(grids.Lines(ggKnoten), lines);
    QVERIFY(grids.Lines(ggKanten).isEmpty());
}

void TestATAFrame::kanteGeoDatenAuto_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<QString>("incNum");
    QTest::addColumn<bool>("gridFilled");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("renumbered");

    // Both bottom points in row order. The second line's difference is 97.9 - 98.2 = -0.300.
    const QStringList filled = {"1:S1S/0.000/0.000/98.200//SMP/1/2",
                                "2:S2S/30.000/40.000/97.900/-0.300/SMP/1/2"};
    // The lines placed at rows 1 and 3 before the choice, as Lines prints them.
    const QStringList old = {"1:A/1.000////", "3:C/3.000////"};
    QTest::newRow("bottom points of both manholes") << true << "" << false << filled << QStringList();
    QTest::newRow("switched off") << false << "" << false << QStringList() << QStringList();
    // Without a duplicate number, a filled grid is renumbered to S1 and its lines are replaced.
    QTest::newRow("lines replaced after a renumbering")
        << true << "" << true << filled << QStringList{"2:S1"};
    // When sIncNum names the object, the grid is still renumbered but keeps its old lines.
    QTest::newRow("duplicate keeps its lines") << true << "S1" << true << old << QStringList{"2:S1"};
    QTest::newRow("duplicate without lines gets them") << true << "S1" << false << filled << QStringList();
}

void TestATAFrame::kanteGeoDatenAuto()
{
    QFETCH(bool, automatic);
    QFETCH(QString, incNum);
    QFETCH(bool, gridFilled);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, renumbered);
    TFakeGrids grids;
    fFrame->SetGeoGrids(&grids);
    if (gridFilled) {
        grids.SetGridLine(ggKanten, 1, pointLine(QStringLiteral("A"), QStringLiteral("1.000")));
        grids.SetGridLine(ggKanten, 3, pointLine(QStringLiteral("C"), QStringLiteral("3.000")));
    }
    fPara->bKantenGeoDatenAuto = automatic;
    fFrame->sIncNum = incNum;
    fXML->XMLDoc.setXml(
        document(QStringLiteral("S:S1|0/0/100/DMP|0/0/98.2/SMP;S:S2|30/40/100/DMP|30/40/97.9/SMP")));
    // S1 is the cover, followed by S2; S1S and S2S are the bottom points that fill the edge lines.
    fProjekt->arrKoord = coordinates(QStringLiteral("S1@0/0/100d>S2;S1S@0/0/98.2s;S2S@30/40/97.9s"));
    setKind({1, 0, -1, -1});

    choose(csATA, QStringLiteral("Objektbezeichnung"), QStringLiteral("S1"));
    QCOMPARE(grids.Lines(ggKanten), lines);
    QCOMPARE(grids.slRenumbered, renumbered);
}

// ---- timer, keyboard, mouse -------------------------------------------------------------------

void TestATAFrame::timerShowsEditing()
{
    TFakeGrids grids;
    fFrame->SetGeoGrids(&grids);
    setKind({2, -1, 0, -1});
    const QColor kindColour = fFrame->pnlATAHead->palette().color(QPalette::Window);
    QSignalSpy colours(fFrame.get(), &TfraATA::EnableControlsRequested);

    // Another page is active: the editor keeps still.
    bool active = false;
    // The callback decides whether the ATA page counts as active; until it returns true, ticks
    // change nothing.
    fFrame->fIsActivePage = [&active] { return active; };
    fFlds->SetFldChanged(true);
    fFrame->TimerTick();
    QCOMPARE(fFrame->VelaSnglBtns1->PnlState(), psBrowse);
    QVERIFY(colours.isEmpty());

    // Browsing without changes: the page is coloured once for browsing.
    active = true;
    fFlds->SetFldChanged(false);
    fFrame->TimerTick();
    // Two ticks while browsing colour the page only once, but the polygon panel is updated on each
    // tick.
    fFrame->TimerTick();
    QCOMPARE(fFrame->VelaSnglBtns1->PnlState(), psBrowse);
    QCOMPARE(colours.size(), 1);
    QCOMPARE(colours.at(0).at(0).toInt(), int(wsBrowse));
    QCOMPARE(fFrame->pnlATAHead->palette().color(QPalette::Window), kindColour);
    QCOMPARE(grids.iPolygonUpdates, 2);

    // A changed field: the navigator edits, the head turns red with white text.
    fFlds->SetFldChanged(true);
    // A changed field switches the navigator to edit and colours the head red with a white label,
    // while the label text stays the kind.
    fFrame->TimerTick();
    QCOMPARE(fFrame->VelaSnglBtns1->PnlState(), psEdit);
    QCOMPARE(fFrame->pnlATAHead->palette().color(QPalette::Window), QColor(Qt::red));
    QCOMPARE(fFrame->lblATA->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(fFrame->lblATA->text(), QStringLiteral("AbwassertechnischeAnlage - Schacht"));

    // The work state leaves browse: the page is coloured for it.
    fFlds->SetFldChanged(false);
    // A work state other than browse colours the page again with that state, here wsInsert.
    uWorkState = wsInsert;
    fFrame->TimerTick();
    QCOMPARE(colours.size(), 2);
    QCOMPARE(colours.at(1).at(0).toInt(), int(wsInsert));

    // Arranged again after loading, the head has its kind colour back.
    uWorkState = wsBrowse;
    // SetPanels sets the kind colour of the head again.
    fFrame->SetPanels();
    QCOMPARE(fFrame->pnlATAHead->palette().color(QPalette::Window), kindColour);

    // The real timer runs the same tick.
    QCOMPARE(fFrame->Timer->interval(), 250);
    QVERIFY(fFrame->Timer->isActive());
}

void TestATAFrame::tabInGridCellGoesToGrid()
{
    TFakeGrids grids;
    // Both widgets are children of the Knoten page and are deleted at the end of the test, since
    // the frame lives on into the later tests.
    auto* grid = new QTableWidget(3, 3, fFrame->tsGeoKnoten);
    auto* cell = new QComboBox(fFrame->tsGeoKnoten);
    grids.pGrid = grid;
    grids.pCellEditor = cell;
    fFrame->SetGeoGrids(&grids);
    fFrame->SetActGeoObjekttyp(QStringLiteral("P"));
    fFrame->InitGeoPageControl(true);
    setKind({2, -1, 0, -1});
    grid->show();
    cell->show();
    grid->setCurrentCell(0, 0);

    cell->setFocus();
    QVERIFY(cell->hasFocus());
    QTest::keyClick(cell, Qt::Key_Tab);
    QVERIFY(grid->hasFocus());
    // The current column moved from 0 to 1, so the grid itself handled the Tab.
    QCOMPARE(grid->currentColumn(), 1); // the grid took the key

    // Any other control passes Tab on as usual.
    QLineEdit* tiefe = fld(QStringLiteral("Schacht"), QStringLiteral("Schachttiefe"))->aedFld;
    tiefe->setFocus();
    QTest::keyClick(tiefe, Qt::Key_Tab);
    // From an ordinary field Tab moves the focus on, and not into the grid.
    QVERIFY(!tiefe->hasFocus());
    QVERIFY(!grid->hasFocus());

    delete cell;
    delete grid;
}

void TestATAFrame::mouseOverEditorTakesFocus()
{
    QWidget* viewport = fFrame->sbATA->viewport();
    auto move = [&](QWidget* target) {
        // A synthetic mouse move at (5, 5) in the target's own coordinates, with no buttons held.
        QMouseEvent event(QEvent::MouseMove, QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    setKind({2, -1, 0, -1});

    // Browsing, from outside the editor: the scroll box takes the focus.
    fFrame->VelaSnglBtns1->btnEdit()->setFocus();
    move(viewport);
    // While browsing, moving over the viewport pulls the focus away from a control outside the
    // editor and into the scroll box.
    QVERIFY(fFrame->sbATA->hasFocus());

    // Over a panel as well.
    fFrame->VelaSnglBtns1->btnEdit()->setFocus();
    move(fFrame->Panel("A724"));
    QVERIFY(fFrame->sbATA->hasFocus());

    // A field the user is in keeps the focus.
    QLineEdit* tiefe = fld(QStringLiteral("Schacht"), QStringLiteral("Schachttiefe"))->aedFld;
    tiefe->setFocus();
    move(viewport);
    QVERIFY(tiefe->hasFocus());

    // While editing nothing moves.
    uWorkState = wsEdit;
    fFrame->VelaSnglBtns1->btnEdit()->setFocus();
    move(viewport);
    QVERIFY(!fFrame->sbATA->hasFocus());
}

// ---- utilities --------------------------------------------------------------------------------

void TestATAFrame::comboBoxAutoWidth()
{
    QComboBox combo;
    combo.resize(60, 22);
    combo.addItems({QStringLiteral("kurz"), QStringLiteral("ein recht langer Eintrag der Liste")});
    const QFontMetrics metrics(combo.view()->font());
    const int text = metrics.horizontalAdvance(QStringLiteral("ein recht langer Eintrag der Liste"));
    ComboBox_AutoWidth(&combo);
    // The list gets the widest item's text width plus 8 pixels.
    QCOMPARE(combo.view()->minimumWidth(), text + 8);

    // More items than the list shows: room for the scroll bar.
    combo.setMaxVisibleItems(1);
    ComboBox_AutoWidth(&combo);
    // With more items than maxVisibleItems, a scroll bar extent from the style is added to that
    // width.
    QCOMPARE(combo.view()->minimumWidth(),
             text + 8 + combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &combo));

    // A box wide enough keeps its list as it is.
    QComboBox wide;
    wide.resize(2000, 22);
    wide.addItems({QStringLiteral("kurz")});
    ComboBox_AutoWidth(&wide);
    // The box is already wider than the text, so the list's minimum width stays 0.
    QCOMPARE(wide.view()->minimumWidth(), 0);
}

void TestATAFrame::refValIndexOf()
{
    QComboBox combo;
    combo.addItem(QStringLiteral("eins"), QStringLiteral("1"));
    combo.addItem(QStringLiteral("null eins"), QStringLiteral("01"));
    combo.addItem(QStringLiteral("2"));
    combo.addItem(QStringLiteral("noch eins"), QStringLiteral("1"));
    // The first item with the code wins, so "1" gives 0 and not 3.
    QCOMPARE(RefValIndexOf(&combo, QStringLiteral("1")), 0);
    QCOMPARE(RefValIndexOf(&combo, QStringLiteral("01")), 1);
    QCOMPARE(RefValIndexOf(&combo, QStringLiteral("2")), -1); // a text is no code
    // Codes are compared exactly, so a leading space finds nothing, and a null combo box gives -1.
    QCOMPARE(RefValIndexOf(&combo, QStringLiteral(" 1")), -1);
    QCOMPARE(RefValIndexOf(nullptr, QStringLiteral("1")), -1);
}

void TestATAFrame::arrangeWithoutLayout()
{
    QWidget parent;
    QWidget a(&parent);
    QWidget b(&parent);
    QWidget c(&parent);
    QWidget hidden(&parent);
    a.setGeometry(0, 100, 50, 10);
    b.setGeometry(0, 0, 50, 20);
    c.setGeometry(0, 50, 50, 30);
    hidden.setGeometry(0, 7, 50, 40);
    hidden.hide();
    // The visible widgets are stacked from y 0 in the given order, and the hidden one is skipped:
    // c (height 30) goes to 0, a (height 10) to 30, and b to 40.
    ArrangeTControlTopOrder(&parent, {&c, &hidden, &a, &b});
    QCOMPARE(c.y(), 0);
    QCOMPARE(a.y(), 30);
    QCOMPARE(b.y(), 40);
}

// ---- the form as the user sees it -------------------------------------------------------------

void TestATAFrame::formLooksFinished_data()
{
    QTest::addColumn<int>("objektart");
    QTest::addColumn<int>("kantenTyp");
    QTest::addColumn<int>("knotenTyp");
    QTest::addColumn<QString>("geoTyp");

    QTest::newRow("Schacht") << 2 << -1 << 0 << "P";
    QTest::newRow("Haltung") << 1 << 0 << -1 << "L";
}

void TestATAFrame::formLooksFinished()
{
    QFETCH(int, objektart);
    QFETCH(int, kantenTyp);
    QFETCH(int, knotenTyp);
    QFETCH(QString, geoTyp);
    setKind({objektart, kantenTyp, knotenTyp, -1});
    fFrame->SetActGeoObjekttyp(geoTyp);
    fFrame->InitGeoPageControl(true);
    fFlds->SetVal(csATA, QStringLiteral("Objektbezeichnung"), QStringLiteral("100"));
    fFlds->SetVal(csATA, QStringLiteral("Status"), QStringLiteral("1"));
    // Art "1" for a node and "4" for an edge.
    fFlds->SetVal(QStringLiteral("Geometrie"), QStringLiteral("GeoObjektart"), objektart == 2 ? "1" : "4");
    if (objektart == 2)
        fFlds->SetVal(QStringLiteral("Knoten"), QStringLiteral("KnotenTyp"), QString::number(knotenTyp));
    else
        fFlds->SetVal(csKante, QStringLiteral("KantenTyp"), QString::number(kantenTyp));
    fFrame->resize(1000, 800);
    // Resizing and waiting lets the layout and pending events settle before geometries are read.
    QTest::qWait(50);
    // The scroll box holds the panels of the kind, no more.
    QCOMPARE(fFrame->PanelHost()->height(), std::max(fFrame->isbATAHeight, int(TfraATA::ciMinScrollRange)));

    // Every control of a shown panel shows whole: labels fit their text, inputs do not cover
    // each other and stay inside their panel, and every mandatory value carries its mark.
    const QStringList shown = shownPanels();
    for (const QString& id : shown) {
        TVelaPanel* panel = fFrame->Panel(id);
        // A caption label narrower than its size hint would clip its text.
        QVERIFY2(panel->CaptionLabel()->width() >= panel->CaptionLabel()->sizeHint().width(), qPrintable(id));
        QList<QWidget*> inputs;
        const QList<QWidget*> children = panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* w : children) {
            if (w->isHidden())
                continue;
            const QString what = id + QLatin1Char('/') + w->objectName();
            if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty())
                QVERIFY2(label->width() >= label->sizeHint().width(),
                         qPrintable(what + " clipped: " + label->text()));
            if (auto* box = qobject_cast<QCheckBox*>(w))
                QVERIFY2(box->width() >= box->sizeHint().width(),
                         qPrintable(what + " clipped: " + box->text()));
            // Only direct input children of the panel are compared, and the collapse button is
            // left out.
            if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QCheckBox*>(w) ||
                qobject_cast<QToolButton*>(w))
                if (w != panel->CollapseButton() && w->parentWidget() == panel)
                    inputs << w;
        }
        for (qsizetype i = 0; i < inputs.size(); ++i) {
            // bottom() is the last pixel row, so it must be below the panel height to stay inside
            // the panel.
            QVERIFY2(inputs.at(i)->geometry().bottom() < panel->height(),
                     qPrintable(id + QLatin1Char('/') + inputs.at(i)->objectName() + " cut off " +
                                QString::number(inputs.at(i)->geometry().bottom()) + " " +
                                QString::number(panel->height())));
            // Every pair of inputs is compared once, j > i.
            for (qsizetype j = i + 1; j < inputs.size(); ++j)
                QVERIFY2(!inputs.at(i)->geometry().intersects(inputs.at(j)->geometry()),
                         qPrintable(inputs.at(i)->objectName() + " covers " + inputs.at(j)->objectName()));
        }
    }
    for (int i = 0; i < fFlds->Count(); ++i) {
        TIsyFld* f = fFlds->Fld(i);
        // Only mandatory fields on shown panels are checked, and labels and booleans are left out,
        // since they carry no mark here.
        if (!f->aPnl || f->aPnl->isHidden() || !shown.contains(f->aPnl->objectName().mid(3)) ||
            !f->bPflicht || f->aIft == iftLabel || f->aIft == iftBoolean)
            continue;
        QVERIFY2(f->aLblPflicht && f->aLblPflicht->isVisible() &&
                     f->aLblPflicht->text() == QLatin1String("*"),
                 qPrintable(f->sFld));
        // The star itself, not its label's box, must stay clear of label and input.
        QLabel* mark = f->aLblPflicht;
        // The star's own box: the label's contents origin plus the text's advance and height, so
        // padding in the label does not count as overlap.
        const QRect star(
            mark->pos() + mark->contentsRect().topLeft(),
            QSize(mark->fontMetrics().horizontalAdvance(mark->text()), mark->fontMetrics().height()));
        QVERIFY2(!star.intersects(f->InputControl()->geometry()), qPrintable(f->sFld));
        QVERIFY2(!star.intersects(QRect(f->aLbl->pos(), f->aLbl->sizeHint())), qPrintable(f->sFld));
    }
    QVERIFY(fFrame->lblPflicht->isVisible());
    // The right edge of the mandatory hint lies exactly 10 pixels from the frame's right edge.
    QCOMPARE(fFrame->width() -
                 fFrame->lblPflicht->mapTo(fFrame.get(), QPoint(fFrame->lblPflicht->width(), 0)).x(),
             10);

    // The pictures: the editor as it shows and the whole form, for a look by eye.
    const QString dir = qEnvironmentVariable("DRENOVA_SCREENSHOT_DIR");
    const QImage view = fFrame->grab().toImage();
    const QImage form = fFrame->PanelHost()->grab().toImage();
    QVERIFY(!view.isNull() && !form.isNull());
    if (!dir.isEmpty()) {
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).toLower();
        QVERIFY(view.save(dir + QStringLiteral("/ata-%1.png").arg(tag)));
        QVERIFY(form.save(dir + QStringLiteral("/ata-%1-form.png").arg(tag)));
    }
}

// ---- the checks before storing that read the geometry grids ---------------------------------------

void TestATAFrame::checksWithGrids_data()
{
    QTest::addColumn<int>("objektart");
    QTest::addColumn<QString>("lines"); // "grid:row:attribute:difference" per line, ";" apart
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("depth");

    const QString tail = QStringLiteral(" Der Datensatz kann so nicht gespeichert werden!");
    // Depth is the negated height difference of the bottom point with two decimals: -1.234 gives
    // "1.23".
    QTest::newRow("depth from the bottom point")
        << 2 << "1:1:DMP:;1:2:SMP:-1.234" << true << QStringList() << "1.23";
    // A later SMP line overrides an earlier one: -2.004 gives "2.00".
    QTest::newRow("the last bottom point wins")
        << 2 << "1:1:SMP:-0.5;1:2:SMP:-2.004" << true << QStringList() << "2.00";
    // Only SMP counts as a bottom point, so an XX line leaves the depth empty and storing is
    // refused.
    QTest::newRow("no bottom point") << 2 << "1:1:DMP:;1:2:XX:-1.5" << false
                                     << QStringList{"Die Schachttiefe darf nicht leer sein." + tail} << QString();
    QTest::newRow("node line without attribute")
        << 2 << "1:1::;1:2:SMP:-1.5" << false
        << QStringList{"Punktattribute (PA-Abwasser) in den Knoten-Geometriedaten dürfen nicht leer sein. "
                       "Betroffen: Zeile 1." + tail}
        << QString();
    // Two offending lines ("-1" is the drop-down's "nothing chosen") and good ones: one message
    // names both.
    QTest::newRow("edge lines without attribute")
        << 1 << "2:1::;2:2:-1:;2:4:SMP:;2:5:SMP:" << false
        << QStringList{"Punktattribute (PA-Abwasser) in den Kanten-Geometriedaten dürfen nicht leer sein. "
                       "Betroffen: Zeile 1, Zeile 2." + tail}
        << QString();
    // Lines at rows 1 and 4 make two edges whose end rows, 2 and 5, are empty. Each edge reports
    // its missing end, and a third message asks for a from and a to point.
    QTest::newRow("edges without their ends")
        << 1 << "2:1:SMP:;2:4:SMP:" << false
        << QStringList{"Kante 1: Ende fehlt" + tail, "Kante 2: Ende fehlt" + tail,
                       "Es muss mindestens ein Von- und ein Bis-Punkt definiert werden." + tail}
        << QString();
    // Lines in the polygon grid are not checked as edges, so storing is allowed.
    QTest::newRow("edge in the polygon grid") << 1 << "3:1:SMP:;3:2:SMP:" << true << QStringList() << QString();
}

void TestATAFrame::checksWithGrids()
{
    QFETCH(int, objektart);
    QFETCH(QString, lines);
    QFETCH(bool, allowed);
    QFETCH(QStringList, expected);
    QFETCH(QString, depth);
    TFakeGrids grids;
    fFrame->SetGeoGrids(&grids);
    // The manholes an edge runs between, with their depths (the length is derived from them).
    fXML->XMLDoc.setXml(document(QStringLiteral("S:S1:2.5;S:S2:2.0")));
    if (objektart == 2)
        setKind({2, -1, 0, -1});
    else
        setKind({1, 0, -1, -1});
    // Every value the other checks ask for.
    fFlds->SetVal(csATA, QStringLiteral("Objektbezeichnung"), QStringLiteral("X1"));
    fFlds->SetVal(csATA, QStringLiteral("Status"), QStringLiteral("0"));
    fFlds->SetVal(QStringLiteral("Geometrie"), QStringLiteral("GeoObjektart"), QStringLiteral("4"));
    fFlds->SetVal(QStringLiteral("Geometrie"), QStringLiteral("GeoObjekttyp"),
                  objektart == 2 ? QStringLiteral("P") : QStringLiteral("L"));
    fFlds->SetVal(QStringLiteral("Schacht"), QStringLiteral("SchachtFunktion"), QStringLiteral("1"));
    setFields(QStringLiteral("KnotenZulauf=S1;KnotenZulaufTyp=0;KnotenAblauf=S2;KnotenAblaufTyp=0;"
                             "SohlhoeheZulauf=10;SohlhoeheAblauf=9;Laenge=5"));
    const QStringList parts = lines.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QStringList cells = part.split(QLatin1Char(':'));
        // Each line is numbered "P<row>" with easting 1.000 and no northing; attribute and
        // difference come from the row data.
        TGeoGridLine line = pointLine(QStringLiteral("P%1").arg(cells.at(1)), QStringLiteral("1.000"));
        line.sPunktattributAbwasser = cells.at(2);
        line.sHoehendifferenz = cells.at(3);
        // The first cell is the grid as its integer value; the messages show 1 as the Knoten grid
        // and 2 as the Kanten grid.
        grids.SetGridLine(TGeoGrid(cells.at(0).toInt()), cells.at(1).toInt(), line);
    }
    // BeforePost returns whether storing is allowed and leaves its messages in the environment.
    // For a node it also writes the depth it derives.
    QCOMPARE(fFrame->BeforePost(), allowed);
    QCOMPARE(fEnv->MessageTexts(), expected);
    if (!depth.isEmpty())
        QCOMPARE(fFlds->GetVal(QStringLiteral("Schacht"), QStringLiteral("Schachttiefe")), depth);
}

// Creates the application object and runs every private slot; the .moc include is needed because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestATAFrame)
#include "tst_ata_frame.moc"
