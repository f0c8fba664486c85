#include "editor/ata_frame.h"

#include "editor/object_tree.h"
#include "frame/conversions.h"
#include "frame/log.h"
#include "frame/messages.h"
#include "frame/ui/vela_panel.h"
#include "frame/ui/vela_scroll_box.h"
#include "frame/ui/vela_sngl_btns.h"
#include "geometry/ata_checks.h"
#include "geometry/ui/anschluss_window.h"
#include "geometry/ui/geo_grids.h"
#include "model/field_catalogue.h"
#include "model/ui/isy_fld.h"
#include "model/xml_document.h"
#include "model/xml_header.h"
#include "project/projekt.h"
#include "settings/para.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QSpacerItem>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

namespace {

const QString csATA = QStringLiteral("AbwassertechnischeAnlage");
const QString csKante = QStringLiteral("Kante");
const QString csKnoten = QStringLiteral("Knoten");
const QString csBauwerk = QStringLiteral("Bauwerk");
const QString csGeometrie = QStringLiteral("Geometrie");
const QString csGeometriedaten = QStringLiteral("Geometriedaten");
const QString csObjektbezeichnung = QStringLiteral("Objektbezeichnung");
const QString csObjektart = QStringLiteral("Objektart");
const QString csKantenTyp = QStringLiteral("KantenTyp");
const QString csKnotenTyp = QStringLiteral("KnotenTyp");
const QString csBauwerkstyp = QStringLiteral("Bauwerkstyp");
const QString csGeoObjekttyp = QStringLiteral("GeoObjekttyp");
const QString csKnotenZulauf = QStringLiteral("KnotenZulauf");
const QString csKnotenZulaufTyp = QStringLiteral("KnotenZulaufTyp");
const QString csKnotenAblauf = QStringLiteral("KnotenAblauf");
const QString csKnotenAblaufTyp = QStringLiteral("KnotenAblaufTyp");
const QString csSohlhoeheZulauf = QStringLiteral("SohlhoeheZulauf");
const QString csSohlhoeheAblauf = QStringLiteral("SohlhoeheAblauf");
const QString csLaenge = QStringLiteral("Laenge");
const QString csNoCode = QStringLiteral("-1");
const QString csHeadText = QStringLiteral("AbwassertechnischeAnlage");
const QString csGeoObjektart = QStringLiteral("GeoObjektart");
const QString csSchacht = QStringLiteral("Schacht");
const QString csSchachttiefe = QStringLiteral("Schachttiefe");
const QString csAnzahlAnschluesse = QStringLiteral("AnzahlAnschluesse");
const QString csDatenkollektive = QStringLiteral("Datenkollektive");
const QString csStammdatenkollektiv = QStringLiteral("Stammdatenkollektiv");
// The fields the length of an edge follows.
const QString csLengthInputs[] = {csKnotenZulauf, csKnotenAblauf, csSohlhoeheZulauf, csSohlhoeheAblauf};
// Every refusal of the checks before storing ends so.
const QString csNotStored = QStringLiteral(" Der Datensatz kann so nicht gespeichert werden!");

// The collapsed colour of the section panels (16119285).
const QColor ccSectionPanel = ColorToQColor(16119285);
const QColor ccHeadLabel = QColor(0, 0, 128); // navy

constexpr int ciTimerInterval = 250;
// Room below the last panel when the scroll range is summed up.
constexpr int ciScrollRangeMargin = 10;
// The fields reach from the label at 30 to the plan button right of an input at 200 that is
// at least 180 wide; narrower, the scroll box scrolls sideways instead of cutting them off.
constexpr int ciContentMinWidth = 420;
// The drop-down list keeps this much room right of its widest text.
constexpr int ciAutoWidthPadding = 8;

// "A724" -> the panels of the tables from..to.
QStringList range(int from, int to)
{
    QStringList ids;
    for (int i = from; i <= to; ++i)
        ids << QStringLiteral("A%1").arg(i);
    return ids;
}

bool emptyCode(const QString& value)
{
    return value.isEmpty() || value == csNoCode;
}

// A grid line with a number, a position and a height only.
TGeoGridLine positionLine(const QString& nummer, const TKoord& koord)
{
    const TGeoGridLine all = GeoGridLine(koord);
    TGeoGridLine line;
    line.sNummer = nummer;
    line.sRechtswert = all.sRechtswert;
    line.sHochwert = all.sHochwert;
    line.sPunkthoehe = all.sPunkthoehe;
    return line;
}

const TKoordArray& koordList()
{
    static const TKoordArray empty;
    return dmProjekt ? dmProjekt->arrKoord : empty;
}

TXMLNode docRoot()
{
    return dmXML ? dmXML->Root() : TXMLNode();
}

// The project's name list by ATANameListIndex; null without a project or for no list.
QStringList* projektNameList(int index)
{
    if (!dmProjekt || index < 0 || index >= ciATANameLists)
        return nullptr;
    QStringList* lists[] = {&dmProjekt->slSchacht, &dmProjekt->slAP,      &dmProjekt->slBauwerk,
                            &dmProjekt->slHaltung, &dmProjekt->slLeitung, &dmProjekt->slRinne,
                            &dmProjekt->slGerinne};
    return lists[index];
}

// Whether the root declares the namespace the settings ask for. Declaring it again changes
// nothing but walks the whole document, which on a large network costs more than the store.
bool namespaceDeclared(const TXMLNode& root, const TXMLNamespaceSetting& ns)
{
    return !ns.bWrite || root.namespaceDeclarations().contains({ns.sPrefix, ns.sURI});
}

// Whether writing the identification would leave the document as it is: one Version with a
// text, the namespace declared as the settings ask.
bool identifikationWritten(const TXMLNode& root)
{
    const QList<TXMLNode> versions = root.childElements(QStringLiteral("Version"));
    return versions.size() == 1 && !versions.first().text().isEmpty() &&
           namespaceDeclared(root, XMLNamespaceSetting());
}

} // namespace

TATAGeoGrids::~TATAGeoGrids() = default;

// ---- utilities --------------------------------------------------------------------------------

void ArrangeTControlTopOrder(QWidget* parent, const QList<QWidget*>& panels)
{
    if (!parent)
        return;
    if (auto* box = qobject_cast<QBoxLayout*>(parent->layout())) {
        for (qsizetype i = 0; i < panels.size(); ++i) {
            box->removeWidget(panels.at(i));
            box->insertWidget(int(i), panels.at(i));
        }
        return;
    }
    int top = 0;
    for (QWidget* panel : panels) {
        if (panel->isHidden())
            continue;
        panel->move(panel->x(), top);
        top += panel->height();
    }
}

void ComboBox_AutoWidth(QComboBox* combo)
{
    if (!combo)
        return;
    const QFontMetrics metrics(combo->view()->font());
    int width = 0;
    for (int i = 0; i < combo->count(); ++i)
        width = std::max(width, metrics.horizontalAdvance(combo->itemText(i)));
    width += ciAutoWidthPadding;
    if (combo->count() > combo->maxVisibleItems())
        width += combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
    if (width > combo->width())
        combo->view()->setMinimumWidth(width);
}

int RefValIndexOf(const QComboBox* aCombo, const QString& aItem)
{
    if (!aCombo)
        return -1;
    for (int i = 0; i < aCombo->count(); ++i) {
        const QVariant code = aCombo->itemData(i);
        if (code.isValid() && code.toString() == aItem)
            return i;
    }
    return -1;
}

// ---- building ---------------------------------------------------------------------------------

TfraATA::TfraATA(QWidget* parent) : QFrame(parent)
{
    // The navigator names its ini section after this frame, so the name comes first.
    setObjectName(QStringLiteral("fraATA"));
    Prot0(QStringLiteral("Create %s"), {objectName()}, esDebug);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    VelaSnglBtns1 = new TVelaSnglBtns(this);
    VelaSnglBtns1->setObjectName(QStringLiteral("VelaSnglBtns1"));
    VelaSnglBtns1->SetShowDuplicate(false);
    VelaSnglBtns1->SetShowDelete(true);
    VelaSnglBtns1->SetOnBeforeEdit([this] { return BeforeEdit(); });
    VelaSnglBtns1->SetOnBeforePost([this] { return BeforePost(); });
    connect(VelaSnglBtns1, &TVelaSnglBtns::OnAfterEdit, this, &TfraATA::AfterEdit);
    connect(VelaSnglBtns1, &TVelaSnglBtns::OnAfterPost, this, &TfraATA::AfterPost);
    connect(VelaSnglBtns1, &TVelaSnglBtns::OnAfterCancel, this, &TfraATA::AfterCancel);
    connect(VelaSnglBtns1, &TVelaSnglBtns::OnAfterDelete, this, [this] { DeleteObject(); });
    layout->addWidget(VelaSnglBtns1);
    buildHead();
    layout->addWidget(pnlATAHead);
    buildScrollBox();
    layout->addWidget(sbATA, 1);

    // The panels exist from the start, so the catalogue finds them by name whenever it is
    // built; their creation order is the catalogue's panel order.
    for (const TIsyPanelDef& def : IsyPanelDefs())
        if (!def.bKollektiv)
            CreatePnl(IsyEditorPanelName(def.svId), def.svCaption.toString(), ccSectionPanel);
    buildGeoPageControl();
    // The grids build themselves into the geometry pages; every change they make is a change
    // of the object.
    auto* grids = new TGeoGrids(this);
    SetGeoGrids(grids);
    connect(grids, &TGeoGrids::Changed, this, [this] {
        if (fIsyFlds)
            fIsyFlds->SetFldChanged(true);
    });
    // "AP auf Haltung einrechnen": the connection point placed on a pipe of the project.
    connect(grids, &TGeoGrids::APAufHaltungRequested, this, [this, grids] {
        RunCalcAP(this, *grids, fIsyFlds, dmProjekt ? dmProjekt->slHaltung : QStringList(),
                  dmXML ? dmXML->Root() : TXMLNode());
    });
    setHead(palette().color(QPalette::Button), ccHeadLabel, QStringLiteral("Abwassertechnische Anlage"));
    pnlATAResize();

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(ciTimerInterval);
    connect(Timer, &QTimer::timeout, this, &TfraATA::TimerTick);
    Timer->start();
}

TfraATA::~TfraATA()
{
    Prot0(QStringLiteral("Destroy %s"), {objectName()}, esDebug);
}

void TfraATA::buildHead()
{
    pnlATAHead = new QFrame(this);
    pnlATAHead->setObjectName(QStringLiteral("pnlATAHead"));
    pnlATAHead->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(pnlATAHead);
    // The right margin keeps lblPflicht 10 pixels from the right edge of the scroll box
    // below, which is as wide as the head.
    layout->setContentsMargins(10, 6, 10, 6);
    lblATA = new QLabel(QStringLiteral("Abwassertechnische Anlage"), pnlATAHead);
    lblATA->setObjectName(QStringLiteral("lblATA"));
    QFont bold = lblATA->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    lblATA->setFont(bold);
    lblPflicht = new QLabel(QStringLiteral("* = Pflichtfelder"), pnlATAHead);
    lblPflicht->setObjectName(QStringLiteral("lblPflicht"));
    layout->addWidget(lblATA);
    layout->addStretch(1);
    layout->addWidget(lblPflicht);
}

void TfraATA::buildScrollBox()
{
    sbATA = new TVelaScrollBox(this);
    sbATA->setObjectName(QStringLiteral("sbATA"));
    sbATA->setWidgetResizable(true);
    sbATA->setFrameShape(QFrame::NoFrame);
    sbATA->setFocusPolicy(Qt::StrongFocus);
    fContent = new QWidget;
    fContent->setObjectName(QStringLiteral("sbATAContent"));
    fContentLayout = new QVBoxLayout(fContent);
    fContentLayout->setContentsMargins(0, 0, 0, 0);
    fContentLayout->setSpacing(0);
    // The content grows with its panels before it lays them out. Laid out in a content that
    // has not grown yet (showing a panel lays out at once, the scroll box follows later), a
    // panel would be squeezed, and a squeezed panel keeps the smaller height as its own.
    fContentLayout->setSizeConstraint(QLayout::SetMinimumSize);
    fContentLayout->addStrut(ciContentMinWidth);
    // Below the panels: the room that keeps the scroll range (pnlATAResize); the panels stay
    // at the top.
    fRangeSpacer =
        new QSpacerItem(0, ciScrollRangeMargin, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding);
    fContentLayout->addItem(fRangeSpacer);
    sbATA->setWidget(fContent);
    // Moving the mouse over the editor gives it the focus (see eventFilter).
    for (QWidget* w : {static_cast<QWidget*>(sbATA->viewport()), fContent}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
}

void TfraATA::buildGeoPageControl()
{
    TVelaPanel* geo = Panel(csIsyGeoPanel.toString());
    pcGeo = new QTabWidget(geo);
    pcGeo->setObjectName(QStringLiteral("pcGeo"));
    auto page = [this](QWidget*& member, const char* name, const QString& caption) {
        member = new QWidget;
        member->setObjectName(QLatin1String(name));
        pcGeo->addTab(member, caption);
    };
    page(tsGeoKnoten, "tsGeoKnoten", QStringLiteral("Knoten"));
    page(tsGeoKanten, "tsGeoKanten", QStringLiteral("Kanten"));
    page(tsGeoPolygone, "tsGeoPolygone", QStringLiteral("Polygone"));
    page(tsGeoUnbekannt, "tsGeoUnbekannt", QStringLiteral("?"));

    // Without a known GeoObjekttyp no grid fits; the page says what may be chosen.
    auto* hint = new QVBoxLayout(tsGeoUnbekannt);
    hint->setContentsMargins(12, 10, 12, 10);
    auto* title = new QLabel(QStringLiteral("GeoObjekttyp nicht definiert"), tsGeoUnbekannt);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    hint->addWidget(title);
    for (const QString& text : {QStringLiteral("Mögliche Auswahlen sind:"), QStringLiteral("P : Punktobjekt"),
                                QStringLiteral("L : Linienobjekt"), QStringLiteral("F : Flächenobjekt")})
        hint->addWidget(new QLabel(text, tsGeoUnbekannt));
    hint->addStretch(1);

    // The page control fills the panel below its caption.
    auto* layout = new QVBoxLayout(geo);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->addWidget(pcGeo);
    pcGeo->setCurrentIndex(gpKnoten);
}

TVelaPanel* TfraATA::CreatePnl(const QString& aName, const QString& aCaption, const QColor& aColor)
{
    auto* panel = new TVelaPanel(fContent);
    panel->setObjectName(aName);
    panel->SetHCaption(aCaption);
    panel->SetShowCollapse(true);
    panel->SetHeightCollapsed(ciIsyPanelCollapsed);
    panel->SetColColor(aColor);
    panel->SetHeight(ciIsyPanelCollapsed);
    panel->setMouseTracking(true);
    panel->installEventFilter(this);
    // Collapsing or expanding a panel changes what there is to scroll.
    connect(panel, &TVelaPanel::OnMinBtnClick, this, &TfraATA::pnlATAResize);
    fContentLayout->insertWidget(fContentLayout->count() - 1, panel);
    fPanels.insert(aName.mid(3), panel); // "pnlA724" -> "A724"
    return panel;
}

void TfraATA::Init()
{
    sIncNum.clear();
    bNoChkAtaBefPost = false;
    SetActGeoObjekttyp(QStringLiteral("P"));
    Q_EMIT PageRequested(pgATA);
    Q_EMIT EnableControlsRequested(workState());
    sOldActNr = QStringLiteral("???");
    iOldActObjektArt = -1;
}

void TfraATA::ConnectFields(TIsyFlds* flds)
{
    fIsyFlds = flds;
    if (!flds)
        return;
    // The catalogue may outlive the frame at program end: the handlers then do nothing.
    const QPointer<TfraATA> self(this);
    flds->fOnCBChange = [self](TIsyFld* sender, const QString& fld, const QString& value) {
        if (self)
            self->GoCBIsyFldChange(sender, fld, value);
    };
    flds->fOnExit = [self](TIsyFld* sender, const QString& fld, const QString& value) {
        if (self)
            self->GoIsyFldExit(sender, fld, value);
    };
    flds->fOnFldChange = [self](TIsyFld* sender) { return !self || self->GoCheckBeforeEdit(sender); };
    flds->fOnFldBtnClick = [self](TIsyFld* sender, QWidget* button, const QString& fld) {
        if (self)
            self->GoIsyFldBtnClick(sender, button, fld);
    };
    flds->fOnReloadGeoNums = [self](QObject* sender, const QStringList& numbers) {
        if (self)
            self->GoReloadGeoNums(sender, numbers);
    };
    flds->fOnGetGeoGridPnts = [self](int objektart) {
        return self ? self->GetGeoGridPnts(objektart) : QList<TIsyGeoGridPnt>();
    };
    flds->fOnSetObjektart = [self](int value) {
        if (self)
            self->SetObjektart(value);
    };
    flds->fOnSetGeoObjektart = [self](int value) {
        if (self)
            self->SetGeoObjektart(value);
    };
    flds->fOnSetGeoObjekttyp = [self](const QString& value) {
        if (self)
            self->SetGeoObjekttyp(value);
    };
    // The catalogue's heading row of the geometry panel lies where the page control is; the
    // page control must stay on top to take the clicks on its tabs.
    pcGeo->raise();
    pnlATAResize();
}

// ---- kind of the object -----------------------------------------------------------------------

void TfraATA::initGeo()
{
    InitGeoPageControl(false);
    if (fGeoGrids)
        fGeoGrids->InitGrids();
}

void TfraATA::SetActObjektart(int aVal)
{
    iOldActObjektArt = iActObjektArt;
    iActObjektArt = aVal;
    setFldVal(csATA, csObjektart, aVal < 0 ? QString() : QString::number(aVal));
    initGeo();
    if (iOldActObjektArt != iActObjektArt)
        Q_EMIT PaintPlanRequested();
}

void TfraATA::SetActKantenTyp(int aVal)
{
    iActKantenTyp = aVal;
    initGeo();
}

void TfraATA::SetActKnotenTyp(int aVal)
{
    iActKnotenTyp = aVal;
    initGeo();
}

void TfraATA::SetActBauwerksTyp(int aVal)
{
    iActBauwerksTyp = aVal;
    initGeo();
}

void TfraATA::SetActGeoObjekttyp(const QString& aVal)
{
    sActGeoObjekttyp = aVal;
    setFldVal(csGeometrie, csGeoObjekttyp, aVal);
    initGeo();
}

void TfraATA::InitGeoPageControl(bool forcePage)
{
    const QString typ = AllTrim(sActGeoObjekttyp);
    const bool point = typ == QLatin1String("P");
    const bool line = typ == QLatin1String("L");
    const bool area = typ == QLatin1String("F");
    const bool known = point || line || area;
    pcGeo->setTabVisible(gpKnoten, point || area);
    pcGeo->setTabVisible(gpKanten, line || area);
    pcGeo->setTabVisible(gpPolygone, line || area);
    pcGeo->setTabVisible(gpUnbekannt, !known);
    if (!known) {
        pcGeo->setCurrentIndex(gpUnbekannt);
    } else if (forcePage || !pcGeo->isTabVisible(pcGeo->currentIndex())) {
        pcGeo->setCurrentIndex(pcGeo->isTabVisible(gpKnoten) ? gpKnoten : gpKanten);
    }
}

void TfraATA::setHead(const QColor& color, const QColor& textColor, const QString& text)
{
    QPalette head = pnlATAHead->palette();
    head.setColor(QPalette::Window, color);
    pnlATAHead->setPalette(head);
    for (QLabel* label : {lblATA, lblPflicht}) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, textColor);
        label->setPalette(p);
    }
    lblATA->setText(text);
}

const QStringList& TfraATA::PanelOrder()
{
    // Kante or Knoten right below the object's own table, then its geometry, then the
    // tables of the kind; place and environment close the list.
    static const QStringList order =
        QStringList{QStringLiteral("A714"), QStringLiteral("A715"), QStringLiteral("A723"),
                    QStringLiteral("A760"), QStringLiteral("A761"), QStringLiteral("A716")} +
        range(718, 722) + range(724, 759);
    return order;
}

void TfraATA::SetPanels()
{
    if (bInSetPanels)
        return;
    bInSetPanels = true;
    auto show = [this](const QStringList& ids, bool visible) {
        for (const QString& id : ids)
            if (TVelaPanel* panel = fPanels.value(id))
                panel->setVisible(visible);
    };

    sbATA->setUpdatesEnabled(false);
    show({QStringLiteral("A714"), QStringLiteral("A758"), QStringLiteral("A759"), QStringLiteral("A760"),
          QStringLiteral("A761")},
         true);
    QColor head; // stays invalid where the head stays as it is
    QString kind;
    bool wrongBauwerk = false;
    const TPara* para = Para;
    auto color = [para](quint32 TPara::*field, quint32 fallback) {
        return ColorToQColor(para ? para->*field : fallback);
    };
    if (iActObjektArt == ciObjektartKante) {
        show({QStringLiteral("A715"), QStringLiteral("A716")}, true);
        show(range(723, 757), false);
        const QStringList edgePanels = range(718, 722);
        auto only = [&](const QStringList& visible) {
            for (const QString& id : edgePanels)
                show({id}, visible.contains(id));
        };
        switch (iActKantenTyp) {
        case ciKantenTypHaltung:
            head = color(&TPara::cCrvHaltung, ccCrvHaltung);
            kind = QStringLiteral("Haltung");
            only({QStringLiteral("A718"), QStringLiteral("A722")});
            break;
        case ciKantenTypLeitung:
            head = color(&TPara::cCrvLeitung, ccCrvLeitung);
            kind = QStringLiteral("Leitung");
            only({QStringLiteral("A719"), QStringLiteral("A722")});
            break;
        case ciKantenTypRinne:
            head = color(&TPara::cCrvRinne, ccCrvRinne);
            kind = QStringLiteral("Rinne");
            only({QStringLiteral("A720")});
            break;
        case ciKantenTypGerinne:
            head = color(&TPara::cCrvGerinne, ccCrvGerinne);
            kind = QStringLiteral("Gerinne");
            only({QStringLiteral("A721")});
            break;
        default:
            break;
        }
    } else if (iActObjektArt == ciObjektartKnoten) {
        show({QStringLiteral("A715"), QStringLiteral("A716")}, false);
        show(range(718, 722), false);
        show({QStringLiteral("A723")}, true);
        switch (iActKnotenTyp) {
        case ciKnotenTypSchacht:
            head = color(&TPara::cCrvSchacht, ccCrvSchacht);
            kind = QStringLiteral("Schacht");
            show(range(724, 728), true);
            show(range(729, 757), false);
            break;
        case ciKnotenTypAP:
            head = color(&TPara::cCrvAP, ccCrvAP);
            kind = QStringLiteral("Anschlusspunkt");
            show({QStringLiteral("A729")}, true);
            show(range(724, 728) + range(730, 757), false);
            break;
        case ciKnotenTypBauwerk: {
            head = color(&TPara::cCrvBauwerk, ccCrvBauwerk);
            kind = QStringLiteral("Bauwerk");
            show({QStringLiteral("A730")}, true);
            show(range(724, 729) + range(731, 757), false);
            // The schema keeps the superordinate structure (A750) inside the groups of Pumpe
            // to Sieb, and gives an infiltration shaft a cover with the values of a Deckel.
            static const QList<QStringList> bauwerkPanels = {
                {QStringLiteral("A731"), QStringLiteral("A757")},      // 1 Pumpwerk
                {QStringLiteral("A732"), QStringLiteral("A757")},      // 2 Becken
                range(733, 741) + QStringList{QStringLiteral("A757")}, // 3 Behandlungsanlage
                {QStringLiteral("A742")},                              // 4 Kläranlage
                {QStringLiteral("A743")},                              // 5 Auslaufbauwerk
                {QStringLiteral("A744"), QStringLiteral("A750")},      // 6 Pumpe
                {QStringLiteral("A745"), QStringLiteral("A750")},      // 7 Wehr/Überlauf
                {QStringLiteral("A746"), QStringLiteral("A750")},      // 8 Drossel
                {QStringLiteral("A747"), QStringLiteral("A750")},      // 9 Schieber
                {QStringLiteral("A748"), QStringLiteral("A750")},      // 10 Rechen
                {QStringLiteral("A749"), QStringLiteral("A750")},      // 11 Sieb
                range(751, 755) + QStringList{QStringLiteral("A757")}, // 12 Versickerungsanlage
                {QStringLiteral("A756"), QStringLiteral("A757")},      // 13 Zisterne
            };
            if (iActBauwerksTyp >= 1 && iActBauwerksTyp <= int(bauwerkPanels.size()))
                show(bauwerkPanels.at(iActBauwerksTyp - 1), true);
            else
                wrongBauwerk = true;
            break;
        }
        default:
            break;
        }
    } else {
        // No kind: every table is offered; the profile keeps what it showed.
        for (auto it = fPanels.cbegin(); it != fPanels.cend(); ++it)
            if (it.key() != QLatin1String("A716"))
                it.value()->setVisible(true);
        head = palette().color(QPalette::Button);
    }
    if (head.isValid())
        setHead(head, ColorToQColor(KomplementaerColor(QColorToColor(head))),
                kind.isEmpty() ? csHeadText : QStringLiteral("%1 - %2").arg(csHeadText, kind));

    QList<QWidget*> ordered;
    for (const QString& id : PanelOrder())
        if (TVelaPanel* panel = fPanels.value(id))
            ordered << panel;
    ArrangeTControlTopOrder(fContent, ordered);
    sbATA->setUpdatesEnabled(true);
    bInSetPanels = false;
    pcGeo->raise();
    pnlATAResize();
    // Told once the editor shows the panels it can.
    if (wrongBauwerk)
        Meldung(QStringLiteral("Bauwerkstyp falsch!"), mtFehler);
}

void TfraATA::pnlATAResize()
{
    int height = 0;
    for (const TVelaPanel* panel : std::as_const(fPanels))
        if (!panel->isHidden())
            height += panel->sizeHint().height();
    isbATAHeight = height + ciScrollRangeMargin;
    // The range is made of the panels and the room below them, never a fixed height of the
    // content, which could hold the content lower than its panels.
    fRangeSpacer->changeSize(0, std::max(ciScrollRangeMargin, ciMinScrollRange - height),
                             QSizePolicy::Minimum, QSizePolicy::MinimumExpanding);
    fContentLayout->invalidate();
}

// ---- handlers of the catalogue ------------------------------------------------------------------

void TfraATA::SetObjektart(int aVal)
{
    SetActObjektart(aVal);
    SetPanels();
}

void TfraATA::SetGeoObjektart(int aVal)
{
    iActGeoObjektArt = aVal;
}

void TfraATA::SetGeoObjekttyp(const QString& aVal)
{
    // The field already holds the value; the pages follow it, the first fitting one shown.
    sActGeoObjekttyp = aVal;
    InitGeoPageControl(true);
    if (fGeoGrids)
        fGeoGrids->InitGrids();
}

QString TfraATA::fldVal(const QString& parent, const QString& name) const
{
    return fIsyFlds ? fIsyFlds->GetVal(parent, name) : QString();
}

void TfraATA::setFldVal(const QString& parent, const QString& name, const QString& value)
{
    if (fIsyFlds)
        fIsyFlds->SetVal(parent, name, value, true);
}

TWorkState TfraATA::workState() const
{
    if (fTree)
        return fTree->GetWorkState();
    return fIsyFlds && fIsyFlds->fOnGetWorkState ? fIsyFlds->fOnGetWorkState() : wsBrowse;
}

void TfraATA::GoCBIsyFldChange(TIsyFld* sender, const QString& aFld, const QString& aVal)
{
    Prot0(QStringLiteral("GoCBIsyFldChange %s %s"), {aFld, aVal}, esDebug);
    if (aVal.isEmpty())
        return;
    // Field names repeat under other parents (Anschlussdaten/Kantentyp,
    // Anschlussdaten/Objektbezeichnung): the parent decides when the field is known.
    const QString parent = sender ? sender->sPNode : QString();
    auto is = [&](const QString& p, const QString& name) {
        return SameString(aFld, name) && (parent.isEmpty() || SameString(parent, p));
    };

    // The kind fields: the object becomes another kind.
    if (is(csKante, csKantenTyp)) {
        SetActKantenTyp(StringToInteger(aVal, -1));
        SetPanels();
        return;
    }
    if (is(csKnoten, csKnotenTyp)) {
        SetActKnotenTyp(StringToInteger(aVal, -1));
        SetPanels();
        return;
    }
    if (is(csBauwerk, csBauwerkstyp)) {
        SetActBauwerksTyp(StringToInteger(aVal, -1));
        SetPanels();
        return;
    }

    if (iActObjektArt == ciObjektartKante) {
        if (is(csATA, csObjektbezeichnung)) {
            kanteObjektbezeichnung(aVal);
        } else if (is(csKante, csKnotenZulauf) || is(csKante, csSohlhoeheZulauf) ||
                   is(csKante, csSohlhoeheAblauf)) {
            CalcKanteLaenge(aFld, aVal);
        } else if (is(csKante, csKnotenAblauf)) {
            CalcKanteLaenge(aFld, aVal);
            kanteKnotenAblauf(aVal);
        }
    } else if (iActObjektArt == ciObjektartKnoten) {
        if (is(csATA, csObjektbezeichnung))
            knotenObjektbezeichnung(aVal);
    }
}

void TfraATA::kanteObjektbezeichnung(const QString& nummer)
{
    // An edge is named after the manhole it starts at: that manhole is its inlet node, and
    // the surveyed point of that number may name the manhole that follows.
    const TXMLNode root = docRoot();
    if (emptyCode(fldVal(csKante, csSohlhoeheZulauf))) {
        setFldVal(csKante, csKnotenZulauf, nummer);
        if (fldVal(csKante, csKnotenZulaufTyp).isEmpty())
            setFldVal(csKante, csKnotenZulaufTyp, GetKnotenZulaufTyp(root, nummer));
    }
    QString folgeSchacht;
    if (emptyCode(fldVal(csKante, csSohlhoeheAblauf))) {
        folgeSchacht = AllTrim(GetKoord(koordList(), nummer).sNummerFS);
        if (!folgeSchacht.isEmpty()) {
            setFldVal(csKante, csKnotenAblauf, folgeSchacht);
            if (fldVal(csKante, csKnotenAblaufTyp).isEmpty())
                setFldVal(csKante, csKnotenAblaufTyp, GetKnotenZulaufTyp(root, folgeSchacht));
        }
        CalcKanteLaenge(QString(), QString());
    }
    if (!fGeoGrids)
        return;
    if (!fGeoGrids->IsEmptyGrid(ggKanten))
        fGeoGrids->RenumberGrid(ggKanten, nummer);
    // A duplicated object keeps the geometry it was copied with.
    if (!(Para && Para->bKantenGeoDatenAuto) || !(fGeoGrids->IsEmptyGrid(ggKanten) || nummer != sIncNum))
        return;
    for (int row = 1; row <= 3; ++row)
        fGeoGrids->EmptyGridLine(ggKanten, row);
    // The pipe runs from the bottom point of its manhole to that of the following one.
    std::array<TKoord, 2> start;
    EmptyKoordNotFound(start[1]);
    GetSchachtKoords(root, koordList(), nummer, start);
    const TGeoGridLine first = GeoGridLine(start[1]);
    if (first != TGeoGridLine())
        fGeoGrids->SetGridLine(ggKanten, 1, first);
    if (folgeSchacht.isEmpty())
        return;
    std::array<TKoord, 2> end;
    EmptyKoordNotFound(end[1]);
    GetSchachtKoords(root, koordList(), folgeSchacht, end);
    TGeoGridLine second = GeoGridLine(end[1]);
    if (second == TGeoGridLine())
        return;
    second.sHoehendifferenz = GeoHeightDiffText(end[1].dZ, start[1].dZ);
    fGeoGrids->SetGridLine(ggKanten, 2, second);
}

void TfraATA::kanteKnotenAblauf(const QString& nummer)
{
    if (fldVal(csKante, csKnotenAblaufTyp).isEmpty())
        setFldVal(csKante, csKnotenAblaufTyp, GetKnotenZulaufTyp(docRoot(), nummer));
    if (!fGeoGrids || !(Para && Para->bKantenGeoDatenAuto) || !fGeoGrids->IsEmptyGridLine(ggKanten, 2))
        return;
    const TKoord koord = GetKoordByNummer(docRoot(), koordList(), nummer);
    TGeoGridLine line = positionLine(nummer, koord);
    const double above =
        StringToFloatPoints(fGeoGrids->GridLine(ggKanten, 1).sPunkthoehe, QStringLiteral("."), crNotFound);
    line.sHoehendifferenz = GeoHeightDiffText(koord.dZ, above);
    fGeoGrids->SetGridLine(ggKanten, 2, line);
}

void TfraATA::knotenObjektbezeichnung(const QString& nummer)
{
    // Only a node without geometry gets it from the chosen point: what the user entered in
    // the grid stays.
    if (!fGeoGrids || !fGeoGrids->IsEmptyGrid(ggKnoten))
        return;
    const TKoord cover = GetKoord(koordList(), nummer);
    const int row = std::max(1, fGeoGrids->CurrentRow(ggKnoten));
    fGeoGrids->EmptyGridLine(ggKnoten, row);
    const TKoord loaded = GetKoordByNummer(docRoot(), koordList(), nummer);
    TGeoGridLine line = positionLine(nummer, loaded);
    if (!cover.sNummer.isEmpty()) {
        // A surveyed attribute stays; a cover point without one is the lid's middle.
        if (!cover.sPunktattributAbwasser.isEmpty())
            line.sPunktattributAbwasser = cover.sPunktattributAbwasser;
        else if (cover.IstDeckel)
            line.sPunktattributAbwasser = QStringLiteral("DMP");
    }
    fGeoGrids->SetGridLine(ggKnoten, row, line);
    if (cover.sNummer.isEmpty())
        return;
    const std::optional<TKoord> smp = FindSMP(koordList(), cover, Para ? Para->dSchachtFangRadius : 1.0);
    if (!smp)
        return;
    TGeoGridLine bottom = positionLine(smp->sNummer, *smp);
    bottom.sHoehendifferenz = GeoHeightDiffText(smp->dZ, cover.dZ);
    bottom.sPunktattributAbwasser = QStringLiteral("SMP");
    fGeoGrids->SetGridLine(ggKnoten, row + 1, bottom);
}

void TfraATA::GoIsyFldExit(TIsyFld* sender, const QString& aFld, const QString& aVal)
{
    Prot0(QStringLiteral("GoIsyFldExit %s %s"), {aFld, aVal}, esDebug);
    const QString parent = sender ? sender->sPNode : QString();
    if (!parent.isEmpty() && !SameString(parent, csKante))
        return;
    for (const QString& name : {csKnotenZulauf, csKnotenAblauf, csSohlhoeheZulauf, csSohlhoeheAblauf}) {
        if (!SameString(aFld, name))
            continue;
        // A drop-down hands over no typed text: its value is what it shows.
        const QString value = aVal.isEmpty() && sender ? sender->GetVal() : aVal;
        CalcKanteLaenge(name, value);
        return;
    }
}

bool TfraATA::GoCheckBeforeEdit(TIsyFld* sender)
{
    Q_UNUSED(sender)
    return true;
}

void TfraATA::GoIsyFldBtnClick(TIsyFld* sender, QWidget* button, const QString& aFld)
{
    Q_UNUSED(sender)
    Q_UNUSED(aFld)
    if (qobject_cast<QAbstractButton*>(button))
        Q_EMIT PickPointRequested();
}

void TfraATA::GoReloadGeoNums(QObject* sender, const QStringList& aList)
{
    Q_UNUSED(sender)
    slGeoNums = aList;
    if (fGeoGrids)
        fGeoGrids->SetNummerItems(aList);
}

QList<TIsyGeoGridPnt> TfraATA::GetGeoGridPnts(int objektart) const
{
    if (!fGeoGrids)
        return {};
    if (pcGeo->currentIndex() == gpPolygone)
        return fGeoGrids->GridPnts(ggPolygone);
    if (objektart == ciObjektartKante)
        return fGeoGrids->GridPnts(ggKanten);
    if (objektart == ciObjektartKnoten)
        return fGeoGrids->GridPnts(ggKnoten);
    return {};
}

void TfraATA::CalcKanteLaenge(const QString& aFld, const QString& aVal)
{
    TKanteLaengeInput input;
    input.sKnotenZulauf = fldVal(csKante, csKnotenZulauf);
    input.sKnotenAblauf = fldVal(csKante, csKnotenAblauf);
    input.sSohlhoeheZulauf = fldVal(csKante, csSohlhoeheZulauf);
    input.sSohlhoeheAblauf = fldVal(csKante, csSohlhoeheAblauf);
    // The field being edited may not hold its new value yet.
    if (SameString(aFld, csKnotenZulauf))
        input.sKnotenZulauf = aVal;
    else if (SameString(aFld, csKnotenAblauf))
        input.sKnotenAblauf = aVal;
    else if (SameString(aFld, csSohlhoeheZulauf))
        input.sSohlhoeheZulauf = aVal;
    else if (SameString(aFld, csSohlhoeheAblauf))
        input.sSohlhoeheAblauf = aVal;
    const TKanteLaengeResult result = ::CalcKanteLaenge(docRoot(), input);
    if (!result.sSohlhoeheZulauf.isEmpty())
        setFldVal(csKante, csSohlhoeheZulauf, result.sSohlhoeheZulauf);
    if (!result.sSohlhoeheAblauf.isEmpty())
        setFldVal(csKante, csSohlhoeheAblauf, result.sSohlhoeheAblauf);
    if (!result.sLaenge.isEmpty())
        setFldVal(csKante, csLaenge, result.sLaenge);
}

// ---- loading ----------------------------------------------------------------------------------

void TfraATA::SetTree(TfraXML* tree)
{
    fTree = tree;
}

void TfraATA::setWorkState(TWorkState state)
{
    // Setting the state recolours the editing page: only a change is worth it.
    if (workState() == state)
        return;
    if (fTree)
        fTree->SetWorkState(state);
    else if (fIsyFlds && fIsyFlds->fOnSetWorkState)
        fIsyFlds->fOnSetWorkState(state);
}

void TfraATA::focusTree()
{
    if (fTree && fTree->VST2->isEnabled() && fTree->VST2->isVisible())
        fTree->VST2->setFocus(Qt::OtherFocusReason);
}

void TfraATA::SetActNr(const QString& aVal)
{
    sOldActNr = sActNr;
    sActNr = aVal;
    if (sOldActNr != sActNr)
        Q_EMIT PaintPlanRequested();
}

void TfraATA::EmptyFields()
{
    bLoaded = false;
    sLoadedNr.clear();
    iLoadedObjektart = -1;
    fLoadedVals.clear();
    if (fGeoGrids)
        fGeoGrids->SetGeometrie(TGeometriedaten());
    if (!fIsyFlds)
        return;
    for (int i = ciIsyFldKollektivCount; i < fIsyFlds->Count(); ++i)
        if (TIsyFld* f = fIsyFlds->Fld(i))
            f->SetVal(QString(), true);
}

void TfraATA::LoadXMLToFlds(const QString& aNr, int aObjektart)
{
    loadXMLToFlds(aNr, aObjektart, true, TXMLNode());
}

void TfraATA::loadXMLToFlds(const QString& aNr, int aObjektart, bool relLoadLists, const TXMLNode& element)
{
    EmptyFields();
    if (fIsyFlds)
        fIsyFlds->SetFldChanged(false);
    setWorkState(wsBrowse);
    if (aNr.isEmpty() || !dmXML)
        return;
    iActGeoObjektArt = -1;
    sActGeoObjekttyp.clear();
    if (HeaderRoot(dmXML->XMLDoc).isNull())
        return;
    if (!identifikationWritten(HeaderRoot(dmXML->XMLDoc))) {
        if (fWriteIdentifikation)
            fWriteIdentifikation();
        else
            WriteIdentifikation(dmXML->XMLDoc, ReadVersion(dmXML->XMLDoc));
    }
    TXMLNode root = HeaderRoot(dmXML->XMLDoc);
    TXMLNode collectives = root.firstChildElement(csDatenkollektive);
    if (collectives.isNull())
        collectives = root.firstChildElementNS(QString(), csDatenkollektive);
    if (collectives.isNull()) {
        collectives = AddChildInOrder(root, csDatenkollektive);
        Prot0(QStringLiteral("AddNode %s"), {csDatenkollektive}, esDebug);
    }
    // An object just stored is known; any other is searched (in a large network the walk
    // through the objects takes longer than everything else of loading).
    const TXMLNode ata = element.isNull()
                             ? FindATA(collectives.firstChildElement(csStammdatenkollektiv), aNr, aObjektart)
                             : element;
    if (ata.isNull())
        return;

    const TATAKind kind = ReadATAKind(ata);
    SetActKantenTyp(kind.iKantenTyp);
    SetActKnotenTyp(kind.iKnotenTyp);
    SetActBauwerksTyp(kind.iBauwerksTyp);
    SetActObjektart(kind.iObjektart);
    SetActNr(aNr);
    bLoaded = true;
    sLoadedNr = aNr;
    iLoadedObjektart = aObjektart;

    std::vector<bool> legacy;
    if (fIsyFlds) {
        legacy.assign(std::size_t(fIsyFlds->Count()), false);
        ReadATAValues(ata, kind, [&](int row, const QString& text, bool old) {
            if (TIsyFld* f = fIsyFlds->Fld(row)) {
                f->SetDocVal(text, true);
                legacy[std::size_t(row)] = old;
            }
        });
        // The kind codes show as the numbers the editor works with.
        if (kind.iObjektart == ciObjektartKante && kind.iKantenTyp >= 0)
            setFldVal(csKante, csKantenTyp, QString::number(kind.iKantenTyp));
        if (kind.iObjektart == ciObjektartKnoten && kind.iKnotenTyp >= 0)
            setFldVal(csKnoten, csKnotenTyp, QString::number(kind.iKnotenTyp));
    }
    const TXMLNode geometrie = ata.firstChildElement(csGeometrie);
    if (!geometrie.isNull()) {
        iActGeoObjektArt = GetChildInt(geometrie, csGeoObjektart);
        setFldVal(csGeometrie, csGeoObjektart, QString::number(iActGeoObjektArt));
        sActGeoObjekttyp = GetChildStr(geometrie, csGeoObjekttyp);
    }
    if (fGeoGrids)
        fGeoGrids->SetGeometrie(
            ReadGeometriedaten(geometrie.firstChildElement(csGeometriedaten), koordList(), root, &refs().APPunkte()));

    SetPanels();
    InitGeoPageControl(true);
    if (fGeoGrids)
        fGeoGrids->InitGrids();
    if (!fIsyFlds)
        return;
    if (relLoadLists)
        fIsyFlds->RelLoadRefItms(ciRelLoadObjekt, aNr, iActKnotenTyp, iActKantenTyp, iActObjektArt);
    // What the fields show now is the object as the document holds it (the pick lists keep
    // the texts): storing leaves the elements of the fields that still show it alone.
    fLoadedVals.assign(std::size_t(fIsyFlds->Count()), std::nullopt);
    for (int i = ciIsyFldKollektivCount; i < fIsyFlds->Count(); ++i)
        if (!legacy[std::size_t(i)])
            fLoadedVals[std::size_t(i)] = fIsyFlds->Fld(i)->GetVal();
}

void TfraATA::LoadATAList()
{
    if (!dmXML || dmXML->XMLDoc.isEmpty()) {
        fRefs.Clear();
        fRefsCollective = TXMLNode();
        return;
    }
    const TXMLNode collective = FindATACollective(HeaderRoot(dmXML->XMLDoc));
    fRefs.Build(collective);
    fRefsCollective = collective;
    if (!dmProjekt)
        return;
    TATANameLists lists = ReadATANameLists(collective);
    for (int i = 0; i < ciATANameLists; ++i)
        *projektNameList(i) = std::move(lists.List(i));
}

TATAReferences& TfraATA::refs() const
{
    // The index follows LoadATAList; a document loaded or given its first collective since
    // then is indexed on first need.
    const TXMLNode collective =
        dmXML && !dmXML->XMLDoc.isEmpty() ? FindATACollective(HeaderRoot(dmXML->XMLDoc)) : TXMLNode();
    if (collective != fRefsCollective) {
        fRefs.Build(collective);
        fRefsCollective = collective;
    }
    return fRefs;
}

const TATAReferences& TfraATA::References() const
{
    return refs();
}

QList<TATARef> TfraATA::Referrers() const
{
    if (!bLoaded)
        return {};
    TATAKind kind = ActKind();
    // Deleting takes every element of the number and Objektart; should a broken file hold
    // several, whatever names any of them counts.
    if (refs().Occurrences(sLoadedNr, iLoadedObjektart) > 1) {
        kind.iKantenTyp = -1;
        kind.iKnotenTyp = -1;
    }
    kind.iObjektart = iLoadedObjektart;
    return refs().Referrers(sLoadedNr, kind);
}

// ---- storing ----------------------------------------------------------------------------------

bool TfraATA::BeforeEdit()
{
    return GoCheckBeforeEdit(nullptr);
}

void TfraATA::AfterEdit()
{
    setWorkState(wsEdit);
    sbATA->setFocus(Qt::OtherFocusReason);
}

bool TfraATA::objectExists(const QString& nummer, int objektart) const
{
    // The project's name lists hold every object of a known kind; in a large network they
    // answer at once where a walk through the document takes a good part of the store.
    if (dmProjekt && (objektart == ciObjektartKnoten || objektart == ciObjektartKante)) {
        // Schacht, AP and Bauwerk are the nodes, the four lists after them the edges.
        const int first = objektart == ciObjektartKnoten ? 0 : 3;
        const int count = objektart == ciObjektartKnoten ? 3 : 4;
        for (int i = first; i < first + count; ++i)
            if (projektNameList(i)->contains(nummer))
                return true;
        return false;
    }
    return dmXML && !FindATA(FindATACollective(HeaderRoot(dmXML->XMLDoc)), nummer, objektart).isNull();
}

bool TfraATA::changedSinceLoad(const QString& parent, const QString& name) const
{
    if (!fIsyFlds)
        return false;
    const int row = IsyFldIndex(parent, name);
    const TIsyFld* f = fIsyFlds->Fld(row);
    if (!f || std::size_t(row) >= fLoadedVals.size() || !fLoadedVals[std::size_t(row)])
        return true;
    return *fLoadedVals[std::size_t(row)] != f->GetVal();
}

bool TfraATA::BeforePost()
{
    // Without a document (its file could not be read) there is nowhere to store the object,
    // and a file of another format is never changed; the values stay in the editor. Not even
    // an import that switches the field checks off may pass here.
    if (!dmXML || HeaderRoot(dmXML->XMLDoc).isNull() || dmXML->ReadOnly()) {
        const QString reason = dmXML && dmXML->ReadOnly() ? dmXML->ReadOnlyReason()
                                                          : QStringLiteral("Das Projekt hat kein lesbares ISYBAU-Dokument.");
        MeldeProt0(QStringLiteral("%s"), {reason + csNotStored});
        return false;
    }
    if (bNoChkAtaBefPost || !fIsyFlds)
        return true;
    bool allowed = true;
    const auto fail = [&allowed](const QString& text) {
        MeldeProt0(QStringLiteral("%s"), {text + csNotStored});
        allowed = false;
    };

    const QString nummer = fldVal(csATA, csObjektbezeichnung);
    // An object is known by its Objektbezeichnung and Objektart: a second one of the same pair
    // would be written over the first or make the file invalid.
    if (!nummer.isEmpty() && (workState() == wsInsert || !bLoaded || nummer != sLoadedNr) &&
        objectExists(nummer, iActObjektArt))
        fail(QStringLiteral("Ein Objekt mit der Objektbezeichnung \"%1\" existiert bereits (Objektart %2 - %3).")
                 .arg(nummer)
                 .arg(iActObjektArt)
                 .arg(iActObjektArt == ciObjektartKante ? csKante : csKnoten));

    TATACheckInput input;
    input.kind = ActKind();
    input.value = [this](int row) {
        const TIsyFld* f = fIsyFlds->Fld(row);
        return f ? f->GetVal() : QString();
    };
    input.hasControl = [this](int row) { return fIsyFlds->Fld(row) && fIsyFlds->Fld(row)->HasControl(); };
    if (fGeoGrids) {
        input.geometrie = fGeoGrids->Geometrie();
        for (int row = 1; row <= fGeoGrids->RowCount(ggKnoten); ++row)
            input.knotenLines.append(fGeoGrids->GridLine(ggKnoten, row));
    }
    input.stored = [this] {
        return bLoaded && dmXML ? FindATA(FindATACollective(HeaderRoot(dmXML->XMLDoc)), sLoadedNr, iLoadedObjektart)
                                : TXMLNode();
    };
    for (const QString& problem : ATAStoreProblems(input))
        fail(problem);

    if (iActObjektArt == ciObjektartKante) {
        // The length follows the nodes and invert heights; of a stored object only when one
        // of them changed, so that storing it unchanged keeps the length it has.
        if (!bLoaded || fldVal(csKante, csLaenge).isEmpty() ||
            std::any_of(std::begin(csLengthInputs), std::end(csLengthInputs),
                        [this](const QString& name) { return changedSinceLoad(csKante, name); }))
            CalcKanteLaenge(QString(), QString());
    } else if (iActObjektArt == ciObjektartKnoten && iActKnotenTyp == ciKnotenTypSchacht) {
        // The depth is stored as a positive number with two decimals; without one it is taken
        // from the bottom point of the geometry.
        const TSchachttiefe depth = DeriveSchachttiefe(fldVal(csSchacht, csSchachttiefe), input.knotenLines);
        if (depth.bGiven && !depth.sText.isEmpty())
            setFldVal(csSchacht, csSchachttiefe, depth.sText);
        if (depth.bFromGrid)
            Prot0(QStringLiteral("Sohltiefe aus Geodatenübernommen"), esProg);
    }
    return allowed;
}

TXMLNode TfraATA::storeObject(bool inserting)
{
    if (!dmXML)
        return TXMLNode();
    TXMLNode stamm = StammdatenkollektivForObjects(dmXML->XMLDoc);
    if (stamm.isNull())
        return TXMLNode();

    const QString nummer = fldVal(csATA, csObjektbezeichnung);
    // An object that was loaded is written into its own element, also when it was renamed.
    TXMLNode ata = inserting ? TXMLNode() : FindATA(stamm, sLoadedNr, iLoadedObjektart);
    const bool created = ata.isNull();
    if (created) {
        Prot0(QStringLiteral("AddNode ATA %s %d"), {nummer, iActObjektArt}, esDebug);
        ata = AppendATA(stamm, stamm.lastChildElement(csATA), nummer, iActObjektArt);
    }
    Prot0(QStringLiteral("SaveNode ATA %s %d"), {nummer, iActObjektArt}, esDebug);
    if (iActObjektArt != ciObjektartKante && iActObjektArt != ciObjektartKnoten)
        Prot0(QStringLiteral("piActObjektArt %d"), {iActObjektArt}, esErr);
    else if (iActObjektArt == ciObjektartKnoten &&
             (iActKnotenTyp < ciKnotenTypSchacht || iActKnotenTyp > ciKnotenTypBauwerk))
        Prot0(QStringLiteral("piActKnotenTyp %d"), {iActKnotenTyp}, esErr);

    const bool compare = !created && fLoadedVals.size() == std::size_t(fIsyFlds->Count());
    const QStringList added = WriteATAValues(ata, ActKind(), [&](int row) {
        TATAFieldValue v;
        const TIsyFld* f = fIsyFlds->Fld(row);
        v.bControl = f && f->HasControl();
        if (!v.bControl)
            return v;
        v.sValue = f->GetDocVal();
        const std::optional<QString>& loaded = compare ? fLoadedVals[std::size_t(row)] : std::nullopt;
        v.bChanged = !loaded || *loaded != f->GetVal();
        return v;
    });
    for (const QString& line : added)
        Prot0(line, esDebug);
    // The grids own Geometriedaten; without grids it stays as it is.
    if (fGeoGrids) {
        const TGeometriedaten data = fGeoGrids->Geometrie();
        TXMLNode geometrie = ata.firstChildElement(csGeometrie);
        // An object without Geometrie gets one for its points only; its fields create it for
        // their values.
        if (geometrie.isNull() && !IsEmptyGeometriedaten(data))
            geometrie = AddChildInOrder(ata, csGeometrie);
        if (!geometrie.isNull())
            WriteGeometriedaten(geometrie, data);
    }
    return ata;
}

void TfraATA::AfterPost()
{
    // Storing ends the editing before anything is written: a failure leaves the editor in
    // browse with the values still in the fields.
    const bool inserting = workState() == wsInsert || !bLoaded;
    if (fIsyFlds)
        fIsyFlds->SetFldChanged(false);
    setWorkState(wsBrowse);
    Q_EMIT PlanMoveModeRequested();
    if (!fIsyFlds)
        return;
    const QString nummer = fldVal(csATA, csObjektbezeichnung);
    SetActNr(nummer);
    // The index is made sure of before the store changes what it would be built from.
    TATAReferences& index = refs();
    const TXMLNode stored = storeObject(inserting);
    if (stored.isNull()) {
        focusTree();
        return;
    }
    // A new first collective: the index starts with it.
    if (fRefsCollective != stored.parent()) {
        refs();
    } else {
        if (!inserting)
            index.RemoveObject(sLoadedNr, iLoadedObjektart);
        index.AddObject(stored);
    }

    // Only a new or renamed object moves in the tree and in the name lists.
    const bool renamed = inserting || nummer != sLoadedNr;
    if (fTree) {
        fTree->SetData(nummer, iActObjektArt, -1);
        if (renamed)
            fTree->SortTree();
    }
    if (renamed) {
        if (QStringList* list = projektNameList(ATANameListIndex(ActKind()))) {
            if (!inserting)
                RemoveATAName(*list, sLoadedNr);
            InsertATAName(*list, nummer);
        }
    }
    loadXMLToFlds(nummer, iActObjektArt, renamed, stored);
    Q_EMIT PaintPlanRequested();
}

void TfraATA::AfterCancel()
{
    if (fTree) {
        fTree->AfterCancel();
    } else {
        if (fIsyFlds)
            fIsyFlds->SetFldChanged(false);
        setWorkState(wsBrowse);
    }
    const QString nummer = fTree ? fTree->GetActNrFromNode() : sActNr;
    static const QStringList admin = {QString(),
                                      QStringLiteral("Identifikation"),
                                      QStringLiteral("Admindaten"),
                                      QStringLiteral("Administrative Daten"),
                                      QStringLiteral("Liegenschaft"),
                                      QStringLiteral("Verwaltung"),
                                      csDatenkollektive};
    if (admin.contains(nummer)) {
        if (fTree)
            fTree->SelectAdminNode();
    } else {
        LoadXMLToFlds(nummer, iActObjektArt);
        Q_EMIT PaintPlanRequested();
        Q_EMIT PlanMoveModeRequested();
    }
    focusTree();
}

// ---- new objects ------------------------------------------------------------------------------

bool TfraATA::NewATA(int aObjektart, int aKantenTyp, int aBauwerkstyp, int aKnotenTyp)
{
    sIncNum.clear();
    const TATAKind kind{aObjektart, aKantenTyp, aKnotenTyp, aBauwerkstyp};
    // A numbered copy of the object shown, when asked for and of the same kind.
    bool duplicate = false;
    if (Para && Para->bCopyLast && kind == ActKind() && fDuplicateChecked && fDuplicateChecked() &&
        fIsyFlds) {
        const QString label = fTree ? fTree->GetActNrFromNode() : sActNr;
        if (!label.isEmpty()) {
            // The next number no object of the kind carries: a copy never takes over another.
            sIncNum = refs().NextFreeNummer(label, aObjektart);
            fIsyFlds->CopyToBuffer();
            duplicate = true;
        }
    }

    // A copy keeps the geometry it was copied with.
    const TGeometriedaten geometrie = duplicate && fGeoGrids ? fGeoGrids->Geometrie() : TGeometriedaten();
    Q_EMIT PageRequested(pgATA);
    EmptyFields();
    SetActKantenTyp(aKantenTyp);
    SetActKnotenTyp(aKnotenTyp);
    SetActBauwerksTyp(aBauwerkstyp);
    SetActObjektart(aObjektart);
    // The new node; selecting it empties the editor once more.
    if (fTree)
        fTree->AddATA(aObjektart, aKantenTyp, aKnotenTyp, aBauwerkstyp);
    setFldVal(csATA, csObjektart, QString::number(aObjektart));

    const TATAGeoDefaults geo = ATAGeoDefaults(kind);
    if (aObjektart == ciObjektartKante) {
        setFldVal(csKante, csKantenTyp, QString::number(aKantenTyp));
        SetActGeoObjekttyp(geo.sGeoObjekttyp);
        pcGeo->setCurrentIndex(gpKanten);
        iActGeoObjektArt = geo.iGeoObjektart;
        if (iActGeoObjektArt >= 0)
            setFldVal(csGeometrie, csGeoObjektart, QString::number(iActGeoObjektArt));
    } else if (aObjektart == ciObjektartKnoten) {
        setFldVal(csKnoten, csKnotenTyp, QString::number(aKnotenTyp));
        SetActGeoObjekttyp(geo.sGeoObjekttyp);
        pcGeo->setCurrentIndex(gpKnoten);
        if (aKnotenTyp == ciKnotenTypBauwerk)
            setFldVal(csBauwerk, csBauwerkstyp, QString::number(aBauwerkstyp));
    }

    if (duplicate) {
        fIsyFlds->CopyFromBuffer();
        if (fGeoGrids)
            fGeoGrids->SetGeometrie(geometrie);
        setFldVal(csATA, csObjektbezeichnung, sIncNum);
        // What belongs to the single object does not travel with the copy.
        if (aObjektart == ciObjektartKante)
            for (const QString& name : {csSohlhoeheZulauf, csSohlhoeheAblauf, csKnotenZulaufTyp,
                                        csKnotenZulauf, csKnotenAblauf, csKnotenAblaufTyp, csLaenge})
                setFldVal(csKante, name, QString());
        if (aObjektart == ciObjektartKnoten && aKnotenTyp == ciKnotenTypSchacht)
            for (const QString& name : {csSchachttiefe, csAnzahlAnschluesse})
                setFldVal(csSchacht, name, QString());
        clearIdentityFields();
        GoCBIsyFldChange(fIsyFlds->GetField(csATA, csObjektbezeichnung), csObjektbezeichnung, sIncNum);
    }

    if (fIsyFlds)
        fIsyFlds->SetFldChanged(true);
    if (dmProjekt)
        dmProjekt->SetSaved(false);
    setWorkState(wsInsert);
    if (fIsyFlds)
        fIsyFlds->RelLoadRefItms(ciRelLoadObjekt, QString(), aKnotenTyp, aKantenTyp, aObjektart);
    InitGeoPageControl(true);
    if (fGeoGrids)
        fGeoGrids->InitGrids();
    SetPanels();
    if (fIsyFlds)
        fIsyFlds->SetFocus(csATA, csObjektbezeichnung);
    return false;
}

void TfraATA::clearIdentityFields()
{
    if (!fIsyFlds)
        return;
    // The GUIDs and former or provisional names identify the original in other systems.
    const std::span<const TIsyFldDef> defs = IsyFldDefs();
    for (int i = ciIsyFldKollektivCount; i < fIsyFlds->Count() && i < int(defs.size()); ++i) {
        const QStringView element = defs[std::size_t(i)].svElement;
        if (element.contains(u"GUID", Qt::CaseInsensitive) || element == u"AlteObjektbezeichnung" ||
            element == u"VorlaeufigeBezeichnung")
            if (TIsyFld* f = fIsyFlds->Fld(i))
                f->SetVal(QString(), true);
    }
}

// ---- deleting ---------------------------------------------------------------------------------

int TfraATA::DeleteATA(const QString& aActNr)
{
    if (!dmXML)
        return 0;
    // Only what is there is searched: an empty collective created here would make the file
    // invalid, and it would hold nothing to delete anyway.
    TXMLNode stamm = FindATACollective(HeaderRoot(dmXML->XMLDoc));
    // The index knows how many elements carry the pair: the walk ends after the last of them
    // (an object the index does not know is searched through the whole collective).
    const int carried = refs().Occurrences(aActNr, iActObjektArt);
    int removed = 0;
    TXMLNode ata = stamm.firstChildElement(csATA);
    while (!ata.isNull() && (carried == 0 || removed < carried)) {
        const TXMLNode next = ata.nextSiblingElement(csATA);
        const TXMLNode name = ata.firstChildElement(csObjektbezeichnung);
        if (!name.isNull() && name.hasText(aActNr) && GetChildInt(ata, csObjektart) == iActObjektArt) {
            Prot0(QStringLiteral("DeleteNode ATA %s %d"), {aActNr, iActObjektArt}, esDebug);
            if (stamm.removeChild(ata))
                ++removed;
        }
        ata = next;
    }
    return removed;
}

bool TfraATA::DeleteObject()
{
    const QString nummer = sLoadedNr;
    if (!bLoaded || nummer.isEmpty() || workState() != wsBrowse) {
        focusTree();
        return false;
    }
    if (!dmXML || dmXML->ReadOnly()) {
        const QString reason = dmXML ? dmXML->ReadOnlyReason()
                                     : QStringLiteral("Das Projekt hat kein lesbares ISYBAU-Dokument.");
        MeldeProt0(QStringLiteral("%s"),
                   {reason + QStringLiteral(" Der Datensatz kann nicht gelöscht werden.")});
        focusTree();
        return false;
    }
    // An object others name stays: without it the file would break the schema's references.
    const QList<TATARef> referrers = Referrers();
    if (!referrers.isEmpty()) {
        TATAKind kind = ActKind();
        kind.iObjektart = iLoadedObjektart;
        MeldeProt0(QStringLiteral("%s"), {DeleteRefusalText(nummer, kind, referrers)});
        focusTree();
        return false;
    }
    if (Meldung(QStringLiteral("Soll der Datensatz %1 wirklich gelöscht werden?").arg(nummer), mtFrage,
                mbYesNo) != mrYes) {
        focusTree();
        return false;
    }

    const TATAKind kind = ActKind();
    const int objektart = iLoadedObjektart;
    const int saveObjektart = iActObjektArt;
    iActObjektArt = objektart;
    const int removed = DeleteATA(nummer);
    iActObjektArt = saveObjektart;
    refs().RemoveObject(nummer, objektart);
    if (QStringList* list = projektNameList(ATANameListIndex(kind)))
        for (int i = 0; i < removed; ++i)
            RemoveATAName(*list, nummer);
    if (dmProjekt)
        dmProjekt->SetSaved(false);
    EmptyFields();
    SetActNr(QString());
    // The tree drops the node and selects the one before it, which loads that object.
    if (fTree)
        fTree->AfterDelete();
    else
        setWorkState(wsBrowse);
    Q_EMIT PaintPlanRequested();
    focusTree();
    return removed > 0;
}

// ---- timer, keyboard, mouse -------------------------------------------------------------------

void TfraATA::TimerTick()
{
    if (!fIsyFlds || !fIsActivePage || !fIsActivePage()) {
        // Another page may colour its controls meanwhile; colour again when we are back.
        iLastEnableState = -1;
        return;
    }
    const TWorkState state = workState();
    if (state != wsBrowse || fIsyFlds->bFldChanged) {
        if (VelaSnglBtns1->PnlState() != psEdit)
            VelaSnglBtns1->SetPnlState(psEdit);
        if (pnlATAHead->palette().color(QPalette::Window) != QColor(Qt::red))
            setHead(Qt::red, Qt::white, lblATA->text());
    }
    if (int(state) != iLastEnableState) {
        iLastEnableState = int(state);
        Q_EMIT EnableControlsRequested(int(state));
    }
    if (fGeoGrids)
        fGeoGrids->UpdatePolygonPanel();
}

bool TfraATA::focusNextPrevChild(bool next)
{
    // Tab in a cell drop-down of a geometry grid moves on within the grid, not to the next
    // field of the form.
    if (fGeoGrids) {
        if (QWidget* grid = fGeoGrids->GridOfCellEditor(QApplication::focusWidget())) {
            grid->setFocus(Qt::TabFocusReason);
            QKeyEvent key(QEvent::KeyPress, next ? Qt::Key_Tab : Qt::Key_Backtab,
                          next ? Qt::NoModifier : Qt::ShiftModifier);
            QCoreApplication::sendEvent(grid, &key);
            return true;
        }
    }
    return QFrame::focusNextPrevChild(next);
}

bool TfraATA::eventFilter(QObject* watched, QEvent* event)
{
    // While browsing, the editor under the mouse takes the focus, so the wheel scrolls it.
    // A field inside the editor that has the focus keeps it: the user is working there.
    if (event->type() == QEvent::MouseMove && workState() == wsBrowse) {
        const QWidget* focus = QApplication::focusWidget();
        if (!focus || (focus != sbATA && !sbATA->isAncestorOf(focus)))
            sbATA->setFocus(Qt::MouseFocusReason);
    }
    return QFrame::eventFilter(watched, event);
}
