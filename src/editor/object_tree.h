#pragma once

#include "editor/object_tree_model.h"

#include <QFrame>
#include <QPersistentModelIndex>
#include <QTreeView>

class TXMLNode;

// The pages of the main window's editing area, in their order.
enum TXMLPage {
    pgIdentifikation = 0,
    pgMeta = 1,
    pgDatenKollektive = 2,
    pgKollektiv = 3,
    pgATA = 4,
    pgErsatz = 5,
    pgAuftrag = 6,
    pgUmfeld = 7
};

// The tree control: reports key releases and mouse moves to its frame.
class TXMLTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit TXMLTreeView(QWidget* parent = nullptr);

Q_SIGNALS:
    void KeyReleased();
    void MouseMoved();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

// The object tree: the header sections, the four data collectives and, under the master-data
// collective, one node per abwassertechnische Anlage of the document. Selecting a node
// switches the main window's editing page and asks the editor of that page to load it. The
// frame also owns the editor's work state, which every editor consults and changes.
//
// The frame knows the editors only through its signals: the main window connects them to
// the frames it hosts, so the tree can be built and tested on its own.
class TfraXML : public QFrame
{
    Q_OBJECT

public:
    explicit TfraXML(QWidget* parent = nullptr);
    ~TfraXML() override;

    // Rebuilds the whole tree from the document of dmXML.
    void Init();
    // Adds a node for every object of the master-data collective; returns how many.
    int LoadATAs(const QModelIndex& sdTreeNode);

    TWorkState GetWorkState() const { return uWorkState; }
    void SetWorkState(TWorkState state);

    // The node whose data the editors show, and the one active before it.
    QModelIndex ActNodeId() const { return uActNodeId; }
    void SetActNodeId(const QModelIndex& node);
    QModelIndex LastNodeId() const { return uLastNodeId; }

    // Makes `node` active and loads it; a non-empty `nummer` instead searches the first node
    // labelled exactly so (and of `objektArt` unless that is -1).
    void SelectNode(const QModelIndex& node, const QString& nummer = QString(), int objektArt = -1);
    // Selects the object node with that Objektbezeichnung and Objektart; nothing happens when
    // there is none (the plan's double click).
    void SeekNode(const QString& objektbezeichnung, int objektArt);
    void SelectAdminNode();
    // A node for a new object under the master-data collective, active and selected.
    QModelIndex AddATA(int objektArt, int kantenTyp, int knotenTyp, int bauwerksTyp);
    // After a cancelled edit: a new object's node goes and the node before is selected again;
    // an edited object is reloaded. Returns false.
    bool AfterCancel();
    // After a deletion: the active node goes, its previous sibling is selected. Returns false.
    bool AfterDelete();
    // The label of the active node; empty without one.
    QString GetActNrFromNode() const;
    // Relabels the active node (the other arguments are kept for the callers). Returns false.
    bool SetData(const QString& nummer, int objektArt, int typ);
    // Sorts the tree again (after an object was stored), keeping the active node in view.
    void SortTree();
    // Loads the focused node into its editor.
    void LoadNode();

    TXMLTreeModel* Model() const { return fModel; }
    TXMLTreeView* VST2 = nullptr;

    QPersistentModelIndex Node2Admin;
    QPersistentModelIndex Node3DKSt;
    QPersistentModelIndex Node3DKZd;
    QPersistentModelIndex Node3DKHd;
    QPersistentModelIndex Node3DKBd;

Q_SIGNALS:
    // The main window shows this page of its editing area.
    void PageRequested(int page);
    // Loading the node's editor.
    void LoadIdentifikation();
    void LoadMeta();
    void LoadDatenKollektive();
    // kind: 1 master, 2 condition, 3 hydraulic, 4 operating data.
    void LoadKollektiv(int kind);
    void LoadATA(const QString& nummer, int objektArt);
    // The work state was set (also to the same value).
    void WorkStateChanged(int state);
    // The editor's controls are to be recoloured for this state.
    void EnableControlsRequested(int state);
    // The field catalogue's changed flag is to be cleared.
    void ClearFldChanged();

private:
    QModelIndex addFixed(const QModelIndex& parent, const QString& label, int level);
    void addATA(const QModelIndex& parent, const TXMLNode& element);

    TXMLTreeModel* fModel = nullptr;
    TWorkState uWorkState = wsBrowse;
    QPersistentModelIndex uActNodeId;
    QPersistentModelIndex uLastNodeId;
};
