#pragma once

#include "editor/object_tree_model.h"
#include "model/ui/isy_fld.h"
#include "model/xml_document.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TfrmPara;
class QWidget;

// One data row of the geometry grid that is active in the object editor, as the field
// relations need it: the point number (blank when none) and the easting and northing its
// cells show (crFloatEmpty or less when not given).
struct TIsyGeoGridPnt
{
    QString sNummer;
    double dX = crFloatEmpty;
    double dY = crFloatEmpty;
};

// The two modes of RelLoadRefItms: an object is being loaded or created (numbers that
// objects of its kind already carry are not offered as its number), or the lists are
// refreshed for the loaded object (they are).
inline constexpr int ciRelLoadObjekt = 0;
inline constexpr int ciRelLoadReload = 1;

// Where the catalogue builds its panels.
//
// The editors own the widgets the panels live in: the collective editor (TfraKollektiv) gives
// the widget for its five panels pnlA77 … pnlA711, the object editor (TfraATA) the content
// widget of its scroll box for pnlA714 … pnlA761. LoadFlds takes a panel that already exists
// there under its name (pnlA724 …) and creates every missing one as a collapsible TVelaPanel
// with its caption, so an editor may create its panels itself (to arrange them) or leave that
// to the catalogue. A container with a box layout gets the created panels added to it;
// otherwise they are stacked from the top. Without a container the catalogue keeps the panels
// in a hidden widget of its own, so the catalogue can be built before the editors exist.
//
// The settings window gives the page "Felder": its panels pnlPA77 … are created the same way
// and handed to TfrmPara::AddFieldPanel in the window's order; the window's ReleaseFields
// signal releases the fields before their check boxes go.
struct TIsyFldsHosts
{
    QWidget* pKollektiv = nullptr;
    QWidget* pATA = nullptr;
    TfrmPara* pPara = nullptr;
    // The frames and their pages, when they exist (the fields keep them as aFrame / aTab).
    QWidget* aFraKollektiv = nullptr;
    QWidget* aTsKollektiv = nullptr;
    QWidget* aFraATA = nullptr;
    QWidget* aTsATA = nullptr;
};

// The last sources and result of a pick list made of the project's name lists: loading the
// next object while those lists are unchanged costs a comparison, not a rebuild.
struct TRelNamesMemo
{
    QList<QStringList> aSources;
    QStringList slItems;
};
// The same for the set of the names of one kind of object.
struct TRelSetMemo
{
    QStringList slSource;
    QSet<QString> uSet;
};
// The kinds of object the pick lists are built for (TRelKind in isy_flds_relations.cpp, "none"
// included).
inline constexpr int ciRelKindCount = 8;

// The field catalogue: one TIsyFld for every row of the catalogue table
// (model/field_catalogue.h), in table order, each with its controls on its panels. One
// instance, `IsyFlds`, owned by the main window; the editors and every import read and write
// the editor values through it by parent element and field name.
class TIsyFlds : public QObject
{
    Q_OBJECT
public:
    explicit TIsyFlds(QObject* parent = nullptr);
    ~TIsyFlds() override;

    // Builds the catalogue: the 20 collective fields, then the 303 object fields. Logs
    // "Start LoadFlds" / "End LoadFlds"; an error ends the building ("Error on LoadFlds"), the
    // fields built so far stay usable. Returns false after an error.
    bool LoadFlds(const TIsyFldsHosts& hosts);
    // Finds or creates the panels of both editors and of the settings page (LoadFlds does it
    // first). The editors and the settings window may call it earlier, when they are built,
    // so that the panels exist before the fields.
    void PreparePanels(const TIsyFldsHosts& hosts);
    void LoadFldsKollektiv();
    void LoadFldsATA();
    // Releases every field (each writes its settings check box state). The panels stay.
    void ReleaseFlds();

    // The field parent/name (case and surrounding blanks do not matter), or none.
    TIsyFld* GetField(const QString& parent, const QString& name) const;
    void SetVal(const QString& parent, const QString& name, const QString& value, bool force = false);
    QString GetVal(const QString& parent, const QString& name) const;
    // Whether parent/name exists and has a control. A field that is switched off reads as
    // empty; the store step asks this before it takes an empty text for a removed value.
    bool FldHasControl(const QString& parent, const QString& name) const;
    // Gives the field's input control the keyboard focus, when it can take it.
    void SetFocus(const QString& parent, const QString& name);
    // Sets or clears the changed flag. Setting it also marks the project unsaved and puts a
    // browsing object tree into the edit state (through fOnGetWorkState/fOnSetWorkState).
    void SetFldChanged(bool changed);

    // The copy buffer, used to start a new object from the values of the shown one.
    // CopyToBuffer puts every non-empty value as "parent:name=value" into slBuf, in catalogue
    // order, and returns how many; CopyFromBuffer puts them back (only the first "=" ends the
    // key, so a value may contain "=") and returns how many fields it set.
    int CopyToBuffer();
    int CopyFromBuffer();

    // Reloads the drop-downs whose choices depend on the project, in this order: the object
    // number (the surveyed points that fit the kind), the point numbers of the geometry grids
    // (handed to fOnReloadGeoNums), the inlet and outlet node (manholes, connection points,
    // structures) and the strand of a node (Haltungen, Leitungen). `mode` is ciRelLoadObjekt
    // or ciRelLoadReload; `nummer` the object's own number or empty; the kind is given by
    // `objektart` (1 edge, 2 node) with `kantenTyp` (0 Haltung … 3 Gerinne) or `knotenTyp`
    // (0 Schacht, 1 Anschlusspunkt, 2 Bauwerk), -1 when not set. Sorts the project's
    // coordinate list. Putting the new items in neither changes a field's text nor counts as
    // a change.
    void RelLoadRefItms(int mode, const QString& nummer, int knotenTyp, int kantenTyp, int objektart);

    int Count() const { return iTag; }
    TIsyFld* Fld(int index) const;
    // The panels by table id ("A724"): the editor panel and the settings panel.
    TVelaPanel* EditorPanel(const QString& id) const { return fEditorPanels.value(id); }
    TVelaPanel* ParPanel(const QString& id) const { return fParPanels.value(id); }
    // Rows built on an editor panel.
    int PanelRows(const QString& id) const { return fPanelRows.value(id); }

    // Whether the settings check box of that name is ticked in the ini file (default: yes).
    // The keys of section "CheckBoxes" are read once per building; only a key that is there
    // is looked up.
    bool ParChecked(const QString& key) const;

    // Lets the user interface work off pending events now and then while the catalogue is
    // built (the splash window stays responsive).
    void KeepResponsive();

    std::vector<std::unique_ptr<TIsyFld>> aFld;
    int iTag = 0;
    bool bFldChanged = false;
    QStringList slBuf;

    // The object editor's handlers (absent ones are skipped):
    // a drop-down was closed: field, field name, chosen value;
    std::function<void(TIsyFld*, const QString&, const QString&)> fOnCBChange;
    // a field was left: field, field name, the text as typed (empty for memo and drop-down);
    std::function<void(TIsyFld*, const QString&, const QString&)> fOnExit;
    // may the user change this field now? (absent: yes);
    std::function<bool(TIsyFld*)> fOnFldChange;
    // a plan button was clicked: field, button, field name;
    std::function<void(TIsyFld*, QWidget*, const QString&)> fOnFldBtnClick;
    // the point numbers of the geometry grids were reloaded;
    std::function<void(QObject*, const QStringList&)> fOnReloadGeoNums;
    // the data rows of the geometry grid that is active for an object of this Objektart (the
    // node or edge grid, or the polygon grid when its page is shown); absent: no rows;
    std::function<QList<TIsyGeoGridPnt>(int)> fOnGetGeoGridPnts;
    // the kind of object chosen in AbwassertechnischeAnlage/Objektart, Geometrie/GeoObjektart
    // (as integer, -1 when not a number) and Geometrie/GeoObjekttyp;
    std::function<void(int)> fOnSetObjektart;
    std::function<void(int)> fOnSetGeoObjektart;
    std::function<void(const QString&)> fOnSetGeoObjekttyp;
    // a field got the focus: what the help panel shows.
    std::function<void(const TIsyFldHelp&)> fOnShowHelp;
    // a note for the status bar (what the cleaning of a number took out).
    std::function<void(const QString&)> fOnStatus;

    // The object tree's work state, read and set (the tree installs both; absent: the state
    // is left alone).
    std::function<TWorkState()> fOnGetWorkState;
    std::function<void(TWorkState)> fOnSetWorkState;

Q_SIGNALS:
    // The changed flag was set or cleared.
    void FldChangedSet(bool changed);

private:
    TVelaPanel* editorPanel(const TIsyPanelDef& def);
    void loadRange(int first, int last, QWidget* frame, const QString& frameName, QWidget* tab);
    void finishPanel(const QString& id, int rows, int fields);
    // The steps of RelLoadRefItms (model/ui/isy_flds_relations.cpp).
    void relLoadObjektbezeichnung(int mode, int kind);
    void relLoadGeoNummern(const QString& nummer, int kind, int objektart);
    void relLoadKnoten();
    void relLoadStrang();
    // Replaces the items of a run-time drop-down, keeping its text and without change events.
    static void replaceItems(TIsyFld* fld, const QStringList& items);

    TRelNamesMemo fKnotenMemo;
    TRelNamesMemo fStrangMemo;
    TRelSetMemo fNameSets[ciRelKindCount]; // by the kind of object

    TIsyFldsHosts fHosts;
    std::unique_ptr<QWidget> fOwnKollektiv;
    std::unique_ptr<QWidget> fOwnATA;
    std::unique_ptr<QWidget> fOwnPara;
    QHash<QString, QPointer<TVelaPanel>> fEditorPanels;
    QHash<QString, QPointer<TVelaPanel>> fParPanels;
    QHash<QString, int> fPanelRows;
    QElapsedTimer fResponsive;
    QSet<QString> fParKeys; // lower case
    bool bParKeys = false;
};

// The single instance; set by TIsyFlds's constructor and cleared by its destructor.
extern TIsyFlds* IsyFlds;
