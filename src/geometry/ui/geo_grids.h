#pragma once

#include "editor/ata_frame.h"
#include "geometry/geometriedaten.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTableView>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QStringListModel;
class QToolButton;
class TGeoGridDelegate;
class TGeoGridModel;

// The geometry grids of the object editor's panel "A-7-61 Geometriedaten": the single points
// (Knoten), the edges (Kanten: start, end and circle centre, three lines per edge) and the
// edges of one polygon at a time (Polygone) with the polygon's Polygonart and the list of the
// object's polygons beside it, each page with its buttons.
//
// The grids are built into the pages tsGeoKnoten, tsGeoKanten and tsGeoPolygone of the
// editor's page control and read the editor's state (kind of object, GeoObjekttyp) from the
// frame. A cell holds what the document holds: numbers as text with three decimals and the
// point, codes of the reference lists as codes; a value that is not given is an empty cell,
// and a point that gives only some of its values keeps exactly those. Height differences are
// shown beside the heights and follow them while the user types.
//
// Every change the user makes through a cell or a button is told by the signal Changed; the
// editor marks the object changed and starts editing on it.

// Column indices of the Knoten grid.
inline constexpr int ciColKnKnotenCnt = 0;
inline constexpr int ciColKnNummer = 1;
inline constexpr int ciColKnRechtswert = 2;
inline constexpr int ciColKnHochwert = 3;
inline constexpr int ciColKnPunkthoehe = 4;
inline constexpr int ciColKnPunkthoeheDiff = 5;
inline constexpr int ciColKnPunktattributAbwasser = 6;
inline constexpr int ciColKnLagegenauigkeitsstufe = 7;
inline constexpr int ciColKnHoehengenauigkeitsstufe = 8;
// Column indices of the Kanten grid.
inline constexpr int ciColKaKanteCnt = 0;
inline constexpr int ciColKaKanteTyp = 1;
inline constexpr int ciColKaNummer = 2;
inline constexpr int ciColKaRechtswert = 3;
inline constexpr int ciColKaHochwert = 4;
inline constexpr int ciColKaPunkthoehe = 5;
inline constexpr int ciColKaPunkthoeheDiff = 6;
inline constexpr int ciColKaPunktattributAbwasser = 7;
inline constexpr int ciColKaLagegenauigkeitsstufe = 8;
inline constexpr int ciColKaHoehengenauigkeitsstufe = 9;
// Column indices of the Polygone grid (as the Kanten grid).
inline constexpr int ciColPoPolyCnt = 0;
inline constexpr int ciColPoKanteTyp = 1;
inline constexpr int ciColPoNummer = 2;
inline constexpr int ciColPoRechtswert = 3;
inline constexpr int ciColPoHochwert = 4;
inline constexpr int ciColPoPunkthoehe = 5;
inline constexpr int ciColPoPunkthoeheDiff = 6;
inline constexpr int ciColPoPunktattributAbwasser = 7;
inline constexpr int ciColPoLagegenauigkeitsstufe = 8;
inline constexpr int ciColPoHoehengenauigkeitsstufe = 9;

// The data lines of an empty grid: one point, one edge.
inline constexpr int ciGeoKnotenEmptyRows = 1;
inline constexpr int ciGeoKantenEmptyRows = 3;
// The height of a grid line in pixels.
inline constexpr int ciGeoGridRowHeight = 20;
// A coordinate cell whose value lies closer than this to the listed coordinate of its number
// is drawn grey, farther red.
inline constexpr double crGeoListedTolerance = 0.1;

// One geometry grid: a table of the lines of its model. Its view rows count from 0; the
// grids' interface counts data lines from 1.
class TGeoGridView : public QTableView
{
    Q_OBJECT
public:
    // The number drop-downs offer the items of `numbers`.
    TGeoGridView(TGeoGrid grid, QStringListModel* numbers, QWidget* parent);
    ~TGeoGridView() override;

    TGeoGrid Grid() const { return fGrid; }
    // The cell editor that is open, or null.
    QWidget* CellEditor() const;
    // Takes the open cell editor's value into the cell and closes it.
    void CommitEditor();
    // Closes the open cell editor without taking its value.
    void DiscardEditor();
    // Makes a line (0-based) the current one without opening a cell editor.
    void SelectLine(int row);

    // The delegate that builds the cell editors.
    TGeoGridDelegate* Delegate() const { return fDelegate; }

private:
    TGeoGrid fGrid;
    TGeoGridDelegate* fDelegate = nullptr;
};

class TGeoGrids : public QObject, public TATAGeoGrids
{
    Q_OBJECT
public:
    // Builds the grids into the frame's geometry pages; owned by the frame.
    explicit TGeoGrids(TfraATA* frame);
    ~TGeoGrids() override;

    // ---- the editor's interface -------------------------------------------------------------
    bool IsEmptyGrid(TGeoGrid grid) const override;
    bool IsEmptyGridLine(TGeoGrid grid, int row) const override;
    int RowCount(TGeoGrid grid) const override;
    int CurrentRow(TGeoGrid grid) const override;
    void EmptyGridLine(TGeoGrid grid, int row) override;
    TGeoGridLine GridLine(TGeoGrid grid, int row) const override;
    void SetGridLine(TGeoGrid grid, int row, const TGeoGridLine& line) override;
    // Lines whose number is the object's number before the change (TfraATA::sActNr) take the
    // new number and the coordinates listed for it.
    void RenumberGrid(TGeoGrid grid, const QString& nummer) override;
    void SetNummerItems(const QStringList& numbers) override;
    void InitGrids() override;
    void UpdatePolygonPanel() override;
    QList<TIsyGeoGridPnt> GridPnts(TGeoGrid grid) const override;
    QWidget* GridOfCellEditor(QWidget* focus) const override;
    TGeometriedaten Geometrie() const override;
    void SetGeometrie(const TGeometriedaten& data) override;

    // ---- the grids' own operations ------------------------------------------------------------
    // Buttons and captions of the pages.
    void InitGridKnoten();
    void InitGridKanten();
    void InitGridPolygone();
    // Edges whose start and end line are both filled; for the Knoten grid the filled lines.
    int CountGeoGridPnts(TGeoGrid grid) const;
    // Whether the number is in the grid's number column.
    bool NumInGrid(const QString& nummer, TGeoGrid grid) const;
    // Empties every line; the polygon grid goes back to one empty edge and Polygonart 2.
    void EmptyGrid(TGeoGrid grid);
    void EmptyPolyGrid();
    // Empties the polygon grid and forgets every polygon.
    void EmptyArrPoly();
    // Writes a point into a line (1-based; the grid grows to hold it) with the height
    // difference to the line above.
    void KoordToGridLine(TGeoGrid grid, int row, const TKoord& koord);
    // Fills easting, northing and height of a line from the coordinates known for the number
    // (coordinate list, else manhole, else connection point); nothing when none is known.
    void LoadKoords(TGeoGrid grid, const QString& nummer, int row);
    // Copies the polygon grid into the polygon of that UID.
    void GridToArrPoly(const QString& uid);
    // Shows a polygon in the polygon grid.
    void ArrPolyToGrid(const TPolygon& polygon);
    // Rebuilds the polygon list from the polygons, the entry `active` current.
    void PaintPolyTree(int active);
    // The polygon whose edges the grid shows; -1 when none.
    int ActivePolygon() const;
    const QList<TPolygon>& Polygons() const { return arrPoly; }

    // Widgets, named as the program names them.
    TGeoGridView* sgGeoKnoten = nullptr;
    TGeoGridView* sgGeoKanten = nullptr;
    TGeoGridView* sgGeoPolygone = nullptr;
    QComboBox* cbPoPolygonart = nullptr;
    QListWidget* vstGeoPoly = nullptr;
    QWidget* pnlGeoPolygon = nullptr;
    QToolButton* btnKnNeu = nullptr;
    QToolButton* btnKnDuplizieren = nullptr;
    QToolButton* btnKnLoeschen = nullptr;
    QToolButton* btnKnZeileLoeschen = nullptr;
    QToolButton* btnKnAPEinrechnen = nullptr;
    QToolButton* btnKaNeu = nullptr;
    QToolButton* btnKaLoeschen = nullptr;
    QToolButton* btnKaZeileLoeschen = nullptr;
    QToolButton* btnPoNeu = nullptr;
    QToolButton* btnPoLoeschen = nullptr;
    QToolButton* btnPoKanteNeu = nullptr;
    QToolButton* btnPoKanteLoeschen = nullptr;
    QToolButton* btnPoZeileLoeschen = nullptr;

Q_SIGNALS:
    // The user changed a cell or a button changed the grids.
    void Changed();
    // "AP auf Haltung einrechnen": the connection point is to be placed on its pipe.
    void APAufHaltungRequested();

private:
    TGeoGridView* view(TGeoGrid grid) const;
    TGeoGridModel* model(TGeoGrid grid) const;
    void buildKnoten();
    void buildKanten();
    void buildPolygone();
    QToolButton* button(QWidget* parent, const char* name, const QString& caption, const QString& hint);
    // A user edit of a cell (0-based line, column): checks and takes the text.
    bool cellEdited(TGeoGrid grid, int row, int column, const QString& text);
    void recomputeDiff(TGeoGrid grid, int row);
    void refreshColours(TGeoGrid grid);
    void refreshRowColours(TGeoGrid grid, int row);
    void refreshFang();
    void refreshCaptions();
    void afterUserChange();
    void showHelp();
    void reloadNumbers();
    // The button actions.
    void btnGeoClick(QToolButton* sender);
    void neuerKnoten();
    void knotenDuplizieren();
    void knotenLoeschen();
    void zeileLoeschen(TGeoGrid grid);
    void neueKante(TGeoGrid grid);
    void kanteLoeschen(TGeoGrid grid);
    void neuesPolygon();
    void polygonLoeschen();
    void polygonChosen(QListWidgetItem* current, QListWidgetItem* previous);
    // The polygon the grid shows as a record (Polygonart, edges of three lines).
    TPolygon gridPolygon() const;
    int polygonIndex(const QString& uid) const;
    void commitEditors() const;
    void discardEditors();
    bool isManhole() const;
    bool isStructure() const;
    bool isAP() const;
    bool isEdgeObject() const;
    QString geoTyp() const;

    QPointer<TfraATA> fFrame;
    QStringListModel* fNumbers = nullptr;
    QList<TPolygon> arrPoly;
    // The polygon shown in the grid (its UID) and its Polygonart when that is none of the list.
    QString sShownPolyUID;
    int iShownArtUnlisted = -1;
    bool bUpdating = false;
    // Steps that belong together refresh the page captions once at their end.
    int iBatch = 0;
};
