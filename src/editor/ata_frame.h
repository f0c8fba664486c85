#pragma once

#include "editor/object_tree_model.h"
#include "geometry/ata_references.h"
#include "geometry/derivations.h"
#include "geometry/geometriedaten.h"
#include "model/ata_structure.h"
#include "model/ui/isy_flds.h"

#include <QFrame>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QSpacerItem;
class QTabWidget;
class QTimer;
class QVBoxLayout;
class TIsyFld;
class TVelaPanel;
class TVelaScrollBox;
class TVelaSnglBtns;
class TfraXML;

// The three geometry grids of the panel "A-7-61 Geometriedaten", numbered as the grids name
// themselves.
enum TGeoGrid
{
    ggKnoten = 1,
    ggKanten = 2,
    ggPolygone = 3
};

// The pages of the geometry page control pcGeo, in their order.
enum TGeoPage
{
    gpKnoten = 0,
    gpKanten = 1,
    gpPolygone = 2,
    gpUnbekannt = 3
};

// The geometry grids as the object editor uses them. The grids live on the pages of pcGeo
// and are built on their own; the editor's reactions to chosen numbers, its timer and its
// key handling reach them only through this interface. Rows count from 1 (row 0 is the
// header).
class TATAGeoGrids
{
public:
    virtual ~TATAGeoGrids();

    // A grid is empty when none of its data lines holds a number, an easting or a northing.
    virtual bool IsEmptyGrid(TGeoGrid grid) const = 0;
    virtual bool IsEmptyGridLine(TGeoGrid grid, int row) const = 0;
    // The number of data lines (rows 1 .. RowCount).
    virtual int RowCount(TGeoGrid grid) const = 0;
    // The selected data line (1 when none is selected).
    virtual int CurrentRow(TGeoGrid grid) const = 0;
    virtual void EmptyGridLine(TGeoGrid grid, int row) = 0;
    // The cells of a data line (empty texts beyond the last line).
    virtual TGeoGridLine GridLine(TGeoGrid grid, int row) const = 0;
    // Writes every cell of the line (the grid grows to hold it) and marks the object changed.
    virtual void SetGridLine(TGeoGrid grid, int row, const TGeoGridLine& line) = 0;
    // The object's number was chosen while the grid holds points: the grid takes the new
    // number over into its lines.
    virtual void RenumberGrid(TGeoGrid grid, const QString& nummer) = 0;
    // The point numbers the "Nummer" drop-downs of all three grids offer.
    virtual void SetNummerItems(const QStringList& numbers) = 0;
    // The kind of object or its GeoObjekttyp changed: buttons and page captions follow.
    virtual void InitGrids() = 0;
    // The polygon panel shows exactly while the object has a polygon.
    virtual void UpdatePolygonPanel() = 0;
    // The data lines of a grid with the positions their cells show (for the pick lists).
    virtual QList<TIsyGeoGridPnt> GridPnts(TGeoGrid grid) const = 0;
    // When `focus` is one of the cell drop-downs of a grid: that grid's widget, which then
    // takes the Tab key; otherwise null.
    virtual QWidget* GridOfCellEditor(QWidget* focus) const = 0;
    // Everything the grids and the polygon list hold, the polygon shown included; a line
    // keeps its place (an empty line is an empty record).
    virtual TGeometriedaten Geometrie() const = 0;
    // Fills the grids and the polygon list (the first polygon shown); empty data resets them.
    virtual void SetGeometrie(const TGeometriedaten& data) = 0;
};

// The object editor: edits one abwassertechnische Anlage (ATA) of the document on the main
// window's page tsATA.
//
// Its fields are built by the field catalogue (TIsyFlds) on 47 collapsible section panels,
// one per table of the standard, which this frame creates in its scroll box sbATA. The frame
// keeps the kind of the object shown (Objektart, KantenTyp, KnotenTyp, Bauwerkstyp), shows
// the panels of that kind in a fixed order, colours its head in the kind's plan colour, and
// reacts to chosen and left fields by filling related fields (nodes, node types, invert
// heights, length, first geometry lines).
//
// It loads an object of the document into the catalogue (LoadXMLToFlds), stores it back when
// the navigator's "Speichern" passes the checks (BeforePost, AfterPost), creates new objects
// (NewATA) and keeps the project's name lists (LoadATAList). The element structure it reads
// and writes is that of model/ata_structure.h. Storing leaves every element alone whose field
// has no control or still holds the value it was loaded with, so an object stored without
// changes leaves the document as it was.
//
// The frame knows the main window only through its signals and hooks, and the object tree
// through SetTree, so it can be built and tested on its own. The main window docks it into
// tsATA, hands PanelHost() to the catalogue, calls ConnectFields after the catalogue was
// built and connects the signals.
class TfraATA : public QFrame
{
    Q_OBJECT

public:
    explicit TfraATA(QWidget* parent = nullptr);
    ~TfraATA() override;

    // Builds the frame's state once, after the frame was docked: geometry type "P", the
    // editing page requested and coloured, no previous object.
    void Init();
    // The widget the catalogue builds the object panels in (TIsyFldsHosts::pATA).
    QWidget* PanelHost() const { return fContent; }
    // Installs the editor's handlers into the catalogue (after LoadFlds). The catalogue's
    // work-state hooks stay the tree's.
    void ConnectFields(TIsyFlds* flds);
    // The geometry grids; not owned. Without grids the grid steps are skipped.
    void SetGeoGrids(TATAGeoGrids* grids) { fGeoGrids = grids; }
    // The object tree: its work state, its active node, relabelling and sorting after a
    // store. Not owned. Without a tree the catalogue's work-state hooks are used.
    void SetTree(TfraXML* tree);

    // ---- loading ------------------------------------------------------------------------------
    // Loads the first object with Objektbezeichnung `aNr` (exact) and Objektart `aObjektart`;
    // an empty `aNr` only empties the editor. The fields are set without change events; the
    // catalogue is not marked changed and the work state is browse afterwards.
    void LoadXMLToFlds(const QString& aNr, int aObjektart);
    // Empties every object field (without change events) and forgets the loaded object.
    void EmptyFields();
    // Rebuilds the project's seven name lists from the document (sorted).
    void LoadATAList();
    // The Objektbezeichnung of the object shown; the previous one goes to sOldActNr, and a
    // different number repaints the plan's geometry.
    void SetActNr(const QString& aVal);

    // ---- storing ------------------------------------------------------------------------------
    // The checks before storing; each failing one is told to the user. True when the object
    // may be stored. Always true while bNoChkAtaBefPost is set.
    bool BeforePost();
    // Stores the object shown into the document, then relabels and sorts the tree, updates
    // the name lists, reloads the object and repaints the plan.
    void AfterPost();
    // The navigator's other events: editing may always start; starting it sets the work
    // state; cancelling restores the tree and reloads what it shows.
    bool BeforeEdit();
    void AfterEdit();
    void AfterCancel();

    // ---- new objects ----------------------------------------------------------------------------
    // A new object of that kind in the editor (a numbered copy of the one shown when the
    // setting CopyLast is on, fDuplicateChecked answers yes and the kind is the same). It is
    // written into the document only when stored. Returns false.
    bool NewATA(int aObjektart, int aKantenTyp, int aBauwerkstyp, int aKnotenTyp);
    void NewSchacht() { NewATA(ciObjektartKnoten, -1, -1, ciKnotenTypSchacht); }
    void NewAP() { NewATA(ciObjektartKnoten, -1, -1, ciKnotenTypAP); }
    void NewBauwerk(int aBauwerkstyp) { NewATA(ciObjektartKnoten, -1, aBauwerkstyp, ciKnotenTypBauwerk); }
    void NewHaltung() { NewATA(ciObjektartKante, ciKantenTypHaltung, -1, -1); }
    void NewLeitung() { NewATA(ciObjektartKante, ciKantenTypLeitung, -1, -1); }
    void NewRinne() { NewATA(ciObjektartKante, ciKantenTypRinne, -1, -1); }
    void NewGerinne() { NewATA(ciObjektartKante, ciKantenTypGerinne, -1, -1); }
    // The objects that name the shown object in a way the schema checks (see
    // geometry/ata_references.h), from the index kept beside the name lists.
    QList<TATARef> Referrers() const;
    // The index of references and taken numbers; rebuilt by LoadATAList, kept up to date by
    // storing, duplicating and deleting.
    const TATAReferences& References() const;

    // ---- deleting --------------------------------------------------------------------------
    // The navigator's "Löschen": deletes the object shown after asking, unless other objects
    // name it (then a message lists them and nothing changes). Updates the tree, the name
    // lists and the plan and marks the project unsaved. True when the object was deleted.
    bool DeleteObject();
    // Removes every object element with Objektbezeichnung `aActNr` and the editor's Objektart
    // from the document; returns how many. Creates nothing.
    int DeleteATA(const QString& aActNr);

    // The kind of the object shown.
    TATAKind ActKind() const { return {iActObjektArt, iActKantenTyp, iActKnotenTyp, iActBauwerksTyp}; }

    // ---- kind of the object ----------------------------------------------------------------
    void SetActObjektart(int aVal);
    void SetActKantenTyp(int aVal);
    void SetActKnotenTyp(int aVal);
    void SetActBauwerksTyp(int aVal);
    void SetActGeoObjekttyp(const QString& aVal);
    // Shows the panels of the current kind in their order and colours the head.
    void SetPanels();
    // The scroll range follows the visible panels (at least ciMinScrollRange).
    void pnlATAResize();
    // Shows the geometry pages of the GeoObjekttyp; `forcePage` activates the Knoten page,
    // else the Kanten page, when visible.
    void InitGeoPageControl(bool forcePage);
    // A section panel as the editor's panels are: caption, collapse button, collapsed colour,
    // 32 pixels high, stacked in the scroll box.
    TVelaPanel* CreatePnl(const QString& aName, const QString& aCaption, const QColor& aColor);

    // ---- handlers of the catalogue ------------------------------------------------------------
    // A kind chosen in AbwassertechnischeAnlage/Objektart, Geometrie/GeoObjektart (-1 when no
    // number) or Geometrie/GeoObjekttyp.
    void SetObjektart(int aVal);
    void SetGeoObjektart(int aVal);
    void SetGeoObjekttyp(const QString& aVal);
    // A drop-down value was chosen: fills the fields that follow from it.
    void GoCBIsyFldChange(TIsyFld* sender, const QString& aFld, const QString& aVal);
    // A field was left: the length of an edge follows its nodes and invert heights.
    void GoIsyFldExit(TIsyFld* sender, const QString& aFld, const QString& aVal);
    // May the user change a field now? Always.
    bool GoCheckBeforeEdit(TIsyFld* sender);
    // The plan button of a field: the plan picks a point.
    void GoIsyFldBtnClick(TIsyFld* sender, QWidget* button, const QString& aFld);
    // The point numbers the geometry grids offer.
    void GoReloadGeoNums(QObject* sender, const QStringList& aList);
    // The data lines of the geometry grid that is active for an object of this Objektart.
    QList<TIsyGeoGridPnt> GetGeoGridPnts(int objektart) const;

    // ---- derivations on the object shown ------------------------------------------------------
    // Recomputes Kante/SohlhoeheZulauf, SohlhoeheAblauf and Laenge; `aFld` names the field
    // whose value is being edited and `aVal` is that value (both may be empty).
    void CalcKanteLaenge(const QString& aFld, const QString& aVal);

    // One tick of the 250 ms timer.
    void TimerTick();

    // The section panel of a table ("A724"), or null.
    TVelaPanel* Panel(const QString& id) const { return fPanels.value(id); }
    // The section panels in the order SetPanels arranges them.
    static const QStringList& PanelOrder();

    // The scroll range never goes below this, however few panels are shown.
    static constexpr int ciMinScrollRange = 1500;

    // The main window's answers: is tsATA the active page? Absent: no.
    std::function<bool()> fIsActivePage;
    // Is the check box "Duplizieren" ticked? Absent: no.
    std::function<bool()> fDuplicateChecked;
    // Writes the identification of the document before an object is loaded (the
    // identification frame's version). Absent: the document's own version is written again.
    std::function<void()> fWriteIdentifikation;

    // State of the object shown.
    QString sActNr;
    QString sOldActNr;
    int iActObjektArt = -1;
    int iActKantenTyp = -1;
    int iActKnotenTyp = -1;
    int iActBauwerksTyp = -1;
    int iOldActObjektArt = -1;
    int iActGeoObjektArt = -1;
    QString sActGeoObjekttyp;
    int isbATAHeight = 0;
    QString sIncNum;
    bool bNoChkAtaBefPost = false;
    // The point numbers last offered to the grids.
    QStringList slGeoNums;

    // Controls.
    TVelaSnglBtns* VelaSnglBtns1 = nullptr;
    QFrame* pnlATAHead = nullptr;
    QLabel* lblATA = nullptr;
    QLabel* lblPflicht = nullptr;
    TVelaScrollBox* sbATA = nullptr;
    QTabWidget* pcGeo = nullptr;
    QWidget* tsGeoKnoten = nullptr;
    QWidget* tsGeoKanten = nullptr;
    QWidget* tsGeoPolygone = nullptr;
    QWidget* tsGeoUnbekannt = nullptr;
    QTimer* Timer = nullptr;

Q_SIGNALS:
    // The main window shows this page of its editing area (TXMLPage).
    void PageRequested(int page);
    // The input controls of the page are to be coloured for this work state.
    void EnableControlsRequested(int state);
    // The plan view repaints the object's geometry.
    void PaintPlanRequested();
    // The plan view lets the user pick a point (a field's plan button).
    void PickPointRequested();
    // The plan view goes back to moving the map (after a store or a cancel).
    void PlanMoveModeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void buildHead();
    void buildScrollBox();
    void buildGeoPageControl();
    void setHead(const QColor& color, const QColor& textColor, const QString& text);
    void initGeo();
    QString fldVal(const QString& parent, const QString& name) const;
    void setFldVal(const QString& parent, const QString& name, const QString& value);
    TWorkState workState() const;
    // The reactions of GoCBIsyFldChange, by kind of object.
    void kanteObjektbezeichnung(const QString& nummer);
    void kanteKnotenAblauf(const QString& nummer);
    void knotenObjektbezeichnung(const QString& nummer);
    // Loading with or without the project-dependent pick lists (a store that changed no
    // name leaves them as they are), of the object element when it is known.
    void loadXMLToFlds(const QString& aNr, int aObjektart, bool relLoadLists, const TXMLNode& element);
    void setWorkState(TWorkState state);
    void focusTree();
    // Whether the document holds an object of that Objektbezeichnung and Objektart.
    bool objectExists(const QString& nummer, int objektart) const;
    // Whether a field shows another value than right after loading (true without a loaded
    // object).
    bool changedSinceLoad(const QString& parent, const QString& name) const;
    // The index for the document now loaded (built when it was built for another one).
    TATAReferences& refs() const;
    // Empties the fields that name one single object, so a copy does not claim its identity.
    void clearIdentityFields();
    // The store itself; returns the object element, null when the document has no root.
    TXMLNode storeObject(bool inserting);

    QWidget* fContent = nullptr;
    QVBoxLayout* fContentLayout = nullptr;
    QSpacerItem* fRangeSpacer = nullptr;
    QHash<QString, TVelaPanel*> fPanels;
    QPointer<TIsyFlds> fIsyFlds;
    QPointer<TfraXML> fTree;
    TATAGeoGrids* fGeoGrids = nullptr;
    // The object loaded: its identity in the document and, per catalogue row, the value the
    // field showed right after loading (none for a value read from a place of older files,
    // which is always written back to the schema's place).
    bool bLoaded = false;
    QString sLoadedNr;
    int iLoadedObjektart = -1;
    std::vector<std::optional<QString>> fLoadedVals;
    mutable TATAReferences fRefs;
    mutable TXMLNode fRefsCollective; // the collective fRefs was built from
    int iLastEnableState = -1;        // the work state the page was last coloured for by the timer
    bool bInSetPanels = false;
};

// Stacks the panels from the top of `parent` in the given order (each below the one before);
// in a parent with a box layout, the layout takes them in that order before any other item.
void ArrangeTControlTopOrder(QWidget* parent, const QList<QWidget*>& panels);
// Widens the drop-down list of a combo box to its widest item text plus 8 pixels (plus a
// scroll bar when not every item fits the list) when that is wider than the box.
void ComboBox_AutoWidth(QComboBox* combo);
// The index of the first item whose code (the item's data) is exactly `aItem`; -1 when none.
int RefValIndexOf(const QComboBox* aCombo, const QString& aItem);
