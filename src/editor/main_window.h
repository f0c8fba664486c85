#pragma once

#include "editor/object_tree_model.h"
#include "model/xml_export.h"
#include "project/projekt.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <utility>

class QAbstractScrollArea;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolButton;
class TfraATA;
class TfraAuftrag;
class TfraErsatz;
class TfraGraph;
class TfraIdentifikation;
class TfraKollektiv;
class TfraKollektive;
class TfraMeta;
class TfraPending;
class TfraUmfeld;
class TfraXML;
class TIsyFlds;
class TfrmFloatHost;
class THelpPlacement;
class TfrmInfo;
class TfrmPlausi;
class TVelaGauge;

// A file dialog as the main window asks for it; tests answer it themselves.
struct TFileDialogRequest
{
    QString sTitle;
    QString sDir;
    QString sFilter;        // "XML-Projektdatei (*.xmlprj);;Alle Dateien (*)"
    QString sDefaultSuffix; // without the dot
    bool bSave = false;
};

// The windows and frames that other parts of the program contribute. The main window calls
// them for its commands; a command whose window is not there tells the user so.
struct TMainHooks
{
    std::function<void()> ShowXMLExport;   // "XML-Datei erzeugen", modal
    std::function<void()> ShowXMLImport;   // "XML-Datei importieren", modal
    std::function<void()> ShowKLKSTImport; // "ISYBAU K-LK-ST importieren", modal
    std::function<void()> ShowQGisImport;  // "QGIS Import", modal
    // The coordinate window; `reload`: refill its grid from the project's list first.
    std::function<void(bool reload)> ShowKoord;
    std::function<void()> CloseKoord;
    std::function<void()> ShowLogViewer;
    std::function<void()> ClearPlan;
    // A new object of this kind in the object editor.
    std::function<void(int objektArt, int kantenTyp, int bauwerksTyp, int knotenTyp)> NewATA;
    // Whether a field of the object editor is marked changed.
    std::function<bool()> IsFldChanged;
    // Starts the online update check in the background; it reports through
    // TfrmMain::ShowUpdateResult.
    std::function<void()> CheckForUpdate;
    std::function<void()> StartUpdate;
};

// The main window of the editor: the tool bar with the project commands, the page control
// with the start tab, the project data and the editing area (object tree and editor pages),
// the plan and input-aid panels on the right, the status bar with the progress gauge, and the
// main menu. It leads the project flows new, open, save and close and hands the loading and
// saving to dmProjekt; a 250 ms timer keeps the commands' states.
class TfrmMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    TVelaGauge* Gauge() const { return fGauge; }

    // Only the start tab (no project open).
    void ShowNullProjekt();
    // Only the two project tabs; enables the project commands.
    void ShowProjektTabs();
    // Colours the input controls of the active editing page for the work state (only with
    // the setting ColorMode). `aFrame` is the frame that changed the state.
    void EnableControls(QWidget* aFrame, int aWorkState);
    TWorkState WorkState() const;

    // The project flows of the buttons and the menu.
    void ProjektNeu();
    void ProjektOeffnen();
    // The project-name exit step, then saving.
    void ProjektSpeichern();
    void ProjektSchliessen();
    void OpenXMLFile();
    // "ISYBAU-Datei öffnen …": an ISYBAU file picked in a dialog, opened as OpenFile does.
    void ISYBAUDateiOeffnen();
    // Opens a project file (.xmlprj) or an ISYBAU file (any other name). An ISYBAU file gets
    // the project file beside it, named after it, and is not written; a project file of that
    // name that names another ISYBAU file takes this one only when the user says so.
    // Unsaved changes of the open project are asked about first. False when nothing opened.
    bool OpenFile(const QString& path);
    // The file the first show opens instead of the last project (the command line).
    void SetStartFile(const QString& path) { sStartFile = path; }
    // Leaving the project-name edit: creates the project named there when none is set yet.
    void ProjektNameExit();
    // Checks the document, writes the project file, then the ISYBAU file. True when both
    // were written (or the ISYBAU file was rightly left alone).
    bool SaveProjekt();
    // Writes the ISYBAU document to the project's ISYBAU file, unless that file could not be
    // read when the project was opened.
    bool SaveXMLFile();
    // Checks a written ISYBAU file against the official schema when the schema folder of the
    // settings holds it, and shows what it finds (the file is saved either way).
    void CheckSchema(const QString& file);
    // Prepares the document's header for saving: the collective check (which may ask to fill
    // in the collectives) and the identification. Adds only what is missing; the header
    // sections are posted only by the user. Returns the collective check's result.
    bool CheckXML();
    // The header sections show the document's header / nothing of any project.
    void LoadHeader();
    void EmptyHeader();
    // After an import stored objects straight into the document: the tree, the name lists and
    // the plan follow once.
    void ObjectsImported();
    // Opens a document of the DOC folder below the program folder with the desktop's viewer.
    void OpenHelpDocument(const QString& fileName);
    // The working aid of the ISYBAU formats is not shipped with the program: when it is not in
    // the DOC folder, says where to get it and offers to open the official page in the browser.
    void OpenArbeitshilfe();
    // Where a document of the DOC folder is (or would be, when it is missing).
    QString HelpDocumentPath(const QString& fileName) const;
    // The new-object buttons and the Bauwerk drop-down.
    void NewObject(int objektArt, int kantenTyp, int bauwerksTyp, int knotenTyp);

    // One tick of the command timer.
    void TimerTick();
    // The online update check now (the timer's check).
    void UpdateCheckNow();
    // The answer of an update check: the menu entry "Update" shows the offered version in its
    // hint, or is hidden when nothing newer is offered (empty text).
    void ShowUpdateResult(const QString& offered);
    // The settings window closed with "Speichern": re-initialises and repaints the plan and
    // repaints the window.
    void ParaSaved();
    // The settings window closed with "Abbrechen": repaints the window.
    void ParaCancelled();
    // The end of the first showing (runs once, right after the window is shown first).
    void FirstShow();
    bool IsFirstRun() const { return bFirstRun; }

    // The object editor's scroll box: the mouse wheel over any of its controls scrolls it.
    void SetEditorScrollBox(QAbstractScrollArea* scrollBox);

    TMainHooks uHooks;
    // Tests answer the file dialogs and the desktop's "open" themselves.
    std::function<QString(const TFileDialogRequest&)> fFileDialog;
    std::function<bool(const QUrl&)> fUrlOpener;
    std::function<QDateTime()> fClock = [] { return QDateTime::currentDateTime(); };
    // Tests look at the problems of the schema check themselves.
    std::function<void(const QString& file, const QList<TSchemaProblem>& problems)> fShowSchemaProblems;

    bool bFirstRun = true;
    bool bInDestroy = false;
    bool bKommaKey = false;
    QDateTime dStartTime;
    QDateTime dLastUpdateCheck;

    // Tool bar
    QWidget* pnlTop = nullptr;
    QToolButton* btnExit = nullptr;
    QToolButton* btnInfo = nullptr;
    QToolButton* btnPara = nullptr;
    QToolButton* btnXML = nullptr;
    QToolButton* btnProjektSpeichern = nullptr;
    QToolButton* btnKoord = nullptr;
    QToolButton* btnProject = nullptr;

    // Project tabs
    QTabWidget* pcProjekt = nullptr;
    QWidget* tsProjektverwaltung = nullptr;
    QWidget* tsProjektdaten = nullptr;
    QWidget* tsProjektXML = nullptr;
    QPushButton* btnProjektNeu1 = nullptr;
    QPushButton* btnProjektOeffnen1 = nullptr;
    QLabel* imgLogo = nullptr;
    QLineEdit* edPROJEKT = nullptr;
    QLineEdit* edORT = nullptr;
    QLineEdit* edKUNDE = nullptr;
    QLineEdit* edBEARBEITER = nullptr;
    QPlainTextEdit* memoBem1 = nullptr;
    QLineEdit* edXMLFILE = nullptr;
    QToolButton* btnOpenXMLFile = nullptr;
    QLabel* lblXMLFielErr = nullptr;
    QLabel* lblPROJEKTFilePath = nullptr;
    QPushButton* btnProjektClose = nullptr;

    // Editing area
    QSplitter* Splitter1 = nullptr;
    QWidget* pnlTree = nullptr;
    QWidget* pnlTreeHeader = nullptr;
    QToolButton* btnNewSchacht = nullptr;
    QToolButton* btnNewAP = nullptr;
    QToolButton* btnNewBauwerk = nullptr;
    QMenu* popBauwerk = nullptr;
    QToolButton* btnNewHaltung = nullptr;
    QToolButton* btnNewLeitung = nullptr;
    QToolButton* btnNewRinne = nullptr;
    QToolButton* btnNewGerinne = nullptr;
    QCheckBox* chbMakeDuplicate = nullptr;
    QTabWidget* pcXML = nullptr;
    QWidget* tsIdentifikation = nullptr;
    QWidget* tsMeta = nullptr;
    QWidget* tsDatenKollektive = nullptr;
    QWidget* tsKollektiv = nullptr;
    QWidget* tsATA = nullptr;
    QWidget* tsErsatz = nullptr;
    QWidget* tsAuftrag = nullptr;
    QWidget* tsUmfeld = nullptr;

    // Right panel
    QSplitter* spRight = nullptr;
    QWidget* pnlRight = nullptr;
    QSplitter* spHelp = nullptr;
    QWidget* pnlGraph = nullptr;
    QWidget* pnlHelp = nullptr;
    TfrmFloatHost* frmGraph = nullptr;
    TfrmFloatHost* frmHelferlein = nullptr;
    // "Plausibilitätsprüfung": the content checks of the document (a window of its own).
    TfrmPlausi* frmPlausi = nullptr;

    // Status bar panels
    QLabel* lblStatus0 = nullptr;
    QLabel* lblProgInfo = nullptr;

    // Menu
    QMenu* menuDatei = nullptr;
    QAction* menuBeenden = nullptr;
    QMenu* menuProjekt = nullptr;
    QAction* menuProjektOeffnen = nullptr;
    QAction* menuISYBAUOeffnen = nullptr;
    QAction* menuProjektspeichern = nullptr;
    QAction* menuProjektspeichernUnter = nullptr;
    QAction* menuKoord = nullptr;
    QAction* menuXML = nullptr;
    QAction* menuXMLImport = nullptr;
    QAction* menuKLKSTImport = nullptr;
    QAction* menuQGISImport = nullptr;
    QAction* menuPlausi = nullptr;
    QAction* menuEinstellungen = nullptr;
    QMenu* menuFenster = nullptr;
    QAction* menuGrafik = nullptr;
    QAction* menuEingabehilfe = nullptr;
    QAction* menuUpdate = nullptr;
    QMenu* menuHilfe = nullptr;
    QAction* menuHilfeHandbuch = nullptr;
    QAction* menuArbeitshilfe = nullptr;
    QAction* menuZeigeLogfile = nullptr;
    QAction* menuVersionshinweise = nullptr;
    QAction* menuInfo = nullptr;

    QTimer* Timer1 = nullptr;

    // The frames. Those of editors that are not part of the program yet are stand-ins that
    // keep the layout; the editors replace them where they are docked.
    TfraXML* fraXML = nullptr;
    // The field catalogue of the editors; built at start-up after the windows, owned by main().
    TIsyFlds* IsyFlds = nullptr;
    QWidget* fraHelp = nullptr; // the input aid (TfraHelp)
    // Where the input aid is (docked, floating, closed), remembered across starts.
    THelpPlacement* uHelpPlacement = nullptr;
    QWidget* fraGraph = nullptr;
    TfraGraph* fraPlan = nullptr; // the plan view (fraGraph)
    TfraIdentifikation* fraIdentifikation = nullptr;
    TfraMeta* fraMeta = nullptr;
    TfraKollektive* fraKollektive = nullptr;
    TfraKollektiv* fraKollektiv = nullptr;
    TfraATA* fraATA = nullptr;
    TfraAuftrag* fraAuftrag = nullptr;
    TfraUmfeld* fraUmfeld = nullptr;
    TfraErsatz* fraErsatz = nullptr;

    // The information window (created by the start-up sequence; made on demand otherwise).
    QPointer<TfrmInfo> frmInfo;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A project or ISYBAU file dropped on the window is opened.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Before the open project's data is replaced: when something is unsaved, asks whether to
    // save it "<before>" (Yes saves, No gives it up, Cancel stops). True: go on.
    bool askSaveBefore(const QString& before);
    // Whether the project names an ISYBAU file to write to.
    bool HasXMLFile() const;
    // Back to the start tab without saving: the plan, the edits and the settings' open
    // project are cleared.
    void leaveProjekt();
    // Where file dialogs start: the open project's folder, else the projects folder.
    QString dialogDir() const;
    // The file an open dialog with this title and filter returns there; empty: cancelled.
    QString chooseToOpen(const QString& title, const QString& filter);
    void buildToolBar();
    void buildStartTab();
    void buildProjektTab();
    void buildEditingTab();
    void buildRightPanel();
    void buildStatusBar();
    void buildMenu();
    void createFrames();
    void installProjektHooks();
    void fillNewHeader(const TNewProjektHeader& header);
    void removeProjektHooks();

    void onWorkStateChanged(int state);
    void applyWindowMode();
    void showInfo();
    void showPara();
    void showVersionsHinweise();
    void showKoord(bool reload);
    void runHook(const std::function<void()>& hook, const QString& what);
    bool confirmClose();
    QString fileDialog(const TFileDialogRequest& request);
    void clearProjektEdits();
    void setProjektCaption(const QString& projektFile);
    void readForm();
    void showForm();

    bool keyFilter(QObject* watched, QEvent* event);
    bool wheelFilter(QObject* watched, QEvent* event);

    TVelaGauge* fGauge = nullptr;
    bool bFirstShowQueued = false;
    QString sStartFile;
    bool bSchemaNoticeShown = false; // the missing schema was mentioned this session
    QPointer<QAbstractScrollArea> fEditorScrollBox;
    std::unique_ptr<TfrmInfo> fOwnInfo;
    // Objects the last content check found a Fehler in; the plan draws them in the error colour.
    QSet<std::pair<QString, int>> fPlausiFehler;
};

extern TfrmMain* frmMain;
