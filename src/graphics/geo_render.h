#pragma once

#include "graphics/geo_layer.h"
#include "graphics/geo_transform.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <memory>

class QPainter;

// Painting the drawing layers: the one drawing code of the plan. The canvas widget paints
// its picture with it, and so do the headless rendering into a PNG or a PDF and printing:
// they hand a QPainter, a picture size, the layers and a transform, nothing else.
//
// Sizes here are pixels of the picture (fonts too: a point size is taken at 96 pixels per
// inch), so a printer or PDF painter scales the whole picture with its world transform and
// gets the same drawing.
//
// Layers are painted in list order, only enabled ones with elements, clipped to the plot
// rectangle; within a layer the polylines first, then the arcs, then the point symbols. The
// labels follow when every layer is drawn, in the same order (a layer's line labels, then its
// point labels), so that no later stroke covers a label. With label decluttering on (the default), a label
// that would cover one already written is left out: a dense plan stays readable and a
// picture of many thousand labels paints in a fraction of the time. Off, every label is
// written.

// Colours of the picture.
struct TGeoColors
{
    QColor cAxisBkGnd = QColor(192, 192, 192); // margins
    QColor cTickColor = Qt::black;
    QColor cGraphBkGnd = Qt::black;             // plot background
    QColor cMainGridColor = QColor(128, 128, 128);
    QColor cSubGridColor = QColor(128, 128, 128);
    QColor cFrameColor = QColor(128, 128, 128);
};

struct TGeoTextStyle
{
    QFont font;
    QColor color;
};

// A font of family, point size and weight, sized in picture pixels.
QFont GeoFont(const QString& family, double pointSize, bool bold = false);

struct TGeoFonts
{
    TGeoTextStyle FAxisScale{GeoFont(QStringLiteral("Arial"), 7), QColor(0, 0, 128)};
    TGeoTextStyle FAxisTitle{GeoFont(QStringLiteral("Arial"), 8, true), QColor(128, 0, 0)};
    TGeoTextStyle FGraphTitle{GeoFont(QStringLiteral("Arial"), 10, true), QColor(128, 0, 0)};
    TGeoTextStyle FPnt{GeoFont(QStringLiteral("Arial"), 10), QColor(128, 0, 0)}; // point labels
    TGeoTextStyle FLine{GeoFont(QStringLiteral("Arial"), 9), QColor(128, 0, 0)}; // size of line labels
};

// Margins around the plot and text positions, in pixels.
struct TGeoPositions
{
    int iXAxisLeft = 60;
    int iXAxisRight = 15;
    int iYAxisTop = 30;
    int iYAxisBottom = 50;
    int iTitleTop = 5;
    int iTitleLeft = 0; // 0: the title is centred
    int iXAxisTitle = 20;
    int iYAxisTitle = 5;
    int iXLayerTitle = 0; // legend: distance from the right edge
    int iYLayerTitle = 0; // legend: distance from the top
};

struct TGeoAxisStyle
{
    QString sTitle;
    int iMainTicks = 5; // about this many labelled ticks over the visible span
    int iSubTicks = 5;  // sub-ticks per main interval
    int iMainTickLen = 10;
    int iSubTickLen = 5;
    int iDecimals = 2;
    bool bShowMainGrid = true;
    bool bShowSubGrid = false;
    bool bShowScale = true;
};

struct TGeoGraphStyle
{
    TGeoColors Colors;
    TGeoFonts Fonts;
    TGeoPositions Positions;
    TGeoAxisStyle XAxis;
    TGeoAxisStyle YAxis;
    QString sGraphTitle;
    bool bShowTicks = true;
    bool bShowCross = true;
    bool bShowLayerTitles = true;
    bool bDeclutterLabels = true;
};

// One row of the layer legend: where its check box is.
struct TGeoLegendItem
{
    int iLayer = -1;
    QRect rRow;
    QRect rCheckBox;
};

// The raster of the grid crosses for a mean visible span (metres): 1 up to 10, then the
// decade of the span (10 up to 100, 100 up to 1000, ...).
double GeoCrossRaster(double meanSpan);

class TGeoRenderer
{
public:
    TGeoRenderer();
    ~TGeoRenderer();
    TGeoRenderer(const TGeoRenderer&) = delete;
    TGeoRenderer& operator=(const TGeoRenderer&) = delete;

    const TGeoGraphStyle& Style() const { return fStyle; }
    TGeoGraphStyle& Style() { return fStyle; }

    // The plot rectangle of a picture of `size` (the margins taken off; at least 1 x 1).
    QRect PlotRect(const QSize& size) const;

    // The whole picture: margins, title, axes, plot background, layers, frame, grid crosses
    // and legend. The transform's plot rectangle must be PlotRect(size).
    void Render(QPainter& painter, const QSize& size, const TGeoLayers& layers, const TGeoTransform& transform);
    // The layers alone, clipped to the transform's plot rectangle.
    void PaintLayers(QPainter& painter, const TGeoLayers& layers, const TGeoTransform& transform);
    // A picture of `size` as an image.
    QImage RenderImage(const QSize& size, const TGeoLayers& layers, const TGeoTransform& transform);
    // The picture of `size` scaled into `target` of the painter's device (a PDF page, a
    // printer page, a larger image): the same drawing, in vectors where the device has them.
    void RenderScaled(QPainter& painter, const QRectF& target, const QSize& size, const TGeoLayers& layers,
                      const TGeoTransform& transform);

    // The legend rows of a picture (empty when the legend is off).
    QList<TGeoLegendItem> LegendLayout(const QSize& size, const TGeoLayers& layers) const;

    // Labels written and left out by the last PaintLayers.
    int LabelsDrawn() const { return fLabelsDrawn; }
    int LabelsSkipped() const { return fLabelsSkipped; }

private:
    struct TPaintState;
    class TTextWidths;
    class TLabelGrid;

    void paintLayer(QPainter& painter, TPaintState& state, const TGeoLayer& layer, const TGeoTransform& transform);
    void paintLines(QPainter& painter, TPaintState& state, const TGeoLayer& layer, const TGeoTransform& transform);
    void paintArcs(QPainter& painter, const TGeoLayer& layer, const TGeoTransform& transform);
    void paintPoints(QPainter& painter, TPaintState& state, const TGeoLayer& layer, const TGeoTransform& transform);
    // The labels the layer of entry `index` of the state collected.
    void drawLineLabels(QPainter& painter, TPaintState& state, std::size_t index);
    void drawPointLabels(QPainter& painter, TPaintState& state, std::size_t index);
    void paintAxes(QPainter& painter, const QSize& size, const TGeoTransform& transform);
    void paintCrosses(QPainter& painter, const TGeoTransform& transform);
    void paintLegend(QPainter& painter, const QSize& size, const TGeoLayers& layers);
    const QImage& sprite(int shape, int size, int size2, const QColor& pen, int width, const QColor& fill);
    TTextWidths& widths(const QFont& font);

    TGeoGraphStyle fStyle;
    QHash<QByteArray, QImage> fSprites;
    QHash<QString, std::shared_ptr<TTextWidths>> fWidths;
    int fLabelsDrawn = 0;
    int fLabelsSkipped = 0;
};
