#pragma once

#include "model/ui/isy_fld.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TfrmPara;
class QWidget;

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
    void SetFocus(const QString& parent, const QString& name);
    void SetFldChanged(bool changed);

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
    // the kind of object chosen in AbwassertechnischeAnlage/Objektart, Geometrie/GeoObjektart
    // (as integer, -1 when not a number) and Geometrie/GeoObjekttyp;
    std::function<void(int)> fOnSetObjektart;
    std::function<void(int)> fOnSetGeoObjektart;
    std::function<void(const QString&)> fOnSetGeoObjekttyp;
    // a field got the focus: what the help panel shows.
    std::function<void(const TIsyFldHelp&)> fOnShowHelp;

Q_SIGNALS:
    // The changed flag was set or cleared.
    void FldChangedSet(bool changed);

private:
    TVelaPanel* editorPanel(const TIsyPanelDef& def);
    void loadRange(int first, int last, QWidget* frame, const QString& frameName, QWidget* tab);
    void finishPanel(const QString& id, int rows, int fields);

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
