#include "editor/program.h"

#include "editor/ata_frame.h"
#include "editor/help_panel.h"
#include "editor/kollektiv_frame.h"
#include "editor/main_window.h"
#include "editor/object_tree.h"
#include "editor/xml_window.h"
#include "frame/environment.h"
#include "frame/ui/info_window.h"
#include "graphics/ui/plan_view.h"
#include "imports/ui/klkst_import_window.h"
#include "imports/ui/qgis_import_window.h"
#include "model/reference_lists.h"
#include "model/ui/isy_flds.h"
#include "model/ui/xml_import_window.h"
#include "model/xml_document.h"
#include "project/projekt.h"
#include "project/ui/koord_window.h"
#include "settings/para.h"
#include "settings/ui/settings_window.h"
#include "support/ui/log_view.h"
#include "update/ui/update_available.h"
#include "update/update_check.h"

#include <QGuiApplication>
#include <QStatusBar>

void LoadFieldCatalogue(TfrmMain& main, TIsyFlds& flds, TfrmPara* settings)
{
    main.IsyFlds = &flds;
    flds.fOnGetWorkState = [&main] { return main.fraXML->GetWorkState(); };
    flds.fOnSetWorkState = [&main](TWorkState state) { main.fraXML->SetWorkState(state); };
    TIsyFldsHosts hosts;
    hosts.pPara = settings;
    hosts.pKollektiv = main.fraKollektiv->PanelHost();
    hosts.aFraKollektiv = main.fraKollektiv;
    hosts.aTsKollektiv = main.tsKollektiv;
    hosts.pATA = main.fraATA->PanelHost();
    hosts.aFraATA = main.fraATA;
    hosts.aTsATA = main.tsATA;
    flds.LoadFlds(hosts);
    main.fraATA->ConnectFields(&flds);
    // New objects are made in the object editor, which needs the catalogue.
    main.uHooks.NewATA = [ata = main.fraATA](int objektArt, int kantenTyp, int bauwerksTyp, int knotenTyp) {
        ata->NewATA(objektArt, kantenTyp, bauwerksTyp, knotenTyp);
    };
    main.uHooks.IsFldChanged = [&flds] { return flds.bFldChanged; };
    // Every field that gets the focus tells the input aid about itself.
    flds.fOnShowHelp = [help = qobject_cast<TfraHelp*>(main.fraHelp)](const TIsyFldHelp& fld) {
        if (help)
            help->ShowHelp(fld);
    };
    flds.fOnStatus = [&main](const QString& note) { main.statusBar()->showMessage(note, 15000); };
}

TProgram::TProgram(const std::function<void(int)>& progress)
{
    auto step = [&progress](int value) {
        if (progress)
            progress(value);
    };
    if (Env)
        Env->fMeldungsStil = msDrenova;
    step(8);
    fPara = std::make_unique<TPara>();
    step(10);
    QCoreApplication::setApplicationName(QStringLiteral("Drenova"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Drenova"));
    step(12);
    fPara->LoadParams();
    // From here on numbers shown to the user use the ISYBAU file's separators.
    ApplyXMLSeparators(*fPara);

    fProjekt = std::make_unique<TdmProjekt>();
    step(20);
    fXML = std::make_unique<TdmXML>();
    step(22);
    fRef = std::make_unique<TmodRef>();
    step(30);
    fMain = std::make_unique<TfrmMain>();
    step(36);
    // Header data taken from another ISYBAU file shows in the header frames at once.
    fXMLReadWindow = std::make_unique<TfrmXMLRead>(fMain.get());
    fXMLReadWindow->fAfterImport = [m = fMain.get()] {
        m->LoadHeader();
        if (m->pcXML->currentWidget() == m->tsKollektiv)
            m->fraKollektiv->LoadXMLToFlds(m->fraKollektiv->ActKollektivArt());
        m->fraXML->SetWorkState(wsBrowse);
        if (dmProjekt)
            dmProjekt->SetSaved(false);
    };
    fMain->uHooks.ShowXMLImport = [w = fXMLReadWindow.get()] { w->Execute(); };
    // The QGIS import stores its rows into the document; tree, name lists and plan follow once
    // at the end of a run.
    fQGisImport = std::make_unique<TfrmQGisImport>(fMain.get());
    fQGisImport->fAfterImport = [m = fMain.get()] { m->ObjectsImported(); };
    fMain->uHooks.ShowQGisImport = [w = fQGisImport.get()] { w->exec(); };
    // The K-LK-ST import's record lists live as long as the window, so an LK file finds the
    // manholes of the K file read before.
    fKLKSTImport = std::make_unique<TfrmKLKSTImport>(fMain.get(), fMain.get());
    fMain->uHooks.ShowKLKSTImport = [w = fKLKSTImport.get()] { w->Execute(); };
    step(52);
    fSettings = std::make_unique<TfrmPara>();
    // Closing the settings window repaints the main window; saved settings may have changed
    // the plan's colours and labels.
    QObject::connect(fSettings.get(), &TfrmPara::ParamsSaved, fMain.get(), &TfrmMain::ParaSaved);
    QObject::connect(fSettings.get(), &TfrmPara::Cancelled, fMain.get(), &TfrmMain::ParaCancelled);
    step(56);
    fInfo = std::make_unique<TfrmInfo>();
    fMain->frmInfo = fInfo.get();
    step(58);
    fXMLWindow = std::make_unique<TfrmXML>(fMain.get());
    fMain->uHooks.ShowXMLExport = [w = fXMLWindow.get()] { w->exec(); };
    step(60);
    // The coordinate window: the main window's button reloads its grid first, the menu entry
    // only shows it.
    fKoord = std::make_unique<TfrmKoord>();
    fMain->uHooks.ShowKoord = [w = fKoord.get()](bool reload) {
        if (reload)
            w->LoadKoordToGrid();
        w->show();
        w->raise();
        w->activateWindow();
    };
    fMain->uHooks.CloseKoord = [w = fKoord.get()] { w->close(); };
    // The update check: the main window's timer checks in the background; the menu entry
    // "Update" and "Jetzt prüfen" in the settings window show the window "Update verfügbar".
    fMain->uHooks.CheckForUpdate = [this] {
        UpdateWindow().CheckHMTLUpdate(QString::fromLatin1(csUpdateProgname), UpdatePageURL(),
                                       QString::fromLatin1(csUpdateID), ciVersionMain, ciVersionSub,
                                       ciVersionRelease, QString::fromLatin1(csBuildDate));
    };
    fMain->uHooks.StartUpdate = [this] {
        UpdateWindow().ShowHTTPUpdate(QString::fromLatin1(csUpdateProgname), UpdatePageURL(),
                                      QString::fromLatin1(csUpdateID), ciVersionMain, ciVersionSub,
                                      ciVersionRelease, QString::fromLatin1(csBuildDate));
    };
    QObject::connect(fSettings.get(), &TfrmPara::UpdateCheckRequested, fMain.get(),
                     [m = fMain.get()] { m->uHooks.StartUpdate(); });
    // "Zeige Logfile".
    fMain->uHooks.ShowLogViewer = [this] { LogViewer().ShowLog(); };

    // The field catalogue: its settings check boxes live on the settings window, its editor
    // panels on the collective and object editors.
    fFlds = std::make_unique<TIsyFlds>();
    LoadFieldCatalogue(*fMain, *fFlds, fSettings.get());
    // A loaded project refreshes the pick lists that offer its points and objects.
    fProjekt->uHooks.RelLoadRefItms = [flds = fFlds.get()] {
        flds->RelLoadRefItms(ciRelLoadReload, QString(), -1, -1, -1);
    };
}

TfrmUpdateHTTP& TProgram::UpdateWindow()
{
    if (!fUpdate) {
        fUpdate = std::make_unique<TfrmUpdateHTTP>(fMain.get());
        QObject::connect(fUpdate.get(), &TfrmUpdateHTTP::CheckFinished, fMain.get(),
                         [m = fMain.get()](bool update, const QString& offered) {
                             m->ShowUpdateResult(update ? offered : QString());
                         });
    }
    return *fUpdate;
}

TfrmSpy& TProgram::LogViewer()
{
    if (!fSpy)
        fSpy = std::make_unique<TfrmSpy>();
    return *fSpy;
}

TProgram::~TProgram()
{
    // Windows first (each saves its position), then the modules they use.
    fMain->uHooks.ShowLogViewer = nullptr;
    fSpy.reset();
    fMain->uHooks.CheckForUpdate = nullptr;
    fMain->uHooks.StartUpdate = nullptr;
    fUpdate.reset();
    fInfo.reset();
    fMain->uHooks.ShowXMLExport = nullptr;
    fMain->uHooks.ShowXMLImport = nullptr;
    fMain->uHooks.ShowQGisImport = nullptr;
    fQGisImport.reset();
    fMain->uHooks.ShowKLKSTImport = nullptr;
    fKLKSTImport.reset();
    fXMLReadWindow.reset();
    fXMLWindow.reset();
    fSettings.reset(); // releases the catalogue's check boxes first
    fMain->IsyFlds = nullptr;
    fMain->uHooks.NewATA = nullptr;
    fMain->uHooks.IsFldChanged = nullptr;
    fProjekt->uHooks.RelLoadRefItms = nullptr;
    fFlds.reset();
    fMain.reset();
    fRef.reset();
    fXML.reset();
    fProjekt.reset();
    fPara.reset();
}
