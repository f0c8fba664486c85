/*
 * Builds the plan frame: a geo canvas beside a fixed-width legend grid with one row per layer, and
 * wires the canvas's double click and DXF events to the frame. Paint rebuilds every layer from the
 * document root and the coordinate list and fits the view; PaintGeometriedaten updates only the
 * object geometry, and RequestPaintGeometriedaten defers that through a zero-interval single-shot
 * timer so repeated requests lead to one call. Both run Init first when it has not run yet; Init
 * creates the layers once and reapplies the colours on every call. The legend's checkboxes feed
 * legendChanged, which copies their states into the layers, and fLastSettings keeps the settings
 * last read for fit and for moving the highlight.
 */
#include "graphics/ui/plan_view.h"

#include "frame/log.h"
#include "frame/messages.h"
#include "frame/wait_cursor.h"
#include "graphics/dxf_writer.h"
#include "graphics/ui/geo_graph.h"
#include "model/xml_document.h"
#include "project/projekt.h"
#include "settings/para.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Fixed pixel width of the legend column; the canvas gets the rest of the frame through its
// stretch factor of 1.
constexpr int ciLegendWidth = 108;

// Captions of the legend rows, by layer.
const char* const caLegendCaptions[plUnknown] = {"Koord",   "Schacht", "APs",     "Haltung",
                                                 "Leitung", "Rinne",   "Gerinne", "Bauwerk"};

} // namespace

TfraGraph::TfraGraph(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("fraGraph"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    xy = new TGeoGraph(this);
    xy->setObjectName(QStringLiteral("xy"));
    layout->addWidget(xy, 1);

    auto* legend = new QFrame(this);
    legend->setObjectName(QStringLiteral("pnlLegend"));
    legend->setFixedWidth(ciLegendWidth);
    legend->setToolTip(
        QStringLiteral("Zoom mit rechter Maustaste / Verschieben mit gedrückter linker Maustaste"));
    auto* grid = new QGridLayout(legend);
    grid->setContentsMargins(4, 4, 2, 4);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(2);
    // Grid row i and arrLegend[i] both belong to layer i, the index legendChanged and Init use for
    // the layer list.
    for (int i = 0; i < plUnknown; ++i) {
        TLegendRow& row = arrLegend[std::size_t(i)];
        row.lblSwatch = new QLabel(legend);
        row.lblSwatch->setFixedSize(12, 12);
        row.lblSwatch->setAutoFillBackground(true);
        row.chbVisible = new QCheckBox(legend);
        row.chbVisible->setToolTip(QStringLiteral("Ebene anzeigen"));
        row.chbLabels = new QCheckBox(legend);
        row.chbLabels->setToolTip(QStringLiteral("Beschriftung anzeigen"));
        row.lblCaption = new QLabel(QString::fromLatin1(caLegendCaptions[i]), legend);
        grid->addWidget(row.lblSwatch, i, 0);
        grid->addWidget(row.chbVisible, i, 1);
        grid->addWidget(row.chbLabels, i, 2);
        grid->addWidget(row.lblCaption, i, 3);
        // Either box of any row rereads every row, so legendChanged needs no row index.
        connect(row.chbVisible, &QCheckBox::toggled, this, [this] { legendChanged(); });
        connect(row.chbLabels, &QCheckBox::toggled, this, [this] { legendChanged(); });
    }
    // The stretch on the row after the last layer keeps the legend rows packed at the top of the
    // panel.
    grid->setRowStretch(plUnknown, 1);
    layout->addWidget(legend);

    // Zero interval and single shot: the timeout fires once the event loop is idle, and starting a
    // running timer restarts it, so many requests before then give one PaintGeometriedaten.
    fRepaint = new QTimer(this);
    fRepaint->setSingleShot(true);
    fRepaint->setInterval(0);
    connect(fRepaint, &QTimer::timeout, this, &TfraGraph::PaintGeometriedaten);

    xy->SetToolbarItems(true, true, true, true);
    xy->SetMaxZoom(5.0);
    xy->OnMouseDblClickEvent = [this](const QPoint&, double x, double y) { DoubleClickAt(x, y); };
    // Proposes the DXF name next to the project XML file, e.g. a file net.xml gives net.dxf in the
    // same folder; with no XML file the name stays as the canvas passed it.
    xy->OnDXFClick = [this](QString& fileName) {
        const QString xml = fXMLFile ? fXMLFile() : (dmProjekt ? dmProjekt->sXMLFile : QString());
        if (xml.isEmpty())
            return;
        const QFileInfo info(xml);
        fileName = info.dir().filePath(info.completeBaseName() + QStringLiteral(".dxf"));
    };
    // The drawing as it is shown, limited to the visible part; the user hears whether it
    // was written.
    xy->OnDXFExport = [this](const QString& name) {
        QString fileName = name;
        // A blank name falls back to Export.dxf in the user's documents folder.
        if (fileName.trimmed().isEmpty())
            fileName = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                           .filePath(QStringLiteral("Export.dxf"));
        TDXFOptions options;
        options.dTextHeight = 5.0;
        options.iDecimals = 3;
        // The limits confine the export to the part of the world the canvas shows right now.
        options.Limits = xy->Transform().VisibleExtent();
        QString error;
        bool done = false;
        {
            // The wait cursor lives only in this block, so it is gone before the message is shown.
            const TWaitCursor wait;
            done = MakeDXF(fileName, xy->Layers(), options, error);
        }
        if (done)
            MeldungProt0(QStringLiteral("DXF-Datei %1 erzeugt").arg(QDir::toNativeSeparators(fileName)),
                         mtInformation);
        else
            MeldungProt0(error, mtFehler);
    };
}

TfraGraph::~TfraGraph() = default;

TPlanSettings TfraGraph::settings() const
{
    // Settings come from the fSettings hook, else from Para, else defaults; an active object from
    // fActive then replaces the current-object fields.
    TPlanSettings s = fSettings ? fSettings() : (Para ? TPlanSettings::FromPara(*Para) : TPlanSettings());
    if (fActive) {
        const TPlanObject active = fActive();
        s.sActNr = active.sObjektbezeichnung;
        s.iActObjektArt = active.iObjektart;
    }
    return s;
}

TXMLNode TfraGraph::root() const
{
    if (fRoot)
        return fRoot();
    return dmXML ? dmXML->Root() : TXMLNode();
}

void TfraGraph::Init()
{
    const TPlanSettings s = settings();
    TGeoLayers& layers = xy->Layers();
    // The layers and the legend's check states are set up only on the first call; later calls keep
    // what the user switched.
    if (!bFirstInit) {
        MakePlanLayers(layers, s);
        bFirstInit = true;
        // Blocking the signals keeps setChecked from running legendChanged and refreshing while
        // the rows are still being filled.
        const QSignalBlocker block(this);
        for (int i = 0; i < plUnknown; ++i) {
            const QSignalBlocker b1(arrLegend[std::size_t(i)].chbVisible);
            const QSignalBlocker b2(arrLegend[std::size_t(i)].chbLabels);
            arrLegend[std::size_t(i)].chbVisible->setChecked(layers.GetLayerEnabled(i));
            arrLegend[std::size_t(i)].chbLabels->setChecked(layers.GetLayerShowText(i));
        }
    }
    ApplyPlanColors(layers, s);
    ApplyPlanStyle(xy->Style(), s);
    // Each swatch shows the layer colour through its Window palette role, which autoFillBackground
    // paints.
    for (int i = 0; i < plUnknown; ++i) {
        QPalette palette = arrLegend[std::size_t(i)].lblSwatch->palette();
        palette.setColor(QPalette::Window, s.acLayer[std::size_t(i)]);
        arrLegend[std::size_t(i)].lblSwatch->setPalette(palette);
    }
    fLastSettings = s;
    xy->Refresh();
}

void TfraGraph::fit()
{
    // The plan's extent widened by the settings' border; an empty extent, as with no geometry,
    // leaves the current view untouched.
    const TGeoExtent view = PlanViewExtent(fIndex.uExtent, fLastSettings.dGraphBorder);
    if (!view.bEmpty)
        xy->SetFullExtent(view, true);
}

void TfraGraph::Paint()
{
    // A pending deferred geometry repaint is dropped because the full rebuild below covers it.
    fRepaint->stop();
    if (!bFirstInit)
        Init();
    const TWaitCursor wait;
    fLastSettings = settings();
    // With no coordinate source the layers are built from this empty list.
    const TKoordArray empty;
    const TKoordArray* koords = fKoords ? fKoords() : (dmProjekt ? &dmProjekt->arrKoord : nullptr);
    // The rebuild and the fit sit between BeginUpdate and EndUpdate, with no Refresh call of their
    // own.
    xy->BeginUpdate();
    fIndex = BuildPlanLayers(xy->Layers(), root(), koords ? *koords : empty, fLastSettings);
    fit();
    xy->EndUpdate();
}

void TfraGraph::PaintGeometriedaten()
{
    fRepaint->stop();
    if (!bFirstInit)
        Init();
    // The object stored is the current one; the one current before loses its highlight.
    const QString before = fLastSettings.sActNr;
    fLastSettings = settings();
    xy->BeginUpdate();
    // Both the previous and the new current object are passed, so the one losing its highlight and
    // the one gaining it are drawn again.
    UpdatePlanGeometrie(xy->Layers(), root(), fLastSettings, fIndex, {before, fLastSettings.sActNr});
    xy->EndUpdate();
}

void TfraGraph::RequestPaintGeometriedaten()
{
    fRepaint->start();
}

void TfraGraph::Clear()
{
    fRepaint->stop();
    xy->BeginUpdate();
    xy->Layers().DeleteAllLayersLayerPoints();
    // The index is emptied with the points, so GetNextObject finds nothing and fit sees an empty
    // extent.
    fIndex = TPlanIndex();
    xy->SetFullExtent(TGeoExtent(), true);
    xy->EndUpdate();
}

TPlanObject TfraGraph::GetNextObject(double x, double y) const
{
    return ::GetNextObject(fIndex, x, y);
}

void TfraGraph::DoubleClickAt(double x, double y)
{
    const TPlanObject object = GetNextObject(x, y);
    Prot0(QStringLiteral("Grafik: Doppelklick %1 [%2]").arg(object.sObjektbezeichnung).arg(object.iObjektart),
          esDebug);
    // An empty name means no object was found near the click; nothing is reported then.
    if (object.sObjektbezeichnung.isEmpty())
        return;
    if (fSelectObject)
        fSelectObject(object);
}

void TfraGraph::legendChanged()
{
    TGeoLayers& layers = xy->Layers();
    // Before Init has made the layers there are fewer than plUnknown of them, and the loop would
    // address layers that do not exist.
    if (layers.LayerCount() < plUnknown)
        return;
    for (int i = 0; i < plUnknown; ++i) {
        layers.SetLayerEnabled(i, arrLegend[std::size_t(i)].chbVisible->isChecked());
        layers.SetLayerShowText(i, arrLegend[std::size_t(i)].chbLabels->isChecked());
    }
    xy->Refresh();
}
