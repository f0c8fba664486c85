#pragma once

#include "graphics/plan_layers.h"
#include "model/xml_dom.h"
#include "project/koord.h"

#include <QFrame>
#include <QList>
#include <QString>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QTimer;
class TGeoGraph;

// The plan view: the network and the surveyed coordinates on the geo canvas, one layer per
// object kind (graphics/plan_layers.h builds them), with a legend that switches each layer
// and its labels on and off. A double click selects the nearest object; after an object was
// stored the geometry is drawn again keeping the view.
//
// The frame reads the document, the coordinate list, the settings and the object being
// edited through the functions below; the main window points them at dmXML, dmProjekt, Para
// and the object editor, a test at its own fixture.
class TfraGraph : public QFrame
{
    Q_OBJECT

public:
    explicit TfraGraph(QWidget* parent = nullptr);
    ~TfraGraph() override;

    // Sources. Unset: dmXML's document, dmProjekt's list and XML file, Para, no object.
    std::function<TXMLNode()> fRoot;
    std::function<const TKoordArray*()> fKoords;
    std::function<QString()> fXMLFile;
    std::function<TPlanSettings()> fSettings;
    // The object being edited: name and Objektart (-1 none).
    std::function<TPlanObject()> fActive;
    // A double click found this object (name not empty).
    std::function<void(const TPlanObject& object)> fSelectObject;

    // Makes the layers on the first call; applies the settings' colours to the layers and the
    // legend on every call.
    void Init();
    // Rebuilds the whole drawing and fits the view to it.
    void Paint();
    // Rebuilds the object geometry only, keeping the view and the coordinates.
    void PaintGeometriedaten();
    // The same once the program is idle again: a batch that stores thousands of objects
    // (each asking for a repaint) redraws the plan once at its end.
    void RequestPaintGeometriedaten();
    // Empties every layer and returns the canvas to its full range.
    void Clear();
    // The object nearest to a world position.
    TPlanObject GetNextObject(double x, double y) const;
    // Handles a double click at a world position (as the canvas reports it).
    void DoubleClickAt(double x, double y);

    TGeoGraph* xy = nullptr;
    const TPlanIndex& Index() const { return fIndex; }
    bool bFirstInit = false;

    // The legend: per layer except "Unbekannt" a swatch, "visible" and "labels".
    struct TLegendRow
    {
        QLabel* lblSwatch = nullptr;
        QCheckBox* chbVisible = nullptr;
        QCheckBox* chbLabels = nullptr;
        QLabel* lblCaption = nullptr;
    };
    std::array<TLegendRow, plUnknown> arrLegend{};

private:
    TPlanSettings settings() const;
    TXMLNode root() const;
    void fit();
    void legendChanged();

    TPlanIndex fIndex;
    TPlanSettings fLastSettings;
    QTimer* fRepaint = nullptr;
};
